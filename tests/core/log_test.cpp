#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "support/full_file_system.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {

// The rotated names of the seconds from now - 1 to last.
std::vector<std::string> RotatedNamesUntil(std::time_t now, std::time_t last) {
    std::vector<std::string> names;
    for (std::time_t t = now - 1; t <= last; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%d%m%Y-%H%M%S", &local);
        names.push_back(std::string("TavexHumDll") + stamp + ".LOG");
    }
    return names;
}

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
    // Fills the log past the job log's limit, makes every name the rotated
    // copy may take with link(name), and writes one job entry; returns
    // whether it was written.  The name comes from the clock: links stand
    // for the next few seconds, and a write that ends after the last of
    // them (on a very busy machine) proves nothing and is made again from
    // the start.
    template <class Link>
    static bool WriteJobLogOverRotatedNames(Link link) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            fs::remove_all("LOGFILE");
            fs::create_directory("LOGFILE");
            WriteSized(15001);
            const std::time_t now = std::time(nullptr);
            const std::time_t last = now + 5;
            for (const std::string& name : RotatedNamesUntil(now, last)) link(fs::path("LOGFILE") / name);
            const bool written = WriteJobLog("Init");
            if (std::time(nullptr) <= last) return written;
        }
        ADD_FAILURE() << "no write ended within the seconds prepared";
        return false;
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

// What a rotation stopped part-way left (the copy, unfinished, under
// "TavexHumDll.LOG.new") goes at the next rotation: what went into it is
// still in the log.
TEST_F(LogFiles, UnfinishedCopyOfAStoppedRotationGoes) {
    fs::create_directory("LOGFILE");
    std::ofstream("LOGFILE/TavexHumDll.LOG.new") << "part of a copy";
    WriteSized(15001);
    EXPECT_TRUE(WriteJobLog("Init"));
    EXPECT_EQ(RotatedCount(), 1);
    EXPECT_FALSE(fs::exists("LOGFILE/TavexHumDll.LOG.new"));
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

// Counts of the two writers of the test below, and a wait on them.
struct WriterTurns {
    std::mutex mutex;
    std::condition_variable changed;
    int written = 0;  // entries the job writer wrote
    int holds = 0;    // times the other writer held the lock
    bool stop = false;

    void Count(int& counter) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ++counter;
        }
        changed.notify_all();
    }
    // Waits until ready() holds (under the lock), stop is set or the
    // deadline passes.
    template <class Ready>
    void WaitUntil(Ready ready, std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_until(lock, deadline, [&] { return stop || ready(); });
    }
};

// Another writer, with the log open on its own, takes the lock whenever it
// is free and checks that the log does not change while it holds it; the
// job writer meanwhile fills the log so that it rotates every few entries.
// Both go on until the log has rotated and the other writer has held the
// lock a set number of times, however fast the machine is and however the
// two are scheduled: neither gets more than twice as many turns as the
// other, so one that keeps finding the lock taken is let in.  The deadline
// only ends a run that would never get there.
TEST_F(LogFiles, RotationNeverTouchesALogThatAnotherWriterHolds) {
    constexpr int kRotations = 3;
    constexpr int kHolds = 50;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    WriterTurns turns;
    std::atomic<int> changedWhileHeld{0};
    std::thread other([&] {
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(turns.mutex);
                if (turns.stop) break;
            }
            const int fd = ::open("TavexHumDll.log", O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat before {
                }, after{};
                ::fstat(fd, &before);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ::fstat(fd, &after);
                if (after.st_size != before.st_size) ++changedWhileHeld;
                ::close(fd);
                turns.Count(turns.holds);
                turns.WaitUntil([&] { return turns.written >= turns.holds / 2; }, deadline);
            } else {
                if (fd >= 0) ::close(fd);
                std::this_thread::yield();
            }
        }
    });
    // Each entry of 4000 bytes takes 4003; the log is rotated by the entry
    // that finds it above 15000 bytes, so it then holds that entry alone.
    const std::string entry(4000, 'y');
    int rotations = 0, lost = 0;
    while (changedWhileHeld == 0 && std::chrono::steady_clock::now() < deadline) {
        {
            const std::lock_guard<std::mutex> lock(turns.mutex);
            if (rotations >= kRotations && turns.holds >= kHolds) break;
        }
        if (!WriteJobLog(entry)) {
            ++lost;  // the other writer held the log
            continue;
        }
        turns.Count(turns.written);
        if (fs::file_size("TavexHumDll.log") == entry.size() + 3 && turns.written > 1) ++rotations;
        turns.WaitUntil([&] { return turns.holds >= turns.written / 2; }, deadline);
    }
    {
        const std::lock_guard<std::mutex> lock(turns.mutex);
        turns.stop = true;
    }
    turns.changed.notify_all();
    other.join();
    EXPECT_EQ(changedWhileHeld, 0) << "of " << turns.holds << " holds, " << lost << " entries lost to them";
    EXPECT_GE(turns.holds, kHolds);
    EXPECT_GE(rotations, kRotations) << turns.written << " entries written";
    EXPECT_GT(turns.written, 4) << "rotated at least once";
    EXPECT_GE(RotatedCount(), 1);
}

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
    EXPECT_FALSE(WriteJobLogOverRotatedNames([](const fs::path& name) { fs::create_symlink("../target.txt", name); }));
    EXPECT_TRUE(Read("target.txt") == kept) << "the link's target changed";
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15001u);
}

// A name with another link to its file (as a snapshot by hard links leaves
// it) is not the log's own: the file is neither appended to, nor rotated,
// nor truncated, whether it is the log or a rotated copy's name.
TEST_F(LogFiles, FilesWithAnotherNameAreNeverWritten) {
    CSelectionEngine e;
    for (const std::size_t size : {100u, 16000u}) {  // below and above the job log's limit
        const std::string kept(size, 'k');
        std::ofstream("other.txt", std::ios::binary) << kept;
        fs::create_hard_link("other.txt", "TavexHumDll.log");
        EXPECT_FALSE(WriteJobLog("Init")) << size;
        EXPECT_FALSE(e.WriteTraceLog("t")) << size;
        EXPECT_TRUE(Read("other.txt") == kept) << size << ": the other name's content changed";
        EXPECT_EQ(fs::hard_link_count("TavexHumDll.log"), 2u);
        EXPECT_EQ(RotatedCount(), 0) << size;
        fs::remove("TavexHumDll.log");
    }

    const std::string kept(500, 'k');
    std::ofstream("other.txt", std::ios::binary) << kept;
    EXPECT_FALSE(WriteJobLogOverRotatedNames([](const fs::path& name) { fs::create_hard_link("other.txt", name); }));
    EXPECT_TRUE(Read("other.txt") == kept) << "the rotated copy's other name changed";
    EXPECT_EQ(fs::file_size("TavexHumDll.log"), 15001u);
}

TEST_F(LogFiles, LogThatIsNotAFileLosesTheEntryWithoutWaiting) {
    ASSERT_EQ(::mkfifo("TavexHumDll.log", 0644), 0);  // opening it for writing would wait for a reader
    CSelectionEngine e;
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_FALSE(e.WriteTraceLog("t"));
}

// A log holds whole entries only.  On a full file system, an entry that
// does not fit is taken back, and a rotated copy that does not fit is
// removed: the log stays as it was, "LOGFILE" holds no part of it, and a
// copy that it was to replace stays as it was.
TEST_F(LogFiles, FullFileSystemLeavesNoPartOfAnEntryOrACopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a file system";
    fs::create_directory("disk");
    const std::string failed = quorvel_test::InSmallFileSystem("disk", 64 * 1024, [] {
        std::string failures;
        const auto check = [&](bool held, const std::string& what) {
            if (!held) failures += what + "\n";
        };
        // An entry longer than what is left of the log's last page.
        std::ofstream("TavexHumDll.log", std::ios::binary) << "earlier";
        quorvel_test::FillUp("filler");
        CSelectionEngine e;
        check(!e.WriteTraceLog(std::string(5000, 't')), "the entry was said to be written");
        check(Read("TavexHumDll.log") == "earlier",
              "the log holds " + std::to_string(fs::file_size("TavexHumDll.log")) + " bytes, not the 7 it had");

        // The copy of a log that is due to rotate, with two pages left for
        // it, and with none.
        const std::string log(15400, 'l');
        for (const std::size_t left : {std::size_t{8192}, std::size_t{0}}) {
            fs::remove_all("LOGFILE");
            fs::remove("filler");
            std::ofstream("TavexHumDll.log", std::ios::binary) << log;
            fs::create_directory("LOGFILE");
            quorvel_test::FillUp("filler", left);
            const std::string at = " (" + std::to_string(left) + " bytes left)";
            check(!WriteJobLog("Init"), "the entry was said to be written" + at);
            check(Read("TavexHumDll.log") == log, "the log changed" + at);
            check(fs::is_empty("LOGFILE"), "a part of a copy is left in LOGFILE" + at);
        }

        // A copy of a rotation earlier in the same second, which the copy
        // that does not fit was to replace, stays whole.
        for (int attempt = 0; attempt < 5; ++attempt) {
            fs::remove_all("LOGFILE");
            fs::remove("filler");
            const std::time_t start = std::time(nullptr);
            std::ofstream("TavexHumDll.log", std::ios::binary) << std::string(15001, 'a');
            check(WriteJobLog("Init"), "the first rotation failed");
            std::ofstream("TavexHumDll.log", std::ios::binary) << log;
            quorvel_test::FillUp("filler", 8192);
            check(!WriteJobLog("Init"), "the entry after the second rotation was said to be written");
            if (std::time(nullptr) != start) continue;  // the second turned meanwhile: try again
            check(Read("TavexHumDll.log") == log, "the log changed");
            std::vector<std::string> copies;
            for (const auto& entry : fs::directory_iterator("LOGFILE")) copies.push_back(Read(entry.path()));
            check(copies == std::vector<std::string>{std::string(15001, 'a')},
                  "LOGFILE holds " + std::to_string(copies.size()) + " files, not the first copy alone");
            return failures;
        }
        return failures + "no two rotations within one second\n";
    });
    EXPECT_EQ(failed, "");
}

// Past the file-size limit of the process (ulimit -f), an entry or a
// rotated copy is lost as on a full disk: the write would end the calling
// program (SIGXFSZ) with a part of it in the file.
TEST_F(LogFiles, FileSizeLimitLosesTheEntryAndLeavesTheLog) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 20000) GTEST_SKIP() << "the hard limit is too low";
    // The files are made first; the limit holds from there to the end.
    struct Limit {
        explicit Limit(rlim_t bytes, const struct rlimit& kept) : kept_(kept) {
            struct rlimit set = kept;
            set.rlim_cur = bytes;
            ok = ::setrlimit(RLIMIT_FSIZE, &set) == 0;
        }
        ~Limit() { ::setrlimit(RLIMIT_FSIZE, &kept_); }
        bool ok = false;
        struct rlimit kept_;
    };
    CSelectionEngine e;
    struct Case {
        std::size_t log;  // bytes in the log
        rlim_t limit;
        bool job;  // the job log's entry, else the evaporation log's
    };
    const Case cases[] = {
        {10000, 10200, false},  // the entry does not fit
        {10000, 10200, true},
        {15001, 15000, true},  // the copy does not fit
    };
    for (const Case& c : cases) {
        fs::remove_all("LOGFILE");
        WriteSized(c.log);
        {
            const Limit limit(c.limit, before);
            ASSERT_TRUE(limit.ok);
            EXPECT_FALSE(c.job ? WriteJobLog(std::string(500, 'j')) : e.WriteTraceLog(std::string(500, 't'))) << c.log;
        }
        EXPECT_TRUE(Read("TavexHumDll.log") == std::string(c.log, 'x')) << c.log << ": the log changed";
        EXPECT_EQ(RotatedCount(), 0) << c.log;
    }
}
