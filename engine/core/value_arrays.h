// Moving typed slots into a caller's value array.
#pragma once

#include <cstddef>

#include "engine/core/slot_value.h"
#include "quorvel.h"

// Writes one slot (new text for a text slot); an empty slot is left as it is.
void WriteSlot(const SlotValue& value, VARIANT& out);
// Writes every non-empty slot of values into out[0..count).
void WriteSlots(const SlotValue* values, std::size_t count, VARIANT* out);
// Sets every slot to VT_EMPTY without releasing what it held.
void InitSlots(VARIANT* out, std::size_t count);

// Common start of every fetch: reads the wanted index from slot 0 (a VT_I2
// or VT_I4 value, a whole VT_R8 number, else the first 16 bits of the
// value), empties the whole array, and checks the index against the number
// stored.  Returns the index, or -1 when there is no such solution.
int BeginFetch(VARIANT* row, std::size_t slots, std::size_t stored);
