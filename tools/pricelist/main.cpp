// quorvel-pricelist: maintenance tool for the encrypted price list.
//
//   quorvel-pricelist encrypt PLAIN OUT   plain list (code;price;weight) -> "datapr.dat"
//   quorvel-pricelist decrypt IN OUT      "datapr.dat" -> plain list (owner-only file)
//
// The password is the engine's setting: QUORVEL_PRICE_PASSWORD, else the
// first line of the file named by QUORVEL_PRICE_PASSWORD_FILE.
#include <dirent.h>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_password.h"
#include "tools/pricelist/output_place.h"
#include "tools/pricelist/whole_input.h"

namespace {

int Usage() {
    std::cerr << "usage: quorvel-pricelist encrypt PLAIN OUT\n"
                 "       quorvel-pricelist decrypt IN OUT\n"
                 "The password comes from QUORVEL_PRICE_PASSWORD, else from the first line of the\n"
                 "file named by QUORVEL_PRICE_PASSWORD_FILE.\n"
                 "OUT is created, or replaced when it is a regular file (behind a link, the file the\n"
                 "link names is replaced and the link stays); a character device or a FIFO (/dev/null,\n"
                 "a pipe with a reader) is written to; anything else is refused. The tool's own\n"
                 "standard output or error (/dev/stdout, /dev/stderr, or the name of the file they\n"
                 "go to) is written to through them, as the shell opened them: an append stays an\n"
                 "append, and the file keeps the mode it has or the shell gives it (for a decrypted\n"
                 "list, umask 077 first). Messages go to standard error: when OUT is its file and\n"
                 "encrypt has a warning to give, nothing is written and the exit status is 1.\n"
                 "Another user decides nothing of where OUT goes, for either command. A symbolic\n"
                 "link on OUT's way (its last name or a folder before it) is followed, and a FIFO or\n"
                 "a character device written to, only when it belongs to the user who runs the tool\n"
                 "or to root and lies in a folder of the runner's or root's that all may write only\n"
                 "with the sticky bit (as /tmp) or not at all. In a folder where another user can\n"
                 "rename entries (one of another user's, or one that all may write without the\n"
                 "sticky bit), no link is followed and no FIFO or device written to, whoever owns\n"
                 "them: there OUT is only made, or replaced when it is a regular file. Anything\n"
                 "else is refused, with a message that names it, or its folder, and the owner, and\n"
                 "nothing is written or replaced. A group that may write a folder (or a user that\n"
                 "its access list names) can still rename the runner's and root's links, FIFOs and\n"
                 "devices in it, and so choose among them. Through the kernel's links under /proc\n"
                 "(as /dev/fd/3), a FIFO, a device or the tool's own standard output or error is\n"
                 "written to; a regular file is refused there: name it itself. A standard input,\n"
                 "output or error that was closed when the tool started is no file: as IN or OUT\n"
                 "(/dev/stdin, /dev/stdout) it is refused, and messages to it are lost.\n"
                 "The new file has no name until it is complete, so a run stopped while it writes,\n"
                 "or whose write fails, leaves nothing beside OUT. In the instant in which the new\n"
                 "file takes OUT's place, every signal but SIGKILL waits (also the C library's own,\n"
                 "32 and 33): only SIGKILL then, or another process that swaps the path then (the\n"
                 "message names what is left), can leave OUT.XXXXXX, with the new or the old list.\n"
                 "A file of OUT's name is replaced only while it is a regular file, also when the\n"
                 "path is swapped meanwhile.\n"
                 "A decrypted list belongs to the user who runs the tool, mode 600, whoever owned the\n"
                 "file it replaces; an encrypted list, mode 644, keeps the owner and group of the\n"
                 "file it replaces where the tool may set them. Where the file system cannot make a\n"
                 "file without a name or exchange two names, the new file is written under a name\n"
                 "beside OUT (every signal but SIGKILL waits until that name is gone; SIGKILL can\n"
                 "leave it behind), and a path swapped in just before the rename may be replaced.\n"
                 "On a full disk or past the file-size limit (ulimit -f) nothing is left cut: a\n"
                 "list that the tool's standard output takes into a regular file (> or >>) is taken\n"
                 "back, and the file ends where it ended. A FIFO that the tool itself has open for\n"
                 "reading (/dev/stdin on a pipe) is refused as OUT: the list would only fill it.\n";
    return 2;
}

// A script or a service may start the tool with standard input, output or
// error closed.  Each closed one gets an empty file of its own in memory
// before anything else is opened, so that no file that the tool opens takes
// its number and is then taken for it: messages to a closed standard error
// go nowhere.  Unlike /dev/null, such a file is told apart from every other:
// an input or an output that is a closed standard descriptor (/dev/stdin,
// /dev/stdout) is refused instead of read as empty or written to nowhere.
class StandardDescriptors {
public:
    // False when a closed one cannot be given its file.
    bool OpenClosed() {
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
            // The lowest free number: fd, as those below it are open.
            const int standIn = ::memfd_create(kNames[fd], 0);
            if (standIn != fd || ::fstat(fd, &standIns_[fd]) != 0) return false;
            closed_[fd] = true;
        }
        return true;
    }
    // "the tool's standard output, which was closed when the tool started"
    // when status is the file of one that was closed, else empty.
    std::string ClosedOne(const struct stat& status) const {
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            if (closed_[fd] && standIns_[fd].st_dev == status.st_dev && standIns_[fd].st_ino == status.st_ino)
                return std::string("it is the tool's ") + kNames[fd] + ", which was closed when the tool started";
        }
        return std::string();
    }

private:
    static constexpr const char* kNames[] = {"standard input", "standard output", "standard error"};
    std::array<bool, 3> closed_{};
    std::array<struct stat, 3> standIns_{};
};

int CannotWrite(const char* path, const std::string& why) {
    std::cerr << "quorvel-pricelist: cannot write " << path << ": " << why << '\n';
    return 1;
}

int CannotRead(const char* path, const std::string& why) {
    std::cerr << "quorvel-pricelist: cannot read " << path << ": " << why << '\n';
    return 1;
}

bool Failed(std::string& why) {
    why = std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const std::string& data) {
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// While a named copy of the new file exists, the signals that can be caught
// wait, so that none of them stops the tool before the name is gone.  Among
// them are the two that the C library keeps for its threads (32 and 33):
// their default action ends the process, and sigprocmask leaves them out,
// so the kernel's own call sets the mask (the tool has one thread).
class SignalsHeld {
public:
    SignalsHeld() {
        unsigned char all[sizeof previous_];
        std::memset(all, 0xff, sizeof all);
        ::syscall(SYS_rt_sigprocmask, SIG_BLOCK, all, previous_, sizeof previous_);
    }
    ~SignalsHeld() { ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, previous_, nullptr, sizeof previous_); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    unsigned char previous_[_NSIG / 8]{};  // the kernel's signal set
};

// True when errno tells that the file system cannot do what was asked of it
// (make a file without a name, exchange two names or rename without
// replacing), rather than that it failed.
bool Unsupported(int error) { return error == EOPNOTSUPP || error == EINVAL || error == EISDIR || error == ENOSYS; }

// Calls make(candidate) with names "name.XXXXXX" until one is free; temp
// gets it.  False with errno set.
template <typename Make>
bool WithFreeName(const std::string& name, std::string& temp, Make make) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
        std::string candidate = name + '.';
        for (const unsigned char byte : random) candidate += kLetters[byte % (sizeof kLetters - 1)];
        if (make(candidate)) {
            temp = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Gives the file fd the owner and group of old, else its group alone; where
// this user may set neither, it stays this user's, as any new file.
bool TakeOwner(int fd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The kernel's link to the descriptor fd, through which the file it has
// open can be opened or linked again.
std::string DescriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the file fd, opened without a name, the name name in the folder dir;
// fails with EEXIST rather than replace anything.  Without the right to
// link a descriptor, through its link under /proc.
bool LinkUnnamed(int fd, int dir, const std::string& name) {
    if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
    return ::linkat(AT_FDCWD, DescriptorLink(fd).c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The complete new file, made, named temp in the folder dir, takes the place
// of name, a regular file when last looked at, which is then removed.
// Whatever name has become meanwhile, only a regular file is replaced: the
// two are exchanged, and what came out goes back unless it is a regular
// file.  On return temp names what is left to remove (the new file), or is
// empty.  False with why set.
bool PutInPlace(int dir, std::string& temp, const std::string& name, const struct stat& made, std::string& why) {
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) {
        if (!Unsupported(errno)) return Failed(why);
        // This file system cannot exchange two names: a look, then the
        // rename.
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            why = "it is no longer a regular file";
            return false;
        }
        if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) return Failed(why);
        temp.clear();
        return true;
    }
    struct stat out {};
    if (::fstatat(dir, temp.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(out.st_mode)) {
        ::unlinkat(dir, temp.c_str(), 0);
        temp.clear();
        return true;
    }
    why = "it is no longer a regular file";
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) {
        why +=
            std::string("; what was there could not be put back (") + std::strerror(errno) + ") and is left as " + temp;
        temp.clear();
        return false;
    }
    // temp names the new file again, unless name was swapped once more.
    struct stat back {};
    if (::fstatat(dir, temp.c_str(), &back, AT_SYMLINK_NOFOLLOW) != 0 || back.st_dev != made.st_dev ||
        back.st_ino != made.st_ino) {
        why += "; what took its place meanwhile is left as " + temp;
        temp.clear();
    }
    return false;
}

// Who owns the new file that replaces a regular file.
enum class NewOwner {
    kAsReplaced,  // the owner and group of the replaced file, where this user may set them
    kRunner,      // the user who runs the tool, whoever owned the replaced file
};

// Writes the data to a new file in the folder dir that takes the name name:
// a regular file, old, that it replaces (and whose owner and group it takes
// when owner says so), or nothing.  The new file has no name until
// it is complete, so a run stopped at any point leaves neither half a file
// nor a copy beside name; where the file system cannot do that, it is named
// at once and the signals that can be caught wait until the name is gone.
// False with why set.
bool ReplaceIn(int dir, const std::string& name, const struct stat* old, const std::string& data, mode_t mode,
               NewOwner owner, std::string& why) {
    if (old) {
        struct stat now {};
        if (::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != old->st_dev ||
            now.st_ino != old->st_ino) {
            why = "it changed while the tool ran";
            return false;
        }
    }
    std::optional<SignalsHeld> held;
    std::string temp;  // the new file's name beside name, while it has one
    int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && Unsupported(errno)) {
        held.emplace();
        WithFreeName(name, temp, [&](const std::string& candidate) {
            fd = ::openat(dir, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            return fd >= 0;
        });
    }
    if (fd < 0) return Failed(why);
    // The owner first: a change of owner may clear mode bits.
    if (old && owner == NewOwner::kAsReplaced) TakeOwner(fd, *old);
    struct stat made {};
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fstat(fd, &made) == 0;
    if (!ok) Failed(why);
    if (ok && !held) {
        held.emplace();
        // A missing name is taken only while it is missing.
        ok = old ? WithFreeName(name, temp,
                                [&](const std::string& candidate) { return LinkUnnamed(fd, dir, candidate); })
                 : LinkUnnamed(fd, dir, name);
        if (!ok) why = errno == EEXIST ? "a file of that name appeared while the tool ran" : std::strerror(errno);
    }
    if (::close(fd) != 0 && ok) ok = Failed(why);
    if (ok && old) {
        ok = PutInPlace(dir, temp, name, made, why);
    } else if (ok && !temp.empty()) {
        // A named new file takes a missing name.
        int moved = ::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && Unsupported(errno)) moved = ::renameat(dir, temp.c_str(), dir, name.c_str());
        if (moved == 0) temp.clear();
        else ok = Failed(why);
    }
    if (!temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
    return ok;
}

// Whether the file of status is the one that the descriptor fd has open.
bool IsFileOf(int fd, const struct stat& status) {
    struct stat open {};
    return ::fstat(fd, &open) == 0 && open.st_dev == status.st_dev && open.st_ino == status.st_ino;
}

// Whether a descriptor of the tool's own has the file of status open for
// reading: the standard input, or any other that it was started with (not
// those opened as a path only).  Without /proc, the three standard ones are
// looked at.
bool ToolReads(const struct stat& status) {
    const auto reads = [&](int fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        return flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_WRONLY && IsFileOf(fd, status);
    };
    DIR* open = ::opendir("/proc/self/fd");
    if (!open) return reads(STDIN_FILENO) || reads(STDOUT_FILENO) || reads(STDERR_FILENO);
    bool found = false;
    for (const dirent* entry; !found && (entry = ::readdir(open)) != nullptr;) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        found = *end == '\0' && end != entry->d_name && fd != ::dirfd(open) && reads(static_cast<int>(fd));
    }
    ::closedir(open);
    return found;
}

// Writes the data into the character device or FIFO at out, which stays as
// it is.  A FIFO that no process reads is refused rather than waited on.
bool WriteInto(const OutputPlace& out, const std::string& data, std::string& why) {
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = out.folder.IsOpen() ? ::openat(out.folder.Get(), out.name.c_str(), kFlags | O_NOFOLLOW)
                                       : ::open(DescriptorLink(out.object.Get()).c_str(), kFlags);
    if (fd < 0) {
        why = S_ISFIFO(out.status.st_mode) && errno == ENXIO ? "no process reads from the FIFO" : std::strerror(errno);
        return false;
    }
    // What was opened must be what was looked at: a regular file put there
    // meanwhile would be overwritten only in part, another user's FIFO would
    // get the list.
    bool ok = IsFileOf(fd, out.status);
    if (!ok) why = "it changed while the tool ran";
    // From here on the writes wait for a slow reader as usual.
    const int flags = ok ? ::fcntl(fd, F_GETFL) : -1;
    if (ok && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd, data))) ok = Failed(why);
    if (::close(fd) != 0 && ok) ok = Failed(why);
    return ok;
}

// Writes the data through the tool's own standard output or error, fd.
// Where that is a regular file and the data go past its end (as with > and
// >>), data that cannot be written whole (the disk ran full) are taken
// back: the file ends where it ended before.
bool WriteThrough(int fd, const std::string& data, std::string& why) {
    struct stat st {};
    off_t end = -1;  // where the file ends, when the data go past it
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        const off_t at = flags >= 0 && (flags & O_APPEND) != 0 ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
        if (at >= st.st_size) end = st.st_size;
    }
    if (WriteAll(fd, data)) return true;
    Failed(why);
    // What went in goes again, and the next write (the shell's, or a message
    // into the same file) starts where the file ends, leaving no hole.
    struct stat now {};
    if (end >= 0 && ::fstat(fd, &now) == 0 && now.st_size > end &&
        (::ftruncate(fd, end) != 0 || ::lseek(fd, end, SEEK_SET) != end))
        why += "; the part written could not be taken back";
    return false;
}

// Writes the data to out: see the usage.  A link is never replaced.  False
// with why set.
bool WriteOutput(const OutputPlace& out, const std::string& data, mode_t mode, NewOwner owner, std::string& why) {
    if (!out.object.IsOpen()) return ReplaceIn(out.folder.Get(), out.name, nullptr, data, mode, owner, why);
    const struct stat& st = out.status;
    // A pipe that the tool itself reads seems read by someone, but the list
    // would only fill it, and the tool would wait for ever.
    if (S_ISFIFO(st.st_mode) && ToolReads(st)) {
        why = "it is a FIFO that the tool itself has open for reading: the list would only fill it";
        return false;
    }
    // The file that the tool's standard output or error has open is written
    // through that descriptor: a new file in its place would take what the
    // shell wrote there before, and get what it writes after.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (IsFileOf(fd, st)) return WriteThrough(fd, data, why);
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        if (!IsOwnedByRunnerOrRoot(st.st_uid)) {
            why = std::string("it is a ") + KindOf(st.st_mode) + " of " + OwnerName(st.st_uid) +
                  ", neither of the user who runs the tool nor of root";
            return false;
        }
        return WriteInto(out, data, why);
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is neither a regular file nor a character device nor a FIFO";
        return false;
    }
    if (!out.folder.IsOpen()) {
        why = "it is a file reached through a link of the kernel's under /proc (as /dev/fd/N): name the file itself";
        return false;
    }
    return ReplaceIn(out.folder.Get(), out.name, &st, data, mode, owner, why);
}

// The engine stops reading the list at the first empty line.  True when
// it warned.
bool WarnAboutEmptyLines(const std::string& plain, const char* path) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < plain.size(); ++line) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        const std::size_t length = end - start - (end > start && plain[end - 1] == '\r' ? 1 : 0);
        if (length == 0) {
            std::cerr << "warning: " << path << " line " << line
                      << " is empty: the engine ignores every line from there on\n";
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    StandardDescriptors standard;
    if (!standard.OpenClosed()) return 1;  // standard error may be closed: no message
    // A file-size limit (ulimit -f) fails a write as a full disk does,
    // rather than ending the tool in the middle of one.
    ::signal(SIGXFSZ, SIG_IGN);
    if (argc != 4) return Usage();
    const std::string command = argv[1];
    const bool encrypt = command == "encrypt";
    if (!encrypt && command != "decrypt") return Usage();

    // Where the output goes is settled first, before anything secret is read.
    OutputPlace out;
    std::string whyNot;
    if (!FindOutputPlace(argv[3], out, whyNot)) return CannotWrite(argv[3], whyNot);
    if (out.object.IsOpen() && !(whyNot = standard.ClosedOne(out.status)).empty()) return CannotWrite(argv[3], whyNot);
    struct stat input {};
    if (::stat(argv[2], &input) == 0 && !(whyNot = standard.ClosedOne(input)).empty())
        return CannotRead(argv[2], whyNot);

    std::string password;
    std::string why;
    if (!GetPricePassword(password, why)) {
        std::cerr << "quorvel-pricelist: " << why << '\n';
        return 1;
    }
    std::string data;
    const InputRead read = ReadWholeInput(argv[2], data);
    if (read != InputRead::kRead) {
        std::string reason = std::strerror(errno);
        if (read == InputRead::kTooLarge)
            reason = "longer than the engine reads of a price list (" + std::to_string(kPriceFileLimit >> 20) + " MiB)";
        if (read == InputRead::kNotItsSize) reason = "it does not hold the size it reports";
        if (read == InputRead::kOnKernelFileSystem) reason = "it lies on a kernel file system (as /proc and /sys)";
        return CannotRead(argv[2], reason);
    }
    // The warning goes to standard error: into an output that is the file of
    // standard error, it would end up inside the list.
    if (encrypt && WarnAboutEmptyLines(data, argv[2]) && out.object.IsOpen() && IsFileOf(STDERR_FILENO, out.status)) {
        OPENSSL_cleanse(password.data(), password.size());
        OPENSSL_cleanse(data.data(), data.size());
        return CannotWrite(argv[3], "it is the tool's own standard error, which holds the warning above");
    }

    std::string error;
    const bool transformed = ApplyPriceCipher(data, password, error);
    OPENSSL_cleanse(password.data(), password.size());
    if (!transformed) {
        OPENSSL_cleanse(data.data(), data.size());  // the input as it was read
        std::cerr << "quorvel-pricelist: " << error << " (is OpenSSL's legacy provider installed?)\n";
        return 1;
    }
    // A decrypted list is a secret: its runner's alone, whoever owned the
    // file it replaces (who may be anyone, in a folder that all may write).
    const bool written = encrypt ? WriteOutput(out, data, 0644, NewOwner::kAsReplaced, whyNot)
                                 : WriteOutput(out, data, 0600, NewOwner::kRunner, whyNot);
    if (!encrypt) OPENSSL_cleanse(data.data(), data.size());
    if (!written) return CannotWrite(argv[3], whyNot);
    return 0;
}
