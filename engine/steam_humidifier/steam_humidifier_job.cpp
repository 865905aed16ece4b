// The steam humidifier selection: input checks, family, unit size and count,
// up to eight variants with their distributors and tubes, and the
// steam-control filter that stores the kept variants.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/fixed_text.h"
#include "engine/core/gas.h"
#include "engine/steam_humidifier/steam_humidifier_codes.h"
#include "engine/steam_humidifier/steam_humidifier_variant.h"

using namespace steam;

namespace {

// Error numbers of the job, in the order in which it can raise them:
// kErrAirState, kErrChamberSize and kErrLoad (shared with other jobs,
// engine/core/errors.h), then its own.
constexpr short kErrVoltage = 4;
constexpr short kErrTubeLength = 3;
constexpr short kErrGasVoltage = 7;

constexpr double kDefaultPressure = 1.013;  // bar

constexpr double kMaxLoad = 1440;  // kg/h
// The load is at most 1440 kg/h and the smallest unit maximum 45 kg/h, so a
// unit count never comes near this bound.
constexpr int kMaxUnits = 1000;

double Capacity(int family, int size) { return UnitsOf(family)[size].capacity; }

// Smallest count of at least 1 whose units of the given size carry the load.
int UnitCount(double load, double unitCapacity) {
    int n = 1;
    while (n * unitCapacity < load && n < kMaxUnits) ++n;
    return n;
}

// Size index: 0 when n units of the first size carry the load, else the
// smallest index whose n units do (the last size when none does).
short SizeIndexFor(int family, int n, double load) {
    const int count = kSizeCount[family];
    if (n * Capacity(family, 0) >= load) return 0;
    for (int i = 1; i < count; ++i)
        if (n * Capacity(family, i) >= load) return static_cast<short>(i);
    return static_cast<short>(count - 1);
}

bool UsaVoltage(short u) { return u == 0 || u == 2 || u == 3 || u == 5 || u == 8 || u == 10 || u == 11; }

// Code of family prefix, capacity as three digits and a five-character
// suffix.
std::string ComposeCode(int family, double capacity, const char* suffix) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(capacity) % 1000);
    return std::string(kFamilyPrefix[family]) + digits + suffix;
}

// Writes one character at a 1-based position of a composed code.
void Mark(std::string& code, int position, char mark) {
    if (position >= 1 && static_cast<std::size_t>(position) <= code.size()) code[position - 1] = mark;
}

std::string ComposeDistributorCode(double lengthCode, double diameter, bool reduced) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d%c%.0f%s", kDistributorPrefix, static_cast<int>(lengthCode) % 1000,
                  kDistributorSeparator, diameter, reduced ? kShortDistributorEnding : kDistributorEnding);
    return text;
}

bool SameDiameter(double a, double b) { return std::fabs(a - b) <= 0.01; }

// True when model m is the shortest of its diameter in a [4][count] table.
bool ShortestOfDiameter(const double* table, int count, int m) {
    if (m <= 0 || m >= count) return true;
    return !SameDiameter(table[m - 1], table[m]);
}

double LengthCodeOf(const double* table, int count, int m) { return (m >= 0 && m < count) ? table[3 * count + m] : 0; }

// Steam tube code by unit capacity.
const char* SteamTubeCode(bool heaterLike, double c) {
    if (heaterLike) return c < 20 ? kSteamTubeMedium : kSteamTubeLarge;
    if (c <= 3) return kSteamTubeSmall;
    if (c >= 5 && c < 25) return kSteamTubeMedium;
    return kSteamTubeLarge;
}

// Candidates kept by the steam-control setting, by position in the list.
bool KeptBySteamControl(short control, int p) {
    switch (control) {
    case 2: return p == 0;
    case 3: return p == 4;
    case 4: return p == 0 || p == 4;
    case 5: return p == 2;
    case 6: return p == 0 || p == 2;
    case 7: return p == 1 || p == 2;
    case 8: return p == 1;
    default: return true;
    }
}

template <std::size_t Rows, std::size_t Columns>
void CopyRows(short (&target)[Rows][Columns], std::size_t targetRow, const short* source, std::size_t rows) {
    if (targetRow + rows > Rows) rows = targetRow > Rows ? 0 : Rows - targetRow;
    std::memcpy(&target[targetRow][0], source, rows * Columns * sizeof(short));
}

// The job's phases with the values they hand on to each other.
class SteamHumidifierJob {
public:
    explicit SteamHumidifierJob(CSelectionEngine& engine) : e_(engine) {}

    void Run() {
        if (!CheckAirStates() || !CheckChamber() || !TakeLoad() || !CheckSupply() || !ApplyFamilyRule()) return;
        SizeUnits();
        for (int k = f_ == kHeater ? 1 : 0; k <= 7; ++k) {
            if (k == 4 && (f_ == kHeater || e_.m_nSteamControl == 0)) break;
            if (k == 2 && f_ == kGas) break;
            BuildVariant(k);
        }
        Store();
    }

private:
    // One variant while it is built.
    struct Draft {
        int k = 0;                      // variant
        int n = 0;                      // units
        double c = 0;                   // unit capacity, kg/h
        const double* table = nullptr;  // model table of the distributor ([4][modelCount])
        int modelCount = 16;
        bool reduced = false;             // table is a reduced-length table
        short model = -1;                 // -1 = none
        double diameter = 0;              // inlet diameter
        bool reducedUnavailable = false;  // the reduced-length option found no shorter model
        int count = 0;                    // distributors per unit
        int distributors = 0;             // all units
    };

    bool Fail(short error) {
        e_.m_nError = error;
        return false;
    }

    // ---- Start and checks ----------------------------------------------------
    // Air velocity through the chamber.  A chamber without a finite
    // cross-section (or inputs that give no finite velocity) has no velocity
    // at all.  Without air moving through the chamber there is nothing to
    // take up the steam: the air flow and the velocity must be above 0, and
    // the flow large enough that the largest load spread over it still has
    // a value (the absorption distance divides the load by the air mass).
    // Then the air states, and the temperatures; these must also give a
    // finite air temperature increase (not a number, or beyond absolute
    // zero, gives none).
    bool CheckAirStates() {
        const double section = e_.m_dWidth / 1000 * e_.m_dHeight / 1000;
        const double velocity = e_.m_dAirFlow / section / 3600;
        if (section == 0 || !std::isfinite(section) || !std::isfinite(velocity) || !(velocity > 0) ||
            !(e_.m_dAirFlow > 0) || !std::isfinite(kMaxLoad / e_.m_dAirFlow))
            return Fail(kErrAirState);

        if (e_.m_dLoad <= 0) {
            const CGas gas;
            e_.m_dDeltaX = gas.GetHumidityRatio(e_.m_dOutletTemp, e_.m_dOutletRH, e_.m_dPressure) -
                           gas.GetHumidityRatio(e_.m_dInletTemp, e_.m_dInletRH, e_.m_dPressure);
            if (!std::isfinite(e_.m_dDeltaX) || e_.m_dDeltaX < 0 || e_.m_dOutletRH > 98 || e_.m_dOutletRH < 0 ||
                e_.m_dInletRH > 98 || e_.m_dInletRH < 0)
                return Fail(kErrAirState);
        }

        if (e_.m_dInletTemp < 0 || e_.m_dOutletTemp > 100 || !std::isfinite(SteamAirTemperatureIncrease(e_)))
            return Fail(kErrAirState);
        return true;
    }

    bool CheckChamber() {
        if (e_.m_dWidth < 0 || e_.m_dHeight < 0) return Fail(kErrChamberSize);
        return true;
    }

    // The load as entered, or computed from the air states.
    bool TakeLoad() {
        e_.Trace("pos 1");
        load_ = e_.m_dLoad;
        if (load_ <= 0) {
            const CGas gas;
            load_ =
                gas.GetDensity(e_.m_dOutletTemp, e_.m_dOutletRH, e_.m_dPressure) * e_.m_dAirFlow * e_.m_dDeltaX / 1000;
        }
        e_.m_dComputedLoad = load_;
        if (!std::isfinite(load_) || load_ > kMaxLoad) return Fail(kErrLoad);
        return true;
    }

    // Voltage index against the power source and the precision as entered.
    // Precision values other than average (0) and high (1) have no voltage
    // list for electric units.  Then the steam tube length.
    bool CheckSupply() {
        u_ = e_.m_nVoltage;
        gasFired_ = e_.m_nPowerSource == 1;
        const short u = u_;
        bool voltageValid = false;
        if (gasFired_) voltageValid = (u >= 0 && u <= 10) || (u == 11 && e_.m_nPrecision == 1) || u == 12;
        else if (e_.m_nPrecision == 0) voltageValid = u >= 0 && u <= 10;
        else if (e_.m_nPrecision == 1) voltageValid = (u >= 0 && u <= 11) || u == 13;
        if (!voltageValid) return Fail(kErrVoltage);
        if (e_.m_nSteamTubeLength < 0) return Fail(kErrTubeLength);
        return true;
    }

    // The checks have passed: the stored results are emptied.  Family rule:
    // demineralised water takes the heater family, gas its own, which needs
    // the voltage index 1 or 12.
    bool ApplyFamilyRule() {
        e_.m_arSteamResults.clear();
        build_.Clear();
        if (e_.m_nWaterType == 1) e_.m_nPrecision = 1;
        if (gasFired_) {
            e_.m_nPrecision = 2;
            if (u_ != 1 && u_ != 12) return Fail(kErrGasVoltage);
        }
        f_ = e_.m_nPrecision;
        heaterLike_ = f_ == kHeater || e_.m_nWaterType == 1;
        return true;
    }

    // ---- Units and size ----------------------------------------------------
    void SizeUnits() {
        unitMax_ = f_ == kGas ? 300 : f_ == kHeater ? 80 : 130;
        jobUnits_ = UnitCount(load_, unitMax_);
        size_ = SizeIndexFor(f_, jobUnits_, load_);
        e_.AdjustSizeIndex(size_);

        e_.ResetDistributorTables();
        if (f_ == kHeater) CopyRows(e_.m_nDistributorCount, 0, &e_.m_nDistributorCount2[0][0], 11);
        if (f_ == kGas) CopyRows(e_.m_nDistributorCount, 0, &e_.m_nDistributorCount2[11][0], 5);
        standardTable_ = f_ == kHeater ? &e_.m_dDistributorData2[0][0] : &e_.m_dDistributorData[0][0];
        reducedTable_ = f_ == kHeater ? &e_.m_dShortDistributorData2[0][0] : &e_.m_dShortDistributorData[0][0];
    }

    // Count of model m at a size row, from the family's count table of the
    // model table kind.
    short CountOf(bool reduced, int row, int m) const {
        if (row < 0 || m < 0) return 0;
        if (reduced) {
            if (m >= 6) return 0;
            if (f_ == kHeater) return row < 17 ? e_.m_nShortDistributorCount2[row][m] : short(0);
            return row < 14 ? e_.m_nShortDistributorCount[row][m] : short(0);
        }
        if (m >= 16) return 0;
        if (f_ == kHeater) return row < 22 ? e_.m_nDistributorCount2[row][m] : short(0);
        return row < 14 ? e_.m_nDistributorCount[row][m] : short(0);
    }

    // Gas units read their reduced-length counts from the gas rows of the
    // second table; they are put in place before every choice over the
    // reduced-length models.
    void UseGasShortRows(int k) {
        if (f_ == kGas) CopyRows(e_.m_nShortDistributorCount, 0, &e_.m_nShortDistributorCount2[11][0], k == 1 ? 6 : 5);
    }

    // ---- Variants ------------------------------------------------------------
    void BuildVariant(int k) {
        ResizeForVariant(k);
        Draft v;
        v.k = k;
        v.n = jobUnits_;
        v.c = Capacity(f_, size_);
        build_.warning = 0;
        std::string code = ComposeUnitCode(v);
        WithdrawUnofferedUnits(v, code);
        ChooseDistributorModel(v);
        ApplyReducedLength(v);
        WriteDistributors(v);
        WriteTubes(v);
        if (v.n == 0) BlankWithoutUnits();
        Complete(v);
    }

    // Outdoor gas units reach 450 kg/h; the entry edition (variants above
    // 3) takes smaller units.
    void ResizeForVariant(int k) {
        if (f_ == kGas && k == 1) {
            unitMax_ = 450;
            jobUnits_ = UnitCount(load_, unitMax_);
            size_ = SizeIndexFor(f_, jobUnits_, load_);
            CopyRows(e_.m_nDistributorCount, 0, &e_.m_nDistributorCount2[16][0], 6);
        }
        if (k > 3) {
            const double c = Capacity(f_, size_);
            if (((f_ == kElectrode || f_ == kGas) && c > 65) || (f_ == kHeater && c > 80)) {
                size_ = static_cast<short>(size_ - (c == 130 ? 2 : 1));
                if (size_ < 0) size_ = 0;
                unitMax_ = Capacity(f_, size_);
                jobUnits_ = UnitCount(load_, unitMax_);
                size_ = SizeIndexFor(f_, jobUnits_, load_);
                e_.AdjustSizeIndex(size_);
            }
        }
    }

    // Humidifier code.
    std::string ComposeUnitCode(const Draft& v) {
        const int k = v.k;
        const double c = v.c;
        const short u = u_;
        std::string code = ComposeCode(f_ == kHeater ? kHeater : kElectrode, c, kVoltageSuffix[u]);
        if (f_ == kHeater) Mark(code, 10, kHeaterDigit);
        Mark(code, 8, kCylinderMark[k % 4]);
        if (f_ == kGas) {
            code = ComposeCode(kGas, c, u == 12 ? kVoltageSuffix[12] : kGasEnding);
            if (k == 1) {
                if (u == 12) {
                    Mark(code, 6, kOutdoorMark2);
                    Mark(code, 9, kSuffixMark);
                } else {
                    Mark(code, 6, kOutdoorMark);
                }
            }
            Mark(code, 10, kGasDigit);
        }
        if (v.n > 0) {
            build_.tubenumbers = c;
            if (k > 3) Mark(code, 6, kEntryEditionMark);
            if (heaterLike_) {
                if (!(f_ == kGas && k == 1)) Mark(code, 6, kHeaterMark);
                if (UsaVoltage(u)) Mark(code, 9, kSuffixMark);
            }
        }
        if (f_ == kHeater) {
            if (u == 1 || u == 4 || u == 6 || u == 7 || u == 9 || u == 13) Mark(code, 8, kCylinderMark[0]);
            if (k == 2) Mark(code, 8, kCylinderMark[3]);
            if (k == 3) Mark(code, 8, kCylinderMark[1]);
        }
        return code;
    }

    // Units that the catalogue does not offer: "CONTACT TAVEX" in place of
    // the code, and no units.  Then the code goes into the record.
    void WithdrawUnofferedUnits(Draft& v, std::string& code) {
        const int k = v.k;
        const double c = v.c;
        const short u = u_;
        const bool notGas = f_ != kGas;
        if ((u < 3 && notGas && (c == 8 || c > 9)) || (u == 3 && f_ == kHeater && c > 20) ||
            (u > 2 && notGas && c == 1.5) || (u == 9 && f_ == kHeater) ||
            (u == 13 && notGas && f_ == kHeater && c <= 13)) {
            code = tavex_;
            v.n = 0;
        }
        build_.electricPower = UnitsOf(f_)[size_].power;
        build_.electricactuatorQty = static_cast<short>(v.n);
        if (heaterLike_ && ((u > 3 && c < 6) || (u >= 3 && u <= 5 && c > 27))) code = tavex_;
        if (f_ == kHeater && k != 3 && UsaVoltage(u)) code = tavex_;
        if (k > 1 && u == 13) code = tavex_;
        if (code == tavex_) {
            v.n = 0;
            build_.electricPower = 0;
            build_.electricactuatorQty = 0;
        }
        CopyFixed(build_.code, code);
    }

    // Distributor choice: standard models first, then reduced-length.
    void ChooseDistributorModel(Draft& v) {
        const double c = v.c;
        v.diameter = c <= 5 ? 22 : (c >= 25 || f_ == kGas) ? 40 : 30;
        if (f_ == kHeater && c <= 6) v.diameter = 22;
        v.table = standardTable_;
        v.modelCount = 16;
        v.reduced = false;
        v.model = -1;
        const short perUnit = e_.ChooseDistributor(16, v.table, v.model, v.diameter, false, size_, c, 0, false);
        if (perUnit == 0) {
            UseGasShortRows(v.k);
            v.table = reducedTable_;
            v.modelCount = 6;
            v.reduced = true;
            v.diameter = 30;
            if (f_ == kElectrode) {
                if (c <= 4) v.diameter = 22;
                else if (c >= 45) v.diameter = 40;
            }
            v.model = -1;
            e_.ChooseDistributor(6, v.table, v.model, v.diameter, true, size_, c, 1, false);
        }
    }

    // Reduced-length option: a shorter model where one fits.
    void ApplyReducedLength(Draft& v) {
        if (e_.m_nReducedLength != 1 || v.model < 0) return;
        const double c = v.c;
        if (ShortestOfDiameter(v.table, v.modelCount, v.model)) {
            short found = -1;
            UseGasShortRows(v.k);
            e_.ChooseDistributor(6, reducedTable_, found, v.diameter, true, size_, c, 1, true);
            if (found >= 0 && ShortestOfDiameter(reducedTable_, 6, found) && v.reduced) v.reducedUnavailable = true;
            v.model = found;
        } else if (CountOf(v.reduced, size_, v.model - 1) != 0) {
            v.model = static_cast<short>(v.model - 1);
            return;
        } else {
            short found = -1;
            UseGasShortRows(v.k);
            e_.ChooseDistributor(6, reducedTable_, found, v.diameter, true, size_, c, 1, true);
            if (found > 0 && LengthCodeOf(reducedTable_, 6, found) == LengthCodeOf(v.table, v.modelCount, v.model) &&
                LengthCodeOf(reducedTable_, 6, found - 1) < LengthCodeOf(reducedTable_, 6, found))
                found = static_cast<short>(found - 1);
            v.model = found;
        }
        v.table = reducedTable_;
        v.modelCount = 6;
        v.reduced = true;
    }

    // Distributor code and count.
    void WriteDistributors(Draft& v) {
        const double c = v.c;
        const short u = u_;
        std::string distributorCode = tavex_;
        v.count = 0;
        if (v.model >= 0) {
            distributorCode =
                ComposeDistributorCode(LengthCodeOf(v.table, v.modelCount, v.model), v.diameter, v.reduced);
            if (f_ == kHeater && ((u < 6 && c >= 40) || (u > 2 && c <= 4) || (u <= 2 && c > 6))) {
                distributorCode = tavex_;
                v.count = 1;
            } else {
                v.count = CountOf(v.reduced, size_, v.model);
                if (v.count == 0 || v.reducedUnavailable) {
                    distributorCode = tavex_;
                    v.count = 0;
                }
            }
        }
        v.distributors = v.count * v.n;
        CopyFixed(build_.yfilterftCode, distributorCode);
        build_.yfilterftQty = static_cast<short>(v.distributors);
    }

    // Steam, condensate and water-load tubes.
    void WriteTubes(const Draft& v) {
        const double c = v.c;
        const int distributors = v.distributors;
        const short tubeLength = e_.m_nSteamTubeLength;
        CopyFixed(build_.yfilterinvertedCode, SteamTubeCode(heaterLike_, c));
        build_.yfilterinvertedQty = static_cast<short>(distributors);
        if (distributors == 0) {
            build_.steamTubeLength = 0;
        } else if (tubeLength <= 3) {
            build_.steamTubeLength = tubeLength;
        } else {
            build_.steamTubeLength = 4;
            if (tubeLength >= 5) build_.warning = 1;
        }
        if (distributors != 0 && v.count != 0) {
            CopyFixed(build_.yfilterdropftCode, kCondensateTube);
            build_.yfilterdropftQty = static_cast<short>(distributors);
            build_.condensateTubeLength = tubeLength < 4 ? tubeLength : 4;
        } else {
            CopyFixed(build_.yfilterdropftCode, "-");
            build_.yfilterdropftQty = 0;
            build_.condensateTubeLength = 0;
        }
        if (f_ != kGas && c >= 20) {
            CopyFixed(build_.yfilterdropCode, kWaterTubeIncluded);
            build_.yfilterdropQty = 0;
        } else {
            CopyFixed(build_.yfilterdropCode, f_ == kGas ? kWaterTubeGas : kWaterTube);
            build_.yfilterdropQty = static_cast<short>(v.n);
        }
        build_.waterTubeLength = 1.5;
        if (f_ == kGas) build_.steamTubeLength = tubeLength;
    }

    // A variant without units has no tubes and no distributor.
    void BlankWithoutUnits() {
        CopyFixed(build_.yfilterinvertedCode, "-");
        CopyFixed(build_.yfilterftCode, tavex_);
        CopyFixed(build_.yfilterdropftCode, "-");
        build_.condensateTubeLength = 0;
        CopyFixed(build_.yfilterdropCode, "-");
        build_.waterTubeLength = 0;
        build_.tubenumbers = 0;
    }

    // The completion of the variant (accessories, descriptions, prices,
    // weights), and the record into the candidate list.
    void Complete(const Draft& v) {
        SteamVariant variant;
        variant.family = f_;
        variant.variant = v.k;
        variant.size = size_;
        variant.capacity = v.c;
        variant.units = v.n;
        variant.distributors = v.distributors;
        variant.table = v.table;
        variant.modelCount = v.modelCount;
        variant.model = v.model;
        variant.reduced = v.reduced;
        variant.diameter = v.diameter;
        variant.load = load_;
        CompleteSteamVariant(e_, variant, build_);
        candidates_.push_back(build_);
    }

    // ---- Storing: the steam-control setting picks the candidates kept. ----
    void Store() {
        for (std::size_t p = 0; p < candidates_.size(); ++p)
            if (KeptBySteamControl(e_.m_nSteamControl, static_cast<int>(p)))
                e_.m_arSteamResults.push_back(candidates_[p]);
        e_.Trace("pos 4");
    }

    CSelectionEngine& e_;
    const std::string tavex_ = kContactTavex;
    double load_ = 0;  // G, kg/h
    short u_ = 0;      // voltage index
    bool gasFired_ = false;
    int f_ = 0;                // family
    bool heaterLike_ = false;  // heater family or demineralised water
    double unitMax_ = 0;       // M, kg/h
    int jobUnits_ = 0;         // the job's unit count
    short size_ = 0;           // size index
    const double* standardTable_ = nullptr;
    const double* reducedTable_ = nullptr;
    QVENModels build_;  // reused from variant to variant
    std::vector<QVENModels> candidates_;
};

}  // namespace

void CSelectionEngine::AdjustSizeIndex(short& sizeIndex) const {
    const short u = m_nVoltage;
    // Electrode units on mains water.
    if (m_nPrecision == 0 && m_nWaterType == 0) {
        if (u < 3) {
            if (sizeIndex == 3) sizeIndex = 4;
        } else if (sizeIndex == 4) {
            sizeIndex = 5;
        }
    }
    if ((m_nPrecision == 1 || m_nWaterType == 1) && u > 2 && sizeIndex < 2) sizeIndex = 2;
    // Heater units.
    if (m_nPrecision == 1) {
        if (u == 10 && sizeIndex < 4) sizeIndex = 4;
        if ((u == 7 || u == 8) && sizeIndex < 3) sizeIndex = 3;
        if (u == 3 && sizeIndex == 4) sizeIndex = 5;
    }
}

void CSelectionEngine::CalcIsotherm() {
    // Start: no error, the tables on demand, the standard pressure for 0.
    m_nError = 0;
    if (m_mapPrice.empty()) LoadPriceList();
    if (m_mapOsmosiSystems.empty()) LoadOsmosiTables();
    if (m_dPressure == 0) m_dPressure = kDefaultPressure;
    SteamHumidifierJob(*this).Run();
}
