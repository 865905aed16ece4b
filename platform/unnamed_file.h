// Files made without a name (O_TMPFILE) and given one once they are whole,
// so that a writer stopped or failing half-way leaves no part of a file.
#pragma once

#include <string>

namespace platform {

// Whether errno tells that the file system cannot do what was asked of it
// (make a file without a name, exchange two names or rename without
// replacing), rather than that it failed.
bool IsUnsupportedByFileSystem(int error);

// The kernel's link to the descriptor fd (/proc/self/fd/N), through which
// the file it has open can be opened or linked again.
std::string DescriptorLink(int fd);

// Gives the file fd, opened without a name, the name name in the folder
// (a descriptor); fails with EEXIST rather than replace anything.  Without
// the right to link a descriptor, through its link under /proc.  False
// with errno set.
bool LinkUnnamedFile(int fd, int folder, const std::string& name);

}  // namespace platform
