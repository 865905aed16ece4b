// The price password setting and its file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/price_files.h"
#include "engine/core/engine.h"
#include "engine/core/price_password.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"

using namespace price_test;
using quorvel_test::ReadWhole;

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

    // A device with an endless first line is refused at once, unread.
    setenv("QUORVEL_PRICE_PASSWORD_FILE", "/dev/zero", 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
    EXPECT_FALSE(theEngine.LoadPriceList());
    ASSERT_FALSE(g_traces.empty());
    EXPECT_NE(g_traces.back().find("/dev/zero) is not a regular file"), std::string::npos) << Traces();

    // A pipe nobody writes to is not waited for.
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pipe").c_str(), 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
}

// Only a regular file is a password file, as for every file the engine
// reads: a pipe would give the password to the first loader that reads it
// and none to the next, and a file under /proc holds what the system puts
// there (as does one under /sys, which holds fewer bytes than it reports).
// Each is refused, by both loaders alike, and nothing is taken out of the
// pipe.
TEST_F(PriceFiles, PasswordFileIsARegularFileOnly) {
    WritePriceFile("QV0001;1;1\n");
    unsetenv("QUORVEL_PRICE_PASSWORD");
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string line = std::string(kPassword) + "\n";
    ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));

    fs::create_symlink(pipe, dir_ / "link");
    std::vector<fs::path> files = {pipe, dir_ / "link", "/proc/self/comm"};
    if (const std::string sys = quorvel_test::FileShorterThanItsSize(); !sys.empty()) files.emplace_back(sys);
    for (const fs::path& file : files) {
        setenv("QUORVEL_PRICE_PASSWORD_FILE", file.c_str(), 1);
        std::string password, why;
        EXPECT_FALSE(GetPricePassword(password, why)) << file;
        EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
        EXPECT_FALSE(theEngine.LoadPriceList()) << file;
        EXPECT_FALSE(LoadGlobalPriceList()) << file;
    }
    char back[sizeof kPassword + 1] = {};
    EXPECT_EQ(::read(reader, back, sizeof back), static_cast<ssize_t>(line.size()));
    EXPECT_EQ(std::string(back, line.size()), line);
    ::close(writer);
    ::close(reader);

    // A regular file serves both.
    WriteFile(dir_ / "pw.txt", line);
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw.txt").c_str(), 1);
    EXPECT_TRUE(theEngine.LoadPriceList());
    EXPECT_TRUE(LoadGlobalPriceList());
    EXPECT_EQ(theEngine.GetPrice("QV0001"), 1);
}

// A password file under /sys that holds the size it reports is refused as
// well, by both loaders, with a message that says why: its first line is
// what the kernel puts there.  A price list encrypted with that very line
// is not read through it.
TEST_F(TracedPriceFiles, PasswordFileOnAKernelFileSystemIsRefused) {
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    // The first line as a password file gives it.
    const std::string held = ReadWhole(notes);
    std::string line = held.substr(0, held.find('\n'));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    WritePriceFile("QV0001;12.5;3\n", line);
    fs::create_symlink(notes, dir_ / "pw.txt");
    unsetenv("QUORVEL_PRICE_PASSWORD");

    for (const fs::path& file : {fs::path(notes), dir_ / "pw.txt"}) {
        setenv("QUORVEL_PRICE_PASSWORD_FILE", file.c_str(), 1);
        std::string password = "left over", why;
        EXPECT_FALSE(GetPricePassword(password, why)) << file;
        EXPECT_TRUE(password.empty()) << file;
        EXPECT_EQ(why, "No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (" + file.string() +
                           ") is not a regular file: it lies on a kernel file system (as /proc and /sys).");
        g_traces.clear();
        EXPECT_FALSE(theEngine.LoadPriceList()) << file;
        EXPECT_TRUE(theEngine.m_mapPrice.empty()) << file;
        ASSERT_FALSE(g_traces.empty()) << file;
        EXPECT_NE(g_traces.back().find("lies on a kernel file system"), std::string::npos) << Traces();
        EXPECT_FALSE(LoadGlobalPriceList()) << file;
        EXPECT_TRUE(g_mapPrice.empty()) << file;
    }

    // The same bytes in a file of an ordinary file system open the list.
    if (!line.empty() && line.size() <= kPasswordLineLimit) {
        WriteFile(dir_ / "copy.txt", held);
        setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "copy.txt").c_str(), 1);
        EXPECT_TRUE(theEngine.LoadPriceList());
        EXPECT_EQ(theEngine.GetPrice("QV0001"), 12.5);
    }
}
