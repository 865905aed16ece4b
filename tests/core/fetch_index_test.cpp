// The wanted solution of a fetch, slot 0 of the caller's array, read by the
// slot's type: a VT_I2 or VT_I4 value and a whole VT_R8 number as their
// number; any other value by its first 16 bits, as a signed integer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/sample_steam_job.h"

namespace {

using Fetch = int (*)(VARIANT*);

// A fetched row as comparable texts ("" for an empty slot); rc is the
// fetch's result.
struct Fetched {
    int rc = 0;
    std::vector<std::string> slots;
};

Fetched FetchWith(Fetch fetch, const VARIANT& index) {
    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (VARIANT& s : row) VariantInit(&s);
    row[0] = index;
    Fetched out;
    out.rc = fetch(row);
    for (VARIANT& s : row) {
        switch (s.vt) {
        case VT_R8: out.slots.push_back("n" + std::to_string(s.dblVal)); break;
        case VT_I2: out.slots.push_back("i" + std::to_string(s.iVal)); break;
        case VT_BSTR: out.slots.push_back("t" + platform::BstrToAnsi(s.bstrVal)); break;
        default: out.slots.push_back(s.vt == VT_EMPTY ? "" : "?"); break;
        }
        VariantClear(&s);
    }
    return out;
}

// Slot-0 values of each type.
VARIANT Raw(VARTYPE type, int64_t bits) {
    VARIANT v;
    v.vt = type;
    v.llVal = bits;
    return v;
}
VARIANT Short(short n) {
    VARIANT v{};
    platform::SetShort(v, n);
    return v;
}
VARIANT Long(int32_t n) {
    VARIANT v = Raw(VT_I4, 0);
    v.lVal = n;
    return v;
}
VARIANT Double(double d) {
    VARIANT v{};
    platform::SetNumber(v, d);
    return v;
}

}  // namespace

// After a steam humidifier job with 8 solutions.
TEST(FetchIndex, ReadByTheTypeOfSlotZero) {
    const quorvel_test::SampleSteamJob job("quorvel-fetchindex");
    ASSERT_EQ(job.result, 8);

    constexpr int kNone = -1;
    struct Case {
        const char* what;
        VARIANT index;
        int expected;  // solution fetched, kNone for none
    };
    const Case cases[] = {
        {"VT_I2 1", Short(1), 1},
        {"VT_I2 -1", Short(-1), kNone},
        {"VT_I4 1", Long(1), 1},
        {"VT_I4 7", Long(7), 7},
        {"VT_I4 8", Long(8), kNone},
        {"VT_I4 -1", Long(-1), kNone},
        {"VT_I4 65537 (low 16 bits 1)", Long(65537), kNone},
        {"VT_R8 1.0", Double(1.0), 1},
        {"VT_R8 7.0", Double(7.0), 7},
        {"VT_R8 -0.0", Double(-0.0), 0},
        {"VT_R8 8.0", Double(8.0), kNone},
        {"VT_R8 -1.0", Double(-1.0), kNone},
        {"VT_R8 65537.0", Double(65537.0), kNone},
        {"VT_R8 1e300", Double(1e300), kNone},
        // Not a whole number: the first 16 bits, as for any other value.
        {"VT_R8 1.5 (first 16 bits 0)", Double(1.5), 0},
        {"VT_R8 -inf (first 16 bits 0)", Double(-std::numeric_limits<double>::infinity()), 0},
        {"VT_R8 NaN with first 16 bits 3", Raw(VT_R8, 0x7ff8000000000003LL), 3},
        {"VT_EMPTY with first 16 bits 2", Raw(VT_EMPTY, 0x7777000000000002LL), 2},
        {"VT_BSTR with first 16 bits -1", Raw(VT_BSTR, 0x1ffffLL), kNone},
    };
    for (const Fetch fetch : {GetRisIsotherm, GetRisQVEN}) {
        for (const Case& c : cases) {
            const Fetched got = FetchWith(fetch, c.index);
            if (c.expected == kNone) {
                EXPECT_EQ(got.rc, 0) << c.what;
                EXPECT_EQ(got.slots, std::vector<std::string>(QUORVEL_ROW_RESULT_SIZE)) << c.what;
                continue;
            }
            const Fetched wanted = FetchWith(fetch, Short(static_cast<short>(c.expected)));
            ASSERT_EQ(wanted.rc, 1) << c.what;
            EXPECT_EQ(got.rc, 1) << c.what;
            EXPECT_EQ(got.slots, wanted.slots) << c.what;
        }
    }
    // The solutions differ, so each case above named the one it fetched.
    EXPECT_NE(FetchWith(GetRisIsotherm, Short(0)).slots, FetchWith(GetRisIsotherm, Short(1)).slots);
    EXPECT_NE(FetchWith(GetRisIsotherm, Short(0)).slots, FetchWith(GetRisIsotherm, Short(7)).slots);
}
