// Library-wide objects.  They are all defined in globals.cpp, in the order
// in which they must be built when the library loads; they are destroyed in
// the reverse order when it unloads.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/records.h"

// The library's application object; it adds nothing to the framework's.
class CBrumoraDLLApp {
public:
    CBrumoraDLLApp() = default;
};

extern std::vector<valbackpressureinfo> g_arBackPressure;
extern PriceMap g_mapPrice;
extern PriceMap g_mapWeight;
// 16 pairs of inlet-kit codes: entry 2 i is the standard kit of type i,
// entry 2 i + 1 its variant.
extern std::array<std::string, 32> g_strInletKitCodes;
extern std::string g_strLastError;
extern std::vector<valfinfo> g_arValves;
// Key path of a solution leaf -> slot code (n >= 1: number slot n; n <= 0:
// text slot -n), ordered by key path.
extern std::map<std::string, int> g_mapJsonTemplate;
extern CSelectionEngine theEngine;
extern CBrumoraDLLApp theApp;

extern double g_dQvenDiscount;  // %, pricing setting of GetRisQVEN
extern int g_bJobLog;           // WriteJobLog writes
extern int g_bTraceLog;         // CSelectionEngine::WriteTraceLog writes

// The 32 inlet-kit codes of the catalogue (inlet_kit_codes.cpp).
extern const std::array<const char*, 32> kInletKitCodes;

// A discount percentage from an environment setting: 0 when unset, not a
// number, or outside 0..100.
double ReadDiscountSetting(const char* variable);
