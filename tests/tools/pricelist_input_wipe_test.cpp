// The price-list tool's input is a secret when it is a plain list: no copy
// of it may be freed unwiped while it is read, neither when the size is
// known at once nor from a pipe, whose buffer grows.  Every block freed
// while a test reads is searched for the list's text; the allocation
// functions of single objects of this test program are replaced for that
// and behave as usual unless a test arms them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/price_list.h"
#include "support/sample_catalogue.h"
#include "support/short_file.h"
#include "support/work_measures.h"
#include "tools/pricelist/whole_input.h"

namespace {

struct FreedWatch {
    bool armed = false;
    const char* marker = nullptr;
    int freedWithMarker = 0;
};
FreedWatch g_freed;

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

namespace {

void WatchedFree(void* p) {
    if (p && g_freed.armed && memmem(p, malloc_usable_size(p), g_freed.marker, std::strlen(g_freed.marker)))
        ++g_freed.freedWithMarker;
    std::free(p);
}

}  // namespace

void operator delete(void* p) noexcept { WatchedFree(p); }

void operator delete(void* p, std::size_t) noexcept { WatchedFree(p); }

namespace {

constexpr char kMarker[] = "QVPLAINSECRET";

// A plain list of about 300 KB, more than any first buffer.
std::string PlainList() {
    std::string plain;
    for (int i = 0; i < 12000; ++i) plain += std::string(kMarker) + std::to_string(i) + ";12.5;3\n";
    return plain;
}

// Reads path with the watch armed; the blocks freed with the marker.
int FreedWithMarkerWhileReading(const std::string& path, const std::string& expected) {
    std::string data;
    g_freed = FreedWatch{true, kMarker, 0};
    const InputRead read = ReadWholeInput(path.c_str(), data);
    g_freed.armed = false;
    EXPECT_EQ(read, InputRead::kRead) << path;
    EXPECT_TRUE(data == expected) << path << ": " << data.size() << " bytes read";
    return g_freed.freedWithMarker;
}

TEST(PriceListToolInput, PlainListIsNeverFreedUnwiped) {
    const std::string plain = PlainList();
    const quorvel_test::ScratchDir scratch("quorvel-tool-input");

    // A file: its size is known before it is read.
    std::ofstream(scratch.Path() / "plain.csv", std::ios::binary) << plain;
    EXPECT_EQ(FreedWithMarkerWhileReading((scratch.Path() / "plain.csv").string(), plain), 0);

    // A pipe: no size, read into a buffer that grows.
    const std::string fifo = (scratch.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        for (std::size_t done = 0; done < plain.size();) {
            const ssize_t n = ::write(fd, plain.data() + done, plain.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    EXPECT_EQ(FreedWithMarkerWhileReading(fifo, plain), 0);
    writer.join();
}

// A device that never ends is still refused past the engine's limit, its
// buffer wiped as it grows.
TEST(PriceListToolInput, EndlessInputIsRefusedPastTheLimit) {
    std::string data;
    EXPECT_EQ(ReadWholeInput("/dev/zero", data), InputRead::kTooLarge);
    EXPECT_TRUE(data.empty());
}

// A regular file is taken as the engine takes a price file: one above the
// limit by its size is refused unread (a sparse file of 1 TiB holds nothing
// worth reading), and so is one of a kernel file system, whether it holds
// more than it reports (under /proc), fewer (under /sys) or exactly as much
// (/sys/kernel/notes, also behind a link).
TEST(PriceListToolInput, RegularFileIsTakenByTheSizeItReports) {
    const quorvel_test::ScratchDir scratch("quorvel-tool-size");
    const std::filesystem::path sparse = scratch.Path() / "sparse.csv";
    std::ofstream(sparse) << "QV0001;1;1\n";
    std::filesystem::resize_file(sparse, std::uintmax_t{1} << 40);
    std::string data = "kept";
    const long long before = quorvel_test::BytesReadByThisProcess();
    EXPECT_EQ(ReadWholeInput(sparse.c_str(), data), InputRead::kTooLarge);
    if (before >= 0) {
        EXPECT_LT(quorvel_test::BytesReadByThisProcess() - before, 1 << 20) << "the file was read";
    }
    EXPECT_EQ(data, "kept");

    std::vector<std::string> kernels = {"/proc/self/status"};
    if (const std::string sys = quorvel_test::FileShorterThanItsSize(); !sys.empty()) kernels.push_back(sys);
    if (const std::string notes = quorvel_test::KernelFileOfItsSize(); !notes.empty()) {
        kernels.push_back(notes);
        std::filesystem::create_symlink(notes, scratch.Path() / "link.csv");
        kernels.push_back((scratch.Path() / "link.csv").string());
    }
    for (const std::string& path : kernels) {
        errno = EAGAIN;
        EXPECT_EQ(ReadWholeInput(path.c_str(), data), InputRead::kOnKernelFileSystem) << path;
        EXPECT_EQ(errno, 0) << path;
        EXPECT_EQ(data, "kept") << path;
    }
}

}  // namespace
