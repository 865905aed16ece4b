// Measures of the work a test's code did that do not depend on how busy the
// machine is: what this process read, and the CPU time of the calling
// thread (which other processes do not add to).
#pragma once

#include <time.h>

#include <fstream>
#include <string>

namespace quorvel_test {

// Bytes this process has read through system calls so far ("rchar" of
// /proc/self/io), or -1 when the system does not tell.
inline long long BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// CPU time the calling thread has used so far, in seconds.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace quorvel_test
