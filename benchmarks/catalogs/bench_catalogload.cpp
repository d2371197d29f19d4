// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

// Catalogs that msgfmt does not write but a file may hold, against sound
// ones of the same size: system-dependent strings that all expand to one key
// against as many distinct ones; new lookups in a catalog whose hash table has
// no free slot against one whose table is sound; and the first lookup of a
// small catalog while another thread loads a large one of the first kind,
// against the same lookup alone.
#include "messagecatalog_p.h"
#include "mobuilder.h"

#include <zcatalog.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

const char Header[] = "Content-Type: text/plain; charset=UTF-8\n";

// `count` system-dependent strings, each key the same or its own.
QByteArray sysdepCatalog(int count, bool sameKey)
{
    MoBuilder mo;
    mo.add("", Header);
    if (sameKey) {
        mo.addSystemDependent("%<PRIu64> files", "%<PRIu64> Dateien", count);
    } else {
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i);
            mo.addSystemDependent("file " + n + " of %<PRIu64>", "Datei " + n + " von %<PRIu64>");
        }
    }
    mo.setHashSize(MoBuilder::primeFrom(quint32(count) * 4 / 3 + 2));
    return mo.build();
}

// About 6 MB of messages; with `full`, exactly as many hash slots as
// entries, so that no slot is free.
QByteArray plainCatalog(bool full)
{
    const quint32 count = MoBuilder::primeFrom(100000);
    MoBuilder mo;
    mo.add("", Header);
    for (quint32 i = 1; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        mo.add("Generated message " + n + " about a subject of some length",
               "Erzeugte Nachricht " + n + " über ein Thema von einiger Länge");
    }
    mo.setHashSize(full ? count : MoBuilder::primeFrom(count * 4 / 3));
    return mo.build();
}

std::shared_ptr<const MessageCatalog> readCatalog(const QByteArray &mo)
{
    const char *reason = nullptr;
    std::shared_ptr<const MessageCatalog> catalog;
    MessageCatalog::read(CatalogBytes::fromBuffer(mo, &reason), &catalog, &reason);
    return catalog;
}

const QByteArray &sysdepFile(int count, bool sameKey)
{
    static std::map<std::pair<int, bool>, QByteArray> files;
    QByteArray &file = files[{count, sameKey}];
    if (file.isEmpty())
        file = sysdepCatalog(count, sameKey);
    return file;
}

void sysdepLoad(benchmark::State &state, bool sameKey)
{
    const QByteArray &mo = sysdepFile(int(state.range(0)), sameKey);
    for (auto _ : state) {
        std::shared_ptr<const MessageCatalog> catalog = readCatalog(mo);
        if (!catalog) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(catalog);
    }
}

// 1000 lookups of keys the catalog has never been asked for.
void newLookups(benchmark::State &state, bool full)
{
    static std::map<bool, std::shared_ptr<const MessageCatalog>> catalogs;
    std::shared_ptr<const MessageCatalog> &catalog = catalogs[full];
    if (!catalog)
        catalog = readCatalog(plainCatalog(full));
    if (!catalog) {
        state.SkipWithError("not read");
        return;
    }
    static int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const QByteArray key = "Message never asked for " + QByteArray::number(++next);
            benchmark::DoNotOptimize(catalog->find(key.constData(), std::size_t(key.size())));
        }
    }
}

QString &catalogRoot()
{
    static QString root;
    return root;
}

bool writeCatalog(const QByteArray &domain, const QByteArray &mo)
{
    QFile file(catalogRoot() + QStringLiteral("/de/LC_MESSAGES/") + QString::fromLatin1(domain)
               + QStringLiteral(".mo"));
    return file.open(QIODevice::WriteOnly) && file.write(mo) == mo.size();
}

// The first lookup of a small catalog, timed; with `whileLoading`, while
// another thread loads 40k system-dependent strings of one key, begun 5 ms
// before.
void firstLookup(benchmark::State &state, bool whileLoading)
{
    static const bool written = writeCatalog("zx6benchlarge", sysdepFile(40000, true))
        && writeCatalog("zx6benchsmall", sysdepFile(10, false));
    if (!written) {
        state.SkipWithError("not written");
        return;
    }
    for (auto _ : state) {
        std::thread loading;
        std::unique_ptr<ZCatalog> large;
        if (whileLoading) {
            large = std::make_unique<ZCatalog>("zx6benchlarge", QStringLiteral("de"));
            loading = std::thread([&] { benchmark::DoNotOptimize(large->translate("x")); });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QElapsedTimer timer;
        timer.start();
        {
            const ZCatalog small("zx6benchsmall", QStringLiteral("de"));
            benchmark::DoNotOptimize(small.translate("x"));
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        if (loading.joinable())
            loading.join();
    }
}

} // namespace

BENCHMARK_CAPTURE(sysdepLoad, sameKey, true)->Arg(10000)->Arg(40000)->Arg(160000);
BENCHMARK_CAPTURE(sysdepLoad, distinctKeys, false)->Arg(10000)->Arg(40000)->Arg(160000);
BENCHMARK_CAPTURE(newLookups, fullTable, true);
BENCHMARK_CAPTURE(newLookups, soundTable, false);
BENCHMARK_CAPTURE(firstLookup, whileLoading, true)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(firstLookup, alone, false)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    catalogRoot() = dir.path();
    QDir().mkpath(dir.filePath(QStringLiteral("de/LC_MESSAGES")));
    for (const char *domain : {"zx6benchlarge", "zx6benchsmall"})
        ZCatalog::addDomainLocaleDir(domain, dir.path());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *size : {"10000", "40000", "160000"}) {
        const std::string suffix = std::string("/") + size;
        reporter.printRatio(("load, one key / distinct keys " + std::string(size)).c_str(),
                            "sysdepLoad/sameKey" + suffix, "sysdepLoad/distinctKeys" + suffix);
    }
    reporter.printRatio("1000 new lookups, full table / sound table", "newLookups/fullTable",
                        "newLookups/soundTable");
    reporter.printRatio("first lookup, while another loads / alone",
                        "firstLookup/whileLoading/iterations:5/manual_time",
                        "firstLookup/alone/iterations:5/manual_time");
    benchmark::Shutdown();
    return 0;
}
