#include "engine/core/humid_air.h"

#include <cmath>

namespace {

// Magnus form: ps = base x 10^(slope (T - kZeroCelsius) / (T - pole)), the
// numerator multiplied out as slope T - slope x kZeroCelsius.
constexpr double kMagnusBase = 0.0061078;  // bar, the saturation pressure at 0 degrees C
constexpr double kMagnusSlope = 7.5;
constexpr double kMagnusOffset = 2048.625;  // slope x kZeroCelsius
constexpr double kMagnusPole = 35.85;       // K, kZeroCelsius - 237.3
// 10^308 is the largest power of ten a double holds.
constexpr double kLargestExponent = 300;

// Antoine form: ln ps = A - B / (T - C), Pa and K.
constexpr double kAntoineA = 23.5771;
constexpr double kAntoineB = 4042.9;  // K
constexpr double kAntoineC = 37.58;   // K

// Density of dry air of molar mass 29 at 101325 Pa: 101325 x 29 / (R T),
// with the universal gas constant R in J/(kmol K).
constexpr double kPressureTimesMolarMass = 2938425;  // 101325 Pa x 29 kg/kmol
constexpr double kUniversalGasConstant = 8313.6;
// Density of moist air of a humidity ratio at 101.325 kPa, with the dry-air
// gas constant in kJ/(kg K).
constexpr double kStandardPressureKPa = 101.325;
constexpr double kDryAirGasConstantKJ = 0.2871;

}  // namespace

double HylandWexlerSaturationPressure(double T, bool overIce) {
    // The published fits of ln p (p in Pa) over ice and over water.
    double lnP;
    if (overIce) {
        lnP = -5674.5359 / T + 6.3925247 - 0.009677843 * T + 6.2215701e-7 * T * T + 2.0747825e-9 * T * T * T -
              9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
    } else {
        lnP = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T - 1.4452093e-8 * T * T * T +
              6.5459673 * std::log(T);
    }
    return std::exp(lnP);
}

double SaturationPressurePa(double t) { return HylandWexlerSaturationPressure(t + kZeroCelsius, t < 0); }

double MagnusSaturationPressure(double kelvin) {
    const double pole = kelvin - kMagnusPole;
    if (pole == 0 || !std::isfinite(kelvin)) return -1;
    const double exponent = (kMagnusSlope * kelvin - kMagnusOffset) / pole;
    if (!(exponent < kLargestExponent)) return -1;
    return kMagnusBase * std::pow(10.0, exponent);
}

double AntoineSaturationPressure(double kelvin) { return std::exp(kAntoineA - kAntoineB / (kelvin - kAntoineC)); }

double HumidityRatio(double molarMassRatio, double pv, double p) { return molarMassRatio * pv / (p - pv); }

double HumidityRatioGain(double tIn, double rhIn, double tOut, double rhOut) {
    const auto ratio = [](double t, double rh) {
        return HumidityRatio(kMolarMassRatioRounded, rh / 100 * SaturationPressurePa(t), kStandardPressure);
    };
    return ratio(tOut, rhOut) - ratio(tIn, rhIn);
}

double EnhancedHumidityRatio(double molarMassRatio, double enhancement, double pv, double p) {
    return molarMassRatio * enhancement * pv / (p - enhancement * pv);
}

double VapourPressureOfRatio(double molarMassRatio, double x, double p) { return p * x / (molarMassRatio + x); }

double MoistAirDensity(double kelvin, double pv, double p) {
    return (p - pv) / (kelvin * kDryAirGasConstant) + pv / (kelvin * kVapourGasConstant);
}

double MoistAirDensityOfRatio(double x, double kelvin) {
    return kStandardPressureKPa / ((1 + kVapourToAirGasConstants * x) * kDryAirGasConstantKJ * kelvin);
}

double DryAirDensity(double t) { return kPressureTimesMolarMass / ((t + kZeroCelsius) * kUniversalGasConstant); }

double HumidificationLoad(double tOut, double dx, double airFlow, double xOut) {
    return DryAirDensity(tOut) * (dx * airFlow / 1000) / (xOut / 1000 * kVapourToAirGasConstants + 1);
}

double MoistAirEnthalpy(const EnthalpyCoefficients& c, double t, double x) {
    return (c.vapourHeat * t + c.latentHeat) * x + c.airHeat * t;
}

double TemperatureOfEnthalpy(const EnthalpyCoefficients& c, double h, double x) {
    return (h - c.latentHeat * x) / (c.vapourHeat * x + c.airHeat);
}

double StullWetBulbTemperature(double t, double rh) {
    // Stull's published fit, t in degrees C and rh in %.
    const double R = rh;
    return t * std::atan(0.151977 * std::pow(R + 8.313659, 0.5)) + std::atan(t + R) - std::atan(R - 1.676331) +
           0.00391838 * std::pow(R, 1.5) * std::atan(0.023101 * R) - 4.686035;
}
