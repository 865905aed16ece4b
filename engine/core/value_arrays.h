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
