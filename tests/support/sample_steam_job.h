// A steam humidifier job on the sample catalogue, for tests that need stored
// steam solutions: the duct of the steam humidifier job tests, 1200 x 900 mm,
// 7500 m3/h, electrode units, 20 degC / 30 % to 22 degC / 55 %, which gives
// 8 solutions.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace quorvel_test {

// The catalogue folder as the current directory, and the job's result.
class SampleSteamJob : public SampleCatalogueDir {
public:
    explicit SampleSteamJob(const std::string& stem)
        : SampleCatalogueDir({.stem = stem, .files = {"DimOsmosi.csv", "OsmosiInversa.csv"}}) {
        theEngine.m_arSteamResults.clear();
        result = ClIsotherm(kSampleSteamHumidifierRecord.data());
    }

    int result;  // ClIsotherm's: the number of solutions
};

}  // namespace quorvel_test
