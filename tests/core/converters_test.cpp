/*
 * Checks the converters that copy a caller's array of doubles into CSelectionEngine fields before
 * a calculation. Integer fields are truncated toward zero, as TruncateToInt and TruncateToShort
 * show, and lengths are turned from millimetres to metres. Some fields are held to their allowed
 * values, and the log fields set the engine's m_bTrace and the global g_bTraceLog differently for
 * each product converter. Each test fills an input array indexed by the product's named constants,
 * runs one converter, and reads the engine fields back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/input_converters.h"
#include "quorvel.h"

// Values outside the 32-bit range, NaN and infinities all give INT32_MIN. The short form keeps the
// low 16 bits of the 32-bit result: 70000 is 0x11170, whose low half 0x1170 is 4464, and
// 2147483647 is 0x7fffffff, whose low half reads as -1.
TEST(Truncation, IntegerFieldsTruncateTowardZero) {
    struct Case {
        double in;
        int32_t asInt;
        short asShort;
    };
    const Case cases[] = {
        {2.9, 2, 2},
        {-1.5, -1, -1},
        {-0.5, 0, 0},
        {70000, 70000, 4464},
        {2147483647.9, 2147483647, -1},
        {-2147483648.9, INT32_MIN, 0},
        {2147483648.0, INT32_MIN, 0},
        {-2147483649.0, INT32_MIN, 0},
        {NAN, INT32_MIN, 0},
        {INFINITY, INT32_MIN, 0},
        {-1e300, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToInt(c.in), c.asInt) << c.in;
        EXPECT_EQ(TruncateToShort(c.in), c.asShort) << c.in;
    }
}

TEST(InitVarJobHum, CopiesEveryFieldAndLimitsTheListedOnes) {
    CSelectionEngine e;
    double in[QUORVEL_JOBHUM_INPUT_SIZE];
    // Each input is 1000 + its index + 0.7, so a field's value shows which slot it came from and
    // the .7 shows whether it was truncated.
    for (int k = 0; k < QUORVEL_JOBHUM_INPUT_SIZE; ++k) in[k] = 1000 + k + 0.7;
    in[JOBHUM_MARKET] = 2;                // outside its list
    in[JOBHUM_MANIFOLDARRANGEMENT] = -1;  // outside its list
    in[JOBHUM_EDITION] = 11;              // edition carries the trace mode
    in[JOBHUM_REVERSEOSMOSIS] = 1;
    e.m_bTrace = 0;
    // Integer fields lose the .7 (1006.7 becomes 1006). The duct length in slot 3 is divided by
    // 1000: 1003.7 becomes 1.0037.
    EXPECT_EQ(InitVarJobHum(e, in), 0);
    EXPECT_EQ(e.m_dWidth, 1000.7);
    EXPECT_EQ(e.m_dHeight, 1001.7);
    EXPECT_EQ(e.m_dAirFlow, 1002.7);
    EXPECT_DOUBLE_EQ(e.m_dLength, 1.0037);
    EXPECT_EQ(e.m_dPressure, 1004.7);
    EXPECT_EQ(e.m_dOverlap, 1005.7);
    EXPECT_EQ(e.m_nNozzleType, 1006);
    EXPECT_EQ(e.m_nCircuits, 1007);
    EXPECT_EQ(e.m_nFrameType, 1008);
    EXPECT_EQ(e.m_nPumpType, 1009);
    EXPECT_EQ(e.m_nConnectionSide, 1010);
    EXPECT_EQ(e.m_dInletTemp, 1011.7);
    EXPECT_EQ(e.m_dInletRH, 1012.7);
    EXPECT_EQ(e.m_dOutletTemp, 1013.7);
    EXPECT_EQ(e.m_dOutletRH, 1014.7);
    EXPECT_EQ(e.m_nEliminatorType, 1015);
    EXPECT_EQ(e.m_nMarket, 0);
    EXPECT_EQ(e.m_dLoad, 1017.7);
    EXPECT_EQ(e.m_nManifoldLayout, 0);
    EXPECT_EQ(e.m_nEdition, 11);
    EXPECT_EQ(e.m_nReverseOsmosis, 1);

    struct Limited {
        double market;
        int expectMarket;
        double layout;
        int expectLayout;
    };
    // Limits are applied after truncation. Market keeps 1 (1.9 gives 1) and turns -1, 2 and NaN
    // into 0. Layout keeps 1 and 2 (2.5 gives 2) and turns -1 and 3 into 0.
    for (const Limited& c :
         {Limited{1, 1, 1, 1}, Limited{-1, 0, 2, 2}, Limited{1.9, 1, 3, 0}, Limited{NAN, 0, 2.5, 2}}) {
        in[JOBHUM_MARKET] = c.market;
        in[JOBHUM_MANIFOLDARRANGEMENT] = c.layout;
        InitVarJobHum(e, in);
        EXPECT_EQ(e.m_nMarket, c.expectMarket);
        EXPECT_EQ(e.m_nManifoldLayout, c.expectLayout);
    }
}

// 2500 mm becomes 2.5 m, and 0 stays 0.
TEST(InitVarJobHum, LengthsInMetres) {
    CSelectionEngine e;
    double in[QUORVEL_JOBHUM_INPUT_SIZE] = {};
    in[JOBHUM_DUCTLENGTH] = 2500;
    InitVarJobHum(e, in);
    EXPECT_EQ(e.m_dLength, 2.5);
    in[JOBHUM_DUCTLENGTH] = 0;
    InitVarJobHum(e, in);
    EXPECT_EQ(e.m_dLength, 0);
}

// The steam control is read as a short, so 65535 is -1 and 65541 is 5. A control of 0 or below
// becomes 1 only when power source, precision and water type are all 0; otherwise it is kept, as
// (0, 0, 1, 0) giving 0 shows.
TEST(InitVarIsotherm, SteamControlFixUp) {
    struct Case {
        double power, precision, water, control;
        short expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1},  {0, 0, 1, 0, 0}, {0, 1, 0, 0, 0},     {1, 0, 0, 0, 0},         {0, 0, 0, 2, 2},
        {0, 0, 0, -3, 1}, {0, 0, 2, 1, 1}, {0, 0, 0, 65535, 1}, {0, 0, 0, 65536 + 5, 5},
    };
    for (const Case& c : cases) {
        CSelectionEngine e;
        double in[QUORVEL_ISOTHERM_INPUT_SIZE] = {};
        in[ISOTHERM_POWERSOURCE] = c.power;
        in[ISOTHERM_PRECISION] = c.precision;
        in[ISOTHERM_WATERTYPE] = c.water;
        in[ISOTHERM_STEAMCONTROL] = c.control;
        e.InitVarIsotherm(in);
        EXPECT_EQ(e.m_nSteamControl, c.expected) << c.power << c.precision << c.water << c.control;
    }
}

// m_bTrace is set only when the log field is exactly 1, so 1.0000001 clears it. This converter
// does not touch g_bTraceLog.
TEST(InitVarIsotherm, FieldsAndLogSwitch) {
    CSelectionEngine e;
    double in[QUORVEL_ISOTHERM_INPUT_SIZE] = {};
    in[ISOTHERM_WIDTH] = 900;
    in[ISOTHERM_HEIGHT] = 600;
    in[ISOTHERM_LENGTH] = 1500;
    in[ISOTHERM_PRESSURE] = 0;
    in[ISOTHERM_AIRVOLUME] = 3000;
    in[ISOTHERM_VOLTAGE] = 13;
    in[ISOTHERM_STEAMTUBELENGTH] = 3;
    in[ISOTHERM_REVERSEOSMOSIS] = 1;
    in[ISOTHERM_ONLYDISTRIBUTOR] = 1;
    in[ISOTHERM_REDUCEDLENGTH] = 1;
    in[ISOTHERM_INTEMPERATURE] = 15;
    in[ISOTHERM_INRELHUMIDITY] = 30;
    in[ISOTHERM_OUTTEMPERATURE] = 22;
    in[ISOTHERM_OUTRELHUMIDITY] = 50;
    in[ISOTHERM_HUMIDIFICATIONLOAD] = 12.5;
    in[ISOTHERM_LOG] = 1;
    g_bTraceLog = 1;
    e.InitVarIsotherm(in);
    EXPECT_EQ(e.m_bTrace, 1);
    EXPECT_EQ(g_bTraceLog, 1);  // left alone by this converter
    EXPECT_EQ(e.m_dWidth, 900);
    EXPECT_EQ(e.m_dHeight, 600);
    EXPECT_EQ(e.m_dLength, 1.5);
    EXPECT_EQ(e.m_dAirFlow, 3000);
    EXPECT_EQ(e.m_nVoltage, 13);
    EXPECT_EQ(e.m_nSteamTubeLength, 3);
    EXPECT_EQ(e.m_nReverseOsmosis, 1);
    EXPECT_EQ(e.m_nOnlyDistributor, 1);
    EXPECT_EQ(e.m_nReducedLength, 1);
    EXPECT_EQ(e.m_dInletTemp, 15);
    EXPECT_EQ(e.m_dInletRH, 30);
    EXPECT_EQ(e.m_dOutletTemp, 22);
    EXPECT_EQ(e.m_dOutletRH, 50);
    EXPECT_EQ(e.m_dLoad, 12.5);
    in[ISOTHERM_LOG] = 1.0000001;
    e.InitVarIsotherm(in);
    EXPECT_EQ(e.m_bTrace, 0);
}

// A log field of 21 sets g_bTraceLog and clears m_bTrace. The IEC width is copied as is to
// m_dWidth2 and also truncated into m_nSteamTubeLength, so -250.8 gives -250. The two lengths are
// converted to metres; 1.2 is compared within a few units in the last place.
TEST(InitVarRivalume, SectionsAccessoriesAndLogSwitches) {
    CSelectionEngine e;
    e.m_nSupportStructure = 1;  // an ultrasonic field: left alone
    e.m_nMarket = 1;            // written only by the atomiser converter
    double in[QUORVEL_RIVALUME_INPUT_SIZE] = {};
    in[RIVALUME_WIDTH] = 2000;
    in[RIVALUME_LENGTH] = 3000;
    in[RIVALUME_IECWIDTH] = -250.8;
    in[RIVALUME_IECLENGTH] = 1200;
    in[RIVALUME_IECAIRVOLUME] = 9000;
    in[RIVALUME_RACKTYPE] = 2;
    in[RIVALUME_FREQUENCY] = 1;
    in[RIVALUME_HUMIDIFICATIONLOAD] = 40;
    in[RIVALUME_IECHUMIDIFICATIONLOAD] = 20;
    in[RIVALUME_LOG] = 21;
    // The eight accessories, RIVALUME_PRESSUREMETER to RIVALUME_GASKETKIT.
    for (int k = 0; k < 8; ++k) in[RIVALUME_PRESSUREMETER + k] = k + 1;
    in[RIVALUME_REVERSEOSMOSIS] = 1;
    e.InitVarRivalume(in);
    EXPECT_EQ(e.m_bTrace, 0);
    EXPECT_EQ(g_bTraceLog, 1);
    EXPECT_EQ(e.m_dWidth, 2000);
    EXPECT_EQ(e.m_dLength, 3.0);
    EXPECT_EQ(e.m_dWidth2, -250.8);
    EXPECT_EQ(e.m_nSteamTubeLength, -250);
    EXPECT_DOUBLE_EQ(e.m_dLength2, 1.2);
    EXPECT_EQ(e.m_dAirFlow2, 9000);
    EXPECT_EQ(e.m_nRackType, 2);
    EXPECT_EQ(e.m_nFrequency, 1);
    EXPECT_EQ(e.m_dLoad, 40);
    EXPECT_EQ(e.m_dLoad2, 20);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(e.m_nAccessories[k], k + 1);
    EXPECT_EQ(e.m_nReverseOsmosis, 1);
    EXPECT_EQ(e.m_nSupportStructure, 1);
    EXPECT_EQ(e.m_nMarket, 1);
}

// With a log field of 1 this converter sets m_bTrace and clears g_bTraceLog, unlike the Isotherm
// converter, which leaves g_bTraceLog alone. The drop separator value goes unchanged into
// m_nSeparatorMaterial, -1 included.
TEST(InitVarVibralune, FieldsAndLogSwitches) {
    CSelectionEngine e;
    double in[QUORVEL_VIBRALUNE_INPUT_SIZE] = {};
    in[VIBRALUNE_LENGTH] = 800;
    in[VIBRALUNE_VOLTAGE] = 1;
    in[VIBRALUNE_SUPPORTSTRUCTURE] = 1;
    in[VIBRALUNE_DROPSEPARATOR] = -1;
    in[VIBRALUNE_HUMIDIFICATIONLOAD] = 8;
    in[VIBRALUNE_REVERSEOSMOSIS] = 1;
    in[VIBRALUNE_MODULESPACING] = 450;
    in[VIBRALUNE_SIDEMARGIN] = 100;
    in[VIBRALUNE_ROWSPACING] = 300;
    in[VIBRALUNE_LOG] = 1;
    g_bTraceLog = 1;
    e.InitVarVibralune(in);
    EXPECT_EQ(e.m_bTrace, 1);
    EXPECT_EQ(g_bTraceLog, 0);
    EXPECT_EQ(e.m_dLength, 0.8);
    EXPECT_EQ(e.m_nVoltage, 1);
    EXPECT_EQ(e.m_nSupportStructure, 1);
    EXPECT_EQ(e.m_nSeparatorMaterial, -1);
    EXPECT_EQ(e.m_dLoad, 8);
    EXPECT_EQ(e.m_nModuleSpacing, 450);
    EXPECT_EQ(e.m_nSideMargin, 100);
    EXPECT_EQ(e.m_nRowSpacing, 300);
}
