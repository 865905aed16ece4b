#include "engine/core/globals.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/c_locale.h"

// Built in this order at load, destroyed in reverse at unload.  Keeping
// them in one translation unit fixes the order.
std::vector<valbackpressureinfo> g_arBackPressure;
PriceMap g_mapPrice;
PriceMap g_mapWeight;
std::array<std::string, 32> g_strInletKitCodes = [] {
    std::array<std::string, 32> codes;
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kInletKitCodes[i];
    return codes;
}();
std::string g_strLastError;
std::vector<valfinfo> g_arValves;
std::map<std::string, int> g_mapJsonTemplate;
CSelectionEngine theEngine;
CBrumoraDLLApp theApp;

double g_dQvenDiscount = 0;
int g_bJobLog = 0;
int g_bTraceLog = 0;

double ReadDiscountSetting(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return 0;
    char* end = nullptr;
    const double value = platform::StrtodC(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (!end || *end != '\0' || !std::isfinite(value) || value < 0 || value > 100) return 0;
    return value;
}

namespace {
// Start-up of the library after its objects exist: the two discount
// settings come from the environment.
struct LibraryStartup {
    LibraryStartup() {
        theEngine.m_dDiscount = ReadDiscountSetting("QUORVEL_DISCOUNT");
        g_dQvenDiscount = ReadDiscountSetting("QUORVEL_QVEN_DISCOUNT");
    }
};
const LibraryStartup g_startup;
}  // namespace
