#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {

class LogFiles : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("quorvel-log");
        g_bJobLog = 1;
        g_bTraceLog = 1;
    }
    void TearDown() override {
        scratch_.reset();
        g_bJobLog = 0;
        g_bTraceLog = 0;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void WriteSized(std::size_t bytes) {
        std::ofstream f("TavexHumDll.log", std::ios::binary);
        f << std::string(bytes, 'x');
    }
    static int RotatedCount() {
        if (!fs::exists("LOGFILE")) return 0;
        int n = 0;
        for (const auto& e : fs::directory_iterator("LOGFILE")) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.rfind("TavexHumDll", 0), 0u);
            EXPECT_EQ(name.size(), std::string("TavexHumDll14122026-093906.LOG").size()) << name;
            ++n;
        }
        return n;
    }
    std::optional<quorvel_test::ScratchDir> scratch_;
};

}  // namespace

TEST_F(LogFiles, EntryFormats) {
    CSelectionEngine e;
    EXPECT_TRUE(e.WriteTraceLog("a"));
    EXPECT_TRUE(WriteJobLog("Init"));
    EXPECT_TRUE(e.WriteTraceLog("b"));
    EXPECT_EQ(Read("TavexHumDll.log"), "a \rInit \r\nb \r");
}

TEST_F(LogFiles, SwitchesOff) {
    CSelectionEngine e;
    g_bJobLog = 0;
    g_bTraceLog = 0;
    EXPECT_FALSE(e.WriteTraceLog("a"));
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(fs::exists("TavexHumDll.log"));
}

TEST_F(LogFiles, JobLogRotatesPast15000Bytes) {
    WriteSized(15000);
    EXPECT_TRUE(WriteJobLog("Init"));
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15000u + 7);
    EXPECT_EQ(RotatedCount(), 0);

    WriteSized(15001);
    EXPECT_TRUE(WriteJobLog("Init"));
    EXPECT_EQ(Read("TavexHumDll.log"), "Init \r\n");
    ASSERT_EQ(RotatedCount(), 1);
    const auto rotated = fs::directory_iterator("LOGFILE")->path();
    EXPECT_EQ(fs::file_size(rotated), 15001u);
}

TEST_F(LogFiles, TraceLogRotatesPast5000000Bytes) {
    CSelectionEngine e;
    WriteSized(5000000);
    EXPECT_TRUE(e.WriteTraceLog("t"));
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 5000003u);
    EXPECT_EQ(RotatedCount(), 0);
    EXPECT_TRUE(e.WriteTraceLog("u"));
    EXPECT_EQ(Read("TavexHumDll.log"), "u \r");
    EXPECT_EQ(RotatedCount(), 1);
}

TEST_F(LogFiles, FailedRotationLosesOnlyTheEntry) {
    WriteSized(15001);
    std::ofstream("LOGFILE") << "a file in the folder's place";
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15001u);
}

TEST_F(LogFiles, LogThatCannotBeOpenedLosesTheEntry) {
    fs::create_directory("TavexHumDll.log");  // opening it for writing fails, also for root
    CSelectionEngine e;
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(e.WriteTraceLog("t"));
    EXPECT_TRUE(fs::is_directory("TavexHumDll.log"));
}

TEST_F(LogFiles, WriterHoldingTheLogMakesTheOtherLoseItsEntry) {
    const int fd = ::open("TavexHumDll.log", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(WriteJobLog("Init"));
    ::close(fd);
    EXPECT_TRUE(WriteJobLog("Init"));
    EXPECT_EQ(Read("TavexHumDll.log"), "Init \r\n");
}
