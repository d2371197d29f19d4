// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// ZCatalog against its peers on generated catalogs of 100 to 100k messages:
// the C library's gettext and Qt's QTranslator for loading, the C library
// for lookups and memory. The C library loads a domain once per process and
// its list of domains grows with each one bound, so its loads and its memory
// are measured in a fresh process each time (this program run again).
//
// What mapping a file, touching a few of its pages and unmapping it costs
// depends on how its cached pages were made: a file written in small pieces
// (as msgfmt writes it, and as one read from disk is cached) costs about
// twice what a file written in one piece costs (as lrelease writes it).
// Loading is measured on both, each peer's files in the same state.
#include <zcatalog.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <libintl.h>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

const int Sizes[] = {100, 1000, 10000, 100000};
const char ChildSwitch[] = "--catalog-child";
// The folders below the catalog root, one per state of the files' pages.
const char InPieces[] = "pieces";
const char InOnePiece[] = "whole";

QByteArray domainOf(int size)
{
    return "zx6bench" + QByteArray::number(size);
}

QByteArray keyOf(int i)
{
    return "Generated message " + QByteArray::number(i) + " about a subject of some length";
}

// The message a load looks up: one from the middle of the catalog, its
// entry apart from the header and the table ends that loading reads.
QByteArray firstKeyOf(int size)
{
    return keyOf(size / 2);
}

QByteArray translationOf(int i)
{
    return "Erzeugte Nachricht " + QByteArray::number(i) + " über ein Thema von einiger Länge";
}

QByteArray poEscaped(const QByteArray &text)
{
    return '"' + text + '"';
}

QString messagesFolder(const QString &root)
{
    return root + QStringLiteral("/de/LC_MESSAGES/");
}

// A copy of `file` written `pieceSize` bytes at a time.
bool copyInPieces(const QString &file, const QString &copy, qsizetype pieceSize)
{
    QFile source(file);
    QFile target(copy);
    if (!source.open(QIODevice::ReadOnly)
        || !target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray content = source.readAll();
    for (qsizetype at = 0; at < content.size(); at += pieceSize) {
        const qsizetype piece = std::min(pieceSize, content.size() - at);
        if (target.write(content.constData() + at, piece) != piece)
            return false;
    }
    return true;
}

// The generated MO and QM files of `root`, copied into each state's folder.
bool copyInBothStates(const QString &root, const QString &fileName)
{
    const QString file = messagesFolder(root) + fileName;
    return copyInPieces(file, messagesFolder(root + u'/' + QLatin1String(InPieces)) + fileName,
                        4096)
        && copyInPieces(file, messagesFolder(root + u'/' + QLatin1String(InOnePiece)) + fileName,
                        std::numeric_limits<qsizetype>::max());
}

// Catalogs of each size as MO files below `root` (de/LC_MESSAGES) and as
// Qt's QM files beside them, copied into both states.
bool writeCatalogs(const QString &root)
{
    QDir().mkpath(messagesFolder(root));
    QDir().mkpath(messagesFolder(root + u'/' + QLatin1String(InPieces)));
    QDir().mkpath(messagesFolder(root + u'/' + QLatin1String(InOnePiece)));
    for (const int size : Sizes) {
        const QString name = QString::fromLatin1(domainOf(size));
        const QString base = messagesFolder(root) + name;
        QFile po(base + QStringLiteral(".po"));
        QFile ts(base + QStringLiteral(".ts"));
        if (!po.open(QIODevice::WriteOnly) || !ts.open(QIODevice::WriteOnly))
            return false;
        po.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
        ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" language=\"de\">"
                 "<context><name>bench</name>\n");
        for (int i = 0; i < size; ++i) {
            po.write("msgid " + poEscaped(keyOf(i)) + "\nmsgstr " + poEscaped(translationOf(i))
                     + "\n\n");
            ts.write("<message><source>" + keyOf(i) + "</source><translation>" + translationOf(i)
                     + "</translation></message>\n");
        }
        ts.write("</context></TS>\n");
        po.close();
        ts.close();
        if (QProcess::execute(QStringLiteral("msgfmt"),
                              {QStringLiteral("-o"), base + QStringLiteral(".mo"), po.fileName()})
                != 0
            || QProcess::execute(QStringLiteral("/usr/lib/qt6/bin/lrelease"),
                                 {QStringLiteral("-silent"), ts.fileName(), QStringLiteral("-qm"),
                                  base + QStringLiteral(".qm")})
                != 0
            || !copyInBothStates(root, name + QStringLiteral(".mo"))
            || !copyInBothStates(root, name + QStringLiteral(".qm"))) {
            return false;
        }
    }
    return true;
}

QString &catalogRoot()
{
    static QString root;
    return root;
}

QString stateRoot(const char *state)
{
    return catalogRoot() + u'/' + QLatin1String(state);
}

// Every key of a catalog, in an order of their own.
const std::vector<QByteArray> &shuffledKeys(int size)
{
    static std::map<int, std::vector<QByteArray>> keys;
    std::vector<QByteArray> &list = keys[size];
    if (list.empty()) {
        for (int i = 0; i < size; ++i)
            list.push_back(keyOf(i));
        std::shuffle(list.begin(), list.end(), std::mt19937(size));
    }
    return list;
}

// Anonymous (private, not file-backed) memory of this process, in KiB.
qint64 anonymousKiB()
{
    QFile status(QStringLiteral("/proc/self/smaps_rollup"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void bindLibc(const QByteArray &domain, const QString &root)
{
    bindtextdomain(domain.constData(), QFile::encodeName(root).constData());
    bind_textdomain_codeset(domain.constData(), "UTF-8");
}

// `count` keys spread over a catalog of `size`, made without the shuffled
// list, so that a fresh process does no more before its first lookup.
std::vector<QByteArray> spreadKeys(int size, int count)
{
    std::vector<QByteArray> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(keyOf(int((qint64(i) * 7919 + size / 2) % size)));
    return keys;
}

// What an application does first with a catalog, timed in a fresh process:
// locate and load it, then translate `keys`, through `who` (zi18n, zcatalog,
// qtranslator or libc). Nanoseconds.
qint64 timeFirstUse(const QString &who, const char *filesState, int size,
                    const std::vector<QByteArray> &keys)
{
    const QByteArray domain = domainOf(size);
    const QString root = stateRoot(filesState);
    QString last;
    QElapsedTimer timer;
    timer.start();
    if (who == QLatin1String("zi18n")) {
        ZCatalog::addDomainLocaleDir(domain, root);
        for (const QByteArray &key : keys)
            last = zi18nd(domain.constData(), key.constData()).toString();
    } else if (who == QLatin1String("zcatalog")) {
        ZCatalog::addDomainLocaleDir(domain, root);
        const ZCatalog catalog(domain, QStringLiteral("de"));
        for (const QByteArray &key : keys)
            last = catalog.translate(key);
    } else if (who == QLatin1String("qtranslator")) {
        QTranslator translator;
        if (!translator.load(messagesFolder(root) + QString::fromLatin1(domain)
                             + QStringLiteral(".qm")))
            return -1;
        for (const QByteArray &key : keys)
            last = translator.translate("bench", key.constData());
    } else {
        bindLibc(domain, root);
        for (const QByteArray &key : keys)
            last = QString::fromUtf8(dgettext(domain.constData(), key.constData()));
    }
    const qint64 elapsed = timer.nsecsElapsed();
    // Each peer must have found the translation.
    return last.startsWith(QLatin1String("Erzeugte Nachricht")) ? elapsed : -1;
}

// Run in the fresh process: "first <who> <state> <count> <size>" prints the
// nanoseconds of timeFirstUse(); "load <state> <size>" prints the nanoseconds of
// the C library's first lookup; "memory zcatalog|libc <size>" prints the
// anonymous memory before, after loading and after every message once.
int runChild(const QStringList &arguments)
{
    const QString what = arguments.value(0);
    const bool ours = arguments.value(1) == QLatin1String("zcatalog");
    const int size = arguments.last().toInt();
    const QByteArray domain = domainOf(size);
    const QByteArray first = firstKeyOf(size);
    if (what == QLatin1String("first")) {
        const QByteArray state = arguments.value(2).toLatin1();
        const std::vector<QByteArray> keys = spreadKeys(size, arguments.value(3).toInt());
        std::printf("%lld\n",
                    static_cast<long long>(
                        timeFirstUse(arguments.value(1), state.constData(), size, keys)));
        return 0;
    }
    if (what == QLatin1String("load")) {
        const QString root = catalogRoot() + u'/' + arguments.value(1);
        QElapsedTimer timer;
        timer.start();
        bindLibc(domain, root);
        benchmark::DoNotOptimize(dgettext(domain.constData(), first.constData()));
        std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
        return 0;
    }
    ZCatalog::addDomainLocaleDir(domain, stateRoot(InPieces));
    const std::vector<QByteArray> &keys = shuffledKeys(size);
    const qint64 before = anonymousKiB();
    std::unique_ptr<ZCatalog> catalog;
    if (ours) {
        catalog = std::make_unique<ZCatalog>(domain, QStringLiteral("de"));
        benchmark::DoNotOptimize(catalog->translate(first));
    } else {
        bindLibc(domain, stateRoot(InPieces));
        benchmark::DoNotOptimize(
            QString::fromUtf8(dgettext(domain.constData(), first.constData())));
    }
    const qint64 loaded = anonymousKiB();
    for (const QByteArray &key : keys) {
        QString text = ours ? catalog->translate(key)
                            : QString::fromUtf8(dgettext(domain.constData(), key.constData()));
        benchmark::DoNotOptimize(text);
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(before), static_cast<long long>(loaded),
                static_cast<long long>(anonymousKiB()));
    return 0;
}

QList<qint64> runInChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList {QString::fromLatin1(ChildSwitch), catalogRoot()} + arguments);
    child.waitForFinished(-1);
    QList<qint64> numbers;
    for (const QByteArray &number : child.readAllStandardOutput().simplified().split(' '))
        numbers.append(number.toLongLong());
    return numbers;
}

void zcatalogLoad(benchmark::State &state, const char *filesState)
{
    const int size = int(state.range(0));
    const QByteArray domain = domainOf(size);
    ZCatalog::addDomainLocaleDir(domain, stateRoot(filesState));
    const QByteArray first = firstKeyOf(size);
    for (auto _ : state) {
        const ZCatalog catalog(domain, QStringLiteral("de"));
        benchmark::DoNotOptimize(catalog.translate(first));
    }
}

void qtranslatorLoad(benchmark::State &state, const char *filesState)
{
    const int size = int(state.range(0));
    const QString file = messagesFolder(stateRoot(filesState)) + QString::fromLatin1(domainOf(size))
        + QStringLiteral(".qm");
    const QByteArray first = firstKeyOf(size);
    for (auto _ : state) {
        QTranslator translator;
        if (!translator.load(file)) {
            state.SkipWithError("QM file missing");
            return;
        }
        benchmark::DoNotOptimize(translator.translate("bench", first.constData()));
    }
}

// Each iteration is one fresh process; only its lookup is timed.
void libcLoad(benchmark::State &state, const char *filesState)
{
    for (auto _ : state) {
        const QList<qint64> nanoseconds = runInChild(
            {QStringLiteral("load"), QLatin1String(filesState), QString::number(state.range(0))});
        state.SetIterationTime(double(nanoseconds.value(0)) / 1e9);
    }
}

// Each iteration one fresh process, peers taking turns with the same files.
void firstUse(benchmark::State &state, const char *who)
{
    for (auto _ : state) {
        const QList<qint64> nanoseconds
            = runInChild({QStringLiteral("first"), QLatin1String(who), QLatin1String(InPieces),
                          QString::number(state.range(1)), QString::number(state.range(0))});
        if (nanoseconds.value(0) <= 0) {
            state.SkipWithError("no first use timed");
            return;
        }
        state.SetIterationTime(double(nanoseconds.value(0)) / 1e9);
    }
}

void zcatalogHit(benchmark::State &state)
{
    const int size = int(state.range(0));
    const QByteArray domain = domainOf(size);
    ZCatalog::addDomainLocaleDir(domain, stateRoot(InPieces));
    static std::map<int, std::unique_ptr<ZCatalog>> catalogs;
    std::unique_ptr<ZCatalog> &catalog = catalogs[size];
    if (!catalog)
        catalog = std::make_unique<ZCatalog>(domain, QStringLiteral("de"));
    const std::vector<QByteArray> &keys = shuffledKeys(size);
    std::size_t i = 0;
    for (auto _ : state) {
        QString text = catalog->translate(keys[i]);
        benchmark::DoNotOptimize(text);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}

void libcHit(benchmark::State &state)
{
    const int size = int(state.range(0));
    const QByteArray domain = domainOf(size);
    bindLibc(domain, stateRoot(InPieces));
    const std::vector<QByteArray> &keys = shuffledKeys(size);
    std::size_t i = 0;
    for (auto _ : state) {
        QString text = QString::fromUtf8(dgettext(domain.constData(), keys[i].constData()));
        benchmark::DoNotOptimize(text);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}

// Private memory of a fresh process after loading and after every message.
void memory(benchmark::State &state, const char *which)
{
    QList<qint64> kib;
    for (auto _ : state)
        kib = runInChild(
            {QStringLiteral("memory"), QLatin1String(which), QString::number(state.range(0))});
    if (kib.size() == 3) {
        state.counters["load_KiB"] = double(kib[1] - kib[0]);
        state.counters["all_KiB"] = double(kib[2] - kib[0]);
    }
}

void zcatalogMemory(benchmark::State &state)
{
    memory(state, "zcatalog");
}

void libcMemory(benchmark::State &state)
{
    memory(state, "libc");
}

const ZCatalog &sharedCatalog()
{
    static const QByteArray domain = domainOf(10000);
    static const bool registered
        = (ZCatalog::addDomainLocaleDir(domain, stateRoot(InPieces)), true);
    static const ZCatalog catalog(domain, QStringLiteral("de"));
    Q_UNUSED(registered);
    return catalog;
}

// One catalog object shared by every thread.
void zcatalogThreads(benchmark::State &state)
{
    const ZCatalog &catalog = sharedCatalog();
    const std::vector<QByteArray> &keys = shuffledKeys(10000);
    std::size_t i = std::size_t(state.thread_index()) * 997 % keys.size();
    for (auto _ : state) {
        QString text = catalog.translate(keys[i]);
        benchmark::DoNotOptimize(text);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// A catalog made for the run and first looked up by the threads, each of
// which first makes an allocation of range(0) bytes that it keeps: where the
// parts made at the first lookups land in the heap depends on it alone.
void zcatalogThreadsAfterAllocation(benchmark::State &state)
{
    static std::unique_ptr<ZCatalog> catalog;
    thread_local std::vector<std::unique_ptr<char[]>> unrelated;
    unrelated.push_back(std::make_unique<char[]>(std::size_t(state.range(0))));
    if (state.thread_index() == 0) {
        sharedCatalog();
        catalog = std::make_unique<ZCatalog>(domainOf(10000), QStringLiteral("de"));
    }
    const std::vector<QByteArray> &keys = shuffledKeys(10000);
    std::size_t i = std::size_t(state.thread_index()) * 997 % keys.size();
    for (auto _ : state) {
        QString text = catalog->translate(keys[i]);
        benchmark::DoNotOptimize(text);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        catalog.reset();
}

// The first lookup alone, and the first messages of a start-up.
const int FirstUseCounts[] = {1, 50};
const std::vector<long> UnrelatedAllocations {8, 24, 40, 56, 72, 88};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int size : Sizes)
        benchmark->Arg(size);
}

// Also keeps the throughput and memory counters, to set them side by side.
class CatalogReporter : public RatioReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred
                || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            for (const auto &[name, counter] : run.counters)
                m_counters[run.run_name.str()][name] = counter.value;
        }
        // A run timed by hand (in a child process) has no CPU time of its
        // own here: it is judged on the time it reported.
        std::vector<Run> judged = runs;
        for (Run &run : judged) {
            if (run.run_name.time_type == "manual_time")
                run.cpu_accumulated_time = run.real_accumulated_time;
        }
        RatioReporter::ReportRuns(judged);
    }

    void printCounterRatio(const char *what, const std::string &a, const std::string &b,
                           const std::string &counter, const char *target) const
    {
        const double first = counterOf(a, counter);
        const double second = counterOf(b, counter);
        if (first < 0 || second <= 0)
            return;
        std::printf("%-52s %8.0f / %8.0f  %8.2fx  (%s)\n", what, first, second, first / second,
                    target);
    }

private:
    double counterOf(const std::string &run, const std::string &counter) const
    {
        const auto found = m_counters.find(run);
        if (found == m_counters.end() || !found->second.count(counter))
            return -1;
        return found->second.at(counter);
    }

    std::map<std::string, std::map<std::string, double>> m_counters;
};

} // namespace

BENCHMARK_CAPTURE(zcatalogLoad, pieces, InPieces)->Apply(sizes);
BENCHMARK_CAPTURE(qtranslatorLoad, pieces, InPieces)->Apply(sizes);
BENCHMARK_CAPTURE(libcLoad, pieces, InPieces)->Apply(sizes)->UseManualTime()->Iterations(30);
BENCHMARK_CAPTURE(zcatalogLoad, whole, InOnePiece)->Apply(sizes);
BENCHMARK_CAPTURE(qtranslatorLoad, whole, InOnePiece)->Apply(sizes);
BENCHMARK_CAPTURE(libcLoad, whole, InOnePiece)->Apply(sizes)->UseManualTime()->Iterations(30);
void firstUses(benchmark::internal::Benchmark *benchmark)
{
    for (const int size : Sizes) {
        for (const int count : FirstUseCounts)
            benchmark->Args({size, count});
    }
    benchmark->UseManualTime()->Iterations(20);
}

BENCHMARK_CAPTURE(firstUse, zi18n, "zi18n")->Apply(firstUses);
BENCHMARK_CAPTURE(firstUse, zcatalog, "zcatalog")->Apply(firstUses);
BENCHMARK_CAPTURE(firstUse, qtranslator, "qtranslator")->Apply(firstUses);
BENCHMARK_CAPTURE(firstUse, libc, "libc")->Apply(firstUses);
BENCHMARK(zcatalogHit)->Apply(sizes);
BENCHMARK(libcHit)->Apply(sizes);
BENCHMARK(zcatalogMemory)->Apply(sizes)->Iterations(1);
BENCHMARK(libcMemory)->Apply(sizes)->Iterations(1);
BENCHMARK(zcatalogThreads)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(zcatalogThreadsAfterAllocation)
    ->ArgsProduct({UnrelatedAllocations})
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // The C library reads "LANGUAGE" only outside the C locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("LANGUAGE", "de");
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], ChildSwitch) == 0) {
        catalogRoot() = QString::fromLocal8Bit(argv[2]);
        return runChild(app.arguments().mid(3));
    }
    QTemporaryDir dir;
    catalogRoot() = dir.path();
    if (!writeCatalogs(dir.path())) {
        std::fprintf(stderr, "Cannot generate the catalogs (msgfmt, lrelease)\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    CatalogReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (lower is faster or smaller):\n");
    for (const int size : Sizes) {
        const auto name = [size](const char *format) {
            char text[128];
            std::snprintf(text, sizeof text, format, size);
            return std::string(text);
        };
        for (const char *filesState : {InPieces, InOnePiece}) {
            const auto named = [&](const char *format) {
                char text[128];
                std::snprintf(text, sizeof text, format, filesState, size);
                return std::string(text);
            };
            reporter.printRatioAtMost(named("load vs C library, files %s, %d").c_str(),
                                      named("zcatalogLoad/%s/%d"),
                                      named("libcLoad/%s/%d/iterations:30/manual_time"), 1.2);
            reporter.printRatioAtMost(named("load vs QTranslator, files %s, %d").c_str(),
                                      named("zcatalogLoad/%s/%d"), named("qtranslatorLoad/%s/%d"),
                                      1.2);
        }
        for (const int count : FirstUseCounts) {
            for (const char *ours : {"zi18n", "zcatalog"}) {
                for (const char *peer : {"qtranslator", "libc"}) {
                    char what[96];
                    std::snprintf(what, sizeof what, "first %d, fresh process, %s / %s %d", count,
                                  ours, peer, size);
                    const auto run = [&](const char *who) {
                        return "firstUse/" + std::string(who) + '/' + std::to_string(size) + '/'
                            + std::to_string(count) + "/iterations:20/manual_time";
                    };
                    reporter.printRatioAtMost(what, run(ours), run(peer), 1.2);
                }
            }
        }
        reporter.printRatioAtMost(name("hit vs C library + fromUtf8 %d").c_str(),
                                  name("zcatalogHit/%d"), name("libcHit/%d"), 0.5);
        reporter.printCounterRatio(name("private KiB after load, ours / C library %d").c_str(),
                                   name("zcatalogMemory/%d/iterations:1"),
                                   name("libcMemory/%d/iterations:1"), "load_KiB",
                                   "target: ours at most 2048");
        reporter.printCounterRatio(name("private KiB after all, ours / C library %d").c_str(),
                                   name("zcatalogMemory/%d/iterations:1"),
                                   name("libcMemory/%d/iterations:1"), "all_KiB", "target <= 1x");
    }
    for (const long bytes : UnrelatedAllocations) {
        char what[96];
        std::snprintf(what, sizeof what, "translate after %ld unrelated bytes, 4 / 1 thread",
                      bytes);
        const std::string name = "zcatalogThreadsAfterAllocation/" + std::to_string(bytes);
        reporter.printCounterRatio(what, name + "/real_time/threads:4",
                                   name + "/real_time/threads:1", "items_per_second",
                                   "target >= 3.6x");
    }
    reporter.printCounterRatio(
        "translate, 8 threads / 1 thread (items/s)", "zcatalogThreads/real_time/threads:8",
        "zcatalogThreads/real_time/threads:1", "items_per_second", "target >= 6x");
    benchmark::Shutdown();
    return 0;
}
