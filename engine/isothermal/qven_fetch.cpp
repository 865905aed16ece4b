// GetRisQVEN: one stored distributor solution.
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/value_arrays.h"
#include "quorvel.h"

extern "C" QUORVEL_API int GetRisQVEN(VARIANT* row) {
    if (!row) return 0;
    BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, theEngine.m_arSteamResults.size());
    return 0;  // no steam solutions are stored by this build
}
