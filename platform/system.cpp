#include "platform/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/codepage.h"

namespace platform {
namespace {
thread_local int t_lastError = 0;
MessageBoxHandler g_handler = nullptr;
constexpr const char* kCaption = "Quorvel";
}  // namespace

int GetLastSystemError() { return t_lastError; }
void SetLastSystemError(int code) { t_lastError = code; }

int WindowsErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
    case 0: return kErrorSuccess;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EPERM:
    case EACCES:
    case EISDIR: return kErrorAccessDenied;  // what opening a folder as a file gives there
    case EMFILE:
    case ENFILE: return 4;                       // ERROR_TOO_MANY_OPEN_FILES
    case EBADF: return 6;                        // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;                       // ERROR_NOT_ENOUGH_MEMORY
    case EXDEV: return 17;                       // ERROR_NOT_SAME_DEVICE
    case EROFS: return 19;                       // ERROR_WRITE_PROTECT
    case EAGAIN: return kErrorSharingViolation;  // a lock held by another writer
    case EEXIST: return 80;                      // ERROR_FILE_EXISTS
    case EINVAL: return 87;                      // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EDQUOT: return 112;        // ERROR_DISK_FULL
    case ENOTEMPTY: return 145;     // ERROR_DIR_NOT_EMPTY
    case EBUSY: return 170;         // ERROR_BUSY
    case ENAMETOOLONG: return 206;  // ERROR_FILENAME_EXCED_RANGE
    case EFBIG: return 223;         // ERROR_FILE_TOO_LARGE
    case EIO: return 1117;          // ERROR_IO_DEVICE
    case ELOOP: return kErrorCantResolveFilename;
    default: break;
    }
    // Everything else keeps its errno in an application-defined code, which
    // can never read as a Windows system code such as ERROR_MOD_NOT_FOUND.
    return kApplicationErrorBit | static_cast<int>(static_cast<unsigned>(errnoValue) & 0xFFFFu);
}

void SetLastSystemErrorFromErrno(int errnoValue) { SetLastSystemError(WindowsErrorFromErrno(errnoValue)); }

std::string GetTempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = (dir && *dir) ? dir : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

int OpenRegularFile(const char* path, std::uintmax_t& size, FileReadResult& why) {
    size = 0;
    // The type by path first (links followed), so that nothing but a regular
    // file is ever opened: some devices act when they are opened.
    struct stat st {};
    if (::stat(path, &st) != 0) {
        why = FileReadResult::kCannotOpen;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = FileReadResult::kNotRegular;
        errno = 0;
        return -1;
    }
    // The path may name another file by now: the flags make the open of a
    // FIFO or a terminal put there meanwhile harmless (it neither waits for
    // a writer nor becomes the controlling terminal), and the opened file is
    // checked too.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = FileReadResult::kCannotOpen;
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        why = FileReadResult::kReadError;
        errno = error;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        why = FileReadResult::kNotRegular;
        errno = 0;
        return -1;
    }
    size = static_cast<std::uintmax_t>(st.st_size);
    return fd;
}

FileReadResult ReadRegularFile(const char* path, std::size_t limit, std::string& contents) {
    contents.clear();
    std::uintmax_t size = 0;
    FileReadResult why = FileReadResult::kRead;
    const int fd = OpenRegularFile(path, size, why);
    if (fd < 0) return why;
    // A failure closes the file, empties contents and leaves errno with the
    // system's reason (0 for a reason of this function's own).
    const auto fail = [&](FileReadResult result, int error) {
        ::close(fd);
        std::string().swap(contents);
        errno = error;
        return result;
    };
    // A file already longer than the limit is not read at all.
    if (size > limit) return fail(FileReadResult::kTooLarge, 0);
    // Read a little past the reported size: a file that holds more than it
    // reports (files under /proc report 0, or it grows meanwhile) is refused
    // as soon as that shows, not read up to the limit.  Some of them refuse
    // reads of a single byte, hence the margin.
    constexpr std::size_t kMargin = 4096;
    const std::size_t bound = limit == static_cast<std::size_t>(-1) ? limit : limit + 1;
    const std::size_t capacity =
        static_cast<std::size_t>(std::min<std::uintmax_t>(size + kMargin, static_cast<std::uintmax_t>(bound)));
    std::size_t length = 0;
    try {
        contents.resize(capacity);
    } catch (const std::bad_alloc&) {
        return fail(FileReadResult::kReadError, ENOMEM);
    }
    while (length < capacity) {
        const ssize_t got = ::read(fd, contents.data() + length, capacity - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(FileReadResult::kReadError, errno);
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
        if (length > size) return fail(FileReadResult::kTooLarge, 0);
    }
    // Fewer bytes than it reports (files under /sys report 4096, or it
    // shrank meanwhile): not the file's content.
    if (length < size) return fail(FileReadResult::kReadError, 0);
    ::close(fd);
    contents.resize(length);
    return FileReadResult::kRead;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = handler; }

void ShowMessageBox(const std::string& text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    if (g_handler) {
        g_handler(utf8, kCaption);
        return;
    }
    using HostHook = void (*)(const char*, const char*);
    if (auto hook = reinterpret_cast<HostHook>(dlsym(RTLD_DEFAULT, "QuorvelShowMessageBox"))) {
        hook(utf8.c_str(), kCaption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kCaption, utf8.c_str());
}

}  // namespace platform
