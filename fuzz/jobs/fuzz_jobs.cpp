// Fuzzes the five record jobs and their fetches on a private copy of the
// sample catalogue.  Every field of a realistic record can be replaced by a
// chosen double: NaN, infinities, huge, tiny, negative, or any bit pattern.
// No result slot may hold a non-finite number; texts the caller owns are
// freed, the rack texts that stay the engine's are left alone.
//
// Input: byte 0 the job (modulo 5), byte 1 the type of the fetch index and
// bytes 2-9 its value (IndexOf), then groups of one field byte (modulo the
// record size), one kind byte and, for the kind "raw", eight value bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "job_records.h"
#include "quorvel.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values a field can take besides any bit pattern.
constexpr double kSpecial[] = {kNaN,
                               kInf,
                               -kInf,
                               0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.5,
                               2.0,
                               3.0,
                               10.0,
                               11.0,
                               21.0,
                               100.0,
                               1e-300,
                               std::numeric_limits<double>::denorm_min(),
                               -1e-300,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               32767.0,
                               32768.0,
                               -32768.0,
                               -32769.0,
                               65536.0,
                               2147483647.0,
                               2147483648.0,
                               -2147483649.0,
                               9.3e18,
                               -9.3e18,
                               1e6,
                               1e9,
                               0.999999,
                               1.000001};
constexpr std::size_t kSpecialCount = sizeof kSpecial / sizeof kSpecial[0];

// The mode fields that switch on the log files (11, 21): logging stays off,
// so that a run does not fill the folder with rotated logs.
bool SwitchesLogOn(int job, std::size_t field, double value) {
    const bool modeField =
        (job == 0 && field == JOBHUM_EDITION) || (job == 3 && field == 29) || (job == 4 && field == 19);
    return modeField && (value == 11.0 || value == 21.0);
}

// Types of slot 0 that are neither a number nor a text: read by their first
// 16 bits.
constexpr VARTYPE kOtherTypes[] = {VT_EMPTY, 1, 4, 11, 17, 18, 19, 20, 0x4002, 0xFFFF};
constexpr std::size_t kOtherTypeCount = sizeof kOtherTypes / sizeof kOtherTypes[0];

// The fetch index from a type byte (modulo 5: VT_I2, VT_I4, VT_R8 holding
// the 16-bit value, VT_R8 of any bit pattern, another type) and eight value
// bytes.  Never a text: there is nothing to free.
VARIANT IndexOf(uint8_t type, const uint8_t* bytes) {
    VARIANT v;
    VariantInit(&v);
    std::memcpy(&v.llVal, bytes, sizeof v.llVal);
    int16_t low;
    std::memcpy(&low, bytes, sizeof low);
    switch (type % 5) {
    case 0:
        v.vt = VT_I2;
        v.iVal = low;
        break;
    case 1:
        v.vt = VT_I4;
        std::memcpy(&v.lVal, bytes, sizeof v.lVal);
        break;
    case 2:
        v.vt = VT_R8;
        v.dblVal = low;
        break;
    case 3: v.vt = VT_R8; break;
    default: v.vt = kOtherTypes[(type / 5) % kOtherTypeCount]; break;
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quorvel_fuzz::UsePrivateCatalogue(argc, argv, "quorvel-fuzz-jobs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    const int job = data[0] % 5;
    const VARIANT index = IndexOf(data[1], data + 2);
    data += 10;
    size -= 10;

    const std::span<const double> record = quorvel_fuzz::JobRecord(job);
    const std::size_t fields = record.size();
    std::vector<double> input(record.begin(), record.end());
    while (size >= 2) {
        const std::size_t field = data[0] % fields;
        const uint8_t kind = data[1];
        data += 2;
        size -= 2;
        double value;
        if (kind < kSpecialCount) {
            value = kSpecial[kind];
        } else if (kind < 0x80) {
            value = static_cast<double>(static_cast<int>(kind) - 0x50);  // small integers -45 .. 47
        } else if (kind < 0xC0) {
            value = input[field] * (static_cast<int>(kind) - 0xA0) / 8.0;  // a scaled realistic value
        } else {
            if (size < sizeof value) break;
            std::memcpy(&value, data, sizeof value);  // any bit pattern
            data += sizeof value;
            size -= sizeof value;
        }
        if (!SwitchesLogOn(job, static_cast<std::size_t>(field), value)) input[field] = value;
    }

    const quorvel_fuzz::InCatalogue inCatalogue;
    quorvel_fuzz::RunJob(job, input.data(), index);
    return 0;
}
