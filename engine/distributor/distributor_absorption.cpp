// Absorption distance of a distributor candidate of the distributor
// calculation, by the absorption model shared with the steam humidifier.
#include <cmath>

#include "engine/core/absorption_model.h"
#include "engine/core/gas.h"
#include "engine/core/humid_air.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor_physics.h"

namespace {

// The outlet relative humidity search stops after this many steps.  A
// search that reaches the humidity ratio takes at most a few thousand
// steps (a relative humidity of several thousand percent at 1 % a step,
// then a few hundred refining steps).
constexpr int kMaxHumiditySteps = 200000;
// The search ends when the humidity ratios differ by no more than this.
constexpr double kRatioTolerance = 1e-11;

constexpr double kSecondsPerHour = 3600;
constexpr double kMillimetresPerMetre = 1000;
constexpr double kPascalPerKilopascal = 1000;

// Enthalpy balance of the vertical types: specific heats of the vapour and
// of dry air, the latent heat at 0 degrees C, and the enthalpy of the
// injected steam, kJ/kg(K).
constexpr EnthalpyCoefficients kEnthalpy = {1.875, 2501, 1.006};
constexpr double kSteamEnthalpy = 2697.875;

// Absorption curves of the vertical types by header class: factor x
// e^(exponent x w), w the share of the inlet air's headroom taken up.
struct AbsorptionCurve {
    double factor;  // mm
    double exponent;
};
constexpr AbsorptionCurve kCurveClass2 = {35.255, 2.5269};
constexpr AbsorptionCurve kCurveClasses01 = {32.15, 2.9104};
constexpr AbsorptionCurve kCurveClasses34 = {70.07, 2.9744};
// Any other class: the curve of classes 0 and 1 with its exponent raised by
// 15 %.
constexpr AbsorptionCurve kCurveOtherClasses = {32.15, 1.15 * 2.9104};

// Below this inlet temperature (degrees C) the curve is raised by the
// factor base - slope x t.
constexpr double kColdInletLimit = 25;
constexpr double kColdFactorBase = 4.125;
constexpr double kColdFactorSlope = 0.125;
// The vertical distance is rounded to 10 mm, a remainder above 0.5 mm
// upwards.
constexpr double kTensOfMillimetres = 10;
constexpr double kRoundingLift = 0.45;

// Load term of the horizontal type: the load over 2 x (candidate depth -
// 225 mm) x tubes, the length in metres.
constexpr double kHorizontalLengthFactor = 2;
constexpr double kHorizontalDepthOffset = 225;  // mm

double Failed(double& raw) {
    raw = kAbsorptionFailed;
    return kAbsorptionFailed;
}

double CurveOf(int headerClass, double w) {
    AbsorptionCurve c = kCurveOtherClasses;
    switch (headerClass) {
    case 2: c = kCurveClass2; break;
    case 0:
    case 1: c = kCurveClasses01; break;
    case 3:
    case 4: c = kCurveClasses34; break;
    default: break;
    }
    return c.factor * std::exp(c.exponent * w);
}

// Humidity ratio (kg/kg) at 101325 Pa of the outlet air of the horizontal
// type, at a share (0..1) of the saturation pressure p (kPa): the
// molar-mass ratio 0.622 and the enhancement factor 1.004 enter the
// numerator as their product 0.624488, the denominator with the enhancement
// factor alone.  False when the vapour pressure reaches the air pressure or
// p is not finite.
bool HorizontalOutletRatio(double share, double p, double& x) {
    constexpr double kEnhancedMolarMassRatio = 0.624488;  // 0.622 x 1.004
    // Not EnhancedHumidityRatio: 0.624488 x share x p x 1000 rounds otherwise than 0.622 x 1.004 x pv.
    const double denominator = kStandardPressure - kEnhancementFactor * share * p * kPascalPerKilopascal;
    if (!(denominator > 0) || !std::isfinite(p)) return false;
    x = kEnhancedMolarMassRatio * share * p * kPascalPerKilopascal / denominator;
    return true;
}

}  // namespace

double GetDistributorAbsorption(const QVENRequestItem& item, double load, const QVENModels& candidate, double& raw) {
    const DistributorType type = DistributorTypeOfCode(candidate.code);
    if (type == kTypeUnknown) return Failed(raw);
    const bool horizontal = type == kTypeQV7;
    // Sizes, air flow and load must give a positive flow through the
    // distributor; 0 or less has no absorption distance.
    if (!(item.airvolume > 0) || !(item.depth > 0) || !(item.height > 0) || !(candidate.depth > 0) ||
        !(candidate.height > 0) || !(load >= 0))
        return Failed(raw);

    double flow = 0;
    double velocityBase = 0;
    if (horizontal) {
        flow = item.airvolume;
        velocityBase = item.airvolume / (item.depth / kMillimetresPerMetre * item.height / kMillimetresPerMetre);
    } else {
        flow = item.airvolume * (candidate.depth * candidate.height) / (item.depth * item.height);
        velocityBase =
            item.airvolume / (candidate.depth / kMillimetresPerMetre * candidate.height / kMillimetresPerMetre);
    }
    const double v = velocityBase / kSecondsPerHour;

    AbsorptionInlet in;
    if (!MakeAbsorptionInlet(item.intemperature, item.inrelhumidity, in)) return Failed(raw);
    // Dry-air flow; it is negative for an inlet vapour pressure above the
    // air pressure, which the horizontal type does not read and the
    // vertical types carry through their formulas.
    const double m = in.rho * flow / (1 + in.xi);
    if (m == 0 || !std::isfinite(m)) return Failed(raw);
    const double xo = load / m + in.xi;
    const double ti = item.intemperature;

    if (!horizontal) {
        // Outlet temperature from the enthalpy balance.
        const double outletEnthalpy = (MoistAirEnthalpy(kEnthalpy, ti, in.xi) * m + load * kSteamEnthalpy) / m;
        const double to = TemperatureOfEnthalpy(kEnthalpy, outletEnthalpy, xo);
        if (!std::isfinite(to)) return Failed(raw);

        // Outlet relative humidity: step the relative humidity until its
        // humidity ratio meets xo, reversing and refining the step at every
        // change of sign.
        double rh = item.inrelhumidity;
        if (std::fabs(xo) > kRatioTolerance) {
            const double ps = MagnusSaturationPressure(to + kZeroCelsius);
            if (!(ps > 0)) return Failed(raw);
            double step = 1;
            double previous = xo;
            bool met = false;
            for (int n = 0; n < kMaxHumiditySteps; ++n) {
                rh = rh + step;
                const double pv = rh / 100 * kPascalPerBar * ps;
                // Past the air pressure the humidity ratio has no value:
                // the wanted ratio lies beyond any state of this air.
                if (!(pv < kStandardPressure)) return Failed(raw);
                const double x = HumidityRatio(kMolarMassRatioRounded, pv, kStandardPressure);
                const double e = xo - x;
                if ((e < 0) != (previous < 0)) step = -step / 10;
                previous = e;
                if (std::fabs(e) <= kRatioTolerance) {
                    met = true;
                    break;
                }
            }
            if (!met) return Failed(raw);
        }

        // Share of the remaining headroom of the inlet air taken up; a
        // saturated inlet has none left.
        const double headroom = 100 - item.inrelhumidity;
        const double w = headroom != 0 ? std::fmin(1.0, (rh - item.inrelhumidity) / headroom) : 1.0;

        const double curve = CurveOf(HeaderClassOfCode(candidate.code), w);
        const double factor = ti < kColdInletLimit ? kColdFactorBase - kColdFactorSlope * ti : 1.0;
        raw = factor * curve;
        if (!std::isfinite(raw)) return Failed(raw);
        return kTensOfMillimetres * RoundTo(raw / kTensOfMillimetres + kRoundingLift, 0);
    }

    // Horizontal type.
    const CGas gas;
    const double p = gas.GetSaturationPressure(item.outtemperature);
    double xOut = 0;
    if (!HorizontalOutletRatio(item.outrelhumidity / 100, p, xOut)) return Failed(raw);

    double xs = 0;
    if (!AbsorptionSaturationRatio(item.outtemperature, xs) || xs == in.xi) return Failed(raw);

    const double spread = kHorizontalLengthFactor * (candidate.depth - kHorizontalDepthOffset) / kMillimetresPerMetre *
                          candidate.tubenumbers;
    if (!(spread > 0)) return Failed(raw);
    const double y = AbsorptionRatio(v, load / spread, xOut - in.xi, xs - in.xi);
    double term = 0;
    if (!AbsorptionTerm(y, term)) return Failed(raw);
    raw = term * kMillimetresPerMetre;
    // As for the humidifier: a distance the rounding cannot hold is none.
    if (!RoundToHolds(raw, 0)) return Failed(raw);
    return RoundTo(raw, 0);
}
