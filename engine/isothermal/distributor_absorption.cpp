// Absorption distance of steam distributors: the one of the steam humidifier
// job (engine member) and the one of the distributor calculation.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/gas.h"
#include "engine/core/rounding.h"
#include "engine/isothermal/distributor_physics.h"

namespace {

// The outlet relative humidity search stops after this many steps.  A
// search that reaches the humidity ratio takes at most a few thousand
// steps (a relative humidity of several thousand percent at 1 % a step,
// then a few hundred refining steps).
constexpr int kMaxHumiditySteps = 200000;

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Inlet air state of the absorption model.
struct InletState {
    double kelvin = 0;
    double pv = 0;   // vapour pressure, Pa
    double xi = 0;   // humidity ratio, kg/kg
    double rho = 0;  // moist-air density, kg/m3
};

// False when the state has no finite value (temperature at the pole of the
// saturation formula, vapour pressure equal to the air pressure).  A vapour
// pressure above the air pressure gives finite values and is kept; the
// formulas that use the state decide whether they give a distance.
bool MakeInletState(double t, double rh, InletState& s) {
    s.kelvin = t + 273.15;
    const double psi = AbsorptionSaturationPressure(s.kelvin);
    if (psi < 0 || !(s.kelvin > 0)) return false;
    s.pv = rh * 1000 * psi;
    s.xi = 0.622 * s.pv / (101325 - s.pv);
    s.rho = (101325 - s.pv) / (s.kelvin * 287.05) + s.pv / (s.kelvin * 461.495);
    return AllFinite({s.pv, s.xi, s.rho});
}

// Saturation humidity ratio (kg/kg) at the outlet temperature; false when
// it has no finite value.
bool SaturationRatio(double t, double& xs) {
    const double pso = AbsorptionSaturationPressure(t + 273.15);
    if (pso < 0) return false;
    const double denominator = 101325 - 100400 * pso;
    if (!(denominator > 0)) return false;
    xs = 62200 * 1.004 * pso / denominator;
    return std::isfinite(xs);
}

// 3.26 / (ln y)^2 for 0 < y < 1; false otherwise.  The correlation holds
// below its pole at y = 1 only: beyond it the distance would shrink again as
// the air gets less able to take the steam, so there is no distance.
bool AbsorptionTerm(double y, double& term) {
    if (!(y > 0 && y < 1)) return false;
    const double l = std::log(y);
    term = 3.26 / (l * l);
    return std::isfinite(term);
}

double Failed(double& raw) {
    raw = kAbsorptionFailed;
    return kAbsorptionFailed;
}

}  // namespace

double AbsorptionSaturationPressure(double kelvin) {
    const double pole = kelvin - 35.85;
    if (pole == 0 || !std::isfinite(kelvin)) return -1;
    const double exponent = (7.5 * kelvin - 2048.625) / pole;
    // 10^308 is the largest power of ten a double holds.
    if (!(exponent < 300)) return -1;
    return 0.0061078 * std::pow(10.0, exponent);
}

double CSelectionEngine::GetAbsorptionDistance(const QVENModels& build, double distributorLength) const {
    const double airFlow = m_dAirFlow;
    if (!(airFlow > 0) || !(m_dWidth > 0) || !(m_dHeight > 0) || !(distributorLength > 0) ||
        build.yfilterftQty <= 0 || !(build.tubenumbers > 0))
        return kAbsorptionFailed;

    InletState in;
    if (!MakeInletState(m_dInletTemp, m_dInletRH, in)) return kAbsorptionFailed;
    const double m = in.rho * airFlow / (1 + in.xi);
    if (!(m > 0) || !std::isfinite(m)) return kAbsorptionFailed;
    const double dx = m_dComputedLoad / m;

    double xs = 0;
    if (!SaturationRatio(m_dOutletTemp, xs) || xs == in.xi) return kAbsorptionFailed;

    const double a = std::pow(airFlow / (m_dWidth / 1000 * m_dHeight / 1000) / 3600, 0.086);
    const double b = std::pow(build.tubenumbers / (build.yfilterftQty * distributorLength / 1000), 0.26);
    const double y = a * b * 0.119 * dx / (xs - in.xi);
    double term = 0;
    if (!AbsorptionTerm(y, term)) return kAbsorptionFailed;
    const double d = (term + 0.05) * 1.1 * 100;
    // Near the pole the distance grows without bound; one the rounding
    // cannot hold is no distance either.
    if (!RoundToHolds(d, 0)) return kAbsorptionFailed;
    return 10 * RoundTo(d, 0);
}

double GetDistributorAbsorption(const QVENRequestItem& item, double load, const QVENModels& candidate,
                                double& raw) {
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
        velocityBase = item.airvolume / (item.depth / 1000 * item.height / 1000);
    } else {
        flow = item.airvolume * (candidate.depth * candidate.height) / (item.depth * item.height);
        velocityBase = item.airvolume / (candidate.depth / 1000 * candidate.height / 1000);
    }
    const double v = velocityBase / 3600;

    InletState in;
    if (!MakeInletState(item.intemperature, item.inrelhumidity, in)) return Failed(raw);
    // Dry-air flow; it is negative for an inlet vapour pressure above the
    // air pressure, which the horizontal type does not read and the
    // vertical types carry through their formulas.
    const double m = in.rho * flow / (1 + in.xi);
    if (m == 0 || !std::isfinite(m)) return Failed(raw);
    const double xo = load / m + in.xi;
    const double ti = item.intemperature;

    if (!horizontal) {
        // Outlet temperature from the enthalpy balance.
        const double to = ((((1.875 * ti + 2501) * in.xi + 1.006 * ti) * m + load * 2697.875) / m - 2501 * xo) /
                          (1.875 * xo + 1.006);
        if (!std::isfinite(to)) return Failed(raw);

        // Outlet relative humidity: step the relative humidity until its
        // humidity ratio meets xo, reversing and refining the step at every
        // change of sign.
        double rh = item.inrelhumidity;
        if (std::fabs(xo) > 1e-11) {
            const double ps = AbsorptionSaturationPressure(to + 273.15);
            if (!(ps > 0)) return Failed(raw);
            double step = 1;
            double previous = xo;
            bool met = false;
            for (int n = 0; n < kMaxHumiditySteps; ++n) {
                rh = rh + step;
                const double pv = rh / 100 * 100000 * ps;
                // Past the air pressure the humidity ratio has no value:
                // the wanted ratio lies beyond any state of this air.
                if (!(pv < 101325)) return Failed(raw);
                const double x = 0.622 * pv / (101325 - pv);
                const double e = xo - x;
                if ((e < 0) != (previous < 0)) step = -step / 10;
                previous = e;
                if (std::fabs(e) <= 1e-11) {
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

        double curve = 0;
        switch (HeaderClassOfCode(candidate.code)) {
        case 2: curve = 35.255 * std::exp(2.5269 * w); break;
        case 0:
        case 1: curve = 32.15 * std::exp(2.9104 * w); break;
        case 3:
        case 4: curve = 70.07 * std::exp(2.9744 * w); break;
        default: curve = 32.15 * std::exp(1.15 * 2.9104 * w); break;
        }
        const double factor = ti < 25 ? 4.125 - 0.125 * ti : 1.0;
        raw = factor * curve;
        if (!std::isfinite(raw)) return Failed(raw);
        return 10 * RoundTo(raw / 10 + 0.45, 0);
    }

    // Horizontal type.
    const CGas gas;
    const double p = gas.GetSaturationPressure(item.outtemperature);
    const double share = item.outrelhumidity / 100;
    const double outletDenominator = 101325 - 1.004 * share * p * 1000;
    if (!(outletDenominator > 0) || !std::isfinite(p)) return Failed(raw);
    const double xOut = 0.624488 * share * p * 1000 / outletDenominator;

    double xs = 0;
    if (!SaturationRatio(item.outtemperature, xs) || xs == in.xi) return Failed(raw);

    const double spread = 2 * (candidate.depth - 225) / 1000 * candidate.tubenumbers;
    if (!(spread > 0)) return Failed(raw);
    const double b = std::pow(load / spread, 0.26);
    const double y = std::pow(v, 0.086) * b * 0.119 * (xOut - in.xi) / (xs - in.xi);
    double term = 0;
    if (!AbsorptionTerm(y, term)) return Failed(raw);
    raw = term * 1000;
    // As for the humidifier: a distance the rounding cannot hold is none.
    if (!RoundToHolds(raw, 0)) return Failed(raw);
    return RoundTo(raw, 0);
}
