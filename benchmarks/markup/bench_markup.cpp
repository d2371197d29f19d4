// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Markup rendering against a bare XML reader pass over the same text.
#include "zlocalizedstring.h"
#include "zuitformatter_p.h"

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// The same text goes to the formatter, the message call and the XML readers, so each ratio main
// prints for it sets two ways of handling equal input side by side. Editing the text moves both
// sides of the ratio.
const char tooltipContext[] = "@info:tooltip";
const char tooltipText[]
    = "Saves <filename>%1</filename> to disk. Press <shortcut>Ctrl+S</shortcut> "
      "or choose <interface>File|Save</interface>.";
// The same with a line end the tokenizer leaves to the reader, at the end:
// the tokenizer's pass is spent before the reader reads it all again.
const char readerTooltipText[]
    = "Saves <filename>%1</filename> to disk. Press <shortcut>Ctrl+S</shortcut> "
      "or choose <interface>File|Save</interface>.\r\n";
const char plainContext[] = "@info:status";
const char plainText[] = "Copied <filename>%1</filename> to the clipboard.";
const QString argument = QStringLiteral("/home/user/report.odt");

// The message text as the formatter receives it: placeholders filled.
QString filled(const char *text)
{
    // The argument goes in unescaped. It holds no angle bracket or ampersand, so the result stays
    // well-formed XML; an argument with such characters would need escaping here.
    return QString::fromUtf8(text).replace(QLatin1String("%1"), argument);
}

// Lists of languages must not be empty: renderWithFormatter passes the first entry to the
// formatter it builds.
const QStringList sourceLanguage {QStringLiteral("en_US")};
// German, with a catalog of the framework's domain that translates some patterns.
const QStringList german {QStringLiteral("de")};

// Language selection, the formatter and the filled text are prepared before the loop, so only
// format() is timed. convertMessage, in contrast, pays for building the message and substituting
// the argument on every pass.
void renderWithFormatter(benchmark::State &state, const char *context, const char *text,
                         const QStringList &languages = sourceLanguage)
{
    ZLocalizedString::setLanguages(languages);
    const ZuitFormatter formatter(languages.first());
    const QString contextString = QString::fromUtf8(context);
    const QString input = filled(text);
    for (auto _ : state) {
        QString result = formatter.format("bench", contextString, input, Zuit::UndefinedFormat);
        benchmark::DoNotOptimize(result);
    }
    // Counts the UTF-16 units of the filled text, without the top element the reader benchmarks
    // add. The plain message gives 67: 46 for its own text and tags and 21 for the path.
    state.SetLabel(std::to_string(input.size()) + " chars");
}

void convertMessage(benchmark::State &state, const char *context, const char *text)
{
    // The German benchmark runs earlier in the same process, so the source language has to be
    // selected again here.
    ZLocalizedString::setLanguages(sourceLanguage);
    for (auto _ : state) {
        QString result = zxi18ndc("bench", context, text).subs(argument).toString();
        benchmark::DoNotOptimize(result);
    }
}

// The document the formatter reads: the text inside its top element.
QString document(const char *text)
{
    // An XML document needs a single root element, and text such as "Saves " before the first tag
    // would otherwise be an error.
    return QLatin1String("<__zuit_internal_top__>") + filled(text)
        + QLatin1String("</__zuit_internal_top__>");
}

void readXml(benchmark::State &state, const char *text)
{
    const QString input = document(text);
    for (auto _ : state) {
        // The reader is built and destroyed on each pass, so its setup is part of the time.
        // atEnd() also turns true after a parse error, so malformed input ends the loop instead of
        // hanging it.
        QXmlStreamReader reader(input);
        while (!reader.atEnd())
            benchmark::DoNotOptimize(reader.readNext());
    }
}

// The pass alone, without setting up a reader: the formatter keeps its reader
// from one message to the next.
void readXmlReused(benchmark::State &state, const char *text)
{
    const QString input = document(text);
    QXmlStreamReader reader;
    for (auto _ : state) {
        // After a pass the reader stands at the end of its document. Without clear() it would not
        // start over on the new data, and later passes would not measure a full read.
        reader.clear();
        reader.addData(input);
        while (!reader.atEnd())
            benchmark::DoNotOptimize(reader.readNext());
    }
}

void BM_Tooltip_Formatter(benchmark::State &state)
{
    renderWithFormatter(state, tooltipContext, tooltipText);
}
void BM_Tooltip_Formatter_de(benchmark::State &state)
{
    renderWithFormatter(state, tooltipContext, tooltipText, german);
}
void BM_Tooltip_Message(benchmark::State &state)
{
    convertMessage(state, tooltipContext, tooltipText);
}
void BM_Tooltip_XmlReader(benchmark::State &state)
{
    readXml(state, tooltipText);
}
void BM_Tooltip_XmlReaderReused(benchmark::State &state)
{
    readXmlReused(state, tooltipText);
}
void BM_ReaderTooltip_Formatter(benchmark::State &state)
{
    renderWithFormatter(state, tooltipContext, readerTooltipText);
}
void BM_ReaderTooltip_XmlReaderReused(benchmark::State &state)
{
    readXmlReused(state, readerTooltipText);
}
void BM_Plain_Formatter(benchmark::State &state)
{
    renderWithFormatter(state, plainContext, plainText);
}
void BM_Plain_Message(benchmark::State &state)
{
    convertMessage(state, plainContext, plainText);
}
void BM_Plain_XmlReader(benchmark::State &state)
{
    readXml(state, plainText);
}

// Hostile translations: an internal entity of 4,000 characters used 30,000
// times (120 KB), and 50,000 nested tags (350 KB).
QString entityBomb()
{
    // Small input, huge expansion: 30,000 references of 4 characters plus the 4,030 of the
    // declaration make 124,030 characters, while full expansion would give 4,000 x 30,000 = 120
    // million.
    return QLatin1String("<!DOCTYPE x [<!ENTITY ee \"") + QString(4000, QLatin1Char('v'))
        + QLatin1String("\">]>") + QStringLiteral("&ee;").repeated(30000);
}

// The same number of characters with nothing to expand.
QString entityBombSizedText()
{
    // The length is taken from the bomb itself, so the two inputs stay equal in size when its
    // numbers change.
    return QString(entityBomb().size(), QLatin1Char('v'));
}

QString nestedTags(const char *name)
{
    // All opening tags come first, then all closing ones, giving a depth of 50,000. The size
    // depends on the name: "t" makes 3 + 4 characters per level, 350,000 in all, and "emphasis"
    // makes 10 + 11, or 1,050,000.
    const QString tag = QString::fromLatin1(name);
    return (QLatin1Char('<') + tag + QLatin1Char('>')).repeated(50000)
        + (QLatin1String("</") + tag + QLatin1Char('>')).repeated(50000);
}

// The resident memory of the process in kB, now and at its peak since the
// peak was last reset.
long statusKilobytes(const char *field)
{
    // Lines look like "VmRSS:    1234 kB": stol skips the blanks after the colon and stops at the
    // unit. The result is -1 when the file can't be read or has no such field.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

void resetPeakMemory()
{
    // Writing 5 makes Linux set the peak, VmHWM, back to the current resident size. The temporary
    // stream flushes at the end of the statement, so the reset is done before the caller reads on.
    // A failed write goes unnoticed and leaves the older peak in place.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void renderHostile(benchmark::State &state, const QString &text)
{
    ZLocalizedString::setLanguages(sourceLanguage);
    const ZuitFormatter formatter(sourceLanguage.first());
    // Warnings are the outcome here; printing them would be most of the time.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    resetPeakMemory();
    // Read after the input text and the formatter exist, so their memory is in the baseline and
    // the peak counts only what rendering adds.
    const long before = statusKilobytes("VmRSS");
    qsizetype size = 0;
    for (auto _ : state) {
        QString result = formatter.format("bench", QString(), text, Zuit::PlainText);
        size = result.size();
        benchmark::DoNotOptimize(result);
    }
    // The message handler is process-wide; putting the previous one back lets later benchmarks
    // print their warnings.
    qInstallMessageHandler(previous);
    state.counters["peak_MB"] = double(statusKilobytes("VmHWM") - before) / 1024;
    state.SetLabel(std::to_string(text.size()) + " chars in, " + std::to_string(size) + " out");
}

// Like readXml, but for generated text, which has no placeholder to fill.
void readXmlDocument(benchmark::State &state, const QString &text)
{
    const QString input = QLatin1String("<__zuit_internal_top__>") + text
        + QLatin1String("</__zuit_internal_top__>");
    for (auto _ : state) {
        QXmlStreamReader reader(input);
        while (!reader.atEnd())
            benchmark::DoNotOptimize(reader.readNext());
    }
}

void BM_EntityBomb_Formatter(benchmark::State &state)
{
    renderHostile(state, entityBomb());
}
void BM_EntityBomb_XmlReader(benchmark::State &state)
{
    // The reader gets plain text of the bomb's length, not the bomb, so the ratio is against
    // simply reading that many characters.
    readXmlDocument(state, entityBombSizedText());
}
void BM_NestedUnknown_Formatter(benchmark::State &state)
{
    renderHostile(state, nestedTags("t"));
}
void BM_NestedKnown_Formatter(benchmark::State &state)
{
    renderHostile(state, nestedTags("emphasis"));
}
void BM_NestedUnknown_XmlReader(benchmark::State &state)
{
    readXmlDocument(state, nestedTags("t"));
}
void BM_NestedKnown_XmlReader(benchmark::State &state)
{
    readXmlDocument(state, nestedTags("emphasis"));
}

// First, so that the peak memory of the bomb is its own.
BENCHMARK(BM_EntityBomb_Formatter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntityBomb_XmlReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedUnknown_Formatter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedUnknown_XmlReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedKnown_Formatter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedKnown_XmlReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tooltip_Formatter);
BENCHMARK(BM_Tooltip_Formatter_de);
BENCHMARK(BM_Tooltip_Message);
BENCHMARK(BM_Tooltip_XmlReader);
BENCHMARK(BM_Tooltip_XmlReaderReused);
BENCHMARK(BM_ReaderTooltip_Formatter);
BENCHMARK(BM_ReaderTooltip_XmlReaderReused);
BENCHMARK(BM_Plain_Formatter);
BENCHMARK(BM_Plain_Message);
BENCHMARK(BM_Plain_XmlReader);

} // namespace

int main(int argc, char **argv)
{
    ZLocalizedString::setApplicationDomain("bench");
    // Must come before the benchmarks run, since the German one looks up its patterns in this
    // directory, which is fixed at build time.
    ZLocalizedString::addDomainLocaleDir("zi18n6", QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRendering against a bare XML reader pass:\n");
    // The strings have to match the registered function names exactly, so renaming a benchmark
    // means changing them here too.
    reporter.printRatioAtMost("tooltip, formatter", "BM_Tooltip_Formatter", "BM_Tooltip_XmlReader",
                              2.0);
    reporter.printRatioAtMost("tooltip in German, formatter", "BM_Tooltip_Formatter_de",
                              "BM_Tooltip_XmlReader", 2.0);
    reporter.printRatioAtMost("tooltip, zxi18nc().toString()", "BM_Tooltip_Message",
                              "BM_Tooltip_XmlReader", 2.0);
    reporter.printRatioAtMost("plain message, formatter", "BM_Plain_Formatter",
                              "BM_Plain_XmlReader", 2.0);
    reporter.printRatioAtMost("plain message, zxi18n().toString()", "BM_Plain_Message",
                              "BM_Plain_XmlReader", 2.0);
    reporter.printRatio("tooltip, formatter, against a reused reader", "BM_Tooltip_Formatter",
                        "BM_Tooltip_XmlReaderReused");
    reporter.printRatio("tooltip the reader reads, formatter, against a reused reader",
                        "BM_ReaderTooltip_Formatter", "BM_ReaderTooltip_XmlReaderReused");
    std::printf("\nHostile translations against a bare reader pass of their size:\n");
    reporter.printRatioAtMost("entity bomb, formatter", "BM_EntityBomb_Formatter",
                              "BM_EntityBomb_XmlReader", 3.0);
    reporter.printRatioAtMost("50,000 nested unknown tags, formatter", "BM_NestedUnknown_Formatter",
                              "BM_NestedUnknown_XmlReader", 3.0);
    reporter.printRatioAtMost("50,000 nested known tags, formatter", "BM_NestedKnown_Formatter",
                              "BM_NestedKnown_XmlReader", 3.0);
    benchmark::Shutdown();
    return 0;
}
