#include "engine/core/absorption_model.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/humid_air.h"

namespace {

// Pa of 1 % relative humidity of a saturation pressure of 1 bar.
constexpr double kPascalPerPercentBar = kPascalPerBar / 100;
// The saturation ratio's molar-mass ratio and enhancement factor, each
// multiplied by the pascals of a bar: 62200 = 0.622 x 100000, 100400 =
// 1.004 x 100000.
constexpr double kRatioPerBar = 62200;
constexpr double kEnhancementPerBar = 100400;

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

bool MakeAbsorptionInlet(double t, double rh, AbsorptionInlet& s) {
    s.kelvin = t + kZeroCelsius;
    const double psi = MagnusSaturationPressure(s.kelvin);
    if (psi < 0 || !(s.kelvin > 0)) return false;
    s.pv = rh * kPascalPerPercentBar * psi;
    s.xi = HumidityRatio(kMolarMassRatioRounded, s.pv, kStandardPressure);
    s.rho = MoistAirDensity(s.kelvin, s.pv, kStandardPressure);
    return AllFinite({s.pv, s.xi, s.rho});
}

bool AbsorptionSaturationRatio(double t, double& xs) {
    const double pso = MagnusSaturationPressure(t + kZeroCelsius);
    if (pso < 0) return false;
    // Not EnhancedHumidityRatio: the factors per bar round otherwise than 0.622 x 1.004 x pv in Pa.
    const double denominator = kStandardPressure - kEnhancementPerBar * pso;
    if (!(denominator > 0)) return false;
    xs = kRatioPerBar * kEnhancementFactor * pso / denominator;
    return std::isfinite(xs);
}

double AbsorptionRatio(double velocity, double loadPerLength, double gain, double headroom) {
    return std::pow(velocity, kAbsorptionVelocityExponent) * std::pow(loadPerLength, kAbsorptionLoadExponent) *
           kAbsorptionFitFactor * gain / headroom;
}

bool AbsorptionTerm(double y, double& term) {
    if (!(y > 0 && y < 1)) return false;
    const double l = std::log(y);
    term = kAbsorptionDistanceFactor / (l * l);
    return std::isfinite(term);
}
