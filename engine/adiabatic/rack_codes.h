// Article codes of the rack family: the pump station code rule and the fixed
// catalogue articles of a rack solution.  Every code here has a price and a
// weight in the price list.
#pragma once

#include <string>

namespace rack::codes {

// Pump station: prefix, size number as three digits, fixed part, and the
// frequency character (0 at 50 Hz, the letter at 60 Hz).
inline constexpr const char* kStationPrefix = "HP";
inline constexpr const char* kStationPart = "RKST";
inline constexpr char kStation50Hz = '0';
inline constexpr char kStation60Hz = 'U';

inline constexpr const char* kTeflon = "RKTEFLON";              // 13 / 31
inline constexpr const char* kJunctionKit = "RKJUNCTKIT";       // 15 / 33
inline constexpr const char* kTemperatureSensor = "RKTSENSOR";  // 41
inline constexpr const char* kCapsKit10 = "RKCAPS10";           // 45 / 49
inline constexpr const char* kSingleCap = "RKCAP1";             // 47 / 51

// Accessories, slots 100, 102, ..., 114.
inline constexpr const char* kAccessories[8] = {"RKPRSWITCH", "RKFLEX5M", "RKFLEX10M", "RKNIPPLE",
                                                "RKINOX1M",   "RKINOX2M", "RKINOX10M", "RKGASKIT"};

// Valve codes by valve type 1 and 2 (slots 116 / 118).
inline constexpr const char* kValves[2] = {"RKVALVE1", "RKVALVE2"};

// Code of the pump station whose size number is sizeNumber.
std::string StationCode(double sizeNumber, bool sixtyHertz);

}  // namespace rack::codes
