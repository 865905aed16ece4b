// The high-pressure atomising system job: checks and air states, racks and
// circuits, pump station and codes, the result sheet, prices and weights.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/adiabatic/atomiser_codes.h"
#include "engine/adiabatic/atomiser_sizing.h"
#include "engine/adiabatic/osmosis_slots.h"
#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/gas.h"
#include "engine/core/humid_air.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"

namespace {

using namespace atomiser;

// Error numbers of the job, in the order in which it can raise them; the
// ones other jobs raise too are in engine/core/errors.h.
enum : short {
    kErrNoManifoldTable = 100,
    kErrOverlap = 6,
    // kErrLength
    kErrNozzleType = 7,
    kErrFrameType = 8,
    kErrEliminatorType = 11,
    kErrCircuits = 12,
    kErrPumpType = 9,
    kErrConnectionSide = 10,
    // kErrAirState, kErrHeight, kErrWidth
    kWarnPumpTooSmall = 4000,
    kErrCurvesApart = 5,
    kErrLoadNotReached = 33,
    kErrFewManifolds = 34,
};

// One rack stands in every 3600 mm of duct width; more racks than this are
// no duct the rack grid is made for.
constexpr double kRackWidthStep = 3600;
constexpr double kMaxRacks = 999;

// Result slots that several steps share.
enum : int {
    kSlotError = 25,
    kSlotFrameBarQty = 34,
    kSlotModelCode = 120,
    kSlotSeparatorDrop = 219,
    kSlotTotalPrice = 224,
    kSlotRackPrice = 226,
    kSlotSlavePrice = 240,
    kSlotRacks = 250,
    kSlotSlaveCode = 251,
    kSlotSlaveQty = 252,
    kSlotWeight = 253,
    kSlotOsmosis = kOsmosisSlot,
    kSlotOsmosisPrices = 336,
};

// The trace modes of the edition field (11: trace boxes and job log, 21:
// evaporation log) select diagnostics, not an edition: the job prices and
// composes them as the standard edition.
int EditionOf(int field) { return field == 11 || field == 21 ? 0 : field; }

bool IsFrameInput56(short frameTypeInput) { return frameTypeInput == 5 || frameTypeInput == 6; }

// A component line: article code in codeSlot, quantity in qtySlot.
struct Component {
    int codeSlot;
    int qtySlot;
    std::string code;
    double quantity;
};

// The articles priced one by one into slots 225..237 and 274..283.
constexpr PricedItem kPricedItems[] = {
    {225, 120, 60},  {227, 121, 61},  {228, 131, 71},  {229, 132, 72},  {230, 133, 73},  {231, 134, 74},
    {232, 135, 75},  {233, 136, 76},  {234, 137, 77},  {235, 138, 78},  {236, 139, 79},  {237, 116, 56},
    {274, 254, 255}, {275, 256, 257}, {276, 258, 259}, {277, 260, 261}, {278, 262, 263}, {279, 264, 265},
    {280, 266, 267}, {281, 268, 269}, {282, 270, 271}, {283, 272, 273},
};

// Slots that add up to the total price.
bool IsTotalPriceSlot(int slot) {
    return (slot >= 225 && slot <= 240) || (slot >= 274 && slot <= 283) || (slot >= 336 && slot <= 344);
}

// (code, quantity) pairs weighed directly by the sheet's total weight.
constexpr std::pair<int, int> kWeighedItems[] = {{120, 60}, {121, 61}, {131, 71}, {132, 72}, {133, 73},
                                                 {134, 74}, {135, 75}, {136, 76}, {137, 77}, {138, 78},
                                                 {139, 79}, {116, 56}, {98, 38},  {119, 59}};

// Component pairs of the rack that both its price and its weight count.
constexpr std::pair<int, int> kRackPairs[] = {{170, 150}, {179, 159}, {180, 160}, {190, 189},
                                              {192, 191}, {194, 193}, {196, 195}, {198, 197}};

// Code slots of the first group counted by the rack price (quantity k - 60).
constexpr int kRackPricedSlots[] = {90,  92,  94,  95,  96,  97,  98,  99,  100, 101, 102, 104, 105,
                                    106, 107, 108, 109, 112, 113, 114, 115, 117, 118, 119, 148, 149};
// Code slots of the first group counted by the rack weight.
constexpr int kRackWeighedSlots[] = {90, 92, 94, 95, 96, 97, 99, 100, 101, 102, 104, 105, 107, 109, 115, 117, 118, 148};

constexpr int kManifoldKindSlot = 200;

// The job's stages with the values they hand on to each other.
class AtomiserJob {
public:
    AtomiserJob(CSelectionEngine& engine, JobHumRis& sheet) : e_(engine), sheet_(sheet) {}

    void Run() {
        if (!CheckInputs() || !AirStates() || !SizeRacks() || !ChoosePump()) return;
        ComposeCodes();
        if (!WriteSheet()) return;
        SizeSeparatorAndOsmosis();
        Price();
        Weigh();
    }

private:
    bool Fail(short error) {
        e_.m_nError = error;
        return false;
    }
    void Number(int slot, double value) { sheet_[slot] = SlotValue::Number(value); }
    void Text(int slot, std::string_view text) { sheet_[slot] = SlotValue::Text(text); }

    // ---- Checks and air states -------------------------------------------
    bool CheckInputs() {
        const double overlap = e_.m_dOverlap;
        if (!(overlap == 0 || (overlap >= kMinOverlap && overlap <= kMaxOverlap))) return Fail(kErrOverlap);
        // The search below always starts from 10 %.
        e_.m_dOverlap = 0;
        if (!(e_.m_dLength >= 0.7) || !std::isfinite(e_.m_dLength)) return Fail(kErrLength);
        if (static_cast<unsigned short>(e_.m_nNozzleType) > 2) return Fail(kErrNozzleType);
        if (static_cast<unsigned short>(e_.m_nFrameType) > 6) return Fail(kErrFrameType);
        if (e_.m_nEliminatorType < -1 || e_.m_nEliminatorType > 3) return Fail(kErrEliminatorType);
        // The circuit tables hold one to four circuits.
        if (e_.m_nCircuits < 1 || e_.m_nCircuits > kMaxCircuits) return Fail(kErrCircuits);
        circuits_ = e_.m_nCircuits;

        e_.m_nFrameTypeInput = e_.m_nFrameType;
        e_.m_nFrameType = (e_.m_nFrameType == 2 || e_.m_nFrameType == 6) ? 2 : 1;

        const short pump = e_.m_nPumpType;
        if (pump != 400 && pump != 401 && pump != 402 && pump != 410 && pump != 411 && pump != 412)
            return Fail(kErrPumpType);
        if (static_cast<unsigned short>(e_.m_nConnectionSide) > 1) return Fail(kErrConnectionSide);

        // The outlet temperature divides the evaporation model's water
        // correction, so 0 degC is refused with the other temperature checks.
        const double tIn = e_.m_dInletTemp, tOut = e_.m_dOutletTemp;
        if (!(tIn >= 0 && tIn <= 70) || !(tOut <= tIn) || tOut == 0) return Fail(kErrAirState);

        edition_ = EditionOf(e_.m_nEdition);
        if (edition_ == 0 && e_.m_nMarket == 1) {
            edition_ = 1;
            if (e_.m_nEdition == 0) e_.m_nEdition = 1;
        }
        market_ = e_.m_nMarket;
        return true;
    }

    bool AirStates() {
        // Racks side by side: one in every 3600 mm of width.
        ductWidth_ = e_.m_dWidth;
        ductFlow_ = e_.m_dAirFlow;
        const double height = e_.m_dHeight;
        // Without a positive, finite cross-section and flow there is no air
        // speed (the speed check's number).
        if (!(ductWidth_ > 0 && height > 0 && ductFlow_ > 0) || !std::isfinite(ductWidth_) || !std::isfinite(height) ||
            !std::isfinite(ductFlow_))
            return Fail(kErrAirState);
        racks_ = 1;
        if (ductWidth_ > kRackWidthStep) racks_ = std::trunc(ductWidth_ / kRackWidthStep + 1);
        if (racks_ > kMaxRacks) return Fail(kErrWidth);
        e_.m_dWidth /= racks_;
        e_.m_dAirFlow /= racks_;
        width_ = e_.m_dWidth;
        flow_ = e_.m_dAirFlow;

        speed_ = flow_ / (width_ / 1000 * height / 1000) / 3600;
        if (!(speed_ > 0 && speed_ <= 4)) return Fail(kErrAirState);

        const double p = e_.m_dPressure;
        if (!(p > 0) || !std::isfinite(p)) return Fail(kErrAirState);
        const CGas gas;
        const double xOut = gas.GetHumidityRatio(e_.m_dOutletTemp, e_.m_dOutletRH, p);
        const double xIn = gas.GetHumidityRatio(e_.m_dInletTemp, e_.m_dInletRH, p);
        const double dx = xOut - xIn;
        e_.m_dDeltaX = dx;
        // No humidity gain leaves nothing to evaporate (efficiency 0).
        if (!(dx > 0) || !std::isfinite(dx)) return Fail(kErrAirState);
        if (!(e_.m_dOutletRH >= 0 && e_.m_dOutletRH <= 98)) return Fail(kErrAirState);
        if (!(e_.m_dInletRH >= 0 && e_.m_dInletRH <= 98)) return Fail(kErrAirState);
        if (!(xIn >= 0)) return Fail(kErrAirState);
        e_.Trace("1");

        // The wanted load is the whole duct's: each rack takes its share.  A
        // load of 0 or less (-inf too) asks for the computed one; only a load
        // that is no number at all is refused.
        if (std::isnan(e_.m_dLoad)) return Fail(kErrLoadNotReached);
        wantedLoad_ = e_.m_dLoad > 0 ? e_.m_dLoad / racks_ : 0;
        double load = wantedLoad_;
        if (e_.m_dLoad <= 0) {
            load = HumidificationLoad(e_.m_dOutletTemp, dx, flow_, xOut);
        }
        double airMass = load / dx * 1000;
        efficiency_ =
            e_.GetEvaporationEfficiency(e_.m_dInletTemp, e_.m_dInletRH, p, flow_, e_.m_dOutletTemp, e_.m_dOutletRH,
                                        load, airMass, width_, height, false, false, false, e_.m_dLength);
        if (e_.m_nError != 0) return false;
        if (!(efficiency_ > 0 && efficiency_ <= 1)) return Fail(kErrAirState);
        sizingLoad_ = wantedLoad_ > 0 ? wantedLoad_ : load;
        demand_ = sizingLoad_ / efficiency_;
        // A wanted load beyond every number is one the racks cannot reach:
        // the load check after the sheet reset reports it.
        if (!(demand_ > 0) || (!std::isfinite(demand_) && wantedLoad_ <= 0)) return Fail(kErrAirState);
        nozzle_ = NozzleOf(e_.m_nNozzleType);
        return true;
    }

    // ---- Racks, nozzles and circuits --------------------------------------
    bool SizeRacks() {
        const double height = e_.m_dHeight;
        const double margin = FrameMargin(width_, height);
        if (height < margin + kHeightTable.front()) return Fail(kErrHeight);
        if (e_.m_nManifoldLayout != 1 && e_.m_nManifoldLayout != 2) e_.m_nManifoldLayout = height >= width_ ? 1 : 2;
        arrangement_ = e_.m_nManifoldLayout;

        grid_ = FitRack(width_, height, margin, arrangement_);
        if (grid_.error != 0) return Fail(static_cast<short>(grid_.error));

        PerOverlap capacity{}, geometric{};
        for (int l = kMinOverlap; l <= kMaxOverlap; ++l)
            capacity[l - kMinOverlap] = CapacityLimit(circuits_, l, nozzle_.flow, grid_.ah);
        e_.Trace("2");
        for (int l = kMinOverlap; l <= kMaxOverlap; ++l)
            geometric[l - kMinOverlap] = GeometricLimit(circuits_, l, nozzle_.flow, grid_.aw, grid_.ah, market_ == 1);
        e_.Trace("3");
        e_.Trace("4");

        loadRatio_ = std::min(RoundTo(demand_ / (grid_.ah * grid_.aw * nozzle_.flow) * 1000, 0) / 1000, 1.0);
        perManifold_ = arrangement_ == 2 ? grid_.aw : grid_.ah;
        positions_ = arrangement_ == 2 ? grid_.ah : grid_.aw;
        plan_ = SearchOverlap(circuits_, nozzle_, perManifold_, positions_, demand_, geometric, capacity);
        e_.m_dOverlap = plan_.overlap;
        return true;
    }

    // ---- Pump station -----------------------------------------------------
    bool ChoosePump() {
        pumpRow_ = ChoosePumpRow(plan_.maxFlow);
        if (pumpRow_ < 0) {
            // No station is large enough: the largest one is reported and
            // the warning stays in the error number.
            e_.m_nError = kWarnPumpTooSmall;
            pumpRow_ = kPumpRows - 1;
        }
        PumpRow row = PumpRowOf(pumpRow_, edition_, market_);
        pumpFrequency_ = plan_.maxFlow * 60 / row.top;
        pumpSpeed_ = plan_.maxFlow * row.speed / row.top;
        if (plan_.check < 0) return Fail(kErrCurvesApart);
        e_.Trace("5");

        if (racks_ > 1) {
            // No station for all the racks together is the same shortfall
            // as for one rack: the largest station, run at the frequency
            // of all the racks, and the warning.
            const int several = ChoosePumpRow(racks_ * plan_.designFlow);
            if (several >= 0) {
                pumpRow_ = several;
            } else {
                e_.m_nError = kWarnPumpTooSmall;
                pumpRow_ = kPumpRows - 1;
            }
            row = PumpRowOf(pumpRow_, edition_, market_);
            pumpFrequency_ = racks_ * plan_.nozzles * nozzle_.flow * 60 / row.top;
            pumpSpeed_ = racks_ * plan_.nozzles * nozzle_.flow * row.speed / row.top;
        }
        pump_ = PumpRowOf(pumpRow_, edition_, market_);
        const PumpType type = MapPumpType(e_.m_nPumpType, edition_, market_, pump_.nominal);
        e_.m_nPumpType = type.type;
        pumpVariant_ = type.variant;
        return true;
    }

    void ComposeCodes() {
        modelCode_ = codes::ModelCode(pumpRow_, pump_.nominal, edition_, market_, pumpVariant_);
        codes::FinishedProduct fp{};
        fp.aw = grid_.aw;
        fp.ah = grid_.ah;
        fp.frameType = e_.m_nFrameType;
        for (int m = 0; m < kMaxCircuits; ++m) fp.manifolds[m] = static_cast<int>(plan_.circuit[m].manifolds);
        fp.connectionSide = e_.m_nConnectionSide;
        fp.nozzleType = e_.m_nNozzleType;
        fp.overlap = static_cast<int>(plan_.overlap);
        fp.loadRatio = loadRatio_;
        finishedProduct_ = codes::FinishedProductCode(fp);
        if (racks_ > 1) e_.m_dWidth = ductWidth_;
    }

    // ---- Result sheet -----------------------------------------------------
    bool WriteSheet() {
        for (SlotValue& slot : sheet_) slot = SlotValue::Number(0);
        e_.Trace("5");
        Number(0, efficiency_);
        if (wantedLoad_ > 0 && wantedLoad_ > plan_.designFlow * efficiency_ * 1.02) return Fail(kErrLoadNotReached);
        if (demand_ > plan_.maxFlow) return Fail(kErrLoadNotReached);
        if (plan_.manifolds < std::trunc(positions_ / 2.0)) return Fail(kErrFewManifolds);

        WriteMainResults();
        WriteComponents();
        return true;
    }

    void WriteMainResults() {
        const int aw = grid_.aw, ah = grid_.ah;
        const Circuit* c = plan_.circuit.data();
        const double modules = static_cast<double>(ah) * aw;
        const struct {
            int slot;
            double value;
        } main[] = {
            {1, plan_.designFlow},
            {2, plan_.nozzles * nozzle_.flow},
            {3, kS * nozzle_.flow * c[0].nozzles},
            {4, pumpFrequency_},
            {5, pumpSpeed_},
            {6, plan_.nozzles},
            {7, 0},
            {8, Valves()},
            {9, pump_.nominal},
            {10, grid_.rackHeight},
            {11, grid_.rackWidth},
            {12, static_cast<double>(ah)},
            {13, static_cast<double>(aw)},
            {14, c[0].nozzles},
            {15, c[1].nozzles},
            {16, c[2].nozzles},
            {17, c[3].nozzles},
            {18, c[0].manifolds},
            {19, c[1].manifolds},
            {20, c[2].manifolds},
            {21, c[3].manifolds},
            {22, e_.m_dOutletTemp},
            {23, e_.m_dOutletRH},
            {24, pump_.power},
            {26, ((1.8 * modules + 30) * 0.34 + 6.8) * 6},
            {27, (1.3 * modules + 6.8 + (1.8 * modules + 70) * 0.34) * 6},
            {28, e_.m_dOverlap},
        };
        for (const auto& m : main) Number(m.slot, m.value);
        sheet_[kSlotError] = SlotValue::Short(e_.m_nError);
    }

    double Valves() const { return plan_.manifolds - plan_.circuit[0].manifolds; }

    void WriteComponents() {
        WriteRackComponents();
        WriteManifoldKinds();
        WritePumpAndPanel();
        WriteAccessories();
    }

    // Frame bars, brackets and connections of the rack's sides.
    struct RackSides {
        std::string bar = "N.A.";
        double barQty = 0;
        std::string bracket = "N.A.";
        double bracketQty = 0;
        std::string connection;
        double connectionQty = 0;
    };

    RackSides SizeRackSides() const {
        namespace k = codes;
        const int aw = grid_.aw, ah = grid_.ah;
        const bool vertical = arrangement_ != 2;
        const int side = e_.m_nConnectionSide;
        RackSides sides;
        if (vertical) {
            if (aw > 5) {
                sides.bar = k::FrameBar(ah);
                sides.barQty = 1;
                sides.bracket = k::kBracket;
                sides.bracketQty = 2;
            }
            sides.connection = k::kConnection[side == 0 ? 0 : 1];
            sides.connectionQty = aw > 5 ? 6 : 4;
        } else {
            if (ah > 5) {
                sides.bracket = k::kBracket;
                sides.bracketQty = aw > 10 ? 3 : 2;
                sides.bar = k::FrameBar(aw);
                sides.barQty = 1;
            }
            sides.connection = k::kConnection[side == 0 ? 1 : 0];
            sides.connectionQty = 2 * (2 + (aw > 10 ? 1 : 0) + (ah > 5 ? 1 : 0));
        }
        return sides;
    }

    // The rack's components, in three groups of code and quantity slots.
    void WriteRackComponents() {
        namespace k = codes;
        const int aw = grid_.aw, ah = grid_.ah;
        const double T = plan_.manifolds;
        const double M1 = plan_.circuit[0].manifolds;
        const double NT = plan_.nozzles;
        const double P = positions_;
        const double Vc = Valves();
        const bool vertical = arrangement_ != 2;
        const bool frame2 = e_.m_nFrameType == 2;
        const bool frame56 = IsFrameInput56(e_.m_nFrameTypeInput);
        const double frameBarQty = vertical ? 2 : (aw > 10 ? 3 : 2);
        const double lp = (2 + (ah >= 15 ? 1 : 0)) * T + 2;
        const double rackHeight = grid_.rackHeight;

        const RackSides sides = SizeRackSides();
        std::string connector = k::kTubeConnector;
        if (frame56) connector = k::kInoxConnector[std::max(grid_.rackWidth, grid_.rackHeight) <= 1500 ? 0 : 1];

        const Component components[] = {
            // First group: code in slot k, quantity in slot k - 60.
            {90, 30, "", 0},
            {91, 31, "", ah < 11 ? 2.0 : 3.0},
            {92, 32, "", 0},
            {93, 33, "N.A.", T},
            {94, 34, k::FrameBar(vertical ? aw : ah), frameBarQty},
            {95, 35, k::CrossBar(positions_), 1},
            {96, 36, "NOT USED", 0},
            {97, 37, k::kCircuitOneHose, M1},
            {98, 38, frame2 ? k::kCasingPanel : "NOT USED", frame2 ? 24.0 : 0.0},
            {99, 39, market_ == 1 ? k::kZoneValveUsa : k::kZoneValve, Vc},
            {100, 40, k::kManifoldTee, T + 1},
            {101, 41, k::kBlankCap, std::max(P - T, 0.0)},
            {102, 42, k::kNozzles[e_.m_nNozzleType], NT},
            {103, 43, "NOT USED", 0},
            {104, 44, k::kManifoldClamp, T},
            {105, 45, k::kBoltKit, frame2 ? 0.0 : T * frameBarQty},
            {106, 46, k::kORing, T},
            {107, 47, k::kFerrule, T + 1},
            {108, 48, k::kDrainValve, 2},
            {109, 49, "NOT USED", 0},
            {110, 50, k::kSpareNozzleKit, 0},
            {111, 51, k::kSpareSealKit, 0},
            {112, 52, sides.bar, sides.barQty},
            {113, 53, sides.bracket, sides.bracketQty},
            {114, 54, sides.connection, sides.connectionQty},
            {115, 55, "NOT USED", 0},
            {116, 56, k::kPumpValve[pumpRow_ >= 3 ? 1 : 0], 1},
            {117, 57, k::kPressureGauge, 1},
            {118, 58, k::kPressureHose[pumpRow_ == 4 ? 1 : 0], 1},
            {119, 59, k::kLineFilter, 2},
            {120, 60, modelCode_, 1},
            {140, 80, finishedProduct_, 0},
            {143, 83, "", 0},
            {144, 84, "", 0},
            {145, 85, "NOT USED", 0},
            {146, 86, "NOT USED", 0},
            {147, 87, "NOT USED", 0},
            {148, 88, "NOT USED", 0},
            {149, 89, k::kDripTray, speed_ > 3 ? 0.0 : 1.0},
            // Second group: code in slot k, quantity in slot k - 20.
            {170, 150, k::kPipePerMetre,
             RoundTo(vertical ? 0.3 * T + rackHeight / 1000 : 0.5 * (T + 1) * rackHeight / 1000, 1)},
            {171, 151, "-cassa", frame2 ? 1.0 : 0.0},
            {172, 152, "", 0},
            {173, 153, k::kCasingParts[0], frame2 ? 2 * lp + 54 : 0.0},
            {174, 154, k::kCasingParts[1], frame2 ? 2 * lp + 54 : 0.0},
            {175, 155, k::kCasingParts[2], frame2 ? 2 * lp + 54 : 0.0},
            {176, 156, "NOT USED", frame2 ? lp : 0.0},
            {177, 157, k::kSeal, 0},
            {178, 158, k::kScrews, frame2 ? 15.0 : 0.0},
            {179, 159, k::kFrameKit, frame2 ? 0.0 : 1.0},
            {180, 160, k::kFeet, frame2 ? 4.0 : 2.0},
        };
        const Component thirdGroup[] = {
            // Quantity in slot k, code in slot k + 1.
            {190, 189, connector, T + Vc + 1},          {192, 191, k::kRivets, frame2 ? T * frameBarQty : 0.0},
            {194, 193, k::kAnchor, frame2 ? 0.0 : 2.0}, {196, 195, k::RackStructure(aw, ah), frame2 ? 1.0 : 0.0},
            {198, 197, k::kCorner, frame2 ? 4.0 : 0.0},
        };
        for (const Component& c : components) {
            Text(c.codeSlot, c.code);
            Number(c.qtySlot, c.quantity);
        }
        e_.Trace("8");
        for (const Component& c : thirdGroup) {
            Number(c.qtySlot, c.quantity);
            Text(c.codeSlot, c.code);
        }
    }

    // The kinds of manifold of the circuits: count and code, from slot 200.
    void WriteManifoldKinds() {
        const std::vector<ManifoldKind> kinds = ListManifoldKinds(plan_, circuits_, perManifold_, e_.m_arInfoColl);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            Number(kManifoldKindSlot + 2 * static_cast<int>(i), kinds[i].count);
            Text(kManifoldKindSlot + 2 * static_cast<int>(i) + 1, kinds[i].code);
        }
    }

    // Separator drop, rack sum and pump electrics; the slave panel.
    void WritePumpAndPanel() {
        namespace k = codes;
        Number(kSlotSeparatorDrop, 0);
        Number(220, RoundTo(RackSum(), 0));
        Number(221, pump_.value);
        Number(222, pump_.current);
        Text(223, SupplyText(pump_.voltage));

        Number(kSlotRacks, racks_);
        const bool severalRacks = racks_ > 1;
        if (edition_ == 0 && !severalRacks) {
            Text(kSlotSlaveCode, k::kSlavePanelSingle);
            Number(kSlotSlaveQty, 1);
        } else {
            Text(kSlotSlaveCode, k::kSlavePanel[market_ == 1 ? 1 : 0]);
            Number(kSlotSlaveQty, edition_ != 0 && severalRacks ? racks_ : 1);
        }
    }

    // Pump accessories and tubes, and the stainless kit.
    void WriteAccessories() {
        namespace k = codes;
        const std::string_view accessories[] = {k::kInletFilter, k::kPressureReducer[pumpRow_ <= 1 ? 0 : 1],
                                                k::kOilTank};
        int slot = 254;
        for (std::string_view code : accessories) {
            Text(slot, code);
            Number(slot + 1, 1);
            slot += 2;
        }
        const bool severalRacks = racks_ > 1;
        const k::TubeSet& tubes = k::kTubeSets[2 * (severalRacks ? 1 : 0) + (pumpRow_ >= 3 ? 1 : 0)];
        for (int i = 0; i < tubes.count; ++i, slot += 2) {
            Text(slot, tubes.items[i].code);
            Number(slot + 1, tubes.items[i].quantity);
        }

        if (IsFrameInput56(e_.m_nFrameTypeInput)) {
            Text(284, k::kInoxKit);
            Number(285, 3);
        }
        Number(80, 0);
    }

    // Material sum of the rack behind slot 220.
    double RackSum() const {
        const double A = 0.06 * grid_.aw, B = 0.06 * grid_.ah;
        const double T = plan_.manifolds;
        const auto q = [&](int slot) { return Num(sheet_[slot]); };
        const bool vertical = arrangement_ != 2;
        const double across = vertical ? T * B : T * A;
        const double bars = vertical ? q(35) * grid_.aw : q(35) * grid_.ah;
        const double frame = vertical ? q(kSlotFrameBarQty) * A : q(kSlotFrameBarQty) * B;
        return across + 0.3 * (T + Valves() + 1) + 0.06 * q(37) + 0.05 * bars + frame + 0.078 * q(44) + 0.05 * q(41) +
               0.011 * plan_.nozzles;
    }

    // ---- Drop separator and reverse osmosis -------------------------------
    void SizeSeparatorAndOsmosis() {
        // The separator spans the whole duct, so it gets the whole duct's
        // width and air flow.
        e_.SizeDropSeparator(sheet_, e_.m_dWidth, e_.m_dHeight, ductFlow_, e_.m_dOutletRH, e_.m_nEliminatorType, 0);

        if (!WantsOsmosis()) return;
        // One water-treatment set feeds every rack: it is chosen for the
        // whole duct's demand, a given load as it stands (n x its share can
        // round past a range's maximum), else n x the computed load.
        const double demand = wantedLoad_ > 0 ? e_.m_dLoad : racks_ * sizingLoad_;
        WriteOsmosisSet(sheet_, e_.SelectOsmosiSystem(modelCode_, demand, 1));
    }

    bool WantsOsmosis() const { return e_.m_nReverseOsmosis == 1 && e_.m_nMarket == 0; }

    // ---- Prices and weight ------------------------------------------------
    void Price() {
        const bool listed = !e_.m_mapPrice.empty();
        const double none = listed ? 0 : kNoPriceList;
        for (int s = 224; s <= 240; ++s) Number(s, none);
        for (int s = 274; s <= 283; ++s) Number(s, none);
        for (int s = kSlotOsmosisPrices; s <= 344; ++s) Number(s, none);
        if (!listed) return;

        const double d = (100 - e_.m_dDiscount) / 100;
        // An article missing from the list keeps the lookup's -2, whatever
        // its quantity and the discount.
        const auto price = [&](int codeSlot, double quantity) {
            const double list = e_.GetPrice(Code(sheet_[codeSlot]));
            if (list == kPriceNotListed) return kPriceNotListed;
            return RoundTo(list * quantity * d, 2);
        };
        for (const PricedItem& item : kPricedItems) {
            const double quantity = Num(sheet_[item.qtySlot]);
            if (quantity != 0) Number(item.priceSlot, price(item.codeSlot, quantity));
        }

        const double labour = e_.GetRackLabourCost(sheet_);
        const double material = e_.GetRackMaterialPrice(sheet_);
        Number(kSlotRackPrice, labour == kPriceNotListed || material == kPriceNotListed
                                   ? kPriceNotListed
                                   : RoundTo((labour + material) * racks_ * d, 2));

        if (edition_ == 0 || edition_ == 1) Number(kSlotSlavePrice, price(kSlotSlaveCode, Num(sheet_[kSlotSlaveQty])));

        if (WantsOsmosis()) {
            for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
                const double quantity = Num(sheet_[kSlotOsmosis + 2 * k + 1]);
                Number(kSlotOsmosisPrices + k, quantity != 0 ? price(kSlotOsmosis + 2 * k, quantity) : 0);
            }
        }

        // The total is incomplete (-2) as soon as one article has no price.
        double total = 0;
        bool complete = true;
        for (int s = 225; s <= 344; ++s) {
            if (!IsTotalPriceSlot(s)) continue;
            const double value = Num(sheet_[s]);
            if (value == kPriceNotListed) complete = false;
            total += value;
        }
        Number(kSlotTotalPrice, complete ? RoundTo(total, 2) : kPriceNotListed);
    }

    void Weigh() {
        if (e_.m_mapWeight.empty()) {
            Number(kSlotWeight, 0);
            return;
        }
        double weight = 0;
        for (const auto& [codeSlot, qtySlot] : kWeighedItems) {
            const double quantity = Num(sheet_[qtySlot]);
            if (quantity != 0) weight += e_.GetWeight(Code(sheet_[codeSlot])) * quantity;
        }
        weight += e_.GetRackWeight(sheet_) * racks_;
        if (racks_ > 1) weight += e_.GetWeight(Code(sheet_[kSlotSlaveCode])) * Num(sheet_[kSlotSlaveQty]);
        weight += Num(sheet_[321]) + Num(sheet_[327]) + Num(sheet_[333]);
        Number(kSlotWeight, weight);
    }

    CSelectionEngine& e_;
    JobHumRis& sheet_;

    int circuits_ = 1;
    int edition_ = 0;
    int market_ = 0;
    double ductWidth_ = 0;   // B, mm
    double ductFlow_ = 0;    // whole duct, m3/h
    double racks_ = 1;       // n
    double width_ = 0;       // W, per rack
    double flow_ = 0;        // V, per rack
    double speed_ = 0;       // v, m/s
    double wantedLoad_ = 0;  // the user's load per rack, 0 = computed
    double efficiency_ = 0;  // eta
    double sizingLoad_ = 0;  // G'
    double demand_ = 0;      // Q
    Nozzle nozzle_{};
    int arrangement_ = 1;
    RackGrid grid_;
    double loadRatio_ = 0;
    int perManifold_ = 0;  // N
    int positions_ = 0;    // P
    CircuitPlan plan_;
    int pumpRow_ = 0;
    PumpRow pump_{};
    double pumpFrequency_ = 0;
    double pumpSpeed_ = 0;
    int pumpVariant_ = 500;
    std::string modelCode_;
    std::string finishedProduct_;
};

}  // namespace

void CSelectionEngine::CalcJobHum(JobHumRis& results) {
    if (m_mapPrice.empty()) LoadPriceList();
    if (m_arInfoColl.empty()) {
        LoadInfoColl();
        if (m_arInfoColl.empty()) {
            m_nError = kErrNoManifoldTable;
            return;
        }
    }
    if (m_mapOsmosiSystems.empty()) LoadOsmosiTables();

    results[kSlotError] = SlotValue::Number(-1);
    m_nError = 0;
    AtomiserJob(*this, results).Run();
}

double CSelectionEngine::GetRackLabourCost(const JobHumRis& r) const {
    const double manifolds = std::trunc(Num(r[18]) + Num(r[19]) + Num(r[20]) + Num(r[21]));
    const double positions = m_nManifoldLayout == 2 ? Num(r[12]) : Num(r[13]);
    double hours = 30 + 3 * (manifolds + Num(r[8]) + 1 + Num(r[37])) + 0.5 * Num(r[6]) + 3 * manifolds + 20 +
                   0.75 * ((Num(r[14]) + Num(r[15]) + Num(r[16]) + Num(r[17])) + positions);
    if (m_nFrameType == 2) hours += 1.5 * manifolds + 15;
    if (IsFrameInput56(m_nFrameTypeInput)) hours += 1.5 * (manifolds + Num(r[8]) + 1);
    const double r2 = GetPrice("MANOPRICE2");
    const double r3 = GetPrice("MANOPRICE3");
    const double r4 = GetPrice("MANOPRICE4");
    // A missing rate leaves the labour cost unknown, not negative.
    if (r2 == kPriceNotListed || r3 == kPriceNotListed || r4 == kPriceNotListed) return kPriceNotListed;
    return RoundTo(hours * r3 * r2 * r4, 0);
}

namespace {

// Sum of lookup(code) x quantity over the rack's components.  A first-group
// item counts only with a real code; any item counts only with a quantity.
// Stops at the first lookup that gives -2 when stopAtUnlisted is set.
template <class Lookup>
double SumRackItems(const JobHumRis& r, const int* slots, std::size_t slotCount, bool withInoxKit, Lookup lookup,
                    bool stopAtUnlisted) {
    double sum = 0;
    const auto add = [&](int codeSlot, int qtySlot) {
        const double quantity = Num(r[qtySlot]);
        if (quantity == 0) return true;
        const double value = lookup(Code(r[codeSlot]));
        if (stopAtUnlisted && value == kPriceNotListed) return false;
        sum += value * quantity;
        return true;
    };
    for (std::size_t i = 0; i < slotCount; ++i) {
        const int k = slots[i];
        const std::string& code = Code(r[k]);
        if (code.empty() || code == "N.A.") continue;
        if (!add(k, k - 60)) return kPriceNotListed;
    }
    for (const auto& [codeSlot, qtySlot] : kRackPairs)
        if (!add(codeSlot, qtySlot)) return kPriceNotListed;
    for (int i = 0; i < kMaxManifoldKinds; ++i)
        if (!add(kManifoldKindSlot + 2 * i + 1, kManifoldKindSlot + 2 * i)) return kPriceNotListed;
    if (withInoxKit && !add(284, 285)) return kPriceNotListed;
    return sum;
}

}  // namespace

double CSelectionEngine::GetRackMaterialPrice(const JobHumRis& r) const {
    const double sum = SumRackItems(
        r, kRackPricedSlots, std::size(kRackPricedSlots), IsFrameInput56(m_nFrameTypeInput),
        [&](const std::string& code) { return GetPrice(code); }, true);
    return sum == kPriceNotListed ? sum : RoundTo(sum, 0);
}

double CSelectionEngine::GetRackWeight(const JobHumRis& r) const {
    return SumRackItems(
        r, kRackWeighedSlots, std::size(kRackWeighedSlots), false,
        [&](const std::string& code) { return GetWeight(code); }, false);
}
