// Realistic input records of the five record jobs, and the checks of their
// result arrays, shared by the engine fuzz targets.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "quorvel.h"
#include "tests/support/records.h"

namespace quorvel_fuzz {

// 1200 x 900 mm duct, 10000 m3/h, 30 degC / 30 % to 20 degC / 80 %, with a
// reverse-osmosis set.
inline constexpr auto kJobHumRecord = quorvel_test::MakeRecord<QUORVEL_JOBHUM_INPUT_SIZE>({
    {JOBHUM_DUCTWIDTH, 1200},
    {JOBHUM_DUCTHEIGHT, 900},
    {JOBHUM_AIRFLOW, 10000},
    {JOBHUM_DUCTLENGTH, 2500},
    {JOBHUM_PRESSURE, 1.013},
    {JOBHUM_NOZZLETYPE, 1},
    {JOBHUM_CIRCUITS, 2},
    {JOBHUM_FRAMETYPE, 6},
    {JOBHUM_PUMPTYPE, 401},
    {JOBHUM_CONNECTIONSIDE, 1},
    {JOBHUM_INTEMPERATURE, 30},
    {JOBHUM_INRELHUMIDITY, 30},
    {JOBHUM_OUTTEMPERATURE, 20},
    {JOBHUM_OUTRELHUMIDITY, 80},
    {JOBHUM_DROPELIMINATORTYPE, 2},
    {JOBHUM_REVERSEOSMOSIS, 1},
});
// A vertical distributor for 40 kg/h in a 600 x 900 mm chamber.
inline constexpr auto kQvenRecord = quorvel_test::MakeRecord<QUORVEL_QVEN_INPUT_SIZE>({
    {QVEN_DEPTH, 600},
    {QVEN_HEIGHT, 900},
    {QVEN_LENGTH, 5000},
    {QVEN_AIRVOLUME, 3888},
    {QVEN_TUBESORIENTATION, 3},
    {QVEN_INSULATION, 1},
    {QVEN_STEAMHOSELENGTH, 2},
    {QVEN_INTEMPERATURE, 20},
    {QVEN_INRELHUMIDITY, 30},
    {QVEN_OUTTEMPERATURE, 20},
    {QVEN_OUTRELHUMIDITY, 60},
    {QVEN_OPTIMIZE, 1},
    {QVEN_STEAMLOAD, 40},
    {QVEN_HUMIDIFIERDISTANCE, 2},
    {QVEN_SEISMICKIT, 2},
    {QVEN_HUMIDIFIERPRODUCER, 1},
});
inline constexpr auto kIsothermRecord = quorvel_test::MakeRecord<QUORVEL_ISOTHERM_INPUT_SIZE>({
    {ISOTHERM_WIDTH, 1200},
    {ISOTHERM_HEIGHT, 900},
    {ISOTHERM_PRESSURE, 1.013},
    {ISOTHERM_AIRVOLUME, 7500},
    {ISOTHERM_VOLTAGE, 6},
    {ISOTHERM_STEAMCONTROL, 1},
    {ISOTHERM_STEAMTUBELENGTH, 2},
    {ISOTHERM_INTEMPERATURE, 20},
    {ISOTHERM_INRELHUMIDITY, 30},
    {ISOTHERM_OUTTEMPERATURE, 22},
    {ISOTHERM_OUTRELHUMIDITY, 55},
});
inline constexpr auto kRivalumeRecord = quorvel_test::MakeRecord<QUORVEL_RIVALUME_INPUT_SIZE>({
    {RIVALUME_WIDTH, 4200},
    {RIVALUME_HEIGHT, 2100},
    {RIVALUME_LENGTH, 2000},
    {RIVALUME_AIRVOLUME, 50000},
    {RIVALUME_INTEMPERATURE, 30},
    {RIVALUME_INRELHUMIDITY, 25},
    {RIVALUME_OUTTEMPERATURE, 22},
    {RIVALUME_OUTRELHUMIDITY, 60},
    {RIVALUME_VALVETYPE, 1},
    {RIVALUME_IECWIDTH, 1500},
    {RIVALUME_IECHEIGHT, 1200},
    {RIVALUME_IECLENGTH, 1500},
    {RIVALUME_IECAIRVOLUME, 12000},
    {RIVALUME_IECINTEMPERATURE, 35},
    {RIVALUME_IECINRELHUMIDITY, 20},
    {RIVALUME_IECOUTTEMPERATURE, 24},
    {RIVALUME_IECOUTRELHUMIDITY, 65},
    {RIVALUME_IECDROPELIMINATOR, -1},
    {RIVALUME_IECVALVETYPE, 1},
    {RIVALUME_PRESSURE, 1.013},
    {RIVALUME_RACKTYPE, 2},
    {RIVALUME_PRESSUREMETER, 1},
    {RIVALUME_FLEXTUBE5M, 2},
    {RIVALUME_FLEXTUBE10M, 5},
    {RIVALUME_NIPPLE, 3},
    {RIVALUME_INOXTUBE2M, 4},
    {RIVALUME_INOXTUBE10M, 1},
    {RIVALUME_GASKETKIT, 1},
    {RIVALUME_REVERSEOSMOSIS, 1},
});
inline constexpr auto kVibraluneRecord = quorvel_test::MakeRecord<QUORVEL_VIBRALUNE_INPUT_SIZE>({
    {VIBRALUNE_WIDTH, 1500},
    {VIBRALUNE_HEIGHT, 1500},
    {VIBRALUNE_LENGTH, 1500},
    {VIBRALUNE_AIRVOLUME, 6000},
    {VIBRALUNE_INTEMPERATURE, 24},
    {VIBRALUNE_INRELHUMIDITY, 20},
    {VIBRALUNE_OUTTEMPERATURE, 17},
    {VIBRALUNE_OUTRELHUMIDITY, 60},
    {VIBRALUNE_DROPSEPARATOR, -1},
});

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
