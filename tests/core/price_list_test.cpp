// The loaders of the encrypted price list, the four lookups, and the shipped
// sample catalogue.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/price_files.h"
#include "engine/core/catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_password.h"
#include "platform/system.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"
#include "support/work_measures.h"

using namespace price_test;
using quorvel_test::ReadWhole;
using quorvel_test::SamplePassword;

TEST(PriceLookups, SentinelsAndPlaceholders) {
    theEngine.m_mapPrice = {{"QV0001", 120.5}, {"N.A.", 99}, {"n.a.", 7}, {" PAD", 3}};
    theEngine.m_mapWeight = {{"QV0001", 4.5}, {"CONTACT TAVEX", 9}};
    g_mapPrice = {{"QG0001", 80}};
    g_mapWeight = {{"QG0001", 2.25}};

    const std::vector<std::string> placeholders = {
        "", "NO INLET KIT AVAILABLE", "ALREADY INCLUDED IN VALVE ASSEMBLY", "CONTACT TAVEX", "NOT USED", "N.A."};
    for (const std::string& code : placeholders) {
        EXPECT_TRUE(IsPlaceholderCode(code)) << code;
        EXPECT_EQ(theEngine.GetPrice(code), 0) << code;
        EXPECT_EQ(theEngine.GetWeight(code), 0) << code;
        EXPECT_EQ(GetGlobalPrice(code), 0) << code;
        EXPECT_EQ(GetGlobalWeight(code), 0) << code;
    }
    struct Case {
        const char* code;
        double price, weight, globalPrice, globalWeight;
    };
    for (const Case& c : std::vector<Case>{
             {"QV0001", 120.5, 4.5, -2, 0},
             {"QG0001", -2, 0, 80, 2.25},
             {"n.a.", 7, 0, -2, 0},      // case-sensitive: a code, not a placeholder
             {" QV0001", -2, 0, -2, 0},  // the argument is not trimmed
             {"qv0001", -2, 0, -2, 0},
             {"NOT AVAILABLE", -2, 0, -2, 0},
             {"-", -2, 0, -2, 0},
         }) {
        EXPECT_EQ(theEngine.GetPrice(c.code), c.price) << c.code;
        EXPECT_EQ(theEngine.GetWeight(c.code), c.weight) << c.code;
        EXPECT_EQ(GetGlobalPrice(c.code), c.globalPrice) << c.code;
        EXPECT_EQ(GetGlobalWeight(c.code), c.globalWeight) << c.code;
    }
    theEngine.m_mapPrice.clear();
    theEngine.m_mapWeight.clear();
    EXPECT_EQ(theEngine.GetPrice("QV0001"), kPriceNotListed) << "an empty map gives -2; jobs test it for -3";
    EXPECT_EQ(kNoPriceList, -3);
}

TEST_F(PriceFiles, LoadersFillBothPairsOfMaps) {
    WritePriceFile("  QV0001  ;12.5;3\r\nQV0002;7;0.5\r\n");
    ASSERT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV0001"), 12.5);
    EXPECT_EQ(theEngine.GetWeight("QV0001"), 3);
    EXPECT_EQ(theEngine.GetPrice(" QV0001"), -2);
    EXPECT_TRUE(g_mapPrice.empty()) << "the engine's loader fills only its own maps";
    ASSERT_TRUE(LoadGlobalPriceList());
    EXPECT_EQ(GetGlobalPrice("QV0002"), 7);
    EXPECT_EQ(GetGlobalWeight("QV0002"), 0.5);
    EXPECT_EQ(Listing(dir_).size(), 1u) << "no plain copy is left beside the list";
}

TEST_F(PriceFiles, NoPriceListCases) {
    // Missing file: nothing loaded, nothing recorded.
    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_EQ(g_strLastError, "");

    // No password setting.
    WritePriceFile("QV0001;1;1\n");
    unsetenv("QUORVEL_PRICE_PASSWORD");
    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_FALSE(LoadGlobalPriceList());
    EXPECT_TRUE(theEngine.m_mapPrice.empty());
    EXPECT_TRUE(g_mapPrice.empty());

    // A password file that does not exist, then one with a CR LF line end.
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "missing").c_str(), 1);
    EXPECT_FALSE(theEngine.LoadPriceList());
    WriteFile(dir_ / "pw.txt", std::string(kPassword) + "\r\nsecond line\n");
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw.txt").c_str(), 1);
    ASSERT_TRUE(theEngine.LoadPriceList()) << "tried again, and found";
    EXPECT_EQ(theEngine.GetPrice("QV0001"), 1);

    // The variable wins over the file.
    setenv("QUORVEL_PRICE_PASSWORD", "wrong", 1);
    std::string password, why;
    ASSERT_TRUE(GetPricePassword(password, why));
    EXPECT_EQ(password, "wrong");
}

TEST_F(PriceFiles, EmptyFirstLineLeavesTheMapEmpty) {
    WritePriceFile("\r\nQV0001;1;1\r\n");
    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_TRUE(theEngine.m_mapPrice.empty()) << "so the next job loads the file again";
}

// A list cut short (the cipher keeps every byte in place, so a cut file is
// the cut list) holds the rows before the cut; the row that is cut keeps
// the digits that remain, and the articles after it are not listed.
TEST_F(PriceFiles, ListCutInsideARow) {
    const std::string list = Encrypt("QV0001;12.5;3\r\nQV0002;1234.5;7\r\nQV0003;9;1\r\n", kPassword);
    struct Case {
        const char* cutAfter;
        double price, weight;
    };
    const Case cases[] = {{"QV0002;12", 12, 0}, {"QV0002;1234.", 1234, 0}, {"QV0002;1234.5;", 1234.5, 0}};
    for (const Case& c : cases) {
        const std::size_t length = std::string("QV0001;12.5;3\r\n").size() + std::strlen(c.cutAfter);
        WriteFile(kPriceFileName, list.substr(0, length));
        theEngine.m_mapPrice.clear();
        theEngine.m_mapWeight.clear();
        ASSERT_TRUE(theEngine.LoadPriceList()) << c.cutAfter;
        EXPECT_EQ(theEngine.GetPrice("QV0001"), 12.5) << c.cutAfter;
        EXPECT_EQ(theEngine.GetPrice("QV0002"), c.price) << c.cutAfter;
        EXPECT_EQ(theEngine.GetWeight("QV0002"), c.weight) << c.cutAfter;
        EXPECT_EQ(theEngine.GetPrice("QV0003"), kPriceNotListed) << c.cutAfter;
    }
}

TEST_F(PriceFiles, WrongPasswordGivesGarbageNotACrash) {
    std::string plain;
    for (int i = 0; i < 500; ++i) plain += "QV" + std::to_string(1000 + i) + ";" + std::to_string(i) + ".5;1\r\n";
    WritePriceFile(plain);
    setenv("QUORVEL_PRICE_PASSWORD", "not the password", 1);
    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV1000"), -2);
    // Random bytes as a list file load too.
    std::string noise;
    for (int i = 0; i < 100000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
    WriteFile(kPriceFileName, noise);
    theEngine.m_mapPrice.clear();
    EXPECT_TRUE(theEngine.LoadPriceList());
}

namespace {

// Data lines of a catalogue file (no empty lines in the shipped files).
std::vector<std::string> DataLines(const char* name, bool header) {
    std::ifstream f(fs::path(QUORVEL_DATA_DIR) / name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (header && !lines.empty()) lines.erase(lines.begin());
    return lines;
}

std::size_t DistinctKeys(const std::vector<std::string>& lines) {
    std::set<std::string> keys;
    for (const std::string& line : lines) keys.insert(TrimBlanks(line.substr(0, line.find(';'))));
    return keys.size();
}

}  // namespace

TEST(SampleCatalogue, LoadsEveryTableWithoutAPlainCopyOnDisk) {
    const quorvel_test::TempFolder folder("quorvel-tmpdir");
    const fs::path& tmp = folder.Path();
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    quorvel_test::UseSamplePassword();
    const fs::path old = fs::current_path();
    fs::current_path(QUORVEL_DATA_DIR);
    const std::vector<std::string> dataBefore = Listing(".");
    g_arBackPressure.clear();
    g_arValves.clear();
    theEngine.m_arInfoColl.clear();

    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_TRUE(LoadGlobalPriceList());
    EXPECT_TRUE(LoadBackPressureTable());
    EXPECT_TRUE(LoadValveTable());
    EXPECT_TRUE(theEngine.LoadInfoColl());
    EXPECT_TRUE(theEngine.LoadSupportStructures());
    EXPECT_TRUE(theEngine.LoadOsmosiTables());
    EXPECT_TRUE(theEngine.LoadRackModels());

    EXPECT_TRUE(Listing(tmp).empty()) << "nothing in the temporary folder";
    EXPECT_EQ(Listing("."), dataBefore) << "nothing new beside the catalogue";
    fs::current_path(old);
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");

    const auto prices = DataLines("datapr-plain.csv", false);
    EXPECT_EQ(theEngine.m_mapPrice.size(), DistinctKeys(prices));
    EXPECT_EQ(theEngine.m_mapWeight.size(), DistinctKeys(prices));
    EXPECT_EQ(g_mapPrice.size(), DistinctKeys(prices));
    EXPECT_EQ(g_mapWeight.size(), DistinctKeys(prices));
    EXPECT_EQ(g_arBackPressure.size(), DataLines("backpressure.csv", false).size());
    EXPECT_EQ(g_arValves.size(), DataLines("valve.csv", false).size());
    EXPECT_EQ(theEngine.m_arInfoColl.size(), DataLines("collinfo.txt", false).size());
    EXPECT_EQ(theEngine.m_arSupportStructures.size(), DataLines("structurepanel.csv", false).size());
    EXPECT_EQ(theEngine.m_arRackModels.size(), DataLines("RackRivalume.csv", false).size());
    EXPECT_EQ(theEngine.m_mapOsmosiDimensions.size(), DistinctKeys(DataLines("DimOsmosi.csv", true)));
    EXPECT_EQ(theEngine.m_mapOsmosiSystems.size(), DistinctKeys(DataLines("OsmosiInversa.csv", true)));
    EXPECT_GE(theEngine.m_mapPrice.size(), 90u);
    EXPECT_GE(theEngine.m_mapOsmosiSystems.size(), 6u);

    // Every code of the catalogue files has a price and a weight.
    std::vector<std::string> codes;
    for (const auto& row : theEngine.m_arInfoColl) codes.push_back(row.code);
    for (const auto& row : theEngine.m_arSupportStructures) codes.push_back(row.code);
    for (const auto& row : theEngine.m_arRackModels) codes.push_back(row.model);
    for (const auto& row : g_arValves) {
        codes.push_back(row.code);
        codes.push_back(row.connectionKit);
        codes.push_back(row.connectionKit2);
    }
    for (const auto& [name, dims] : theEngine.m_mapOsmosiDimensions) codes.push_back(name);
    for (const auto& [name, system] : theEngine.m_mapOsmosiSystems)
        for (const auto& item : system.items) codes.push_back(item.code);
    for (const std::string& code : g_strInletKitCodes) codes.push_back(code);
    for (const std::string& code : codes) {
        EXPECT_NE(theEngine.GetPrice(code), kPriceNotListed) << "no price for " << code;
        EXPECT_NE(GetGlobalPrice(code), kPriceNotListed) << "no price for " << code;
    }

    // The sample range systems resolve to systems whose unit has dimensions.
    const SistemaOsmosiInversa ro = theEngine.SelectOsmosiSystem("RO_1", 50, 12);
    EXPECT_STREQ(ro.name, "RO_3");
    EXPECT_GT(ro.dims[0].width, 0);
    EXPECT_EQ(ro.items[SistemaOsmosiInversa::kHumidifierHose1].qty, 12);
}

// ---- Read once, and only what is a price list -----------------------------

TEST_F(TracedPriceFiles, BothPairsOfMapsShareOneDecryption) {
    WritePriceFile("QV0001;12.5;3\nQV0002;7;0.5\n");
    const std::string other = Encrypt("QV0001;99;9\n", kPassword);
    ASSERT_TRUE(theEngine.LoadPriceList());

    // From here on the cipher cannot be set up: a loader that decrypts
    // again fails.
    setenv("OPENSSL_MODULES", dir_.c_str(), 1);
    std::string probe = "x";
    std::string error;
    ASSERT_FALSE(ApplyPriceCipher(probe, kPassword, error)) << "the test needs a cipher that fails";

    ASSERT_TRUE(LoadGlobalPriceList()) << "the list read by the engine's loader serves the library-wide maps";
    EXPECT_EQ(GetGlobalPrice("QV0001"), 12.5);
    EXPECT_EQ(GetGlobalWeight("QV0002"), 0.5);
    EXPECT_EQ(g_mapPrice.size(), 2u);
    theEngine.m_mapPrice.clear();
    ASSERT_TRUE(theEngine.LoadPriceList()) << "and the engine's maps again once emptied";
    EXPECT_EQ(theEngine.GetPrice("QV0002"), 7);

    // A map changed key by key does not change the other pair.
    theEngine.m_mapPrice["QV0003"] = 5;
    EXPECT_EQ(theEngine.m_mapPrice.erase("QV0001"), 1u);
    EXPECT_EQ(theEngine.GetPrice("QV0001"), kPriceNotListed);
    EXPECT_EQ(theEngine.GetPrice("QV0003"), 5);
    EXPECT_EQ(GetGlobalPrice("QV0001"), 12.5);
    EXPECT_EQ(GetGlobalPrice("QV0003"), kPriceNotListed);

    // Another password, or other bytes in the file, are read again (and
    // here cannot be decrypted).
    g_mapPrice.clear();
    setenv("QUORVEL_PRICE_PASSWORD", "Other-Pass.word0123456789abc", 1);
    EXPECT_FALSE(LoadGlobalPriceList());
    setenv("QUORVEL_PRICE_PASSWORD", kPassword, 1);
    WriteFile(kPriceFileName, other);
    EXPECT_FALSE(LoadGlobalPriceList());
    EXPECT_TRUE(g_mapPrice.empty());
    unsetenv("OPENSSL_MODULES");
    ASSERT_TRUE(LoadGlobalPriceList());
    EXPECT_EQ(GetGlobalPrice("QV0001"), 99);
}

TEST_F(TracedPriceFiles, WrongPasswordIsNoPriceList) {
    std::string plain;
    for (int i = 0; i < 500; ++i) plain += "QV" + std::to_string(1000 + i) + ";" + std::to_string(i) + ".5;1\r\n";
    WritePriceFile(plain);
    const std::vector<std::string> before = Listing(dir_);
    setenv("QUORVEL_PRICE_PASSWORD", "wrongpassword", 1);
    EXPECT_TRUE(theEngine.LoadPriceList()) << "the file was read";
    EXPECT_TRUE(theEngine.m_mapPrice.empty()) << "so jobs write -3 and the next job tries again";
    EXPECT_TRUE(theEngine.m_mapWeight.empty());
    EXPECT_TRUE(LoadGlobalPriceList());
    EXPECT_TRUE(g_mapPrice.empty());
    ASSERT_EQ(g_traces.size(), 1u) << "the engine's load shows why; the library-wide one shows nothing\n" << Traces();
    EXPECT_NE(g_traces[0].find("price list could not be read"), std::string::npos) << Traces();
    EXPECT_EQ(Traces().find("wrongpassword"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(Listing(dir_), before) << "nothing lands on disk";

    // The right password afterwards: loaded.
    setenv("QUORVEL_PRICE_PASSWORD", kPassword, 1);
    ASSERT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV1000"), 0.5);
}

// A "datapr.dat" linked to a file under /sys that holds the size it
// reports is no price file: refused unread, as one that is not a regular
// file, by both loaders; it is not decrypted as a list.
TEST_F(TracedPriceFiles, PriceFileOnAKernelFileSystemIsNoPriceList) {
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    fs::create_symlink(notes, kPriceFileName);
    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_EQ(g_strLastError, "Error reading ciphertext!");
    EXPECT_TRUE(theEngine.m_mapPrice.empty());
    ASSERT_EQ(g_traces.size(), 1u) << Traces();
    EXPECT_EQ(g_traces[0], "No price list: Error reading ciphertext!");
    EXPECT_FALSE(LoadGlobalPriceList());
    EXPECT_TRUE(g_mapPrice.empty());

    // The real file in its place is read at the next load.
    fs::remove(kPriceFileName);
    WritePriceFile("QV0001;12.5;3\n");
    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV0001"), 12.5);
}

TEST_F(TracedPriceFiles, PriceFileIsReadWithinALimit) {
    // A price file that never ends is refused, not read until memory runs
    // out.
    fs::create_symlink("/dev/zero", kPriceFileName);
    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_EQ(g_strLastError, "Error reading ciphertext!");
    EXPECT_TRUE(theEngine.m_mapPrice.empty());
    ASSERT_EQ(g_traces.size(), 1u);
    EXPECT_EQ(g_traces[0], "No price list: Error reading ciphertext!");

    // Nor is a pipe nobody writes to waited for: it is no price file.
    fs::remove(kPriceFileName);
    ASSERT_EQ(mkfifo(kPriceFileName, 0600), 0);
    g_strLastError.clear();
    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_EQ(g_strLastError, "Error reading ciphertext!");
    EXPECT_TRUE(theEngine.m_mapPrice.empty());

    // Nor is a file that reports a size of 0 and holds far more read up to
    // the limit, by either loader.
    if (::access("/proc/self/pagemap", R_OK) == 0) {
        fs::remove(kPriceFileName);
        fs::create_symlink("/proc/self/pagemap", kPriceFileName);
        const long long before = quorvel_test::BytesReadByThisProcess();
        g_strLastError.clear();
        EXPECT_FALSE(theEngine.LoadPriceList());
        EXPECT_EQ(g_strLastError, "Error reading ciphertext!");
        EXPECT_FALSE(LoadGlobalPriceList());
        EXPECT_LT(quorvel_test::BytesReadByThisProcess() - before, 1 << 20);
    }

    // Nor is one that reports more than it holds (under /sys) taken for the
    // list.
    if (const std::string sys = quorvel_test::FileShorterThanItsSize(); !sys.empty()) {
        fs::remove(kPriceFileName);
        fs::create_symlink(sys, kPriceFileName);
        g_strLastError.clear();
        EXPECT_FALSE(theEngine.LoadPriceList()) << sys;
        EXPECT_EQ(g_strLastError, "Error reading ciphertext!");
        EXPECT_FALSE(LoadGlobalPriceList()) << sys;
    }

    // The real file in its place is read at the next load.
    fs::remove(kPriceFileName);
    WritePriceFile("QV0001;12.5;3\n");
    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV0001"), 12.5);
}
