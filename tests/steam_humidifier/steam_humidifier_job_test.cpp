// The steam humidifier job through ClIsotherm and GetRisIsotherm on the
// sample catalogue: the checks and their order, unit sizing, distributors,
// kits, descriptions, prices, weights, the fetch layout with discount,
// blanking and total, and the shared result array.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/steam_humidifier/steam_humidifier_variant.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/records.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace fs = std::filesystem;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A scratch folder with the catalogue files of the job, made the current
// directory.  unlisted drops one article from the price list.
class CatalogueDir : public quorvel_test::SampleCatalogueDir {
public:
    explicit CatalogueDir(bool withPriceList = true, const std::string& unlisted = std::string())
        : SampleCatalogueDir({.stem = "quorvel-steam",
                              .files = {"DimOsmosi.csv", "OsmosiInversa.csv"},
                              .withPriceList = withPriceList,
                              .unlisted = unlisted}) {
        theEngine.m_arSteamResults.clear();
    }
};

// IsothermInput of a realistic duct: 1200 x 900 mm, 7500 m3/h, electric
// (400 V 3-phase EU), average precision, mains water, 2 m steam tubes,
// 20 degC / 30 % to 22 degC / 55 %, load computed.
struct Input {
    std::array<double, QUORVEL_ISOTHERM_INPUT_SIZE> v = quorvel_test::kSampleSteamHumidifierRecord;
    Input() = default;
    Input(quorvel_test::Fields changes) { quorvel_test::SetFields(v.data(), changes); }
};

using quorvel_test::ExpectSlots;
using quorvel_test::Slot;

// One fetched row.
struct Row : quorvel_test::ResultSlots<200> {
    int rc;
    explicit Row(int index) {
        for (VARIANT& s : v) VariantInit(&s);
        rc = Fetch(GetRisIsotherm, static_cast<short>(index));
    }
    ~Row() { Clear(); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
};

int RunJob(const Input& in) { return ClIsotherm(in.v.data()); }

}  // namespace

// Each check at its boundary, and the order of the checks: the first
// failing one gives the number.
TEST(SteamHumidifierJob, ChecksAndTheirOrder) {
    CatalogueDir dir;
    struct Case {
        const char* what;
        Input in;
        int rc;
    };
    const Case cases[] = {
        {"realistic duct", {}, 8},
        {"negative air flow", {{ISOTHERM_AIRVOLUME, -1}}, -31},
        {"air flow not a number", {{ISOTHERM_AIRVOLUME, kNaN}}, -31},
        {"infinite width", {{ISOTHERM_WIDTH, kInf}}, -31},
        {"infinite height with a given load", {{ISOTHERM_HEIGHT, kInf}, {ISOTHERM_HUMIDIFICATIONLOAD, 40}}, -31},
        {"zero width (no cross-section)", {{ISOTHERM_WIDTH, 0}}, -31},
        {"zero height and no air flow", {{ISOTHERM_HEIGHT, 0}, {ISOTHERM_AIRVOLUME, 0}}, -31},
        {"one negative side: negative velocity", {{ISOTHERM_WIDTH, -1200}}, -31},
        {"both sides negative: chamber check", {{ISOTHERM_WIDTH, -1200}, {ISOTHERM_HEIGHT, -900}}, -2},
        {"outlet RH 98", {{ISOTHERM_OUTRELHUMIDITY, 98}}, 8},
        {"outlet RH above 98", {{ISOTHERM_OUTRELHUMIDITY, 98.01}}, -31},
        {"inlet RH below 0", {{ISOTHERM_INRELHUMIDITY, -0.01}}, -31},
        {"inlet RH above 98", {{ISOTHERM_INRELHUMIDITY, 98.01}, {ISOTHERM_OUTRELHUMIDITY, 98}}, -31},
        {"outlet drier than inlet", {{ISOTHERM_OUTRELHUMIDITY, 20}}, -31},
        {"inlet 0 degC", {{ISOTHERM_INTEMPERATURE, 0}}, 8},
        {"inlet below 0 degC", {{ISOTHERM_INTEMPERATURE, -0.01}}, -31},
        {"outlet above 100 degC", {{ISOTHERM_OUTTEMPERATURE, 100.01}}, -31},
        {"RH not checked with a given load", {{ISOTHERM_HUMIDIFICATIONLOAD, 40}, {ISOTHERM_INRELHUMIDITY, 150}}, 8},
        {"outlet beyond absolute zero with a given load",
         {{ISOTHERM_HUMIDIFICATIONLOAD, 40}, {ISOTHERM_OUTTEMPERATURE, -300}},
         -31},
        {"inlet temperature not a number", {{ISOTHERM_HUMIDIFICATIONLOAD, 40}, {ISOTHERM_INTEMPERATURE, kNaN}}, -31},
        {"load 1440", {{ISOTHERM_HUMIDIFICATIONLOAD, 1440}}, 8},
        {"load above 1440", {{ISOTHERM_HUMIDIFICATIONLOAD, 1440.01}}, -1},
        {"load not a number", {{ISOTHERM_HUMIDIFICATIONLOAD, kNaN}}, -1},
        {"chamber before load", {{ISOTHERM_WIDTH, -1}, {ISOTHERM_HEIGHT, -1}, {ISOTHERM_HUMIDIFICATIONLOAD, 2000}}, -2},
        {"load before voltage", {{ISOTHERM_HUMIDIFICATIONLOAD, 2000}, {ISOTHERM_VOLTAGE, 11}}, -1},
        {"voltage before tube length", {{ISOTHERM_VOLTAGE, 11}, {ISOTHERM_STEAMTUBELENGTH, -1}}, -4},
        {"electric average precision, voltage 11", {{ISOTHERM_VOLTAGE, 11}}, -4},
        {"electric, voltage 12", {{ISOTHERM_VOLTAGE, 12}}, -4},
        {"electric high precision, voltage 12", {{ISOTHERM_PRECISION, 1}, {ISOTHERM_VOLTAGE, 12}}, -4},
        {"electric high precision, voltage 13",
         {{ISOTHERM_PRECISION, 1}, {ISOTHERM_VOLTAGE, 13}, {ISOTHERM_HUMIDIFICATIONLOAD, 40}},
         3},
        {"electric, undefined precision", {{ISOTHERM_PRECISION, 5}}, -4},
        {"negative voltage index", {{ISOTHERM_VOLTAGE, -1}}, -4},
        {"gas, voltage 11 at average precision", {{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 11}}, -4},
        {"gas, voltage 11 at high precision",
         {{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 11}, {ISOTHERM_PRECISION, 1}},
         -7},
        {"gas, voltage 0", {{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 0}}, -7},
        {"gas, voltage 12", {{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 12}}, 2},
        {"negative steam tube length", {{ISOTHERM_STEAMTUBELENGTH, -1}}, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunJob(c.in), c.rc) << c.what;
        EXPECT_EQ(theEngine.m_nError, c.rc < 0 ? -c.rc : 0) << c.what;
    }
}

// A job that fails an early check keeps the previous solutions; error 7
// comes after the array was emptied.
TEST(SteamHumidifierJob, FailedEarlyCheckKeepsPreviousSolutions) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({}), 8);
    for (const Input& failing : {Input{{ISOTHERM_AIRVOLUME, -1}}, Input{{ISOTHERM_WIDTH, -1}, {ISOTHERM_HEIGHT, -1}},
                                 Input{{ISOTHERM_HUMIDIFICATIONLOAD, 1500}}, Input{{ISOTHERM_VOLTAGE, 12}},
                                 Input{{ISOTHERM_STEAMTUBELENGTH, -2}}}) {
        EXPECT_LT(RunJob(failing), 0);
        ASSERT_EQ(theEngine.m_arSteamResults.size(), 8u);
        Row row(7);
        EXPECT_EQ(row.rc, 1);
        EXPECT_EQ(row.Text(0), "CX045EFKE3");
    }
    EXPECT_EQ(RunJob({{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 0}}), -7);
    EXPECT_TRUE(theEngine.m_arSteamResults.empty());
    Row row(0);
    EXPECT_EQ(row.rc, 0);
    EXPECT_EQ(row.v[0].vt, VT_EMPTY);
}

// No air through the chamber, or so little that the load spread over it has
// no value, fails the air-speed check, whatever the load and the steam
// control, and keeps the previous solutions.
TEST(SteamHumidifierJob, NoAirFlowFailsTheAirSpeedCheck) {
    CatalogueDir dir;
    // 1100 x 1000 mm, 400 V EU electrode units, 20 degC / 30 % to 20 degC /
    // 60 %, 130 kg/h: one unit of 130 kg/h.
    const auto duct = [](double flow, double load, double control) {
        return Input{{ISOTHERM_WIDTH, 1100},           {ISOTHERM_HEIGHT, 1000},
                     {ISOTHERM_PRESSURE, 0},           {ISOTHERM_AIRVOLUME, flow},
                     {ISOTHERM_STEAMCONTROL, control}, {ISOTHERM_INTEMPERATURE, 20},
                     {ISOTHERM_INRELHUMIDITY, 30},     {ISOTHERM_OUTTEMPERATURE, 20},
                     {ISOTHERM_OUTRELHUMIDITY, 60},    {ISOTHERM_HUMIDIFICATIONLOAD, load}};
    };
    ASSERT_EQ(RunJob(duct(10000, 130, 2)), 1);
    {
        Row row(0);
        EXPECT_EQ(row.Num(14), 130);
        EXPECT_GT(row.Num(49), 0);
    }
    ASSERT_EQ(RunJob({}), 8);
    const double denormal = std::numeric_limits<double>::denorm_min();
    for (double flow : {0.0, -0.0, denormal, 1e-307}) {
        for (double load : {130.0, 0.0}) {
            for (double control : {2.0, 0.0}) {
                EXPECT_EQ(RunJob(duct(flow, load, control)), -31) << flow << " " << load << " " << control;
                EXPECT_EQ(theEngine.m_nError, 31);
                ASSERT_EQ(theEngine.m_arSteamResults.size(), 8u);
            }
        }
        // Also before the chamber check.
        EXPECT_EQ(RunJob({{ISOTHERM_AIRVOLUME, flow},
                          {ISOTHERM_WIDTH, -1100},
                          {ISOTHERM_HEIGHT, -1000},
                          {ISOTHERM_HUMIDIFICATIONLOAD, 130}}),
                  -31)
            << flow;
    }
    Row row(0);
    EXPECT_EQ(row.Text(0), "CX0450FAE3");
}

// The absorption distance D = (3.26 / (ln y)^2 + 0.05) x 110 grows towards
// its pole at y = 1 as the air flow falls (y grows with the load spread over
// less air: 0.16 at 20000 m3/h, 0.93 at 3000, 1.34 at 2000, 2.5 at 1000);
// from the pole on the correlation gives no distance, so the job writes the
// "no distance" value -1 instead of a distance that shrinks again.  One
// electrode unit of 130 kg/h in a 1300 x 1000 mm chamber, 20 degC / 30 % to
// 20 degC / 60 %.
TEST(SteamHumidifierJob, AbsorptionDistanceEndsAtThePoleOfItsCorrelation) {
    CatalogueDir dir;
    struct Case {
        double flow;
        double distance;
    };
    const Case cases[] = {{20000, 1150}, {10000, 2660}, {3000, 672960}, {2000, -1}, {1000, -1}, {200, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        ASSERT_EQ(RunJob({{ISOTHERM_WIDTH, 1300},
                          {ISOTHERM_HEIGHT, 1000},
                          {ISOTHERM_AIRVOLUME, c.flow},
                          {ISOTHERM_STEAMCONTROL, 2},
                          {ISOTHERM_INTEMPERATURE, 20},
                          {ISOTHERM_INRELHUMIDITY, 30},
                          {ISOTHERM_OUTTEMPERATURE, 20},
                          {ISOTHERM_OUTRELHUMIDITY, 60},
                          {ISOTHERM_HUMIDIFICATIONLOAD, 130}}),
                  1);
        const Row row(0);
        EXPECT_EQ(row.Num(14), 130);
        EXPECT_EQ(row.Num(49), c.distance);
    }
}

// Just before the pole the distance grows without bound: one the rounding
// cannot hold (D at or above 2^31 mm before the factor 10) is no distance
// either.  At 2800 m3/h y = 0.99011 and D = 3628285 (written x 10); at 2771
// D is near 1.98e9, still written; at 2770.9 it is near 2.32e9, and near
// 3.2e33 at 2769.7094736505533.
TEST(SteamHumidifierJob, AbsorptionDistanceBeyondTheRoundingIsNoDistance) {
    CatalogueDir dir;
    const Input near({{ISOTHERM_WIDTH, 1300},
                      {ISOTHERM_HEIGHT, 1000},
                      {ISOTHERM_STEAMCONTROL, 2},
                      {ISOTHERM_INTEMPERATURE, 20},
                      {ISOTHERM_INRELHUMIDITY, 30},
                      {ISOTHERM_OUTTEMPERATURE, 20},
                      {ISOTHERM_OUTRELHUMIDITY, 60},
                      {ISOTHERM_HUMIDIFICATIONLOAD, 130}});
    struct Case {
        double flow;
        double distance;  // 0: a number of tens between 1.9e10 and 10 x 2^31
    };
    const Case cases[] = {{2800, 36282850}, {2771, 0}, {2770.9, -1}, {2769.7094736505533, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        Input in = near;
        in.v[ISOTHERM_AIRVOLUME] = c.flow;
        ASSERT_EQ(RunJob(in), 1);
        const Row row(0);
        if (c.distance != 0) {
            EXPECT_EQ(row.Num(49), c.distance);
        } else {
            EXPECT_GT(row.Num(49), 1.9e10);
            EXPECT_LT(row.Num(49), 10 * 2147483648.0);
            EXPECT_EQ(std::fmod(row.Num(49), 10), 0);
        }
    }
}

// Units and sizes of the electrode family (variants 0 and 4).
TEST(SteamHumidifierJob, UnitCountAndSize) {
    CatalogueDir dir;
    struct Case {
        double load;
        double units0, capacity0, units4, capacity4;
    };
    const Case cases[] = {
        {130, 1, 130, 2, 65},  // one unit of the largest size; smaller units: two of 65
        {131, 2, 90, 3, 45},   // two units of 90, since 2 x 65 < 131; then 3 x 45 >= 131
        {160, 2, 90, 3, 65},
        {25, 1, 25, 1, 25},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, c.load}}), 8) << c.load;
        Row v0(0), v4(4);
        EXPECT_EQ(v0.Num(1), c.units0) << c.load;
        EXPECT_EQ(v0.Num(14), c.capacity0) << c.load;
        EXPECT_EQ(v4.Num(1), c.units4) << c.load;
        EXPECT_EQ(v4.Num(14), c.capacity4) << c.load;
        EXPECT_EQ(theEngine.m_dComputedLoad, c.load);
    }
    // An electrode unit of 25 kg/h has its water-load tube included.
    Row row(0);
    EXPECT_EQ(row.Text(11), "INCLUDED");
    EXPECT_EQ(row.Num(12), 0);
}

TEST(SteamHumidifierJob, AdjustSizeIndex) {
    struct Case {
        short precision, water, voltage, in, out;
    };
    const Case cases[] = {
        {0, 0, 1, 3, 4},  {0, 0, 1, 4, 4}, {0, 0, 3, 4, 5},  {0, 0, 3, 3, 3},   // electrode, mains water
        {1, 0, 6, 0, 2},  {1, 0, 2, 0, 0}, {2, 1, 12, 1, 2}, {2, 0, 12, 1, 1},  // heater or demineralised
        {1, 0, 10, 2, 4}, {1, 0, 7, 2, 3}, {1, 0, 8, 5, 5},  {1, 0, 3, 4, 5},   // heater only
    };
    for (const Case& c : cases) {
        theEngine.m_nPrecision = c.precision;
        theEngine.m_nWaterType = c.water;
        theEngine.m_nVoltage = c.voltage;
        short size = c.in;
        theEngine.AdjustSizeIndex(size);
        EXPECT_EQ(size, c.out) << c.precision << "/" << c.water << "/" << c.voltage << "/" << c.in;
    }
}

// Steam-control filter and the families' variant runs.
TEST(SteamHumidifierJob, VariantsKeptBySteamControl) {
    CatalogueDir dir;
    struct Case {
        Input in;
        int rc;
    };
    const Case cases[] = {
        {{{ISOTHERM_STEAMCONTROL, 2}}, 1},
        {{{ISOTHERM_STEAMCONTROL, 4}}, 2},
        {{{ISOTHERM_STEAMCONTROL, 7}}, 2},
        {{{ISOTHERM_STEAMCONTROL, 9}}, 8},
        // heater: three candidates, p = 4 is not among them
        {{{ISOTHERM_PRECISION, 1}, {ISOTHERM_STEAMCONTROL, 3}}, 0},
        {{{ISOTHERM_PRECISION, 1}, {ISOTHERM_STEAMCONTROL, 0}}, 3},
        {{{ISOTHERM_PRECISION, 1}, {ISOTHERM_STEAMCONTROL, 6}}, 2},
        {{{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 1}, {ISOTHERM_STEAMCONTROL, 8}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RunJob(c.in), c.rc);
    // Steam control 3 keeps the fifth electrode candidate, the first smaller unit.
    ASSERT_EQ(RunJob({{ISOTHERM_STEAMCONTROL, 3}}), 1);
    Row row(0);
    EXPECT_EQ(row.Text(0), "CX045EFAE3");
}

TEST(SteamHumidifierJob, SteamTubeLengthAndWarning) {
    CatalogueDir dir;
    const double cases[][3] = {{3, 3, 0}, {4, 4, 0}, {5, 4, 1}, {9, 4, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(RunJob({{ISOTHERM_STEAMTUBELENGTH, c[0]}}), 8);
        Row row(0);
        EXPECT_EQ(row.Num(7), c[1]) << c[0];
        EXPECT_EQ(row.Num(10), c[1]) << c[0];  // condensate tube capped at 4
        EXPECT_EQ(row.Num(18), c[2]) << c[0];
    }
}

// The realistic duct worked out by hand: G = rho(22, 55) x 7500 x dX / 1000
// = 42.313 kg/h -> one electrode unit of 45 kg/h (size 10); 40 mm
// distributors, models 11 (850) and 12 (1050) fit 1200 mm, model 12 has
// count 2 -> "DL105V40SN" x 2; large steam tubes; Y kit (two distributors,
// code 105, 45 kg/h).  Absorption distance 770 mm, air temperature increase
// 0.7574 degC.  Prices: 3490 + 2 x 301.5 + 2 x 16.4 x 2 + 2 x 4.2 x 2 + 145.
TEST(SteamHumidifierJob, WholeJobWorkedOutByHand) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({}), 8);
    EXPECT_NEAR(theEngine.m_dComputedLoad, 42.31311246630453, 1e-9);
    EXPECT_NEAR(theEngine.m_dDeltaX, 4.7426119827301445, 1e-9);

    const std::vector<Slot> variant0 = {
        {0, "CX0450FAE3"},
        {1, 1},
        {2, 33.8},
        {3, "DL105V40SN"},
        {4, 2},
        {5, "SHT40"},
        {6, 2},
        {7, 2},
        {8, "CHT10"},
        {9, 2},
        {10, 2},
        {11, "INCLUDED"},
        {12, 0},
        {13, 1.5},
        {14, 45},
        {15, "YKITEL40"},
        {16, 1},
        {17, 42.31},
        {18, 0},
        {19,
         "Caldaxion Y-prime, immersed-electrodes non-pressurized steam humidifier with disposable "
         "medium-high-conductivity cylinder"},
        {20, "ENERGY SOURCE: ELECTRICITY, 33.8 kW"},
        {21,
         "STEAM PRODUCTION: ON/OFF, MODULATING BY BMS (V OR mA), MODULATING BY %rh/TEMPERATURE PROBES, "
         "MODULATING BY NETWORK"},
        {22, "%rh/TEMPERATURE: MEDIUM PRECISION (E.G., COMFORT)"},
        {23,
         "MAINS WATER ONLY: 300-1250 \xB5S/cm, 100-400 ppm CaCO3. NO SOFTENED WATER, NO DEMINERALIZED WATER. "
         "Contact TAVEX in case of doubts."},
        {24, "REFER TO THE USER'S MANUAL FOR THE MORE INFORMATION ON SUPPLY WATER, INPUT POWER, FLA AND CABLE SIZES"},
        {25, "Modbus\xAE ON BOARD, UPON REQUEST ALSO BACnet\x99, LON\xAE, modem"},
        {26, ""},
        {27, 4},
        {28, 4},
        {29, 4320.4},
        {30, 3490},
        {31, 603},
        {32, 65.6},
        {33, 16.8},
        {34, 0},
        {35, 145},
        {36, ""},
        {37, 0},
        {38, ""},
        {39, 0},
        {40, 70.82},
        {41, 0},
        {42, 0},
        {43, 0},
        {44, 545},
        {45, 815},
        {46, 375},
        {47, ""},
        {48, 0},
        {49, 770},
        {50, ""},
        {51, 0},
        {66, ""},
        {68, 0},
        {72, ""},
        {85, 0},
        {86, 0},
        {94, 0},
        {95, 0.76},
    };
    Row row0(0);
    ASSERT_EQ(row0.rc, 1);
    ExpectSlots(row0, variant0, "variant 0");
    EXPECT_EQ(row0.v[96].vt, VT_EMPTY);

    // Cylinder types by variant; the low-conductivity water line.
    Row row1(1);
    EXPECT_EQ(row1.Text(0), "CX0450FLE3");
    EXPECT_EQ(row1.Text(19),
              "Caldaxion Y-prime, immersed-electrodes non-pressurized steam humidifier with "
              "disposable low conductivity cylinder");
    EXPECT_EQ(row1.Text(23),
              "MAINS WATER ONLY: 75-350 \xB5S/cm, 50-150 ppm CaCO3. NO SOFTENED WATER, NO "
              "DEMINERALIZED WATER. Contact TAVEX in case of doubts.");
    Row row2(2), row3(3);
    EXPECT_EQ(row2.Text(0), "CX0450FCE3");
    EXPECT_EQ(row3.Text(0), "CX0450FKE3");
    EXPECT_NEAR(row2.Num(30), 3490 + 140, 1e-9);

    // The entry edition (variants 4 to 7).
    Row row4(4);
    ExpectSlots(row4,
                {{0, "CX045EFAE3"},
                 {19,
                  "Caldaxion orvan, immersed-electrodes non-pressurized steam humidifier with disposable "
                  "medium-high-conductivity cylinder"},
                 {21, "STEAM PRODUCTION: ON/OFF, MODULATING BY BMS (V OR mA), MODULATING BY NETWORK"},
                 {22, "MEDIUM PRECISION (E.G., COMFORT)"},
                 {25, "Modbus\xAE ON BOARD"},
                 {30, 3210.8},
                 {3, "DL105V40SN"}},
                "variant 4");

    // Discount 10: each price net and rounded, the total of the net slots.
    theEngine.m_dDiscount = 10;
    Row net(0);
    ExpectSlots(net, {{30, 3141}, {31, 542.7}, {32, 59.04}, {33, 15.12}, {34, 0}, {35, 130.5}, {43, 0}}, "discount");
    EXPECT_NEAR(net.Num(29), 3141 + 542.7 + 59.04 + 15.12 + 130.5, 1e-9);
}

TEST(SteamHumidifierJob, DrainTemperingLine) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({{ISOTHERM_VOLTAGE, 8}}), 8);
    Row row(0);
    EXPECT_EQ(row.Text(0), "CX0450HADT");
    EXPECT_EQ(row.Text(26), "DRAIN TEMPERING INCLUDED ");
}

// Y connections and additional components.
TEST(SteamHumidifierJob, YConnectionsAndComponents) {
    CatalogueDir dir;
    // 35 kg/h, two 850 mm distributors of 40 mm: the Y kit, one per unit.
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 35}, {ISOTHERM_WIDTH, 900}}), 8);
    {
        Row row(0);
        ExpectSlots(row, {{3, "DL085V40SN"}, {4, 2}, {15, "YKITEL40"}, {16, 1}}, "35 kg/h");
    }
    // 65 kg/h, two 1050 mm distributors: none.
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 65}, {ISOTHERM_WIDTH, 1100}}), 8);
    {
        Row row(0);
        ExpectSlots(row, {{3, "DL105V40SN"}, {4, 2}, {15, ""}, {16, 0}, {35, 0}}, "65 kg/h");
    }
    // 3 kg/h in a 250 mm chamber: one reduced-length distributor of code 20
    // and 0.3 of the medium steam tube.
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 3}, {ISOTHERM_WIDTH, 250}, {ISOTHERM_VOLTAGE, 1}}), 8);
    {
        Row row(0);
        ExpectSlots(row,
                    {{0, "CX0030BAE1"},
                     {3, "DL020V30RL"},
                     {4, 1},
                     {5, "SHT22"},
                     {36, "SHT30"},
                     {37, 0.3},
                     {35, 0.3 * 12.8},
                     {41, 0.3 * 12.8}},
                    "3 kg/h");
    }
    // Gas, 170 kg/h in an 1800 mm chamber: 180 kg/h units with four 1650 mm
    // distributors: the two-way kit, 2 per unit; outdoors also the extension
    // kit, 1.2 per unit, and the outdoor accessory kit.
    ASSERT_EQ(RunJob({{ISOTHERM_POWERSOURCE, 1},
                      {ISOTHERM_VOLTAGE, 1},
                      {ISOTHERM_HUMIDIFICATIONLOAD, 170},
                      {ISOTHERM_WIDTH, 1800}}),
              2);
    {
        Row indoor(0), outdoor(1);
        ExpectSlots(indoor,
                    {{0, "FV1800GAE4"},
                     {3, "DL165V40SN"},
                     {4, 4},
                     {15, "YKITGS2W"},
                     {16, 2},
                     {36, ""},
                     {37, 0},
                     {47, ""},
                     {48, 0},
                     {44, 1443},
                     {46, 993},
                     {11, "WLT12G"},
                     {12, 1}},
                    "gas indoor");
        ExpectSlots(outdoor,
                    {{0, "FV180OGAE4"},
                     {3, "DL165V40SN"},
                     {4, 4},
                     {15, "YKITGS2W"},
                     {16, 2},
                     {36, "GSEXTKIT"},
                     {37, 1.2},
                     {47, "GSOUTKIT"},
                     {48, 2},
                     {44, 1560},
                     {46, 1107},
                     {43, 2 * 540},
                     {35, 2 * 210 + 1.2 * 260}},
                    "gas outdoor");
        EXPECT_EQ(indoor.Text(19), "flamVap, gas-driven non-pressurized steam humidifier, indoor installation");
        EXPECT_EQ(outdoor.Text(19), "flamVap, gas-driven non-pressurized steam humidifier, outdoor installation");
        EXPECT_EQ(outdoor.Text(20), "ENERGY SOURCE: METHANE, PROPANE, BUTHANE, ETC.");
        EXPECT_EQ(outdoor.Text(26), "");
    }
    // Gas 300 kg/h units in a 1200 mm chamber: no standard model has a
    // count, so eight reduced-length 600 mm distributors of 40 mm; the
    // four-way kit, 300 / 150 per unit.
    ASSERT_EQ(RunJob({{ISOTHERM_POWERSOURCE, 1}, {ISOTHERM_VOLTAGE, 1}, {ISOTHERM_HUMIDIFICATIONLOAD, 200}}), 2);
    {
        Row indoor(0), outdoor(1);
        ExpectSlots(indoor, {{0, "FV3000GAE4"}, {3, "DL060V40RL"}, {4, 8}, {15, "YKITGS4W"}, {16, 2}, {37, 0}},
                    "gas 300 indoor");
        ExpectSlots(outdoor, {{3, "DL060V40RL"}, {4, 8}, {15, "YKITGS4W"}, {36, "GSEXTKIT"}, {37, 2}},
                    "gas 300 outdoor");
    }
}

// The reduced-length option: a shorter standard model when one has a
// count, else a reduced-length model.
TEST(SteamHumidifierJob, ReducedLengthOption) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({{ISOTHERM_REDUCEDLENGTH, 1}}), 8);
    {
        Row row(0);
        ExpectSlots(row, {{3, "DL085V40SN"}, {4, 2}}, "next shorter standard model");
    }
    ASSERT_EQ(RunJob({{ISOTHERM_REDUCEDLENGTH, 1}, {ISOTHERM_WIDTH, 900}}), 8);
    {
        Row row(0);
        ExpectSlots(row, {{3, "DL060V40RL"}, {4, 1}, {15, ""}}, "shortest: reduced-length model");
    }
}

// Gas units with the reduced-length option read the gas rows of the
// reduced-length counts.  150 kg/h in a 1300 mm chamber: one 150 kg/h unit
// indoors and outdoors; the standard choice is four 1250 mm distributors
// (model 13); model 12 has no count for the size, so the 600 mm 40 mm
// reduced-length model follows, four per unit: the four-way kit, one per
// unit, and outdoors the extension kit, 150 / 150 per unit.
TEST(SteamHumidifierJob, GasUnitsWithReducedLengthDistributors) {
    CatalogueDir dir;
    const Input standard{{ISOTHERM_POWERSOURCE, 1},
                         {ISOTHERM_VOLTAGE, 1},
                         {ISOTHERM_STEAMCONTROL, 0},
                         {ISOTHERM_HUMIDIFICATIONLOAD, 150},
                         {ISOTHERM_WIDTH, 1300}};
    ASSERT_EQ(RunJob(standard), 2);
    for (int p : {0, 1}) {
        Row row(p);
        ExpectSlots(row, {{3, "DL125V40SN"}, {4, 4}}, "standard");
    }
    Input reduced = standard;
    reduced.v[ISOTHERM_REDUCEDLENGTH] = 1;
    ASSERT_EQ(RunJob(reduced), 2);
    {
        Row indoor(0), outdoor(1);
        ExpectSlots(indoor, {{0, "FV1500GAE4"}, {3, "DL060V40RL"}, {4, 4}, {15, "YKITGS4W"}, {16, 1}, {36, ""}},
                    "reduced indoor");
        ExpectSlots(outdoor, {{3, "DL060V40RL"}, {4, 4}, {15, "YKITGS4W"}, {16, 1}, {36, "GSEXTKIT"}, {37, 1}},
                    "reduced outdoor");
        EXPECT_GT(indoor.Num(49), 0);
        EXPECT_GT(outdoor.Num(49), 0);
    }
    // A fallback that already ended on the shortest reduced-length model has
    // no shorter one: "CONTACT TAVEX".
    Input narrow = reduced;
    narrow.v[ISOTHERM_WIDTH] = 700;
    ASSERT_EQ(RunJob(narrow), 2);
    for (int p : {0, 1}) {
        Row row(p);
        ExpectSlots(row, {{3, "CONTACT TAVEX"}, {4, 0}, {49, -1}}, "narrow");
    }
}

// Heater units, their description, and the reverse-osmosis set.
TEST(SteamHumidifierJob, HeaterUnitsWithReverseOsmosis) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1}, {ISOTHERM_HUMIDIFICATIONLOAD, 30}, {ISOTHERM_REVERSEOSMOSIS, 1}}), 3);
    Row v1(0), v2(1), v3(2);
    EXPECT_EQ(v1.Text(0), "EV040HFAE2");
    EXPECT_EQ(v2.Text(0), "EV040HFKE2");
    EXPECT_EQ(v3.Text(0), "EV040HFLE2");
    EXPECT_EQ(v1.Text(19), "elektroVapo verdal (LCD display), heaters-type non-pressurized steam humidifier");
    EXPECT_EQ(v2.Text(19), "elektroVapo verdal (touch display), heaters-type non-pressurized steam humidifier");
    EXPECT_EQ(v3.Text(19), "elektroVapo zelvar (touch display), heaters-type non-pressurized steam humidifier");
    EXPECT_EQ(v1.Text(20), "ENERGY SOURCE: ELECTRICITY, 30.5 kW");
    EXPECT_EQ(v1.Text(26), "Heaters made of Incoloy\xAE 825. Semi-graphical LCD display.");
    EXPECT_EQ(v3.Text(26), "Heaters made of Titanium. Touch display.");
    EXPECT_EQ(v1.Text(5), "SHT40");  // heater units of 20 kg/h or more
    // 30 kg/h falls in EV_2 (20 to 40): production unit ROP0040, one tank.
    ExpectSlots(v1,
                {{50, "ROP0040"},
                 {51, 1},
                 {52, "RST0060"},
                 {58, "ROH08"},
                 {59, 1},
                 {68, 400},
                 {71, 31},
                 {72, "230V 1ph 50Hz"},
                 {73, 0.37},
                 {74, 450},
                 {77, 14},
                 {80, 0}},
                "osmosis");
    EXPECT_GT(v1.Num(86), 0);  // the production unit's listed price

    // The set's weight is part of the total weight.
    const double withSet = v1.Num(40);
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1}, {ISOTHERM_HUMIDIFICATIONLOAD, 30}}), 3);
    Row without(0);
    EXPECT_EQ(without.Text(50), "");
    EXPECT_NEAR(withSet - without.Num(40), 31 + 14, 1e-9);

    // 20 kg/h units (EV_1): a set at 460 V EU, none at voltage index 5.
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1},
                      {ISOTHERM_HUMIDIFICATIONLOAD, 20},
                      {ISOTHERM_REVERSEOSMOSIS, 1},
                      {ISOTHERM_VOLTAGE, 7}}),
              3);
    Row eu(2);
    EXPECT_EQ(eu.Text(50), "ROP0020");
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1},
                      {ISOTHERM_HUMIDIFICATIONLOAD, 20},
                      {ISOTHERM_REVERSEOSMOSIS, 1},
                      {ISOTHERM_VOLTAGE, 5}}),
              3);
    Row usa(2);
    EXPECT_EQ(usa.Text(0), "EV020HGLS2");
    EXPECT_EQ(usa.Text(50), "");
    EXPECT_EQ(usa.Num(86), 0);
}

// Distributor-only jobs: blanked slots, distributor weight, and a total
// made of the distributor price and the reverse-osmosis items.
TEST(SteamHumidifierJob, DistributorOnlyFetch) {
    CatalogueDir dir;
    ASSERT_EQ(RunJob({{ISOTHERM_ONLYDISTRIBUTOR, 1}}), 8);
    Row row(0);
    for (int k : {0, 5, 8, 11, 15, 36, 38}) EXPECT_EQ(row.Text(k), "") << k;
    for (int k : {1, 2, 6, 7, 9, 10, 12, 13, 16, 27, 28, 30, 32, 33, 34, 35, 37, 39, 41, 42, 43, 44, 45, 46, 48})
        EXPECT_EQ(row.Num(k), 0) << k;
    EXPECT_EQ(row.Text(47), "");
    ExpectSlots(row, {{3, "DL105V40SN"}, {4, 2}, {14, 45}, {31, 603}, {40, 5.82}, {29, 603}}, "distributor only");

    // Heater units with a reverse-osmosis set: the set's items count too.
    ASSERT_EQ(RunJob({{ISOTHERM_ONLYDISTRIBUTOR, 1},
                      {ISOTHERM_PRECISION, 1},
                      {ISOTHERM_HUMIDIFICATIONLOAD, 30},
                      {ISOTHERM_REVERSEOSMOSIS, 1}}),
              3);
    Row heater(0);
    double items = 0;
    for (int k = 86; k <= 94; ++k) items += heater.Num(k);
    EXPECT_GT(items, 0);
    EXPECT_NEAR(heater.Num(29), heater.Num(31) + items, 1e-9);
}

// With the distributor part only, slot 29 still holds the total: the
// distributor price.  1000 x 1000 mm, 5000 m3/h, 20 degC / 30 % to 20 degC /
// 50 %: one DL085V30SN per solution, listed at 261.
TEST(SteamHumidifierJob, DistributorOnlyTotalIsTheDistributorPrice) {
    CatalogueDir dir;
    Input in;
    in.v = quorvel_test::MakeRecord<QUORVEL_ISOTHERM_INPUT_SIZE>({
        {ISOTHERM_WIDTH, 1000},
        {ISOTHERM_HEIGHT, 1000},
        {ISOTHERM_LENGTH, 2000},
        {ISOTHERM_AIRVOLUME, 5000},
        {ISOTHERM_VOLTAGE, 6},
        {ISOTHERM_STEAMTUBELENGTH, 2},
        {ISOTHERM_ONLYDISTRIBUTOR, 1},
        {ISOTHERM_INTEMPERATURE, 20},
        {ISOTHERM_INRELHUMIDITY, 30},
        {ISOTHERM_OUTTEMPERATURE, 20},
        {ISOTHERM_OUTRELHUMIDITY, 50},
    });
    const int solutions = RunJob(in);
    ASSERT_EQ(solutions, 8);
    for (int k = 0; k < solutions; ++k) {
        const Row row(k);
        ASSERT_EQ(row.rc, 1);
        ExpectSlots(row, {{3, "DL085V30SN"}, {4, 1}, {31, 261}, {29, 261}, {27, 0}, {28, 0}, {30, 0}},
                    "distributor only");
    }
}

// Without a price list: the stored prices read -3 whatever the discount,
// the total is -3, and the lookups of the fetch show -2 (codes) or 0
// (empty texts).
TEST(SteamHumidifierJob, NoPriceList) {
    CatalogueDir dir(false);
    theEngine.m_dDiscount = 10;
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1}, {ISOTHERM_HUMIDIFICATIONLOAD, 30}, {ISOTHERM_REVERSEOSMOSIS, 1}}), 3);
    Row row(0);
    for (int k : {29, 30, 31, 32, 33, 34, 35, 43}) EXPECT_EQ(row.Num(k), -3) << k;
    EXPECT_EQ(row.Num(41), 0);
    EXPECT_EQ(row.Num(86), -2);  // ROP0040
    EXPECT_EQ(row.Num(88), 0);   // no second tank
    // The stored record keeps a zero start for the total.
    EXPECT_EQ(theEngine.m_arSteamResults[0].totalPrice, 0);
    EXPECT_EQ(theEngine.m_arSteamResults[0].humidifierPrice, -3);
}

// An unlisted water-load tube makes its price -2 whatever the quantity, and
// the total -2 with or without a discount.
TEST(SteamHumidifierJob, UnlistedWaterLoadTube) {
    CatalogueDir dir(true, "WLT06");
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 10}}), 8);
    Row row(0);
    EXPECT_EQ(row.Text(11), "WLT06");
    EXPECT_EQ(row.Num(34), -2);
    EXPECT_EQ(row.Num(29), -2);
    theEngine.m_dDiscount = 10;
    Row net(0);
    EXPECT_EQ(net.Num(34), -2);
    EXPECT_EQ(net.Num(29), -2);
}

// An unlisted additional component makes the Y connection price -2.
TEST(SteamHumidifierJob, UnlistedComponent) {
    CatalogueDir dir(true, "SHT30");
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 3}, {ISOTHERM_WIDTH, 250}, {ISOTHERM_VOLTAGE, 1}}), 8);
    Row row(0);
    EXPECT_EQ(row.Text(36), "SHT30");
    EXPECT_EQ(row.Num(35), -2);
    EXPECT_EQ(row.Num(41), -2);
    EXPECT_EQ(row.Num(29), -2);
}

// Units the catalogue does not offer stay as candidates, with "CONTACT
// TAVEX" and no units, distributors or tubes.
TEST(SteamHumidifierJob, UnavailableUnits) {
    CatalogueDir dir;
    // Heater units at a USA voltage: only variant 3 is offered.
    ASSERT_EQ(RunJob({{ISOTHERM_PRECISION, 1}, {ISOTHERM_VOLTAGE, 5}, {ISOTHERM_HUMIDIFICATIONLOAD, 20}}), 3);
    Row v1(0), v3(2);
    ExpectSlots(v1,
                {{0, "CONTACT TAVEX"},
                 {1, 0},
                 {2, 0},
                 {3, "CONTACT TAVEX"},
                 {4, 0},
                 {5, "-"},
                 {8, "-"},
                 {10, 0},
                 {11, "-"},
                 {13, 0},
                 {14, 0},
                 {19, ""},
                 {30, 0}},
                "unavailable");
    EXPECT_EQ(v3.Text(0), "EV020HGLS2");
    EXPECT_EQ(v3.Num(1), 1);
}

// Identical inlet and outlet air with a given load: no humidity gain, so
// the air temperature increase is 0.05.
TEST(SteamHumidifierJob, SameAirStates) {
    CatalogueDir dir;
    theEngine.m_dInletTemp = theEngine.m_dOutletTemp = 21;
    theEngine.m_dInletRH = theEngine.m_dOutletRH = 40;
    EXPECT_EQ(theEngine.GetHumidityRatioGain(), 0);
    ASSERT_EQ(RunJob({{ISOTHERM_HUMIDIFICATIONLOAD, 20}, {ISOTHERM_OUTTEMPERATURE, 20}, {ISOTHERM_OUTRELHUMIDITY, 30}}),
              8);
    Row row(0);
    EXPECT_NEAR(row.Num(95), 0.05, 1e-12);
}

// Dry inlet air at 20 degC, outlet 20 degC at 50 %: a gain of 0.0072624
// (0.622 x 1169.40 / (101325 - 1169.40)), so an increase of
// (-0.04 - 0.024 + 1.0627) x 150 x 0.0072624 + 0.05 = 1.13794 K, 1.14 in
// the row.
TEST(SteamHumidifierJob, AirTemperatureIncreaseOfAHumidityGain) {
    CatalogueDir dir;
    ASSERT_GT(RunJob({{ISOTHERM_INTEMPERATURE, 20},
                      {ISOTHERM_INRELHUMIDITY, 0},
                      {ISOTHERM_OUTTEMPERATURE, 20},
                      {ISOTHERM_OUTRELHUMIDITY, 50}}),
              0);
    EXPECT_NEAR(theEngine.GetHumidityRatioGain(), 0.0072624, 1e-7);
    EXPECT_NEAR(SteamAirTemperatureIncrease(theEngine), 1.13794, 1e-5);
    Row row(0);
    EXPECT_NEAR(row.Num(95), 1.14, 1e-12);
}

// Extreme inputs give an error number or finite results, never a NaN or
// an infinity.
TEST(SteamHumidifierJob, ExtremeInputsStayFinite) {
    CatalogueDir dir;
    const double big = std::numeric_limits<double>::max();
    const Input cases[] = {
        {{ISOTHERM_AIRVOLUME, big}},
        {{ISOTHERM_AIRVOLUME, big}, {ISOTHERM_HUMIDIFICATIONLOAD, 10}},
        {{ISOTHERM_WIDTH, 1e-300}, {ISOTHERM_HEIGHT, 1e-300}},
        {{ISOTHERM_WIDTH, 1e-300},
         {ISOTHERM_HEIGHT, 1e-300},
         {ISOTHERM_AIRVOLUME, 0},
         {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_AIRVOLUME, 0}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_INTEMPERATURE, 1e100}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_INTEMPERATURE, 1e300}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_OUTTEMPERATURE, -273.15}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_INRELHUMIDITY, 1e300}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_OUTRELHUMIDITY, -1e300}, {ISOTHERM_HUMIDIFICATIONLOAD, 5}},
        {{ISOTHERM_PRESSURE, -1}},
        {{ISOTHERM_PRESSURE, kNaN}},
        {{ISOTHERM_HUMIDIFICATIONLOAD, std::numeric_limits<double>::infinity()}},
        {{ISOTHERM_HUMIDIFICATIONLOAD, 1e-300}},
        {{ISOTHERM_STEAMTUBELENGTH, 1e9}},
        {{ISOTHERM_VOLTAGE, 1e9}},
        {{ISOTHERM_POWERSOURCE, 1},
         {ISOTHERM_VOLTAGE, 12},
         {ISOTHERM_WATERTYPE, 1},
         {ISOTHERM_HUMIDIFICATIONLOAD, 1440}},
        {{ISOTHERM_PRECISION, 1}, {ISOTHERM_VOLTAGE, 13}, {ISOTHERM_HUMIDIFICATIONLOAD, 1440}, {ISOTHERM_WIDTH, 100}},
    };
    for (const Input& in : cases) {
        const int rc = RunJob(in);
        for (int p = 0; p < rc; ++p) {
            Row row(p);
            for (int k = 0; k < 200; ++k) {
                if (row.v[k].vt == VT_R8) {
                    EXPECT_TRUE(std::isfinite(row.v[k].dblVal)) << "slot " << k;
                }
            }
        }
    }
}

// Every article code that the job composes or picks is in the sample price
// list (over the families, waters, voltages, a range of loads and widths,
// with and without reduced-length distributors).
TEST(SteamHumidifierJob, SampleCatalogueListsEveryCode) {
    CatalogueDir dir;
    std::set<std::string> missing;
    int stored = 0;
    for (double power : {0, 1})
        for (double precision : {0, 1})
            for (double water : {0, 1})
                for (int voltage = 0; voltage < 14; ++voltage)
                    for (double load : {1.0, 3.0, 7.0, 12.0, 25.0, 45.0, 70.0, 150.0, 400.0, 1440.0})
                        for (double width : {250, 900, 2100})
                            for (double reduced : {0, 1}) {
                                const Input in{{ISOTHERM_POWERSOURCE, power},       {ISOTHERM_PRECISION, precision},
                                               {ISOTHERM_WATERTYPE, water},         {ISOTHERM_VOLTAGE, voltage},
                                               {ISOTHERM_HUMIDIFICATIONLOAD, load}, {ISOTHERM_WIDTH, width},
                                               {ISOTHERM_REDUCEDLENGTH, reduced}};
                                if (RunJob(in) <= 0) continue;
                                stored += static_cast<int>(theEngine.m_arSteamResults.size());
                                for (const QVENModels& m : theEngine.m_arSteamResults) {
                                    for (const char* code : {m.code, m.yfilterftCode, m.yfilterinvertedCode,
                                                             m.yfilterdropftCode, m.yfilterdropCode, m.inletkitCode,
                                                             m.inletkit1Code, m.inletkit2Code, m.interceptvalveCode}) {
                                        const std::string text(code);
                                        if (text == "-" || text == "INCLUDED") continue;
                                        if (theEngine.GetPrice(text) == kPriceNotListed) missing.insert(text);
                                    }
                                }
                            }
    EXPECT_GT(stored, 10000);
    EXPECT_TRUE(missing.empty()) << *missing.begin() << " and " << missing.size() - 1 << " more";
}
