// Result record of one model of the steam humidifier job and of the steam
// distributor calculation.  A plain record of fixed size; producers start
// from Clear().
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/records.h"

struct QVENModels {
    double height;
    double depth;
    double length;
    double steamflow;
    char code[20];
    int warning;
    double tubenumbers;
    double electricPower;
    short qtymodel;
    short yConnectionQty;
    char inletkitCode[36];
    double inletkitDiameter;
    double inletkitMaxsteamflow;
    double inletkitQty;
    double inletkit1Qty;
    char inletkit1Code[32];
    double inletkit1Diameter;
    double inletkit1Maxsteamflow;
    short inletkit2Qty;
    char inletkit2Code[30];
    double inletkit2Diameter;
    double inletkit2Maxsteamflow;
    char valveCode[40];
    short valveQty;
    double valveKw;
    char valveDiameter[10];
    double valveMaxsteamflow;
    char valveRange[40];
    char electricactuatorCode[50];
    short electricactuatorQty;
    char pneumaticactuatorCode[30];
    short pneumaticactuatorQty;
    char yfilterftCode[30];
    short yfilterftQty;
    char yfilterinvertedCode[30];
    short yfilterinvertedQty;
    char yfilterdropftCode[30];
    short yfilterdropftQty;
    char yfilterdropCode[30];
    short yfilterdropQty;
    char interceptvalveCode[30];
    short interceptvalveQty;
    char interceptthermostatCode[30];
    short interceptthermostatQty;
    char dischargetubeCode[30];
    short dischargetubeQty;
    char coverkitCode[30];
    short coverkitQty;
    char strainervalveconnectionkitCode[30];
    short strainervalveconnectionkitQty;
    char airprovingswitchCode[30];
    short airprovingswitchQty;
    char inletkittypeCode[30];
    short inletkittypeQty;
    char steamhose40[30];
    char steamhose80[30];
    char condensatetubeCode[30];
    short condensatetubeQty;
    char tjunctionCode[30];
    short tjunctionQty;
    char twotubeconnectionCode[30];
    short twotubeconnectionQty;
    double absorptionlength;
    double condensate;
    double heatgain;
    double counterpressure;
    double staticpressure;
    double siphonHeight;
    double airTemperatureIncrease;
    char condensatepipe15Code[30];
    short condensatepipe15Qty;
    char condensatepipe20Code[30];
    short condensatepipe20Qty;
    char condensatefastjointpipeCode[30];
    short condensatefastjointpipeQty;
    char draintemperingkitCode[30];
    short draintemperingkitQty;
    double waterload;
    double airspeed;
    double airmassflow;
    short resulttype;
    double steamTubeLength;
    double condensateTubeLength;
    double waterTubeLength;
    char description[8][512];
    char multipipekitCode[30];
    short multipipekitQty;
    char connectionwithvalveCode[30];
    short connectionwithvalveQty;
    char seismickitCode[30];
    short seismickitQty;
    double inletbackpressure;
    double bodybackpressure;
    double humidifierPrice;
    double distributorPrice;
    double steamTubePrice;
    double condensateTubePrice;
    double waterTubePrice;
    double yConnectionPrice;
    double totalPrice;
    double inletkitPrice;
    double valvePrice;
    double electricactuatorPrice;
    double yfilterftPrice;
    double yfilterdropftPrice;
    double condensatekitPrice;
    double dischargetubePrice;
    double coverkitPrice;
    double tjunctionPrice;
    double twotubeconnectionPrice;
    double condensatekit2Price;
    double distributorvalvePrice;
    double seismickitPrice;
    double condensatepipe15Price;
    double condensatepipe20Price;
    double condensatefastjointpipePrice;
    double draintemperingkitPrice;
    double strainervalveconnectionkitPrice;
    double airprovingswitchPrice;
    double inletkittypePrice;
    double weighttotal;
    SistemaOsmosiInversa osmosi;

    // Every byte zero, then an empty reverse-osmosis set.
    void Clear() {
        std::memset(static_cast<void*>(this), 0, sizeof *this);
        osmosi.Reset();
    }
};

static_assert(std::is_trivially_copyable_v<SistemaOsmosiInversa>);
static_assert(std::is_trivially_copyable_v<QVENModels>);
