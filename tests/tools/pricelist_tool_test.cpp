// The price-list maintenance tool, run as a maintainer runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/price_cipher.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(QUORVEL_BINARY_DIR) / "tools" / "pricelist" / "quorvel-pricelist";

std::string ReadFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class PriceListTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << kTool;
        std::string tmpl = (fs::temp_directory_path() / "quorvel-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("QUORVEL_PRICE_PASSWORD", "Tool-Pass.word0123456789xyz", 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exit status of the tool with these arguments (stderr kept quiet).
    static int Run(const std::string& arguments) {
        const std::string command = kTool.string() + " " + arguments + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(PriceListTool, RoundTrip) {
    const std::string plain = "QV0001;120.5;4.5\r\nQKIN018001;61.2;0.52\r\n\xe9TE;1;1\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;

    ASSERT_EQ(Run("encrypt " + (dir_ / "plain.csv").string() + " " + (dir_ / "datapr.dat").string()), 0);
    const std::string encrypted = ReadFile(dir_ / "datapr.dat");
    ASSERT_EQ(encrypted.size(), plain.size()) << "no header, no padding";
    EXPECT_NE(encrypted, plain);
    std::string expected = plain;
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(expected, "Tool-Pass.word0123456789xyz", error)) << error;
    EXPECT_EQ(encrypted, expected) << "the engine reads what the tool writes";

    ASSERT_EQ(Run("decrypt " + (dir_ / "datapr.dat").string() + " " + (dir_ / "back.csv").string()), 0);
    EXPECT_EQ(ReadFile(dir_ / "back.csv"), plain);
    struct stat st {};
    ASSERT_EQ(stat((dir_ / "back.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a decrypted list is for its owner only";

    // The password from a file, as the engine takes it.
    unsetenv("QUORVEL_PRICE_PASSWORD");
    std::ofstream(dir_ / "pw") << "Tool-Pass.word0123456789xyz\n";
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw").c_str(), 1);
    ASSERT_EQ(Run("decrypt " + (dir_ / "datapr.dat").string() + " " + (dir_ / "again.csv").string()), 0);
    EXPECT_EQ(ReadFile(dir_ / "again.csv"), plain);
}

TEST_F(PriceListTool, RefusesWithoutPasswordOrInput) {
    std::ofstream(dir_ / "plain.csv") << "QV0001;1;1\n";
    EXPECT_EQ(Run("encrypt " + (dir_ / "missing.csv").string() + " " + (dir_ / "out.dat").string()), 1);
    EXPECT_EQ(Run("sign a b"), 2);
    EXPECT_EQ(Run("encrypt onlyone"), 2);
    unsetenv("QUORVEL_PRICE_PASSWORD");
    EXPECT_EQ(Run("encrypt " + (dir_ / "plain.csv").string() + " " + (dir_ / "out.dat").string()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "out.dat"));
}

TEST_F(PriceListTool, InputLongerThanTheEngineReadsIsRefused) {
    // A device that never ends is read up to the engine's limit and refused,
    // not until memory runs out; so is a list just over the limit.
    EXPECT_EQ(Run("encrypt /dev/zero " + (dir_ / "out.dat").string()), 1);
    EXPECT_FALSE(fs::exists(dir_ / "out.dat"));

    const fs::path big = dir_ / "big.csv";
    std::ofstream(big) << "QV0001;1;1\n";
    fs::resize_file(big, (64u << 20) + 1);
    EXPECT_EQ(Run("encrypt " + big.string() + " " + (dir_ / "out.dat").string()), 1);
    fs::resize_file(big, 64u << 20);
    EXPECT_EQ(Run("encrypt " + big.string() + " " + (dir_ / "out.dat").string()), 0);
}
