/*
 * Sizes an atomiser rack and plans its spray circuits, then picks the pump and the manifold kinds
 * for the plan. FitRack turns the free width and height into module counts aw and ah from the two
 * size tables. CapacityLimit and GeometricLimit use those counts to give flow ceilings for one
 * overlap value each. SearchOverlap takes those ceilings per overlap, indexed by l - kMinOverlap,
 * and builds the first plan whose circuit flow ranges pass its check. ListManifoldKinds reads the
 * most and fewest nozzle counts that SearchOverlap leaves in each circuit.
 */
#include "engine/adiabatic/atomiser_sizing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/rounding.h"

namespace atomiser {

// Ascending module sizes, where entry i belongs to kMinModules + i modules. FitRack swaps this
// table with kHeightTable when arrangement is 2.
const std::array<double, kRackSizes> kWidthTable = {467,  610,  782,  922,  1066, 1237, 1377, 1522, 1692,
                                                    1832, 1978, 2147, 2287, 2462, 2602, 2742, 2917, 3092};
const std::array<double, kRackSizes> kHeightTable = {531,  683,  835,  989,  1141, 1293, 1445, 1597, 1749,
                                                     1901, 2053, 2205, 2357, 2509, 2661, 2813, 2965, 3117};

namespace {

// Manifolds that the circuit m of c may fill, indexed by c - m.
constexpr double kManifoldAllowance[kMaxCircuits] = {5, 3, 2, 4};
// Manifolds of the first circuit for the wide-rack limit, indexed by c.
constexpr double kFirstCircuitManifolds[kMaxCircuits + 1] = {0, 0, 3, 2, 4};

// Share of the total flow carried by circuit m (1-based) of c.
double CircuitShare(int circuits, int m, double b) {
    // The per-circuit shares always sum to 1: b^(c-1) + (1-b)(b^(c-2) + ... + 1) = 1. For example,
    // c = 2 and b = 0.5 give 0.5 and 0.5.
    const double stage = std::pow(b, circuits - m);
    return m == 1 ? stage : (1 - b) * stage;
}

// Bisection between 0 and upper: the largest feasible midpoint seen, 0 when
// none was.  Stops when the midpoint differs from the new interval's centre
// by less than 0.01.
template <class Feasible>
double Bisect(double upper, Feasible feasible) {
    // A non-positive, NaN or infinite bound yields 0 without calling feasible.
    if (!(upper > 0) || !std::isfinite(upper)) return 0;
    double low = 0, high = upper, best = 0;
    // The interval halves every round, so 0.01 is reached long before the cap.
    for (int round = 0; round < 200; ++round) {
        const double mid = (low + high) / 2;
        if (feasible(mid)) {
            low = mid;
            best = std::max(best, mid);
        } else {
            high = mid;
        }
        // A feasible midpoint can only raise low, so best is the last feasible midpoint.
        if (std::fabs(mid - (low + high) / 2) < 0.01) break;
    }
    return best;
}

}  // namespace

Nozzle NozzleOf(int type) {
    switch (type) {
    case 0: return {1.45, 0.1};
    case 1: return {2.8, 0.1};
    default: return {4, 0.4};
    }
}

double FrameMargin(double width, double height) {
    const double larger = std::max(width, height);
    if (larger <= 1000) return 25;
    if (larger <= 2000) return 40;
    return 60;
}

// Counts the table entries that fit in size, so aw - kMinModules indexes the largest entry not
// above size. For example, 700 in kWidthTable matches 467 and 610, giving kMinModules + 1. With no
// match the count falls below kMinModules, which FitRack reports as an error.
int ModulesAlong(const std::array<double, kRackSizes>& table, double size) {
    int count = 0;
    for (double entry : table)
        if (entry <= size) ++count;
    return kMinModules - 1 + count;
}

RackGrid FitRack(double width, double height, double margin, int arrangement) {
    const auto& widthTable = arrangement == 2 ? kHeightTable : kWidthTable;
    const auto& heightTable = arrangement == 2 ? kWidthTable : kHeightTable;
    RackGrid grid;
    grid.aw = ModulesAlong(widthTable, width);
    if (width > margin + kWidthTable.back()) grid.aw = kMaxModules;
    if (grid.aw < kMinModules || width < margin + kWidthTable.front()) {
        grid.error = kErrWidth;
        return grid;
    }
    grid.ah = ModulesAlong(heightTable, height);
    if (height > margin + kHeightTable.back()) grid.ah = kMaxModules;
    if (grid.ah < kMinModules) {
        grid.error = kErrHeight;
        return grid;
    }

    // The rack sits tilted, so its footprint in each direction mixes both module sizes through the
    // sines.
    const double sin89 = std::sin(kAngle89);
    const double sin1 = std::sin(kAngle1);
    const double w0 = widthTable[grid.aw - kMinModules];
    const double h0 = heightTable[grid.ah - kMinModules];
    // Each fit uses the other direction's first size, not its reduced one.
    double w = w0;
    // The rounded footprint plus the margin must stay strictly below width. Otherwise one module
    // is dropped and the next smaller table entry is tried. Falling under kMinModules is an error.
    while (RoundTo(w * sin89 + h0 * sin1, 0) + margin >= width) {
        if (--grid.aw < kMinModules) {
            grid.error = kErrWidth;
            return grid;
        }
        w = widthTable[grid.aw - kMinModules];
    }
    double h = h0;
    while (RoundTo(w0 * sin1 + h * sin89, 0) + margin >= height) {
        if (--grid.ah < kMinModules) {
            grid.error = kErrHeight;
            return grid;
        }
        h = heightTable[grid.ah - kMinModules];
    }
    grid.w = w;
    grid.h = h;
    // The final footprint is computed from the reduced sizes of both directions.
    grid.rackWidth = RoundTo(w * sin89 + h * sin1, 0);
    grid.rackHeight = RoundTo(w * sin1 + h * sin89, 0);
    return grid;
}

double OverlapFactor(double overlap) { return (1 + overlap / 100) * kS; }

// The result is the total flow at which the most restricted circuit fills its manifold allowance:
// allowance * qn * ah divided by that circuit's share. With one circuit the share is 1, so the
// result is 5 * qn * ah. A circuit count below 1 returns a very large number, so this limit never
// binds.
double CapacityLimit(int circuits, double overlap, double nozzleFlow, int ah) {
    if (circuits < 1) return 999999999;
    const double b = OverlapFactor(overlap);
    double limit = 0;
    for (int m = 1; m <= circuits; ++m) {
        const double cap = kManifoldAllowance[circuits - m] * nozzleFlow * ah / CircuitShare(circuits, m, b);
        if (m == 1 || cap < limit) limit = cap;
    }
    return limit;
}

double GeometricLimit(int circuits, double overlap, double nozzleFlow, int aw, int ah, bool usa) {
    const double qn = nozzleFlow;
    if (circuits <= 1) {
        // f is feasible when the full rack flow, minus the flow wasted by rounding nozzles up and
        // columns up, still covers f. For example, ah = 4, qn = 2 and f = 9 give t = 4.5, n = 5, u
        // = 1.25 and k = 2. The waste is then 6 + 1 = 7, so upper must be at least 16.
        const double upper = std::min(aw, 23) * ah * qn;
        return Bisect(upper, [&](double f) {
            const double t = f / qn;
            const double n = std::ceil(t);
            const double u = n / ah;
            const double k = std::ceil(u);
            return upper - ((k - u) * ah * qn + (n - t) * qn) - f >= 0;
        });
    }
    const double b = OverlapFactor(overlap);
    const double kc = kFirstCircuitManifolds[circuits];
    const double spacing = usa ? 24 : 21;
    // For example, a non-USA rack with 2 circuits has kc = 3, so limit = 320 / 37, about 8.65. Any
    // aw of 9 or more counts as wide.
    const double limit = (368 - 16 * kc) / (spacing + 16);
    const bool wide = aw > limit;
    const double upper = wide ? (limit + kc) * ah * qn : static_cast<double>(ah) * aw * qn;
    return Bisect(upper, [&](double f) {
        double waste = 0;
        for (int m = 1; m <= circuits; ++m) {
            double t = std::pow(b, circuits - m) * f;
            if (m != 1) t *= 1 - b;
            t /= qn;
            const double n = std::ceil(t);
            const double u = n / ah;
            const double k = std::ceil(u);
            // In a wide rack the first circuit's rounding waste is left out. Its flow b^(c-1) * f
            // is instead removed from the slack through the (1 - b^(c-1)) * f term.
            if (!wide || m >= 2) waste += (n - t) * qn + (k - u) * ah * qn;
        }
        const double slack = wide ? limit * ah * qn - waste - (1 - std::pow(b, circuits - 1)) * f : upper - waste - f;
        // Accepts slack down to just above -0.01, absorbing floating-point error.
        return slack >= 0 || (slack > -0.01 && slack < 0);
    });
}

CircuitPlan SearchOverlap(int circuits, const Nozzle& nozzle, int perManifold, int positions, double demand,
                          const PerOverlap& geometric, const PerOverlap& capacity) {
    const double qn = nozzle.flow;
    const double n = perManifold;
    const double p = positions;
    CircuitPlan plan;
    // The first overlap whose check is positive wins. If none passes, the plan for kMaxOverlap is
    // returned.
    for (int l = kMinOverlap; l <= kMaxOverlap; ++l) {
        plan = CircuitPlan{};
        plan.overlap = l;
        const double b = OverlapFactor(plan.overlap);
        plan.designFlow = std::min({geometric[l - kMinOverlap], capacity[l - kMinOverlap], demand});

        double previous = 0;
        for (int m = 1; m <= circuits; ++m) {
            Circuit& c = plan.circuit[m - 1];
            c.cumulative = std::pow(b, circuits - m) * plan.designFlow;
            c.flow = c.cumulative - previous;
            previous = c.cumulative;
            // Always one nozzle more than the whole count. For example, 10 / 2.8 gives 4, and
            // exactly 5.6 / 2.8 gives 3.
            c.nozzles = std::trunc(c.flow / qn) + 1;
            c.manifolds = std::ceil(c.nozzles / n);
            plan.manifolds += c.manifolds;
        }
        if (plan.manifolds > p) {
            // More manifolds than positions: share the positions out and fill
            // every manifold.
            double others = 0;
            for (int m = 2; m <= circuits; ++m) {
                Circuit& c = plan.circuit[m - 1];
                // Circuits 2..c are scaled to the positions, rounding up from about .01 above a
                // whole number, and circuit 1 takes what remains. For example, p = 10 with 12
                // manifolds turns 5 into 5 and leaves 5 for circuit 1.
                c.manifolds = RoundTo(c.manifolds * p / plan.manifolds + 0.49, 0);
                others += c.manifolds;
            }
            plan.circuit[0].manifolds = p - others;
            plan.manifolds = plan.circuit[0].manifolds + others;
            for (int m = 1; m <= circuits; ++m) {
                Circuit& c = plan.circuit[m - 1];
                c.nozzles = n * c.manifolds;
                c.flow = c.nozzles * qn;
            }
        }

        double sumNozzles = 0;
        std::array<double, kMaxCircuits> lowest{}, highest{};
        for (int m = 1; m <= circuits; ++m) {
            Circuit& c = plan.circuit[m - 1];
            if (c.manifolds > 0) {
                // fewest = 0 marks an even split. Otherwise, for example, 7 nozzles on 3 manifolds
                // give most = 3 and fewest = 2.
                if (std::fmod(c.nozzles, c.manifolds) != 0) {
                    c.most = std::ceil(c.nozzles / c.manifolds);
                    c.fewest = std::floor(c.nozzles / c.manifolds);
                } else {
                    c.most = c.nozzles / c.manifolds;
                    c.fewest = 0;
                }
            }
            sumNozzles += c.nozzles;
            // Lowest flow at 25 bar and highest at 70 bar, both with the
            // lower tolerance, of the circuits 1..m running together.
            lowest[m - 1] = 5 * sumNozzles * (qn - nozzle.tolerance) / std::sqrt(70.0);
            highest[m - 1] = sumNozzles * (qn - nozzle.tolerance);
        }
        plan.nozzles = std::trunc(sumNozzles);
        plan.maxFlow = plan.nozzles * qn;
        plan.minFlow = kS * qn * plan.circuit[0].nozzles;

        plan.check = 1;
        if (circuits >= 2) {
            for (int m = 1; m <= circuits - 1; ++m) {
                // Each step's top flow, reduced by 1.095, must reach the bottom flow of the next
                // step so the ranges join. The first gap stops the scan with a negative check. A
                // single circuit keeps check = 1.
                plan.check = highest[m - 1] / 1.095 - lowest[m];
                if (plan.check < 0) break;
            }
        }
        if (plan.check > 0) break;
    }
    return plan;
}

namespace {

constexpr PumpRow kPumpTable[kPumpRows] = {
    {150, 150, 1176, 60, 0.955, 94, 7, 230},  {300, 360, 1470, 50, 1.55, 95, 9.2, 230},
    {500, 600, 1470, 50, 1.95, 105, 12, 230}, {800, 960, 1470, 50, 4, 117, 4.6, 400},
    {1200, 1440, 1470, 50, 5, 116, 5.6, 400},
};
constexpr double kLumexPower[kPumpRows] = {0.65, 1.25, 1.65, 3.35, 4.35};
constexpr double kLumexCurrent[kPumpRows] = {4.8, 7.4, 10, 3.9, 4.9};
constexpr double kLumexVoltage[kPumpRows] = {230, 230, 230, 400, 400};
constexpr double kLumexUsaCurrent[kPumpRows] = {11, 14.1, 14.1, 8.2, 8.2};
constexpr double kLumexUsaVoltage[kPumpRows] = {208, 208, 208, 460, 460};

}  // namespace

// row must lie in 0..kPumpRows-1. Edition 1 replaces power, current and voltage, and market 1 then
// replaces current and voltage again.
PumpRow PumpRowOf(int row, int edition, int market) {
    PumpRow r = kPumpTable[row];
    if (edition == 1) {
        r.power = kLumexPower[row];
        r.current = kLumexCurrent[row];
        r.voltage = kLumexVoltage[row];
        if (market == 1) {
            r.current = kLumexUsaCurrent[row];
            r.voltage = kLumexUsaVoltage[row];
        }
    }
    return r;
}

double PumpCapacity(int row) { return kPumpTable[row].top * kPumpTable[row].frequency / 60; }

// Returns the first row whose capacity strictly exceeds flow, or -1 when even the last row is too
// small.
int ChoosePumpRow(double flow) {
    for (int row = 0; row < kPumpRows; ++row)
        if (PumpCapacity(row) > flow) return row;
    return -1;
}

// Only these four exact voltages have a text. Any other value gives an empty string.
std::string SupplyText(double voltage) {
    if (voltage == 230) return "230/1/50";
    if (voltage == 400) return "400/3/50";
    if (voltage == 208) return "208/1/60";
    if (voltage == 460) return "460/3/60";
    return std::string();
}

// Types 400 and 410, 401 and 411, and 402 and 412 pair up by size. When edition and market are
// both nonzero, the small size also maps to 411/501. Unknown types keep their code with 500.
PumpType MapPumpType(short type, int edition, int market, double nominal) {
    PumpType result{type, 500};
    const bool small = type == 400 || type == 410;
    const bool middle = type == 401 || type == 411;
    const bool large = type == 402 || type == 412;
    if (edition != 0 && market != 0) {
        if (small || middle) result = {411, 501};
        else if (large) result = {412, 502};
    } else if (edition != 0) {
        if (small) result = {410, 500};
        else if (middle) result = {411, 501};
        else if (large) result = {412, 502};
    } else {
        if (small) result = {400, 500};
        else if (middle) result = {401, 501};
        else if (large) result = {402, 502};
    }
    // The larger stations (c0 from 320 l/h) take the 41x types.
    if (nominal >= 320 && result.type >= 400 && result.type <= 402) result.type = static_cast<short>(result.type + 10);
    return result;
}

namespace {

// Adds count manifolds of a kind, appending the kind when it is new.
void AddKind(std::vector<ManifoldKind>& kinds, double nozzles, double count, bool oneKind, int perManifold,
             const std::vector<infoColl>& table) {
    // Kinds are merged by the truncated nozzle count, so 3.0 and 3.4 would share a kind.
    const int holders = static_cast<int>(nozzles);
    for (ManifoldKind& kind : kinds) {
        if (kind.nozzles == holders) {
            kind.count += count;
            return;
        }
    }
    // Once kMaxManifoldKinds kinds exist, a new count is dropped, while known counts still
    // accumulate.
    if (kinds.size() >= static_cast<std::size_t>(kMaxManifoldKinds)) return;
    ManifoldKind kind;
    kind.nozzles = holders;
    kind.count = count;
    for (const infoColl& row : table) {
        // Even splits compare with a 0.01 tolerance, and uneven ones compare exactly. With no
        // matching row, code keeps its default.
        const bool match = oneKind
                               ? std::fabs(row.modules - perManifold) < 0.01 && std::fabs(row.nozzles - nozzles) < 0.01
                               : row.modules == perManifold && row.nozzles == holders;
        if (match) {
            kind.code = row.code;
            break;
        }
    }
    kinds.push_back(std::move(kind));
}

}  // namespace

std::vector<ManifoldKind> ListManifoldKinds(const CircuitPlan& plan, int circuits, int perManifold,
                                            const std::vector<infoColl>& table) {
    std::vector<ManifoldKind> kinds;
    kinds.reserve(kMaxManifoldKinds);
    // The kMaxCircuits bound keeps plan.circuit indexing in range for any circuits argument.
    for (int m = 1; m <= circuits && m <= kMaxCircuits; ++m) {
        const Circuit& c = plan.circuit[m - 1];
        if (c.fewest != 0) {
            // An uneven circuit is listed as manifolds - 1 manifolds at most plus one at fewest.
            AddKind(kinds, c.most, c.manifolds - 1, false, perManifold, table);
            AddKind(kinds, c.fewest, 1, false, perManifold, table);
        } else {
            AddKind(kinds, c.most, c.manifolds, true, perManifold, table);
        }
    }
    return kinds;
}

}  // namespace atomiser
