/*
 * Rounds values to n decimals when the scaled value fits 32 bits, and resets result slots by their
 * current type.
 */
#include "engine/core/rounding.h"

#include <cmath>
#include <cstdint>

#include "engine/core/input_converters.h"
#include "platform/variant.h"

bool RoundToHolds(double x, int n) {
    const double s = x * std::pow(10.0, n);
    return FitsInt32(s);  // false for an infinite or NaN s too
}

double RoundTo(double x, int n) {
    if (!RoundToHolds(x, n)) return x;
    const double p = std::pow(10.0, n);
    const double s = x * p;
    int64_t i = static_cast<int32_t>(s);
    // Only a rest above one half rounds up: 1.236 at n=2 gives s near 123.6, i 123, rest 0.6, so
    // 1.24.
    if (s - static_cast<double>(i) > 0.5) i = i + 1;
    return static_cast<double>(i) / p;
}

void ResetVariantRange(short first, short last, VARIANT* slots) {
    for (int k = first; k <= last; ++k) {
        if (slots[k].vt == VT_BSTR) platform::SetText(slots[k], "");
        else platform::SetNumber(slots[k], 0);
    }
}
