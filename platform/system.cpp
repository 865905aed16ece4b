#include "platform/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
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
    case ENFILE: return 4;  // ERROR_TOO_MANY_OPEN_FILES
    case EBADF: return 6;   // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;  // ERROR_NOT_ENOUGH_MEMORY
    case EXDEV: return 17;  // ERROR_NOT_SAME_DEVICE
    case EROFS: return 19;  // ERROR_WRITE_PROTECT
    case EAGAIN: return kErrorSharingViolation;  // a lock held by another writer
    case EEXIST: return 80;   // ERROR_FILE_EXISTS
    case EINVAL: return 87;   // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EDQUOT: return 112;  // ERROR_DISK_FULL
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

FileReadResult ReadRegularFile(const char* path, std::size_t limit, std::string& contents) {
    contents.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FileReadResult::kCannotOpen;
    // A failure closes the file, empties contents and leaves errno with the
    // system's reason (0 for a reason of this function's own).
    const auto fail = [&](FileReadResult result, int error) {
        ::close(fd);
        std::string().swap(contents);
        errno = error;
        return result;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(FileReadResult::kReadError, errno);
    if (!S_ISREG(st.st_mode)) return fail(FileReadResult::kNotRegular, 0);
    // A file already longer than the limit is not read at all; otherwise
    // the size is a hint only: the file may change while it is read.
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return fail(FileReadResult::kTooLarge, 0);
    const std::size_t bound = limit == static_cast<std::size_t>(-1) ? limit : limit + 1;
    std::size_t capacity = std::min<std::size_t>(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096, bound);
    std::size_t length = 0;
    try {
        for (;;) {
            if (length == capacity) {
                if (capacity == bound) break;
                capacity = std::min(bound, std::max<std::size_t>(capacity * 2, 4096));
            }
            contents.resize(capacity);
            const ssize_t got = ::read(fd, contents.data() + length, capacity - length);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail(FileReadResult::kReadError, errno);
            if (got == 0) break;
            length += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        return fail(FileReadResult::kReadError, ENOMEM);
    }
    if (length > limit) return fail(FileReadResult::kTooLarge, 0);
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
