// Article codes of the high-pressure atomising system: the fixed catalogue
// articles of the result sheet and the rules that compose the model code,
// the finished-product code, the frame bars and the rack structure codes.
// Every code here has a price and a weight in the price list.
#pragma once

#include <string>

namespace atomiser::codes {

// Fixed articles of the rack's bill of materials (by result slot).
inline constexpr const char* kCircuitOneHose = "HPFLEXC1";                         // 97
inline constexpr const char* kCasingPanel = "HPPNLCASE";                           // 98, frame type 2
inline constexpr const char* kZoneValve = "HPSV230";                               // 99, non-USA
inline constexpr const char* kZoneValveUsa = "HPSV115";                            // 99, USA
inline constexpr const char* kManifoldTee = "HPFITTEE";                            // 100
inline constexpr const char* kBlankCap = "HPBLANKCAP";                             // 101
inline constexpr const char* kNozzles[3] = {"HPNZ145", "HPNZ280", "HPNZ400"};      // 102, by nozzle type
inline constexpr const char* kManifoldClamp = "HPCLAMP";                           // 104
inline constexpr const char* kBoltKit = "HPBOLTKIT";                               // 105
inline constexpr const char* kORing = "HPORING";                                   // 106
inline constexpr const char* kFerrule = "HPFERRULE";                               // 107
inline constexpr const char* kDrainValve = "HPDRAINV";                             // 108
inline constexpr const char* kSpareNozzleKit = "HPSPNZKIT";                        // 110
inline constexpr const char* kSpareSealKit = "HPSPSLKIT";                          // 111
inline constexpr const char* kBracket = "HPBRACKET";                               // 113
inline constexpr const char* kConnection[2] = {"HPCONNL", "HPCONNR"};              // 114, pair by side
inline constexpr const char* kPumpValve[2] = {"HPPSV12", "HPPSV34"};               // 116, rows 0-2 / 3-4
inline constexpr const char* kPressureGauge = "HPMANOM";                           // 117
inline constexpr const char* kPressureHose[2] = {"HPHOSE08", "HPHOSE12"};          // 118, rows 0-3 / 4
inline constexpr const char* kLineFilter = "HPFILTER";                             // 119
inline constexpr const char* kDripTray = "HPDRIPTRAY";                             // 149
inline constexpr const char* kPipePerMetre = "HPPIPEM";                            // 170
inline constexpr const char* kCasingParts[3] = {"HPCASEA", "HPCASEB", "HPCASEC"};  // 173..175
inline constexpr const char* kSeal = "HPSEAL";                                     // 177
inline constexpr const char* kScrews = "HPSCREWS";                                 // 178
inline constexpr const char* kFrameKit = "HPFRKIT";                                // 179
inline constexpr const char* kFeet = "HPFEET";                                     // 180
inline constexpr const char* kTubeConnector = "HPTUBECON";                         // 190
inline constexpr const char* kInoxConnector[2] = {"HPTUBEC15", "HPTUBEC30"};       // 190, frame input 5/6
inline constexpr const char* kRivets = "HPRIVETS";                                 // 192
inline constexpr const char* kAnchor = "HPANCHOR";                                 // 194
inline constexpr const char* kCorner = "HPCORNER";                                 // 198
inline constexpr const char* kInoxKit = "HPINOXKIT";                               // 284, frame input 5/6

// Slave panel (251): one rack of the standard edition, else by market.
inline constexpr const char* kSlavePanelSingle = "HPPNLSTD";
inline constexpr const char* kSlavePanel[2] = {"HPPNLSL", "HPPNLSLU"};

// Accessories (254, 256, 258) and the four tube sets (260..272).
inline constexpr const char* kInletFilter = "HPINFILT";
inline constexpr const char* kPressureReducer[2] = {"HPPRED12", "HPPRED24"};  // rows 0-1 / 2-4
inline constexpr const char* kOilTank = "HPOILTANK";
struct TubeItem {
    const char* code;
    double quantity;
};
struct TubeSet {
    int count;
    TubeItem items[7];
};
// Indexed by 2 x (several racks) + (pump row 3 or 4).
inline constexpr TubeSet kTubeSets[4] = {
    {3, {{"HPTUBE1A", 1}, {"HPTUBE2A", 1}, {"HPTUBE3A", 1}}},
    {3, {{"HPTUBE1B", 1}, {"HPTUBE2B", 1}, {"HPTUBE3B", 1}}},
    {5, {{"HPTUBE1C", 1}, {"HPTUBE2C", 1}, {"HPTUBE3C", 1}, {"HPTUBE4C", 1}, {"HPTUBE5C", 2}}},
    {7,
     {{"HPTUBE1D", 1},
      {"HPTUBE2D", 1},
      {"HPTUBE3D", 1},
      {"HPTUBE4D", 1},
      {"HPTUBE5D", 2},
      {"HPTUBE6D", 1},
      {"HPTUBE7D", 2}}},
};

// Frame bar of a rack side of count modules (slots 94, 112).
std::string FrameBar(int count);
// Cross bar of a rack of P manifold positions (slot 95).
std::string CrossBar(int positions);
// Rack structure of aw x ah modules (slot 196).
std::string RackStructure(int aw, int ah);

// Pump-station model code (slot 120): family, size group, edition digit,
// size letter, variant number.  row 0..4, variant 500..502.
std::string ModelCode(int row, double nominal, int edition, int market, int variant);

// Digit rule D of the finished-product code.
char Digit(int x);
// Pair rule E of the finished-product code (two characters).
std::string Pair(int i);

struct FinishedProduct {
    int aw, ah;          // modules after the tilt fit
    int frameType;       // normalised, 1 or 2
    int manifolds[4];    // M1..M4
    int connectionSide;  // 0 or 1
    int nozzleType;      // 0..2
    int overlap;         // %, 10..30
    double loadRatio;    // r, 0..1
};
// Finished-product code of the whole system (slot 140).
std::string FinishedProductCode(const FinishedProduct& fp);

}  // namespace atomiser::codes
