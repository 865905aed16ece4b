// Realistic input records of the five record jobs, and the checks of their
// result arrays, shared by the engine fuzz targets.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "quorvel.h"

namespace quorvel_fuzz {

// 1200 x 900 mm duct, 10000 m3/h, 30 degC / 30 % to 20 degC / 80 %, with a
// reverse-osmosis set.
inline constexpr std::array<double, QUORVEL_JOBHUM_INPUT_SIZE> kJobHumRecord = {
    1200, 900, 10000, 2500, 1.013, 0, 1, 2, 6, 401, 1, 30, 30, 20, 80, 2, 0, 0, 0, 0, 1};
// A vertical distributor for 40 kg/h in a 600 x 900 mm chamber.
inline constexpr std::array<double, QUORVEL_QVEN_INPUT_SIZE> kQvenRecord = {
    600, 900, 5000, 0, 3888, 3, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 20, 30, 20,
    60, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 1, 0, 0};
inline constexpr std::array<double, QUORVEL_ISOTHERM_INPUT_SIZE> kIsothermRecord = {
    1200, 900, 0, 1.013, 7500, 0, 6, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 20, 30, 22, 55, 0};
inline constexpr std::array<double, QUORVEL_RIVALUME_INPUT_SIZE> kRivalumeRecord = {
    4200, 2100, 2000, 50000, 30, 25, 22, 60, 0, 1,
    1500, 1200, 1500, 12000, 35, 20, 24, 65, -1, 1,
    1.013, 2, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 5, 3, 0, 4, 1, 1, 1, 0};
inline constexpr std::array<double, QUORVEL_VIBRALUNE_INPUT_SIZE> kVibraluneRecord = {
    1500, 1500, 1500, 0, 6000, 24, 20, 17, 60, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// The record of job 0..4, numbered as RunJob numbers the jobs.
inline std::span<const double> JobRecord(int job) {
    switch (job) {
    case 0: return kJobHumRecord;
    case 1: return kQvenRecord;
    case 2: return kIsothermRecord;
    case 3: return kRivalumeRecord;
    default: return kVibraluneRecord;
    }
}

// Aborts when a number slot holds NaN or an infinity.
inline void CheckFinite(const VARIANT* slots, int count) {
    for (int k = 0; k < count; ++k)
        if (slots[k].vt == VT_R8 && !std::isfinite(slots[k].dblVal)) std::abort();
}

// A fetch index as a VT_I2 value.
inline VARIANT ShortIndex(short index) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = index;
    return v;
}

// Fetches the solution that `index` (slot 0 on entry, of any type but a
// text) names with `fetch` into a fresh row of `size` values and checks it;
// texts the caller owns are freed.
inline void FetchAndCheck(int (*fetch)(VARIANT*), int size, const VARIANT& index, bool ownsTexts) {
    std::vector<VARIANT> row(static_cast<std::size_t>(size));
    for (VARIANT& v : row) VariantInit(&v);
    row[0] = index;
    const int rc = fetch(row.data());
    if (rc != 0 && rc != 1) std::abort();
    CheckFinite(row.data(), size);
    if (ownsTexts)
        for (VARIANT& v : row) VariantClear(&v);
}

// Runs job 0..4 (StartJobHum, ClQVEN, ClIsotherm, ClRivalume, ClVibralune)
// on a record of its size, checks every array it fills, and fetches the
// solution `index` names and the last solution.
inline void RunJob(int job, const double* input, const VARIANT& index) {
    switch (job) {
    case 0: {
        std::vector<VARIANT> results(QUORVEL_JOBHUM_RESULT_SIZE);
        const int rc = StartJobHum(input, results.data(), nullptr);
        if (rc != 0 && rc != 1) std::abort();
        CheckFinite(results.data(), QUORVEL_JOBHUM_RESULT_SIZE);
        for (VARIANT& v : results) VariantClear(&v);
        break;
    }
    case 1: {
        const int rc = ClQVEN(input);
        FetchAndCheck(GetRisQVEN, QUORVEL_ROW_RESULT_SIZE, index, true);
        if (rc > 0) FetchAndCheck(GetRisQVEN, QUORVEL_ROW_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), true);
        break;
    }
    case 2: {
        const int rc = ClIsotherm(input);
        FetchAndCheck(GetRisIsotherm, QUORVEL_ROW_RESULT_SIZE, index, true);
        if (rc > 0) FetchAndCheck(GetRisIsotherm, QUORVEL_ROW_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), true);
        break;
    }
    case 3: {
        // The job's own array is only initialised; the fetched texts stay
        // the engine's and are not freed.
        std::vector<VARIANT> results(QUORVEL_RIVALUME_RESULT_SIZE);
        const int rc = ClRivalume(input, results.data());
        for (const VARIANT& v : results)
            if (v.vt != VT_EMPTY) std::abort();
        FetchAndCheck(GetRisRivalume, QUORVEL_RIVALUME_RESULT_SIZE, index, false);
        if (rc > 0)
            FetchAndCheck(GetRisRivalume, QUORVEL_RIVALUME_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), false);
        break;
    }
    default: {
        const int rc = ClVibralune(input);
        FetchAndCheck(GetRisVibralune, QUORVEL_ROW_RESULT_SIZE, index, true);
        if (rc > 0) FetchAndCheck(GetRisVibralune, QUORVEL_ROW_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), true);
        break;
    }
    }
}

}  // namespace quorvel_fuzz
