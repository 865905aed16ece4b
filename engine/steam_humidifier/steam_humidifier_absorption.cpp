// Absorption distance of the distributors of a steam humidifier variant,
// by the absorption model shared with the distributor calculation.
#include <cmath>

#include "engine/core/absorption_model.h"
#include "engine/core/engine.h"
#include "engine/core/rounding.h"

namespace {

// The distance is the correlation's plus an allowance, with a safety
// margin, rounded to whole centimetres and given in millimetres.
constexpr double kAllowance = 0.05;  // m
constexpr double kSafetyMargin = 1.1;
constexpr double kCentimetresPerMetre = 100;
constexpr double kMillimetresPerCentimetre = 10;
constexpr double kSecondsPerHour = 3600;
constexpr double kMillimetresPerMetre = 1000;

}  // namespace

double CSelectionEngine::GetAbsorptionDistance(const QVENModels& build, double distributorLength) const {
    const double airFlow = m_dAirFlow;
    if (!(airFlow > 0) || !(m_dWidth > 0) || !(m_dHeight > 0) || !(distributorLength > 0) || build.yfilterftQty <= 0 ||
        !(build.tubenumbers > 0))
        return kAbsorptionFailed;

    AbsorptionInlet in;
    if (!MakeAbsorptionInlet(m_dInletTemp, m_dInletRH, in)) return kAbsorptionFailed;
    const double m = in.rho * airFlow / (1 + in.xi);
    if (!(m > 0) || !std::isfinite(m)) return kAbsorptionFailed;
    const double dx = m_dComputedLoad / m;

    double xs = 0;
    if (!AbsorptionSaturationRatio(m_dOutletTemp, xs) || xs == in.xi) return kAbsorptionFailed;

    const double velocity =
        airFlow / (m_dWidth / kMillimetresPerMetre * m_dHeight / kMillimetresPerMetre) / kSecondsPerHour;
    const double loadPerLength = build.tubenumbers / (build.yfilterftQty * distributorLength / kMillimetresPerMetre);
    const double y = AbsorptionRatio(velocity, loadPerLength, dx, xs - in.xi);
    double term = 0;
    if (!AbsorptionTerm(y, term)) return kAbsorptionFailed;
    const double d = (term + kAllowance) * kSafetyMargin * kCentimetresPerMetre;
    // Near the pole the distance grows without bound; one the rounding
    // cannot hold is no distance either.
    if (!RoundToHolds(d, 0)) return kAbsorptionFailed;
    return kMillimetresPerCentimetre * RoundTo(d, 0);
}
