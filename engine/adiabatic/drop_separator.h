// Drop separator (drop eliminator) catalogue: module steps, module splits and
// the article codes of its parts.  CSelectionEngine::SizeDropSeparator sizes
// a separator from these into the result array.
#pragma once

#include <string>

namespace dropsep {

// Separator kinds (the type argument of the sizing).
constexpr int kNone = -1;
constexpr int kGlassFibre = 0;
constexpr int kStainlessSteel = 1;
constexpr int kGlassFibreFramed = 2;
constexpr int kStainlessSteelFramed = 3;

// Module steps: index i stands for a frame of i + 3 units.
constexpr int kStepCount = 18;
constexpr double kStepWidth[kStepCount] = {514,  666,  818,  974,  1126, 1278, 1430, 1582, 1736,
                                           1888, 2040, 2192, 2344, 2498, 2650, 2802, 2954, 3106};
constexpr double kStepHeight[kStepCount] = {527,  679,  831,  1022, 1174, 1326, 1478, 1630, 1820,
                                            1972, 2124, 2276, 2428, 2618, 2770, 2922, 3074, 3226};
// Split of each step's units into modules of 5, 4 and 3 units.
constexpr int kWidthSplit[kStepCount][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 1}, {0, 2, 0},
                                            {1, 1, 0}, {2, 0, 0}, {0, 2, 1}, {0, 3, 0}, {2, 0, 1}, {2, 1, 0},
                                            {3, 0, 0}, {0, 4, 0}, {1, 3, 0}, {3, 0, 1}, {3, 1, 0}, {4, 0, 0}};
constexpr int kHeightSplit[kStepCount][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 1}, {1, 0, 1},
                                             {1, 1, 0}, {2, 0, 0}, {1, 0, 2}, {1, 1, 1}, {2, 0, 1}, {2, 1, 0},
                                             {3, 0, 0}, {2, 0, 2}, {2, 1, 1}, {3, 0, 1}, {3, 1, 0}, {4, 0, 0}};
// Module units in the order of the split columns (and of the module kinds).
constexpr int kModuleUnits[3] = {5, 4, 3};

// Frame dimensions (without margins) a separator fits, mm.
constexpr double kWidthLimit = 3532;
constexpr double kHeightLimit = 3700;
constexpr double kMinFrameWidth = 574;
constexpr double kMinFrameHeight = 587;
// More frames than this in one direction are never sized.
constexpr int kMaxFrames = 1000;

// Air speeds above which a second module layer (and a doubled support
// frame) is needed, m/s.
constexpr double kStainlessSteelSpeed = 50.0 / 23.0;
constexpr double kGlassFibreSpeed = 3.0;
// Outlet relative humidity above which a second layer is needed, %.
constexpr double kWetOutletRH = 85;

// Catalogue codes.
constexpr const char* kFramePrefix = "DSFRAM";     // + width units + height units
constexpr const char* kModulePrefix = "DSMOD";     // + w + h + "00" + material
constexpr const char* kManualCode = "DSMANUAL01";  // separator's manual
constexpr const char* kLabelCode = "DSLABELH01";   // hygienic label
constexpr const char* kNotAvailable = "NOT AVAILABLE";

// Frames and module step along one direction of the duct.
struct FrameSteps {
    int frames = 0;  // 0: no frame count up to kMaxFrames suits the dimension
    int step = kStepCount - 1;
};

// Smallest number of frames n for which a step is larger than
// (dimension - margin) / n; the step is the one before it.  A dimension
// below the limit whose single frame exceeds every step takes the largest
// step.
FrameSteps FindFrameSteps(double dimension, double margin, const double (&table)[kStepCount], double limit);

// Margin left at the duct walls, mm.
double SeparatorMargin(double dimension);

// Support-frame code of a frame of the given width and height steps.
std::string FrameCode(int widthSteps, int heightSteps);
// Module code of a module of the given width and height units; the last
// digit names the material.
std::string ModuleCode(int widthUnits, int heightUnits, int lastDigit);

}  // namespace dropsep
