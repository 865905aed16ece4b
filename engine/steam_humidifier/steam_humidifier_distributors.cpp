// Built-in steam distributor catalogue of the steam humidifier job: the
// model tables, the count tables (distributors per humidifier size row and
// model) and the choice of a model for one humidifier unit.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/engine.h"

namespace {

// Rows: inlet diameter (mm), nominal capacity (kg/h), length (mm), length
// code (cm).  Columns: models.  Models of one diameter are contiguous and
// ordered by increasing length.
constexpr double kDistributorData[4][16] = {
    {22, 22, 22, 22, 30, 30, 30, 30, 30, 30, 30, 40, 40, 40, 40, 40},
    {4, 6, 9, 9, 5, 8, 12, 18, 18, 18, 18, 25, 35, 45, 45, 45},
    {350, 450, 600, 850, 350, 450, 600, 850, 1050, 1250, 1650, 850, 1050, 1250, 1650, 2050},
    {35, 45, 60, 85, 35, 45, 60, 85, 105, 125, 165, 85, 105, 125, 165, 205},
};

constexpr double kShortDistributorData[4][6] = {
    {22, 30, 30, 30, 30, 40},
    {4, 10, 15, 15, 15, 45},
    {300, 200, 300, 450, 600, 600},
    {30, 20, 30, 45, 60, 60},
};

// As kShortDistributorData with model 0 blanked out (it never matches).
constexpr double kShortDistributorData2[4][6] = {
    {0, 30, 30, 30, 30, 40},
    {0, 10, 15, 15, 15, 45},
    {0, 200, 300, 450, 600, 600},
    {0, 20, 30, 45, 60, 60},
};

// Electrode family, 14 sizes.
constexpr short kDistributorCount[14][16] = {
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4},
};

// Rows 0-10 heater family, 11-15 first gas variant, 16-21 second gas variant.
constexpr short kDistributorCount2[22][16] = {
    {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 1, 1, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 4, 4, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 8}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 12, 12},
};

// Reduced-length models, electrode family, 14 sizes.
constexpr short kShortDistributorCount[14][6] = {
    {1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 0}, {0, 0, 2, 2, 0, 1}, {0, 0, 2, 2, 2, 1}, {0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 4},
};

// Reduced-length models, rows 0-10 heater family, 11-16 gas sizes.
constexpr short kShortDistributorCount2[17][6] = {
    {0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 0},  {0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 0},
    {0, 0, 2, 2, 2, 1}, {0, 0, 2, 2, 2, 1},  {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 2},
    {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 2},  {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 0, 4},
    {0, 0, 0, 0, 0, 8}, {0, 0, 0, 0, 0, 12},
};

template <typename T, std::size_t N>
void CopyTable(T (&target)[N], const T (&source)[N]) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(target, source, sizeof target);
}

bool SameDiameter(double a, double b) { return std::fabs(a - b) <= 0.01; }

// Diameter of the next step of the choice: 22 -> 30 -> 40.
double NextDiameter(double diameter) {
    if (SameDiameter(diameter, 30)) return 40;
    if (SameDiameter(diameter, 22)) return 30;
    return diameter;
}

}  // namespace

void CSelectionEngine::ResetDistributorTables() {
    CopyTable(m_dDistributorData, kDistributorData);
    CopyTable(m_dDistributorData2, kDistributorData);
    CopyTable(m_nDistributorCount, kDistributorCount);
    CopyTable(m_nDistributorCount2, kDistributorCount2);
    CopyTable(m_dShortDistributorData, kShortDistributorData);
    CopyTable(m_dShortDistributorData2, kShortDistributorData2);
    CopyTable(m_nShortDistributorCount, kShortDistributorCount);
    CopyTable(m_nShortDistributorCount2, kShortDistributorCount2);
}

short CSelectionEngine::ChooseDistributor(short modelCount, const double* modelTable, short& modelIndex,
                                          double& diameter, bool useShortCounts, short sizeRow, double unitCapacity,
                                          short attempt, bool keepDiameter) const {
    // Count table in use: the heater family has its own.
    const bool heater = m_nPrecision == 1;
    const short* counts = nullptr;
    int rows = 0;
    int columns = 0;
    if (useShortCounts) {
        counts = heater ? &m_nShortDistributorCount2[0][0] : &m_nShortDistributorCount[0][0];
        rows = heater ? 17 : 14;
        columns = 6;
    } else {
        counts = heater ? &m_nDistributorCount2[0][0] : &m_nDistributorCount[0][0];
        rows = heater ? 22 : 14;
        columns = 16;
    }
    // A model table wider than the count table, or a size row the count
    // table lacks, has no count to read.
    if (modelTable == nullptr || modelCount <= 0 || modelCount > columns || sizeRow < 0 || sizeRow >= rows) return 0;

    const auto countOf = [&](int m) -> short {
        return (m >= 0 && m < modelCount) ? counts[sizeRow * columns + m] : short(0);
    };
    const auto diameterOf = [&](int m) { return modelTable[m]; };
    const auto lengthOf = [&](int m) { return modelTable[2 * modelCount + m]; };
    const double width = m_dWidth;
    const double b = unitCapacity;

    short result = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const double wanted = diameter;
        const auto fits = [&](int m) { return SameDiameter(diameterOf(m), wanted) && lengthOf(m) <= width; };

        int first = -1;
        for (int m = 0; m < modelCount; ++m) {
            if (fits(m)) {
                first = m;
                break;
            }
        }
        if (first >= 0) {
            modelIndex = static_cast<short>(first);
            int last = first;  // the longest model of the diameter that fits
            while (last + 1 < modelCount && fits(last + 1)) ++last;
            int counted = -1;
            for (int m = last; m >= first; --m) {
                if (countOf(m) != 0) {
                    counted = m;
                    break;
                }
            }
            if (counted > first) {
                int index = counted;
                const bool at30 = SameDiameter(wanted, 30);
                if (heater && at30 &&
                    ((SameDiameter(b, 20) && width > 849 && width < 1650) || (SameDiameter(b, 27) && width > 849))) {
                    // The 40 mm model of the same length, four columns on;
                    // only when the table has it there.
                    const int target = index + 4;
                    if (target < modelCount && SameDiameter(diameterOf(target), 40)) {
                        index = target;
                        diameter = 40;
                    }
                } else if (m_nPrecision == 0 && attempt > 0 && at30 && (SameDiameter(b, 18) || SameDiameter(b, 25)) &&
                           width >= 600) {
                    if (index + 1 < modelCount) index = index + 1;
                }
                modelIndex = static_cast<short>(index);
            }
        }
        if (modelIndex != -1) {
            result = countOf(modelIndex);
            if (result != 0 || pass == 1) return result;
        }
        if (pass == 0 && !keepDiameter) diameter = NextDiameter(diameter);
    }
    return result;
}
