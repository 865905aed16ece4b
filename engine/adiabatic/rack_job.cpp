// The rack job: evaporative-cooling and atomising racks for up to two duct
// sections served by one pump station.  Section 1 is the direct evaporative
// and humidification section ("DEC+HUM"), section 2 the indirect evaporative
// cooling section ("IEC").  The job sizes each section, chooses the pump
// station and two rack models per section, and stores two priced solutions:
// "Cheaper" (index 0) and "Efficient" (index 1).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/adiabatic/osmosis_slots.h"
#include "engine/adiabatic/rack_codes.h"
#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/gas.h"
#include "engine/core/humid_air.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"

namespace rack::codes {

std::string StationCode(double sizeNumber, bool sixtyHertz) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%03d%s%c", kStationPrefix, static_cast<int>(sizeNumber), kStationPart,
                  sixtyHertz ? kStation60Hz : kStation50Hz);
    return buffer;
}

}  // namespace rack::codes

namespace {

using namespace rack;

// Error numbers of the job, in the order in which it can raise them; the
// ones other jobs raise too are in engine/core/errors.h.
enum : short {
    // kErrLength
    kErrWholeNumber = 6,  // a whole-number field of the record out of its range
    // kErrHeight, kErrWidth, kErrAirState
    kErrNoRack = 4,
};

// Pump stations: rows nominal capacity, electric power (kW), size number,
// maximum flow; columns 0..5 at 50 Hz, 6..11 at 60 Hz.
constexpr int kStationRows = 4;
constexpr int kStationColumns = 12;
constexpr double kPumpStations[kStationRows][kStationColumns] = {
    {50, 100, 200, 400, 800, 1000, 110, 220, 440, 880, 1760, 2200},
    {0.275, 0.275, 0.475, 0.475, 0.75, 0.75, 0.375, 0.375, 0.375, 0.375, 0.75, 0.75},
    {5, 10, 20, 40, 80, 100, 5, 10, 20, 40, 80, 100},
    {42, 85, 180, 375, 770, 1000, 92.4, 187, 396, 825, 1694, 2200},
};
enum { kRowCapacity, kRowPower, kRowSize, kRowMaxFlow };
constexpr int kStationsPerFrequency = 6;

// First station column of a frequency (60 Hz when sixtyHertz).
constexpr int FirstStationOf(bool sixtyHertz) { return sixtyHertz ? kStationsPerFrequency : 0; }

// One rack stands in every 3600 mm of section width.  A section needing more
// racks than this is no duct the racks are made for.
constexpr double kRackWidthStep = 3600;
constexpr double kMaxRacks = 999;

// Section limits.
constexpr double kMinLength1 = 1;    // m
constexpr double kMinLength2 = 0.7;  // m
constexpr double kMinHeight = 564;   // mm
constexpr double kMinWidth = 581;    // mm
constexpr double kMaxOutletRH = 85;  // %
constexpr double kMaxRH = 98;        // %
constexpr double kMaxSpeed = 4;      // m/s

// Layouts (which sections the job has) and drop eliminator codes.
constexpr short kLayoutSection1 = 0;
constexpr short kLayoutSection2 = 1;
constexpr short kLayoutBoth = 2;
constexpr short kMinEliminator = -1;  // none
constexpr short kMaxEliminator = 3;

// Demand factor of the stations at 60 Hz.
constexpr double kSixtyHertzDemand = 2.2;

// Coverage of the duct by the active nozzles: (B - 50)(H - 50) / 100 x 30
// must not exceed 152^2 per active nozzle.
constexpr double kNozzleCoverage = 152.0 * 152.0;

// Result slots.
enum : int {
    kSlotStationCode = 0,
    kSlotStationPower = 1,
    kSection2Shift = 18,  // section 2's rack block
    kSlotRackCode = 2,
    kSlotRacks = 3,
    kSlotRackWidth = 4,
    kSlotRackHeight = 5,
    kSlotRackMaxFlow = 6,
    kSlotEfficiency = 7,
    kSlotWaterRequired = 8,
    kSlotSprayedWater = 9,
    kSlotAirSpeed = 10,
    kSlotAirQuantity = 11,
    kSlotNozzles = 12,
    kSlotTeflonCode = 13,
    kSlotTeflonQty = 14,
    kSlotJunctionCode = 15,
    kSlotJunctionQty = 16,
    kSlotSensorCode = 41,
    kSlotSensorQty = 42,
    kSlotCaps10Code = 45,  // section 2: + 4
    kSlotCaps10Qty = 46,
    kSlotCap1Code = 47,
    kSlotCap1Qty = 48,
    kSlotAccessories = 100,  // 100..115, code then quantity
    kSlotValve1Code = 116,
    kSlotValve1Qty = 117,
    kSlotValve2Code = 118,
    kSlotValve2Qty = 119,
    kSlotStationPrice = 230,
    kSlotRackPrice1 = 231,
    kSlotRackPrice2 = 242,
    kSlotTeflonPrice = 255,
    kSlotSensorPrice = 256,
    kSlotJunctionPrice = 257,
    kSlotAccessoryPrices = 258,  // 258..265
    kSlotCapsPrices = 266,       // 266..269
    kSlotTotal = 270,
    kSlotOsmosis = kOsmosisSlot,
    kSlotOsmosisPrices = 336,
};

// The separators and valves priced into slots 232..254.
constexpr PricedItem kSeparatorAndValvePrices[] = {
    {232, 131, 71},  {233, 132, 72},  {234, 133, 73},  {235, 134, 74},  {236, 135, 75},  {237, 136, 76},
    {238, 137, 77},  {239, 138, 78},  {240, 139, 79},  {241, 121, 61},  {243, 216, 156}, {244, 217, 157},
    {245, 218, 158}, {246, 219, 159}, {247, 220, 160}, {248, 221, 161}, {249, 222, 162}, {250, 223, 163},
    {251, 224, 164}, {252, 206, 146}, {253, 116, 117}, {254, 118, 119},
};

bool SameCodeNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto ca = static_cast<unsigned char>(a[k]);
        const auto cb = static_cast<unsigned char>(b[k]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

bool FitsUpright(const RivalumeRackModel& m, double B, double H) { return m.width <= B - 150 && m.height <= H - 50; }

bool FitsTurned(const RivalumeRackModel& m, double B, double H) { return m.height <= B - 50 && m.width <= H - 150; }

// Nozzles of the rack capped so that it sprays no more than the station's
// maximum flow d.
double CappedNozzles(const RivalumeRackModel& m, double d) {
    return d < m.maxFlow ? std::ceil((m.maxFlow - d) / m.step) : 0;
}

struct Candidate {
    int index;
    int capped;
    double ratio;  // coverage ratio of the duct cross-section
};

// Rack models that suit one section (duct B x H mm, water c kg/h) against a
// station of maximum flow d and index k.
std::vector<Candidate> FindCandidates(const std::vector<RivalumeRackModel>& models, int layout, double B, double H,
                                      double c, double d, int k) {
    std::vector<Candidate> found;
    const double needed = (B - 50) * (H - 50) / 100 * 30;
    for (std::size_t j = 0; j < models.size(); ++j) {
        const RivalumeRackModel& m = models[j];
        if (m.kind == 1 && (layout == 0 || layout == 1) && k >= 1) continue;
        if (m.kind == 2 && layout == 2) continue;
        if (!FitsUpright(m, B, H) && !FitsTurned(m, B, H)) continue;
        if (!(m.maxFlow > c)) continue;
        const double q = CappedNozzles(m, d);
        // A catalogue row whose step gives no whole number of capped
        // nozzles cannot be capped.
        if (!(q >= 0 && q < 2147483647.0)) continue;
        if (!(needed <= kNozzleCoverage * (m.nozzles - q))) continue;
        found.push_back(Candidate{static_cast<int>(j), static_cast<int>(q), (m.height / H) * (m.width / B)});
    }
    return found;
}

// Index of the last model whose code equals code without regard to case.
int LastModelWithCode(const std::vector<RivalumeRackModel>& models, const std::string& code, int fallback) {
    int found = fallback;
    for (std::size_t j = 0; j < models.size(); ++j)
        if (SameCodeNoCase(models[j].model, code)) found = static_cast<int>(j);
    return found;
}

// The engine fields of one section.
struct SectionFields {
    double& width;
    double& height;
    double& airFlow;
    double& length;
    double& inletTemp;
    double& inletRH;
    double& outletTemp;
    double& outletRH;
    double& load;
    short& eliminator;
    short& valveType;
};

SectionFields Fields(CSelectionEngine& e, int i) {
    if (i == 0)
        return SectionFields{e.m_dWidth,     e.m_dHeight,         e.m_dAirFlow,      e.m_dLength,
                             e.m_dInletTemp, e.m_dInletRH,        e.m_dOutletTemp,   e.m_dOutletRH,
                             e.m_dLoad,      e.m_nRackEliminator, e.m_nRackValveType};
    return SectionFields{e.m_dWidth2,     e.m_dHeight2,         e.m_dAirFlow2,      e.m_dLength2,
                         e.m_dInletTemp2, e.m_dInletRH2,        e.m_dOutletTemp2,   e.m_dOutletRH2,
                         e.m_dLoad2,      e.m_nRackEliminator2, e.m_nRackValveType2};
}

class RackJob {
public:
    explicit RackJob(CSelectionEngine& engine) : e_(engine) {}

    // The solutions are built aside and replace the stored ones only when
    // the whole job succeeds: a job that fails leaves the earlier solutions
    // to be fetched.
    void Run() {
        LoadTables();
        e_.m_nError = 0;
        if (!CheckInputs()) return;
        Prepare();
        for (int i = 0; i < 2; ++i)
            if (present_[i] && !SizeSection(i)) return;
        if (!ChooseStation() || !ChooseModels()) return;
        std::vector<RIVALUMERis> solutions(2);
        for (int s = 0; s < 2; ++s) WriteSolution(s, solutions[static_cast<std::size_t>(s)]);
        e_.m_arRivalumeResults.swap(solutions);
    }

private:
    bool Fail(short error) {
        e_.m_nError = error;
        return false;
    }

    // 1. Tables on demand.
    void LoadTables() {
        if (e_.m_mapPrice.empty()) e_.LoadPriceList();
        if (e_.m_arRackModels.empty()) e_.LoadRackModels();
        if (e_.m_mapOsmosiSystems.empty()) e_.LoadOsmosiTables();
    }

    // 2. Input checks.  A value that is not a number fails the check it
    // belongs to.
    bool CheckInputs() {
        const short layout = e_.m_nRackType;
        present_[0] = layout == kLayoutSection1 || layout == kLayoutBoth;
        present_[1] = layout == kLayoutSection2 || layout == kLayoutBoth;
        sixtyHertz_ = e_.m_nFrequency == 1;

        if (present_[0] && !(e_.m_dLength >= kMinLength1 && std::isfinite(e_.m_dLength))) return Fail(kErrLength);
        if (present_[1] && !(e_.m_dLength2 >= kMinLength2 && std::isfinite(e_.m_dLength2))) return Fail(kErrLength);

        // The whole-number fields: a layout without sections, a negative
        // section 2 width (the section's own width, not its 16-bit copy, and
        // only when the layout has section 2), a negative accessory quantity
        // or an eliminator code the job does not know.
        if (layout < kLayoutSection1 || layout > kLayoutBoth) return Fail(kErrWholeNumber);
        if (present_[1] && e_.m_dWidth2 < 0) return Fail(kErrWholeNumber);
        for (short quantity : e_.m_nAccessories)
            if (quantity < 0) return Fail(kErrWholeNumber);
        for (int i = 0; i < 2; ++i) {
            const short code = Fields(e_, i).eliminator;
            if (present_[i] && (code < kMinEliminator || code > kMaxEliminator)) return Fail(kErrWholeNumber);
        }

        for (int i = 0; i < 2; ++i) {
            const double h = Fields(e_, i).height;
            if (present_[i] && !(h >= kMinHeight && std::isfinite(h))) return Fail(kErrHeight);
        }
        for (int i = 0; i < 2; ++i) {
            const double w = Fields(e_, i).width;
            if (present_[i] && !(w >= kMinWidth && w <= kRackWidthStep * kMaxRacks)) return Fail(kErrWidth);
        }
        for (int i = 0; i < 2; ++i) {
            if (!present_[i]) continue;
            const SectionFields f = Fields(e_, i);
            if (!(f.inletTemp >= 0 && f.inletTemp <= 70)) return Fail(kErrAirState);
            if (!(f.outletTemp <= f.inletTemp)) return Fail(kErrAirState);
            if (!(f.outletRH <= kMaxOutletRH)) return Fail(kErrAirState);
        }
        if (e_.m_dAirFlow2 < 0 || e_.m_dAirFlow < 0) return Fail(kErrAirState);
        for (int i = 0; i < 2; ++i)
            if (present_[i] && !std::isfinite(Fields(e_, i).airFlow)) return Fail(kErrAirState);
        return true;
    }

    // 3. Preparation.
    void Prepare() {
        for (short* code : {&e_.m_nRackEliminator, &e_.m_nRackEliminator2}) {
            if (*code == 0) *code = 2;
            else if (*code == 1) *code = 3;
        }
        e_.m_nRackValveType = 2;
        e_.m_nRackValveType2 = 2;
    }

    // 4. Racks side by side, air state, load, efficiency, water and air
    // speed of one section.
    bool SizeSection(int i) {
        const SectionFields f = Fields(e_, i);
        width_[i] = f.width;
        airFlow_[i] = f.airFlow;
        racks_[i] = 1;
        if (f.width > kRackWidthStep) {
            racks_[i] = static_cast<int>(std::trunc(f.width / kRackWidthStep)) + 1;
            f.width = f.width / racks_[i];
            f.airFlow = f.airFlow / racks_[i];
        }

        const double p = e_.m_dPressure;
        if (!(p > 0) || !std::isfinite(p)) return Fail(kErrAirState);
        CGas gas;
        const double xOut = gas.GetHumidityRatio(f.outletTemp, f.outletRH, p);
        const double xIn = gas.GetHumidityRatio(f.inletTemp, f.inletRH, p);
        const double dx = xOut - xIn;
        e_.m_dDeltaX = dx;
        if (!(dx >= 0) || !std::isfinite(dx)) return Fail(kErrAirState);
        if (!(f.outletRH >= 0 && f.outletRH <= kMaxRH)) return Fail(kErrAirState);
        if (!(f.inletRH >= 0 && f.inletRH <= kMaxRH)) return Fail(kErrAirState);

        // A given load is the whole section's: each rack takes its share.
        const double givenLoad = f.load > 0 ? f.load / racks_[i] : 0;
        double load = givenLoad > 0 ? givenLoad : HumidificationLoad(f.outletTemp, dx, f.airFlow, xOut);
        double airMass = 0;
        const double efficiency =
            e_.GetEvaporationEfficiency(f.inletTemp, f.inletRH, p, f.airFlow, f.outletTemp, f.outletRH, load, airMass,
                                        f.width, f.height, true, false, false, f.length);
        if (efficiency < 0) return Fail(kErrAirState);
        loadPerRack_[i] = givenLoad > 0 ? givenLoad : load;
        waterPerRack_[i] = loadPerRack_[i] / efficiency;
        if (!std::isfinite(waterPerRack_[i])) return Fail(kErrAirState);

        speed_[i] = f.airFlow / (f.width / 1000 * f.height / 1000) / 3600;
        if (!(speed_[i] >= 0 && speed_[i] <= kMaxSpeed)) return Fail(kErrAirState);
        return true;
    }

    int FirstStation() const { return FirstStationOf(sixtyHertz_); }
    int LastStation() const { return FirstStation() + kStationsPerFrequency - 1; }

    // 5. The first station of the frequency whose maximum flow covers the
    // demand.  None means a demand above the largest station of the
    // frequency, which no raise can carry: error 4.
    bool ChooseStation() {
        double demand = 0;
        for (int i = 0; i < 2; ++i)
            if (present_[i] && racks_[i] * waterPerRack_[i] > demand) demand = racks_[i] * waterPerRack_[i];
        if (sixtyHertz_) demand = demand * kSixtyHertzDemand;
        for (int k = FirstStation(); k <= LastStation(); ++k) {
            if (CSelectionEngine::GetPumpStationData(kRowMaxFlow, k) >= demand) {
                station_ = k;
                return true;
            }
        }
        return Fail(kErrNoRack);
    }

    // 6. Rack models of each section; then the section widths are restored
    // (the air flows keep their per-rack values).
    bool ChooseModels() {
        choice_ = {-1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const double maxFlow = CSelectionEngine::GetPumpStationData(kRowMaxFlow, station_);
        for (int i = 0; i < 2; ++i) {
            if (!present_[i]) continue;
            const SectionFields f = Fields(e_, i);
            if (e_.SelectRackModels(i, f.width, f.height, waterPerRack_[i], maxFlow, station_, choice_) != 0)
                return false;
        }
        for (int i = 0; i < 2; ++i)
            if (present_[i]) Fields(e_, i).width = width_[i];
        return true;
    }

    void WriteStation(SlotArray<400>& r) const {
        r[kSlotStationCode] =
            SlotValue::Text(codes::StationCode(CSelectionEngine::GetPumpStationData(kRowSize, station_), sixtyHertz_));
        r[kSlotStationPower] = SlotValue::Number(CSelectionEngine::GetPumpStationData(kRowPower, station_));
    }

    // The chosen model of section i in solution s, with its capped nozzles.
    const RivalumeRackModel* Model(int i, int s, int& capped, int& orientation) const {
        const int index = choice_[(s == 0 ? 0 : 2) + i];
        capped = choice_[(s == 0 ? 4 : 6) + i];
        orientation = choice_[(s == 0 ? 10 : 12) + i];
        if (index < 0 || static_cast<std::size_t>(index) >= e_.m_arRackModels.size()) return nullptr;
        return &e_.m_arRackModels[static_cast<std::size_t>(index)];
    }

    // 8. One solution.
    void WriteSolution(int s, RIVALUMERis& record) {
        SlotArray<400>& r = record.slot;
        r[kSlotEfficiency + kSection2Shift] = SlotValue::Number(-1);

        // 8.1 Station.
        WriteStation(r);

        // 8.2 Racks of each section.
        for (int i = 0; i < 2; ++i) {
            if (!present_[i]) continue;
            int q = 0, orientation = 0;
            const RivalumeRackModel* m = Model(i, s, q, orientation);
            if (!m) continue;
            const int b = i * kSection2Shift;
            r[kSlotRackCode + b] = SlotValue::Text(m->model);
            r[kSlotRacks + b] = SlotValue::Number(racks_[i]);
            const bool upright = orientation == 2;
            r[kSlotRackWidth + b] = SlotValue::Number(upright ? m->width : m->height);
            r[kSlotRackHeight + b] = SlotValue::Number(upright ? m->height : m->width);
            r[kSlotRackMaxFlow + b] = SlotValue::Number(m->maxFlow);
            const double active = m->maxFlow - m->step * q;
            // A rack whose capped nozzles leave no flow has no efficiency.
            r[kSlotEfficiency + b] = SlotValue::Number(active > 0 ? loadPerRack_[i] / active : 0);
            r[kSlotNozzles + b] = SlotValue::Number(m->nozzles);
            if (q > 0) {
                const int c = 4 * i;
                const int tens = q / 10;
                r[kSlotCaps10Code + c] = SlotValue::Text(codes::kCapsKit10);
                r[kSlotCaps10Qty + c] = SlotValue::Number(tens);
                r[kSlotCap1Code + c] = SlotValue::Text(codes::kSingleCap);
                r[kSlotCap1Qty + c] = SlotValue::Number(q - 10 * tens);
            }
        }

        // 8.3 A station too small for several racks is raised, within the
        // stations of its frequency; it stays raised for the next solution.
        for (int i = 0; i < 2; ++i) {
            if (!present_[i] || racks_[i] <= 1) continue;
            int q = 0, orientation = 0;
            const RivalumeRackModel* m = Model(i, s, q, orientation);
            if (!m) continue;
            const double stationFlow = std::trunc(CSelectionEngine::GetPumpStationData(kRowMaxFlow, station_));
            const bool lastOfGroup = (station_ + 1) % kStationsPerFrequency == 0;
            if (racks_[i] * (m->maxFlow - m->step * q) > stationFlow && !lastOfGroup) {
                ++station_;
                WriteStation(r);
            }
        }

        // 8.4 Water and air speed.
        for (int i = 0; i < 2; ++i) {
            if (!present_[i]) continue;
            const int b = i * kSection2Shift;
            r[kSlotWaterRequired + b] = SlotValue::Number(racks_[i] * loadPerRack_[i]);
            r[kSlotSprayedWater + b] = SlotValue::Number(racks_[i] * waterPerRack_[i]);
            r[kSlotAirSpeed + b] = SlotValue::Number(speed_[i]);
            r[kSlotAirQuantity + b] = SlotValue::Number(0);
        }

        // 8.5 Teflon and junction kits.
        for (int i = 0; i < 2; ++i) {
            if (!present_[i]) continue;
            const int b = i * kSection2Shift;
            r[kSlotTeflonCode + b] = SlotValue::Text(codes::kTeflon);
            r[kSlotTeflonQty + b] = SlotValue::Number(racks_[i]);
            if (width_[i] > kRackWidthStep) {
                r[kSlotJunctionCode + b] = SlotValue::Text(codes::kJunctionKit);
                r[kSlotJunctionQty + b] = SlotValue::Number(Kind(i));
            }
        }

        // 8.6 Temperature sensor.
        r[kSlotSensorCode] = SlotValue::Text(codes::kTemperatureSensor);
        r[kSlotSensorQty] = SlotValue::Number(e_.m_nRackType == 2 ? 2 : 1);

        // 8.7 Drop eliminators.  An eliminator spans the whole section, so it
        // is sized with the section's whole air flow and width, and with the
        // section's own outlet humidity.
        for (int i = 0; i < 2; ++i) {
            const SectionFields f = Fields(e_, i);
            if (present_[i] && f.eliminator >= 0)
                e_.SizeDropSeparator(r, f.width, f.height, airFlow_[i], f.outletRH, f.eliminator, i + 1);
        }

        WriteAccessories(r);
        WriteValves(r);
        const bool osmosis = e_.m_nReverseOsmosis == 1 && e_.m_nMarket == 0;
        if (osmosis) WriteOsmosis(r);
        Price(r, osmosis);
    }

    // Kind of section 1's first winner (i = 0) or of section 2's second
    // winner (i = 1).
    int Kind(int i) const { return choice_[8 + i]; }

    // 9. Accessories.
    void WriteAccessories(SlotArray<400>& r) const {
        for (int k = 0; k < 8; ++k) {
            double quantity = e_.m_nAccessories[k];
            if (k == 2) {  // flexible tube 10 m
                const int layout = e_.m_nRackType;
                quantity = 0;
                if (layout == 2) quantity = 2;
                else if (layout == 0 && (Kind(0) == 1 || Kind(0) == 2)) quantity = Kind(0);
                else if (layout == 1 && (Kind(1) == 1 || Kind(1) == 2)) quantity = Kind(1);
            }
            r[kSlotAccessories + 2 * k] = SlotValue::Text(codes::kAccessories[k]);
            r[kSlotAccessories + 2 * k + 1] = SlotValue::Number(quantity);
        }
    }

    // 10. Valves.
    void WriteValves(SlotArray<400>& r) const {
        const short types[2] = {e_.m_nRackValveType, e_.m_nRackValveType2};
        const int slots[2] = {kSlotValve1Code, kSlotValve2Code};
        for (int i = 0; i < 2; ++i) {
            if (!present_[i] || (types[i] != 1 && types[i] != 2)) continue;
            r[slots[i]] = SlotValue::Text(codes::kValves[types[i] - 1]);
            r[slots[i] + 1] = SlotValue::Number(Kind(i));
        }
    }

    // 11. Reverse-osmosis set, for the water required by every rack of the
    // sections present: a section's given load as it stands (n x its share
    // can round past a range's maximum), else n x the computed load.
    void WriteOsmosis(SlotArray<400>& r) const {
        double demand = 0;
        for (int i = 0; i < 2; ++i) {
            const double given = Fields(e_, i).load;
            if (present_[i]) demand += given > 0 ? given : racks_[i] * loadPerRack_[i];
        }
        WriteOsmosisSet(r, e_.SelectOsmosiSystem(Code(r[kSlotStationCode]), demand, 1));
    }

    // List price x quantity x (100 - discount) / 100, rounded to cents; an
    // article that the price list does not hold keeps -2 (for a quantity
    // other than 0).
    double ItemPrice(const std::string& code, double quantity) const {
        const double list = e_.GetPrice(code);
        if (list == kPriceNotListed && quantity != 0) return kPriceNotListed;
        return RoundTo(list * quantity * (100 - e_.m_dDiscount) / 100, 2);
    }

    // Price of several (code slot, quantity slot) items together: -2 when one
    // of them is not listed, else the sum of their prices.
    double GroupPrice(const SlotArray<400>& r, std::initializer_list<std::pair<int, int>> items) const {
        double sum = 0;
        for (const auto& [codeSlot, qtySlot] : items) {
            const double quantity = Num(r[static_cast<std::size_t>(qtySlot)]);
            if (quantity == 0) continue;
            const double price = ItemPrice(Code(r[static_cast<std::size_t>(codeSlot)]), quantity);
            if (price == kPriceNotListed) return kPriceNotListed;
            sum += price;
        }
        return sum;
    }

    // 12./13. Prices and total.
    void Price(SlotArray<400>& r, bool osmosis) const {
        if (e_.m_mapPrice.empty()) {
            r[kSlotTotal] = SlotValue::Number(kNoPriceList);
            return;
        }
        // 12.1 Station, without quantity.
        const double stationList = e_.GetPrice(Code(r[kSlotStationCode]));
        r[kSlotStationPrice] = SlotValue::Number(
            stationList == kPriceNotListed ? kPriceNotListed : RoundTo(stationList * (100 - e_.m_dDiscount) / 100, 2));
        // 12.2 Racks, drop eliminators and valves.
        if (r[kSlotRackCode].IsText())
            r[kSlotRackPrice1] = SlotValue::Number(ItemPrice(Code(r[kSlotRackCode]), Num(r[kSlotRacks])));
        if (Num(r[kSlotRacks + kSection2Shift]) != 0)
            r[kSlotRackPrice2] = SlotValue::Number(
                ItemPrice(Code(r[kSlotRackCode + kSection2Shift]), Num(r[kSlotRacks + kSection2Shift])));
        for (const PricedItem& item : kSeparatorAndValvePrices) {
            const double quantity = Num(r[static_cast<std::size_t>(item.qtySlot)]);
            if (quantity == 0) continue;
            r[static_cast<std::size_t>(item.priceSlot)] =
                SlotValue::Number(ItemPrice(Code(r[static_cast<std::size_t>(item.codeSlot)]), quantity));
        }
        // 12.3 Items priced when above 0; an unlisted article shows -2.
        auto put = [&r](int slot, double price) {
            if (price > 0 || price == kPriceNotListed) r[static_cast<std::size_t>(slot)] = SlotValue::Number(price);
        };
        put(kSlotTeflonPrice, GroupPrice(r, {{13, 14}, {31, 32}}));
        put(kSlotSensorPrice, GroupPrice(r, {{41, 42}}));
        put(kSlotJunctionPrice, GroupPrice(r, {{15, 16}, {33, 34}}));
        for (int k = 0; k < 8; ++k)
            put(kSlotAccessoryPrices + k, GroupPrice(r, {{kSlotAccessories + 2 * k, kSlotAccessories + 2 * k + 1}}));
        put(kSlotCapsPrices, GroupPrice(r, {{45, 46}}));
        put(kSlotCapsPrices + 1, GroupPrice(r, {{47, 48}}));
        put(kSlotCapsPrices + 2, GroupPrice(r, {{49, 50}}));
        put(kSlotCapsPrices + 3, GroupPrice(r, {{51, 52}}));
        // 12.4 Reverse-osmosis items.
        if (osmosis) {
            for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k)
                r[static_cast<std::size_t>(kSlotOsmosisPrices + k)] =
                    SlotValue::Number(ItemPrice(Code(r[static_cast<std::size_t>(kSlotOsmosis + 2 * k)]),
                                                Num(r[static_cast<std::size_t>(kSlotOsmosis + 2 * k + 1)])));
        }
        // 13. Total.
        double sum = 0;
        bool incomplete = false;
        auto add = [&](int slot) {
            const double price = Num(r[static_cast<std::size_t>(slot)]);
            if (price == kPriceNotListed) incomplete = true;
            sum += price;
        };
        for (int slot = kSlotStationPrice; slot < kSlotTotal; ++slot) add(slot);
        if (osmosis)
            for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) add(kSlotOsmosisPrices + k);
        r[kSlotTotal] = SlotValue::Number(incomplete ? kPriceNotListed : RoundTo(sum, 2));
    }

    CSelectionEngine& e_;
    bool present_[2] = {false, false};
    bool sixtyHertz_ = false;
    double width_[2] = {0, 0};    // section widths as entered, mm
    double airFlow_[2] = {0, 0};  // section air flows as entered, m3/h
    int racks_[2] = {0, 0};
    double loadPerRack_[2] = {0, 0};
    double waterPerRack_[2] = {0, 0};
    double speed_[2] = {0, 0};
    int station_ = -1;  // set by ChooseStation before anything reads it
    RackChoice choice_{};
};

}  // namespace

double CSelectionEngine::GetPumpStationData(int row, int column) {
    if (row < 0 || row >= kStationRows || column < 0 || column >= kStationColumns) return 0;
    return kPumpStations[row][column];
}

int CSelectionEngine::SelectRackModels(int section, double width, double height, double water, double stationMaxFlow,
                                       int& station, RackChoice& choice) {
    const int i = section == 1 ? 1 : 0;
    const double B = width;
    const double H = height;
    const int layout = m_nRackType;
    const int last = m_nFrequency == 1 ? kStationColumns - 1 : kStationsPerFrequency - 1;
    double d = stationMaxFlow;

    // 7.1/7.2 Candidates; once more with the next station when none suits.
    std::vector<Candidate> candidates = FindCandidates(m_arRackModels, layout, B, H, water, d, station);
    // Without a station (-1) the demand is above every station of the
    // frequency: no raise can carry it.
    if (candidates.empty()) {
        if (station < 0 || station >= last) {
            m_nError = kErrNoRack;
            return kErrNoRack;
        }
        station = station + 1;
        d = GetPumpStationData(kRowMaxFlow, station);
        candidates = FindCandidates(m_arRackModels, layout, B, H, water, d, station);
        if (candidates.empty()) {
            m_nError = kErrNoRack;
            return kErrNoRack;
        }
    }

    // 7.3 The largest coverage wins; on a tie the first winner takes the
    // larger step, the second winner the smaller one.
    const Candidate* first = nullptr;
    const Candidate* second = nullptr;
    for (const Candidate& c : candidates) {
        const double step = m_arRackModels[static_cast<std::size_t>(c.index)].step;
        if (!first || c.ratio > first->ratio ||
            (c.ratio == first->ratio && step >= m_arRackModels[static_cast<std::size_t>(first->index)].step))
            first = &c;
        if (!second || c.ratio > second->ratio ||
            (c.ratio == second->ratio && step <= m_arRackModels[static_cast<std::size_t>(second->index)].step))
            second = &c;
    }

    // 7.4 Each winner by its code in the whole table; orientation.
    const int firstIndex =
        LastModelWithCode(m_arRackModels, m_arRackModels[static_cast<std::size_t>(first->index)].model, first->index);
    const int secondIndex =
        LastModelWithCode(m_arRackModels, m_arRackModels[static_cast<std::size_t>(second->index)].model, second->index);
    const RivalumeRackModel& firstModel = m_arRackModels[static_cast<std::size_t>(firstIndex)];
    const RivalumeRackModel& secondModel = m_arRackModels[static_cast<std::size_t>(secondIndex)];
    choice[0 + i] = firstIndex;
    choice[2 + i] = secondIndex;
    choice[4 + i] = first->capped;
    choice[6 + i] = second->capped;
    choice[10 + i] = FitsUpright(firstModel, B, H) ? 2 : 1;
    choice[12 + i] = FitsUpright(secondModel, B, H) ? 2 : 1;
    if (i == 0) choice[8] = firstModel.kind;
    else choice[9] = secondModel.kind;
    return 0;
}

void CSelectionEngine::CalcRivalume() {
    RackJob job(*this);
    job.Run();
}
