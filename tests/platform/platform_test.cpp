#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "support/fifo_writer.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"
#include "support/temp_folder.h"
#include "support/work_measures.h"

using namespace platform;

TEST(Codepage, HighBlockOfWindows1252) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    const Case cases[] = {
        {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'}, {0x9F, u'\u0178'}, {0x81, u'\u0081'},
        {0x9D, u'\u009D'},  // unassigned: the C1 control of the same value
        {0xA0, u'\u00A0'}, {0xBD, u'\u00BD'}, {0xBE, u'\u00BE'}, {0xFF, u'\u00FF'}, {0x41, u'A'},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1252ToUtf16(byte), std::u16string(1, c.unit)) << int(c.byte);
        EXPECT_EQ(Utf16ToCp1252(std::u16string(1, c.unit)), byte) << int(c.byte);
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << int(c.byte);
    }
    EXPECT_EQ(Cp1252ToUtf8("\xBD\""), "\xC2\xBD\"");  // a valve size "½""
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Codepage, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToCp1252(u"\u4E2D"), "?");
    EXPECT_EQ(Utf16ToCp1252(u"a\xD800"), "a?");        // lone surrogate
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");            // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");         // overlong
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Variant, TextsAndSlots) {
    BSTR s = AllocBstrFromAnsi("Ciao \x80");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 6u);
    EXPECT_EQ(BstrToAnsi(s), "Ciao \x80");
    EXPECT_EQ(s[5], u'\u20AC');
    EXPECT_EQ(s[6], 0);
    SysFreeString(s);

    BSTR empty = SysAllocStringLen(nullptr, 0);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], 0);
    SysFreeString(empty);
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);

    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = 0;
    SetShort(v, -3);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(ReadShortBits(v), -3);
    SetNumber(v, 2.0);  // the first 16 bits of a double, whatever they mean
    EXPECT_EQ(ReadShortBits(v), 0);
    SetText(v, "x");
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(VariantClear(&v), 0);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(System, TempFolderAndLastError) {
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetTempFolder(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(GetTempFolder(), "/tmp/");
    SetLastSystemError(126);
    EXPECT_EQ(GetLastSystemError(), 126);
}

namespace {
std::string g_seen;
void Handler(const std::string& text, const std::string&) { g_seen = text; }
}  // namespace

TEST(System, MessageBoxesGoToTheHandlerAsUtf8) {
    SetMessageBoxHandler(Handler);
    ShowMessageBox("pi\xF9");
    EXPECT_EQ(g_seen, "pi\xC3\xB9");
    SetMessageBoxHandler(nullptr);
    ShowMessageBox("to stderr");  // no handler, no host hook: returns at once
}

TEST(System, ErrnoValuesBecomeWindowsCodes) {
    struct Case {
        int errnoValue, code;
    };
    for (const Case& c :
         {Case{0, 0}, Case{ENOENT, kErrorFileNotFound}, Case{EACCES, kErrorAccessDenied},
          Case{EISDIR, kErrorAccessDenied}, Case{EWOULDBLOCK, kErrorSharingViolation},
          Case{ELOOP, kErrorCantResolveFilename}, Case{ENOSPC, 112}, Case{ENOKEY, kApplicationErrorBit | ENOKEY}}) {
        EXPECT_EQ(WindowsErrorFromErrno(c.errnoValue), c.code) << c.errnoValue;
        SetLastSystemErrorFromErrno(c.errnoValue);
        EXPECT_EQ(GetLastSystemError(), c.code) << c.errnoValue;
    }
    // No errno, 126 (ENOKEY) included, reads as a missing module.
    for (int e = -4096; e <= 65536; ++e) ASSERT_NE(WindowsErrorFromErrno(e), kErrorModNotFound) << e;
    ASSERT_NE(WindowsErrorFromErrno(INT_MIN), kErrorModNotFound);
}

// Only a regular file within the limit is read; nothing else is waited for
// or read.
TEST(System, ReadRegularFileOnlyWithinTheLimit) {
    namespace fs = std::filesystem;
    const quorvel_test::TempFolder folder("quorvel-read");
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    std::ofstream(dir / "empty", std::ios::binary);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    // A regular file of the kernel's that tells no size: its text is longer
    // than 10 bytes.
    fs::create_symlink("/proc/self/status", dir / "status");
    struct Case {
        const char* name;
        std::size_t limit;
        FileReadResult result;
        const char* contents;
        int error;  // errno after a failure; a stale value must not show
    };
    const Case cases[] = {
        {"ten", 10, FileReadResult::kRead, "0123456789", 0},
        {"ten", 100, FileReadResult::kRead, "0123456789", 0},
        {"ten", 9, FileReadResult::kTooLarge, "", 0},
        // It holds more than the size it reports, on a kernel file system:
        // refused whatever the limit.
        {"status", 10, FileReadResult::kNotRegular, "", 0},
        {"status", 1 << 20, FileReadResult::kNotRegular, "", 0},
        {"empty", 0, FileReadResult::kRead, "", 0},
        {"missing", 10, FileReadResult::kCannotOpen, "", ENOENT},
        {"folder", 10, FileReadResult::kNotRegular, "", 0},
        {"fifo", 10, FileReadResult::kNotRegular, "", 0},
        {"zero", 10, FileReadResult::kNotRegular, "", 0},
    };
    for (const Case& c : cases) {
        std::string contents = "left over";
        errno = EAGAIN;
        EXPECT_EQ(ReadRegularFile((dir / c.name).c_str(), c.limit, contents), c.result) << c.name << " " << c.limit;
        if (c.result != FileReadResult::kRead) {
            EXPECT_EQ(errno, c.error) << c.name << " " << c.limit;
        }
        EXPECT_EQ(contents, c.contents) << c.name << " " << c.limit;
    }
}

// A file that holds more than the size it reports (files under /proc and
// /sys report 0) is not read up to the limit: it lies on a kernel file
// system and is refused unread.
TEST(System, ReadRegularFileRefusesAFileLongerThanItsSizeUnread) {
    const char* const path = "/proc/self/pagemap";  // 0 reported, far more held
    if (::access(path, R_OK) != 0) GTEST_SKIP() << path << " cannot be read here";
    const long long before = quorvel_test::BytesReadByThisProcess();
    if (before < 0) GTEST_SKIP() << "no /proc/self/io";
    std::string contents;
    EXPECT_EQ(ReadRegularFile(path, 1 << 20, contents), FileReadResult::kNotRegular);
    EXPECT_EQ(errno, 0);
    EXPECT_TRUE(contents.empty());
    // The read of /proc/self/io itself counts too; a read up to the limit
    // would be a whole MiB.
    EXPECT_LT(quorvel_test::BytesReadByThisProcess() - before, 64 * 1024);
}

// A file that holds fewer bytes than the size it reports (attributes under
// /sys report 4096) is refused: what it holds is not the file's content,
// and it lies on a kernel file system.
TEST(System, ReadRegularFileRefusesAFileShorterThanItsSize) {
    const std::string path = quorvel_test::FileShorterThanItsSize();
    if (path.empty()) GTEST_SKIP() << "no file here reports more than it holds";
    std::string contents = "left over";
    errno = EAGAIN;
    EXPECT_EQ(ReadRegularFile(path.c_str(), 1 << 20, contents), FileReadResult::kNotRegular) << path;
    EXPECT_EQ(errno, 0);
    EXPECT_TRUE(contents.empty());
}

// A file under /sys that holds exactly the size it reports is still no
// data file: it is refused, through a link too, and nothing of it is kept.
// The same bytes in a file of an ordinary file system are read.
TEST(System, ReadRegularFileRefusesAFileOfAKernelFileSystem) {
    namespace fs = std::filesystem;
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    const std::string bytes = quorvel_test::ReadWhole(notes);
    const quorvel_test::TempFolder folder("quorvel-kernel");
    const fs::path& dir = folder.Path();
    fs::create_symlink(notes, dir / "link");
    std::ofstream(dir / "copy", std::ios::binary) << bytes;
    for (const fs::path& path : {fs::path(notes), dir / "link"}) {
        std::string contents = "left over";
        errno = EAGAIN;
        EXPECT_EQ(ReadRegularFile(path.c_str(), 1 << 20, contents), FileReadResult::kNotRegular) << path;
        EXPECT_EQ(errno, 0) << path;
        EXPECT_TRUE(contents.empty()) << path;
    }
    std::string contents;
    EXPECT_EQ(ReadRegularFile((dir / "copy").c_str(), 1 << 20, contents), FileReadResult::kRead);
    EXPECT_EQ(contents, bytes);
}

// The kernel's attribute file systems are told by the opened file and by
// the path; tmpfs, devtmpfs, a pipe and the disk are none of them.
TEST(System, KernelFileSystemsAreToldApart) {
    namespace fs = std::filesystem;
    const quorvel_test::TempFolder folder("quorvel-fstype");
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "file") << "data";
    fs::create_symlink("/proc/self/status", dir / "link");
    struct Case {
        std::string path;
        bool kernel;
    };
    std::vector<Case> cases = {
        {"/proc/self/status", true},       // procfs
        {"/proc/self/pagemap", true},      // procfs
        {(dir / "link").string(), true},   // procfs, told behind the link
        {(dir / "file").string(), false},  // the disk (or tmpfs)
        {"/dev/null", false},              // devtmpfs
    };
    // Where this system has them.
    for (const char* sys : {"/sys/kernel/notes", "/sys/devices/system/cpu/online"})
        if (fs::exists(sys)) cases.push_back({sys, true});  // sysfs
    for (const char* cgroup : {"/sys/fs/cgroup/cgroup.controllers", "/sys/fs/cgroup/unified/cgroup.controllers",
                               "/sys/fs/cgroup/memory/memory.limit_in_bytes"})
        if (fs::exists(cgroup)) cases.push_back({cgroup, true});  // cgroup2, cgroup
    if (fs::is_directory("/dev/shm")) {
        const std::string shm = "/dev/shm/quorvel-fstype-" + std::to_string(::getpid());
        std::ofstream(shm) << "data";
        if (fs::exists(shm)) cases.push_back({shm, false});  // tmpfs
    }
    for (const Case& c : cases) {
        EXPECT_EQ(IsOnKernelFileSystem(c.path.c_str()), c.kernel) << c.path;
        const int fd = ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        EXPECT_EQ(IsOnKernelFileSystem(fd), c.kernel) << c.path;
        ::close(fd);
    }
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    EXPECT_FALSE(IsOnKernelFileSystem(ends[0]));  // pipefs
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_FALSE(IsOnKernelFileSystem(-1));
    EXPECT_FALSE(IsOnKernelFileSystem("/no/such/path"));
    fs::remove("/dev/shm/quorvel-fstype-" + std::to_string(::getpid()));
}

// The type is known before the file is opened: a link to a FIFO (or to a
// device, some of which act when opened) is refused without being opened.
TEST(System, ReadRegularFileOpensNothingButARegularFile) {
    namespace fs = std::filesystem;
    const quorvel_test::TempFolder folder("quorvel-open");
    const fs::path& dir = folder.Path();
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "link");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (dir / "fifo").c_str(), IN_OPEN), 0);
    char events[4096];
    for (const char* name : {"fifo", "link"}) {
        std::string contents;
        EXPECT_EQ(ReadRegularFile((dir / name).c_str(), 10, contents), FileReadResult::kNotRegular) << name;
        EXPECT_LT(::read(watch, events, sizeof events), 0) << name << " was opened";
    }
    // The watch sees an open.
    const int fd = ::open((dir / "link").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_GT(::read(watch, events, sizeof events), 0);
    ::close(watch);
}

// A path swapped between a regular file and a FIFO while it is read: the
// type checked by path can be stale by the open, which then neither waits
// for a writer nor reads the FIFO.  Every read gives the regular file or a
// refusal.
TEST(System, ReadRegularFileOfAPathSwappedToAFifoNeverWaits) {
    namespace fs = std::filesystem;
    const quorvel_test::TempFolder folder("quorvel-swap");
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "regular", std::ios::binary) << "data";
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const fs::path path = dir / "path", next = dir / "next";
    fs::create_symlink("regular", path);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (int i = 0; !stop; ++i) {
            ::symlink(i % 2 ? "fifo" : "regular", next.c_str());
            ::rename(next.c_str(), path.c_str());  // the path always names one of them
        }
    });
    int read = 0, refused = 0, other = 0;
    const bool waited = quorvel_test::NeededAWriter((dir / "fifo").c_str(), [&] {
        for (int i = 0; i < 20000; ++i) {
            std::string contents;
            const FileReadResult result = ReadRegularFile(path.c_str(), 10, contents);
            if (result == FileReadResult::kRead && contents == "data") ++read;
            else if (result == FileReadResult::kNotRegular && contents.empty()) ++refused;
            else ++other;
        }
    });
    stop = true;
    swapper.join();
    EXPECT_FALSE(waited) << "an open waited for a writer of the FIFO";
    EXPECT_EQ(other, 0);
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}
