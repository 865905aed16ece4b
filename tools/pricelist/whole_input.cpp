#include "tools/pricelist/whole_input.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/price_list.h"
#include "platform/system.h"

// The input is a plain list when the tool encrypts: no copy of it is freed
// unwiped.  A file's buffer is sized from its size at once; the buffer of a
// pipe (or of a device) is replaced by a larger one, the old one wiped
// before it goes.  No stream buffer holds a copy either: the input is read
// with read(2).
InputRead ReadWholeInput(const char* path, std::string& data) {
    // A FIFO is waited for: a pipe is an input the user means.
    const int fd = ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return InputRead::kFailed;
    // What the kernel makes up as it is read is no list.
    if (platform::IsOnKernelFileSystem(fd)) {
        ::close(fd);
        errno = 0;
        return InputRead::kOnKernelFileSystem;
    }
    constexpr std::size_t kBound = kPriceFileLimit + 1;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const std::uintmax_t size = regular ? static_cast<std::uintmax_t>(st.st_size) : 0;
    if (size > kPriceFileLimit) {
        ::close(fd);
        return InputRead::kTooLarge;
    }
    // A regular file is read a little past its size, so that one holding
    // more shows; some file systems refuse reads of a single byte.
    std::size_t capacity = 64 * 1024;
    if (regular) capacity = static_cast<std::size_t>(std::min<std::uintmax_t>(size + 4096, kBound));
    std::string buffer(capacity, '\0');
    std::size_t length = 0;
    int error = 0;
    bool tooLarge = false;
    for (;;) {
        if (length == buffer.size()) {
            if (length == kBound) {
                tooLarge = true;
                break;
            }
            std::string larger(std::min(2 * buffer.size(), kBound), '\0');
            std::memcpy(larger.data(), buffer.data(), length);
            OPENSSL_cleanse(buffer.data(), buffer.size());
            buffer.swap(larger);
        }
        const ssize_t got = ::read(fd, buffer.data() + length, buffer.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
        if (regular && length > size) break;
    }
    ::close(fd);
    InputRead result = InputRead::kRead;
    if (error != 0) result = InputRead::kFailed;
    else if (regular && length != size) result = InputRead::kNotItsSize;
    else if (tooLarge) result = InputRead::kTooLarge;
    if (result != InputRead::kRead) {
        OPENSSL_cleanse(buffer.data(), buffer.size());
        errno = error;
        return result;
    }
    buffer.resize(length);  // the same block, shortened
    OPENSSL_cleanse(data.data(), data.size());
    data.swap(buffer);
    return InputRead::kRead;
}
