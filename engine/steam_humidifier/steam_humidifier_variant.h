// Completion of one steam humidifier variant: Y connection and additional
// components, gas accessory kit, description lines, load, dimensions,
// absorption distance, air temperature increase, reverse-osmosis set, list
// prices and weights.
#pragma once

#include "engine/core/steam_result.h"

class CSelectionEngine;

// What the selection hands over for one variant.
struct SteamVariant {
    int family = 0;  // 0 electrode, 1 heater, 2 gas
    int variant = 0;
    int size = 0;                   // size index in the family's unit table
    double capacity = 0;            // c, kg/h of one unit
    int units = 0;                  // n
    int distributors = 0;           // D, all units
    const double* table = nullptr;  // final model table T ([4][modelCount])
    int modelCount = 0;
    int model = -1;        // P in T, -1 = none
    bool reduced = false;  // T is a reduced-length table
    double diameter = 0;   // inlet diameter as the distributor choice left it
    double load = 0;       // G, kg/h
};

// Length code of model P in T (0 when there is no model).
double ModelLengthCode(const SteamVariant& v);

// Completes the build record of the variant in place.
void CompleteSteamVariant(const CSelectionEngine& engine, const SteamVariant& v, QVENModels& build);

// Fit of the air temperature increase (K) over the humidity gain of the air
// dx (kg/kg, GetHumidityRatioGain) at the inlet temperature t (degrees C):
//   (-0.0001 t^2 - 0.0012 t + 1.0627) x (150 x dx) + 0.05.
inline constexpr double kAirTemperatureIncreaseSquareFactor = -0.0001;  // 1/degrees C^2
inline constexpr double kAirTemperatureIncreaseLinearFactor = -0.0012;  // 1/degrees C
inline constexpr double kAirTemperatureIncreaseBase = 1.0627;
inline constexpr double kAirTemperatureIncreasePerGain = 150;  // K per kg/kg
inline constexpr double kAirTemperatureIncreaseOffset = 0.05;  // K

// Air temperature increase of the job's air states, degrees C.
double SteamAirTemperatureIncrease(const CSelectionEngine& engine);

// The description lines of a variant (lines emptied first; filled only
// when the variant has units).
void FillSteamDescription(const SteamVariant& v, QVENModels& build);
