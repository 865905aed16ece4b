#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// The rotated copy is named by the second of the rotation: a second
// rotation within that second replaces the first copy.
TEST_F(LogFiles, RotationsWithinOneSecondReplaceEachOther) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all("LOGFILE");
        const std::time_t start = std::time(nullptr);
        WriteSized(15001);
        ASSERT_TRUE(WriteJobLog("Init"));
        std::ofstream("TavexHumDll.log", std::ios::binary) << std::string(15002, 'y');
        ASSERT_TRUE(WriteJobLog("Init"));
        if (std::time(nullptr) != start) continue;  // the second turned meanwhile: try again
        ASSERT_EQ(RotatedCount(), 1);
        const auto rotated = fs::directory_iterator("LOGFILE")->path();
        EXPECT_EQ(Read(rotated), std::string(15002, 'y'));
        return;
    }
    FAIL() << "no two rotations within one second";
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

// Another writer, with the log open on its own, takes the lock whenever it
// is free and checks that the log does not change while it holds it; the
// job writer meanwhile fills the log so that it rotates every few entries.
TEST_F(LogFiles, RotationNeverTouchesALogThatAnotherWriterHolds) {
    std::atomic<bool> stop{false};
    std::atomic<int> holds{0}, changedWhileHeld{0};
    std::thread other([&] {
        while (!stop) {
            const int fd = ::open("TavexHumDll.log", O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat before{}, after{};
                ::fstat(fd, &before);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ::fstat(fd, &after);
                ++holds;
                if (after.st_size != before.st_size) ++changedWhileHeld;
            }
            ::close(fd);
        }
    });
    const std::string entry(4000, 'y');
    int written = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end && changedWhileHeld == 0)
        if (WriteJobLog(entry)) ++written;
    stop = true;
    other.join();
    EXPECT_EQ(changedWhileHeld, 0) << "of " << holds << " holds";
    EXPECT_GT(holds, 0);
    EXPECT_GT(written, 4) << "rotated at least once";
    EXPECT_GE(RotatedCount(), 1);
}

namespace {
// The rotated names of the seconds around now.
std::vector<std::string> RotatedNamesAroundNow() {
    std::vector<std::string> names;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%d%m%Y-%H%M%S", &local);
        names.push_back(std::string("TavexHumDll") + stamp + ".LOG");
    }
    return names;
}
}  // namespace

TEST_F(LogFiles, LinksAreNeverWrittenThrough) {
    const std::string kept(15001, 'k');
    CSelectionEngine e;
    // The log itself is a link: nothing is appended to its target and
    // nothing truncates it.
    std::ofstream("target.txt", std::ios::binary) << kept;
    fs::create_symlink("target.txt", "TavexHumDll.log");
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(e.WriteTraceLog("t"));
    EXPECT_TRUE(Read("target.txt") == kept) << "the link's target changed";
    EXPECT_TRUE(fs::is_symlink("TavexHumDll.log"));
    EXPECT_EQ(RotatedCount(), 0);
    fs::remove("TavexHumDll.log");
    fs::create_symlink("missing.txt", "TavexHumDll.log");  // a dangling link creates nothing
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(fs::exists("missing.txt"));
    fs::remove("TavexHumDll.log");

    // The rotation folder is a link: no copy goes where it points, and the
    // log keeps its contents.
    WriteSized(15001);
    fs::create_directory("elsewhere");
    fs::create_directory_symlink("elsewhere", "LOGFILE");
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_TRUE(fs::is_empty("elsewhere"));
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15001u);
    fs::remove("LOGFILE");

    // The rotated copy's name is a link.
    fs::create_directory("LOGFILE");
    for (const std::string& name : RotatedNamesAroundNow())
        fs::create_symlink("../target.txt", fs::path("LOGFILE") / name);
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_TRUE(Read("target.txt") == kept) << "the link's target changed";
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15001u);
}

TEST_F(LogFiles, LogThatIsNotAFileLosesTheEntryWithoutWaiting) {
    ASSERT_EQ(::mkfifo("TavexHumDll.log", 0644), 0);  // opening it for writing would wait for a reader
    CSelectionEngine e;
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(e.WriteTraceLog("t"));
}
