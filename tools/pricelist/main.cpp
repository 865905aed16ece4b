// quorvel-pricelist: maintenance tool for the encrypted price list.
//
//   quorvel-pricelist encrypt PLAIN OUT   plain list (code;price;weight) -> "datapr.dat"
//   quorvel-pricelist decrypt IN OUT      "datapr.dat" -> plain list (owner-only file)
//
// The password is the engine's setting: QUORVEL_PRICE_PASSWORD, else the
// first line of the file named by QUORVEL_PRICE_PASSWORD_FILE.
#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_password.h"
#include "tools/pricelist/whole_input.h"

namespace {

int Usage() {
    std::cerr << "usage: quorvel-pricelist encrypt PLAIN OUT\n"
                 "       quorvel-pricelist decrypt IN OUT\n"
                 "The password comes from QUORVEL_PRICE_PASSWORD, else from the first line of the\n"
                 "file named by QUORVEL_PRICE_PASSWORD_FILE.\n"
                 "OUT is created, or replaced when it is a regular file (behind a link, the file the\n"
                 "link names is replaced and the link stays); a character device or a FIFO (/dev/null,\n"
                 "/dev/stdout, a pipe with a reader) is written to; anything else is refused.\n";
    return 2;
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

// Writes the data to a new file beside target, then renames it over target
// (a regular file or none), so a failed run never leaves half a file, nor
// the new one.  False with why set.
bool ReplaceFile(const std::string& target, const std::string& data, mode_t mode, std::string& why) {
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data);
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    // Whatever the target has become meanwhile, only a regular file is
    // replaced.
    struct stat st {};
    if (ok && ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        ok = false;
        why = "it is no longer a regular file";
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Writes the data into a character device or a FIFO, which stays as it is.
// A FIFO that no process reads is refused rather than waited on.
bool WriteInto(const char* path, bool fifo, const std::string& data, std::string& why) {
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = fifo && errno == ENXIO ? "no process reads from the FIFO" : std::strerror(errno);
        return false;
    }
    // What was opened must still be a device or a FIFO: a regular file put
    // there meanwhile would be overwritten only in part.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
    if (!ok) why = "it is no longer a character device or a FIFO";
    // From here on the writes wait for a slow reader as usual.
    const int flags = ok ? ::fcntl(fd, F_GETFL) : -1;
    if (ok && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd, data))) {
        ok = false;
        why = std::strerror(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    return ok;
}

// Writes the data to path: see the usage.  A missing path or a regular
// file gets a new file renamed over it; what it names behind links is what
// counts, and a link is never replaced.  False with why set.
bool WriteOutput(const char* path, const std::string& data, mode_t mode, std::string& why) {
    struct stat st {};
    if (::stat(path, &st) != 0) {
        if (errno != ENOENT) {
            why = std::strerror(errno);
            return false;
        }
        if (::lstat(path, &st) == 0) {
            why = "it is a link to a file that does not exist";
            return false;
        }
        return ReplaceFile(path, data, mode, why);
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return WriteInto(path, S_ISFIFO(st.st_mode), data, why);
    if (!S_ISREG(st.st_mode)) {
        why = "it is neither a regular file nor a character device nor a FIFO";
        return false;
    }
    // The file itself, behind any links, is replaced.
    char* const real = ::realpath(path, nullptr);
    if (!real) {
        why = std::strerror(errno);
        return false;
    }
    const std::string target(real);
    std::free(real);
    return ReplaceFile(target, data, mode, why);
}

// The engine stops reading the list at the first empty line.
void WarnAboutEmptyLines(const std::string& plain, const char* path) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < plain.size(); ++line) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        const std::size_t length = end - start - (end > start && plain[end - 1] == '\r' ? 1 : 0);
        if (length == 0) {
            std::cerr << "warning: " << path << " line " << line
                      << " is empty: the engine ignores every line from there on\n";
            return;
        }
        start = end + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string command = argv[1];
    const bool encrypt = command == "encrypt";
    if (!encrypt && command != "decrypt") return Usage();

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
        std::cerr << "quorvel-pricelist: cannot read " << argv[2] << ": " << reason << '\n';
        return 1;
    }
    if (encrypt) WarnAboutEmptyLines(data, argv[2]);

    std::string error;
    const bool transformed = ApplyPriceCipher(data, password, error);
    OPENSSL_cleanse(password.data(), password.size());
    if (!transformed) {
        OPENSSL_cleanse(data.data(), data.size());  // the input as it was read
        std::cerr << "quorvel-pricelist: " << error << " (is OpenSSL's legacy provider installed?)\n";
        return 1;
    }
    // A decrypted list is a secret: owner access only.
    std::string whyNot;
    const bool written = WriteOutput(argv[3], data, encrypt ? 0644 : 0600, whyNot);
    if (!encrypt) OPENSSL_cleanse(data.data(), data.size());
    if (!written) {
        std::cerr << "quorvel-pricelist: cannot write " << argv[3] << ": " << whyNot << '\n';
        return 1;
    }
    return 0;
}
