// GetRisVibralune: one row of the chosen ultrasonic result.
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/value_arrays.h"
#include "quorvel.h"

extern "C" QUORVEL_API int GetRisVibralune(VARIANT* row) {
    if (!row) return 0;
    const std::size_t rows =
        theEngine.m_arVibraluneResult.empty() ? 0 : theEngine.m_arVibraluneResult[0].rows.size();
    BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, rows);
    return 0;  // no ultrasonic rows are stored by this build
}
