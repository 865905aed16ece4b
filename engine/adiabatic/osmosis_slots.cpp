// The reverse-osmosis set on the result lists of the atomiser and rack jobs.
#include "engine/adiabatic/osmosis_slots.h"

#include "engine/core/fixed_text.h"
#include "engine/core/rounding.h"

namespace {

// First slot of the dimension blocks: three blocks of six slots each, so they run 318..335 (block
// 2 starts at 318 + 12 = 330).
constexpr int kSlotDims = 318;

}  // namespace

void WriteOsmosisSet(SlotArray<400>& slots, const SistemaOsmosiInversa& set) {
    // Each item takes two adjacent slots: its code as text, then its quantity rounded to two
    // decimals. For example, k = 1 writes slots 302 and 303.
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
        slots[kOsmosisSlot + 2 * k] = SlotValue::Text(FixedText(set.items[k].code));
        slots[kOsmosisSlot + 2 * k + 1] = SlotValue::Number(RoundTo(set.items[k].qty, 2));
    }
    // Each of the three dims entries fills six slots in a fixed order, with supply as the only
    // text.
    for (int b = 0; b < 3; ++b) {
        const SistemaOsmosiInversa::Dims& d = set.dims[b];
        const int base = kSlotDims + 6 * b;
        slots[base] = SlotValue::Number(RoundTo(d.width, 2));
        slots[base + 1] = SlotValue::Number(RoundTo(d.height, 2));
        slots[base + 2] = SlotValue::Number(RoundTo(d.depth, 2));
        slots[base + 3] = SlotValue::Number(RoundTo(d.weight, 2));
        slots[base + 4] = SlotValue::Text(FixedText(d.supply));
        slots[base + 5] = SlotValue::Number(RoundTo(d.power, 2));
    }
}
