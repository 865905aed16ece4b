// GetRisRivalume: one stored rack solution into the caller's 400 values.
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/value_arrays.h"
#include "quorvel.h"

extern "C" QUORVEL_API int GetRisRivalume(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_RIVALUME_RESULT_SIZE, theEngine.m_arRivalumeResults.size());
    if (index < 0) return 0;
    const RIVALUMERis& stored = theEngine.m_arRivalumeResults[static_cast<std::size_t>(index)];
    WriteSlots(stored.slot.data(), stored.slot.size(), row);
    return 1;
}
