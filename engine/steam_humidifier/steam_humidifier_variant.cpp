// Completion of one steam humidifier variant in its build record.
#include "engine/steam_humidifier/steam_humidifier_variant.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/price_list.h"
#include "engine/steam_humidifier/steam_humidifier_codes.h"
#include "platform/c_locale.h"

using namespace steam;

namespace {

bool OneOf(double value, std::initializer_list<double> list) {
    for (double x : list)
        if (value == x) return true;
    return false;
}

// Guards every read of the model table: no table, or a model index of -1 (none) or outside
// 0..modelCount-1, makes ModelLength, ModelDiameter and ModelLengthCode return 0 instead of
// reading T.
bool ValidModel(const SteamVariant& v) { return v.table != nullptr && v.model >= 0 && v.model < v.modelCount; }

// Length of model P in T, mm (0 when there is no model).
double ModelLength(const SteamVariant& v) { return ValidModel(v) ? v.table[2 * v.modelCount + v.model] : 0; }

// Inlet diameter of model P in T (0 when there is no model).
double ModelDiameter(const SteamVariant& v) { return ValidModel(v) ? v.table[v.model] : 0; }

// Picks the Y kit and up to two extra inlet parts for the variant from its family, distributors
// per unit, capacity and length code. It writes only the kit codes and quantities that SetPrices
// and PartsWeight later read.
void SetYConnection(const CSelectionEngine& engine, const SteamVariant& v, QVENModels& b) {
    CopyFixed(b.inletkitCode, "");
    b.yConnectionQty = 0;
    CopyFixed(b.inletkit1Code, "");
    b.inletkit1Qty = 0;
    CopyFixed(b.inletkit2Code, "");
    b.inletkit2Qty = 0;
    // Returning here on zero units leaves all three kits empty and keeps the division by n below
    // from dividing by zero.
    if (v.units == 0) return;

    const int n = v.units;
    // Distributors per unit, by integer division: 8 distributors on 2 units give r = 4; 7 on 2
    // give 3, which no branch below handles, so the kits stay empty.
    const int r = v.distributors / n;
    const double c = v.capacity;
    const double k = ModelLengthCode(v);
    // Length code of column P of the first standard model table.
    const double k1 = (v.model >= 0 && v.model < 16) ? engine.m_dDistributorData[3][v.model] : 0;
    const bool R = v.reduced;
    // Length codes 125, 165 and 205 share the gas rules for the two-way kit and the extension kit.
    const bool longModel = OneOf(k, {125, 165, 205});

    if (v.family == kGas) {
        if (r == 2) {
            CopyFixed(b.inletkitCode, kYKitGasTwoWay);
            b.yConnectionQty = static_cast<short>(n);
        } else if (r == 4 || r == 8 || r == 12) {
            // For r of 4, 8 or 12, the two-way kit is used only at capacity 180 with a long model,
            // or with a reduced table at code 60; everything else gets the four-way kit.
            const bool twoWay = c == 180 && (longModel || (R && k == 60));
            CopyFixed(b.inletkitCode, twoWay ? kYKitGasTwoWay : kYKitGasFourWay);
            const bool per90 = c == 180 || (c == 90 && OneOf(k, {85, 105}));
            // Example: c = 180 and n = 2 counts 180 / 90 per unit, so 4 kits; c = 300 and n = 1
            // counts 300 / 150, so 2.
            b.yConnectionQty = static_cast<short>(per90 ? c / 90 * n : c / 150 * n);
        }
        // Variant 1 is the outdoor gas unit, as the description and dimensions treat it. The
        // extension kit depends only on capacity and length, not on r.
        if (v.variant == 1 && ((c >= 180 && longModel) || (R && k == 60))) {
            CopyFixed(b.inletkit1Code, kGasExtensionKit);
            // The quantity is not rounded here: c = 300 and n = 2 give 4.
            b.inletkit1Qty = c / 150 * n;
        }
        // Gas units stop here, so the electrode and heater rules below never apply to them.
        return;
    }

    const bool electrode = v.family == kElectrode;
    const bool heater = v.family == kHeater;
    // One distributor per unit on a reduced table. Capacity 18 at code 60 gets a vapour kit plus a
    // large steam tube. Capacity 1.5 or 3 at codes 20 to 29 gets 0.3 of a medium tube.
    if (r == 1 && R) {
        if (c == 18 && k == 60) {
            CopyFixed(b.inletkit1Code, kVapourKit);
            b.inletkit1Qty = 1;
            CopyFixed(b.inletkit2Code, kSteamTubeLarge);
            b.inletkit2Qty = 1;
        } else if ((c == 1.5 || c == 3) && k >= 20 && k < 30) {
            CopyFixed(b.inletkit1Code, kSteamTubeMedium);
            b.inletkit1Qty = 0.3;
        }
    } else if (r == 2 && std::fabs(v.diameter - 30) <= 0.01) {
        CopyFixed(b.inletkitCode, kYKitPlain);
        b.yConnectionQty = 1;
        if (R && c == 18 && OneOf(k, {30, 45, 60})) {
            CopyFixed(b.inletkit1Code, kVapourKit);
            b.inletkit1Qty = 1;
        }
    } else if (r == 2) {
        bool yKit = false;
        if (electrode) {
            if (c == 65 && k == 105) yKit = false;
            else yKit = (OneOf(c, {35, 45, 65}) && k == 85) || (c == 45 && k == 105);
        } else if (heater) {
            const bool fits = (c == 40 && OneOf(k, {85, 105})) || (OneOf(c, {27, 53, 60}) && k == 85) ||
                              (c == 80 && OneOf(k, {85, 105}));
            // Example: a heater of capacity 27 at code 85 fits, but gets the kit only when its
            // model's inlet diameter is 40.
            if (fits) yKit = c == 40 || (c == 60 && k == 85) || std::fabs(ModelDiameter(v) - 40) <= 0.01;
        }
        if (yKit) {
            CopyFixed(b.inletkitCode, kYKitElectric);
            b.yConnectionQty = static_cast<short>(n);
        }
    } else if (r == 4) {
        bool yKit = false;
        if (electrode && ((c == 90 && k1 == 105) || (c == 65 && k1 == 85) || (c == 90 && k1 == 85))) yKit = true;
        if (heater && c == 60 && k1 == 85) yKit = true;
        // This test is not limited to heaters for capacity 80: an electrode unit of 80 at code 85
        // or 105 also gets the kit. A heater of 53 at code 85 with n = 3 gets 6.
        if ((heater && c >= 53 && k == 85) || (c == 80 && OneOf(k, {85, 105}))) yKit = true;
        if (yKit) {
            CopyFixed(b.inletkitCode, kYKitElectric);
            b.yConnectionQty = static_cast<short>(2 * n);
        }
    }
}

// Without a price list, every part price is set to kNoPriceList. With one, each part starts at 0
// and is set only when its quantity is non-zero and its price positive, so unpriced parts stay 0.
void SetPrices(const CSelectionEngine& engine, const SteamVariant& v, QVENModels& b) {
    const bool priced = !engine.m_mapPrice.empty();
    const double start = priced ? 0 : kNoPriceList;
    b.humidifierPrice = b.distributorPrice = b.steamTubePrice = b.condensateTubePrice = start;
    b.waterTubePrice = b.yConnectionPrice = b.valvePrice = start;
    // totalPrice is reset to 0 and is not summed in this function.
    b.totalPrice = 0;
    if (!priced) return;

    // Turns each fixed-size code field into a std::string for the engine's price lookup.
    const auto price = [&](const char* field) { return engine.GetPrice(std::string(field)); };
    double p = price(b.code);
    if (v.units != 0 && p > 0) b.humidifierPrice = v.units * p;
    p = price(b.yfilterftCode);
    if (b.yfilterftQty != 0 && p > 0) b.distributorPrice = b.yfilterftQty * p;
    p = price(b.yfilterinvertedCode);
    // Tube prices scale with length: quantity × unit price × steamTubeLength (or
    // condensateTubeLength below).
    if (b.yfilterinvertedQty != 0 && p > 0) b.steamTubePrice = b.yfilterinvertedQty * p * b.steamTubeLength;
    p = price(b.yfilterdropftCode);
    if (b.yfilterdropftQty != 0 && p > 0) b.condensateTubePrice = b.yfilterdropftQty * p * b.condensateTubeLength;

    if (b.yfilterdropQty != 0) {
        const std::string code = FixedText(b.yfilterdropCode);
        // A water-tube code that contains kWaterTubeIncluded is priced 0 and never looked up.
        if (code.find(kWaterTubeIncluded) != std::string::npos) {
            b.waterTubePrice = 0;
        } else {
            p = engine.GetPrice(code);
            // An unlisted price is passed on as kPriceNotListed rather than multiplied by the
            // quantity.
            b.waterTubePrice = p == kPriceNotListed ? kPriceNotListed : b.yfilterdropQty * p;
        }
    }

    // The Y kit adds only a positive price. An unlisted extra kit makes the whole yConnectionPrice
    // kPriceNotListed; otherwise its price × quantity is added (price 10 at quantity 0.3 adds 3).
    double y = 0;
    bool unlisted = false;
    p = price(b.inletkitCode);
    if (b.yConnectionQty != 0 && p > 0) y += b.yConnectionQty * p;
    if (b.inletkit1Qty != 0) {
        p = price(b.inletkit1Code);
        if (p == kPriceNotListed) unlisted = true;
        else y += p * b.inletkit1Qty;
    }
    if (b.inletkit2Qty != 0) {
        p = price(b.inletkit2Code);
        if (p == kPriceNotListed) unlisted = true;
        else y += p * b.inletkit2Qty;
    }
    b.yConnectionPrice = unlisted ? kPriceNotListed : y;

    p = price(b.interceptvalveCode);
    // valvePrice starts at 0 on this path, so the += leaves exactly quantity × price.
    if (b.interceptvalveQty != 0 && p > 0) b.valvePrice += b.interceptvalveQty * p;
}

// Weights of the parts; the reverse-osmosis weight is added by the caller.
double PartsWeight(const CSelectionEngine& engine, const SteamVariant& v, const QVENModels& b, double unitWeight,
                   double& distributorWeight) {
    // distributorWeight is reset before anything else, so it is 0 both when the weight table is
    // empty and when there are no distributors.
    distributorWeight = 0;
    if (engine.m_mapWeight.empty()) return 0;
    const auto weight = [&](const char* field) { return engine.GetWeight(std::string(field)); };
    double humidifier = 0, steamTubes = 0, condensateTubes = 0, waterTubes = 0, y = 0;
    if (v.units != 0) {
        humidifier = v.units * weight(b.code);
        // A catalogue weight of 0 for the humidifier code falls back to the family table's unit
        // weight passed in by the caller.
        if (humidifier == 0) humidifier = v.units * unitWeight;
    }
    if (b.yfilterftQty != 0) distributorWeight = b.yfilterftQty * weight(b.yfilterftCode);
    if (b.yfilterinvertedQty != 0)
        steamTubes = b.yfilterinvertedQty * weight(b.yfilterinvertedCode) * b.steamTubeLength;
    if (b.yfilterdropftQty != 0)
        condensateTubes = b.yfilterdropftQty * weight(b.yfilterdropftCode) * b.condensateTubeLength;
    // Water tubes already included in the unit add no weight, matching the zero price set in
    // SetPrices.
    if (b.yfilterdropQty != 0 && FixedText(b.yfilterdropCode).find(kWaterTubeIncluded) == std::string::npos)
        waterTubes = b.yfilterdropQty * weight(b.yfilterdropCode);
    if (b.yConnectionQty != 0) y += b.yConnectionQty * weight(b.inletkitCode);
    if (b.inletkit1Qty != 0) y += weight(b.inletkit1Code) * b.inletkit1Qty;
    if (b.inletkit2Qty != 0) y += weight(b.inletkit2Code) * b.inletkit2Qty;
    // In distributor-only mode the total is the distributor weight alone, although the other parts
    // were weighed above.
    if (engine.m_nOnlyDistributor == 1) return distributorWeight;
    return humidifier + distributorWeight + steamTubes + condensateTubes + waterTubes + y;
}

}  // namespace

// Row 3 of the model table, which is laid out as 4 rows of modelCount values: row 0 is the inlet
// diameter and row 2 the length.
double ModelLengthCode(const SteamVariant& v) { return ValidModel(v) ? v.table[3 * v.modelCount + v.model] : 0; }

void FillSteamDescription(const SteamVariant& v, QVENModels& b) {
    for (auto& line : b.description) CopyFixed(line, "");
    if (v.units <= 0) return;

    char energy[96];
    // The power is written with one decimal through the C-locale formatter, so 12.34 kW becomes
    // "12.3 kW" with a decimal point.
    platform::SnprintfC(energy, sizeof energy, "ENERGY SOURCE: ELECTRICITY, %.1f kW", b.electricPower);

    if (v.family == kElectrode) {
        const std::string code = FixedText(b.code);
        // Character 5 of the product code selects the edition and character 7 the cylinder. A code
        // too short for either gets the Y-prime name and a disposable medium-high-conductivity
        // cylinder.
        const bool orvan = code.size() >= 6 && code[5] == kEntryEditionMark;
        const char cylinder = code.size() >= 8 ? code[7] : '\0';
        // Cylinder marks 1 and 3 select the low-conductivity water line; any other character
        // selects the medium-high-conductivity line.
        const bool low = cylinder == kCylinderMark[1] || cylinder == kCylinderMark[3];
        const char* type = cylinder == kCylinderMark[2]   ? "cleanable medium-high-conductivity cylinder"
                           : cylinder == kCylinderMark[1] ? "disposable low conductivity cylinder"
                           : cylinder == kCylinderMark[3] ? "cleanable low conductivity cylinder"
                                                          : "disposable medium-high-conductivity cylinder";
        const std::string line1 = std::string("Caldaxion ") + (orvan ? "orvan" : "Y-prime") +
                                  ", immersed-electrodes non-pressurized steam humidifier with " + type;
        // Electrode variants above 3 get the shorter control, precision and communication lines.
        const bool entry = v.variant > 3;
        CopyFixed(b.description[0], line1);
        CopyFixed(b.description[1], energy);
        CopyFixed(b.description[2], entry
                                        ? "STEAM PRODUCTION: ON/OFF, MODULATING BY BMS (V OR mA), MODULATING BY NETWORK"
                                        : "STEAM PRODUCTION: ON/OFF, MODULATING BY BMS (V OR mA), MODULATING BY "
                                          "%rh/TEMPERATURE PROBES, MODULATING BY NETWORK");
        CopyFixed(b.description[3],
                  entry ? "MEDIUM PRECISION (E.G., COMFORT)" : "%rh/TEMPERATURE: MEDIUM PRECISION (E.G., COMFORT)");
        CopyFixed(b.description[4],
                  low ? "MAINS WATER ONLY: 75-350 \xB5S/cm, 50-150 ppm CaCO3. NO SOFTENED WATER, NO "
                        "DEMINERALIZED WATER. Contact TAVEX in case of doubts."
                      : "MAINS WATER ONLY: 300-1250 \xB5S/cm, 100-400 ppm CaCO3. NO SOFTENED WATER, NO "
                        "DEMINERALIZED WATER. Contact TAVEX in case of doubts.");
        CopyFixed(b.description[5],
                  "REFER TO THE USER'S MANUAL FOR THE MORE INFORMATION ON SUPPLY WATER, INPUT POWER, FLA AND "
                  "CABLE SIZES");
        CopyFixed(b.description[6],
                  entry ? "Modbus\xAE ON BOARD" : "Modbus\xAE ON BOARD, UPON REQUEST ALSO BACnet\x99, LON\xAE, modem");
        // The drain-tempering line appears only when the mark occurs anywhere in the product code.
        if (code.find(kDrainTemperingMark) != std::string::npos)
            CopyFixed(b.description[7], "DRAIN TEMPERING INCLUDED ");
        return;
    }

    const bool gas = v.family == kGas;
    if (gas) {
        CopyFixed(b.description[0], v.variant == 1
                                        ? "flamVap, gas-driven non-pressurized steam humidifier, outdoor installation"
                                        : "flamVap, gas-driven non-pressurized steam humidifier, indoor installation");
        CopyFixed(b.description[1], "ENERGY SOURCE: METHANE, PROPANE, BUTHANE, ETC.");
    } else {
        // Variants 2 and 3 name touch displays; every other heater variant gets the LCD text.
        const char* line1 =
            v.variant == 2   ? "elektroVapo verdal (touch display), heaters-type non-pressurized steam humidifier"
            : v.variant == 3 ? "elektroVapo zelvar (touch display), heaters-type non-pressurized steam humidifier"
                             : "elektroVapo verdal (LCD display), heaters-type non-pressurized steam humidifier";
        CopyFixed(b.description[0], line1);
        CopyFixed(b.description[1], energy);
    }
    CopyFixed(b.description[2],
              "ON/OFF, MODULATING BY BMS (V OR mA), MODULATING BY %rh, MODULATING BY NETWORK (OPTIONAL)");
    CopyFixed(b.description[3], "%rh: HIGH PRECISION (E.G., COMFORT AND HIGH-TECH)");
    CopyFixed(b.description[4],
              "MAINS WATER OR DEMINERALIZED WATER. NO SOFTENED WATER. Contact TAVEX in case of doubts.");
    CopyFixed(b.description[5],
              gas ? "REFER TO THE USER'S MANUAL FOR THE MORE INFORMATION ON INPUT POWER, FLA AND CABLE SIZES"
                  : "INPUT POWER CHANGES WITH VAC (THE SHOWN VALUE IS THE MAX FOR THE GIVEN KG/H). REFER TO THE "
                    "USER'S MANUAL FOR THE MORE INFORMATION ON INPUT POWER, FLA AND CABLE SIZES");
    CopyFixed(b.description[6],
              "Modbus\xAE and BACnet\x99 ON BOARD. LON\xAE and KNX\xAE available UPON REQUEST via external "
              "gateway (velsorb).");
    if (!gas) {
        CopyFixed(b.description[7], v.variant == 2   ? "Heaters made of Incoloy\xAE 825. Touch display."
                                    : v.variant == 3 ? "Heaters made of Titanium. Touch display."
                                                     : "Heaters made of Incoloy\xAE 825. Semi-graphical LCD display.");
    }
}

// The order of the steps matters: SetPrices and PartsWeight read the kit codes from step 1 and the
// valve kit from step 2, and the osmosis weight can be added only after step 7 sets the total.
void CompleteSteamVariant(const CSelectionEngine& engine, const SteamVariant& v, QVENModels& b) {
    // 1. Y connection and additional components.
    SetYConnection(engine, v, b);

    // 2. Accessory kit of outdoor gas units.
    CopyFixed(b.interceptvalveCode, "");
    b.interceptvalveQty = 0;
    // The outdoor gas kit goes in, two of them, only when m_nVoltage is 1; otherwise the valve
    // slot stays empty with quantity 0.
    if (v.family == kGas && v.variant == 1 && engine.m_nVoltage == 1) {
        CopyFixed(b.interceptvalveCode, kGasOutdoorKit);
        b.interceptvalveQty = 2;
    }

    // 3. Description lines.
    FillSteamDescription(v, b);

    // 4. Load, dimensions, absorption distance, air temperature increase.
    b.waterload = v.load;
    // v.size indexes the family's unit table without a bounds check here, so it must be a valid
    // size index.
    const UnitSize& unit = UnitsOf(v.family)[v.size];
    const bool outdoor = v.family == kGas && v.variant == 1;
    b.length = outdoor ? unit.outLength : unit.length;
    b.height = outdoor ? unit.outHeight : unit.height;
    b.depth = outdoor ? unit.outDepth : unit.depth;
    // With no model, ModelLength gives 0, and that 0 is what reaches GetAbsorptionDistance.
    b.absorptionlength = engine.GetAbsorptionDistance(b, ModelLength(v));
    b.airTemperatureIncrease = SteamAirTemperatureIncrease(engine);

    // 5. Reverse-osmosis set (heater and gas units, not at every voltage).
    const short u = engine.m_nVoltage;
    // Voltage codes 2, 5, 8 and anything above 9 exclude the set: u = 3 on a heater selects it, u
    // = 5 does not. Electrode units never get it.
    const bool osmosis = engine.m_nReverseOsmosis == 1 && u != 2 && u != 5 && u != 8 && u <= 9 &&
                         (v.family == kGas || v.family == kHeater);
    if (osmosis) b.osmosi = engine.SelectOsmosiSystem(FixedText(b.code), v.load, 1);

    // 6. List prices.
    SetPrices(engine, v, b);

    // 7. Weights.
    double distributorWeight = 0;
    // The fallback unit weight follows the same indoor/outdoor choice as the dimensions.
    b.weighttotal = PartsWeight(engine, v, b, outdoor ? unit.outWeight : unit.weight, distributorWeight);
    // The three osmosis weights are added here because PartsWeight leaves them out.
    if (osmosis) b.weighttotal += b.osmosi.dims[0].weight + b.osmosi.dims[1].weight + b.osmosi.dims[2].weight;
}

double SteamAirTemperatureIncrease(const CSelectionEngine& engine) {
    const double t = engine.m_dInletTemp;
    // Example: at t = 20 the factor is 1.0627 − 0.04 − 0.024 = 0.9987. With a gain of 0.004 kg/kg
    // this gives 0.9987 × 0.6 + 0.05 ≈ 0.65 K.
    const double factor = kAirTemperatureIncreaseSquareFactor * t * t + kAirTemperatureIncreaseLinearFactor * t +
                          kAirTemperatureIncreaseBase;
    return factor * (kAirTemperatureIncreasePerGain * engine.GetHumidityRatioGain()) + kAirTemperatureIncreaseOffset;
}
