// Helpers of the distributor record tests: a copy of the sample catalogue as
// the current directory, a realistic QVENInput record, fetch helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/globals.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"

namespace qven_record_test {

namespace fs = std::filesystem;

inline std::string SamplePassword() {
    std::ifstream readme(fs::path(QUORVEL_DATA_DIR) / "README.md");
    const std::string prefix = "QUORVEL_PRICE_PASSWORD=";
    std::string line;
    while (std::getline(readme, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return {};
}

inline std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}
inline void RecordBox(const std::string& text, const std::string&) { Boxes().push_back(text); }

// A copy of data/ in a folder of its own as the current directory, so a test
// may change or remove "JSONTemplate.txt".
class QvenRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(platform::GetTempFolder()) /
               ("qven-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(QUORVEL_DATA_DIR))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
        previous_ = fs::current_path();
        fs::current_path(dir_);
        setenv("QUORVEL_PRICE_PASSWORD", SamplePassword().c_str(), 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
        g_dQvenDiscount = 0;
        Boxes().clear();
        platform::SetMessageBoxHandler(RecordBox);
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    void WriteTemplate(const std::string& text) { std::ofstream(dir_ / "JSONTemplate.txt", std::ios::binary) << text; }
    void RemoveTemplate() { fs::remove(dir_ / "JSONTemplate.txt"); }

    fs::path dir_, previous_;
};

// A vertical distributor for 40 kg/h in a 600 x 900 mm chamber.
inline std::array<double, QUORVEL_QVEN_INPUT_SIZE> RealisticRecord() {
    std::array<double, QUORVEL_QVEN_INPUT_SIZE> r{};
    r[0] = 600;    // depth
    r[1] = 900;    // height
    r[2] = 5000;   // length
    r[4] = 3888;   // air volume
    r[5] = 3;      // tubes orientation
    r[8] = 1;      // insulation
    r[14] = 2;     // steam hose length
    r[17] = 20;
    r[18] = 30;
    r[19] = 20;
    r[20] = 60;
    r[21] = 1;     // optimise
    r[25] = 40;    // steam load
    r[32] = 2;     // humidifier distance
    r[33] = 2;     // no seismic kit
    r[36] = 1;     // humidifier producer
    return r;
}

// Fetches solution index into row (200 values); the caller clears it.
inline int Fetch(short index, std::array<VARIANT, QUORVEL_ROW_RESULT_SIZE>& row) {
    for (VARIANT& v : row) VariantClear(&v);
    platform::SetShort(row[0], index);
    return GetRisQVEN(row.data());
}

inline void ClearRow(std::array<VARIANT, QUORVEL_ROW_RESULT_SIZE>& row) {
    for (VARIANT& v : row) VariantClear(&v);
}

inline std::string TextOf(const VARIANT& v) {
    EXPECT_EQ(v.vt, VT_BSTR);
    return v.vt == VT_BSTR ? platform::BstrToAnsi(v.bstrVal) : std::string();
}

}  // namespace qven_record_test
