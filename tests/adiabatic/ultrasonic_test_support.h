// Shared set-up of the ultrasonic selection tests: a scratch folder with the
// sample catalogue files as the current directory, an input record and a
// row fetch.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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

namespace ultrasonic_test {

namespace fs = std::filesystem;

inline std::string SamplePassword() {
    std::ifstream readme(fs::path(QUORVEL_DATA_DIR) / "README.md");
    const std::string key = "QUORVEL_PRICE_PASSWORD=";
    for (std::string line; std::getline(readme, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return std::string();
}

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
class CatalogueDir {
public:
    explicit CatalogueDir(bool withPriceList = true, const std::string& unlisted = std::string()) {
        char pattern[] = "/tmp/quorvel-ultrasonic-XXXXXX";
        dir_ = mkdtemp(pattern);
        const fs::path data(QUORVEL_DATA_DIR);
        for (const char* name : {"structurepanel.csv", "DimOsmosi.csv", "OsmosiInversa.csv"})
            fs::copy_file(data / name, dir_ / name);
        const std::string password = SamplePassword();
        setenv("QUORVEL_PRICE_PASSWORD", password.c_str(), 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
        if (withPriceList && unlisted.empty()) fs::copy_file(data / "datapr.dat", dir_ / "datapr.dat");
        if (withPriceList && !unlisted.empty()) {
            std::ifstream plain(data / "datapr-plain.csv", std::ios::binary);
            std::string kept;
            for (std::string line; std::getline(plain, line);)
                if (line.rfind(unlisted + ";", 0) != 0) kept += line + "\n";
            std::string error;
            EXPECT_TRUE(ApplyPriceCipher(kept, password, error)) << error;
            std::ofstream(dir_ / "datapr.dat", std::ios::binary) << kept;
        }
        previous_ = fs::current_path();
        fs::current_path(dir_);
        theEngine.m_mapPrice.clear();
        theEngine.m_mapWeight.clear();
        theEngine.m_arSupportStructures.clear();
        theEngine.m_mapOsmosiSystems.clear();
        theEngine.m_mapOsmosiDimensions.clear();
        theEngine.m_dDiscount = 0;
    }
    ~CatalogueDir() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    CatalogueDir(const CatalogueDir&) = delete;
    CatalogueDir& operator=(const CatalogueDir&) = delete;

private:
    fs::path dir_;
    fs::path previous_;
};

// VibraluneInput fields.
enum Field {
    kWidth = 0, kHeight = 1, kLength = 2, kPressure = 3, kAirVolume = 4, kInTemp = 5, kInRH = 6,
    kOutTemp = 7, kOutRH = 8, kVoltage = 9, kStructure = 10, kSeparator = 11, kLoad = 12,
    kOsmosis = 13, kModuleSpacing = 14, kSideMargin = 15, kRowSpacing = 16, kLog = 19
};

// A chamber of 1500 x 1500 mm, 1.5 m long, 6000 m3/h from 24 C 20 % to
// 17 C 60 %, 230 V, no structure, no separator, load computed.
struct Input {
    double v[QUORVEL_VIBRALUNE_INPUT_SIZE] = {1500, 1500, 1500, 0, 6000, 24, 20, 17, 60, 0,
                                             0,    -1,   0,    0, 0,    0,  0,  0,  0,  0};
    Input& Set(Field f, double value) {
        v[f] = value;
        return *this;
    }
};

// One fetched row: 200 values, released at the end.
struct Row {
    VARIANT v[QUORVEL_ROW_RESULT_SIZE];
    int result = 0;
    explicit Row(int index) {
        for (VARIANT& x : v) VariantInit(&x);
        platform::SetShort(v[0], static_cast<short>(index));
        result = GetRisVibralune(v);
    }
    ~Row() {
        for (VARIANT& x : v) VariantClear(&x);
    }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    bool Empty(int slot) const { return v[slot].vt == VT_EMPTY; }
    double Num(int slot) const {
        EXPECT_EQ(v[slot].vt, VT_R8) << "slot " << slot;
        return v[slot].vt == VT_R8 ? v[slot].dblVal : -12345;
    }
    std::string Text(int slot) const {
        EXPECT_EQ(v[slot].vt, VT_BSTR) << "slot " << slot;
        return v[slot].vt == VT_BSTR ? platform::BstrToAnsi(v[slot].bstrVal) : "?";
    }
};

}  // namespace ultrasonic_test
