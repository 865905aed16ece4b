#include "platform/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

namespace {

// The magic numbers of the kernel's attribute file systems (as in
// <linux/magic.h>, spelt out here: older headers lack some of them).
constexpr std::uint32_t kKernelFileSystems[] = {
    0x9fa0,      // PROC_SUPER_MAGIC
    0x62656572,  // SYSFS_MAGIC
    0x64626720,  // DEBUGFS_MAGIC
    0x74726163,  // TRACEFS_MAGIC
    0x73636673,  // SECURITYFS_MAGIC
    0xf97cff8c,  // SELINUX_MAGIC
    0x43415d53,  // SMACK_MAGIC
    0x62656570,  // CONFIGFS_MAGIC
    0x27e0eb,    // CGROUP_SUPER_MAGIC
    0x63677270,  // CGROUP2_SUPER_MAGIC
    0xcafe4a11,  // BPF_FS_MAGIC
    0x6165676c,  // PSTOREFS_MAGIC
    0xde5e81e4,  // EFIVARFS_MAGIC
    0x42494e4d,  // BINFMTFS_MAGIC
    0x65735543,  // FUSE_CTL_SUPER_MAGIC
};

bool IsKernelFileSystem(const struct statfs& fs) {
    // f_type is a signed word whose width differs between platforms; every
    // magic number fits in 32 bits.
    const auto type = static_cast<std::uint32_t>(fs.f_type);
    return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), type) !=
           std::end(kKernelFileSystems);
}

}  // namespace

bool IsOnKernelFileSystem(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && IsKernelFileSystem(fs);
}

bool IsOnKernelFileSystem(const char* path) {
    struct statfs fs {};
    return ::statfs(path, &fs) == 0 && IsKernelFileSystem(fs);
}

int OpenRegularFile(const char* path, std::uintmax_t& size, FileReadResult& why) {
    size = 0;
    // The type by path first (links followed), so that nothing but a regular
    // file is ever opened: some devices act when they are opened, and so do
    // some files of the kernel's file systems.
    struct stat st {};
    if (::stat(path, &st) != 0) {
        why = FileReadResult::kCannotOpen;
        return -1;
    }
    if (!S_ISREG(st.st_mode) || IsOnKernelFileSystem(path)) {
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
    if (!S_ISREG(st.st_mode) || IsOnKernelFileSystem(fd)) {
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
    // reports (it grows meanwhile, or its file system reports no true size)
    // is refused as soon as that shows, not read up to the limit.  Some
    // file systems refuse reads of a single byte, hence the margin.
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
    // Fewer bytes than it reports (it shrank meanwhile, or its file system
    // reports no true size): not the file's content.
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
