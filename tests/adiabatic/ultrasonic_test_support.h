// Shared set-up of the ultrasonic selection tests: a scratch folder with the
// sample catalogue files as the current directory, an input record and a
// row fetch.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace ultrasonic_test {

namespace fs = std::filesystem;

// Price of a code in the sample plain list; -2 when it is not listed.
inline double SamplePrice(const std::string& code) {
    std::ifstream in(fs::path(QUORVEL_DATA_DIR) / "datapr-plain.csv", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(code + ";", 0) != 0) continue;
        return std::atof(line.c_str() + code.size() + 1);
    }
    return kPriceNotListed;
}

// The catalogue files of the job in a scratch folder made the current
// directory; without a price list, or with one article left out of it.
class CatalogueDir : public quorvel_test::SampleCatalogueDir {
public:
    explicit CatalogueDir(bool withPriceList = true, const std::string& unlisted = std::string())
        : SampleCatalogueDir({.stem = "quorvel-ultrasonic",
                              .files = {"structurepanel.csv", "DimOsmosi.csv", "OsmosiInversa.csv"},
                              .withPriceList = withPriceList,
                              .unlisted = unlisted}) {
        theEngine.m_arSupportStructures.clear();
    }
};

// A chamber of 1500 x 1500 mm, 1.5 m long, 6000 m3/h from 24 C 20 % to
// 17 C 60 %, 230 V, no structure, no separator, load computed.
struct Input {
    double v[QUORVEL_VIBRALUNE_INPUT_SIZE] = {};
    Input() { std::ranges::copy(quorvel_test::kSampleUltrasonicRecord, v); }
    Input& Set(int field, double value) {
        v[field] = value;
        return *this;
    }
};

// One fetched row: 200 values, released at the end.  A slot read as a
// number or a text that holds another type fails the test.
struct Row : quorvel_test::ResultSlots<QUORVEL_ROW_RESULT_SIZE, quorvel_test::SlotTypes::Expected> {
    int result = 0;
    explicit Row(int index) {
        for (VARIANT& x : v) VariantInit(&x);
        result = Fetch(GetRisVibralune, static_cast<short>(index));
    }
    ~Row() { Clear(); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
};

}  // namespace ultrasonic_test
