// The exported functions of the library and the frame around the compute
// functions: module-state switch, one catch-all handler, and its two codes.
#include "engine/core/engine.h"
#include "engine/core/frame.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/value_arrays.h"
#include "engine/distributor/distributor.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"


extern "C" {

// Unlike the other exports, this one does not use Framed: on an exception it still copies whatever
// the job wrote into its sheet, and it puts the code in the status slot. A null results array
// returns the exception code at once.
QUORVEL_API int StartJobHum(const double* input, VARIANT* results, void* /*reserved*/) {
    if (!results) return QUORVEL_ERR_EXCEPTION;
    platform::ModuleStateScope moduleState;
    // The sheet is declared outside the try so that the handler can still reach it.
    JobHumRis sheet;
    try {
        InitSlots(results, QUORVEL_JOBHUM_RESULT_SIZE);
        RequireRecord(input);
        // Edition 11 turns on both the engine trace and the job log, and 21 turns on the trace
        // log; InitVarJobHum later stores the same field in m_nEdition.
        const double mode = input[JOBHUM_EDITION];
        theEngine.m_bTrace = mode == 11.0;
        g_bJobLog = mode == 11.0;
        g_bTraceLog = mode == 21.0;
        const int status = InitVarJobHum(theEngine, input);
        // The status is kept as a number while the slot stays untyped.
        results[JOBHUM_RIS_STATUS].dblVal = status;
        // On a failed start nothing is computed; the caller finds the status in its slot.
        if (status != 0) return 0;
        theEngine.CalcJobHum(sheet);
        WriteSlots(sheet.data(), sheet.size(), results);
        WriteJobLog("Init");
        platform::SetNumber(results[JOBHUM_RIS_ERRORNUMBER], theEngine.m_nError);
        // 1 only when the job finished without an error number.
        return theEngine.m_nError == 0 ? 1 : 0;
    } catch (...) {
        // The code is read before the sheet is rewritten, so the system error it tests is the one
        // left by the failing call.
        const int code = FrameExceptionCode();
        // What the job wrote before the exception stays written.
        try {
            WriteSlots(sheet.data(), sheet.size(), results);
        } catch (...) {
        }
        platform::SetNumber(results[JOBHUM_RIS_STATUS], code);
        return 0;
    }
}

// Returns the negated init status, then the negated error number, else the number of steam
// results; an exception gives the frame code.
QUORVEL_API int ClIsotherm(const double* input) {
    return Framed([&] {
        RequireRecord(input);
        // Boxes only when field 29 is exactly 1; this is separate from the m_bTrace that
        // InitVarIsotherm sets.
        const RecordTrace trace(input[29]);
        trace.Box("INIT VAR");
        const int status = theEngine.InitVarIsotherm(input);
        if (status != 0) return -status;
        trace.Box("INIT CALC");
        theEngine.CalcIsotherm();
        trace.Box("END CALC");
        if (theEngine.m_nError != 0) return -static_cast<int>(theEngine.m_nError);
        return static_cast<int>(theEngine.m_arSteamResults.size());
    });
}

QUORVEL_API int ClRivalume(const double* input, VARIANT* results) {
    return Framed([&] {
        // results is checked before input and, in the shown code, only cleared here; the solutions
        // are read back one at a time through GetRisRivalume.
        RequireRecord(results);
        InitSlots(results, QUORVEL_RIVALUME_RESULT_SIZE);
        RequireRecord(input);
        const RecordTrace trace(input[29]);
        trace.Box("INIT VAR");
        const int status = theEngine.InitVarRivalume(input);
        if (status != 0) return -status;
        trace.Box("INIT CALC");
        theEngine.CalcRivalume();
        trace.Box("END CALC");
        if (theEngine.m_nError != 0) return -static_cast<int>(theEngine.m_nError);
        return static_cast<int>(theEngine.m_arRivalumeResults.size());
    });
}

QUORVEL_API int ClVibralune(const double* input) {
    return Framed([&] {
        RequireRecord(input);
        const RecordTrace trace(input[19]);
        trace.Box("INIT VAR");
        const int status = theEngine.InitVarVibralune(input);
        if (status != 0) return -status;
        trace.Box("INIT CALC");
        theEngine.CalcVibralune();
        trace.Box("END CALC");
        // This check comes before m_nError, so a run that stores no result returns the exception
        // code rather than its error number.
        if (theEngine.m_arVibraluneResult.empty()) return QUORVEL_ERR_EXCEPTION;
        if (theEngine.m_nError != 0) return -static_cast<int>(theEngine.m_nError);
        // The count is the number of combinations of the first result only.
        return static_cast<int>(theEngine.m_arVibraluneResult[0].combinations.size());
    });
}

QUORVEL_API int COMPUTE_QVEN(const char* request, char* response, int capacity) {
    return Framed([&] { return CalcQVENJson(request, response, capacity); });
}

// The price list is loaded only while the map is still empty, so later calls reuse it; text is
// ignored.
QUORVEL_API int InitDLL(const char* /*text*/) {
    return Framed([&] {
        if (g_mapPrice.empty()) LoadGlobalPriceList();
        return 0;
    });
}

// p is ignored and 0 is always returned.
QUORVEL_API int FreeString(void* /*p*/) { return 0; }

}  // extern "C"
