// Conversion rules of the input records' integer fields.
#pragma once

#include <cstdint>

// Truncates toward zero to a 32-bit signed integer; a value outside that
// range, or not a number, gives -2147483648.
int32_t TruncateToInt(double value);
// The low 16 bits of an integer, as a short field keeps them.
short LowShort(int32_t value);
inline short TruncateToShort(double value) { return LowShort(TruncateToInt(value)); }
