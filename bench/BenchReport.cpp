/*
 * Runs the registered Google Benchmark cases with five repetitions and aggregate-only output by
 * default, while a console reporter subclass records each benchmark's median real time in
 * milliseconds as results arrive. run must come first, because milliseconds and the print methods
 * read only that recorded map. A benchmark that did not run gets nothing printed.
 */
#include "BenchReport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// Console output as usual, and the medians of the repetitions kept aside.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    explicit MedianCollector(std::map<std::string, double>& medians) : m_medians(medians) {}

    // Results are keyed by function name. A median aggregate always overwrites the stored value. A
    // plain iteration row is stored only when nothing is there yet, so a benchmark run without
    // repetitions still gets a figure. Every row is then passed on for the usual console output.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = toMs(run.GetAdjustedRealTime(), run.time_unit);
            else if (run.run_type == Run::RT_Iteration && !m_medians.count(name))
                m_medians[name] = toMs(run.GetAdjustedRealTime(), run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    // Converts from the run's own unit, so 2,500,000 ns becomes 2.5 ms and 3 s becomes 3000 ms.
    static double toMs(double value, benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return value / 1e6;
        case benchmark::kMicrosecond:
            return value / 1e3;
        case benchmark::kMillisecond:
            return value;
        case benchmark::kSecond:
            return value * 1e3;
        }
        return value;
    }
    std::map<std::string, double>& m_medians;
};

} // namespace

bool BenchReport::run(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // These are static so the char* values placed in args point to writable storage that outlives
    // Initialize. Both flags go right after the program name, ahead of the user's own flags.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, aggregatesOnly);
    args.insert(args.begin() + 1, repetitions);
    int count = int(args.size());
    // Initialize consumes the flags it recognises and lowers count. Any arguments left over are
    // reported and make run return false.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return false;
    MedianCollector reporter(m_medianMs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

double BenchReport::milliseconds(const std::string& name) const {
    const auto it = m_medianMs.find(name);
    return it == m_medianMs.end() ? -1 : it->second;
}

void BenchReport::printUnder(const std::string& label, const std::string& name, double limitMs) const {
    const double ms = milliseconds(name);
    if (ms < 0)
        return;
    std::printf("%s: %.3f ms median (target: under %.0f ms) %s\n", label.c_str(), ms, limitMs,
                ms < limitMs ? "ok" : "OVER");
}

void BenchReport::printAgainstFloor(const std::string& label, const std::string& name, const std::string& floorName,
                                    double maxRatio) const {
    const double ms = milliseconds(name);
    const double floor = milliseconds(floorName);
    // A missing benchmark gives -1 and a zero floor would divide by zero, so either case prints
    // nothing. Example: 12.3 ms against a 6 ms floor gives ratio 2.05, which prints OVER for a
    // maxRatio of 2.
    if (ms < 0 || floor <= 0)
        return;
    std::printf("%s: %.1f ms median, floor %.1f ms, ratio %.2f (target: at most %gx the floor) %s\n", label.c_str(),
                ms, floor, ms / floor, maxRatio, ms / floor <= maxRatio ? "ok" : "OVER");
}
