// Catalogue records: one row of each catalogue file.  Plain records whose
// default state is empty texts and zero numbers; copies copy every field.
#pragma once

#include <string>

#include "engine/core/fixed_text.h"

// One row of "backpressure.csv".
struct valbackpressureinfo {
    int id = 0;
    std::string text2;
    std::string text3;
    double factor = 0;           // > 0 enables the extra inlet pressure-drop terms
    double maxBackPressure = 0;  // limit for atmospheric steam
    short hoses1 = 0;
    short hoses2 = 0;
    short outlets = 0;
};

// One row of "collinfo.txt": the manifold of one circuit.
struct infoColl {
    short modules = 0;
    short nozzles = 0;
    std::string code;
};

// One row of "structurepanel.csv".
struct VibraluneSupportStructure {
    std::string code;
    int length = 0;  // L, mm
    int height = 0;  // H, mm
    int width = 0;   // W, mm
    double weight = 0;
    int spare = 0;
};

// One row of "DimOsmosi.csv".
struct DimensioniOsmosiInversa {
    char name[32] = {};
    int width = 0, height = 0, depth = 0;  // mm
    int weight = 0;                        // kg
    char supply[16] = {};
    double power = 0;
};

// One row of "OsmosiInversa.csv"; also embedded in result records.
struct SistemaOsmosiInversa {
    struct Item {
        char code[30];
        short qty;
        double price;
    };
    struct Dims {
        int width, height, depth;
        int weight;
        char supply[16];
        double power;
    };
    // Items 1..9 are items[0..8]: production unit, storage tank 1, storage
    // tank 2, gauge, humidifier hose 1, humidifier hose 2, storage hose,
    // antiscalant, UV lamp.
    enum {
        kProductionUnit,
        kStorageTank1,
        kStorageTank2,
        kGauge,
        kHumidifierHose1,
        kHumidifierHose2,
        kStorageHose,
        kAntiscalant,
        kUvLamp,
        kItemCount
    };

    char name[30];
    Item items[kItemCount];
    Dims dims[3];     // production unit, storage tank 1, storage tank 2
    int minCapacity;  // exclusive
    int maxCapacity;  // inclusive

    SistemaOsmosiInversa() { Reset(); }
    // Empties the record: texts empty, numbers 0.
    void Reset();
};

// One row of "RackRivalume.csv".
struct RivalumeRackModel {
    std::string model;
    std::string stepDigit;
    std::string text3;
    std::string text5;
    double nozzles = 0;
    int kind = 0;
    double step = 0;
    double width = 0;
    double height = 0;
    double maxFlow = 0;
};

// One row of "valve.csv".
struct valfinfo {
    short type = 0;
    double kv = 0;
    std::string code;
    std::string text4;
    double value5 = 0, value6 = 0;
    std::string size;
    std::string text8;
    double value9 = 0, value10 = 0, value11 = 0;
    std::string range;
    std::string text13, text14;
    std::string connectionKit;
    std::string connectionKit2;
};
