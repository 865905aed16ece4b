// COMPUTE_QVEN on the sample catalogue, warm (tables and price list loaded):
// one realistic item per request, and 100 items of varied chambers, types
// and steam supplies in one request.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quorvel.h"
#include "sample_catalogue.h"

namespace {

// Item k of a varied set: chamber 600..3000 x 700..3100 mm, every
// arrangement, atmospheric and pressurised steam, markets 0 to 2.
std::string Item(int k, bool optimize) {
    const int orientation = k % 7;
    const double depth = 600 + 240 * (k % 11);
    const double height = 700 + 240 * (k % 11);
    const double pressure = (k / 7) % 2 == 0 ? 0 : 1;
    const double load = orientation == 0 ? 20 + 4 * (k % 7) : 30 + 8 * (k % 13);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "{\"depth\":%g,\"height\":%g,\"length\":4000,\"pressure\":%g,\"airvolume\":%g,"
                  "\"tubesorientation\":%d,\"valveposition\":0,\"siphon\":0,\"insulation\":1,\"assemblytype\":%d,"
                  "\"inletkitshape\":0,\"inletkittype\":0,\"inletkittype1\":0,\"inletkittype2\":0,"
                  "\"steamhoselength\":2,\"bendsnumber\":0,\"market\":%d,\"intemperature\":20,\"inrelhumidity\":30,"
                  "\"outtemperature\":20,\"outrelhumidity\":60,\"optimize\":%d,\"steamhoselength80\":0,"
                  "\"accessoriesmaterial\":0,\"drainkit\":0,\"steamload\":%g,\"log\":0,\"yfilter\":0,\"ductcover\":0,"
                  "\"humidifierdistance\":2,\"seismickit\":2,\"steamtrap\":0,\"draintemperingkit\":0,"
                  "\"humidifierproducer\":1,\"airprovingswitch\":0,\"inletkittype3\":0,\"getprices\":1}",
                  depth, height, pressure, depth * height / 1e6 * 2.5 * 3600, orientation, k % 3 == 2 ? 3 : 0, k % 3,
                  optimize ? 1 : 0, load);
    return text;
}

std::string Request(int items, bool optimize) {
    std::string r = "{\"inputdata\":[";
    for (int k = 0; k < items; ++k) r += std::string(k ? "," : "") + "{\"input1\":" + Item(k, optimize) + "}";
    return r + "]}";
}

void Run(benchmark::State& state, const std::string& request, int items) {
    if (!UseSampleCatalogue()) {
        state.SkipWithError("sample catalogue not found");
        return;
    }
    std::vector<char> buffer(2 * 1024 * 1024);
    const int capacity = static_cast<int>(buffer.size());
    if (COMPUTE_QVEN(request.c_str(), buffer.data(), capacity) != items) {  // warm-up: loads the tables
        state.SkipWithError("COMPUTE_QVEN failed");
        return;
    }
    for (auto _ : state) {
        const int rc = COMPUTE_QVEN(request.c_str(), buffer.data(), capacity);
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// One realistic item: the largest chamber, every distributor type, full
// search (no "optimize").
void BM_ComputeQvenOneItem(benchmark::State& state) {
    static const std::string request =
        "{\"inputdata\":[{\"input1\":" + std::string(Item(10, false)).replace(0, 1, "{\"tubesorientation\":6,") + "}]}";
    Run(state, request, 1);
}
BENCHMARK(BM_ComputeQvenOneItem)->Unit(benchmark::kMillisecond);

void BM_ComputeQvenHundredItems(benchmark::State& state) {
    static const std::string request = Request(100, false);
    Run(state, request, 100);
}
BENCHMARK(BM_ComputeQvenHundredItems)->Unit(benchmark::kMillisecond);

void BM_ComputeQvenHundredItemsOptimize(benchmark::State& state) {
    static const std::string request = Request(100, true);
    Run(state, request, 100);
}
BENCHMARK(BM_ComputeQvenHundredItemsOptimize)->Unit(benchmark::kMillisecond);

// Cost against the number of items (should be linear).
void BM_ComputeQvenItems(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const std::string request = Request(items, false);
    Run(state, request, items);
}
BENCHMARK(BM_ComputeQvenItems)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
