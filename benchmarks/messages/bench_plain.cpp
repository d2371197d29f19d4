// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Messages as most of an application's are: no arguments, perhaps a context,
// often untranslated, now and then one message inside another. Each case
// runs against QCoreApplication::translate with a QTranslator holding the
// same catalog, where a message's context is the disambiguation.

#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every zi18n() and zi18nc() call here names no domain, so main() must make this one the
// application's and give it a directory before the first conversion.
const char domain[] = "zx6bench";
const char outer[] = "Outer message around %1";
const char inner[] = "Benchmark message 7 of the catalog with the argument %1";
// The timed loops take their index modulo this number, and checkResults() compares the peers on
// all of 0 to 255.
constexpr int MessageCount = 256;

// Gives the prefix followed by 0 to 255, so that element 3 of "Action " is "Action 3".
std::vector<QByteArray> numbered(const char *prefix)
{
    std::vector<QByteArray> messages;
    for (int i = 0; i < MessageCount; ++i)
        messages.push_back(prefix + QByteArray::number(i));
    return messages;
}

// Built before main() and never changed, so the pointers from constData() hold for the whole run
// and the timed loops pay nothing for making message ids.
const std::vector<QByteArray> plain = numbered("Plain message ");
const std::vector<QByteArray> actions = numbered("Action ");

// Sixteen messages of `length` bytes that no catalog holds.
std::vector<QByteArray> untranslated(qsizetype length)
{
    std::vector<QByteArray> messages;
    for (int i = 0; i < 16; ++i) {
        // The number comes before the filler so that cutting keeps the sixteen apart.
        // "Untranslated 0 " is exactly 15 bytes, the shortest length in use; at 14, messages 1 and
        // 10 would both become "Untranslated 1".
        QByteArray message = "Untranslated " + QByteArray::number(i) + ' ';
        // Each round adds 24 bytes and may overshoot: for length 100 the size goes 15, 39, 63, 87,
        // 111, and truncate() cuts it back to 100.
        while (message.size() < length)
            message += "words of a long message ";
        message.truncate(length);
        messages.push_back(message);
    }
    return messages;
}

// Times making a message and converting it together. toString() without an argument uses the
// languages that main() set, here German alone.
void BM_Ours_hit(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        // Stepping through all the messages keeps one iteration from asking for the same text as
        // the one before.
        QString text = zi18n(plain[n++ % MessageCount].constData()).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_Qt_hit(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text = QCoreApplication::translate("", plain[n++ % MessageCount].constData());
        benchmark::DoNotOptimize(text);
    }
}

void BM_Ours_context(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        // The context goes first here but last in translate(), where it is the third argument.
        QString text = zi18nc("@action", actions[n++ % MessageCount].constData()).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_Qt_context(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QString text
            = QCoreApplication::translate("", actions[n++ % MessageCount].constData(), "@action");
        benchmark::DoNotOptimize(text);
    }
}

void BM_Ours_miss(benchmark::State &state)
{
    // Made before the loop, so building even the 100,000 byte messages is not timed; the vector
    // keeps them alive while the loop uses their pointers.
    const std::vector<QByteArray> messages = untranslated(state.range(0));
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(messages[n++ % messages.size()].constData()).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_Qt_miss(benchmark::State &state)
{
    const std::vector<QByteArray> messages = untranslated(state.range(0));
    int n = 0;
    for (auto _ : state) {
        QString text = QCoreApplication::translate("", messages[n++ % messages.size()].constData());
        benchmark::DoNotOptimize(text);
    }
}

// fr and es have catalogs without the plain messages: each conversion
// passes over two catalogs before German answers.
const QStringList chain {QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("de")};
const QStringList german {QStringLiteral("de")};

// Passes the languages to each conversion instead of relying on setLanguages(), so the two cases
// that call this differ in nothing but the list.
void convertPlainIn(benchmark::State &state, const QStringList &languages)
{
    int n = 0;
    for (auto _ : state) {
        QString text = zi18n(plain[n++ % MessageCount].constData()).toString(languages);
        benchmark::DoNotOptimize(text);
    }
}

void BM_Ours_chain(benchmark::State &state)
{
    convertPlainIn(state, chain);
}

void BM_Ours_german(benchmark::State &state)
{
    convertPlainIn(state, german);
}

// Builds from the inside out: depth 0 is the inner message alone, depth 2 is outer(outer(inner)),
// so depth + 1 messages are made. The result is still a message, and the caller's toString()
// belongs to the cost.
ZLocalizedString nestedOurs(int depth, int number)
{
    ZLocalizedString message = zi18n(inner).subs(number);
    for (int i = 0; i < depth; ++i)
        message = zi18n(outer).subs(message);
    return message;
}

// Each level is translated and filled in at once, so what goes into the next "%1" is already
// finished text with no marker left for arg() to replace.
QString nestedQt(int depth, int number)
{
    QString text = QCoreApplication::translate("", inner).arg(number);
    for (int i = 0; i < depth; ++i)
        text = QCoreApplication::translate("", outer).arg(text);
    return text;
}

// Making the messages is part of the cost: an application makes them anew
// each time it shows one.
void BM_Ours_nested(benchmark::State &state)
{
    const int depth = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        // The number runs from 0 to 999, so successive iterations substitute different arguments.
        QString text = nestedOurs(depth, n++ % 1000).toString();
        benchmark::DoNotOptimize(text);
    }
}

void BM_Qt_nested(benchmark::State &state)
{
    const int depth = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        QString text = nestedQt(depth, n++ % 1000);
        benchmark::DoNotOptimize(text);
    }
}

// Registration, checkResults() and printRatios() all read these two lists, so a value added here
// is run, checked and reported. They must stay above the BENCHMARK lines: variables of one source
// file are initialized in order, and the registrations read them before main() starts.
const std::vector<long> missLengths {15, 100, 1000, 10000, 100000};
const std::vector<long> depths {1, 8, 64};

// The function's name becomes the benchmark's name, which printRatios() repeats as a string. After
// a rename on one side only, the ratio is silently left out.
BENCHMARK(BM_Ours_hit);
BENCHMARK(BM_Qt_hit);
BENCHMARK(BM_Ours_context);
BENCHMARK(BM_Qt_context);
// One list gives one run for each value, named like "BM_Ours_miss/100".
BENCHMARK(BM_Ours_miss)->ArgsProduct({missLengths});
BENCHMARK(BM_Qt_miss)->ArgsProduct({missLengths});
BENCHMARK(BM_Ours_chain);
BENCHMARK(BM_Ours_german);
BENCHMARK(BM_Ours_nested)->ArgsProduct({depths});
BENCHMARK(BM_Qt_nested)->ArgsProduct({depths});

// Compares exactly and names the case on stderr when the texts differ. The second text is Qt's in
// most calls, but a fixed expected text in some.
bool same(const QString &ours, const QString &qt, const char *what)
{
    if (ours == qt)
        return true;
    std::fprintf(stderr, "%s differs: %s / %s\n", what, qPrintable(ours), qPrintable(qt));
    return false;
}

// Both peers must give the same, translated, text before they are timed.
bool checkResults()
{
    // Fixed German texts come first: if neither peer found its catalog, both would return the
    // English source and a comparison between them would still pass. As every later check is
    // joined with &&, only the first difference is printed.
    bool ok = same(zi18n(plain[3].constData()).toString(), QStringLiteral("Einfache Nachricht 3"),
                   "plain message")
        && same(zi18nc("@action", actions[3].constData()).toString(), QStringLiteral("Aktion 3"),
                "context message");
    for (int i = 0; i < MessageCount; ++i) {
        ok = ok
            && same(zi18n(plain[i].constData()).toString(),
                    QCoreApplication::translate("", plain[i].constData()), "plain message")
            && same(zi18nc("@action", actions[i].constData()).toString(),
                    QCoreApplication::translate("", actions[i].constData(), "@action"),
                    "context message");
    }
    for (const long length : missLengths) {
        // Must be a copy: front() refers into a temporary vector that is gone after this
        // statement.
        const QByteArray message = untranslated(length).front();
        ok = ok
            && same(zi18n(message.constData()).toString(),
                    QCoreApplication::translate("", message.constData()), "untranslated message");
    }
    for (const long depth : depths)
        ok = ok && same(nestedOurs(int(depth), 5).toString(), nestedQt(int(depth), 5), "nested");
    // With the chain, German has to answer after fr and es do not. With es alone nothing answers,
    // and the source text must come back with its argument filled in.
    ok = ok
        && same(zi18n(plain[3].constData()).toString(chain), QStringLiteral("Einfache Nachricht 3"),
                "fallback")
        && same(zi18n(inner).subs(5).toString({QStringLiteral("es")}),
                QStringLiteral("Benchmark message 7 of the catalog with the argument 5"),
                "message that es lacks");
    return ok;
}

// The name of a case with one argument.
std::string withArgument(const char *name, long argument)
{
    // Must match the library's own naming, a slash and then the value, or the reporter finds no
    // times under it.
    return std::string(name) + '/' + std::to_string(argument);
}

// Only of use after the benchmarks have run. A pair with a case that was filtered out prints
// nothing, and a missed target is only printed: the exit status stays 0.
void printRatios(const RatioReporter &reporter)
{
    std::printf("\nAgainst QCoreApplication::translate:\n");
    reporter.printRatioAtMost("hit", "BM_Ours_hit", "BM_Qt_hit", 1.0);
    reporter.printRatioAtMost("context", "BM_Ours_context", "BM_Qt_context", 1.0);
    char what[64];
    for (const long length : missLengths) {
        std::snprintf(what, sizeof what, "miss, %ld characters", length);
        reporter.printRatioAtMost(what, withArgument("BM_Ours_miss", length),
                                  withArgument("BM_Qt_miss", length), 1.0);
    }
    for (const long depth : depths) {
        std::snprintf(what, sizeof what, "nested, depth %ld (translate + arg)", depth);
        reporter.printRatioAtMost(what, withArgument("BM_Ours_nested", depth),
                                  withArgument("BM_Qt_nested", depth), 1.0);
    }
    // Both sides are ours here, unlike the lines above. The two extra catalogs may cost a fifth:
    // 600 ns against 500 ns gives 1.2 and still meets the target.
    reporter.printRatioAtMost("fr, es, then de / de alone", "BM_Ours_chain", "BM_Ours_german", 1.2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("LANGUAGE", "de");
    QCoreApplication app(argc, argv);
    // Declared after the application, so it is destroyed first, while there is still an
    // application to remove it from.
    QTranslator translator;
    // Going on without the catalog would time translate() on misses where hits are meant.
    if (!translator.load(QStringLiteral(ZX6_BENCH_QM)) || !app.installTranslator(&translator)) {
        std::fprintf(stderr, "cannot load %s\n", ZX6_BENCH_QM);
        return 1;
    }
    ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain(domain);
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    if (!checkResults())
        return 1;

    // Takes the library's own options, such as a filter, out of argc and argv.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter has to be passed in, as it collects the times that printRatios() reads.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    return 0;
}
