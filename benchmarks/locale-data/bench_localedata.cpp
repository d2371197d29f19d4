// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "countrynamematcher_p.h"
#include "iso3166cache_p.h"

#include <zcatalog.h>
#include <zcountry.h>
#include <zcountrysubdivision.h>
#include <zlocalizedstring.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ratioreporter.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString jsonPath(const char *name)
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  "iso-codes/json/"_L1 + QLatin1String(name));
}

const char FromNameChild[] = "--fromname-child";

// Run in the fresh process: prints the nanoseconds of its first fromName.
int runFromNameChild(const char *name)
{
    const QString text = QString::fromUtf8(name);
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(ZCountry::fromName(text));
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

// The inputs of the first call: an English name needs no catalog, any other
// input may need every language's.
struct FirstCall
{
    const char *label;
    const char *name;
    double target; // seconds
    std::vector<double> times;
};

std::array<FirstCall, 5> &firstCalls()
{
    static std::array<FirstCall, 5> calls {{
        {"English", "Germany", 5e-3, {}},
        {"German", "Deutschland", 10e-3, {}},
        {"Japanese", "\u30c9\u30a4\u30c4", 10e-3, {}},
        {"partial", "Bosnia", 10e-3, {}},
        {"no match", "Xyzzyland", 10e-3, {}},
    }};
    return calls;
}

// The first fromName of a process, timed inside a new process for each
// iteration: nothing of an earlier call is kept but the files' pages.
void fromNameFirstProcess(benchmark::State &state, FirstCall *call)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(FromNameChild), QString::fromUtf8(call->name)});
        child.waitForFinished(-1);
        const qint64 nanoseconds = child.readAllStandardOutput().trimmed().toLongLong();
        if (child.exitCode() != 0 || nanoseconds <= 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
        call->times.push_back(double(nanoseconds) / 1e9);
    }
}

void registerFirstCalls()
{
    for (FirstCall &call : firstCalls()) {
        benchmark::RegisterBenchmark(("fromNameFirstProcess/"_L1 + QLatin1String(call.label))
                                         .toUtf8()
                                         .replace(' ', '_')
                                         .constData(),
                                     fromNameFirstProcess, &call)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
}

void printFirstCallTargets()
{
    for (FirstCall &call : firstCalls()) {
        if (call.times.empty())
            continue;
        std::sort(call.times.begin(), call.times.end());
        const double median = call.times[call.times.size() / 2];
        const std::string what = std::string("first fromName of a process, ") + call.label;
        std::printf("%-52s real %8.2f ms  (median of %zu, target <= %.0f ms: %s)\n", what.c_str(),
                    median * 1e3, call.times.size(), call.target * 1e3,
                    median <= call.target ? "met" : "missed");
    }
}

// A matcher made anew, in a process that has made one before.
void fromNameFirst(benchmark::State &state)
{
    const QString name = CountryNameMatcher::normalize(u"Deutschland");
    for (auto _ : state) {
        CountryNameMatcher fresh;
        benchmark::DoNotOptimize(fresh.match(name));
    }
}
BENCHMARK(fromNameFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

// The second lookup of a matcher indexes every language's names.
void fromNameSecond(benchmark::State &state)
{
    const QString name = CountryNameMatcher::normalize(u"Deutschland");
    for (auto _ : state) {
        state.PauseTiming();
        CountryNameMatcher fresh;
        fresh.match(name);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fresh.match(name));
    }
}
BENCHMARK(fromNameSecond)->Unit(benchmark::kMillisecond)->Iterations(5);

// Later calls: an exact name, a unique partial one, and one that matches
// nothing (every partial rule is tried).
void fromNameLater(benchmark::State &state, const char16_t *name)
{
    ZCountry::fromName(u"Deutschland");
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCountry::fromName(name));
}
BENCHMARK_CAPTURE(fromNameLater, exact, u"Deutschland")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fromNameLater, partial, u"Bosnia")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fromNameLater, none, u"Xyzzyland")->Unit(benchmark::kMicrosecond);

// What the once-a-second look at the installed catalogs costs the call that
// makes it (the files' identities add one stat each).
void listNameCatalogs(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCatalog::availableCatalogLanguages("iso_3166-1"));
}
BENCHMARK(listNameCatalogs)->Unit(benchmark::kMicrosecond);

void fromAlpha2(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCountry::fromAlpha2(u"DE"));
}
BENCHMARK(fromAlpha2);

void fromCode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCountrySubdivision::fromCode(u"DE-BY"));
}
BENCHMARK(fromCode);

void countryName(benchmark::State &state)
{
    ZLocalizedString::setLanguages({u"de"_s});
    const ZCountry country = ZCountry::fromAlpha2(u"DE");
    for (auto _ : state)
        benchmark::DoNotOptimize(country.name());
}
BENCHMARK(countryName);

// A loaded cache costs an open, a mapping and the header checks; the JSON
// would have to be parsed in full.
void loadCountryCache(benchmark::State &state)
{
    Iso3166Cache::instance()->loadCountries(); // built once beforehand
    for (auto _ : state) {
        Iso3166Cache cache;
        cache.loadCountries();
        benchmark::DoNotOptimize(cache.countryCount());
    }
}
BENCHMARK(loadCountryCache)->Unit(benchmark::kMicrosecond);

void loadSubdivisionCache(benchmark::State &state)
{
    Iso3166Cache::instance()->loadSubdivisions();
    for (auto _ : state) {
        Iso3166Cache cache;
        cache.loadSubdivisions();
        benchmark::DoNotOptimize(cache.subdivisionCount());
    }
}
BENCHMARK(loadSubdivisionCache)->Unit(benchmark::kMicrosecond);

// The first ZCountry::fromAlpha2 of a process without a cache: what it does
// on a fresh cache object (the process-wide one loads only once).
void coldFromAlpha2(benchmark::State &state)
{
    const QString cache = Iso3166Cache::cacheDirectory() + "iso_3166-1"_L1;
    const CountryKey germany = Iso3166::encodeAlpha2(u"DE");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(cache);
        state.ResumeTiming();
        Iso3166Cache fresh;
        fresh.loadCountries();
        benchmark::DoNotOptimize(Iso3166::find(fresh.countries(), germany));
    }
}
BENCHMARK(coldFromAlpha2)->Unit(benchmark::kMicrosecond);

void parseJson(benchmark::State &state, const char *name)
{
    for (auto _ : state) {
        QFile file(jsonPath(name));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(file.readAll()));
    }
}
BENCHMARK_CAPTURE(parseJson, countries, "iso_3166-1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseJson, subdivisions, "iso_3166-2.json")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], FromNameChild) == 0)
        return runFromNameChild(argv[2]);
    // Caches go to a scratch home, never to the user's cache directory; the
    // child processes find them there, built.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CACHE_HOME");
    Iso3166Cache::instance()->loadCountries();
    std::printf("iso-codes languages: %lld\n",
                qlonglong(ZCatalog::availableCatalogLanguages("iso_3166-1").size()));

    registerFirstCalls();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFirstCallTargets();
    reporter.printRatioAtLeast("first fromName vs later", "fromNameFirst/iterations:5",
                               "fromNameLater/exact", 20);
    for (const char *name : {"fromNameLater/exact", "fromNameLater/partial", "fromNameLater/none"})
        reporter.printTimeAtMost(name, name, 50e-6);
    reporter.printRatioAtMost("cold first fromAlpha2 vs bare JSON parse", "coldFromAlpha2",
                              "parseJson/countries", 2);
    reporter.printRatioAtLeast("ISO 3166-2: JSON parse vs mapped cache load",
                               "parseJson/subdivisions", "loadSubdivisionCache", 100);
    reporter.printRatio("ISO 3166-1: JSON parse vs mapped cache load", "parseJson/countries",
                        "loadCountryCache");
    benchmark::Shutdown();
    return 0;
}
