// The fetch functions: copy one stored solution into the caller's array.
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/value_arrays.h"
#include "platform/variant.h"
#include "quorvel.h"

namespace {

// Common start of every fetch: read the wanted index from slot 0, empty
// the whole array, and check the index against the number stored.
// Returns the index, or -1 when there is no such solution.
int BeginFetch(VARIANT* row, std::size_t slots, std::size_t stored) {
    const short index = platform::ReadShortBits(row[0]);
    InitSlots(row, slots);
    if (index < 0 || static_cast<std::size_t>(index) >= stored) return -1;
    return index;
}

}  // namespace

extern "C" {

QUORVEL_API int GetRisRivalume(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_RIVALUME_RESULT_SIZE, theEngine.m_arRivalumeResults.size());
    if (index < 0) return 0;
    const RIVALUMERis& stored = theEngine.m_arRivalumeResults[static_cast<std::size_t>(index)];
    WriteSlots(stored.slot.data(), stored.slot.size(), row);
    return 1;
}

QUORVEL_API int GetRisVibralune(VARIANT* row) {
    if (!row) return 0;
    const std::size_t rows =
        theEngine.m_arVibraluneResult.empty() ? 0 : theEngine.m_arVibraluneResult[0].rows.size();
    BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, rows);
    return 0;  // no ultrasonic rows are stored by this build
}

QUORVEL_API int GetRisIsotherm(VARIANT* row) {
    if (!row) return 0;
    BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, theEngine.m_arSteamResults.size());
    return 0;  // no steam solutions are stored by this build
}

QUORVEL_API int GetRisQVEN(VARIANT* row) {
    if (!row) return 0;
    BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, theEngine.m_arSteamResults.size());
    return 0;  // no steam solutions are stored by this build
}

}  // extern "C"
