// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QTranslator>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <libintl.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Both sides of the comparison use this name: main binds it for gettext and registers it with
// ZLocalizedString, each time with ZX6_BENCH_LOCALE_DIR.
const char domain[] = "zx6bench";
// Translated in de only (odd numbers are missing from fr).
const char message[] = "Benchmark message 1501 of the catalog with the argument %1";
const char outer[] = "Outer message around %1";
const char inner[] = "Benchmark message 7 of the catalog with the argument %1";
// main binds and registers no directory under this name, so the case times a lookup that falls
// through to the source text.
const char untranslatedDomain[] = "zx6bench_none";

const QStringList de {QStringLiteral("de")};
const QStringList frThenDe {QStringLiteral("fr"), QStringLiteral("de")};

// 256 messages translated in de and fr (even numbers), and 256 that fr lacks
// (odd numbers); threads walk through them, each from its own start.
constexpr int MessageCount = 256;

// The parity of first selects the set, since the step is 2: first 0 gives numbers 0, 2 ... 510 and
// first 1 gives 1, 3 ... 511.
std::vector<QByteArray> catalogMessages(int first)
{
    std::vector<QByteArray> messages;
    for (int i = 0; i < MessageCount; ++i)
        messages.push_back("Benchmark message " + QByteArray::number(first + 2 * i)
                           + " of the catalog with the argument %1");
    return messages;
}

// Filled once before main runs and only read afterwards, so benchmark threads can share the arrays
// without a lock and the constData() pointers stay valid.
const std::vector<QByteArray> inBoth = catalogMessages(0);
const std::vector<QByteArray> notInFrench = catalogMessages(1);

const char tooltipContext[] = "@info:tooltip";
const char tooltipText[]
    = "Saves <filename>%1</filename> to disk. Press <shortcut>Ctrl+S</shortcut> "
      "or choose <interface>File|Save</interface>.";
// Holds no character that XML would need escaped, so the reader benchmark can paste it into its
// document as it is.
const QString tooltipArgument = QStringLiteral("/home/user/report.odt");

void BM_ZLocalizedString_de(benchmark::State &state)
{
    // Set before the loop, so the change of language is not part of the measured time.
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        // The argument cycles through 0 to 999, so the number formatted has one to three digits.
        // The peers use the same cycle, which keeps their formatting work equal.
        QString text = zi18n(message).subs(n++ % 1000).toString();
        // The string is not used otherwise; this keeps the compiler from dropping the conversion
        // that made it.
        benchmark::DoNotOptimize(text);
    }
}

// No language is chosen here: dgettext follows the LANGUAGE variable and the locale that main sets
// before any benchmark runs.
void BM_Gettext_de(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text = QString::fromUtf8(dgettext(domain, message)).arg(n++ % 1000);
        benchmark::DoNotOptimize(text);
    }
}

// Relies on the translator that main installs; without one, translate would hand back the source
// text and the case would time no real lookup.
void BM_QTranslator_de(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text = QCoreApplication::translate("", message).arg(n++ % 1000);
        benchmark::DoNotOptimize(text);
    }
}

void BM_ZLocalizedString_untranslated(benchmark::State &state)
{
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18nd(untranslatedDomain, message).subs(n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_ZLocalizedString_nested(benchmark::State &state)
{
    ZLocalizedString::setLanguages(de);
    int n = 0;
    for (auto _ : state) {
        // The inner message goes into subs without a toString of its own, so the outer toString
        // has two messages to convert in each iteration.
        QString text = zi18n(outer).subs(zi18n(inner).subs(n++ % 1000)).toString();
        benchmark::DoNotOptimize(text);
    }
}

// fr has no translation, so every conversion looks in fr, then in de: two
// catalogs of one domain used in turn.
void BM_ZLocalizedString_fallback_fr_de(benchmark::State &state)
{
    ZLocalizedString::setLanguages(frThenDe);
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(message).subs(n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

// The process languages are de throughout these.
void BM_ZLocalizedString_threads(benchmark::State &state)
{
    // Threads 0 to 7 start at 0, 37 ... 259, which is index 3 after the modulo, so no two of them
    // begin on the same message.
    int n = int(state.thread_index()) * 37;
    for (auto _ : state) {
        // One counter drives both values: n = 300 takes index 44, which is message number 88, with
        // the argument 300.
        QString text = zi18n(inBoth[n % MessageCount].constData()).subs(n % 1000).toString();
        benchmark::DoNotOptimize(text);
        ++n;
    }
}

// Uses the same starts and the same walk as the ZLocalizedString case, so at equal thread counts
// both convert the same messages.
void BM_QTranslator_threads(benchmark::State &state)
{
    int n = int(state.thread_index()) * 37;
    for (auto _ : state) {
        QString text
            = QCoreApplication::translate("", inBoth[n % MessageCount].constData()).arg(n % 1000);
        benchmark::DoNotOptimize(text);
        ++n;
    }
}

// Passes the languages to toString, so the result does not hang on what an earlier benchmark gave
// to setLanguages. The messages are those that fr lacks: with frThenDe each conversion misses once
// before de answers, and with de alone it does not. The two callers differ in nothing but the
// list.
void convertIn(benchmark::State &state, const QStringList &languages)
{
    int n = 0;
    for (auto _ : state) {
        QString text
            = zi18n(notInFrench[n % MessageCount].constData()).subs(n % 1000).toString(languages);
        benchmark::DoNotOptimize(text);
        ++n;
    }
}

void BM_Messages_fallback_fr_de(benchmark::State &state)
{
    convertIn(state, frThenDe);
}

void BM_Messages_de(benchmark::State &state)
{
    convertIn(state, de);
}

void BM_Tooltip_threads(benchmark::State &state)
{
    for (auto _ : state) {
        QString text = zxi18nc(tooltipContext, tooltipText).subs(tooltipArgument).toString();
        benchmark::DoNotOptimize(text);
    }
}

// The pass of an XML reader over the text that the formatter reads, with a
// reader kept from one message to the next as the formatter keeps its own.
void BM_TooltipReaderReused_threads(benchmark::State &state)
{
    // The top element is needed because an XML document has a single root, and the tooltip alone
    // starts with bare text. The argument is filled in before the loop, so the timing covers
    // reading and not substitution.
    const QString document = QLatin1String("<__zuit_internal_top__>")
        + QString::fromUtf8(tooltipText).replace(QLatin1String("%1"), tooltipArgument)
        + QLatin1String("</__zuit_internal_top__>");
    // Local to the function, so each benchmark thread has a reader of its own.
    QXmlStreamReader reader;
    for (auto _ : state) {
        // Drops the finished document and its state; without it addData would append a second root
        // element to the first.
        reader.clear();
        reader.addData(document);
        // atEnd also turns true after a parse error, so a malformed document ends the pass instead
        // of looping forever.
        while (!reader.atEnd())
            benchmark::DoNotOptimize(reader.readNext());
    }
}

// The reporter stores times under these names and main asks for them by string. A renamed or
// filtered case makes its ratio line vanish without an error.
BENCHMARK(BM_ZLocalizedString_de);
BENCHMARK(BM_Gettext_de);
BENCHMARK(BM_QTranslator_de);
BENCHMARK(BM_ZLocalizedString_untranslated);
BENCHMARK(BM_ZLocalizedString_nested);
BENCHMARK(BM_ZLocalizedString_fallback_fr_de);
// Runs with 1, 2, 4 and 8 threads. UseRealTime and the thread count extend the name, as in
// "BM_ZLocalizedString_threads/real_time/threads:8", which main puts together again.
BENCHMARK(BM_ZLocalizedString_threads)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_QTranslator_threads)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_Messages_fallback_fr_de);
BENCHMARK(BM_Messages_de);
BENCHMARK(BM_Tooltip_threads)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_TooltipReaderReused_threads)->Threads(1)->Threads(8)->UseRealTime();

// Each peer must produce the expected text before it is timed.
bool checkResults()
{
    ZLocalizedString::setLanguages(de);
    const QString expected = QStringLiteral("Nachricht 1501 des Katalogs mit dem Argument 5");
    // The last entry looks in fr first and must still give the German text, which shows that the
    // message is missing from fr and that the fallback works.
    const QString results[] = {
        zi18n(message).subs(5).toString(),
        QString::fromUtf8(dgettext(domain, message)).arg(5),
        QCoreApplication::translate("", message).arg(5),
        zi18n(message).subs(5).toString(frThenDe),
    };
    // A mismatch clears the flag but does not stop the checks, so one run reports every
    // difference.
    bool ok = true;
    for (const QString &result : results) {
        if (result != expected) {
            std::fprintf(stderr, "unexpected result: %s\n", qPrintable(result));
            ok = false;
        }
    }
    for (const std::vector<QByteArray> *messages : {&inBoth, &notInFrench}) {
        for (const QByteArray &id : *messages) {
            // Expectations differ by set. An even id such as 4 must come out in French, starting
            // with "Message ", and is not compared with Qt, whose translator is German. An odd id
            // such as 7 must fall back to de and equal Qt's text exactly.
            const QString ours = zi18n(id.constData()).subs(5).toString(frThenDe);
            const QString qt = QCoreApplication::translate("", id.constData()).arg(5);
            if ((messages == &inBoth) != ours.startsWith(QLatin1String("Message "))
                || (messages == &notInFrench && ours != qt)) {
                std::fprintf(stderr, "unexpected result: %s\n", qPrintable(ours));
                ok = false;
            }
        }
    }
    const QString tooltip = zxi18nc(tooltipContext, tooltipText).subs(tooltipArgument).toString();
    if (tooltip
        != QString::fromUtf8("<html>Saves ‘<tt>/home/user/report.odt</tt>’ to disk. Press "
                             "<b>Ctrl+S</b> or choose <i>File→Save</i>.</html>")) {
        std::fprintf(stderr, "unexpected tooltip: %s\n", qPrintable(tooltip));
        ok = false;
    }
    // Both parts must be German, which shows that the inner message was translated as well and not
    // just inserted.
    const QString nested = zi18n(outer).subs(zi18n(inner).subs(5)).toString();
    if (nested
        != QString::fromUtf8("Äußere Nachricht um Nachricht 7 des Katalogs mit dem Argument 5")) {
        std::fprintf(stderr, "unexpected nested result: %s\n", qPrintable(nested));
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // The C library's gettext honours LANGUAGE only outside the C locale.
    setenv("LANGUAGE", "de", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    bindtextdomain(domain, ZX6_BENCH_LOCALE_DIR);
    // Makes dgettext return UTF-8 whatever the locale's own encoding, as the fromUtf8 calls on its
    // results expect.
    bind_textdomain_codeset(domain, "UTF-8");

    // Has to exist before installTranslator is called. The translator is declared after it and so
    // is destroyed first.
    QCoreApplication app(argc, argv);
    QTranslator translator;
    if (!translator.load(QStringLiteral(ZX6_BENCH_QM)) || !app.installTranslator(&translator)) {
        std::fprintf(stderr, "cannot load %s\n", ZX6_BENCH_QM);
        return 1;
    }
    ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    // The zi18n calls here name no domain, so this must be set before checkResults makes its first
    // conversion.
    ZLocalizedString::setApplicationDomain(domain);
    if (!checkResults())
        return 1;

    // Takes the library's own options out of argc and argv. The ratios below can be printed only
    // after the run, when the reporter holds both times of a pair.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // A missed target is printed as "missed" but does not change the exit status.
    reporter.printRatioAtMost("ZLocalizedString de / QTranslator + arg", "BM_ZLocalizedString_de",
                              "BM_QTranslator_de", 1.3);
    reporter.printRatio("ZLocalizedString de / dgettext + arg", "BM_ZLocalizedString_de",
                        "BM_Gettext_de");
    reporter.printRatioAtMost("fallback fr->de / de alone", "BM_ZLocalizedString_fallback_fr_de",
                              "BM_ZLocalizedString_de", 2.0);
    reporter.printRatio("untranslated / de", "BM_ZLocalizedString_untranslated",
                        "BM_ZLocalizedString_de");
    reporter.printRatio("nested (two messages) / de", "BM_ZLocalizedString_nested",
                        "BM_ZLocalizedString_de");

    std::printf("\n256 messages with one integer argument, ZLocalizedString against Qt's "
                "translate + arg:\n");
    const std::string ours = "BM_ZLocalizedString_threads/real_time/threads:";
    const std::string qt = "BM_QTranslator_threads/real_time/threads:";
    reporter.printRatioAtMost("1 thread, time per conversion", ours + "1", qt + "1", 1.0);
    for (const char *threads : {"2", "4", "8"}) {
        const std::string what = std::string(threads) + " threads, time per conversion";
        reporter.printRatio(what.c_str(), ours + threads, qt + threads);
    }
    // The one-thread time is divided by the eight-thread time, so more is better: 800 ns against
    // 100 ns gives 8.0 and meets 6.0.
    reporter.printWallRatioAtLeast("8 threads, throughput / 1 thread's", ours + "1", ours + "8",
                                   6.0);
    // Qt's time comes first, so a factor above 1 means that ZLocalizedString converts faster.
    reporter.printWallRatioAtLeast("8 threads, throughput / Qt's at 8 threads", qt + "8",
                                   ours + "8", 1.0);
    // Any ratio meets a target of 0.0; the line serves to show Qt's own scaling beside the figures
    // above.
    reporter.printWallRatioAtLeast("Qt: 8 threads, throughput / 1 thread's", qt + "1", qt + "8",
                                   0.0);
    reporter.printRatioAtMost("fallback fr->de / de alone", "BM_Messages_fallback_fr_de",
                              "BM_Messages_de", 1.5);

    std::printf("\nTooltip with three tags against a reused reader's pass:\n");
    const std::string tooltip = "BM_Tooltip_threads/real_time/threads:";
    const std::string reader = "BM_TooltipReaderReused_threads/real_time/threads:";
    reporter.printRatioAtMost("1 thread, time per message", tooltip + "1", reader + "1", 1.5);
    reporter.printRatio("8 threads, time per message", tooltip + "8", reader + "8");
    reporter.printWallRatioAtLeast("8 threads, throughput / 1 thread's", tooltip + "1",
                                   tooltip + "8", 6.0);
    benchmark::Shutdown();
    return 0;
}
