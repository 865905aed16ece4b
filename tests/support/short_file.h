// Files of the kernel's file systems: one that reports a larger size than
// it holds, as the attributes under /sys do (they report 4096 bytes and
// hold a few), and one that holds exactly the size it reports.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quorvel_test {

// The path of such a file, or an empty text when this system shows none.
inline std::string FileShorterThanItsSize() {
    for (const char* path :
         {"/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled", "/sys/power/state"}) {
        struct stat st {};
        if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.size() < static_cast<std::size_t>(st.st_size)) return path;
    }
    return std::string();
}

// "/sys/kernel/notes" when it holds exactly the size it reports (more than
// 0 bytes), else an empty text.
inline std::string KernelFileOfItsSize() {
    const char* const path = "/sys/kernel/notes";
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return std::string();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() == static_cast<std::size_t>(st.st_size) ? path : std::string();
}

}  // namespace quorvel_test
