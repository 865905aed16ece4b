// The ultrasonic selection: enough ultrasonic units to spray the water of
// the humidification load, arranged in rows that fit the chamber.  Three
// searches build the candidates, fixed tie-breaks choose one, and the winner
// is completed with edition units, control boards, reverse-osmosis sets,
// double brackets and a drop separator, with prices.
#include <cmath>
#include <string>

#include "engine/adiabatic/ultrasonic_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/fixed_text.h"
#include "engine/core/gas.h"
#include "engine/core/humid_air.h"
#include "engine/core/rounding.h"

using namespace vibralune;

namespace {

// Error numbers of the job that no other job raises; kErrChamberSize and
// kErrAirState are shared (engine/core/errors.h).
constexpr short kErrNoFlowNoLoad = 1;
constexpr short kErrVoltage = 3;
constexpr short kErrSupportStructure = 4;
constexpr short kErrSeparator = 5;

constexpr double kDefaultPressure = 1.013;  // bar

// Operating limits of a drop separator.
constexpr double kMinOutletTemp = 18;
constexpr double kMaxOutletRHGlassFibre = 60;
constexpr double kMaxOutletRHSteel = 50;
constexpr double kMinEfficiencyGlassFibre = 0.85;
constexpr double kMinEfficiencySteel = 0.9;

constexpr int kSeparatorNone = -1;
constexpr int kSeparatorGlassFibre = 0;
constexpr int kSeparatorSteel = 1;

// The four search arrays of one candidate.
struct Groups {
    SearchArray sizeIndex, perRow, rows, units;
    int count = 0;

    Groups() { ResetVibraluneArrays(sizeIndex, perRow, rows, units); }
    void Add(int size, int unitsPerRow, int rowCount, int unitCount) {
        sizeIndex[count] = size;
        perRow[count] = unitsPerRow;
        rows[count] = rowCount;
        units[count] = unitCount;
        ++count;
    }
    bool Full() const { return count >= kGroups; }
};

class Selection {
public:
    Selection(CSelectionEngine& engine, double water) : e_(engine), t_(water), spacing_(EffectiveSpacing(engine)) {}

    void SearchEqualUnits();
    void SearchMixedUnits();
    void SearchColumns();

private:
    // Builds the candidate of the groups and keeps it when it fits; true
    // when it was kept.
    bool Offer(const Groups& groups, unsigned char mark);
    // Adds one column of size m to the groups, reducing the water left.
    void AddColumn(Groups& groups, int m, double& left) const;

    CSelectionEngine& e_;
    double t_;
    Spacing spacing_;
};

bool Selection::Offer(const Groups& groups, unsigned char mark) {
    resultVibralune candidate;
    candidate.mixedSizes = mark;
    e_.BuildVibraluneRows(kSizes, groups.sizeIndex, groups.perRow, groups.rows, groups.units, candidate);
    if (!e_.FitsVibraluneRows(candidate)) return false;
    e_.m_arVibraluneCandidates.push_back(std::move(candidate));
    return true;
}

// Search 1: R equal units of one size in a grid of S units per row.
void Selection::SearchEqualUnits() {
    for (int i = 0; i < kSizeCount; ++i) {
        const double units = std::ceil(t_ / kSizes[i].capacity);
        if (!(units > 0) || units > kMaxUnits) continue;
        const int R = static_cast<int>(units);
        bool fitted = false;
        for (int S = 1; S <= (R + 1) / 2; ++S) {
            // Wider rows never fit once S units do not fit across.
            const double rowWidth = S * static_cast<double>(kSizes[i].length) + (S - 1) * spacing_.unit;
            if (!(e_.m_dWidth > rowWidth + 2 * spacing_.side)) break;
            Groups grid;
            grid.Add(i, S, (R + S - 1) / S, R);
            fitted = Offer(grid, 0) || fitted;
            if (S == 1) {
                Groups line;
                line.Add(i, R, 1, R);
                fitted = Offer(line, 0) || fitted;
            }
        }
        if (R == 1 && fitted) break;
    }
}

// Search 2: one unit of each size, topped up with single units.
void Selection::SearchMixedUnits() {
    for (int j = 0; j < kSizeCount; ++j) {
        Groups groups;
        groups.Add(j, 1, 1, 1);
        double rest = t_ - kSizes[j].capacity;
        bool finished = false;
        while (!groups.Full()) {
            int smallest = -1;
            for (int k = 0; k < kSizeCount - 1; ++k) {
                if (kSizes[k].capacity >= rest) {
                    smallest = k;
                    break;
                }
            }
            if (smallest >= 0) {
                groups.Add(smallest, 1, 1, 1);
                finished = true;
                break;
            }
            groups.Add(kSizeCount - 1, 1, 1, 1);
            rest -= kSizes[kSizeCount - 1].capacity;
            if (rest <= 0) {
                finished = true;
                break;
            }
        }
        if (finished) Offer(groups, 1);
    }
}

void Selection::AddColumn(Groups& groups, int m, double& left) const {
    const double chamber = std::trunc(e_.m_dHeight);  // whole millimetres
    int n = 1;
    left -= kSizes[m].capacity;
    while (left > 0 && n < kMaxUnits &&
           chamber > kHeightAllowance + (n + 1) * static_cast<double>(kUnitHeight) + n * spacing_.row) {
        ++n;
        left -= kSizes[m].capacity;
    }
    groups.Add(m, 1, n, n);
}

// Search 3: columns of units side by side.
void Selection::SearchColumns() {
    // Pass 1: sizes l, l + 1, ... 5.
    for (int l = 0; l < kSizeCount; ++l) {
        Groups groups;
        double left = t_;
        bool finished = false;
        for (int m = l; m < kSizeCount && !groups.Full(); ++m) {
            AddColumn(groups, m, left);
            if (left <= 0) {
                finished = true;
                break;
            }
        }
        if (finished) Offer(groups, 1);
    }
    // Passes 2 and 3: a first column of size l, then at most three more of
    // the other sizes, rising from 0 or falling from 5 (size 0 unused).
    auto pass = [&](int l, int from, int to, int step) {
        Groups groups;
        double left = t_;
        AddColumn(groups, l, left);
        bool finished = false;
        for (int m = from; m != to + step && groups.count < 4; m += step) {
            if (m == l) continue;
            AddColumn(groups, m, left);
            if (left <= 0) {
                finished = true;
                break;
            }
        }
        if (finished) Offer(groups, 1);
    };
    for (int l = 0; l < kSizeCount; ++l) pass(l, 0, kSizeCount - 1, 1);
    for (int l = kSizeCount - 1; l >= 1; --l) pass(l, kSizeCount - 1, 1, -1);
}

// First candidate with the fewest units; at equal units the smaller total
// capacity; at equal units and capacity an equal-unit candidate replaces a
// mixed-size one.  -1 when there is none.
int ChooseCandidate(const std::vector<resultVibralune>& candidates) {
    int best = -1;
    long long bestUnits = 0;
    long long bestCapacity = 0;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const resultVibralune& c = candidates[k];
        const long long units = c.Units();
        const long long capacity = c.CapacityTenths();
        bool take = best < 0 || units < bestUnits;
        if (!take && units == bestUnits) {
            take = capacity < bestCapacity || (capacity == bestCapacity && c.mixedSizes == 0 &&
                                               candidates[static_cast<std::size_t>(best)].mixedSizes == 1);
        }
        if (take) {
            best = static_cast<int>(k);
            bestUnits = units;
            bestCapacity = capacity;
        }
    }
    return best;
}

void RemoveMarvet(VibraluneCombination& row) {
    row.marvetQty = 0;
    CopyFixed(row.marvetCode, "");
    row.marvetLength = row.marvetHeight = row.marvetWidth = 0;
    row.marvetWeight = 0;
    row.marvetPrice = 0;
}

void RemoveOrvan(VibraluneCombination& row) {
    row.orvanQty = 0;
    CopyFixed(row.orvanCode, "");
    row.orvanLength = row.orvanHeight = row.orvanWidth = 0;
    row.orvanWeight = 0;
    row.orvanPrice = 0;
}

void RemoveBoard(VibraluneCombination& row) {
    row.boardQty = 0;
    CopyFixed(row.boardCode, "");
    row.boardPrice = 0;
}

// The request's checks, in the order the job makes them: the error number
// of the first that fails, 0 when the job can go on.  A pressure of 0 takes
// the default; the air speed through the chamber is left in v.
short CheckRequest(CSelectionEngine& e, double& v) {
    if (e.m_nVoltage != kVoltage230 && e.m_nVoltage != kVoltage110) return kErrVoltage;
    if (e.m_nSupportStructure != 0 && e.m_nSupportStructure != 1) return kErrSupportStructure;
    if (e.m_nSeparatorMaterial != kSeparatorNone && e.m_nSeparatorMaterial != kSeparatorGlassFibre &&
        e.m_nSeparatorMaterial != kSeparatorSteel)
        return kErrSeparator;
    if (e.m_dPressure == 0) e.m_dPressure = kDefaultPressure;
    const double B = e.m_dWidth;
    const double H = e.m_dHeight;
    const double flow = e.m_dAirFlow;
    // Air speed; a chamber without cross-section is refused below as a
    // chamber size.  A pressure that is not a positive number is no air state.
    v = 0;
    const double area = B / 1000 * (H / 1000);
    if (area != 0 && std::isfinite(area)) v = flow / area / 3600;
    if (v < 0 || flow < 0 || !std::isfinite(flow) || !std::isfinite(v * v) || !(e.m_dPressure > 0) ||
        !std::isfinite(e.m_dPressure))
        return kErrAirState;
    if (e.m_dLoad <= 0) {
        const CGas gas;
        const double xOut = gas.GetHumidityRatio(e.m_dOutletTemp, e.m_dOutletRH, e.m_dPressure);
        const double xIn = gas.GetHumidityRatio(e.m_dInletTemp, e.m_dInletRH, e.m_dPressure);
        e.m_dDeltaX = xOut - xIn;
        if (e.m_dDeltaX < 0 || !std::isfinite(e.m_dDeltaX) || e.m_dOutletRH > 98 || e.m_dOutletRH < 0 ||
            e.m_dInletRH > 98 || e.m_dInletRH < 0)
            return kErrAirState;
    }
    if (e.m_dInletTemp < 0 || e.m_dOutletTemp > 100 || !std::isfinite(e.m_dInletTemp) ||
        !std::isfinite(e.m_dOutletTemp) || !std::isfinite(e.m_dInletRH) || !std::isfinite(e.m_dOutletRH))
        return kErrAirState;
    if (!(B > 0) || !(H > 0) || !std::isfinite(B) || !std::isfinite(H)) return kErrChamberSize;
    // A given load must be a number of kg/h.
    if ((flow <= 0 && e.m_dLoad <= 0) || std::isnan(e.m_dLoad) || e.m_dLoad == HUGE_VAL) return kErrNoFlowNoLoad;
    return 0;
}

// The humidification load (kg/h), the evaporation efficiency and the water
// the units must spray (kg/h).
struct WaterDemand {
    double load = 0;
    double efficiency = 0;
    double water = 0;
};

// The water demand of a checked request; false when the evaporation model
// leaves none that units could be counted for (an air-state error).
bool ComputeWaterDemand(CSelectionEngine& e, WaterDemand& demand) {
    const CGas gas;
    const double flow = e.m_dAirFlow;
    const double xOut = gas.GetHumidityRatio(e.m_dOutletTemp, e.m_dOutletRH, e.m_dPressure);
    const double xIn = gas.GetHumidityRatio(e.m_dInletTemp, e.m_dInletRH, e.m_dPressure);
    e.m_dDeltaX = xOut - xIn;
    const double load = e.m_dLoad > 0 ? e.m_dLoad : HumidificationLoad(e.m_dOutletTemp, e.m_dDeltaX, flow, xOut);
    double modelLoad = load;
    double airMass = 0;
    const double efficiency =
        e.GetEvaporationEfficiency(e.m_dInletTemp, e.m_dInletRH, e.m_dPressure, flow, e.m_dOutletTemp, e.m_dOutletRH,
                                   modelLoad, airMass, e.m_dWidth, e.m_dHeight, false, false, true, e.m_dLength);
    // A failed model (error 31, efficiency -1) leaves no water demand: the
    // job stops before the stored results are replaced.
    if (e.m_nError != 0 || !(efficiency > 0 && efficiency <= 1)) return false;
    const double water = (e.m_dLoad > 0 ? e.m_dLoad : modelLoad) / efficiency;
    if (!(water > 0) || !std::isfinite(water) || !std::isfinite(load)) return false;
    demand.load = load;
    demand.efficiency = efficiency;
    demand.water = water;
    return true;
}

// Gives the rows of the chosen candidate their edition units (marvet or
// orvan), control boards and, when asked for, reverse-osmosis sets sized
// for the water, with prices.
void AddEditionUnits(const CSelectionEngine& e, std::vector<VibraluneCombination>& rows, double water) {
    const int n = static_cast<int>(rows.size());
    const int q0 = rows[0].qty;
    int U = 0;
    for (const VibraluneCombination& row : rows) U += row.qty;
    const int W = (U + 3) / 4;
    int A = U < 2 ? 0 : U - W;
    bool X = W != A;
    for (int Z = 1; Z < n; ++Z)
        if (rows[static_cast<std::size_t>(Z)].qty == q0) X = false;
    if (U <= 4 && n == 1 && q0 == 1) A = 0;

    for (int Z = 0; Z < n; ++Z) {
        VibraluneCombination& row = rows[static_cast<std::size_t>(Z)];
        const int qZ = row.qty;
        if (Z >= 2) A = 0;

        row.boardQty = W;
        row.boardPrice = ListPrice(e, FixedText(row.boardCode), W, true);
        if (A == 0) RemoveBoard(row);

        const bool giveMarvet = X ? (qZ == W || Z > 1 || n == 1) : (Z == 0 || Z > 1 || n == 1);
        if (giveMarvet) {
            row.marvetQty = W;
            row.marvetPrice = ListPrice(e, FixedText(row.marvetCode), W, true);
            if (n > 1 || (W == 1 && q0 == 1)) RemoveOrvan(row);
        }

        const bool takeOrvan = (X ? qZ == A : (Z > 0 && A > 0)) || Z > 1 || n == 1;
        if (takeOrvan) {
            if (A > 0) {
                row.orvanQty = A;
                row.orvanPrice = ListPrice(e, FixedText(row.orvanCode), A, true);
            }
            if (n > 1) {
                RemoveMarvet(row);
                RemoveBoard(row);
            }
        }

        if (e.m_nReverseOsmosis == 1 && e.m_nVoltage == kVoltage230) {
            row.osmosi = e.SelectOsmosiSystem(FixedText(row.code), water, row.sizeIndex);
            for (SistemaOsmosiInversa::Item& item : row.osmosi.items)
                item.price = ListPrice(e, FixedText(item.code), item.qty, true);
        }
    }
}

// Double brackets between the units side by side on a support structure.
void AddBrackets(const CSelectionEngine& e, resultVibralune& result) {
    if (e.m_nSupportStructure != 1) return;
    int perRow = 0;
    for (const VibraluneCombination& row : result.combinations) perRow += row.perRow;
    const int brackets = perRow - 1;
    if (brackets >= 1) {
        CopyFixed(result.bracketsCode, kBracketsCode);
        result.bracketsQty = brackets;
        result.bracketsPrice = ListPrice(e, kBracketsCode, brackets, true);
    }
}

}  // namespace

bool CSelectionEngine::CheckVibraluneLimits() const {
    if (!(m_dOutletTemp >= kMinOutletTemp)) return false;
    const int material = m_nSeparatorMaterial;
    if (material != kSeparatorGlassFibre && material != kSeparatorSteel) return true;

    double outletRH = m_dOutletRH;
    if (m_dLoad > 0) {
        // The humidity gain of the given load alone; without air flow there
        // is none to state.
        if (!(m_dAirFlow > 0)) return false;
        const double dx = RoundTo(m_dLoad * 1000 / (1.2 * m_dAirFlow), 1);
        outletRH = CGas().GetRelativeHumidity(m_dOutletTemp, dx, m_dPressure);
    }
    const double maxRH = material == kSeparatorGlassFibre ? kMaxOutletRHGlassFibre : kMaxOutletRHSteel;
    if (!(outletRH <= maxRH)) return false;

    if (!m_arVibraluneResult.empty()) {
        const double minEfficiency = material == kSeparatorGlassFibre ? kMinEfficiencyGlassFibre : kMinEfficiencySteel;
        if (!(m_arVibraluneResult[0].efficiency >= minEfficiency)) return false;
    }
    return true;
}

void CSelectionEngine::CalcVibralune() {
    m_nError = 0;

    // 1. Tables on demand.
    if (m_mapPrice.empty()) LoadPriceList();
    if (m_arSupportStructures.empty()) LoadSupportStructures();
    if (m_mapOsmosiSystems.empty()) LoadOsmosiTables();

    // 2. Checks.
    double v = 0;
    m_nError = CheckRequest(*this, v);
    if (m_nError != 0) return;
    Trace("pos 1");

    // 3. Load, efficiency and the water to spray.
    WaterDemand demand;
    if (!ComputeWaterDemand(*this, demand)) {
        m_nError = kErrAirState;
        return;
    }

    // 4. Only a job past its checks replaces the stored results.
    m_arVibraluneResult.clear();
    m_arVibraluneCandidates.clear();

    // 5.-8. Candidates.
    Selection selection(*this, demand.water);
    selection.SearchEqualUnits();
    selection.SearchMixedUnits();
    selection.SearchColumns();

    // 9. Choice.
    const int best = ChooseCandidate(m_arVibraluneCandidates);
    if (best < 0) return;
    m_arVibraluneResult.push_back(m_arVibraluneCandidates[static_cast<std::size_t>(best)]);
    resultVibralune& result = m_arVibraluneResult[0];

    // 10. Edition units, boards and reverse-osmosis sets.
    AddEditionUnits(*this, result.combinations, demand.water);

    // 11. Totals.
    result.load = demand.load;
    result.efficiency = demand.efficiency;
    result.water = demand.water;

    // 12. Double brackets between the units of a support structure.
    AddBrackets(*this, result);

    // 13. Drop separator.
    if (m_nSeparatorMaterial >= 0 && CheckVibraluneLimits()) {
        m_nEliminatorType = m_nSeparatorMaterial;
        SizeSeparator(*this, result, m_dWidth, m_dHeight, v, m_nSeparatorMaterial);
    }
}
