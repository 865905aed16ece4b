// Helpers of the distributor record tests: a copy of the sample catalogue as
// the current directory, fetch helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/globals.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"

namespace qven_record_test {

namespace fs = std::filesystem;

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
        catalogue_.emplace(quorvel_test::CatalogueSetup{
            .stem = "qven-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
            .allFiles = true,
            .resetJobTables = false});
        dir_ = catalogue_->Path();
        g_dQvenDiscount = 0;
        Boxes().clear();
        platform::SetMessageBoxHandler(RecordBox);
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        catalogue_.reset();
    }
    void WriteTemplate(const std::string& text) { std::ofstream(dir_ / "JSONTemplate.txt", std::ios::binary) << text; }
    void RemoveTemplate() { fs::remove(dir_ / "JSONTemplate.txt"); }

    std::optional<quorvel_test::SampleCatalogueDir> catalogue_;
    fs::path dir_;
};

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
