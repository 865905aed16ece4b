// Fuzzes COMPUTE_QVEN with arbitrary request texts and buffer capacities, on
// the sample catalogue.  A success must leave a zero-terminated, valid JSON
// text within the capacity; a failure must leave the buffer untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "quorvel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::current_path(QUORVEL_DATA_DIR);
    std::ifstream readme("README.md");
    const std::string prefix = "QUORVEL_PRICE_PASSWORD=";
    std::string line;
    while (std::getline(readme, line))
        if (line.rfind(prefix, 0) == 0) setenv("QUORVEL_PRICE_PASSWORD", line.substr(prefix.size()).c_str(), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // First byte: the capacity (small ones, or the 2 MiB that callers use).
    int capacity = 2 * 1024 * 1024;
    if (size > 0) {
        if (data[0] < 0x40) capacity = static_cast<int>(data[0]) - 4;  // -4 .. 59
        ++data;
        --size;
    }
    const std::string request(reinterpret_cast<const char*>(data), size);
    std::vector<char> buffer(capacity > 0 ? static_cast<std::size_t>(capacity) : 1, 'q');
    const int rc = COMPUTE_QVEN(request.c_str(), buffer.data(), capacity);
    if (rc < 0) {
        for (char c : buffer)
            if (c != 'q') std::abort();
        return 0;
    }
    if (capacity < 1 || buffer[static_cast<std::size_t>(capacity) - 1] != '\0') std::abort();
    rapidjson::Document doc;
    doc.Parse(buffer.data());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("results")) std::abort();
    return 0;
}
