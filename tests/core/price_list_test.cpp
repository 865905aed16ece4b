// The encrypted price list: cipher, file decryption, the loaders, the four
// lookups, and the shipped sample catalogue.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "platform/system.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;
using quorvel_test::ReadWhole;
using quorvel_test::SamplePassword;

namespace {

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
}

std::string Encrypt(std::string plain, const std::string& password) {
    std::string error;
    EXPECT_TRUE(ApplyPriceCipher(plain, password, error)) << error;
    return plain;
}

fs::path MakeTempDir(const char* stem) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return fs::path();
    return tmpl;
}

std::vector<std::string> Listing(const fs::path& dir) {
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

}  // namespace

TEST(PriceLookups, SentinelsAndPlaceholders) {
    theEngine.m_mapPrice = {{"QV0001", 120.5}, {"N.A.", 99}, {"n.a.", 7}, {" PAD", 3}};
    theEngine.m_mapWeight = {{"QV0001", 4.5}, {"CONTACT TAVEX", 9}};
    g_mapPrice = {{"QG0001", 80}};
    g_mapWeight = {{"QG0001", 2.25}};

    const std::vector<std::string> placeholders = {"",         "NO INLET KIT AVAILABLE", "ALREADY INCLUDED IN VALVE ASSEMBLY",
                                                   "CONTACT TAVEX", "NOT USED",           "N.A."};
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
             {"n.a.", 7, 0, -2, 0},        // case-sensitive: a code, not a placeholder
             {" QV0001", -2, 0, -2, 0},    // the argument is not trimmed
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

TEST(PlainPriceList, LineRules) {
    PriceMap prices{{"OLD", 1}};
    PriceMap weights{{"OLD", 2}};
    ReadPlainPriceList("  QV0001  ;12.5;3\r\n"
                       "QV0002;7\n"
                       "QV0003\n"
                       "QV0004;abc;2,5;extra\n"
                       "QV0001;13;4\n"
                       "\n"
                       "QV0009;1;1\n",
                       prices, weights);
    EXPECT_EQ(prices.size(), 4u) << "the price map is emptied first; reading stops at the empty line";
    EXPECT_EQ(prices.at("QV0001"), 13) << "the later line of a code wins";
    EXPECT_EQ(weights.at("QV0001"), 4);
    EXPECT_EQ(prices.at("QV0002"), 7);
    EXPECT_EQ(weights.at("QV0002"), 0);
    EXPECT_EQ(prices.at("QV0003"), 0);
    EXPECT_EQ(prices.at("QV0004"), 0);
    EXPECT_EQ(weights.at("QV0004"), 2);
    EXPECT_EQ(weights.count("OLD"), 1u) << "the weight map is only updated";
    EXPECT_EQ(prices.count("QV0009"), 0u);

    ReadPlainPriceList("\nQV0001;1;1\n", prices, weights);
    EXPECT_TRUE(prices.empty());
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

TEST_F(PriceFiles, DecryptPriceFileBlocksAndMessages) {
    // Exactly 1000 bytes: one full block, then an empty final block.
    std::string plain;
    while (plain.size() < 1000) plain += "QV" + std::to_string(plain.size()) + ";1.5;2\n";
    plain.resize(1000);
    WriteFile("in.dat", Encrypt(plain, kPassword));
    ASSERT_EQ(fs::file_size("in.dat"), 1000u);
    EXPECT_EQ(DecryptPriceFile("in.dat", "out.csv", kPassword), 1);
    EXPECT_EQ(ReadWhole("out.csv"), plain);
    EXPECT_EQ(g_strLastError, "");
    struct stat st {};
    ASSERT_EQ(stat("out.csv", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a plain list is readable by its owner only";

    // Other sizes, the empty file included.
    for (std::size_t size : {0u, 1u, 999u, 1001u, 2000u, 2500u}) {
        std::string text(size, 'x');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        WriteFile("in.dat", Encrypt(text, kPassword));
        EXPECT_EQ(DecryptPriceFile("in.dat", "out.csv", kPassword), 1);
        EXPECT_EQ(ReadWhole("out.csv"), text) << size;
    }

    EXPECT_EQ(DecryptPriceFile("missing.dat", "out.csv", kPassword), 0);
    EXPECT_EQ(g_strLastError, "Error opening price file!");
    EXPECT_EQ(DecryptPriceFile("in.dat", (dir_ / "no-folder" / "out.csv").string(), kPassword), 0);
    EXPECT_EQ(g_strLastError, "Error opening temp file!ERR: N2");
    EXPECT_EQ(platform::GetLastSystemError(), platform::kErrorFileNotFound);
}

TEST_F(PriceFiles, WithoutTheLegacyCipherThereIsNoPriceList) {
    WritePriceFile("QV0001;1;1\n");
    const std::string encrypted = ReadWhole(kPriceFileName);
    // OpenSSL looks for its provider modules here.
    setenv("OPENSSL_MODULES", dir_.c_str(), 1);
    std::string data = "plain";
    std::string error;
    EXPECT_FALSE(ApplyPriceCipher(data, kPassword, error));
    EXPECT_EQ(error, "Error during CryptAcquireContext!");
    EXPECT_EQ(data, "plain");

    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_TRUE(theEngine.m_mapPrice.empty()) << "undecrypted bytes are not a price list";
    EXPECT_EQ(g_strLastError, "Error during CryptAcquireContext!");

    // The file decryptor goes on and copies the bytes undecrypted.
    SetLastErrorText("");
    EXPECT_EQ(DecryptPriceFile(kPriceFileName, "out.csv", kPassword), 1);
    EXPECT_EQ(ReadWhole("out.csv"), encrypted);
    EXPECT_EQ(g_strLastError, "Error during CryptDecrypt!");
    unsetenv("OPENSSL_MODULES");
}

TEST(PriceCipher, KeyIsTheMd5OfThePassword) {
    // MD5("Key") = 897356954c2cd3d41b221e3f24f99bba; the first keystream
    // bytes of RC4 with that 128-bit key, from an independent RC4.
    std::string data(8, '\0');
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(data, "Key", error)) << error;
    EXPECT_EQ(data, std::string("\xec\x43\x5a\xdf\xcf\xf8\x68\xe1", 8));
    ASSERT_TRUE(ApplyPriceCipher(data, "Key", error));
    EXPECT_EQ(data, std::string(8, '\0')) << "the cipher is its own inverse";
}

TEST(SampleCatalogue, ShippedPriceListMatchesThePlainList) {
    const std::string password = SamplePassword();
    ASSERT_EQ(password.size(), 27u) << "the sample password line in data/README.md";
    std::string data = ReadWhole(fs::path(QUORVEL_DATA_DIR) / "datapr.dat");
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(data, password, error)) << error;
    EXPECT_TRUE(data == ReadWhole(fs::path(QUORVEL_DATA_DIR) / "datapr-plain.csv"))
        << "data/datapr.dat is out of date: rebuild it as data/README.md says";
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
    const fs::path tmp = MakeTempDir("quorvel-tmpdir");
    ASSERT_FALSE(tmp.empty());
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
    fs::remove_all(tmp);
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");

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

// ---- Read once, fast, and only what is a price list ------------------------

namespace {

std::vector<std::string> g_traces;
void RecordTrace(const std::string& text, const std::string&) { g_traces.push_back(text); }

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

}  // namespace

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

TEST(PlainPriceList, NumbersReadLikeTheCatalogueNumbers) {
    // Fields of every shape, each read as CatalogueDouble reads it.
    const std::vector<std::string> fields = {
        "0", "-0", "7", "12.5", "1980.4", "48.58", ".5", "5.", "-.25", "0.1", "0.30000000000000004",
        "9007199254740992", "9007199254740993", "12345678901234567890", "0.0000000000000000000001",
        "9007199.254740992", "9007199.254740993", "12345678901.23456789", "0.1234567890123456789",
        "1.00000000000000000000001", "1e5", "2.5E-3", "+3", "+-3", " 12.5", "12.5 ", "\t8", "1,5", "0x10",
        "abc", "", "-", ".", "1e-400", "1e999", "inf", "nan", "12..5", "1.2.3", "--1", "007", "1e", "3;"};
    std::string plain;
    for (std::size_t i = 0; i < fields.size(); ++i)
        plain += "P" + std::to_string(i) + ";" + fields[i] + ";1\nW" + std::to_string(i) + ";1;" + fields[i] + "\n";
    // Random plain decimals, up to 19 digits and 22 decimals.
    unsigned state = 12345;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    std::vector<std::string> decimals;
    for (int i = 0; i < 20000; ++i) {
        std::string number = next() % 4 == 0 ? "-" : "";
        const int whole = static_cast<int>(next() % 12);
        const int fraction = static_cast<int>(next() % 13);
        for (int k = 0; k < whole; ++k) number += static_cast<char>('0' + next() % 10);
        if (fraction > 0 || whole == 0) number += '.';
        for (int k = 0; k < fraction || (whole == 0 && k == 0); ++k) number += static_cast<char>('0' + next() % 10);
        decimals.push_back(number);
        plain += "R" + std::to_string(i) + ";" + number + ";" + number + "\n";
    }
    PriceMap prices;
    PriceMap weights;
    ReadPlainPriceList(plain, prices, weights);

    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double expected = CatalogueDouble(fields[i]);
        ASSERT_TRUE(std::isfinite(expected)) << fields[i];
        const std::string p = "P" + std::to_string(i);
        const std::string w = "W" + std::to_string(i);
        // The catalogue reads a number beyond every double as 0; the price
        // list does not list its row.
        const bool beyond = fields[i] == "1e999" || fields[i] == "inf";
        if (beyond || std::fabs(expected) > kPriceValueLimit) {
            EXPECT_EQ(prices.count(p) + weights.count(w), 0u) << "'" << fields[i] << "' is beyond the limit";
            continue;
        }
        EXPECT_TRUE(same(prices.at(p), expected)) << "price '" << fields[i] << "'";
        EXPECT_TRUE(same(weights.at(w), expected)) << "weight '" << fields[i] << "'";
    }
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        double expected = 0;
        const std::string& d = decimals[i];
        ASSERT_EQ(std::from_chars(d.data(), d.data() + d.size(), expected).ptr, d.data() + d.size()) << d;
        const std::string code = "R" + std::to_string(i);
        if (std::fabs(expected) > kPriceValueLimit) {
            EXPECT_EQ(prices.count(code), 0u) << d;
            continue;
        }
        EXPECT_TRUE(same(prices.at(code), expected)) << d;
        EXPECT_TRUE(same(weights.at(code), expected)) << d;
    }
}

TEST(PlainPriceList, ValuesBeyondTheLimitMakeARowMalformed) {
    PriceMap prices;
    PriceMap weights{{"HUGEW", 4}};
    ReadPlainPriceList("HUGEP;1e308;1\n"
                       "HUGEW;1;1e308\n"
                       "NEG;-1e13;1\n"
                       "EDGE;1e12;-1e12\n"
                       "JUST;1000000000000.0001;1\n"
                       "TWICE;5;2\n"
                       "TWICE;1e300;3\n"
                       "OVER;1e400;1\n"
                       "OVERNEG; -1E+999 ;1\n"
                       "OVERW;1;12345e99999\n"
                       "INF;inf;1\n"
                       "INFW;1;-Infinity\n"
                       "TINY;1e-400;1\n",
                       prices, weights);
    EXPECT_EQ(prices.count("HUGEP"), 0u) << "the article is not listed";
    EXPECT_EQ(weights.count("HUGEP"), 0u);
    EXPECT_EQ(prices.count("HUGEW"), 0u);
    EXPECT_EQ(weights.at("HUGEW"), 4) << "a malformed row changes nothing";
    EXPECT_EQ(prices.count("NEG"), 0u);
    EXPECT_EQ(prices.count("JUST"), 0u);
    EXPECT_EQ(prices.at("EDGE"), 1e12);
    EXPECT_EQ(weights.at("EDGE"), -1e12);
    EXPECT_EQ(prices.at("TWICE"), 5) << "the malformed later row is skipped";
    EXPECT_EQ(weights.at("TWICE"), 2);
    // Beyond every double is beyond the limit too; below the smallest one
    // is 0.
    for (const char* code : {"OVER", "OVERNEG", "OVERW", "INF", "INFW"})
        EXPECT_EQ(prices.count(code), 0u) << code << " is not listed";
    EXPECT_EQ(prices.at("TINY"), 0);
}

TEST(PlainPriceList, AListWithoutAReadableRowIsNoPriceList) {
    PriceMap prices{{"OLD", 1}};
    PriceMap weights{{"OLD", 2}};
    // Bytes as a wrong password leaves them: no row with a printable code
    // and a number for its price.
    std::string noise;
    unsigned state = 7;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
    for (const std::string& text : {noise, std::string("\x01\x02;abc;1\nCODE;;2\n;5;1\nX\x7f;1;1\n"),
                                    std::string("QV1;1e308;1\n")}) {
        ReadPlainPriceList(text, prices, weights);
        EXPECT_TRUE(prices.empty());
        EXPECT_EQ(weights.size(), 1u) << "the weight map keeps what it had";
    }
    // One readable row makes it a list, with its odd rows as they come.
    ReadPlainPriceList("CODE;;2\nQV1; 12.5 ;\n", prices, weights);
    EXPECT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices.at("QV1"), 12.5);
    EXPECT_EQ(prices.at("CODE"), 0);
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
    ASSERT_EQ(g_traces.size(), 2u) << Traces();
    EXPECT_NE(g_traces[0].find("price list could not be read"), std::string::npos) << Traces();
    EXPECT_EQ(Traces().find("wrongpassword"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(Listing(dir_), before) << "nothing lands on disk";

    // The right password afterwards: loaded.
    setenv("QUORVEL_PRICE_PASSWORD", kPassword, 1);
    ASSERT_TRUE(theEngine.LoadPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV1000"), 0.5);
}

TEST_F(TracedPriceFiles, PasswordFileFirstLineIsBounded) {
    WritePriceFile("QV0001;1;1\n");
    unsetenv("QUORVEL_PRICE_PASSWORD");
    const std::string limit(kPasswordLineLimit, 'p');
    struct Case {
        const char* what;
        std::string content;
        bool accepted;
        std::string password;
    };
    const Case cases[] = {
        {"a line of the limit", limit + "\nsecond\n", true, limit},
        {"a line of the limit with CR LF", limit + "\r\n", true, limit},
        {"a line of the limit, no line end", limit, true, limit},
        {"one byte more", limit + "p\n", false, ""},
        {"one byte more, no line end", limit + "p", false, ""},
        {"a long line", std::string(100000, 'p') + "\n", false, ""},
    };
    std::string password, why;
    for (const Case& c : cases) {
        WriteFile(dir_ / "pw.txt", c.content);
        setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw.txt").c_str(), 1);
        EXPECT_EQ(GetPricePassword(password, why), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(password, c.password) << c.what;
        } else {
            EXPECT_NE(why.find("longer than 4096 bytes"), std::string::npos) << c.what << ": " << why;
        }
    }

    // An endless first line is refused at once.
    setenv("QUORVEL_PRICE_PASSWORD_FILE", "/dev/zero", 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("longer than 4096 bytes"), std::string::npos) << why;
    EXPECT_FALSE(theEngine.LoadPriceList());
    ASSERT_FALSE(g_traces.empty());
    EXPECT_NE(g_traces.back().find("/dev/zero) is longer than 4096 bytes"), std::string::npos) << Traces();

    // A pipe nobody writes to is not waited for.
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pipe").c_str(), 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("is empty"), std::string::npos) << why;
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

    // Nor is a pipe nobody writes to waited for.
    fs::remove(kPriceFileName);
    ASSERT_EQ(mkfifo(kPriceFileName, 0600), 0);
    EXPECT_TRUE(theEngine.LoadPriceList()) << "read, and empty";
    EXPECT_TRUE(theEngine.m_mapPrice.empty());
}
