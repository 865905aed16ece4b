// Helpers of the price-list tests: a scratch folder with its own price file
// and password setting, and the loaders' trace recorded.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "platform/system.h"
#include "support/sample_catalogue.h"

namespace price_test {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
}

inline std::string Encrypt(std::string plain, const std::string& password) {
    std::string error;
    EXPECT_TRUE(ApplyPriceCipher(plain, password, error)) << error;
    return plain;
}

inline std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr char kPassword[] = "Test-Pass.word0123456789abc";

// A working directory of its own and a known password setting.
class PriceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("quorvel-price");
        dir_ = scratch_->Path();
        setenv("QUORVEL_PRICE_PASSWORD", kPassword, 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
        // Start from empty maps also when the tests share a process.
        theEngine.m_mapPrice.clear();
        theEngine.m_mapWeight.clear();
        g_mapPrice.clear();
        g_mapWeight.clear();
        g_strLastError.clear();
    }
    void TearDown() override { scratch_.reset(); }
    static void WritePriceFile(const std::string& plain, const std::string& password = kPassword) {
        WriteFile(kPriceFileName, Encrypt(plain, password));
    }
    std::optional<quorvel_test::ScratchDir> scratch_;
    fs::path dir_;
};

inline std::vector<std::string> g_traces;
inline void RecordTrace(const std::string& text, const std::string&) { g_traces.push_back(text); }

// The trace of the loaders shown as message boxes and recorded.
class TracedPriceFiles : public PriceFiles {
protected:
    void SetUp() override {
        PriceFiles::SetUp();
        g_traces.clear();
        platform::SetMessageBoxHandler(RecordTrace);
        theEngine.m_bTrace = 1;
    }
    void TearDown() override {
        theEngine.m_bTrace = 0;
        platform::SetMessageBoxHandler(nullptr);
        unsetenv("OPENSSL_MODULES");
        PriceFiles::TearDown();
    }
    static std::string Traces() {
        std::string all;
        for (const std::string& t : g_traces) all += t + "\n";
        return all;
    }
};

}  // namespace price_test
