// The humid-air formulas of the engine: saturation pressures, humidity
// ratios, densities, enthalpies and the wet-bulb temperature, one free
// function each.  Units are stated per function; every constant that the
// callers' formulas differ in (molar-mass ratio, pressure, specific heats) is
// a parameter, so that each caller keeps its own figures.  CGas (gas.h)
// offers the same physics with the units of its interface (kPa, bar, g/kg).
//
// Each formula names its source and the products whose figures move with
// it: the atomiser (StartJobHum), the racks (ClRivalume), the ultrasonic
// humidifiers (ClVibralune), the steam humidifier (ClIsotherm) and the
// distributor calculation (COMPUTE_QVEN, ClQVEN).  CGas serves every
// product: all five take their humidity ratios, and with them their loads,
// from it.  The droplet evaporation model (engine/adiabatic/evaporation.cpp)
// serves the atomiser, the racks and the ultrasonic humidifiers; the
// absorption model (absorption_model.h) the steam humidifier and the
// distributor calculation.
#pragma once

// ---- Constants --------------------------------------------------------------
inline constexpr double kZeroCelsius = 273.15;       // K, 0 degrees C
inline constexpr double kStandardPressure = 101325;  // Pa, sea-level standard atmosphere
// Ratio of the molar masses of water and dry air.
inline constexpr double kMolarMassRatio = 0.62198;
// The same ratio to three decimals, as the steam humidifier's and the
// absorption formulas (and the evaporation model's wet bulb) take it.
inline constexpr double kMolarMassRatioRounded = 0.622;
// Enhancement factor of water vapour in air.
inline constexpr double kEnhancementFactor = 1.004;
inline constexpr double kDryAirGasConstant = 287.05;   // J/(kg K)
inline constexpr double kVapourGasConstant = 461.495;  // J/(kg K)
inline constexpr double kPascalPerBar = 100000;
// Ratio of the gas constants of water vapour and dry air (1 / 0.62198).
inline constexpr double kVapourToAirGasConstants = 1.6078;
// Density of dry air per kPa of pressure at 1 K, kg K/(kPa m3): the
// reciprocal of the gas constant of dry air as CGas takes it (1 / 3.485 =
// 0.28694 kJ/(kg K)), so that rho = p (kPa) x 3.485 / T.  Used by CGas's
// density (steam humidifier, distributor).
inline constexpr double kDryAirDensityPerKPaKelvin = 3.485;

// ---- Saturation pressure of water vapour -------------------------------------
// Hyland-Wexler formulation (their 1983 fits of ln p, as the ASHRAE
// handbook gives them) at kelvin, Pa: over ice when overIce is set, else
// over water.  Used by the evaporation model (atomiser, racks, ultrasonic)
// and, through SaturationPressurePa, by CGas (every product) and
// HumidityRatioGain (steam humidifier).
double HylandWexlerSaturationPressure(double kelvin, bool overIce);
// Hyland-Wexler at t degrees C, over ice below 0 degrees C, Pa.  Used by
// CGas (every product) and HumidityRatioGain (steam humidifier).
double SaturationPressurePa(double t);
// Magnus form (Tetens' coefficients 7.5 and 237.3 K) at kelvin, bar:
// 0.0061078 x 10^((7.5 T - 2048.625) / (T - 35.85)).  -1 when T is at the
// pole of the formula, not finite, or gives a power of ten beyond the range
// of a double.  Used by the absorption model (steam humidifier,
// distributor) and the distributor's outlet humidity of its vertical types.
double MagnusSaturationPressure(double kelvin);
// Antoine equation at kelvin, Pa: exp(23.5771 - 4042.9 / (T - 37.58)).
// Used by the evaporation model's starting water, at the wet bulb (atomiser,
// racks, ultrasonic).
double AntoineSaturationPressure(double kelvin);

// ---- Humidity ratio ------------------------------------------------------------
// Humidity ratio (kg/kg) of air at pressure p whose vapour pressure is pv
// (both in the same unit), from the partial pressures of ideal gases:
// molarMassRatio x pv / (p - pv).  Used by the evaporation model (atomiser,
// racks, ultrasonic), the absorption model (steam humidifier, distributor),
// the distributor's vertical types and HumidityRatioGain (steam humidifier).
double HumidityRatio(double molarMassRatio, double pv, double p);
// The same with the enhancement factor f on the vapour pressure (as with
// Hyland-Wexler's saturation pressures): molarMassRatio x f x pv / (p - f x
// pv).  Used by CGas (every product).  The absorption model's saturation
// ratio and the distributor's horizontal outlet ratio write it out in an
// order of their own (see there).
double EnhancedHumidityRatio(double molarMassRatio, double enhancement, double pv, double p);
// Vapour pressure (the unit of p) of air at pressure p with humidity ratio x
// (kg/kg), the inverse of HumidityRatio: p x / (molarMassRatio + x).  Used
// by CGas's relative humidity (ultrasonic) and the evaporation model
// (atomiser, racks, ultrasonic).
double VapourPressureOfRatio(double molarMassRatio, double x, double p);
// Humidity ratio of the outlet air minus that of the inlet air (kg/kg),
// each air at t degrees C and rh % with the Hyland-Wexler saturation
// pressure (SaturationPressurePa), the rounded molar-mass ratio, no
// enhancement factor, at the standard atmosphere.  Used by the steam
// humidifier's air temperature increase.
double HumidityRatioGain(double tIn, double rhIn, double tOut, double rhOut);

// ---- Density ----------------------------------------------------------------
// Moist air from its partial pressures (Pa) at kelvin, kg/m3, as a mixture
// of ideal gases: (p - pv) / (T R_dry) + pv / (T R_vapour).  Used by the
// absorption model (steam humidifier, distributor).
double MoistAirDensity(double kelvin, double pv, double p);
// Moist air of humidity ratio x (kg/kg) at kelvin and 101.325 kPa, kg/m3,
// ideal gas: 101.325 / ((1 + 1.6078 x) 0.2871 T).  Used by the evaporation
// model (atomiser, racks, ultrasonic).
double MoistAirDensityOfRatio(double x, double kelvin);
// Dry air (molar mass 29) at t degrees C and 101325 Pa, kg/m3, ideal gas:
// 101325 x 29 / ((t + kZeroCelsius) x 8313.6).  Used by the evaporation
// model and HumidificationLoad (atomiser, racks, ultrasonic).
double DryAirDensity(double t);
// Water (kg/h) that raises air of humidity ratio xOut - dx to xOut (both
// g/kg) at air flow (m3/h), with the dry-air density at the outlet
// temperature tOut (degrees C):
// DryAirDensity(tOut) x (dx x airFlow / 1000) / (1.6078 xOut / 1000 + 1).
// The computed load of the atomiser, the racks and the ultrasonic
// humidifiers.
double HumidificationLoad(double tOut, double dx, double airFlow, double xOut);

// ---- Enthalpy (kJ/kg of dry air) ---------------------------------------------
// The figures of an enthalpy formula, kJ/(kg K) and kJ/kg.
struct EnthalpyCoefficients {
    double vapourHeat;  // specific heat of the vapour
    double latentHeat;  // latent heat of evaporation at 0 degrees C
    double airHeat;     // specific heat of dry air
};
// Enthalpy of air at t degrees C with humidity ratio x (kg/kg), with
// constant specific heats: (vapourHeat t + latentHeat) x + airHeat t.  Used
// by the evaporation model (atomiser, racks, ultrasonic) and the
// distributor's vertical types, each with its own figures.
double MoistAirEnthalpy(const EnthalpyCoefficients& c, double t, double x);
// Temperature (degrees C) of air with enthalpy h and humidity ratio x, the
// inverse of MoistAirEnthalpy: (h - latentHeat x) / (vapourHeat x +
// airHeat).  Used where MoistAirEnthalpy is.
double TemperatureOfEnthalpy(const EnthalpyCoefficients& c, double h, double x);

// ---- Wet bulb -----------------------------------------------------------------
// Wet-bulb temperature (degrees C) of air at t degrees C and relative
// humidity rh (%), by Stull's fit (2011).  Used by the evaporation model's
// starting water (atomiser, racks, ultrasonic).
double StullWetBulbTemperature(double t, double rh);
