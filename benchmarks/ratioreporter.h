// SPDX-FileCopyrightText: 2026 The ZX6I18n developers
// SPDX-License-Identifier: MIT

#ifndef RATIOREPORTER_H
#define RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Prints the runs as usual and keeps each benchmark's wall and CPU time per
// iteration in seconds (the median where repetitions ran), so that a case can
// be set against its peer once every benchmark has run. Targets are judged on
// CPU time, the steadier figure on a busy machine.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const double seconds = benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_times[run.run_name.str()]
                = {run.GetAdjustedRealTime() / seconds, run.GetAdjustedCPUTime() / seconds};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "what: a / b" as a factor; nothing when either benchmark did not run.
    void printRatio(const char *what, const std::string &a, const std::string &b) const
    {
        print(what, a, b, Target::None, 0);
    }
    void printRatioAtMost(const char *what, const std::string &a, const std::string &b,
                          double target) const
    {
        print(what, a, b, Target::AtMost, target);
    }
    void printRatioAtLeast(const char *what, const std::string &a, const std::string &b,
                           double target) const
    {
        print(what, a, b, Target::AtLeast, target);
    }
    // Judged on wall time: what threads gain shows there, while CPU time per
    // iteration adds up every thread's share.
    void printWallRatioAtLeast(const char *what, const std::string &a, const std::string &b,
                               double target) const
    {
        print(what, a, b, Target::WallAtLeast, target);
    }

    // "what: time" (CPU time per iteration) against an absolute budget.
    void printTimeAtMost(const char *what, const std::string &name, double seconds) const
    {
        const auto found = m_times.find(name);
        if (found == m_times.end())
            return;
        std::printf("%-52s cpu %8.2f us  (target <= %.1f us: %s)\n", what, found->second.cpu * 1e6,
                    seconds * 1e6, found->second.cpu <= seconds ? "met" : "missed");
    }

private:
    enum class Target { None, AtMost, AtLeast, WallAtLeast };
    struct Times
    {
        double real = 0;
        double cpu = 0;
    };

    void print(const char *what, const std::string &a, const std::string &b, Target target,
               double value) const
    {
        const auto first = m_times.find(a);
        const auto second = m_times.find(b);
        if (first == m_times.end() || second == m_times.end() || second->second.real <= 0
            || second->second.cpu <= 0)
            return;
        const double real = first->second.real / second->second.real;
        const double cpu = first->second.cpu / second->second.cpu;
        std::printf("%-52s real %8.2fx  cpu %8.2fx", what, real, cpu);
        if (target == Target::AtMost)
            std::printf("  (target <= %.1fx: %s)", value, cpu <= value ? "met" : "missed");
        else if (target == Target::AtLeast)
            std::printf("  (target >= %.0fx: %s)", value, cpu >= value ? "met" : "missed");
        else if (target == Target::WallAtLeast)
            std::printf("  (target >= %.1fx, real: %s)", value, real >= value ? "met" : "missed");
        std::printf("\n");
    }

    std::map<std::string, Times> m_times;
};

#endif
