#include "engine/core/catalogue.h"

#include "engine/core/engine.h"
#include "engine/core/globals.h"

std::string NextField(const std::string& line, int& pos, const std::string& separator) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= line.size()) return std::string();
    const std::size_t s = line.find(separator, static_cast<std::size_t>(pos));
    if (s == std::string::npos) {
        std::string rest = line.substr(static_cast<std::size_t>(pos));
        pos = static_cast<int>(line.size());
        return rest;
    }
    std::string field = line.substr(static_cast<std::size_t>(pos), s - static_cast<std::size_t>(pos));
    pos = static_cast<int>(s + separator.size());
    return field;
}

bool LoadBackPressureTable() { return false; }
bool LoadValveTable() { return false; }
valbackpressureinfo GetBackPressureInfo(int) { return {}; }
int LetterToIndex(const std::string&) { return 0; }

bool CSelectionEngine::LoadInfoColl() { return false; }
bool CSelectionEngine::LoadSupportStructures() { return false; }
bool CSelectionEngine::LoadOsmosiTables() { return false; }
bool CSelectionEngine::LoadRackModels() { return false; }
DimensioniOsmosiInversa CSelectionEngine::GetOsmosiDimensions(const std::string&) const { return {}; }
SistemaOsmosiInversa CSelectionEngine::SelectOsmosiSystem(const std::string&, double, int) const { return {}; }
