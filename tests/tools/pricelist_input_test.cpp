// What the price-list tool reads: its input and its password file, run as a
// maintainer runs it.  A file of a kernel file system (under /proc or /sys)
// is neither, whatever size it holds; a pipe is an input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/price_cipher.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"
#include "tools/pricelist_tool_support.h"

namespace fs = std::filesystem;

namespace {

using quorvel_test::CaptureTool;
using quorvel_test::kPriceListTool;
using quorvel_test::ShellOutput;
constexpr char kPriceListToolPassword[] = "Input-Pass.word0123456789xyz";

class PriceListToolInputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kPriceListTool)) << kPriceListTool;
        scratch_ = std::make_unique<quorvel_test::ScratchDir>("quorvel-tool-files");
        setenv("QUORVEL_PRICE_PASSWORD", kPriceListToolPassword, 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
    }
    void TearDown() override {
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
        scratch_.reset();
    }
    const fs::path& Dir() const { return scratch_->Path(); }

    std::unique_ptr<quorvel_test::ScratchDir> scratch_;
};

}  // namespace

// An input under /sys that holds exactly the size it reports is refused
// unread, named directly, behind a link or given as standard input, and no
// OUT is made; the message says why.  A pipe stays an input.
TEST_F(PriceListToolInputFiles, InputOnAKernelFileSystemIsRefused) {
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    fs::create_symlink(notes, Dir() / "plain.csv");
    const std::string out = (Dir() / "out.dat").string();
    struct Case {
        std::string arguments;
        std::string named;  // the input as the message names it
    };
    const Case cases[] = {
        {"encrypt " + notes + " " + out, notes},
        {"encrypt " + (Dir() / "plain.csv").string() + " " + out, (Dir() / "plain.csv").string()},
        {"decrypt " + (Dir() / "plain.csv").string() + " " + out, (Dir() / "plain.csv").string()},
        {"encrypt /dev/stdin " + out + " < " + notes, "/dev/stdin"},
        {"encrypt /proc/self/status " + out, "/proc/self/status"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string message = CaptureTool(c.arguments, status);
        EXPECT_EQ(status, 1) << c.arguments;
        EXPECT_EQ(message, "quorvel-pricelist: cannot read " + c.named +
                               ": it lies on a kernel file system (as /proc and /sys)\n")
            << c.arguments;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }

    int status = -1;
    const std::string piped = ShellOutput(
        "printf 'QV0001;12.5;3\\n' | " + kPriceListTool.string() + " encrypt /dev/stdin " + out + " 2>&1", status);
    EXPECT_EQ(status, 0) << piped;
    std::string expected = "QV0001;12.5;3\n", error;
    ASSERT_TRUE(ApplyPriceCipher(expected, kPriceListToolPassword, error)) << error;
    EXPECT_EQ(quorvel_test::ReadWhole(out), expected);
}

// A password file under /sys that holds exactly the size it reports is
// refused as the library refuses it, named directly or behind a link: the
// tool neither reads the input nor writes OUT.
TEST_F(PriceListToolInputFiles, PasswordFileOnAKernelFileSystemIsRefused) {
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    std::ofstream(Dir() / "plain.csv", std::ios::binary) << "QV0001;12.5;3\n";
    fs::create_symlink(notes, Dir() / "pw.txt");
    unsetenv("QUORVEL_PRICE_PASSWORD");
    const std::string out = (Dir() / "out.dat").string();
    for (const std::string& file : {notes, (Dir() / "pw.txt").string()}) {
        setenv("QUORVEL_PRICE_PASSWORD_FILE", file.c_str(), 1);
        int status = -1;
        const std::string message = CaptureTool("encrypt " + (Dir() / "plain.csv").string() + " " + out, status);
        EXPECT_EQ(status, 1) << file;
        EXPECT_EQ(message,
                  "quorvel-pricelist: No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (" + file +
                      ") is not a regular file: it lies on a kernel file system (as /proc and /sys).\n");
        EXPECT_FALSE(fs::exists(out)) << file;
    }

    // The same bytes in an ordinary file are a password file.
    std::ofstream(Dir() / "copy.txt", std::ios::binary) << quorvel_test::ReadWhole(notes);
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (Dir() / "copy.txt").c_str(), 1);
    int status = -1;
    const std::string message = CaptureTool("encrypt " + (Dir() / "plain.csv").string() + " " + out, status);
    EXPECT_EQ(status, 0) << message;
    EXPECT_TRUE(fs::exists(out));
}
