// The price-list cipher and the decryption of a price file into a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/price_files.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "platform/system.h"
#include "support/sample_catalogue.h"

using namespace price_test;
using quorvel_test::ReadWhole;
using quorvel_test::SamplePassword;

// The fixture works in its own scratch folder with kPassword set. A 1000-byte plain text gives one
// full block and an empty final block, so the sizes in the loop below fall on both sides of that
// boundary.
TEST_F(PriceFiles, DecryptPriceFileBlocksAndMessages) {
    // Exactly 1000 bytes: one full block, then an empty final block.
    std::string plain;
    while (plain.size() < 1000) plain += "QV" + std::to_string(plain.size()) + ";1.5;2\n";
    // Cutting to 1000 bytes leaves the last record unfinished. This does not matter, because the
    // file decryptor writes the bytes back as they are and does not parse rows.
    plain.resize(1000);
    WriteFile("in.dat", Encrypt(plain, kPassword));
    // The cipher keeps the length, so 1000 plain bytes give 1000 encrypted bytes.
    ASSERT_EQ(fs::file_size("in.dat"), 1000u);
    EXPECT_EQ(DecryptPriceFile("in.dat", "out.csv", kPassword), 1);
    EXPECT_EQ(ReadWhole("out.csv"), plain);
    EXPECT_EQ(g_strLastError, "");
    struct stat st {};
    ASSERT_EQ(stat("out.csv", &st), 0);
    // Only the permission bits are compared. 0600 means read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a plain list is readable by its owner only";

    // Other sizes, the empty file included.
    for (std::size_t size : {0u, 1u, 999u, 1001u, 2000u, 2500u}) {
        std::string text(size, 'x');
        // The letters cycle a to z, so a byte moved across a block boundary shows up in the
        // output. For example, index 1000 gives 1000 % 26 = 12, which is 'm'.
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        WriteFile("in.dat", Encrypt(text, kPassword));
        EXPECT_EQ(DecryptPriceFile("in.dat", "out.csv", kPassword), 1);
        EXPECT_EQ(ReadWhole("out.csv"), text) << size;
    }

    EXPECT_EQ(DecryptPriceFile("missing.dat", "out.csv", kPassword), 0);
    EXPECT_EQ(g_strLastError, "Error opening price file!");
    // in.dat still holds the 2500-byte case from the loop. Only the output fails to open, because
    // its folder does not exist.
    EXPECT_EQ(DecryptPriceFile("in.dat", (dir_ / "no-folder" / "out.csv").string(), kPassword), 0);
    EXPECT_EQ(g_strLastError, "Error opening temp file!ERR: N2");
    // The failed open leaves file-not-found as the platform's last system error.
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
    // A cipher that fails leaves the data untouched.
    EXPECT_EQ(data, "plain");

    EXPECT_FALSE(theEngine.LoadPriceList());
    EXPECT_TRUE(theEngine.m_mapPrice.empty()) << "undecrypted bytes are not a price list";
    EXPECT_EQ(g_strLastError, "Error during CryptAcquireContext!");

    // The file decryptor goes on and copies the bytes undecrypted.
    SetLastErrorText("");
    // Unlike the loader, the file decryptor still returns 1 and writes out the encrypted bytes,
    // recording the decryption error.
    EXPECT_EQ(DecryptPriceFile(kPriceFileName, "out.csv", kPassword), 1);
    EXPECT_EQ(ReadWhole("out.csv"), encrypted);
    EXPECT_EQ(g_strLastError, "Error during CryptDecrypt!");
    // Restoring the variable lets later tests in the same process set up the cipher.
    unsetenv("OPENSSL_MODULES");
}

TEST(PriceCipher, KeyIsTheMd5OfThePassword) {
    // MD5("Key") = 897356954c2cd3d41b221e3f24f99bba; the first keystream
    // bytes of RC4 with that 128-bit key, from an independent RC4.
    std::string data(8, '\0');
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(data, "Key", error)) << error;
    EXPECT_EQ(data, std::string("\xec\x43\x5a\xdf\xcf\xf8\x68\xe1", 8));
    // Applying the same keystream a second time restores the zeros.
    ASSERT_TRUE(ApplyPriceCipher(data, "Key", error));
    EXPECT_EQ(data, std::string(8, '\0')) << "the cipher is its own inverse";
}

TEST(SampleCatalogue, ShippedPriceListMatchesThePlainList) {
    const std::string password = SamplePassword();
    // Checking the length first makes a missing password line fail with a clear message.
    ASSERT_EQ(password.size(), 27u) << "the sample password line in data/README.md";
    std::string data = ReadWhole(fs::path(QUORVEL_DATA_DIR) / "datapr.dat");
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(data, password, error)) << error;
    // Comparing with == instead of EXPECT_EQ keeps two large binary strings out of the failure
    // message.
    EXPECT_TRUE(data == ReadWhole(fs::path(QUORVEL_DATA_DIR) / "datapr-plain.csv"))
        << "data/datapr.dat is out of date: rebuild it as data/README.md says";
}
