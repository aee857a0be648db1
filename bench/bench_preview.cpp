// The change-key preview of a full 7-pin system (depths 0-9, increment 2: 5^7 = 78,125 combinations of cuts), which
// runs on every qualifying keystroke of the new-system window, against its target of 5 ms. The worst real entry, an
// increment of "1.4" over all depths (nine non-master cuts per position, 6,561 pages), is measured beside it.

#include "BenchReport.h"
#include "design/ChangeKeyPreview.h"

#include <benchmark/benchmark.h>
#include <cstdio>

static void PreviewSevenPins(benchmark::State& state) {
    const ChangeKeyPreviewFields fields{"0", "9", "2", "7", "7", "1357913"};
    for (auto _ : state) {
        ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(PreviewSevenPins)->Unit(benchmark::kMicrosecond);

static void PreviewSevenPinsManyPages(benchmark::State& state) {
    const ChangeKeyPreviewFields fields{"0", "9", "1.4", "7", "7", "1357913"};
    for (auto _ : state) {
        ChangeKeyPreviewResult result = ChangeKeyPreview::Run(fields);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(PreviewSevenPinsManyPages)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    BenchReport report;
    if (!report.run(argc, argv)) {
        return 1;
    }
    std::printf("\n");
    report.printUnder("Change-key preview, 7 pins, 0-9, increment 2", "PreviewSevenPins", 5);
    report.printUnder("Change-key preview, 7 pins, 0-9, increment 1.4 (6,561 pages)", "PreviewSevenPinsManyPages", 5);
    return 0;
}
