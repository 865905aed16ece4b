// The reverse-osmosis set on the result lists of the atomiser and rack jobs,
// which share one layout for it.
#pragma once

#include "engine/core/records.h"
#include "engine/core/slot_value.h"

// The first slot of the set: item k has its code in kOsmosisSlot + 2k and its
// quantity in kOsmosisSlot + 2k + 1.
inline constexpr int kOsmosisSlot = 300;

// Writes the set into slots 300..335: the nine items as code and quantity
// pairs (300..317), then width, height, depth, weight, supply and power of
// the production unit and the two storage tanks (318..335).
void WriteOsmosisSet(SlotArray<400>& slots, const SistemaOsmosiInversa& set);
