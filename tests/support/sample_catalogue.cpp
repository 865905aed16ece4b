/*
 * Builds the scratch folders and catalogue copies that the tests run in. A SampleCatalogueDir
 * first becomes its ScratchDir, so the folder exists and is current before anything is copied into
 * Path(). With an unlisted code, the plain price rows are filtered by prefix and encrypted with
 * the sample password before being written as datapr.dat.
 */
#include "support/sample_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"

namespace fs = std::filesystem;

namespace quorvel_test {

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only a line that begins with the key counts, and the first such line wins; its rest is returned
// untrimmed.
std::string SamplePassword() {
    std::ifstream readme(fs::path(QUORVEL_DATA_DIR) / "README.md");
    const std::string key = "QUORVEL_PRICE_PASSWORD=";
    for (std::string line; std::getline(readme, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return std::string();
}

void UseSamplePassword() {
    setenv("QUORVEL_PRICE_PASSWORD", SamplePassword().c_str(), 1);
    unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
}

// Members are built before the body runs, so folder_ exists and previous_ holds the old directory
// before the switch.
ScratchDir::ScratchDir(const std::string& stem) : folder_(stem), previous_(fs::current_path()) {
    fs::current_path(folder_.Path());
}

// The folder itself goes after the previous directory is back.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the previous directory is
    // gone.
    fs::current_path(previous_, ignored);
}

SampleCatalogueDir::SampleCatalogueDir(const CatalogueSetup& setup) : ScratchDir(setup.stem) {
    const fs::path data(QUORVEL_DATA_DIR);
    if (setup.allFiles) {
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.is_regular_file() && entry.path().filename() != "datapr.dat")
                fs::copy_file(entry.path(), Path() / entry.path().filename());
    }
    // These copies overwrite, so a listed name replaces the same file from allFiles.
    for (const std::string& name : setup.files)
        fs::copy_file(data / name, Path() / name, fs::copy_options::overwrite_existing);
    if (setup.samplePassword) UseSamplePassword();
    if (setup.withPriceList && setup.unlisted.empty()) fs::copy_file(data / "datapr.dat", Path() / "datapr.dat");
    if (setup.withPriceList && !setup.unlisted.empty()) {
        std::istringstream plain(ReadWhole(data / "datapr-plain.csv"));
        std::string kept;
        for (std::string line; std::getline(plain, line);)
            if (line.rfind(setup.unlisted + ";", 0) != 0) kept += line + "\n";
        std::string error;
        // A failed encryption fails the test, but whatever kept then holds is still written.
        EXPECT_TRUE(ApplyPriceCipher(kept, SamplePassword(), error)) << error;
        std::ofstream(Path() / "datapr.dat", std::ios::binary) << kept;
    }
    if (setup.resetJobTables) {
        theEngine.m_mapPrice.clear();
        theEngine.m_mapWeight.clear();
        theEngine.m_mapOsmosiSystems.clear();
        theEngine.m_mapOsmosiDimensions.clear();
        theEngine.m_dDiscount = 0;
    }
    if (setup.resetGlobalPrices) {
        g_mapPrice.clear();
        g_mapWeight.clear();
    }
}

}  // namespace quorvel_test
