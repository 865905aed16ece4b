// Cost of one run of the droplet evaporation model (20 simulations of 100
// time steps unless the first converges), trace log off, for three ducts.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

// Duct width and height in mm; the air moves at 2.5 m/s through 1.5 m.
void BM_SimulateEvaporation(benchmark::State& state) {
    static CSelectionEngine engine;
    const double width = static_cast<double>(state.range(0));
    const double height = static_cast<double>(state.range(1));
    const double flow = 2.5 * (width / 1000) * (height / 1000) * 3600;
    double load = 0;
    for (auto _ : state) {
        const double e = engine.SimulateEvaporation(30, 20, 1.013, flow, 20, 60, load, width, height, 1, 1.5);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(load);
    }
}

}  // namespace

BENCHMARK(BM_SimulateEvaporation)
    ->Args({600, 600})
    ->Args({2000, 1500})
    ->Args({3600, 3000})
    ->Unit(benchmark::kMicrosecond);
