// Construction, reset and copying of the ultrasonic result records.
#include <cmath>
#include <cstring>

#include "engine/core/ultrasonic_result.h"

// Clears the nested reverse-osmosis set, then every field of the group; the memsets zero each
// character field over its whole length, so no earlier text survives behind the terminator when a
// reset row is later copied whole.
void VibraluneCombination::Reset() {
    osmosi.Reset();
    sizeIndex = -1;
    std::memset(code, 0, sizeof code);
    qty = -1;
    rows = -1;
    perRow = -1;
    nominalCapacity = 0;
    current = 0;
    power = 0;
    length = height = width = 0;
    weight = 0;
    std::memset(supply, 0, sizeof supply);
    price = 0;
    std::memset(structureCode, 0, sizeof structureCode);
    structureLength = structureHeight = structureWidth = 0;
    structureWeight = 0;
    structureQty = 0;
    structurePrice = 0;
    std::memset(marvetCode, 0, sizeof marvetCode);
    marvetLength = marvetHeight = marvetWidth = 0;
    marvetWeight = 0;
    marvetQty = 0;
    marvetPrice = 0;
    std::memset(orvanCode, 0, sizeof orvanCode);
    orvanLength = orvanHeight = orvanWidth = 0;
    orvanWeight = 0;
    orvanQty = 0;
    orvanPrice = 0;
    std::memset(boardCode, 0, sizeof boardCode);
    boardQty = 0;
    boardPrice = 0;
}

// Leaves combinations empty and zeroes the nine module kinds through the accessors, so one loop
// covers all twenty-seven module fields.
resultVibralune::resultVibralune()
    : mixedSizes(0),
      load(0),
      efficiency(0),
      water(0),
      bracketsQty(0),
      bracketsPrice(0),
      separatorQty(0),
      separatorPrice(0),
      separatorLength(0),
      separatorHeight(0),
      separatorPressureDrop(0) {
    std::memset(bracketsCode, 0, sizeof bracketsCode);
    std::memset(separatorCode, 0, sizeof separatorCode);
    for (int k = 0; k < kModuleKinds; ++k) {
        ModuleQty(k) = 0;
        // sizeof(CodeField) is the full 20 bytes of the referenced code array.
        std::memset(ModuleCode(k), 0, sizeof(CodeField));
        ModulePrice(k) = 0;
    }
}

namespace {

using R = resultVibralune;
// Pointer-to-member tables that map kind k to its named field; the order must follow the header's
// kind order, e.g. a 4x4 module is (4 - 3) x 3 + (4 - 3) = 4, and entry 4 is moduleQty44.
constexpr int R::*kQty[R::kModuleKinds] = {&R::moduleQty33, &R::moduleQty34, &R::moduleQty35,
                                           &R::moduleQty43, &R::moduleQty44, &R::moduleQty45,
                                           &R::moduleQty53, &R::moduleQty54, &R::moduleQty55};
constexpr R::CodeField R::*kCode[R::kModuleKinds] = {&R::moduleCode33, &R::moduleCode34, &R::moduleCode35,
                                                     &R::moduleCode43, &R::moduleCode44, &R::moduleCode45,
                                                     &R::moduleCode53, &R::moduleCode54, &R::moduleCode55};
constexpr double R::*kPrice[R::kModuleKinds] = {&R::modulePrice33, &R::modulePrice34, &R::modulePrice35,
                                                &R::modulePrice43, &R::modulePrice44, &R::modulePrice45,
                                                &R::modulePrice53, &R::modulePrice54, &R::modulePrice55};

}  // namespace

// k indexes the nine-entry tables directly, so it must lie in 0..kModuleKinds - 1.
int& resultVibralune::ModuleQty(int k) { return this->*kQty[k]; }
int resultVibralune::ModuleQty(int k) const { return this->*kQty[k]; }
resultVibralune::CodeField& resultVibralune::ModuleCode(int k) { return this->*kCode[k]; }
const resultVibralune::CodeField& resultVibralune::ModuleCode(int k) const { return this->*kCode[k]; }
double& resultVibralune::ModulePrice(int k) { return this->*kPrice[k]; }
double resultVibralune::ModulePrice(int k) const { return this->*kPrice[k]; }

// An empty row list gives 0; the sum is kept in long long.
long long resultVibralune::Units() const {
    long long units = 0;
    for (const VibraluneCombination& row : combinations) units += row.qty;
    return units;
}

// Each capacity is scaled to tenths and rounded to an integer before the multiplication, so the
// total is an exact integer: 3 units of 12.5 kg/h give 3 x llround(125.0) = 375 tenths, that is
// 37.5 kg/h.
long long resultVibralune::CapacityTenths() const {
    long long tenths = 0;
    for (const VibraluneCombination& row : combinations)
        tenths += static_cast<long long>(row.qty) * std::llround(row.nominalCapacity * 10);
    return tenths;
}
