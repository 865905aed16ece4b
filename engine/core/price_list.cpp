#include "engine/core/price_list.h"

#include "engine/core/engine.h"
#include "engine/core/globals.h"

bool IsPlaceholderCode(const std::string& code) {
    return code.empty() || code == "NO INLET KIT AVAILABLE" || code == "ALREADY INCLUDED IN VALVE ASSEMBLY" ||
           code == "CONTACT TAVEX" || code == "NOT USED" || code == "N.A.";
}

int DecryptPriceFile(const std::string&, const std::string&, const std::string&) { return 0; }
void SetLastErrorText(const std::string& message) { g_strLastError = message; }
bool LoadGlobalPriceList() { return false; }
double GetGlobalPrice(const std::string&) { return kPriceNotListed; }
double GetGlobalWeight(const std::string&) { return 0; }
bool CSelectionEngine::LoadPriceList() { return false; }
double CSelectionEngine::GetPrice(const std::string&) const { return kPriceNotListed; }
double CSelectionEngine::GetWeight(const std::string&) const { return 0; }
