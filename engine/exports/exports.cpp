// The exported functions of the library, every one of them here: thin
// wrappers over the typed C++ functions of the product folders.  The
// compute functions run in the frame (module-state switch, one catch-all
// handler and its two codes); the fetches run without one and move a typed
// row into the caller's value array.  Only this layer and the value-array
// helpers it calls handle VARIANT and BSTR.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/adiabatic/ultrasonic_fetch.h"
#include "engine/core/engine.h"
#include "engine/core/frame.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/value_arrays.h"
#include "engine/distributor/distributor.h"
#include "engine/distributor/distributor_bridge.h"
#include "engine/distributor/distributor_fetch.h"
#include "engine/steam_humidifier/steam_humidifier_fetch.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"

namespace {

// The steps that the fetches of typed rows share: the wanted index from
// slot 0, every slot emptied, the range check against the number stored,
// and the row that layOut(index) makes written into the caller's array.
template <std::size_t N, class LayOut>
int FetchRow(VARIANT* row, std::size_t stored, LayOut&& layOut) {
    if (!row) return 0;
    const int index = BeginFetch(row, N, stored);
    if (index < 0) return 0;
    const SlotArray<N> values = layOut(static_cast<std::size_t>(index));
    WriteSlots(values.data(), values.size(), row);
    return 1;
}

// The texts of a rack solution are handed out as shared engine strings: the
// caller must neither free nor change them.  They come from a pool that
// holds one string per distinct text and frees them only when the library
// unloads, so a text fetched once stays valid also after later rack jobs
// have replaced the stored solutions, and two fetches of the same solution
// give the same strings.  The texts of rack solutions are catalogue codes
// and supply texts, so the pool stays as small as the catalogue.
class SharedTextPool {
public:
    SharedTextPool() = default;
    SharedTextPool(const SharedTextPool&) = delete;
    SharedTextPool& operator=(const SharedTextPool&) = delete;
    ~SharedTextPool() {
        for (auto& entry : texts_) SysFreeString(entry.second);
    }

    // The pool's string of text, made on first use.
    BSTR Get(const std::string& text) {
        const auto [it, added] = texts_.try_emplace(text, nullptr);
        if (added) {
            try {
                it->second = platform::AllocBstrFromAnsi(text);
            } catch (...) {
                texts_.erase(it);
                throw;
            }
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, BSTR> texts_;
};

SharedTextPool& RackTexts() {
    static SharedTextPool pool;
    return pool;
}

// The road of the record jobs that store their solutions: the record's log
// field asks for trace boxes, the converter copies the record into the
// engine (it refuses no field: its status is always 0), the job runs, and
// finish() gives what the call returns.
template <class Finish>
int RunRecordJob(const double* input, int logField, int (CSelectionEngine::*convert)(const double*),
                 void (CSelectionEngine::*calc)(), Finish&& finish) {
    RequireRecord(input);
    const RecordTrace trace(input[logField]);
    trace.Box("INIT VAR");
    (theEngine.*convert)(input);
    trace.Box("INIT CALC");
    (theEngine.*calc)();
    trace.Box("END CALC");
    return finish();
}

// The job's error number, negated, or the number of solutions it stored.
int ErrorOrCount(std::size_t stored) {
    if (theEngine.m_nError != 0) return -static_cast<int>(theEngine.m_nError);
    return static_cast<int>(stored);
}

}  // namespace

extern "C" {

// ---- Compute functions ------------------------------------------------------

// The atomiser has a frame of its own rather than Framed: its result is the
// sheet, not the call's value.  After an exception the slots the job had
// filled are still written into the caller's sheet, the frame code (-99 or
// 11300) goes into slot 24 and the call returns 0, where Framed would return
// the code.  Its trace and logs follow the edition field (11, 21), not a log
// field of 1.
QUORVEL_API int StartJobHum(const double* input, VARIANT* results, void* /*reserved*/) {
    if (!results) return QUORVEL_ERR_EXCEPTION;
    platform::ModuleStateScope moduleState;
    JobHumRis sheet;
    try {
        InitSlots(results, QUORVEL_JOBHUM_RESULT_SIZE);
        RequireRecord(input);
        const double mode = input[JOBHUM_EDITION];
        theEngine.m_bTrace = mode == 11.0;
        g_bJobLog = mode == 11.0;
        g_bTraceLog = mode == 21.0;
        // The converter's status (always 0: it refuses no field) is kept as
        // slot 24's number while the slot stays untyped, until the job
        // writes it.
        results[JOBHUM_RIS_STATUS].dblVal = InitVarJobHum(theEngine, input);
        theEngine.CalcJobHum(sheet);
        WriteSlots(sheet.data(), sheet.size(), results);
        WriteJobLog("Init");
        platform::SetNumber(results[JOBHUM_RIS_ERRORNUMBER], theEngine.m_nError);
        return theEngine.m_nError == 0 ? 1 : 0;
    } catch (...) {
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

QUORVEL_API int ClQVEN(const double* input) {
    return Framed([&] {
        RequireRecord(input);
        return CalcQVENRecord(input);
    });
}

QUORVEL_API int ClIsotherm(const double* input) {
    return Framed([&] {
        return RunRecordJob(input, ISOTHERM_LOG, &CSelectionEngine::InitVarIsotherm, &CSelectionEngine::CalcIsotherm,
                            [] { return ErrorOrCount(theEngine.m_arSteamResults.size()); });
    });
}

QUORVEL_API int ClRivalume(const double* input, VARIANT* results) {
    return Framed([&] {
        RequireRecord(results);
        InitSlots(results, QUORVEL_RIVALUME_RESULT_SIZE);
        return RunRecordJob(input, RIVALUME_LOG, &CSelectionEngine::InitVarRivalume, &CSelectionEngine::CalcRivalume,
                            [] { return ErrorOrCount(theEngine.m_arRivalumeResults.size()); });
    });
}

QUORVEL_API int ClVibralune(const double* input) {
    return Framed([&] {
        return RunRecordJob(input, VIBRALUNE_LOG, &CSelectionEngine::InitVarVibralune, &CSelectionEngine::CalcVibralune,
                            [] {
                                // No result stored after the job: nothing to count.
                                const std::vector<resultVibralune>& chosen = theEngine.m_arVibraluneResult;
                                if (chosen.empty()) return QUORVEL_ERR_EXCEPTION;
                                return ErrorOrCount(chosen[0].combinations.size());
                            });
    });
}

QUORVEL_API int COMPUTE_QVEN(const char* request, char* response, int capacity) {
    return Framed([&] { return CalcQVENJson(request, response, capacity); });
}

QUORVEL_API int InitDLL(const char* /*text*/) {
    return Framed([&] {
        if (g_mapPrice.empty()) LoadGlobalPriceList();
        return 0;
    });
}

QUORVEL_API int FreeString(void* /*p*/) { return 0; }

// ---- Fetch functions (no frame) ---------------------------------------------

QUORVEL_API int GetRisQVEN(VARIANT* row) {
    return FetchRow<QUORVEL_ROW_RESULT_SIZE>(row, theEngine.m_arSteamResults.size(), [](std::size_t index) {
        return LayOutQVENRow(theEngine.m_arSteamResults[index], g_dQvenDiscount);
    });
}

QUORVEL_API int GetRisIsotherm(VARIANT* row) {
    return FetchRow<QUORVEL_ROW_RESULT_SIZE>(row, theEngine.m_arSteamResults.size(), [](std::size_t index) {
        return LayOutIsothermRow(theEngine, theEngine.m_arSteamResults[index]);
    });
}

QUORVEL_API int GetRisVibralune(VARIANT* row) {
    const std::vector<resultVibralune>& chosen = theEngine.m_arVibraluneResult;
    const std::size_t rows = chosen.empty() ? 0 : chosen[0].combinations.size();
    return FetchRow<QUORVEL_ROW_RESULT_SIZE>(
        row, rows, [&](std::size_t index) { return LayOutVibraluneRow(chosen[0], index, theEngine.m_dDiscount); });
}

// The stored solution's slots as they are; its texts are the pool's shared
// strings.
QUORVEL_API int GetRisRivalume(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_RIVALUME_RESULT_SIZE, theEngine.m_arRivalumeResults.size());
    if (index < 0) return 0;
    const RIVALUMERis& stored = theEngine.m_arRivalumeResults[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < stored.slot.size(); ++k) {
        const SlotValue& value = stored.slot[k];
        if (value.IsText()) {
            row[k].vt = VT_BSTR;
            row[k].bstrVal = RackTexts().Get(value.text);
        } else {
            WriteSlot(value, row[k]);
        }
    }
    return 1;
}

}  // extern "C"
