// Result records of the ultrasonic selection: one row group of equal units
// (VibraluneCombination) and one candidate or chosen result
// (resultVibralune), which the engine stores; and the shapes of the size
// table and of the search arrays that CSelectionEngine::BuildVibraluneRows
// takes (their values are the ultrasonic catalogue's).
#pragma once

#include <vector>

#include "engine/core/records.h"

namespace vibralune {

// One unit size.
struct UnitSize {
    double capacity;    // kg/h
    int sizeNumber;     // in the unit and structure codes
    double current230;  // A at 230 V
    double current110;  // A at 110 V
    double power230;
    double power110;
    int length;     // mm, along the row
    int height;     // mm
    int width;      // mm
    double weight;  // kg
    int boardSize;  // in the edition codes
};

constexpr int kSizeCount = 6;
using SizeTable = UnitSize[kSizeCount];

// The four search arrays: one entry per row group of a candidate; -1 marks
// an empty entry.
constexpr int kGroups = 5;
using SearchArray = int[kGroups];

}  // namespace vibralune

// One row group of equal ultrasonic units with its support structure,
// edition units, control board, reverse-osmosis set, dimensions and prices.
// Texts are fixed, zero-terminated fields.
struct VibraluneCombination {
    int sizeIndex;              // unit size 0..5; -1 after Reset
    char code[20];              // unit article code
    int qty;                    // units of the group; -1 after Reset
    int rows;                   // rows of units; -1 after Reset
    int perRow;                 // units per row; -1 after Reset
    double nominalCapacity;     // kg/h of one unit
    double current;             // A of one unit at the chosen supply
    double power;               // of one unit at the chosen supply
    int length, height, width;  // mm
    double weight;              // kg
    char supply[32];            // "230/1/50" or "110/1/60"
    double price;               // list price of the group's units

    char structureCode[20];
    int structureLength, structureHeight, structureWidth;
    double structureWeight;
    int structureQty;
    double structurePrice;

    char marvetCode[20];
    int marvetLength, marvetHeight, marvetWidth;
    double marvetWeight;
    int marvetQty;
    double marvetPrice;

    char orvanCode[20];
    int orvanLength, orvanHeight, orvanWidth;
    double orvanWeight;
    int orvanQty;
    double orvanPrice;

    char boardCode[20];
    int boardQty;
    double boardPrice;

    SistemaOsmosiInversa osmosi;

    VibraluneCombination() { Reset(); }
    // Copies copy every field, character fields whole.
    VibraluneCombination(const VibraluneCombination& other) = default;
    VibraluneCombination& operator=(const VibraluneCombination& other) = default;

    // Empty reverse-osmosis set, size index, units, rows and units per row
    // -1, every text empty, every other number 0.
    void Reset();
};

// One ultrasonic candidate, or the chosen result: its rows plus the values
// that belong to the whole result.
struct resultVibralune {
    std::vector<VibraluneCombination> combinations;  // the rows
    unsigned char mixedSizes;                        // 0 = equal-unit search, 1 = a mixed-size search
    double load;                                     // kg/h
    double efficiency;                               // 0..1
    double water;                                    // kg/h to spray
    char bracketsCode[20];
    int bracketsQty;
    double bracketsPrice;
    char separatorCode[20];                   // drop-separator frame code
    int separatorQty;                         // frames
    double separatorPrice;                    // list price of the frames
    double separatorLength, separatorHeight;  // mm
    double separatorPressureDrop;             // Pa
    // Module quantities, codes and list prices of the nine module kinds
    // (width units x height units).
    int moduleQty33, moduleQty34, moduleQty35, moduleQty43, moduleQty44, moduleQty45, moduleQty53, moduleQty54,
        moduleQty55;
    char moduleCode33[20], moduleCode34[20], moduleCode35[20], moduleCode43[20], moduleCode44[20], moduleCode45[20],
        moduleCode53[20], moduleCode54[20], moduleCode55[20];
    double modulePrice33, modulePrice34, modulePrice35, modulePrice43, modulePrice44, modulePrice45, modulePrice53,
        modulePrice54, modulePrice55;

    // The module fields by kind k = 0..8 in the order 3x3, 3x4, 3x5, 4x3,
    // 4x4, 4x5, 5x3, 5x4, 5x5: kind (w - 3) x 3 + (h - 3).
    static constexpr int kModuleKinds = 9;
    using CodeField = char[20];
    int& ModuleQty(int k);
    int ModuleQty(int k) const;
    CodeField& ModuleCode(int k);
    const CodeField& ModuleCode(int k) const;
    double& ModulePrice(int k);
    double ModulePrice(int k) const;

    resultVibralune();
    resultVibralune(const resultVibralune& other) = default;
    resultVibralune& operator=(const resultVibralune& other) = default;

    // Sum of the units of its rows.
    long long Units() const;
    // Sum of units x capacity of its rows, in tenths of kg/h (exact).
    long long CapacityTenths() const;
};
