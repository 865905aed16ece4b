// Rounding of every rounded result value and price, and the reset of a
// range of result slots.
#pragma once

#include "quorvel.h"

// Rounds x to n decimals: the scaled value is truncated toward zero and
// raised by one only when the rest exceeds one half, so exactly one half and
// every negative value go toward zero.  A value whose scaled form is not
// finite or lies outside the 32-bit range is returned unchanged.
double RoundTo(double x, int n);

// True when RoundTo rounds x to n decimals, false when it would return x
// unchanged (the scaled value is not finite or lies outside the 32-bit
// range; for a positive x: x x 10^n at or above 2^31).
bool RoundToHolds(double x, int n);

// For every slot first..last (none when first > last): a text slot receives
// a new empty text, every other slot the number 0.
void ResetVariantRange(short first, short last, VARIANT* slots);
