// Conversion rules of the input records' integer fields.
#pragma once

#include <cstdint>

// True when value truncated toward zero lies in the 32-bit signed range
// (false for NaN).
inline bool FitsInt32(double value) { return value > -2147483649.0 && value < 2147483648.0; }
// Truncates toward zero to a 32-bit signed integer; a value outside that
// range, or not a number, gives -2147483648.
int32_t TruncateToInt(double value);
// The low 16 bits of an integer, as a short field keeps them.
short LowShort(int32_t value);
inline short TruncateToShort(double value) { return LowShort(TruncateToInt(value)); }
