// The tool's input file, read whole.
#pragma once

#include <string>

// How the read of the input ended.
enum class InputRead {
    kRead,
    kFailed,      // it cannot be opened or read: errno tells why
    kTooLarge,    // longer than the engine reads of a price file
    kNotItsSize,  // a regular file that holds more or fewer bytes than it reports (it changed meanwhile)
    // It lies on a kernel file system (as /proc and /sys: platform::IsOnKernelFileSystem); errno 0.
    kOnKernelFileSystem,
};

// Reads the whole input into data, a pipe too, but never more than the
// engine reads of a price file: a larger list could never be used, and a
// device such as /dev/zero would otherwise be read until memory runs out.
// A regular file is taken as the engine takes a price file: one whose size
// is above that limit is refused unread, and one that does not hold the
// size it reports is refused too.  Whatever lies on a kernel file system
// (a file under /proc or /sys) is refused unread, as the engine refuses it;
// a pipe is not on one.  data is left as it was unless the read succeeds.
// No copy of the input is left in freed memory: a plain list is a secret.
InputRead ReadWholeInput(const char* path, std::string& data);
