// What this process has read so far, from /proc/self/io: a measure of work
// done that does not depend on how fast the machine is.
#pragma once

#include <fstream>
#include <string>

namespace quorvel_test {

// Bytes this process has read through system calls so far ("rchar"), or -1
// when the system does not tell.
inline long long BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

}  // namespace quorvel_test
