// Ultrasonic humidifier catalogue: the six unit sizes, the fixed parts of the
// article codes, the spacings of the chamber layout, and the reset of the
// search arrays from which the selection builds its candidates.
#pragma once

#include <string>

#include "engine/core/ultrasonic_result.h"

class CSelectionEngine;

namespace vibralune {

// The six unit sizes (the shape of a size, vibralune::UnitSize, is the
// engine's: engine/core/ultrasonic_result.h).
constexpr SizeTable kSizes = {
    {2.4, 2, 0.7, 1.5, 210, 210, 324, 310, 256, 5.7, 5},   {4.8, 5, 1.3, 2.7, 350, 350, 386, 310, 256, 8.4, 5},
    {7.2, 7, 2, 4, 500, 500, 511, 310, 256, 10.8, 9},      {9.6, 9, 2.6, 5.5, 650, 650, 636, 310, 256, 13.1, 9},
    {14.4, 14, 4, 8.2, 950, 950, 886, 310, 256, 18.3, 18}, {18, 18, 4.7, 10, 1150, 1150, 1074, 310, 256, 23, 18},
};
// Capacities in tenths of kg/h, for exact sums and comparisons.
constexpr int kCapacityTenths[kSizeCount] = {24, 48, 72, 96, 144, 180};
// Height of one unit, mm (the same for every size).
constexpr int kUnitHeight = 310;

// Supply voltages (m_nVoltage).
constexpr int kVoltage230 = 0;  // 230 V 1-phase 50 Hz
constexpr int kVoltage110 = 1;  // 110 V 1-phase 60 Hz
constexpr const char* kSupply230 = "230/1/50";
constexpr const char* kSupply110 = "110/1/60";

// Article codes.
// Unit: prefix, size number (two digits), ending.
constexpr const char* kUnitPrefix = "UV";
constexpr const char* kUnitEnding = "SC0000";
// Support structure: prefix, size number, letter, "0", height class, rows, "00".
constexpr const char* kStructurePrefix = "SU";
constexpr char kStructureLetter = 'T';
// Edition units: prefix, board size number, kind letter, supply letter
// ("1" at 110 V), "0000".
constexpr const char* kEditionPrefix = "UE";
constexpr char kMarvetLetter = 'M';
constexpr char kOrvanLetter = 'S';
constexpr char kSupplyLetter230 = 'E';
// Control board and double brackets.
constexpr const char* kBoardCode = "UVCTRLB001";
constexpr const char* kBracketsCode = "UVDBRK0001";

// Height classes of the support structure by chamber height, mm.
constexpr double kHeightClass1Max = 1120;
constexpr double kHeightClass2Max = 2130;

// Spacings of the layout, mm, when the job's field is 0 or less.
constexpr double kUnitSpacingWithStructure = 200;
constexpr double kUnitSpacing = 60;
constexpr double kSideMarginWithStructure = 80;
constexpr double kSideMargin = 40;
constexpr double kRowSpacing = 70;
// Room left above and below the units in the chamber height, mm.
constexpr double kHeightAllowance = 120;

// A candidate never holds more units than this: a demand that would need
// more units of a size gives no candidate of that size (the counts stay
// well inside the int range and the searches stay short).
constexpr int kMaxUnits = 5000;

// Drop separator of the ultrasonic chamber: material digits of the module
// codes.
constexpr int kGlassFibreDigit = 2;
constexpr int kStainlessSteelDigit = 1;
// The glass-fibre pressure drop is raised by this factor after its floor.
constexpr double kGlassFibreDropFactor = 1.5;

// Sizes the drop separator behind the units into the result's separator
// fields: chamber width and height (mm), air speed (m/s), material 0 glass
// fibre or 1 stainless steel.
void SizeSeparator(const CSelectionEngine& engine, resultVibralune& result, double width, double height, double speed,
                   int material);

// Spacings in force for a job.
struct Spacing {
    double unit;  // between units along a row, and between row groups
    double side;  // side margin at each chamber wall
    double row;   // between rows
};
Spacing EffectiveSpacing(const CSelectionEngine& engine);

// List price of qty articles of a code: -3 without a price list, -2 for a
// code the list does not hold (whatever the quantity), else price x qty,
// rounded to 2 decimals when round is set.
double ListPrice(const CSelectionEngine& engine, const std::string& code, double qty, bool round);

// Height class of the support structure (1, 2 or 3) for a chamber height.
int HeightClass(double chamberHeight);

// Composed article codes.
std::string UnitCode(int sizeNumber);
std::string StructureCode(int sizeNumber, int heightClass, int rows);
std::string EditionCode(int boardSize, char kindLetter, int voltage);

}  // namespace vibralune

// Sets every entry of the four search arrays to -1.
void ResetVibraluneArrays(vibralune::SearchArray& sizeIndex, vibralune::SearchArray& perRow,
                          vibralune::SearchArray& rows, vibralune::SearchArray& units);
