/*
 * Computes moist-air properties for CGas by handing each to a humid_air formula and converting
 * units on the way: saturation pressure from Pa to kPa, pressure from bar to kPa (100 p), and
 * humidity ratios between kg/kg and g/kg. Density and relative humidity are both built on the
 * humidity ratio, and the humidity ratio is built on the saturation pressure.
 */
#include "engine/core/gas.h"

#include "engine/core/humid_air.h"

double CGas::GetSaturationPressure(double t) const { return SaturationPressurePa(t) / 1000.0; }

double CGas::GetMolarMassRatio() const { return kMolarMassRatio; }

double CGas::GetHumidityRatio(double t, double rh, double p) const {
    if (rh == 0) return 0;
    if (rh > 100) rh = 100;
    if (rh < 0) return -99;
    const double pv = GetSaturationPressure(t) * rh / 100.0;
    // pv and 100 p are both in kPa, as the formula needs one unit for both; the kg/kg result times
    // 1000 gives g/kg.
    return EnhancedHumidityRatio(GetMolarMassRatio(), kEnhancementFactor, pv, 100.0 * p) * 1000.0;
}

double CGas::GetDensity(double t, double rh, double p) const {
    // 100 p turns bar into kPa, so rhoA = p(kPa) x 3.485 / T(K).
    const double rhoA = 100.0 * p * kDryAirDensityPerKPaKelvin / (t + kZeroCelsius);
    if (rh == 0) return rhoA;
    const double x = GetHumidityRatio(t, rh, p) / 1000.0;
    // A negative ratio can only be the -99 of a negative RH.
    if (x < 0) return -999;
    const double eps = GetMolarMassRatio();
    return eps * rhoA * (1 + x) / (eps + x);
}

double CGas::GetRelativeHumidity(double t, double x, double p) const {
    const double xk = x / 1000.0;
    return VapourPressureOfRatio(GetMolarMassRatio(), xk, 100.0 * p) / GetSaturationPressure(t) * 100.0;
}
