// The change-key preview of a full 7-pin system (depths 0-9, increment 2: 5^7 = 78,125 combinations of cuts), which
// runs on every qualifying keystroke of the new-system window, against its target of 5 ms. The worst real entry, an
// increment of "1.4" over all depths (nine non-master cuts per position, 6,561 pages), is measured beside it.

#include "BenchReport.h"
#include "design/ChangeKeyPreview.h"

#include <benchmark/benchmark.h>
#include <cstdio>

// The preview of a 7-pin system over depths 0-9 with master 1357913, for the increment text given.
static void PreviewSevenPins(benchmark::State& state, const char* increment) {
    const ChangeKeyPreviewFields fields{"0", "9", increment, "7", "7", "1357913"};
    for (auto _ : state) {
        ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(PreviewSevenPins, Increment2, "2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreviewSevenPins, Increment1_4, "1.4")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    BenchReport report;
    if (!report.run(argc, argv)) {
        return 1;
    }
    std::printf("\n");
    report.printUnder("Change-key preview, 7 pins, 0-9, increment 2", "PreviewSevenPins/Increment2", 5);
    report.printUnder("Change-key preview, 7 pins, 0-9, increment 1.4 (6,561 pages)", "PreviewSevenPins/Increment1_4",
                      5);
    return 0;
}
