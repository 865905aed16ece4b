// Rows of an ultrasonic candidate: composition of one row group from the
// search arrays, the support-structure lookup and the fit of the rows in the
// chamber.
#include <cstdio>
#include <string>

#include "engine/adiabatic/ultrasonic_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"

namespace vibralune {

// Each spacing takes the engine's own setting when it is above 0 and otherwise a catalogue
// default, so 0 or a negative setting never yields a spacing of 0. The unit spacing and the side
// margin have separate defaults for a chamber with the support structure (m_nSupportStructure ==
// 1); the row spacing has a single default.
Spacing EffectiveSpacing(const CSelectionEngine& engine) {
    const bool structure = engine.m_nSupportStructure == 1;
    Spacing s;
    s.unit = engine.m_nModuleSpacing > 0 ? engine.m_nModuleSpacing
             : structure                 ? kUnitSpacingWithStructure
                                         : kUnitSpacing;
    s.side = engine.m_nSideMargin > 0 ? engine.m_nSideMargin : structure ? kSideMarginWithStructure : kSideMargin;
    s.row = engine.m_nRowSpacing > 0 ? engine.m_nRowSpacing : kRowSpacing;
    return s;
}

// Returns kNoPriceList when the engine has no price list at all. A code the list lacks returns
// kPriceNotListed unchanged, so that marker is never multiplied by qty. Otherwise the result is
// unit price times qty, rounded to 2 decimals when round is set.
double ListPrice(const CSelectionEngine& engine, const std::string& code, double qty, bool round) {
    if (engine.m_mapPrice.empty()) return kNoPriceList;
    const double price = engine.GetPrice(code);
    if (price == kPriceNotListed) return kPriceNotListed;
    const double total = price * qty;
    return round ? RoundTo(total, 2) : total;
}

// The bounds are inclusive: a height equal to kHeightClass1Max is class 1, and only heights above
// kHeightClass2Max reach class 3.
int HeightClass(double chamberHeight) {
    if (chamberHeight <= kHeightClass1Max) return 1;
    if (chamberHeight <= kHeightClass2Max) return 2;
    return 3;
}

// The size number is printed with at least two digits (size 7 gives "07"); snprintf cuts the text
// to the 32-byte buffer instead of writing past it.
std::string UnitCode(int sizeNumber) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d%s", kUnitPrefix, sizeNumber, kUnitEnding);
    return buffer;
}

// Height class and row count are printed with %d, so a value of 10 or more widens the code by one
// character; the code must equal a catalogue code for FindSupportStructure to find it.
std::string StructureCode(int sizeNumber, int heightClass, int rows) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%02d%c0%d%d00", kStructurePrefix, sizeNumber, kStructureLetter, heightClass,
                  rows);
    return buffer;
}

std::string EditionCode(int boardSize, char kindLetter, int voltage) {
    char buffer[32];
    // Only kVoltage110 selects '1'; every other voltage gets kSupplyLetter230.
    std::snprintf(buffer, sizeof buffer, "%s%02d%c%c0000", kEditionPrefix, boardSize, kindLetter,
                  voltage == kVoltage110 ? '1' : kSupplyLetter230);
    return buffer;
}

}  // namespace vibralune

using namespace vibralune;

void ResetVibraluneArrays(SearchArray& sizeIndex, SearchArray& perRow, SearchArray& rows, SearchArray& units) {
    // -1 is the empty mark that BuildVibraluneRows skips.
    for (int k = 0; k < kGroups; ++k) sizeIndex[k] = perRow[k] = rows[k] = units[k] = -1;
}

namespace {

// Only A to Z are folded, whatever the locale.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Strings of different length never match; otherwise "ab1" equals "AB1".
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (AsciiLower(a[k]) != AsciiLower(b[k])) return false;
    return true;
}

}  // namespace

// Linear scan where the first case-insensitive match fills all four outputs. Without a match the
// outputs are not written, so callers must have initialised them. The same table also serves the
// edition codes.
bool CSelectionEngine::FindSupportStructure(const std::string& code, int& length, int& height, int& width,
                                            double& weight) const {
    for (const VibraluneSupportStructure& row : m_arSupportStructures) {
        if (!EqualIgnoringCase(row.code, code)) continue;
        length = row.length;
        height = row.height;
        width = row.width;
        weight = row.weight;
        return true;
    }
    return false;
}

// Entry g of the four arrays describes one row group: index into sizes, units per row, rows and
// unit count.
void CSelectionEngine::BuildVibraluneRows(const SizeTable& sizes, const SearchArray& sizeIndex,
                                          const SearchArray& perRow, const SearchArray& rows, const SearchArray& units,
                                          resultVibralune& candidate) const {
    const bool priced = !m_mapPrice.empty();
    for (int g = 0; g < kGroups; ++g) {
        const int i = sizeIndex[g];
        // -1 marks an empty entry; nothing outside the table is read.
        if (i < 0 || i >= kSizeCount) continue;
        const UnitSize& size = sizes[i];

        VibraluneCombination row;
        // Reset gives every field not set below (quantities, sizes and prices of the parts not
        // found) its starting value.
        row.Reset();
        row.sizeIndex = i;
        CopyFixed(row.code, UnitCode(size.sizeNumber));
        row.nominalCapacity = size.capacity;
        row.length = size.length;
        row.height = size.height;
        row.width = size.width;
        row.weight = size.weight;
        row.perRow = perRow[g];
        row.rows = rows[g];
        row.qty = units[g];

        // Any voltage other than kVoltage110 uses the 230 columns.
        const bool low = m_nVoltage == kVoltage110;
        CopyFixed(row.supply, low ? kSupply110 : kSupply230);
        row.current = low ? size.current110 : size.current230;
        row.power = low ? size.power110 : size.power230;

        if (m_nSupportStructure == 1) {
            CopyFixed(row.structureCode, StructureCode(size.sizeNumber, HeightClass(m_dHeight), row.rows));
            // The structure quantity is set to perRow only when the composed code is in the table.
            if (FindSupportStructure(FixedText(row.structureCode), row.structureLength, row.structureHeight,
                                     row.structureWidth, row.structureWeight))
                row.structureQty = row.perRow;
        }

        CopyFixed(row.marvetCode, EditionCode(size.boardSize, kMarvetLetter, m_nVoltage));
        // The same table holds the edition parts, each counted once per group when its code is
        // found.
        if (FindSupportStructure(FixedText(row.marvetCode), row.marvetLength, row.marvetHeight, row.marvetWidth,
                                 row.marvetWeight))
            row.marvetQty = 1;
        CopyFixed(row.orvanCode, EditionCode(size.boardSize, kOrvanLetter, m_nVoltage));
        if (FindSupportStructure(FixedText(row.orvanCode), row.orvanLength, row.orvanHeight, row.orvanWidth,
                                 row.orvanWeight))
            row.orvanQty = 1;

        row.boardQty = 1;
        CopyFixed(row.boardCode, kBoardCode);

        // Only the unit and structure prices are looked up; the edition and board prices keep this
        // start value of 0 with a price list, or kNoPriceList without one.
        const double start = priced ? 0 : kNoPriceList;
        row.price = row.structurePrice = row.marvetPrice = row.orvanPrice = row.boardPrice = start;
        if (priced) {
            if (row.structureQty > 0)
                row.structurePrice = ListPrice(*this, FixedText(row.structureCode), row.structureQty, true);
            if (row.qty > 0) row.price = ListPrice(*this, FixedText(row.code), row.qty, true);
        }
        // A group with qty of 0 or less is dropped even when its size index is valid.
        if (row.qty > 0) candidate.combinations.push_back(row);
    }
}

bool CSelectionEngine::FitsVibraluneRows(const resultVibralune& candidate) const {
    const std::vector<VibraluneCombination>& groups = candidate.combinations;
    // A candidate without rows never fits.
    if (groups.empty()) return false;
    const Spacing spacing = EffectiveSpacing(*this);
    double rowWidth = 0;
    double tallest = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const VibraluneCombination& row = groups[g];
        // A group takes perRow lengths plus perRow - 1 gaps, and each later group adds one more
        // gap. For example, two groups of 3 units of length 400 with spacing 50 give 1300 + 50 +
        // 1300 = 2650.
        rowWidth += static_cast<double>(row.perRow) * row.length + (static_cast<double>(row.perRow) - 1) * spacing.unit;
        if (g > 0) rowWidth += spacing.unit;
        if (row.height > tallest) tallest = row.height;
    }
    // The height stacks the tallest unit of any group, using the row count of the last group only.
    const double lastRows = groups.back().rows;
    const double height = lastRows * tallest + (lastRows - 1) * spacing.row;
    // Both tests are strict: a chamber exactly as wide as the rows plus both side margins does not
    // fit.
    return m_dWidth > rowWidth + 2 * spacing.side && m_dHeight > height + kHeightAllowance;
}
