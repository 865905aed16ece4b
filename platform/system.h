// What the engine needs of the operating system beyond the C++ library:
// the thread's last system error, the temporary folder, reading a data file
// within a bound, message boxes and the framework's module-state switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Last system error of the calling thread.  It always holds a Windows
// system error code, never a raw errno: callers test it against the
// Windows numbers below, and errno values overlap them (errno 126 on Linux
// is ENOKEY, not a missing module).
constexpr int kErrorSuccess = 0;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorSharingViolation = 32;
constexpr int kErrorModNotFound = 126;           // a shared object could not be loaded
constexpr int kErrorCantResolveFilename = 1921;  // a symbolic link where none may be
// Codes with this bit set are application-defined and never equal a
// Windows system code; an errno with no Windows counterpart is kept in
// the low bits.
constexpr int kApplicationErrorBit = 0x20000000;

int GetLastSystemError();
// code is a Windows system error code.
void SetLastSystemError(int code);
// The Windows code closest to an errno value (0 stays 0).
int WindowsErrorFromErrno(int errnoValue);
// SetLastSystemError(WindowsErrorFromErrno(errnoValue)).
void SetLastSystemErrorFromErrno(int errnoValue);

// The user's temporary folder: $TMPDIR, else /tmp; ends with '/'.
std::string GetTempFolder();

// Whether a file lies on one of the kernel's attribute file systems, whose
// files show the kernel's own state and records, made up as they are read
// whatever size they report, and never hold a data file: procfs (/proc),
// sysfs (/sys), debugfs, tracefs, securityfs and the security modules' own
// (selinuxfs, smackfs), configfs, cgroup (both versions), bpf, pstore,
// efivarfs, binfmt_misc and fusectl.  tmpfs, devtmpfs, the pipe and socket
// file systems, FUSE and every disk or network file system are not among
// them.  Told by the file system's magic number (fstatfs on the open
// descriptor, statfs on the path, links followed); false when it cannot be
// told.
bool IsOnKernelFileSystem(int fd);
bool IsOnKernelFileSystem(const char* path);

// Reading a whole data file that must be a regular file.
enum class FileReadResult {
    kRead,        // contents holds the whole file
    kCannotOpen,  // missing, not accessible, ...: errno tells why
    kNotRegular,  // a folder, a FIFO, a device, a socket (also behind a link), or a file on a
                  // kernel file system (IsOnKernelFileSystem: under /proc, /sys, ...); errno 0
    kTooLarge,    // longer than the limit, or than the size it reports (it grew meanwhile); errno 0
    kReadError,   // the read failed (errno tells why), or the file ended before the size it
                  // reports (it shrank meanwhile; errno 0)
};
// Opens the file at path for reading when it is a regular file that lies
// on no kernel file system, and sets size to the size it reports.  Its type
// and file system are checked by path (links followed) before the open, so
// that nothing else is opened, and again on the opened file: a path that
// names something else by the time of the open (a FIFO, a device, a file
// under /sys) is refused unread, and the open neither waits nor takes a
// terminal as the controlling one.  Returns the descriptor, or -1 with why
// set (kCannotOpen, kNotRegular or kReadError, errno as there).
int OpenRegularFile(const char* path, std::uintmax_t& size, FileReadResult& why);
// Reads the file at path into contents (emptied on every failure).  Never
// waits, and opens nothing but a regular file of an ordinary file system
// (OpenRegularFile), so a FIFO, a device such as /dev/zero or a file under
// /proc or /sys is neither opened nor read.  Only a file that holds
// exactly the size it reports is read: one whose size is above the limit
// is not read; one that holds more than its size (it grows meanwhile, or
// its file system reports no true size) is refused as soon as the read
// passes that size, so at most the size and 4 KiB, and never more than
// limit + 1 bytes, are read; one that holds fewer is refused when it ends.
FileReadResult ReadRegularFile(const char* path, std::size_t limit, std::string& contents);

// Modal message box with one OK button.  A program installs a handler;
// without one, a host program may define the C function
//   void QuorvelShowMessageBox(const char* utf8Text, const char* utf8Caption)
// which is looked up at run time; without either the text goes to stderr
// and the call returns at once, so a headless caller never blocks.
using MessageBoxHandler = void (*)(const std::string& utf8Text, const std::string& utf8Caption);
void SetMessageBoxHandler(MessageBoxHandler handler);
// text is an 8-bit (Windows-1252) text of the engine.
void ShowMessageBox(const std::string& text);

// Switches to the library's own module state for the lifetime of the
// object; there is no module state to switch on this platform.
class ModuleStateScope {
public:
    ModuleStateScope() {}
    ~ModuleStateScope() {}
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;
};

}  // namespace platform
