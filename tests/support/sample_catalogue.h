// Shared set-up of the engine tests: a scratch folder as the current
// directory, and a copy of the sample catalogue (data/) in one, with the
// sample price-list password and, when asked, a price list without one code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quorvel_test {

// The whole content of a file (empty when it cannot be read).
std::string ReadWhole(const std::filesystem::path& path);

// The sample password, from its line "QUORVEL_PRICE_PASSWORD=..." in
// data/README.md (empty when the line is missing).
std::string SamplePassword();

// Sets QUORVEL_PRICE_PASSWORD to the sample password and removes
// QUORVEL_PRICE_PASSWORD_FILE, so the sample "datapr.dat" can be read.
void UseSamplePassword();

// A fresh folder "<temp>/<stem>-XXXXXX" made the current directory; the
// previous directory comes back and the folder is removed at the end.
// Throws when the folder cannot be made.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::filesystem::path previous_;
};

// What goes into a sample catalogue folder.
struct CatalogueSetup {
    std::string stem = "quorvel-catalogue";
    // Files copied from data/; with allFiles every regular file of data/
    // (the price list aside, which follows withPriceList).
    std::vector<std::string> files{};
    bool allFiles = false;
    // "datapr.dat": the sample one, or without a price list; with unlisted
    // the sample list re-encrypted without the rows of that code.
    bool withPriceList = true;
    std::string unlisted{};
    // Sets the sample password (UseSamplePassword).
    bool samplePassword = true;
    // Empties the engine's price, weight and reverse-osmosis tables and its
    // discount, so each test reads its own catalogue.
    bool resetJobTables = true;
    // Empties the library-wide price and weight maps of the distributor
    // calculation, so that its next request reads this folder's list.
    bool resetGlobalPrices = false;
};

// A ScratchDir holding a copy of the sample catalogue files.  Fixtures add
// their own table resets in their constructors.
class SampleCatalogueDir : public ScratchDir {
public:
    explicit SampleCatalogueDir(const CatalogueSetup& setup);
};

}  // namespace quorvel_test
