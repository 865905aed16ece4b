// The thread's last system error as the frame reads it: a failing log
// writer leaves a Windows-style code, so only a real "module not found"
// turns a later exception into 11300.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {
// errno that the next flock calls fail with; 0 = the C library's flock.
int g_flockFailure = 0;
}  // namespace

// Stands in for the C library's flock in this test program, so a test can
// make the log's lock fail with any errno.
extern "C" int flock(int fd, int operation) {
    if (g_flockFailure != 0) {
        errno = g_flockFailure;
        return -1;
    }
    using Flock = int (*)(int, int);
    static const Flock real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, operation);
}

namespace {

class LastSystemError : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("quorvel-last-error");
        g_bJobLog = 1;
        platform::SetLastSystemError(0);
    }
    void TearDown() override {
        g_flockFailure = 0;
        g_bJobLog = 0;
        scratch_.reset();
    }
    std::optional<quorvel_test::ScratchDir> scratch_;
};

}  // namespace

TEST_F(LastSystemError, LogFailureWithErrno126IsNoMissingModule) {
    g_flockFailure = ENOKEY;  // 126 on Linux: "Required key not available"
    ASSERT_EQ(ENOKEY, 126);
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_NE(platform::GetLastSystemError(), platform::kErrorModNotFound);
    g_flockFailure = 0;
    EXPECT_EQ(ClIsotherm(nullptr), QUORVEL_ERR_EXCEPTION);
}

TEST_F(LastSystemError, LogFailuresLeaveWindowsCodes) {
    constexpr int kErrorAccessDenied = 5, kErrorSharingViolation = 32;

    fs::create_directory("TavexHumDll.log");
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_EQ(platform::GetLastSystemError(), kErrorAccessDenied) << "the log is a folder";
    fs::remove("TavexHumDll.log");

    const int holder = ::open("TavexHumDll.log", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(WriteJobLog("Init"));
    EXPECT_EQ(platform::GetLastSystemError(), kErrorSharingViolation) << "another writer holds the log";
    ::close(holder);
}
