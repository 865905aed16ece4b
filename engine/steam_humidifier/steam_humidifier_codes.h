// Catalogue of the steam humidifier job: unit tables of the three families,
// the article codes it composes or picks, and the description texts.
#pragma once

#include <cstddef>

namespace steam {

// Family index: 0 electrode (Caldaxion), 1 heater element (elektroVapo),
// 2 gas fired (flamVap).
inline constexpr int kElectrode = 0;
inline constexpr int kHeater = 1;
inline constexpr int kGas = 2;

inline constexpr int kVoltageCount = 14;
inline constexpr int kSizeCount[3] = {14, 11, 6};

// One unit of a family size.  Gas units have an indoor and an outdoor form;
// the other families use the first set of dimensions for both.
struct UnitSize {
    double capacity;                                   // kg/h
    double power;                                      // kW
    double length, height, depth, weight;              // mm, kg (indoor)
    double outLength, outHeight, outDepth, outWeight;  // gas outdoor
};

inline constexpr UnitSize kElectrodeUnits[14] = {
    {1.5, 1.1, 365, 712, 275, 19, 365, 712, 275, 19},     {3, 2.3, 365, 712, 275, 19, 365, 712, 275, 19},
    {5, 3.8, 365, 712, 275, 19, 365, 712, 275, 19},       {8, 6, 365, 712, 275, 19, 365, 712, 275, 19},
    {9, 6.8, 365, 712, 275, 27, 365, 712, 275, 27},       {10, 7.5, 365, 712, 275, 27, 365, 712, 275, 27},
    {15, 11.3, 365, 712, 275, 27, 365, 712, 275, 27},     {18, 13.5, 365, 712, 275, 27, 365, 712, 275, 27},
    {25, 18.8, 545, 815, 375, 60, 545, 815, 375, 60},     {35, 26.3, 545, 815, 375, 60, 545, 815, 375, 60},
    {45, 33.8, 545, 815, 375, 60, 545, 815, 375, 60},     {65, 48.8, 635, 890, 465, 94, 635, 890, 465, 94},
    {90, 67.5, 1150, 890, 465, 130, 1150, 890, 465, 130}, {130, 97.5, 1150, 890, 465, 170, 1150, 890, 465, 170},
};

inline constexpr UnitSize kHeaterUnits[11] = {
    {2, 2, 365, 712, 275, 35, 365, 712, 275, 35},       {4, 3.6, 365, 712, 275, 35, 365, 712, 275, 35},
    {6, 4.8, 365, 712, 275, 35, 365, 712, 275, 35},     {10, 8.1, 365, 712, 275, 35, 365, 712, 275, 35},
    {13, 10, 365, 712, 275, 35, 365, 712, 275, 35},     {20, 15.2, 690, 888, 445, 97, 690, 888, 445, 97},
    {27, 20.2, 690, 888, 445, 97, 690, 888, 445, 97},   {40, 30.5, 690, 888, 445, 97, 690, 888, 445, 97},
    {53, 40.3, 876, 888, 445, 155, 876, 888, 445, 155}, {60, 45.7, 876, 888, 445, 155, 876, 888, 445, 155},
    {80, 60.5, 876, 888, 445, 155, 876, 888, 445, 155},
};

inline constexpr UnitSize kGasUnits[6] = {
    {45, 0.18, 1443, 1603, 656, 440, 1560, 1603, 800, 455},  {90, 0.25, 1443, 1603, 656, 440, 1560, 1603, 800, 455},
    {150, 0.26, 1443, 1603, 656, 440, 1560, 1603, 800, 455}, {180, 0.385, 1443, 1603, 993, 755, 1560, 1603, 1107, 770},
    {300, 0.4, 1443, 1603, 993, 755, 1560, 1603, 1107, 770}, {450, 0.66, 0, 0, 0, 0, 1620, 1603, 1668, 1150},
};

inline const UnitSize* UnitsOf(int family) {
    return family == kHeater ? kHeaterUnits : family == kGas ? kGasUnits : kElectrodeUnits;
}

// ---- Humidifier code: prefix (2), capacity (3 digits), voltage suffix (5)
inline constexpr const char* kFamilyPrefix[3] = {"CX", "EV", "FV"};
// Positions 6 to 10: edition slot, voltage letter, cylinder slot, market
// and phase.  "DT" in the market and phase positions marks units with drain
// tempering.
inline constexpr const char* kVoltageSuffix[kVoltageCount] = {
    "0A0U1",  // 0  208 V 1-phase
    "0B0E1",  // 1  230 V 1-phase EU
    "0B0U1",  // 2  230 V 1-phase USA
    "0C0U3",  // 3  208 V 3-phase
    "0G0E3",  // 4  230 V 3-phase EU
    "0G0U3",  // 5  230 V 3-phase USA
    "0F0E3",  // 6  400 V 3-phase EU
    "0H0E3",  // 7  460 V 3-phase EU
    "0H0DT",  // 8  460 V 3-phase USA
    "0K0E3",  // 9  575 V 3-phase EU
    "0K0DT",  // 10 575 V 3-phase USA
    "0F0U3",  // 11 400 V 3-phase USA
    "0N0U1",  // 12 115 V 1-phase USA
    "0M0E3",  // 13 690 V 3-phase EU
};
inline constexpr const char* kGasEnding = "0GAE1";
inline constexpr const char* kDrainTemperingMark = "DT";

// Cylinder marks (position 8): disposable medium-high conductivity,
// disposable low conductivity, cleanable medium-high conductivity,
// cleanable low conductivity.
inline constexpr char kCylinderMark[4] = {'A', 'L', 'C', 'K'};
inline constexpr char kEntryEditionMark = 'E';  // position 6, electrode variants 4-7
inline constexpr char kOutdoorMark = 'O';       // position 6, gas outdoor
inline constexpr char kOutdoorMark2 = 'P';      // position 6, gas outdoor at 115 V
inline constexpr char kHeaterMark = 'H';        // position 6
inline constexpr char kSuffixMark = 'S';        // position 9
inline constexpr char kHeaterDigit = '2';       // position 10
inline constexpr char kGasDigit = '4';          // position 10

// ---- Distributor code: prefix, length code (3 digits), separator, inlet
// diameter (mm), ending.
inline constexpr const char* kDistributorPrefix = "DL";
inline constexpr char kDistributorSeparator = 'V';
inline constexpr const char* kDistributorEnding = "SN";
inline constexpr const char* kShortDistributorEnding = "RL";

// ---- Tubes (priced by the metre where a length applies)
inline constexpr const char* kSteamTubeSmall = "SHT22";
inline constexpr const char* kSteamTubeMedium = "SHT30";
inline constexpr const char* kSteamTubeLarge = "SHT40";
inline constexpr const char* kCondensateTube = "CHT10";
inline constexpr const char* kWaterTube = "WLT06";
inline constexpr const char* kWaterTubeGas = "WLT12G";
inline constexpr const char* kWaterTubeIncluded = "INCLUDED";

// ---- Kits
inline constexpr const char* kYKitElectric = "YKITEL40";
inline constexpr const char* kYKitPlain = "YKITPL30";
inline constexpr const char* kYKitGasTwoWay = "YKITGS2W";
inline constexpr const char* kYKitGasFourWay = "YKITGS4W";
inline constexpr const char* kGasExtensionKit = "GSEXTKIT";
inline constexpr const char* kVapourKit = "VAPKIT30";
inline constexpr const char* kGasOutdoorKit = "GSOUTKIT";

inline constexpr const char* kContactTavex = "CONTACT TAVEX";

}  // namespace steam
