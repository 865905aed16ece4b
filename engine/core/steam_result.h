// Result record of one solution of the steam humidifier job and of the steam
// distributor calculation.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/records.h"

// One solution in the engine's steam store, written by the steam humidifier
// job (ClIsotherm) or by the steam distributor calculation (COMPUTE_QVEN;
// ClQVEN reads its response back through the result template).  The
// humidifier keeps its own parts in fields named after distributor parts,
// so each field says what it holds for the humidifier (H) and for the
// distributor (D); a product not named leaves the field as Clear() left it.
// Prices are list prices, or kNoPriceList and kPriceNotListed
// (price_list.h).  A plain record of fixed size; producers start from
// Clear().
struct QVENModels {
    double height;                     // H: unit height, mm; D: model height, mm
    double depth;                      // H: unit depth, mm; D: model depth, mm
    double length;                     // H: unit length, mm
    double steamflow;                  // D: capacity of the model, kg/h
    char code[20];                     // H: humidifier code ("CONTACT TAVEX": no unit); D: model code
    int warning;                       // H: 1 = steam tubes of 5 m or more asked; D: 20..22, inlet kit 1 or 2 unfit
    double tubenumbers;                // H: capacity of one unit, kg/h; D: tubes of the model
    double electricPower;              // H: power of one unit, kW
    short qtymodel;                    // D: distributors (QV7: its tube rows, else 1)
    short yConnectionQty;              // H: Y connections
    char inletkitCode[36];             // H: Y connection code; D: main inlet kit code
    double inletkitDiameter;           // D: main inlet kit diameter, mm
    double inletkitMaxsteamflow;       // D: main inlet kit maximum steam flow, kg/h
    double inletkitQty;                // D: main inlet kits (QV7: 0, else qtymodel)
    double inletkit1Qty;               // H: quantity of additional kit 1
    char inletkit1Code[32];            // H: additional kit 1 code; D: additional inlet kit 1 code
    double inletkit1Diameter;          // D: additional inlet kit 1 diameter, mm
    double inletkit1Maxsteamflow;      // D: additional inlet kit 1 maximum steam flow, kg/h
    short inletkit2Qty;                // H: quantity of additional kit 2
    char inletkit2Code[30];            // H: additional kit 2 code; D: additional inlet kit 2 code
    double inletkit2Diameter;          // D: additional inlet kit 2 diameter, mm
    double inletkit2Maxsteamflow;      // D: additional inlet kit 2 maximum steam flow, kg/h
    char valveCode[40];                // D: steam valve code (pressurised steam)
    short valveQty;                    // D: valves, 0 or 1
    double valveKw;                    // D: valve Kv
    char valveDiameter[10];            // D: valve size (text)
    double valveMaxsteamflow;          // D: valve maximum steam flow, kg/h
    char valveRange[40];               // D: valve range (text)
    char electricactuatorCode[50];     // D: electric actuator code (none is chosen: empty)
    short electricactuatorQty;         // H: humidifier units; D: electric actuators (0)
    char pneumaticactuatorCode[30];    // D: pneumatic actuator code (none is chosen: empty)
    short pneumaticactuatorQty;        // D: pneumatic actuators (0)
    char yfilterftCode[30];            // H: distributor code ("CONTACT TAVEX": none fits); D: Y filter ft code
    short yfilterftQty;                // H: distributors, all units; D: Y filters ft
    char yfilterinvertedCode[30];      // H: steam tube code; D: inverted Y filter code
    short yfilterinvertedQty;          // H: steam tubes, one per distributor; D: inverted Y filters
    char yfilterdropftCode[30];        // H: condensate tube code ("-": none); D: Y filter drop ft code
    short yfilterdropftQty;            // H: condensate tubes; D: Y filters drop ft
    char yfilterdropCode[30];          // H: water load tube code ("INCLUDED": in the unit); D: Y filter drop code
    short yfilterdropQty;              // H: water load tubes, one per unit; D: Y filters drop
    char interceptvalveCode[30];       // H: further accessory code (outdoor gas kit); D: intercept valve code
    short interceptvalveQty;           // H: further accessories; D: intercept valves
    char interceptthermostatCode[30];  // D: intercept thermostat code (none is chosen: empty)
    short interceptthermostatQty;      // D: intercept thermostats (0)
    char dischargetubeCode[30];        // D: QV7 discharge tube code ("-": none)
    short dischargetubeQty;            // D: discharge tubes, one per tube
    char coverkitCode[30];             // D: QV7 duct cover kit code ("-": none)
    short coverkitQty;                 // D: cover kits, one per tube
    char strainervalveconnectionkitCode[30];  // D: strainer-valve connection kit code (market 1)
    short strainervalveconnectionkitQty;      // D: strainer-valve connection kits
    char airprovingswitchCode[30];            // D: air proving switch code (market 1, on request)
    short airprovingswitchQty;                // D: air proving switches
    char inletkittypeCode[30];                // D: inlet kit code of market 1, vertical types
    short inletkittypeQty;                    // D: inlet kits of market 1
    char steamhose40[30];                     // D: steam hose 40 code (atmospheric steam)
    char steamhose80[30];                     // D: steam hose 80 code (atmospheric steam)
    char condensatetubeCode[30];              // D: QV7 condensate tube code ("-": none)
    short condensatetubeQty;                  // D: condensate tubes
    char tjunctionCode[30];                   // D: QV7 T junction code ("-": none)
    short tjunctionQty;                       // D: T junctions
    char twotubeconnectionCode[30];           // D: QV7 two-tube connection code
    short twotubeconnectionQty;               // D: two-tube connections
    double absorptionlength;                  // H and D: absorption distance, mm (H: -1 when none)
    double condensate;                        // D: condensate of the tubes, kg/h
    double heatgain;                          // D: air heating by the tubes, K
    double counterpressure;                   // D: back pressure, inlet plus body
    double staticpressure;                    // D: static pressure in the distributor
    double siphonHeight;                      // D: condensate siphon height, mm
    double airTemperatureIncrease;            // H: air temperature increase, K
    char condensatepipe15Code[30];            // D: condensate pipe 15 code (vertical types)
    short condensatepipe15Qty;                // D: condensate pipes 15
    char condensatepipe20Code[30];            // D: condensate pipe 20 code (vertical types)
    short condensatepipe20Qty;                // D: condensate pipes 20
    char condensatefastjointpipeCode[30];     // D: fast-joint condensate pipe code (vertical types)
    short condensatefastjointpipeQty;         // D: fast-joint condensate pipes
    char draintemperingkitCode[30];           // D: drain tempering kit code (market 1, on request)
    short draintemperingkitQty;               // D: drain tempering kits (QV7: one per tube)
    double waterload;                         // H and D: steam load, kg/h
    double airspeed;                          // D: air speed in the chamber, m/s
    double airmassflow;                       // D: air mass flow, kg/h
    short resulttype;                         // D: pick: 1 cheapest, 2 shortest absorption, 3 best score, 5 all three
    double steamTubeLength;                   // H: length of each steam tube, m
    double condensateTubeLength;              // H: length of each condensate tube, m
    double waterTubeLength;                   // H: length of each water load tube, m
    char description[8][512];                 // H: description lines (Windows-1252)
    char multipipekitCode[30];                // D: multipipe drain kit code (vertical types)
    short multipipekitQty;                    // D: multipipe drain kits
    char connectionwithvalveCode[30];         // D: connection with valve code (pressurised steam)
    short connectionwithvalveQty;             // D: connections with valve
    char seismickitCode[30];                  // D: seismic kit code (QVF and QVD, market 1)
    short seismickitQty;                      // D: seismic kits
    double inletbackpressure;                 // D: back pressure of the steam inlet (atmospheric steam)
    double bodybackpressure;                  // D: back pressure of the distributor body

    // Prices of the parts.
    double humidifierPrice;                  // H: humidifier units; D: the model (QV7: times its tubes)
    double distributorPrice;                 // H: distributors
    double steamTubePrice;                   // H: steam tubes, by the metre
    double condensateTubePrice;              // H: condensate tubes, by the metre
    double waterTubePrice;                   // H: water load tubes (0 when included)
    double yConnectionPrice;                 // H: Y connections and additional kits 1 and 2
    double totalPrice;                       // H: 0, the fetch adds the prices; D: sum of the parts' prices (ClQVEN: 0)
    double inletkitPrice;                    // D: main inlet kit
    double valvePrice;                       // H: further accessories; D: valve
    double electricactuatorPrice;            // D: electric actuators
    double yfilterftPrice;                   // D: Y filters ft
    double yfilterdropftPrice;               // D: Y filters drop ft
    double condensatekitPrice;               // D: condensate tubes
    double dischargetubePrice;               // D: discharge tubes
    double coverkitPrice;                    // D: cover kits
    double tjunctionPrice;                   // D: T junctions
    double twotubeconnectionPrice;           // D: two-tube connections
    double condensatekit2Price;              // D: multipipe drain kits
    double distributorvalvePrice;            // D: connections with valve
    double seismickitPrice;                  // D: seismic kits
    double condensatepipe15Price;            // D: condensate pipes 15
    double condensatepipe20Price;            // D: condensate pipes 20
    double condensatefastjointpipePrice;     // D: fast-joint condensate pipes
    double draintemperingkitPrice;           // D: drain tempering kits
    double strainervalveconnectionkitPrice;  // D: strainer-valve connection kits
    double airprovingswitchPrice;            // D: air proving switches
    double inletkittypePrice;                // D: inlet kits of market 1

    double weighttotal;           // H: parts and reverse-osmosis set, kg; D: weighed parts, kg
    SistemaOsmosiInversa osmosi;  // H: reverse-osmosis set (empty when none); D: empty

    // Every byte zero, then an empty reverse-osmosis set.
    void Clear() {
        std::memset(static_cast<void*>(this), 0, sizeof *this);
        osmosi.Reset();
    }
};

static_assert(std::is_trivially_copyable_v<SistemaOsmosiInversa>);
static_assert(std::is_trivially_copyable_v<QVENModels>);
