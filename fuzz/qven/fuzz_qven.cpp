// Fuzzes COMPUTE_QVEN with arbitrary request texts and buffer capacities, on
// a private copy of the sample catalogue.  A success must leave a
// zero-terminated, valid JSON text within the capacity; a failure must leave
// the buffer untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "fuzz_support.h"
#include "quorvel.h"

namespace {

// Enough for the response to any request the fuzzer builds in practice; a
// longer one is refused as too small, which is checked like any failure.
constexpr int kLargeCapacity = 64 * 1024;
constexpr char kFill = 'q';

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel_fuzz::UsePrivateCatalogue(argc, argv, "quorvel-fuzz-qven");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Buffers made once: the fill pattern to compare with, and the response.
    static const std::vector<char> untouched(kLargeCapacity, kFill);
    static std::vector<char> buffer(kLargeCapacity);

    // First byte: the capacity (small ones, or a large one).
    int capacity = kLargeCapacity;
    if (size > 0) {
        if (data[0] < 0x40) capacity = static_cast<int>(data[0]) - 4;  // -4 .. 59
        ++data;
        --size;
    }
    const std::string request(reinterpret_cast<const char*>(data), size);
    const std::size_t used = capacity > 0 ? static_cast<std::size_t>(capacity) : 1;
    std::memset(buffer.data(), kFill, used);
    const quorvel_fuzz::InCatalogue inCatalogue;
    const int rc = COMPUTE_QVEN(request.c_str(), buffer.data(), capacity);
    if (rc < 0) {
        if (std::memcmp(buffer.data(), untouched.data(), used) != 0) std::abort();
        return 0;
    }
    if (capacity < 1 || std::memchr(buffer.data(), '\0', used) == nullptr) std::abort();
    rapidjson::Document doc;
    doc.Parse(buffer.data());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("results")) std::abort();
    return 0;
}
