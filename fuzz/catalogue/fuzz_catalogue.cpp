// Fuzzes the catalogue files, the result template and the price list: the
// input becomes one of those files in a private copy of the sample
// catalogue, the engine's tables of that file are set aside (so that they
// are empty and the engine loads them again), and a job that loads it runs
// on a realistic record.  The sample file and tables come back after the
// run, so the next input starts from the sample catalogue.
//
// Input: byte 0 the file (modulo the table below), byte 1 the job for the
// files that several jobs read, then the file's content.  For the kind
// "plain price list" the content is encrypted with the sample password
// first, so that it reaches the price-list reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_password.h"
#include "fuzz_support.h"
#include "job_records.h"

namespace {

enum Job { kJobHum = 0, kQven = 1, kIsotherm = 2, kRivalume = 3, kVibralune = 4, kAnyJob = -1 };

// The sample tables, set aside while a run loads the fuzzed file: swapping
// them out and back costs nothing, where reloading the sample price list
// after every run would cost more than the run.
struct SampleTables {
    decltype(theEngine.m_arInfoColl) infoColl;
    decltype(theEngine.m_arSupportStructures) supportStructures;
    decltype(theEngine.m_mapOsmosiSystems) osmosiSystems;
    decltype(theEngine.m_mapOsmosiDimensions) osmosiDimensions;
    decltype(theEngine.m_arRackModels) rackModels;
    decltype(g_arBackPressure) backPressure;
    decltype(g_arValves) valves;
    decltype(g_mapJsonTemplate) jsonTemplate;
    PriceMap price, weight, globalPrice, globalWeight;
} g_sample;

void SwapInfoColl() { std::swap(theEngine.m_arInfoColl, g_sample.infoColl); }
void SwapSupportStructures() { std::swap(theEngine.m_arSupportStructures, g_sample.supportStructures); }
void SwapOsmosi() {
    std::swap(theEngine.m_mapOsmosiSystems, g_sample.osmosiSystems);
    std::swap(theEngine.m_mapOsmosiDimensions, g_sample.osmosiDimensions);
}
void SwapRackModels() { std::swap(theEngine.m_arRackModels, g_sample.rackModels); }
void SwapBackPressure() { std::swap(g_arBackPressure, g_sample.backPressure); }
void SwapValves() { std::swap(g_arValves, g_sample.valves); }
void SwapTemplate() { std::swap(g_mapJsonTemplate, g_sample.jsonTemplate); }
void SwapPrices() {
    std::swap(theEngine.m_mapPrice, g_sample.price);
    std::swap(theEngine.m_mapWeight, g_sample.weight);
    std::swap(g_mapPrice, g_sample.globalPrice);
    std::swap(g_mapWeight, g_sample.globalWeight);
}

struct CatalogueFile {
    const char* name;
    void (*swap)();  // exchanges the engine's tables of the file with the sample ones
    int job;         // kAnyJob: chosen by the input's second byte
    bool plainPriceList;
};

const CatalogueFile kFiles[] = {
    {"backpressure.csv", SwapBackPressure, kQven, false},
    {"collinfo.txt", SwapInfoColl, kJobHum, false},
    {"structurepanel.csv", SwapSupportStructures, kVibralune, false},
    {"DimOsmosi.csv", SwapOsmosi, kAnyJob, false},
    {"OsmosiInversa.csv", SwapOsmosi, kAnyJob, false},
    {"RackRivalume.csv", SwapRackModels, kRivalume, false},
    {"valve.csv", SwapValves, kQven, false},
    {"JSONTemplate.txt", SwapTemplate, kQven, false},
    {kPriceFileName, SwapPrices, kAnyJob, false},
    {kPriceFileName, SwapPrices, kAnyJob, true},
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

std::string g_password;
std::string g_originals[kFileCount];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel_fuzz::UsePrivateCatalogue(argc, argv, "quorvel-fuzz-catalogue");
    for (std::size_t k = 0; k < kFileCount; ++k) g_originals[k] = quorvel_fuzz::ReadCatalogueFile(kFiles[k].name);
    std::string why;
    if (!GetPricePassword(g_password, why)) std::abort();
    // Every job once, so that every sample table is loaded.
    {
        const quorvel_fuzz::InCatalogue inCatalogue;
        for (int job = 0; job < 5; ++job)
            quorvel_fuzz::RunJob(job, quorvel_fuzz::JobRecord(job).data(), quorvel_fuzz::ShortIndex(0));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t which = data[0] % kFileCount;
    const CatalogueFile& file = kFiles[which];
    const int job = file.job == kAnyJob ? data[1] % 5 : file.job;
    std::string content(reinterpret_cast<const char*>(data + 2), size - 2);
    if (file.plainPriceList) {
        std::string error;
        if (!ApplyPriceCipher(content, g_password, error)) return 0;
    }

    const quorvel_fuzz::InCatalogue inCatalogue;
    quorvel_fuzz::WriteCatalogueFile(file.name, content);
    file.swap();  // the sample tables aside, the engine's empty: the job loads the file
    quorvel_fuzz::RunJob(job, quorvel_fuzz::JobRecord(job).data(), quorvel_fuzz::ShortIndex(0));
    quorvel_fuzz::WriteCatalogueFile(file.name, g_originals[which]);
    file.swap();  // the sample tables back, the fuzzed ones aside
    g_sample = SampleTables{};
    return 0;
}
