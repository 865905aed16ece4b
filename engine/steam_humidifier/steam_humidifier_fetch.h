// The steam humidifier result row (IsothermRisRow) of GetRisIsotherm.
#pragma once

#include "engine/core/slot_value.h"
#include "engine/core/steam_result.h"
#include "quorvel.h"

class CSelectionEngine;

using IsothermRisRow = SlotArray<QUORVEL_ROW_RESULT_SIZE>;

// One stored steam solution laid out as a steam humidifier solution, with
// the engine's discount and price list, the blanking of distributor-only
// jobs and the total (slot 29) last.
IsothermRisRow LayOutIsothermRow(const CSelectionEngine& e, const QVENModels& m);
