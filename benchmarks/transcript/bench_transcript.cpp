// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#include "ratioreporter.h"

#include <zlocalizedstring.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Compares the cost of translating a scripted message with that of a plain one, by timing
// toString() on two German messages. main() sets up the script, plugin and catalog folders first,
// lets checkResults() confirm both texts, and only then runs the benchmarks and prints the ratio
// of their times.
const char domain[] = "zx6benchscript";

// The engine runs scripts on a thread of its own, so CPU time is the
// process's, not the calling thread's.
void BM_OneInterpolation(benchmark::State &state)
{
    // Built outside the loop, so that only toString() is timed.
    const ZLocalizedString message = zi18n("Saved in %1").subs(QStringLiteral("die Datei"));
    for (auto _ : state)
        benchmark::DoNotOptimize(message.toString());
}

void BM_NoScriptedPart(benchmark::State &state)
{
    const ZLocalizedString message = zi18n("Stored in %1").subs(QStringLiteral("die Datei"));
    for (auto _ : state)
        benchmark::DoNotOptimize(message.toString());
}

BENCHMARK(BM_OneInterpolation)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_NoScriptedPart)->MeasureProcessCPUTime()->UseRealTime();

bool checkResults()
{
    const QString scripted = zi18n("Saved in %1").subs(QStringLiteral("die Datei")).toString();
    const QString plain = zi18n("Stored in %1").subs(QStringLiteral("die Datei")).toString();
    // The argument is "die Datei" both times. Only a script can have turned it into "der Datei",
    // while the plain message must show it unchanged.
    if (scripted == QStringLiteral("In der Datei gespeichert")
        && plain == QStringLiteral("In die Datei gespeichert"))
        return true;
    std::fprintf(stderr, "unexpected results: %s / %s\n", qPrintable(scripted), qPrintable(plain));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Script files are found in the generic data folders.
    setenv("XDG_DATA_DIRS", ZX6_BENCH_SCRIPT_DATA, 1);
    QCoreApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral(ZX6_BENCH_PLUGIN_DIR));
    ZLocalizedString::addDomainLocaleDir(domain, QStringLiteral(ZX6_BENCH_LOCALE_DIR));
    ZLocalizedString::setApplicationDomain(domain);
    ZLocalizedString::setLanguages({QStringLiteral("de")});
    // Without the right catalog and script the ratio would compare the wrong work.
    if (!checkResults())
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The library appends these suffixes for MeasureProcessCPUTime() and UseRealTime(), so the
    // names must follow the registrations above.
    reporter.printRatio("one interpolation / no scripted part",
                        "BM_OneInterpolation/process_time/real_time",
                        "BM_NoScriptedPart/process_time/real_time");
    benchmark::Shutdown();
    return 0;
}
