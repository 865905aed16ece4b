// Warm atomising-system jobs through the exported StartJobHum, on the sample
// catalogue (data/ as the current directory, the sample price password set):
// the first call loads the tables, the measured calls reuse them.
#include <benchmark/benchmark.h>

#include "atomiser_record.h"
#include "quorvel.h"
#include "sample_catalogue.h"

namespace {

struct Duct {
    const char* name;
    double width, height, flow, nozzle, circuits;
};

// A small, a middle and the largest duct of the sample forms: one, one and
// three racks.
const Duct kDucts[] = {
    {"600x600", 600, 600, 3000, 1, 2},
    {"1200x900", 1200, 900, 10000, 1, 2},
    {"7200x3000", 7200, 3000, 200000, 2, 4},
};

void BM_StartJobHum(benchmark::State& state) {
    const Duct& d = kDucts[state.range(0)];
    state.SetLabel(d.name);
    if (!UseSampleCatalogue()) {
        state.SkipWithError("sample catalogue not found");
        return;
    }
    double input[QUORVEL_JOBHUM_INPUT_SIZE];
    FillAtomiserRecord(input, d.width, d.height, d.flow, d.nozzle, d.circuits);
    VARIANT results[QUORVEL_JOBHUM_RESULT_SIZE];
    const auto release = [&] {
        for (VARIANT& v : results) VariantClear(&v);
    };
    if (StartJobHum(input, results, nullptr) != 1) {
        state.SkipWithError("the job did not succeed");
        release();
        return;
    }
    release();
    for (auto _ : state) {
        const int ok = StartJobHum(input, results, nullptr);
        benchmark::DoNotOptimize(ok);
        release();
    }
}
BENCHMARK(BM_StartJobHum)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
