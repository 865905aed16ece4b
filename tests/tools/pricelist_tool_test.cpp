// The price-list maintenance tool, run as a maintainer runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/price_cipher.h"
#include "support/fifo_writer.h"
#include "support/full_file_system.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"
#include "support/temp_folder.h"
#include "tools/pricelist_tool_support.h"

namespace fs = std::filesystem;

namespace {

using quorvel_test::CaptureTool;
using quorvel_test::kPriceListTool;
using quorvel_test::ReadWhole;
using quorvel_test::ShellOutput;

constexpr char kPriceListToolPassword[] = "Tool-Pass.word0123456789xyz";
// The other user of the tests that run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

class PriceListTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kPriceListTool)) << kPriceListTool;
        setenv("QUORVEL_PRICE_PASSWORD", kPriceListToolPassword, 1);
        unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
    }

    // Exit status of the tool with these arguments (stderr kept quiet).
    static int Run(const std::string& arguments) {
        const std::string command = kPriceListTool.string() + " " + arguments + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The names in a folder.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    // Removes everything in the scratch folder but the file named kept.
    void RemoveAllBut(const std::string& kept) {
        for (const std::string& name : Names(dir_))
            if (name != kept) fs::remove_all(dir_ / name);
    }
    quorvel_test::TempFolder folder_{"quorvel-tool"};
    const fs::path& dir_ = folder_.Path();
};

std::string Encrypted(const std::string& plain) {
    std::string data = plain, error;
    EXPECT_TRUE(ApplyPriceCipher(data, kPriceListToolPassword, error)) << error;
    return data;
}

// A plain list of at least size bytes.
std::string LongList(std::size_t size) {
    std::string plain;
    char line[32];
    for (int code = 0; plain.size() < size; ++code) {
        std::snprintf(line, sizeof line, "QV%07d;%d.5;1.25\n", code, code % 1000);
        plain += line;
    }
    return plain;
}

// The exit status of body run in a child process as the other user, or
// kNotTheOtherUser when the child could not become them (-1 when it did not
// exit).
constexpr int kNotTheOtherUser = 125;
int AsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const bool asNobody = ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
        ::_exit(asNobody ? body() : kNotTheOtherUser);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The input of the command in the tests' scratch folder.
const char* InputOf(const std::string& command) { return command == "decrypt" ? "datapr.dat" : "plain.csv"; }

// How many bytes wait in the FIFO that reader (opened non-blocking) reads,
// all taken out.
std::size_t Drained(int reader) {
    char block[4096];
    std::size_t got = 0;
    for (ssize_t n; (n = ::read(reader, block, sizeof block)) > 0;) got += static_cast<std::size_t>(n);
    return got;
}

struct stat LinkStatus(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace

TEST_F(PriceListTool, RoundTrip) {
    const std::string plain = "QV0001;120.5;4.5\r\nQKIN018001;61.2;0.52\r\n\xe9TE;1;1\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;

    ASSERT_EQ(Run("encrypt " + (dir_ / "plain.csv").string() + " " + (dir_ / "datapr.dat").string()), 0);
    const std::string encrypted = ReadWhole(dir_ / "datapr.dat");
    ASSERT_EQ(encrypted.size(), plain.size()) << "no header, no padding";
    EXPECT_NE(encrypted, plain);
    std::string expected = plain;
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(expected, kPriceListToolPassword, error)) << error;
    EXPECT_EQ(encrypted, expected) << "the engine reads what the tool writes";

    ASSERT_EQ(Run("decrypt " + (dir_ / "datapr.dat").string() + " " + (dir_ / "back.csv").string()), 0);
    EXPECT_EQ(ReadWhole(dir_ / "back.csv"), plain);
    struct stat st {};
    ASSERT_EQ(stat((dir_ / "back.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a decrypted list is for its owner only";

    // The password from a file, as the engine takes it.
    unsetenv("QUORVEL_PRICE_PASSWORD");
    std::ofstream(dir_ / "pw") << kPriceListToolPassword << "\n";
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw").c_str(), 1);
    ASSERT_EQ(Run("decrypt " + (dir_ / "datapr.dat").string() + " " + (dir_ / "again.csv").string()), 0);
    EXPECT_EQ(ReadWhole(dir_ / "again.csv"), plain);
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

// An output that is not a regular file is never replaced, and no new file
// is left beside it: a character device or a FIFO that a process reads is
// written to, as the user means; a FIFO that no process reads, a socket, a
// folder and a link to nothing are refused with a message.  Device nodes
// are made in the scratch folder, never taken from /dev.
TEST_F(PriceListTool, OutputThatIsNoRegularFileIsNeverReplaced) {
    const std::string plain = "QV0001;120.5;4.5\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    const std::string encrypt = "encrypt " + (dir_ / "plain.csv").string() + " ";

    // A FIFO that no process reads: refused at once, not waited on.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int status = -1;
    std::string message;
    EXPECT_FALSE(quorvel_test::NeededAReader(fifo.c_str(), [&] {
        message = CaptureTool(encrypt + fifo.string(), status);
    })) << "the tool waited for a reader";
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("no process reads from the FIFO"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // The FIFO with a reader gets the list.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Run(encrypt + fifo.string()), 0);
    char block[4096];
    const ssize_t got = ::read(reader, block, sizeof block);
    ::close(reader);
    EXPECT_EQ(std::string(block, got > 0 ? static_cast<std::size_t>(got) : 0), Encrypted(plain));
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Standard output, through its link under /proc (what /dev/stdout names).
    EXPECT_EQ(CaptureTool(encrypt + "/proc/self/fd/1", status), Encrypted(plain));
    EXPECT_EQ(status, 0);

    // A FIFO that the tool itself has open for reading has a reader, the
    // tool: a list longer than the pipe holds would wait for ever.  Refused,
    // also as its standard output (a descriptor open to read and write).
    const std::string f = fifo.string();
    for (const std::string& out :
         {"/dev/stdin 0<> " + f + " 2>&1", f + " 3<> " + f + " 2>&1", "/dev/stdout 2>&1 1<> " + f}) {
        message = ShellOutput(kPriceListTool.string() + " " + encrypt + out, status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(message.find("it is a FIFO that the tool itself has open for reading"), std::string::npos)
            << out << ": " << message;
    }
    message = ShellOutput("echo | " + kPriceListTool.string() + " " + encrypt + "/dev/stdin 2>&1", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("it is a FIFO that the tool itself has open for reading"), std::string::npos) << message;

    // A null device node, and a link to it: written to, both kept.
    std::set<std::string> expected = {"plain.csv", "fifo"};
    if (::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        fs::create_symlink("null", dir_ / "device-link");
        for (const char* name : {"null", "device-link"}) {
            EXPECT_EQ(Run(encrypt + (dir_ / name).string()), 0) << name;
            struct stat st {};
            ASSERT_EQ(::stat((dir_ / "null").c_str(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << name;
            EXPECT_EQ(st.st_rdev, makedev(1, 3)) << name;
        }
        EXPECT_TRUE(fs::is_symlink(dir_ / "device-link"));
        expected.insert({"null", "device-link"});
    } else {
        std::cout << "no device node made here (" << std::strerror(errno) << "); that case is left out\n";
    }

    // A socket, a folder and a link to nothing: refused, kept.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir_ / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(dir_ / "folder");
    fs::create_symlink("missing.dat", dir_ / "dangling");
    for (const char* name : {"socket", "folder", "dangling"}) {
        message = CaptureTool(encrypt + (dir_ / name).string(), status);
        EXPECT_EQ(status, 1) << name;
        EXPECT_NE(message.find("cannot write"), std::string::npos) << name << ": " << message;
    }
    ::close(sock);
    EXPECT_EQ(fs::symlink_status(dir_ / "socket").type(), fs::file_type::socket);
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    expected.insert({"socket", "folder", "dangling"});
    EXPECT_EQ(Names(dir_), expected) << "a new file was left beside one";
}

// A link to a regular file stays a link: the file it names is replaced, with
// the new file made beside that one.
TEST_F(PriceListTool, LinkToARegularFileKeepsTheLink) {
    const std::string plain = "QV0001;120.5;4.5\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    fs::create_directory(dir_ / "lists");
    std::ofstream(dir_ / "lists" / "datapr.dat", std::ios::binary) << "an older list";
    fs::create_symlink("lists/datapr.dat", dir_ / "datapr.dat");

    EXPECT_EQ(Run("encrypt " + (dir_ / "plain.csv").string() + " " + (dir_ / "datapr.dat").string()), 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "datapr.dat"));
    EXPECT_EQ(ReadWhole(dir_ / "lists" / "datapr.dat"), Encrypted(plain));
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"plain.csv", "lists", "datapr.dat"}));
    EXPECT_EQ(Names(dir_ / "lists"), std::set<std::string>{"datapr.dat"});
}

// An input that does not hold the size it reports is refused, as the engine
// refuses such a price file: one under /proc holds more, one under /sys
// fewer; both lie on a kernel file system.
TEST_F(PriceListTool, InputThatIsNotItsSizeIsRefused) {
    std::vector<std::string> inputs = {"/proc/self/status"};
    if (const std::string sys = quorvel_test::FileShorterThanItsSize(); !sys.empty()) inputs.push_back(sys);
    for (const std::string& input : inputs) {
        int status = -1;
        const std::string message = CaptureTool("encrypt " + input + " " + (dir_ / "out.dat").string(), status);
        EXPECT_EQ(status, 1) << input;
        EXPECT_NE(message.find("it lies on a kernel file system"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(dir_ / "out.dat")) << input;
    }
}

// The file that the tool's standard output or error goes to is written
// through them, as the shell opened them: an append stays an append, and
// what the shell writes before and after stays around the list.  Neither
// the file, nor its mode, is replaced.
TEST_F(PriceListTool, OwnStandardOutputOrErrorIsWrittenThrough) {
    const std::string plain = "QV0001;120.5;4.5\nQKIN018001;61.2;0.52\n";
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    const std::string decrypt = kPriceListTool.string() + " decrypt " + (dir_ / "datapr.dat").string() + " ";
    const std::string log = (dir_ / "job.log").string();
    struct Case {
        const char* what;
        const char* before;  // the file's content before, or none
        std::string command;
        std::string after;
    };
    const Case cases[] = {
        {"an append to /dev/stdout", "earlier entry\n", decrypt + "/dev/stdout >> " + log, "earlier entry\n" + plain},
        {"/dev/stdout between the shell's lines", nullptr,
         "{ echo header; " + decrypt + "/dev/stdout; echo footer; } > " + log, "header\n" + plain + "footer\n"},
        {"an append to /dev/stderr", "earlier entry\n", decrypt + "/dev/stderr 2>> " + log, "earlier entry\n" + plain},
        {"standard output's link under /proc", "earlier entry\n", decrypt + "/proc/self/fd/1 >> " + log,
         "earlier entry\n" + plain},
        {"the file's own name", "earlier entry\n", decrypt + log + " >> " + log, "earlier entry\n" + plain},
    };
    for (const Case& c : cases) {
        fs::remove(log);
        struct stat before {};
        if (c.before) {
            std::ofstream(log, std::ios::binary) << c.before;
            ASSERT_EQ(::chmod(log.c_str(), 0644), 0);
            before = LinkStatus(log);
        }
        const int status = std::system(c.command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
        EXPECT_EQ(ReadWhole(log), c.after) << c.what;
        const struct stat after = LinkStatus(log);
        if (c.before) {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": the file was replaced";
            EXPECT_EQ(after.st_mode & 07777, 0644u) << c.what;
        }
        EXPECT_EQ(Names(dir_), (std::set<std::string>{"datapr.dat", "job.log"})) << c.what;
    }
}

// A run that meets the file-size limit while it writes leaves nothing beside
// OUT (not the part of the plain list written so far), and OUT as it was.
TEST_F(PriceListTool, RunStoppedByTheFileSizeLimitLeavesNothing) {
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(LongList(300 * 1024));
    const fs::path out = dir_ / "out.csv";
    for (const bool existing : {true, false}) {
        RemoveAllBut("datapr.dat");
        if (existing) std::ofstream(out, std::ios::binary) << "an older list";
        // 100 blocks: 51,200 or 102,400 bytes, by the shell.
        const std::string command = "ulimit -f 100 && exec " + kPriceListTool.string() + " decrypt " +
                                    (dir_ / "datapr.dat").string() + " " + out.string();
        const int status = std::system(command.c_str());
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the limit did not fail the run";
        std::set<std::string> expected = {"datapr.dat"};
        if (existing) {
            expected.insert("out.csv");
            EXPECT_TRUE(ReadWhole(out) == "an older list") << "OUT was replaced";
        }
        EXPECT_EQ(Names(dir_), expected) << (existing ? "OUT existing" : "OUT missing");
    }
    // Through standard output, appended to a file: the part written goes
    // again.
    RemoveAllBut("datapr.dat");
    const fs::path log = dir_ / "job.log";
    std::ofstream(log, std::ios::binary) << "earlier entry\n";
    const std::string command = "ulimit -f 100 && exec " + kPriceListTool.string() + " decrypt " +
                                (dir_ / "datapr.dat").string() + " /dev/stdout >> " + log.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "not a failed run: " << status;
    EXPECT_TRUE(ReadWhole(log) == "earlier entry\n") << "the log holds a part of the list";
}

// A run stopped by a signal while it writes the new file leaves nothing
// beside OUT, and OUT as it was: Ctrl-C, a polite stop, SIGKILL.  The
// signal is sent while the tool has a file of the folder open that it has
// not written through yet (its position under /proc still short of the
// list).
TEST_F(PriceListTool, RunKilledWhileWritingLeavesNothing) {
    const std::string plain = LongList(32u << 20);
    const fs::path input = dir_ / "datapr.dat";
    const fs::path out = dir_ / "out.csv";
    std::ofstream(input, std::ios::binary) << Encrypted(plain);
    const std::string prefix = dir_.string() + "/";

    // The descriptor of a file in the folder, other than the input, that
    // the tool with process id pid holds, not yet written through.
    const auto writing = [&](pid_t pid) {
        const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fds, error)) {
            const fs::path target = fs::read_symlink(entry.path(), error);
            if (error || target.string().rfind(prefix, 0) != 0 || target == input) continue;
            std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry.path().filename().string());
            std::string key;
            std::size_t position = 0;
            if (info >> key >> position && key == "pos:" && position < plain.size()) return true;
        }
        return false;
    };

    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        RemoveAllBut("datapr.dat");
        std::ofstream(out, std::ios::binary) << "an older list";
        bool stopped = false;
        for (int attempt = 0; attempt < 10 && !stopped; ++attempt) {
            posix_spawnattr_t attributes;
            posix_spawnattr_init(&attributes);
            sigset_t all, none;
            sigfillset(&all);
            sigemptyset(&none);
            posix_spawnattr_setsigdefault(&attributes, &all);
            posix_spawnattr_setsigmask(&attributes, &none);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
            const std::string tool = kPriceListTool.string();
            char* const argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("decrypt"),
                                  const_cast<char*>(input.c_str()), const_cast<char*>(out.c_str()), nullptr};
            pid_t pid = -1;
            ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, &attributes, argv, environ), 0);
            posix_spawnattr_destroy(&attributes);
            int status = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                if (writing(pid)) {
                    ::kill(pid, signal);
                    stopped = true;
                    break;
                }
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (pid > 0) {
                if (!stopped) ::kill(pid, SIGKILL);
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
            }
            if (!stopped) std::ofstream(out, std::ios::binary) << "an older list";  // the run ended before
        }
        ASSERT_TRUE(stopped) << strsignal(signal) << ": the tool was never caught writing";
        EXPECT_EQ(Names(dir_), (std::set<std::string>{"datapr.dat", "out.csv"})) << strsignal(signal);
        EXPECT_TRUE(ReadWhole(out) == "an older list") << strsignal(signal) << ": OUT was replaced";
    }
}

// Only a regular file is ever replaced, also when the path is swapped while
// the tool runs: another thread exchanges OUT with a FIFO, or with a link to
// a device, as fast as it can, for up to 200 runs; the FIFO or the link is
// never replaced.  (A regular file that the swapper puts at OUT between the
// tool's exchange and its exchange back may be left beside OUT: the tool
// removes only what it checked.)
TEST_F(PriceListTool, PathSwappedWhileTheToolRunsIsReplacedOnlyWhenRegular) {
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << "QV0001;120.5;4.5\n";
    const fs::path out = dir_ / "out.dat";
    const fs::path other = dir_ / "other";
    fs::path device = dir_ / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";
    const std::string command =
        kPriceListTool.string() + " encrypt " + (dir_ / "plain.csv").string() + " " + out.string() + " 2>/dev/null";

    for (const bool fifo : {true, false}) {
        fs::remove(out);
        fs::remove(other);
        std::ofstream(out, std::ios::binary) << "an older list";
        if (fifo) ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
        else fs::create_symlink(device, other);
        const struct stat kept = LinkStatus(other);

        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop) ::renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
        });
        int written = 0, runs = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
            const int status = std::system(command.c_str());
            written += WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        stop = true;
        swapper.join();

        // What was swapped in is still under one of the two names.
        int found = 0;
        for (const fs::path& name : {out, other}) {
            struct stat st {};
            found += ::lstat(name.c_str(), &st) == 0 && st.st_ino == kept.st_ino && st.st_mode == kept.st_mode;
        }
        EXPECT_EQ(found, 1) << (fifo ? "the FIFO" : "the link to a device") << " was replaced (" << written << " of "
                            << runs << " runs wrote)";
    }
}

// Run as root, encrypt gives the file it replaces (or the one a link names)
// the old file's owner and group: an encrypted list is no secret, and
// another user's file stays theirs, one shared with a group stays the
// group's.  The mode is the tool's.
TEST_F(PriceListTool, EncryptedListKeepsTheOwnerAndGroupOfTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string plain = "QV0001;120.5;4.5\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    fs::create_directory(dir_ / "lists");
    fs::create_symlink("lists/target", dir_ / "link");
    struct Case {
        const char* command;
        const char* input;
        const char* out;
        const char* file;  // the file replaced
        uid_t uid;
        gid_t gid;
        mode_t before, after;
    };
    const Case cases[] = {
        {"encrypt", "plain.csv", "out.dat", "out.dat", 65534, 65534, 0644, 0644},
        {"encrypt", "plain.csv", "shared.dat", "shared.dat", 0, 65534, 0640, 0644},
        {"encrypt", "plain.csv", "link", "lists/target", 65534, 65534, 0644, 0644},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / c.file;
        std::ofstream(file, std::ios::binary) << "an older list";
        ASSERT_EQ(::chown(file.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        EXPECT_EQ(Run(std::string(c.command) + " " + (dir_ / c.input).string() + " " + (dir_ / c.out).string()), 0)
            << c.out;
        const struct stat after = LinkStatus(file);
        EXPECT_TRUE(S_ISREG(after.st_mode)) << c.out;
        EXPECT_EQ(after.st_uid, c.uid) << c.out;
        EXPECT_EQ(after.st_gid, c.gid) << c.out;
        EXPECT_EQ(after.st_mode & 07777, c.after) << c.out;
        EXPECT_NE(ReadWhole(file), "an older list") << c.out;
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
}

// A decrypted list is its runner's alone, whoever made the file it replaces:
// in a folder that all may write, another user may have made it first to
// read what lands there.
TEST_F(PriceListTool, DecryptedListIsTheRunnersWhoeverOwnedTheFileItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(LongList(4096));
    // A folder such as /tmp, which the other user can reach.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink("prices.csv", shared / "link");
    struct Case {
        const char* out;
        uid_t uid;
        gid_t gid;
        mode_t before;
    };
    const Case cases[] = {
        {"prices.csv", kNobody, kNogroup, 0600},  // made first with umask 077
        {"prices.csv", kNobody, kNogroup, 0644},
        {"prices.csv", 0, kNogroup, 0640},  // the group could read it
        {"link", kNobody, kNogroup, 0600},  // the file behind a link
    };
    const fs::path file = shared / "prices.csv";
    for (const Case& c : cases) {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << "an older list";
        ASSERT_EQ(::chown(file.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        EXPECT_EQ(Run("decrypt " + (dir_ / "datapr.dat").string() + " " + (shared / c.out).string()), 0) << c.out;
        const struct stat after = LinkStatus(file);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(after.st_uid, ::geteuid()) << c.out << " " << std::oct << c.before;
        EXPECT_EQ(after.st_gid, ::getegid()) << c.out << " " << std::oct << c.before;
        EXPECT_EQ(after.st_mode & 07777, 0600u) << c.out << " " << std::oct << c.before;
        EXPECT_EQ(ReadWhole(file), LongList(4096)) << c.out;
        // What the other user can read of it: nothing.
        const int status = AsNobody([&] { return ::open(file.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1; });
        EXPECT_EQ(status, 0) << c.out << " " << std::oct << c.before << ": the other user "
                             << (status == kNotTheOtherUser ? "could not be taken on" : "reads the list");
    }
    EXPECT_TRUE(fs::is_symlink(shared / "link"));
}

// Another user decides nothing of where the output goes: their FIFO, and
// their link at any place on OUT's way (to the tool's standard output, to a
// file or a folder of the runner's), in a folder of theirs or in one that
// all may write, are refused before a byte is written or a file replaced,
// with a message that names them; encrypt keeps the same rule.  Links of
// root's and devices of root's are followed and written as before.
TEST_F(PriceListTool, OutputThatAnotherUserChoseIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string plain = LongList(4096);
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path shared = dir_ / "shared";  // such as /tmp
    const fs::path theirs = dir_ / "theirs";  // the other user's folder
    const fs::path mine = dir_ / "mine";
    for (const fs::path& folder : {shared, theirs, mine}) fs::create_directory(folder);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNogroup), 0);
    const fs::path log = dir_ / "job.log";
    const fs::path important = mine / "important";

    // What the other user makes.
    const fs::path fifo = shared / "prices.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::chown(fifo.c_str(), kNobody, kNogroup), 0);
    const auto theirLink = [&](const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), kNobody, kNogroup), 0) << link;
    };
    theirLink("/dev/stdout", theirs / "out.csv");
    theirLink(log, shared / "log.csv");
    theirLink(important, theirs / "important");
    theirLink(mine, theirs / "mine");
    // The other user reads what comes out of the FIFO.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    struct Case {
        const char* command;
        fs::path out;
    };
    const Case cases[] = {
        {"decrypt", fifo},
        {"decrypt", theirs / "out.csv"},
        {"decrypt", shared / "log.csv"},
        {"decrypt", theirs / "important"},
        {"decrypt", theirs / "mine" / "important"},
        {"encrypt", theirs / "important"},
    };
    for (const Case& c : cases) {
        std::ofstream(log, std::ios::binary) << "earlier entry\n";
        std::ofstream(important, std::ios::binary) << "an older list";
        const std::string input = (dir_ / InputOf(c.command)).string();
        int status = -1;
        // The messages come here; standard output is appended to the log.
        const std::string message = ShellOutput(
            kPriceListTool.string() + " " + c.command + " " + input + " " + c.out.string() + " 2>&1 >> " + log.string(),
            status);
        EXPECT_EQ(status, 1) << c.out;
        EXPECT_NE(message.find("nobody (uid 65534)"), std::string::npos) << message;
        EXPECT_EQ(ReadWhole(log), "earlier entry\n") << c.out;
        EXPECT_TRUE(ReadWhole(important) == "an older list") << c.out << ": replaced";
        EXPECT_EQ(Drained(reader), 0u) << c.out << ": the FIFO got the list";
    }
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(mine), std::set<std::string>{"important"});
    EXPECT_EQ(Names(shared), (std::set<std::string>{"prices.csv", "log.csv"}));

    // Root's link in the folder that all may write, to the log that standard
    // output appends to, and root's null device.
    fs::create_symlink(log, shared / "root-log.csv");
    std::ofstream(log, std::ios::binary) << "earlier entry\n";
    const std::string decrypt = kPriceListTool.string() + " decrypt " + (dir_ / "datapr.dat").string() + " ";
    int status = std::system((decrypt + (shared / "root-log.csv").string() + " >> " + log.string()).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadWhole(log), "earlier entry\n" + plain);
    status = std::system((decrypt + "/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// In a folder where another user can rename entries (one of theirs, or one
// that all may write without the sticky bit), and below it, that user
// chooses what lies at each name, also among the links, FIFOs and folders
// of root's that lie there: the tool follows no link there and writes into
// no FIFO, whoever owns them, and only makes or replaces a regular file.  Where only the runner and root can
// rename entries, also in a folder that a group may write, links are
// followed as before, for root as for another user.
TEST_F(PriceListTool, NoLinkOrFifoIsTakenWhereAnotherUserCanRenameEntries) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const std::string plain = LongList(4096);
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path theirs = dir_ / "theirs";  // the other user's folder
    const fs::path open = dir_ / "open";      // all may write it, without the sticky bit
    const fs::path mine = dir_ / "mine";      // a group may write it
    for (const fs::path& folder : {theirs, open, mine}) fs::create_directory(folder);
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(mine.c_str(), 0775), 0);
    const fs::path important = mine / "important";
    // Root's links and FIFO, which the other user renamed into OUT's way.
    fs::create_symlink(important, theirs / "out.csv");
    fs::create_symlink(mine, theirs / "place");
    fs::create_symlink(important, open / "out.csv");
    const fs::path fifo = theirs / "prices.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A folder of root's in theirs, which they can swap for another such
    // folder, with root's link and the same FIFO in it.
    const fs::path job = theirs / "job";
    fs::create_directory(job);
    fs::create_symlink(important, job / "out.csv");
    fs::create_hard_link(fifo, job / "prices.csv");

    struct Case {
        const char* command;
        fs::path out;
        const char* message;
    };
    const Case refused[] = {
        {"decrypt", theirs / "out.csv", "the link theirs/out.csv lies in theirs, a folder of nobody (uid 65534)"},
        {"encrypt", theirs / "out.csv", "the link theirs/out.csv lies in theirs, a folder of nobody (uid 65534)"},
        {"decrypt", theirs / "place" / "important", "the link theirs/place lies in theirs, a folder of nobody"},
        {"decrypt", fifo, "it is a FIFO in theirs, a folder of nobody (uid 65534)"},
        {"decrypt", open / "out.csv",
         "the link open/out.csv lies in open, a folder of root (uid 0) that all may write"},
        {"decrypt", job / "out.csv", "the link theirs/job/out.csv lies below theirs, a folder of nobody (uid 65534)"},
        {"decrypt", job / "prices.csv", "it is a FIFO below theirs, a folder of nobody (uid 65534)"},
    };
    for (const Case& c : refused) {
        std::ofstream(important, std::ios::binary) << "an older list";
        const std::string input = (dir_ / InputOf(c.command)).string();
        int status = -1;
        // Run from the scratch folder, so that the message names the folders as given.
        const std::string message = CaptureTool(
            std::string(c.command) + " " + input + " " + c.out.lexically_relative(dir_).string(), status, dir_);
        EXPECT_EQ(status, 1) << c.out;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(ReadWhole(important) == "an older list") << c.out << ": replaced";
        EXPECT_EQ(Drained(reader), 0u) << c.out << ": the FIFO got the list";
    }
    ::close(reader);
    EXPECT_EQ(Names(theirs), (std::set<std::string>{"out.csv", "place", "prices.csv", "job"}));
    EXPECT_EQ(Names(job), (std::set<std::string>{"out.csv", "prices.csv"}));
    EXPECT_EQ(Names(open), std::set<std::string>{"out.csv"});
    EXPECT_EQ(Names(mine), std::set<std::string>{"important"});

    // A new file and a regular file of theirs in their folder, and a new
    // file below it: the runner's.
    const std::string decrypt = "decrypt " + (dir_ / "datapr.dat").string() + " ";
    std::ofstream(theirs / "old.csv", std::ios::binary) << "an older list";
    ASSERT_EQ(::chown((theirs / "old.csv").c_str(), kNobody, kNogroup), 0);
    for (const fs::path& out : {theirs / "new.csv", theirs / "old.csv", job / "new.csv"}) {
        EXPECT_EQ(Run(decrypt + out.string()), 0) << out;
        EXPECT_TRUE(ReadWhole(out) == plain) << out;
        const struct stat made = LinkStatus(out);
        EXPECT_EQ(made.st_uid, 0u) << out;
        EXPECT_EQ(made.st_mode & 07777, 0600u) << out;
    }
    // Root's link in root's folder that a group may write.
    fs::create_symlink("important", mine / "link");
    EXPECT_EQ(Run(decrypt + (mine / "link").string()), 0);
    EXPECT_TRUE(ReadWhole(important) == plain);

    // The other user's own link in their own folder that a group may write,
    // followed when they run the tool (a copy of it that they may run).
    const fs::path tool = dir_ / "tool";
    fs::copy_file(kPriceListTool, tool);
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir_ / "datapr.dat").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0775), 0);
    std::ofstream(theirs / "list.csv", std::ios::binary) << "an older list";
    fs::create_symlink("list.csv", theirs / "their-link");
    ASSERT_EQ(::chown((theirs / "list.csv").c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::lchown((theirs / "their-link").c_str(), kNobody, kNogroup), 0);
    const std::string list = (dir_ / "datapr.dat").string(), out = (theirs / "their-link").string();
    const int status = AsNobody([&] {
        ::execl(tool.c_str(), tool.c_str(), "decrypt", list.c_str(), out.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(status, 0) << "exit status";
    EXPECT_TRUE(ReadWhole(theirs / "list.csv") == plain);
    EXPECT_TRUE(fs::is_symlink(theirs / "their-link"));
}

// No message of the tool lands inside the list: where OUT is the file of
// the tool's standard error (by any name), a warning that is due refuses
// the run, and the exit status says so.  Through standard output, the
// warning goes to standard error as usual.
TEST_F(PriceListTool, NoMessageLandsInsideTheList) {
    const std::string plain = "QV0001;120.5;4.5\n\nQV0002;61.2;0.52\n";  // the engine stops at line 2
    const fs::path input = dir_ / "plain.csv";
    std::ofstream(input, std::ios::binary) << plain;
    const std::string list = (dir_ / "list.dat").string();
    const std::string warnings = (dir_ / "warnings.txt").string();
    const std::string encrypt = kPriceListTool.string() + " encrypt " + input.string() + " ";
    struct Case {
        const char* what;
        std::string command;
        bool written;
    };
    const Case cases[] = {
        {"/dev/stderr", encrypt + "/dev/stderr 2> " + list, false},
        {"standard error's file by its name", encrypt + list + " 2>> " + list, false},
        {"/dev/stdout, standard error the same file", encrypt + "/dev/stdout > " + list + " 2>&1", false},
        {"/dev/stdout", encrypt + "/dev/stdout > " + list + " 2> " + warnings, true},
    };
    for (const Case& c : cases) {
        fs::remove(list);
        const int status = std::system(c.command.c_str());
        const std::string written = ReadWhole(list);
        if (c.written) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
            EXPECT_TRUE(written == Encrypted(plain)) << c.what << ": not the list alone";
            EXPECT_NE(ReadWhole(warnings).find("line 2 is empty"), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what;
            EXPECT_EQ(written.find(Encrypted(plain)), std::string::npos) << c.what << ": a list with a message in it";
            EXPECT_NE(written.find("line 2 is empty"), std::string::npos) << c.what;
        }
    }
}

// The two signals that the C library keeps for itself (32 and 33, sent with
// kill -32), whose default action ends the process, wait as the others do
// while the new file has a name beside OUT: the run ends once the name is
// gone, and leaves the new list in OUT and nothing beside it.  A watch on
// the folder sees the name made; the tool is stopped there, and sent the
// signal while the name is still there.
TEST_F(PriceListTool, SignalsOfTheCLibraryWaitWhileTheNewFileHasAName) {
    const std::string plain = "QV0001;120.5;4.5\n";
    const fs::path input = dir_ / "plain.csv";
    std::ofstream(input, std::ios::binary) << plain;
    const fs::path out = dir_ / "out.dat";
    const std::string tool = kPriceListTool.string();
    char* const argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>("encrypt"),
                          const_cast<char*>(input.c_str()), const_cast<char*>(out.c_str()), nullptr};
    for (const int signal : {32, 33}) {
        bool caught = false;
        int attempts = 0;
        for (; !caught && attempts < 500; ++attempts) {
            RemoveAllBut("plain.csv");
            std::ofstream(out, std::ios::binary) << "an older list";
            const int watch = ::inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_CREATE), 0);
            // Forked, as a shell starts it: posix_spawn would have the tool
            // ignore the two signals.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::execv(tool.c_str(), argv);
                ::_exit(127);
            }
            // The first name made in the folder is the new file's.
            alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
            pollfd ready{watch, POLLIN, 0};
            const bool made = ::poll(&ready, 1, 5000) == 1 && ::read(watch, event, sizeof event) > 0;
            ::kill(pid, SIGSTOP);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            if (made && WIFSTOPPED(status) &&
                fs::exists(fs::symlink_status(dir_ / reinterpret_cast<const inotify_event*>(event)->name))) {
                ::kill(pid, signal);
                caught = true;
            }
            ::kill(pid, SIGCONT);
            if (WIFSTOPPED(status)) {
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            }
            ASSERT_TRUE(made && (WIFSIGNALED(status) || WEXITSTATUS(status) == 0)) << "the tool failed";
            ::close(watch);
        }
        ASSERT_TRUE(caught) << "signal " << signal << ": the tool was never stopped with the name there in " << attempts
                            << " runs";
        EXPECT_EQ(Names(dir_), (std::set<std::string>{"plain.csv", "out.dat"})) << "signal " << signal;
        EXPECT_TRUE(ReadWhole(out) == Encrypted(plain)) << "signal " << signal;
    }
}

// A script or a service may start the tool with standard input, output or
// error closed.  The files that the tool opens then never take their place:
// every form of OUT is written as with all three open, new or existing, and
// the warning of encrypt (the plain list has an empty line) never lands in
// a file of the tool's.  A closed standard descriptor is no file: through
// /dev/stdin or /dev/stdout, nothing is read or written, and the run fails.
TEST_F(PriceListTool, StandardDescriptorsClosedAtTheStart) {
    const std::string plain = LongList(2048) + "\nQV9999999;1;1\n";
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << plain;
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    fs::create_directory(dir_ / "sub");
    const std::string closings[] = {"<&-", ">&-", "2>&-", "<&- >&-", "<&- 2>&-", ">&- 2>&-", "<&- >&- 2>&-"};
    const std::string outs[] = {"out.csv", "./out.csv", "sub/out.csv", "sub/../out.csv",
                                (dir_ / "sub" / "out.csv").string()};
    const std::string cd = "cd " + dir_.string() + " && ";
    for (const char* command : {"decrypt", "encrypt"}) {
        const std::string input = InputOf(command);
        const std::string expected = command == std::string("decrypt") ? plain : Encrypted(plain);
        for (const std::string& out : outs) {
            for (const bool existing : {false, true}) {
                for (const std::string& closing : closings) {
                    const fs::path file = dir_ / out;
                    fs::remove(file);
                    if (existing) std::ofstream(file, std::ios::binary) << "an older list";
                    const std::string run =
                        std::string(command) + " " + out + (existing ? " (existing) " : " ") + closing;
                    // The warnings are kept out of the test's output where standard error is open.
                    const std::string quiet = closing.find("2>&-") == std::string::npos ? " 2>/dev/null" : "";
                    const int status = std::system(
                        (cd + kPriceListTool.string() + " " + command + " " + input + " " + out + " " + closing + quiet)
                            .c_str());
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run;
                    EXPECT_TRUE(ReadWhole(file) == expected) << run << ": not the list alone";
                }
            }
        }
    }
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"plain.csv", "datapr.dat", "sub", "out.csv"}));
    EXPECT_EQ(Names(dir_ / "sub"), std::set<std::string>{"out.csv"});

    // Standard input or output closed, and named as the input or the output.
    const fs::path out = dir_ / "out.csv";
    struct Case {
        const char* arguments;
        const char* closing;  // after standard error is sent where standard output goes
        const char* message;
    };
    const Case cases[] = {
        {"encrypt /dev/stdin out.csv", "<&-",
         "cannot read /dev/stdin: it is the tool's standard input, which was closed when the tool started"},
        {"decrypt datapr.dat /dev/stdout", ">&-",
         "cannot write /dev/stdout: it is the tool's standard output, which was closed when the tool started"},
        {"decrypt datapr.dat /dev/fd/1", ">&-",
         "cannot write /dev/fd/1: it is the tool's standard output, which was closed when the tool started"},
    };
    for (const Case& c : cases) {
        std::ofstream(out, std::ios::binary) << "an older list";
        int status = -1;
        const std::string message =
            ShellOutput(cd + kPriceListTool.string() + " " + c.arguments + " 2>&1 " + c.closing, status);
        EXPECT_EQ(status, 1) << c.arguments;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.arguments << ": " << message;
        EXPECT_EQ(ReadWhole(out), "an older list") << c.arguments;
    }
}

// On a full file system nothing is left cut: a new file for OUT goes
// without a name, and a list written through the tool's standard output
// into a regular file (/dev/stdout >> log, or > file) is taken back, so the
// file ends where it ended before and the next write follows on at once.
// The run fails and says so.
TEST_F(PriceListTool, FullFileSystemLeavesNoPartOfAList) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a file system";
    const std::string plain = LongList(20000);
    std::ofstream(dir_ / "datapr.dat", std::ios::binary) << Encrypted(plain);
    fs::create_directory(dir_ / "disk");
    const std::string decrypt = kPriceListTool.string() + " decrypt " + (dir_ / "datapr.dat").string() + " ";
    const std::string failed = quorvel_test::InSmallFileSystem(dir_ / "disk", 64 * 1024, [&] {
        std::string failures;
        const auto check = [&](bool held, const std::string& what) {
            if (!held) failures += what + "\n";
        };
        std::ofstream("job.log", std::ios::binary) << "earlier entry\n";
        std::ofstream("out.csv", std::ios::binary) << "an older list";
        // A file that a shell opened with > for the tool's standard output,
        // and writes to before and after the tool.
        const int shell = ::open("shell.csv", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        check(shell >= 0 && ::write(shell, "header\n", 7) == 7, "shell.csv not written");
        quorvel_test::FillUp("filler");
        // The messages come through the pipe, standard output goes to the file.
        const std::string outs[] = {"out.csv 2>&1", "/dev/stdout 2>&1 >> job.log",
                                    "/dev/stdout 2>&1 >&" + std::to_string(shell)};
        for (const std::string& out : outs) {
            int status = -1;
            const std::string message = ShellOutput(decrypt + out, status);
            check(status == 1, out + ": exit status " + std::to_string(status));
            check(message.find("No space left on device") != std::string::npos, out + ": " + message);
        }
        check(::write(shell, "after\n", 6) == 6 && ::close(shell) == 0, "shell.csv not written after");
        check(ReadWhole("shell.csv") == "header\nafter\n",
              "shell.csv holds " + std::to_string(fs::file_size("shell.csv")) + " bytes, not the 13 written");
        check(ReadWhole("out.csv") == "an older list", "out.csv changed");
        check(ReadWhole("job.log") == "earlier entry\n",
              "job.log holds " + std::to_string(fs::file_size("job.log")) + " bytes, not the 14 it had");
        check(Names(".") == std::set<std::string>{"job.log", "out.csv", "shell.csv", "filler"}, "a file was left");
        return failures;
    });
    EXPECT_EQ(failed, "");
}
