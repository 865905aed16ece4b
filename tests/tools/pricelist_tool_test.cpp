// The price-list maintenance tool, run as a maintainer runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/price_cipher.h"
#include "support/fifo_writer.h"
#include "support/short_file.h"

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
    // What the tool writes to its standard output and its messages, and its
    // exit status.
    static std::string Capture(const std::string& arguments, int& exitStatus) {
        const std::string command = kTool.string() + " " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char block[4096];
        for (std::size_t got; pipe && (got = std::fread(block, 1, sizeof block, pipe)) > 0;) text.append(block, got);
        const int status = pipe ? ::pclose(pipe) : -1;
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return text;
    }
    // The names in a folder.
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    fs::path dir_;
};

constexpr char kToolPassword[] = "Tool-Pass.word0123456789xyz";

std::string Encrypted(const std::string& plain) {
    std::string data = plain, error;
    EXPECT_TRUE(ApplyPriceCipher(data, kToolPassword, error)) << error;
    return data;
}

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
    EXPECT_FALSE(quorvel_test::NeededAReader(fifo.c_str(), [&] { message = Capture(encrypt + fifo.string(), status); }))
        << "the tool waited for a reader";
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
    EXPECT_EQ(Capture(encrypt + "/proc/self/fd/1", status), Encrypted(plain));
    EXPECT_EQ(status, 0);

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
        message = Capture(encrypt + (dir_ / name).string(), status);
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
    EXPECT_EQ(ReadFile(dir_ / "lists" / "datapr.dat"), Encrypted(plain));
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
        const std::string message = Capture("encrypt " + input + " " + (dir_ / "out.dat").string(), status);
        EXPECT_EQ(status, 1) << input;
        EXPECT_NE(message.find("it lies on a kernel file system"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(dir_ / "out.dat")) << input;
    }
}
