// Trace message boxes and the two writers of "TavexHumDll.log".
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/descriptor.h"
#include "platform/system.h"

namespace {

constexpr const char* kLogName = "TavexHumDll.log";
constexpr const char* kRotationFolder = "LOGFILE";
constexpr off_t kTraceLogLimit = 5000000;
constexpr off_t kJobLogLimit = 15000;

// Records errno as the last system error; false for the caller to return.
bool FailWithErrno() {
    platform::SetLastSystemErrorFromErrno(errno);
    return false;
}

// Whether the file of st may be written as the log or as one of its
// copies: a regular file that has no other name.
bool IsOwnFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink <= 1; }

// Opens name (relative to folder) without following a symbolic link and
// accepts only a regular file that has no other name, so neither a symbolic
// link nor a hard link (a snapshot's, say) ever sends an entry or a
// truncation into a file that is not the log's own, and a pipe or device
// cannot block the caller.  The count of names is read from the open file,
// so it is the file that is written.
int OpenRegularFile(int folder, const char* name, int flags) {
    const int fd = ::openat(folder, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        FailWithErrno();
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        platform::SetLastSystemErrorFromErrno(error);
        return -1;
    }
    if (!IsOwnFile(st)) {
        ::close(fd);
        platform::SetLastSystemError(platform::kErrorAccessDenied);
        return -1;
    }
    return fd;
}

std::string RotatedFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d%m%Y-%H%M%S", &local);
    return std::string("TavexHumDll") + stamp + ".LOG";
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            platform::SetLastSystemErrorFromErrno(w < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool CopyAll(int in, int out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            platform::SetLastSystemErrorFromErrno(errno);
            return false;
        }
        if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) return false;
    }
}

bool SameFile(int a, int b) {
    struct stat sa {
    }, sb{};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) {
        platform::SetLastSystemErrorFromErrno(errno);
        return false;
    }
    if (sa.st_dev != sb.st_dev || sa.st_ino != sb.st_ino) {
        platform::SetLastSystemError(platform::kErrorSharingViolation);
        return false;
    }
    return true;
}

// The name a copy is written under until it is whole, in the rotation
// folder.  One name does for every copy: rotations take turns under the
// log's lock.  What a rotation stopped part-way (the program ended) left
// there goes at the next one; what went into it is still in the log, which
// a rotation empties only once its copy has its own name.
constexpr const char* kUnfinishedCopy = "TavexHumDll.LOG.new";

// Writes a whole copy of the log, in, under the name rotated in the folder:
// a copy of that name (a rotation earlier in the same second) is replaced,
// but only by a whole one.  One that cannot be written whole (a full disk)
// goes, and leaves the folder as it was.
bool WriteWholeCopy(int in, int folder, const std::string& rotated) {
    // Neither a link nor a file with another name is replaced.
    struct stat existing {};
    if (::fstatat(folder, rotated.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!IsOwnFile(existing)) {
            platform::SetLastSystemError(platform::kErrorAccessDenied);
            return false;
        }
    } else if (errno != ENOENT) {
        return FailWithErrno();
    }
    ::unlinkat(folder, kUnfinishedCopy, 0);
    platform::Descriptor out(
        ::openat(folder, kUnfinishedCopy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.IsOpen()) return FailWithErrno();
    bool whole = CopyAll(in, out.Get());
    if (whole && !out.Close()) whole = FailWithErrno();
    if (whole && ::renameat(folder, kUnfinishedCopy, folder, rotated.c_str()) != 0) whole = FailWithErrno();
    if (!whole) ::unlinkat(folder, kUnfinishedCopy, 0);
    return whole;
}

// Whether a file may grow to end bytes within the process's file-size limit
// (ulimit -f).  A write past it would end the calling program (SIGXFSZ)
// with a part of an entry or of a copy written, so the writers lose the
// entry instead, as on a full disk.
bool WithinFileSizeLimit(off_t end) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        static_cast<rlim_t>(end) <= limit.rlim_cur)
        return true;
    platform::SetLastSystemErrorFromErrno(EFBIG);
    return false;
}

// Copies the locked log, size bytes long, into the rotation folder under
// the time-stamped name and empties it, all while the caller holds the
// log's lock, so no other writer's entry is cut.  On failure the log keeps
// its contents.
bool RotateLockedLog(int log, off_t size) {
    if (!WithinFileSizeLimit(size)) return false;
    ::mkdir(kRotationFolder, 0755);  // an existing folder is fine
    // The folder may not be a symbolic link.
    platform::Descriptor folder(::open(kRotationFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.IsOpen()) return FailWithErrno();
    platform::Descriptor in(OpenRegularFile(AT_FDCWD, kLogName, O_RDONLY));
    if (!in.IsOpen() || !SameFile(in.Get(), log)) return false;
    if (!WriteWholeCopy(in.Get(), folder.Get(), RotatedFileName())) return false;
    if (::ftruncate(log, 0) != 0) return FailWithErrno();
    return true;
}

// Appends one entry, rotating the log first when it is longer than limit.
// The log is locked from before anything is read or changed until the
// entry is written; a writer that finds it locked loses only its entry.
bool AppendLogEntry(const std::string& entry, off_t limit) {
    platform::Descriptor log(OpenRegularFile(AT_FDCWD, kLogName, O_WRONLY | O_APPEND | O_CREAT));
    if (!log.IsOpen()) return false;
    if (::flock(log.Get(), LOCK_EX | LOCK_NB) != 0) return FailWithErrno();
    struct stat st {};
    if (::fstat(log.Get(), &st) != 0) return FailWithErrno();
    if (st.st_size > limit) {
        if (!RotateLockedLog(log.Get(), st.st_size)) return false;
        st.st_size = 0;  // the rotation emptied it
    }
    if (!WithinFileSizeLimit(st.st_size + static_cast<off_t>(entry.size()))) return false;
    if (WriteAll(log.Get(), entry.data(), entry.size())) return true;
    // The log holds whole entries only: the part of this one that went in
    // before the disk ran full is taken back.
    const int takenBack = ::ftruncate(log.Get(), st.st_size);
    static_cast<void>(takenBack);
    return false;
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
