/*
 * Gives a file opened without a name a name in a folder: linkat on the descriptor itself, else
 * through its /proc/self/fd link; also sorts errno values into file-system refusals.
 */
#include "platform/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool IsUnsupportedByFileSystem(int error) {
    return error == EOPNOTSUPP || error == EINVAL || error == EISDIR || error == ENOSYS;
}

std::string DescriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool LinkUnnamedFile(int fd, int folder, const std::string& name) {
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    // Without the right to link a descriptor directly, linkat reports ENOENT; any other error is
    // final.
    if (errno != ENOENT) return false;
    return ::linkat(AT_FDCWD, DescriptorLink(fd).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace platform
