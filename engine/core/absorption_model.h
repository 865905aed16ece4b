// The steam absorption model that both absorption distances share: the
// steam humidifier's (engine/steam_humidifier) and the distributor
// calculation's (engine/distributor).  Saturation pressures in bar by the
// Magnus form (humid_air.h), humidity ratios in kg/kg at 101325 Pa.
#pragma once

// Returned (and given through raw) when no finite distance exists for the
// inputs: an air flow of 0 or less, a zero size, an air state without a
// solution.  Callers reject the candidate (or the request) on it.
inline constexpr double kAbsorptionFailed = -1.0;

// Fit of the absorption correlation: with the air velocity v (m/s), the
// steam load per metre of distributor L, the humidity gain of the air dx
// and its headroom to saturation xs - xi,
//   y = v^0.086 x L^0.26 x 0.119 x dx / (xs - xi),
//   distance (m) = 3.26 / (ln y)^2.
inline constexpr double kAbsorptionVelocityExponent = 0.086;
inline constexpr double kAbsorptionLoadExponent = 0.26;
inline constexpr double kAbsorptionFitFactor = 0.119;
inline constexpr double kAbsorptionDistanceFactor = 3.26;  // m

// Inlet air state of the absorption model.
struct AbsorptionInlet {
    double kelvin = 0;
    double pv = 0;   // vapour pressure, Pa
    double xi = 0;   // humidity ratio, kg/kg
    double rho = 0;  // moist-air density, kg/m3
};

// The inlet state at t degrees C and relative humidity rh (%).  False when
// the state has no finite value (temperature at the pole of the saturation
// formula, vapour pressure equal to the air pressure).  A vapour pressure
// above the air pressure gives finite values and is kept; the formulas that
// use the state decide whether they give a distance.
bool MakeAbsorptionInlet(double t, double rh, AbsorptionInlet& s);

// Saturation humidity ratio (kg/kg) at t degrees C, with the enhancement
// factor; false when it has no finite value.
bool AbsorptionSaturationRatio(double t, double& xs);

// y of the correlation from the velocity term's base v, the load term's
// base L, the humidity gain and the headroom (see the fit above).
double AbsorptionRatio(double velocity, double loadPerLength, double gain, double headroom);

// 3.26 / (ln y)^2 (m) for 0 < y < 1; false otherwise.  The correlation
// holds below its pole at y = 1 only: beyond it the distance would shrink
// again as the air gets less able to take the steam, so there is no
// distance.
bool AbsorptionTerm(double y, double& term);
