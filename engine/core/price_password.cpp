// The price password setting and its file.
#include "engine/core/price_password.h"

#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace {

// "No price list: the password file named by ... (fileName) <what>".
std::string PasswordFileMessage(const char* fileName, const char* what) {
    return std::string("No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (") + fileName + ") " +
           what;
}

std::string NotRegular(const char* fileName) { return PasswordFileMessage(fileName, "is not a regular file."); }

std::string CannotRead(const char* fileName) { return PasswordFileMessage(fileName, "cannot be read."); }

std::string OnKernelFileSystem(const char* fileName) {
    return PasswordFileMessage(fileName, "is not a regular file: it lies on a kernel file system (as /proc and /sys).");
}

// The first line of the password file, line end excluded; false with why
// set when the file cannot be read, is not a regular file (as for every
// file the engine reads: a pipe would serve only the first reader), lies
// on a kernel file system (a file under /proc or /sys holds what the
// system puts there), does not hold the size it reports, or its first line
// is empty or longer than kPasswordLineLimit.  Reads at most
// kPasswordLineLimit + 2 bytes: a file that fits is read to its end.
bool ReadPasswordLine(const char* fileName, std::string& password, std::string& why) {
    std::uintmax_t size = 0;
    platform::FileReadResult result = platform::FileReadResult::kRead;
    const int fd = platform::OpenRegularFile(fileName, size, result);
    if (fd < 0) {
        // The file system by path only words the message: the open refused
        // the file already.
        if (result == platform::FileReadResult::kNotRegular)
            why = platform::IsOnKernelFileSystem(fileName) ? OnKernelFileSystem(fileName) : NotRegular(fileName);
        else why = CannotRead(fileName);
        return false;
    }
    // Room for a line of the limit and its line end.
    char buffer[kPasswordLineLimit + 2];
    std::size_t length = 0;
    bool failed = false;
    bool ended = false;
    while (length < sizeof buffer) {
        const ssize_t got = ::read(fd, buffer + length, sizeof buffer - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) failed = true;
        if (got == 0) ended = true;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', length));
    std::size_t lineLength = newline ? static_cast<std::size_t>(newline - buffer) : length;
    while (lineLength > 0 && buffer[lineLength - 1] == '\r') --lineLength;
    bool ok = false;
    if (failed) {
        why = CannotRead(fileName);
    } else if (length > size || (ended && length < size)) {
        // More than the file reports or fewer (it changed meanwhile, or its
        // file system reports no true size): not a file that holds a
        // password.
        why = NotRegular(fileName);
    } else if ((!newline && length == sizeof buffer) || lineLength > kPasswordLineLimit) {
        why = std::string("No price list: the first line of the password file (") + fileName + ") is longer than " +
              std::to_string(kPasswordLineLimit) + " bytes.";
    } else if (lineLength == 0) {
        why = std::string("No price list: the first line of the password file (") + fileName + ") is empty.";
    } else {
        password.assign(buffer, lineLength);
        ok = true;
    }
    OPENSSL_cleanse(buffer, sizeof buffer);
    return ok;
}

}  // namespace

bool GetPricePassword(std::string& password, std::string& why) {
    password.clear();
    const char* value = std::getenv("QUORVEL_PRICE_PASSWORD");
    if (value && *value) {
        password = value;
        return true;
    }
    const char* fileName = std::getenv("QUORVEL_PRICE_PASSWORD_FILE");
    if (!fileName || !*fileName) {
        why = "No price list: neither QUORVEL_PRICE_PASSWORD nor QUORVEL_PRICE_PASSWORD_FILE is set.";
        return false;
    }
    return ReadPasswordLine(fileName, password, why);
}
