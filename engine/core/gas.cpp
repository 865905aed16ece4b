#include "engine/core/gas.h"

#include <cmath>

namespace {
constexpr double kEnhancement = 1.004;  // enhancement factor of vapour in air
}

double CGas::GetSaturationPressure(double t) const {
    const double T = t + 273.15;
    double lnP;
    if (t < 0) {
        // over ice
        lnP = -5674.5359 / T + 6.3925247 - 0.009677843 * T + 6.2215701e-7 * T * T +
              2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
    } else {
        // over water
        lnP = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T -
              1.4452093e-8 * T * T * T + 6.5459673 * std::log(T);
    }
    return std::exp(lnP) / 1000.0;
}

double CGas::GetMolarMassRatio() const { return 0.62198; }

double CGas::GetHumidityRatio(double t, double rh, double p) const {
    if (rh == 0) return 0;
    if (rh > 100) rh = 100;
    if (rh < 0) return -99;
    const double pv = GetSaturationPressure(t) * rh / 100.0;
    const double eps = GetMolarMassRatio();
    return eps * kEnhancement * pv / (100.0 * p - kEnhancement * pv) * 1000.0;
}

double CGas::GetDensity(double t, double rh, double p) const {
    const double rhoA = 100.0 * p * 3.485 / (t + 273.15);
    if (rh == 0) return rhoA;
    const double x = GetHumidityRatio(t, rh, p) / 1000.0;
    if (x < 0) return -999;
    const double eps = GetMolarMassRatio();
    return eps * rhoA * (1 + x) / (eps + x);
}

double CGas::GetRelativeHumidity(double t, double x, double p) const {
    const double xk = x / 1000.0;
    const double eps = GetMolarMassRatio();
    return (100.0 * p * xk / (eps + xk)) / GetSaturationPressure(t) * 100.0;
}
