// The steam humidifier selection: input checks, family, unit size and count,
// up to eight variants with their distributors and tubes, and the
// steam-control filter that stores the kept variants.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/gas.h"
#include "engine/steam_humidifier/steam_humidifier_codes.h"
#include "engine/steam_humidifier/steam_humidifier_variant.h"

using namespace steam;

namespace {

// Error numbers of the job.
constexpr short kErrAirState = 31;
constexpr short kErrChamber = 2;
constexpr short kErrLoad = 1;
constexpr short kErrVoltage = 4;
constexpr short kErrTubeLength = 3;
constexpr short kErrGasVoltage = 7;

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

double LengthCodeOf(const double* table, int count, int m) {
    return (m >= 0 && m < count) ? table[3 * count + m] : 0;
}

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

}  // namespace

double CSelectionEngine::GetHumidityRatioGain() const {
    // Hyland-Wexler saturation pressure in Pa, over ice below 0 degC.
    const auto saturation = [](double t) {
        const double T = t + 273.15;
        double lnP;
        if (t < 0) {
            lnP = -5674.5359 / T + 6.3925247 - 0.009677843 * T + 6.2215701e-7 * T * T +
                  2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
        } else {
            lnP = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T -
                  1.4452093e-8 * T * T * T + 6.5459673 * std::log(T);
        }
        return std::exp(lnP);
    };
    const auto ratio = [&](double t, double rh) {
        const double pv = rh / 100 * saturation(t);
        return 0.622 * pv / (101325 - pv);
    };
    return ratio(m_dOutletTemp, m_dOutletRH) - ratio(m_dInletTemp, m_dInletRH);
}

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
    // ---- Start and checks
    m_nError = 0;
    if (m_mapPrice.empty()) LoadPriceList();
    if (m_mapOsmosiSystems.empty()) LoadOsmosiTables();

    if (m_dPressure == 0) m_dPressure = 1.013;

    // Air velocity through the chamber.  A chamber without a finite
    // cross-section (or inputs that give no finite velocity) has no velocity
    // at all.  Without air moving through the chamber there is nothing to
    // take up the steam: the air flow and the velocity must be above 0, and
    // the flow large enough that the largest load spread over it still has
    // a value (the absorption distance divides the load by the air mass).
    const double section = m_dWidth / 1000 * m_dHeight / 1000;
    const double velocity = m_dAirFlow / section / 3600;
    if (section == 0 || !std::isfinite(section) || !std::isfinite(velocity) || !(velocity > 0) ||
        !(m_dAirFlow > 0) || !std::isfinite(kMaxLoad / m_dAirFlow)) {
        m_nError = kErrAirState;
        return;
    }

    CGas gas;
    if (m_dLoad <= 0) {
        m_dDeltaX = gas.GetHumidityRatio(m_dOutletTemp, m_dOutletRH, m_dPressure) -
                    gas.GetHumidityRatio(m_dInletTemp, m_dInletRH, m_dPressure);
        if (!std::isfinite(m_dDeltaX) || m_dDeltaX < 0 || m_dOutletRH > 98 || m_dOutletRH < 0 ||
            m_dInletRH > 98 || m_dInletRH < 0) {
            m_nError = kErrAirState;
            return;
        }
    }

    // Temperatures; the air states must also give a finite air temperature
    // increase (not a number, or beyond absolute zero, gives none).
    if (m_dInletTemp < 0 || m_dOutletTemp > 100 || !std::isfinite(SteamAirTemperatureIncrease(*this))) {
        m_nError = kErrAirState;
        return;
    }

    if (m_dWidth < 0 || m_dHeight < 0) {
        m_nError = kErrChamber;
        return;
    }

    Trace("pos 1");
    double load = m_dLoad;
    if (load <= 0) load = gas.GetDensity(m_dOutletTemp, m_dOutletRH, m_dPressure) * m_dAirFlow * m_dDeltaX / 1000;
    m_dComputedLoad = load;
    if (!std::isfinite(load) || load > kMaxLoad) {
        m_nError = kErrLoad;
        return;
    }

    // Voltage index against the power source and the precision as entered.
    // Precision values other than average (0) and high (1) have no voltage
    // list for electric units.
    const short u = m_nVoltage;
    const bool gasFired = m_nPowerSource == 1;
    bool voltageValid = false;
    if (gasFired) voltageValid = (u >= 0 && u <= 10) || (u == 11 && m_nPrecision == 1) || u == 12;
    else if (m_nPrecision == 0) voltageValid = u >= 0 && u <= 10;
    else if (m_nPrecision == 1) voltageValid = (u >= 0 && u <= 11) || u == 13;
    if (!voltageValid) {
        m_nError = kErrVoltage;
        return;
    }

    if (m_nSteamTubeLength < 0) {
        m_nError = kErrTubeLength;
        return;
    }

    m_arSteamResults.clear();
    QVENModels build;
    build.Clear();

    // Family rule.
    if (m_nWaterType == 1) m_nPrecision = 1;
    if (gasFired) {
        m_nPrecision = 2;
        if (u != 1 && u != 12) {
            m_nError = kErrGasVoltage;
            return;
        }
    }
    const int f = m_nPrecision;
    const bool heaterLike = f == kHeater || m_nWaterType == 1;

    // ---- Units and size
    double unitMax = f == kGas ? 300 : f == kHeater ? 80 : 130;
    int jobUnits = UnitCount(load, unitMax);
    short size = SizeIndexFor(f, jobUnits, load);
    AdjustSizeIndex(size);

    ResetDistributorTables();
    if (f == kHeater) CopyRows(m_nDistributorCount, 0, &m_nDistributorCount2[0][0], 11);
    if (f == kGas) CopyRows(m_nDistributorCount, 0, &m_nDistributorCount2[11][0], 5);

    // Count table of the family for a model table kind.
    const auto countOf = [&](bool reduced, int row, int m) -> short {
        if (row < 0 || m < 0) return 0;
        if (reduced) {
            if (m >= 6) return 0;
            if (f == kHeater) return row < 17 ? m_nShortDistributorCount2[row][m] : short(0);
            return row < 14 ? m_nShortDistributorCount[row][m] : short(0);
        }
        if (m >= 16) return 0;
        if (f == kHeater) return row < 22 ? m_nDistributorCount2[row][m] : short(0);
        return row < 14 ? m_nDistributorCount[row][m] : short(0);
    };
    const double* standardTable = f == kHeater ? &m_dDistributorData2[0][0] : &m_dDistributorData[0][0];
    const double* reducedTable = f == kHeater ? &m_dShortDistributorData2[0][0] : &m_dShortDistributorData[0][0];

    // ---- Variants
    std::vector<QVENModels> candidates;
    const std::string tavex = kContactTavex;
    for (int k = f == kHeater ? 1 : 0; k <= 7; ++k) {
        if (k == 4 && (f == kHeater || m_nSteamControl == 0)) break;
        if (k == 2 && f == kGas) break;

        if (f == kGas && k == 1) {
            // Outdoor gas units reach 450 kg/h.
            unitMax = 450;
            jobUnits = UnitCount(load, unitMax);
            size = SizeIndexFor(f, jobUnits, load);
            CopyRows(m_nDistributorCount, 0, &m_nDistributorCount2[16][0], 6);
        }

        // Smaller units for the entry edition.
        if (k > 3) {
            const double c = Capacity(f, size);
            if (((f == kElectrode || f == kGas) && c > 65) || (f == kHeater && c > 80)) {
                size = static_cast<short>(size - (c == 130 ? 2 : 1));
                if (size < 0) size = 0;
                unitMax = Capacity(f, size);
                jobUnits = UnitCount(load, unitMax);
                size = SizeIndexFor(f, jobUnits, load);
                AdjustSizeIndex(size);
            }
        }

        int n = jobUnits;
        const double c = Capacity(f, size);
        build.warning = 0;

        // Humidifier code.
        std::string code = ComposeCode(f == kHeater ? kHeater : kElectrode, c, kVoltageSuffix[u]);
        if (f == kHeater) Mark(code, 10, kHeaterDigit);
        Mark(code, 8, kCylinderMark[k % 4]);
        if (f == kGas) {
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
        if (n > 0) {
            build.tubenumbers = c;
            if (k > 3) Mark(code, 6, kEntryEditionMark);
            if (heaterLike) {
                if (!(f == kGas && k == 1)) Mark(code, 6, kHeaterMark);
                if (UsaVoltage(u)) Mark(code, 9, kSuffixMark);
            }
        }
        if (f == kHeater) {
            if (u == 1 || u == 4 || u == 6 || u == 7 || u == 9 || u == 13) Mark(code, 8, kCylinderMark[0]);
            if (k == 2) Mark(code, 8, kCylinderMark[3]);
            if (k == 3) Mark(code, 8, kCylinderMark[1]);
        }

        // Units that the catalogue does not offer.
        const bool notGas = f != kGas;
        if ((u < 3 && notGas && (c == 8 || c > 9)) || (u == 3 && f == kHeater && c > 20) ||
            (u > 2 && notGas && c == 1.5) || (u == 9 && f == kHeater) ||
            (u == 13 && notGas && f == kHeater && c <= 13)) {
            code = tavex;
            n = 0;
        }
        build.electricPower = UnitsOf(f)[size].power;
        build.electricactuatorQty = static_cast<short>(n);
        if (heaterLike && ((u > 3 && c < 6) || (u >= 3 && u <= 5 && c > 27))) code = tavex;
        if (f == kHeater && k != 3 && UsaVoltage(u)) code = tavex;
        if (k > 1 && u == 13) code = tavex;
        if (code == tavex) {
            n = 0;
            build.electricPower = 0;
            build.electricactuatorQty = 0;
        }
        CopyFixed(build.code, code);

        // Gas units read their reduced-length counts from the gas rows of
        // the second table; they are put in place before every choice over
        // the reduced-length models.
        const auto useGasShortRows = [&] {
            if (f == kGas) CopyRows(m_nShortDistributorCount, 0, &m_nShortDistributorCount2[11][0], k == 1 ? 6 : 5);
        };

        // Distributor choice: standard models first, then reduced-length.
        double diameter = c <= 5 ? 22 : (c >= 25 || f == kGas) ? 40 : 30;
        if (f == kHeater && c <= 6) diameter = 22;
        const double* table = standardTable;
        int modelCount = 16;
        bool reduced = false;
        short model = -1;
        short perUnit = ChooseDistributor(16, table, model, diameter, false, size, c, 0, false);
        if (perUnit == 0) {
            useGasShortRows();
            table = reducedTable;
            modelCount = 6;
            reduced = true;
            diameter = 30;
            if (f == kElectrode) {
                if (c <= 4) diameter = 22;
                else if (c >= 45) diameter = 40;
            }
            model = -1;
            perUnit = ChooseDistributor(6, table, model, diameter, true, size, c, 1, false);
        }

        // Reduced-length option: a shorter model where one fits.
        bool reducedUnavailable = false;
        if (m_nReducedLength == 1 && model >= 0) {
            if (ShortestOfDiameter(table, modelCount, model)) {
                short found = -1;
                useGasShortRows();
                ChooseDistributor(6, reducedTable, found, diameter, true, size, c, 1, true);
                if (found >= 0 && ShortestOfDiameter(reducedTable, 6, found) && reduced) reducedUnavailable = true;
                model = found;
                table = reducedTable;
                modelCount = 6;
                reduced = true;
            } else if (countOf(reduced, size, model - 1) != 0) {
                model = static_cast<short>(model - 1);
            } else {
                short found = -1;
                useGasShortRows();
                ChooseDistributor(6, reducedTable, found, diameter, true, size, c, 1, true);
                if (found > 0 && LengthCodeOf(reducedTable, 6, found) == LengthCodeOf(table, modelCount, model) &&
                    LengthCodeOf(reducedTable, 6, found - 1) < LengthCodeOf(reducedTable, 6, found))
                    found = static_cast<short>(found - 1);
                model = found;
                table = reducedTable;
                modelCount = 6;
                reduced = true;
            }
        }

        // Distributor code and count.
        std::string distributorCode = tavex;
        int count = 0;
        if (model >= 0) {
            distributorCode = ComposeDistributorCode(LengthCodeOf(table, modelCount, model), diameter, reduced);
            if (f == kHeater && ((u < 6 && c >= 40) || (u > 2 && c <= 4) || (u <= 2 && c > 6))) {
                distributorCode = tavex;
                count = 1;
            } else {
                count = countOf(reduced, size, model);
                if (count == 0 || reducedUnavailable) {
                    distributorCode = tavex;
                    count = 0;
                }
            }
        }
        const int distributors = count * n;
        CopyFixed(build.yfilterftCode, distributorCode);
        build.yfilterftQty = static_cast<short>(distributors);

        // Steam, condensate and water-load tubes.
        const short tubeLength = m_nSteamTubeLength;
        CopyFixed(build.yfilterinvertedCode, SteamTubeCode(heaterLike, c));
        build.yfilterinvertedQty = static_cast<short>(distributors);
        if (distributors == 0) {
            build.steamTubeLength = 0;
        } else if (tubeLength <= 3) {
            build.steamTubeLength = tubeLength;
        } else {
            build.steamTubeLength = 4;
            if (tubeLength >= 5) build.warning = 1;
        }
        if (distributors != 0 && count != 0) {
            CopyFixed(build.yfilterdropftCode, kCondensateTube);
            build.yfilterdropftQty = static_cast<short>(distributors);
            build.condensateTubeLength = tubeLength < 4 ? tubeLength : 4;
        } else {
            CopyFixed(build.yfilterdropftCode, "-");
            build.yfilterdropftQty = 0;
            build.condensateTubeLength = 0;
        }
        if (f != kGas && c >= 20) {
            CopyFixed(build.yfilterdropCode, kWaterTubeIncluded);
            build.yfilterdropQty = 0;
        } else {
            CopyFixed(build.yfilterdropCode, f == kGas ? kWaterTubeGas : kWaterTube);
            build.yfilterdropQty = static_cast<short>(n);
        }
        build.waterTubeLength = 1.5;
        if (f == kGas) build.steamTubeLength = tubeLength;

        if (n == 0) {
            CopyFixed(build.yfilterinvertedCode, "-");
            CopyFixed(build.yfilterftCode, tavex);
            CopyFixed(build.yfilterdropftCode, "-");
            build.condensateTubeLength = 0;
            CopyFixed(build.yfilterdropCode, "-");
            build.waterTubeLength = 0;
            build.tubenumbers = 0;
        }

        SteamVariant variant;
        variant.family = f;
        variant.variant = k;
        variant.size = size;
        variant.capacity = c;
        variant.units = n;
        variant.distributors = distributors;
        variant.table = table;
        variant.modelCount = modelCount;
        variant.model = model;
        variant.reduced = reduced;
        variant.diameter = diameter;
        variant.load = load;
        CompleteSteamVariant(*this, variant, build);
        candidates.push_back(build);
    }

    // ---- Storing: the steam-control setting picks the candidates kept.
    for (std::size_t p = 0; p < candidates.size(); ++p)
        if (KeptBySteamControl(m_nSteamControl, static_cast<int>(p))) m_arSteamResults.push_back(candidates[p]);
    Trace("pos 4");
}
