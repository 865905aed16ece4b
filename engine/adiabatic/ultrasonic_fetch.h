// The ultrasonic result row (VibraluneRisRow) of GetRisVibralune.
#pragma once

#include <cstddef>

#include "engine/core/slot_value.h"
#include "engine/core/ultrasonic_result.h"
#include "quorvel.h"

using VibraluneRisRow = SlotArray<QUORVEL_ROW_RESULT_SIZE>;

// Row `index` of the chosen result laid out with the discount (per cent):
// the row's own values, the values of the whole result on row 0 only, and
// the prices only when the row is priced (its price is not -3).
VibraluneRisRow LayOutVibraluneRow(const resultVibralune& result, std::size_t index, double discount);
