// Sizing steps of the high-pressure atomising system: rack grid and tilt fit,
// circuit capacity and geometric limits, the overlap search, the pump
// station and the manifold kinds.  Pure functions of their arguments, so the
// job (atomiser_job.cpp) and the tests share them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace atomiser {

// Flow of a nozzle at 25 bar relative to 70 bar: sqrt(25/70).
constexpr double kS = 0.5976143046671968;
// The racks stand inclined by 1 degree: the two angles in radians.
constexpr double kAngle89 = 1.5533451899531743;
constexpr double kAngle1 = 0.0174533167410469;

// Rack sizes in mm; entry i is a rack of i + 3 modules.
constexpr int kRackSizes = 18;
constexpr int kMinModules = 3;
constexpr int kMaxModules = kMinModules + kRackSizes - 1;  // 20
extern const std::array<double, kRackSizes> kWidthTable;
extern const std::array<double, kRackSizes> kHeightTable;

// The search runs over the overlaps 10..30 %.
constexpr int kMinOverlap = 10;
constexpr int kMaxOverlap = 30;
constexpr int kOverlaps = kMaxOverlap - kMinOverlap + 1;
using PerOverlap = std::array<double, kOverlaps>;

constexpr int kMaxCircuits = 4;

// Nominal nozzle flow at 70 bar and its tolerance, kg/h.
struct Nozzle {
    double flow;
    double tolerance;
};
// Nozzle type 0, 1 or 2 (the caller has checked the range).
Nozzle NozzleOf(int type);

// Frame margin in mm by the larger of the two sizes.
double FrameMargin(double width, double height);

// Modules along one direction: 3 + index of the largest entry not above
// size, 20 when every entry is at most size, 2 when none is.
int ModulesAlong(const std::array<double, kRackSizes>& table, double size);

// Rack grid after the 1-degree tilt fit.
struct RackGrid {
    int error = 0;         // 0, or kErrWidth / kErrHeight when no rack of 3 modules fits
    int aw = 0, ah = 0;    // modules along the width and the height
    double w = 0, h = 0;   // table sizes of the final grid, mm
    double rackWidth = 0;  // overall size after the tilt, mm
    double rackHeight = 0;
};
// Steps 4 to 6 of the rack sizing for one rack of width W and height H
// (both mm, margin already chosen, arrangement 1 or 2).  Error kErrWidth
// when the width takes fewer than 3 modules (also when the tilt fit would
// need a rack below 3 modules), kErrHeight when the tilt fit would need a
// rack below 3 modules in height.
RackGrid FitRack(double width, double height, double margin, int arrangement);

// Overlap factor b of an overlap l in %: (1 + l / 100) s.
double OverlapFactor(double overlap);

// Capacity limit of c circuits at overlap l: every circuit fills at most its
// allowance of manifolds of a_h nozzles.
double CapacityLimit(int circuits, double overlap, double nozzleFlow, int ah);

// Largest flow whose nozzles and manifolds fit a rack of aw x ah modules
// (bisection).  usa selects the wider nozzle spacing of the USA market.
double GeometricLimit(int circuits, double overlap, double nozzleFlow, int aw, int ah, bool usa);

// One circuit of the overlap search.
struct Circuit {
    double cumulative = 0;  // kg/h
    double flow = 0;        // kg/h
    double nozzles = 0;
    double manifolds = 0;
    double most = 0;    // nozzles per manifold, most
    double fewest = 0;  // fewest, 0 when all manifolds hold the same number
};

// Result of the overlap search.
struct CircuitPlan {
    double overlap = 0;     // %, 10..30
    double designFlow = 0;  // F, kg/h
    std::array<Circuit, kMaxCircuits> circuit{};
    double manifolds = 0;  // T
    double nozzles = 0;    // NT
    double maxFlow = 0;    // NT x q_n
    double minFlow = 0;    // s x q_n x nozzles of circuit 1
    double check = 0;      // D; below 0 = the curves do not overlap
};

// Overlap search from 10 % upwards.  perManifold = N, positions = P, demand
// = Q; X and cap per overlap as GeometricLimit and CapacityLimit give them.
CircuitPlan SearchOverlap(int circuits, const Nozzle& nozzle, int perManifold, int positions, double demand,
                          const PerOverlap& geometric, const PerOverlap& capacity);

// Pump station table row (columns as the job uses them).
struct PumpRow {
    double nominal;    // c0, l/h
    double top;        // c1, l/h
    double speed;      // c2, rpm
    double frequency;  // c3, Hz
    double power;      // c5, kW
    double value;      // c6
    double current;    // c7, A
    double voltage;    // c8, V
};
constexpr int kPumpRows = 5;
// Row 0..4 with the edition and market replacements applied.
PumpRow PumpRowOf(int row, int edition, int market);
// Capacity of a row: c1 x c3 / 60, l/h.
double PumpCapacity(int row);
// First row whose capacity is above flow (strictly); -1 when none is.
int ChoosePumpRow(double flow);
// Supply text of a row's voltage ("230/1/50", ...).
std::string SupplyText(double voltage);

// Pump type rewritten by edition, market and the chosen row's c0, and the
// variant number p of the model code.
struct PumpType {
    short type;
    int variant;
};
PumpType MapPumpType(short type, int edition, int market, double nominal);

// One kind of nozzle-holder manifold of the rack.
struct ManifoldKind {
    int nozzles = 0;
    double count = 0;
    std::string code;
};
constexpr int kMaxManifoldKinds = 8;
// Kinds of manifolds in order of first use, with their codes from the
// manifold table (empty when no row matches).
std::vector<ManifoldKind> ListManifoldKinds(const CircuitPlan& plan, int circuits, int perManifold,
                                            const std::vector<infoColl>& table);

}  // namespace atomiser
