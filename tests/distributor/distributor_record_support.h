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
#include "support/result_slots.h"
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

// A fetched distributor row; a slot read as another type than it holds
// fails the test.
using QvenRow = quorvel_test::ResultSlots<QUORVEL_ROW_RESULT_SIZE, quorvel_test::SlotTypes::Expected>;

// Fetches solution index into row, emptied first; the caller clears it.
inline int Fetch(short index, QvenRow& row) {
    row.Clear();
    return row.Fetch(GetRisQVEN, index);
}

}  // namespace qven_record_test
