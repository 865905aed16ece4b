// The sample input records of the five record jobs, and the checks of their
// result arrays, shared by the engine fuzz targets.
#pragma once

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "quorvel.h"
#include "tests/support/sample_records.h"

namespace quorvel_fuzz {

// The record of job 0..4, numbered as RunJob numbers the jobs.
inline std::span<const double> JobRecord(int job) {
    switch (job) {
    case 0: return quorvel_test::kSampleAtomiserRecord;
    case 1: return quorvel_test::kSampleDistributorRecord;
    case 2: return quorvel_test::kSampleSteamHumidifierRecord;
    case 3: return quorvel_test::kSampleRackRecord;
    default: return quorvel_test::kSampleUltrasonicRecord;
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
        if (rc > 0)
            FetchAndCheck(GetRisIsotherm, QUORVEL_ROW_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), true);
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
        if (rc > 0)
            FetchAndCheck(GetRisVibralune, QUORVEL_ROW_RESULT_SIZE, ShortIndex(static_cast<short>(rc - 1)), true);
        break;
    }
    }
}

}  // namespace quorvel_fuzz
