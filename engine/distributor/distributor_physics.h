// Steam distributor physics: absorption distance of a distributor candidate,
// heat gain and condensate of its tubes, back pressures, static pressure and
// condensate siphon height; and the letters of the distributor model code
// from which these routines tell a candidate's type and header class.
#pragma once

#include "engine/core/absorption_model.h"
#include "engine/core/steam_result.h"
#include "engine/distributor/distributor_request.h"

// ---- Model code letters (catalogue data) ----------------------------------
// Code: 3-character type designation, depth letter, height letter, header
// class letter, insulation letter, assembly digit, 2-character market suffix.
inline constexpr char kDistributorQV7[] = "QV7";
inline constexpr char kDistributorQVF[] = "QVF";
inline constexpr char kDistributorQVD[] = "QVD";  // also the compact type
// Header class letters, classes 0 to 5 (5 = compact, QVD Zento).
inline constexpr char kHeaderClassLetters[6] = {'A', 'B', 'C', 'D', 'E', 'Z'};
// Insulation letters of classes 0 to 4.
inline constexpr char kInsulatedLetter = 'I';
inline constexpr char kBareLetter = 'N';
// Insulation letters of class 5.
inline constexpr char kCompactPressurisedMarket1Letter = 'P';  // pressure > 0, market 1
inline constexpr char kCompactPressurisedLetter = 'S';         // pressure > 0, other markets
inline constexpr char kCompactAtmosphericLetter = 'A';         // every other case
// Market suffixes.
inline constexpr char kSuffixMarket1[] = "US";
inline constexpr char kSuffixOtherMarkets[] = "EU";
inline constexpr char kSuffixMarket2OneTube[] = "UK";  // market 2, QV7 with one tube

enum DistributorType : short {
    kTypeUnknown = -1,
    kTypeQV7 = 0,
    kTypeQVF = 1,
    kTypeQVD = 2,
    kTypeQVDZento = 3,
};

// Type of a model code: its designation, and for "QVD" the header class
// letter of the compact type.
DistributorType DistributorTypeOfCode(const char* code);
// Header class 0..5 carried by the 6th character of the code; -1 for a code
// shorter than that or a letter of no class.
int HeaderClassOfCode(const char* code);

// ---- Catalogue coefficient tables -----------------------------------------
// Back-pressure coefficient of header class 0..4 at height index row 0..16
// and depth index column 0..17; -1 outside the table.
double GetBackPressureCoefficient(int headerClass, int row, int column);
// Coefficient of a compact (class 5) model code; 1 for a code not listed.
double GetCompactCoefficient(const char* code);
// Inlet back-pressure coefficient of an inlet kit code; 0 for any other code.
double GetInletKitCoefficient(const char* code);
// Static pressure factor of index 0..16; -1 outside the table.
double GetStaticPressureFactor(int index);

// ---- Absorption distance ----------------------------------------------------
// The model and its failure value kAbsorptionFailed: engine/core/absorption_model.h.

// Absorption distance in mm of a distributor candidate of the distributor
// calculation for the steam load (kg/h); raw receives the unrounded value.
// kAbsorptionFailed (in both) when the inputs give no finite distance.
double GetDistributorAbsorption(const QVENRequestItem& item, double load, const QVENModels& candidate, double& raw);

// ---- Heat gain, condensate, back pressures, static pressure ---------------
// Each returns true when it wrote its fields; false (the fields then 0) when
// the inputs give no finite value (air flow 0 or less, a zero chamber or
// candidate size, a model code whose indexes fall outside the tables).
// Called in this order by the assembly of a candidate.

// condensate (kg/h), heatgain (K); counterpressure = 0.
bool CalcDistributorHeatGain(const QVENRequestItem& item, double load, QVENModels& candidate);
// bodybackpressure, inletbackpressure, counterpressure.
bool CalcDistributorBackPressures(const QVENRequestItem& item, double load, QVENModels& candidate);
// staticpressure, siphonHeight (mm, not rounded).
bool CalcDistributorStaticPressure(const QVENRequestItem& item, double load, QVENModels& candidate);
