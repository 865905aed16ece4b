// Trace message boxes and the two writers of "TavexHumDll.log".
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"

namespace {

constexpr const char* kLogName = "TavexHumDll.log";
constexpr const char* kRotationFolder = "LOGFILE";
constexpr off_t kTraceLogLimit = 5000000;
constexpr off_t kJobLogLimit = 15000;

// An open, exclusively locked log; closed (and so unlocked) on every way out.
class LockedLog {
public:
    explicit LockedLog(int flags) {
        fd_ = ::open(kLogName, O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
        if (fd_ < 0) {
            platform::SetLastSystemError(errno);
            return;
        }
        // Another writer holding the log makes this open fail.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            platform::SetLastSystemError(errno);
            Close();
        }
    }
    ~LockedLog() { Close(); }
    LockedLog(const LockedLog&) = delete;
    LockedLog& operator=(const LockedLog&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

std::string RotatedName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d%m%Y-%H%M%S", &local);
    return std::string(kRotationFolder) + "/TavexHumDll" + stamp + ".LOG";
}

bool CopyFile(const char* from, const std::string& to) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        platform::SetLastSystemError(errno);
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) { ok = false; break; }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w <= 0) { ok = false; break; }
            done += w;
        }
        if (!ok) break;
    }
    if (::close(out) != 0) ok = false;
    ::close(in);
    return ok;
}

bool WriteAll(int fd, const std::string& data) {
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// Appends one entry, rotating the log first when it is longer than limit.
bool AppendLogEntry(const std::string& entry, off_t limit) {
    LockedLog log(O_APPEND);
    if (!log.IsOpen()) return false;
    struct stat st{};
    if (::fstat(log.Fd(), &st) != 0) return false;
    if (st.st_size > limit) {
        ::mkdir(kRotationFolder, 0755);  // an existing folder is fine
        const std::string rotated = RotatedName();
        log.Close();
        if (!CopyFile(kLogName, rotated)) return false;
        LockedLog fresh(O_TRUNC | O_APPEND);
        if (!fresh.IsOpen()) return false;
        return WriteAll(fresh.Fd(), entry);
    }
    return WriteAll(log.Fd(), entry);
}

}  // namespace

void CSelectionEngine::Trace(const std::string& text) const {
    if (m_bTrace) platform::ShowMessageBox(text);
}

bool CSelectionEngine::WriteTraceLog(const std::string& text) const {
    if (!g_bTraceLog) return false;
    return AppendLogEntry(text + " \r", kTraceLogLimit);
}

bool WriteJobLog(std::string text) {
    if (!g_bJobLog) return false;
    return AppendLogEntry(text + " \r\n", kJobLogLimit);
}
