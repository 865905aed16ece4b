// The ultrasonic selection through ClVibralune on the sample catalogue: its
// checks, the searches and the choice, one whole job worked out by hand,
// prices, the operating limits of the separator and the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/rounding.h"
#include "platform/system.h"
#include "support/work_measures.h"
#include "tests/adiabatic/ultrasonic_test_support.h"

namespace {

using namespace ultrasonic_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Efficiency of the evaporation model for the record's air states and
// chamber (the model is tested on its own).
double ModelEfficiency(const Input& in) {
    CSelectionEngine model;
    double load = 0, mass = 0;
    const double p = in.v[VIBRALUNE_PRESSURE] == 0 ? 1.013 : in.v[VIBRALUNE_PRESSURE];
    return model.GetEvaporationEfficiency(in.v[VIBRALUNE_INTEMPERATURE], in.v[VIBRALUNE_INRELHUMIDITY], p,
                                          in.v[VIBRALUNE_AIRVOLUME], in.v[VIBRALUNE_OUTTEMPERATURE],
                                          in.v[VIBRALUNE_OUTRELHUMIDITY], load, mass, in.v[VIBRALUNE_WIDTH],
                                          in.v[VIBRALUNE_HEIGHT], false, false, true, in.v[VIBRALUNE_LENGTH] / 1000);
}

// The record with the load that makes the job spray `water` kg/h.
Input WithWater(Input in, double water) {
    in.Set(VIBRALUNE_HUMIDIFICATIONLOAD, water * ModelEfficiency(in));
    return in;
}

const resultVibralune& Winner() { return theEngine.m_arVibraluneResult.at(0); }

bool HasCandidate(unsigned char mark, long long units, long long tenths) {
    for (const resultVibralune& c : theEngine.m_arVibraluneCandidates)
        if (c.mixedSizes == mark && c.Units() == units && c.CapacityTenths() == tenths) return true;
    return false;
}

TEST(UltrasonicJob, ChecksInOrder) {
    CatalogueDir dir;
    struct Case {
        const char* what;
        Input in;
        short error;
    };
    // Both sizes negative pass the speed check and stop at check 2: a case
    // ending with 2 shows that every earlier check passed.
    auto sizesNegative = [](Input in) { return in.Set(VIBRALUNE_WIDTH, -1).Set(VIBRALUNE_HEIGHT, -1); };
    const Case cases[] = {
        {"valid record", Input(), 0},
        {"voltage 2 first",
         Input()
             .Set(VIBRALUNE_VOLTAGE, 2)
             .Set(VIBRALUNE_SUPPORTSTRUCTURE, 2)
             .Set(VIBRALUNE_DROPSEPARATOR, -2)
             .Set(VIBRALUNE_AIRVOLUME, -1),
         3},
        {"voltage -1", Input().Set(VIBRALUNE_VOLTAGE, -1), 3},
        {"voltage 1.9 is 1", sizesNegative(Input().Set(VIBRALUNE_VOLTAGE, 1.9)), 2},
        {"structure 2", Input().Set(VIBRALUNE_SUPPORTSTRUCTURE, 2).Set(VIBRALUNE_DROPSEPARATOR, -2), 4},
        {"structure -1", Input().Set(VIBRALUNE_SUPPORTSTRUCTURE, -1), 4},
        {"separator -2", Input().Set(VIBRALUNE_DROPSEPARATOR, -2).Set(VIBRALUNE_AIRVOLUME, -1), 5},
        {"separator 2", Input().Set(VIBRALUNE_DROPSEPARATOR, 2), 5},
        {"separator 1 passes", sizesNegative(Input().Set(VIBRALUNE_DROPSEPARATOR, 1)), 2},
        {"flow negative", Input().Set(VIBRALUNE_AIRVOLUME, -1), 31},
        {"width negative: speed negative", Input().Set(VIBRALUNE_WIDTH, -1), 31},
        {"height -5: speed negative", Input().Set(VIBRALUNE_HEIGHT, -5), 31},
        {"flow NaN", Input().Set(VIBRALUNE_AIRVOLUME, kNaN), 31},
        {"flow beyond any speed", Input().Set(VIBRALUNE_AIRVOLUME, 1e300).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5), 31},
        {"pressure negative", Input().Set(VIBRALUNE_PRESSURE, -1), 31},
        {"outlet RH 98 passes", sizesNegative(Input().Set(VIBRALUNE_OUTRELHUMIDITY, 98)), 2},
        {"outlet RH 98.01", Input().Set(VIBRALUNE_OUTRELHUMIDITY, 98.01), 31},
        {"outlet RH 100", Input().Set(VIBRALUNE_OUTRELHUMIDITY, 100), 31},
        {"inlet RH -0.01", Input().Set(VIBRALUNE_INRELHUMIDITY, -0.01), 31},
        {"outlet drier than inlet", Input().Set(VIBRALUNE_OUTRELHUMIDITY, 10), 31},
        {"humidity not checked with a load",
         sizesNegative(Input().Set(VIBRALUNE_OUTRELHUMIDITY, 100).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5)), 2},
        {"inlet 0 C passes",
         sizesNegative(Input().Set(VIBRALUNE_INTEMPERATURE, 0).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5)), 2},
        {"inlet below 0 C", Input().Set(VIBRALUNE_INTEMPERATURE, -0.01).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5), 31},
        {"outlet 100 C passes",
         sizesNegative(Input().Set(VIBRALUNE_OUTTEMPERATURE, 100).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5)), 2},
        {"outlet above 100 C", Input().Set(VIBRALUNE_OUTTEMPERATURE, 100.01).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5), 31},
        {"inlet temperature NaN", Input().Set(VIBRALUNE_INTEMPERATURE, kNaN).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 5), 31},
        {"sizes negative", sizesNegative(Input()), 2},
        {"width 0", Input().Set(VIBRALUNE_WIDTH, 0), 2},
        {"height 0", Input().Set(VIBRALUNE_HEIGHT, 0).Set(VIBRALUNE_AIRVOLUME, 0), 2},
        {"width NaN", Input().Set(VIBRALUNE_WIDTH, kNaN), 2},
        {"height infinite", Input().Set(VIBRALUNE_HEIGHT, kInf), 2},
        {"no flow, no load", Input().Set(VIBRALUNE_AIRVOLUME, 0), 1},
        {"no flow, negative load", Input().Set(VIBRALUNE_AIRVOLUME, 0).Set(VIBRALUNE_HUMIDIFICATIONLOAD, -3), 1},
        {"load NaN", Input().Set(VIBRALUNE_HUMIDIFICATIONLOAD, kNaN), 1},
        {"load infinite", Input().Set(VIBRALUNE_HUMIDIFICATIONLOAD, kInf), 1},
    };
    for (const Case& c : cases) {
        theEngine.m_nError = -1;
        ClVibralune(c.in.v);
        EXPECT_EQ(theEngine.m_nError, c.error) << c.what;
    }

    // An air pressure of 0 is taken as 1.013 bar.
    ClVibralune(Input().v);
    EXPECT_EQ(theEngine.m_dPressure, 1.013);
}

TEST(UltrasonicJob, FailedCheckKeepsThePreviousResult) {
    CatalogueDir dir;
    theEngine.m_arVibraluneResult.clear();  // as in a new process
    // No result stored yet: -99 before the error number.
    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_VOLTAGE, 2).v), -99);
    EXPECT_EQ(theEngine.m_nError, 3);

    ASSERT_EQ(ClVibralune(Input().v), 1);
    const std::string code = Winner().combinations[0].code;
    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_WIDTH, 0).v), -2);
    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_OUTRELHUMIDITY, 99).v), -31);
    const Row row(0);
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.Text(23), code);
}

// A job past its checks replaces the stored result even when no
// combination fits: a 50 x 50 mm chamber takes no unit, so the earlier
// result is gone and the job answers -99 with no error number; until a job
// stores a result again, a job that stops at a check answers -99 too.
TEST(UltrasonicJob, NoFittingCombinationEmptiesTheStore) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(Input().v), 1);
    ASSERT_EQ(Row(0).result, 1);

    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_WIDTH, 50).Set(VIBRALUNE_HEIGHT, 50).v), -99);
    EXPECT_EQ(theEngine.m_nError, 0);
    EXPECT_TRUE(theEngine.m_arVibraluneResult.empty());
    const Row none(0);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.Empty(0));

    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_VOLTAGE, 2).v), -99);
    EXPECT_EQ(theEngine.m_nError, 3);
    ASSERT_EQ(ClVibralune(Input().v), 1);
    EXPECT_EQ(ClVibralune(Input().Set(VIBRALUNE_VOLTAGE, 2).v), -3);
}

// 2000 x 1600 mm, 1.8 m, 9000 m3/h from 26 C 20 % to 18 C 55 %; support
// structure, glass-fibre separator, reverse osmosis.
Input RealisticChamber() {
    return Input()
        .Set(VIBRALUNE_WIDTH, 2000)
        .Set(VIBRALUNE_HEIGHT, 1600)
        .Set(VIBRALUNE_LENGTH, 1800)
        .Set(VIBRALUNE_PRESSURE, 1.013)
        .Set(VIBRALUNE_AIRVOLUME, 9000)
        .Set(VIBRALUNE_INTEMPERATURE, 26)
        .Set(VIBRALUNE_INRELHUMIDITY, 20)
        .Set(VIBRALUNE_OUTTEMPERATURE, 18)
        .Set(VIBRALUNE_OUTRELHUMIDITY, 55)
        .Set(VIBRALUNE_SUPPORTSTRUCTURE, 1)
        .Set(VIBRALUNE_DROPSEPARATOR, 0)
        .Set(VIBRALUNE_REVERSEOSMOSIS, 1);
}

TEST(UltrasonicJob, WholeJobWorkedByHand) {
    CatalogueDir dir;
    const Input in = RealisticChamber();
    ASSERT_EQ(ClVibralune(in.v), 1);
    EXPECT_EQ(theEngine.m_nError, 0);
    const resultVibralune& r = Winner();

    // x_out 7.078628729086231, x_in 4.1742606777386655 g/kg;
    // load = 2938425 / (291.15 x 8313.6) x (dx x 9000 / 1000) / (x_out / 1000 x 1.6078 + 1).
    EXPECT_NEAR(theEngine.m_dDeltaX, 7.078628729086231 - 4.1742606777386655, 1e-12);
    EXPECT_NEAR(r.load, 31.37531192316561, 1e-10);
    const double e = ModelEfficiency(in);
    ASSERT_GE(e, 0.87);  // 34.4 kg/h of water: two 18 kg/h units
    EXPECT_EQ(r.efficiency, e);
    EXPECT_DOUBLE_EQ(r.water, r.load / e);

    // Search 1, size 5: R = 2, one unit per row in two rows (two side by
    // side need 2 x 1074 + 200 + 2 x 80 > 2000).
    EXPECT_EQ(r.mixedSizes, 0);
    ASSERT_EQ(r.combinations.size(), 1u);
    const VibraluneCombination& g = r.combinations[0];
    EXPECT_EQ(g.sizeIndex, 5);
    EXPECT_STREQ(g.code, "UV18SC0000");
    EXPECT_EQ(g.qty, 2);
    EXPECT_EQ(g.perRow, 1);
    EXPECT_EQ(g.rows, 2);
    EXPECT_DOUBLE_EQ(g.price, 2 * 7480.0);
    // Structure: height class 2 (1600 mm), two rows; one per unit across.
    EXPECT_STREQ(g.structureCode, "SU18T02200");
    EXPECT_EQ(g.structureQty, 1);
    EXPECT_EQ(g.structureLength, 1138);
    EXPECT_EQ(g.structureHeight, 1000);
    EXPECT_EQ(g.structureWeight, 11.05);
    EXPECT_DOUBLE_EQ(g.structurePrice, 398.88);
    // U = 2: W = 1 Marvet unit, A = 1 orvan unit, one board.
    EXPECT_EQ(g.marvetQty, 1);
    EXPECT_DOUBLE_EQ(g.marvetPrice, 1420);
    EXPECT_EQ(g.marvetLength, 560);
    EXPECT_EQ(g.orvanQty, 1);
    EXPECT_STREQ(g.orvanCode, "UE18SE0000");
    EXPECT_DOUBLE_EQ(g.orvanPrice, 910);
    EXPECT_EQ(g.boardQty, 1);
    EXPECT_DOUBLE_EQ(g.boardPrice, 385);
    // Reverse osmosis for 34.4 kg/h: the UV_2 range (20, 40].
    EXPECT_STREQ(g.osmosi.name, "UV_2");
    EXPECT_STREQ(g.osmosi.items[0].code, "ROP0040");
    EXPECT_DOUBLE_EQ(g.osmosi.items[0].price, 2240);
    EXPECT_EQ(g.osmosi.items[4].qty, 10);
    EXPECT_DOUBLE_EQ(g.osmosi.items[4].price, 32);
    EXPECT_EQ(g.osmosi.items[2].price, 0);  // no second tank
    // One unit across: no double brackets.
    EXPECT_EQ(r.bracketsQty, 0);
    EXPECT_STREQ(r.bracketsCode, "");
    // Separator: 18 C, 55 % <= 60 %, e >= 0.85; v = 0.78125 m/s.
    EXPECT_EQ(theEngine.m_nEliminatorType, 0);
    EXPECT_STREQ(r.separatorCode, "DSFRAM1209");
    EXPECT_EQ(r.separatorQty, 1);
    EXPECT_DOUBLE_EQ(r.separatorPrice, 236.5);
    EXPECT_EQ(r.separatorLength, 1888);
    EXPECT_EQ(r.separatorHeight, 1478);
    EXPECT_EQ(r.separatorPressureDrop, 15);  // 9.07 Pa, floor 10, x 1.5
    EXPECT_EQ(r.moduleQty44, 3);
    EXPECT_EQ(r.moduleQty45, 3);
    EXPECT_DOUBLE_EQ(r.modulePrice44, 3 * 117.82);
    EXPECT_DOUBLE_EQ(r.modulePrice45, 3 * 136.64);

    const Row row(0);
    EXPECT_EQ(row.Num(0), 31.38);
    EXPECT_EQ(row.Num(2), RoundTo(r.load / e, 2));
    EXPECT_EQ(row.Num(3), 36);
    EXPECT_EQ(row.Num(19), 2300);
    EXPECT_EQ(row.Num(20), 9.4);
    EXPECT_EQ(row.Text(36), "DSFRAM1209");
    EXPECT_EQ(row.Text(53), "DSMOD44002");
    // 398.88 + 1420 + 910 + 385 + 14960 + 353.46 + 409.92 + 236.5
    // + 2240 + 640 + 48.5 + 32 + 8.2 + 310 + 390
    EXPECT_NEAR(row.Num(59), 22742.46, 1e-9);
    EXPECT_EQ(Row(1).result, 0);

    theEngine.m_dDiscount = 10;
    const Row net(0);
    EXPECT_NEAR(net.Num(59), 20468.214, 1e-9);
    EXPECT_DOUBLE_EQ(net.Num(65), 13464);
    EXPECT_DOUBLE_EQ(net.Num(64), 346.5);
}

TEST(UltrasonicJob, LowVoltageHasNoReverseOsmosis) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(RealisticChamber().Set(VIBRALUNE_VOLTAGE, 1).v), 1);
    const VibraluneCombination& g = Winner().combinations.at(0);
    EXPECT_STREQ(g.supply, "110/1/60");
    EXPECT_EQ(g.current, 10);
    EXPECT_STREQ(g.marvetCode, "UE18M10000");
    EXPECT_DOUBLE_EQ(g.marvetPrice, 1480);
    EXPECT_DOUBLE_EQ(g.orvanPrice, 970);
    EXPECT_STREQ(g.osmosi.name, "");
    EXPECT_STREQ(g.osmosi.items[0].code, "");
    EXPECT_NEAR(Row(0).Num(59), 398.88 + 1480 + 970 + 385 + 14960 + 353.46 + 409.92 + 236.5, 1e-9);
}

TEST(UltrasonicJob, SingleUnitEndsTheEqualUnitSearch) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(WithWater(Input(), 2.0).v), 1);
    const resultVibralune& r = Winner();
    EXPECT_EQ(r.mixedSizes, 0);
    ASSERT_EQ(r.combinations.size(), 1u);
    EXPECT_EQ(r.combinations[0].sizeIndex, 0);
    EXPECT_EQ(r.combinations[0].qty, 1);
    bool mixed = false;
    for (const resultVibralune& c : theEngine.m_arVibraluneCandidates) {
        if (c.mixedSizes == 0) {
            EXPECT_EQ(c.combinations.at(0).sizeIndex, 0);  // larger sizes not tried
        }
        mixed = mixed || c.mixedSizes == 1;
        EXPECT_GE(c.Units(), 1);
    }
    EXPECT_TRUE(mixed);
    // One unit: the Marvet edition alone, no orvan unit, no board.
    const VibraluneCombination& g = r.combinations[0];
    EXPECT_EQ(g.marvetQty, 1);
    EXPECT_DOUBLE_EQ(g.marvetPrice, 980);
    EXPECT_STREQ(g.orvanCode, "");
    EXPECT_EQ(g.orvanQty, 0);
    EXPECT_STREQ(g.boardCode, "");
    EXPECT_EQ(g.boardQty, 0);
}

// 18.5 kg/h: two units of 9.6 (search 1) tie with 4.8 + 14.4 (search 2).
TEST(UltrasonicJob, EqualUnitGridWinsATie) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(WithWater(Input(), 18.5).v), 1);
    EXPECT_EQ(Winner().mixedSizes, 0);
    EXPECT_EQ(Winner().combinations.at(0).sizeIndex, 3);
    EXPECT_EQ(Winner().combinations.at(0).qty, 2);
    EXPECT_TRUE(HasCandidate(1, 2, 192));
}

// 29.3 kg/h in the 1500 x 1500 mm chamber (spacings 60 / 40 / 70): every
// fitting candidate of the three searches, in the order they are added.
// Columns hold at most three units (120 + 4 x 310 + 3 x 70 = 1570 > 1500);
// no pair of search 2 fits across.  Groups are (size, per row, rows, units).
TEST(UltrasonicJob, CandidatesOfTheThreeSearches) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(WithWater(Input(), 29.3).v), 1);
    using Group = std::array<int, 4>;
    struct Expected {
        unsigned char mark;
        std::vector<Group> groups;
    };
    const Expected expected[] = {
        // Search 1: grids of equal units.
        {0, {{1, 3, 3, 7}}},
        {0, {{2, 2, 3, 5}}},
        {0, {{3, 2, 2, 4}}},
        {0, {{4, 1, 3, 3}}},
        {0, {{5, 1, 2, 2}}},
        // Search 3, pass 1: sizes l, l + 1, ...
        {1, {{0, 1, 3, 3}, {1, 1, 3, 3}, {2, 1, 2, 2}}},
        {1, {{1, 1, 3, 3}, {2, 1, 3, 3}}},
        {1, {{2, 1, 3, 3}, {3, 1, 1, 1}}},
        {1, {{4, 1, 3, 3}}},
        {1, {{5, 1, 2, 2}}},
        // Pass 2: size l, then rising from size 0; a second column always.
        {1, {{0, 1, 3, 3}, {1, 1, 3, 3}, {2, 1, 2, 2}}},
        {1, {{1, 1, 3, 3}, {0, 1, 3, 3}, {2, 1, 2, 2}}},
        {1, {{2, 1, 3, 3}, {0, 1, 3, 3}, {1, 1, 1, 1}}},
        {1, {{3, 1, 3, 3}, {0, 1, 1, 1}}},
        {1, {{4, 1, 3, 3}, {0, 1, 1, 1}}},
    };
    const std::vector<resultVibralune>& found = theEngine.m_arVibraluneCandidates;
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t c = 0; c < found.size(); ++c) {
        EXPECT_EQ(found[c].mixedSizes, expected[c].mark) << "candidate " << c;
        std::vector<Group> groups;
        for (const VibraluneCombination& g : found[c].combinations)
            groups.push_back({g.sizeIndex, g.perRow, g.rows, g.qty});
        EXPECT_EQ(groups, expected[c].groups) << "candidate " << c;
    }
    // Two units of 18 kg/h from search 1 and from pass 1 tie: the first stays.
    EXPECT_EQ(Winner().mixedSizes, 0);
    EXPECT_EQ(Winner().combinations.at(0).rows, 2);
}

// 40 kg/h under a 500 mm ceiling, 3000 mm wide: one row only; 4.8 + 18 + 18
// (40.8, search 2) beats three 14.4 units (43.2).  U = 3: W = 1 Marvet unit,
// A = 2 orvan units; X is cleared (row 1 has q_0 units).  Row 0 takes the
// Marvet unit and keeps the board, row 1 takes both orvan units, and row 2
// (A = 0 from there on) ends with neither edition unit nor board.
TEST(UltrasonicJob, EditionUnitsOverThreeRows) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(WithWater(Input().Set(VIBRALUNE_WIDTH, 3000).Set(VIBRALUNE_HEIGHT, 500), 40).v), 3);
    const std::vector<VibraluneCombination>& rows = Winner().combinations;
    EXPECT_EQ(rows[0].sizeIndex, 1);
    EXPECT_EQ(rows[1].sizeIndex, 5);
    EXPECT_EQ(rows[2].sizeIndex, 5);

    EXPECT_STREQ(rows[0].marvetCode, "UE05ME0000");
    EXPECT_EQ(rows[0].marvetQty, 1);
    EXPECT_DOUBLE_EQ(rows[0].marvetPrice, 980);
    EXPECT_STREQ(rows[0].boardCode, "UVCTRLB001");
    EXPECT_EQ(rows[0].boardQty, 1);
    EXPECT_STREQ(rows[0].orvanCode, "");
    EXPECT_EQ(rows[0].orvanQty, 0);

    EXPECT_STREQ(rows[1].orvanCode, "UE18SE0000");
    EXPECT_EQ(rows[1].orvanQty, 2);
    EXPECT_DOUBLE_EQ(rows[1].orvanPrice, 1820);
    EXPECT_STREQ(rows[1].marvetCode, "");
    EXPECT_STREQ(rows[1].boardCode, "");

    for (const char* code : {rows[2].marvetCode, rows[2].orvanCode, rows[2].boardCode}) EXPECT_STREQ(code, "");
    EXPECT_EQ(rows[2].marvetQty + rows[2].orvanQty + rows[2].boardQty, 0);

    EXPECT_DOUBLE_EQ(Row(0).Num(59), 980 + 385 + 3180);
    EXPECT_DOUBLE_EQ(Row(1).Num(59), 1820 + 7480);
    EXPECT_DOUBLE_EQ(Row(2).Num(59), 7480);
}

// 19.8 kg/h in a 2000 mm chamber: 2.4 + 18 (20.4) is the smallest pair,
// from search 2; the first row gets the Marvet unit and the board, the
// second the orvan unit.
TEST(UltrasonicJob, MixedSizesInTwoRows) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(WithWater(Input().Set(VIBRALUNE_WIDTH, 2000), 19.8).v), 2);
    const resultVibralune& r = Winner();
    EXPECT_EQ(r.mixedSizes, 1);
    EXPECT_EQ(r.CapacityTenths(), 204);
    const VibraluneCombination& a = r.combinations.at(0);
    const VibraluneCombination& b = r.combinations.at(1);
    EXPECT_EQ(a.sizeIndex, 0);
    EXPECT_EQ(b.sizeIndex, 5);
    EXPECT_STREQ(a.marvetCode, "UE05ME0000");
    EXPECT_EQ(a.marvetQty, 1);
    EXPECT_EQ(a.boardQty, 1);
    EXPECT_STREQ(a.orvanCode, "");
    EXPECT_STREQ(b.orvanCode, "UE18SE0000");
    EXPECT_EQ(b.orvanQty, 1);
    EXPECT_STREQ(b.marvetCode, "");
    EXPECT_STREQ(b.boardCode, "");

    const Row first(0), second(1);
    EXPECT_DOUBLE_EQ(first.Num(59), 980 + 385 + 2450);
    EXPECT_DOUBLE_EQ(second.Num(59), 910 + 7480);
    EXPECT_TRUE(second.Empty(26));
    EXPECT_TRUE(second.Empty(64));
}

TEST(UltrasonicJob, DoubleBracketsBetweenUnitsAcross) {
    CatalogueDir dir;
    // 30 kg/h under a 500 mm ceiling: one row of units side by side.
    ASSERT_GT(
        ClVibralune(
            WithWater(Input().Set(VIBRALUNE_WIDTH, 2600).Set(VIBRALUNE_HEIGHT, 500).Set(VIBRALUNE_SUPPORTSTRUCTURE, 1),
                      30)
                .v),
        0);
    const resultVibralune& r = Winner();
    int across = 0;
    for (const VibraluneCombination& g : r.combinations) across += g.perRow;
    ASSERT_GE(across, 2);
    EXPECT_STREQ(r.bracketsCode, "UVDBRK0001");
    EXPECT_EQ(r.bracketsQty, across - 1);
    EXPECT_DOUBLE_EQ(r.bracketsPrice, RoundTo(42.5 * (across - 1), 2));
}

TEST(UltrasonicJob, PriceSentinels) {
    {
        CatalogueDir dir(false);
        ASSERT_EQ(ClVibralune(RealisticChamber().v), 1);
        const resultVibralune& r = Winner();
        const VibraluneCombination& g = r.combinations[0];
        for (double p : {g.price, g.structurePrice, g.marvetPrice, g.orvanPrice, g.boardPrice, g.osmosi.items[0].price,
                         g.osmosi.items[2].price, r.separatorPrice, r.modulePrice44, r.modulePrice55})
            EXPECT_EQ(p, kNoPriceList);
        const Row row(0);
        EXPECT_EQ(row.Num(59), kNoPriceList);
        EXPECT_TRUE(row.Empty(65));
    }
    {
        CatalogueDir dir(true, "UE18SE0000");
        ASSERT_EQ(ClVibralune(RealisticChamber().v), 1);
        EXPECT_EQ(Winner().combinations[0].orvanPrice, kPriceNotListed);
        theEngine.m_dDiscount = 10;
        const Row row(0);
        EXPECT_EQ(row.Num(59), kPriceNotListed);
        EXPECT_EQ(row.Num(62), kPriceNotListed);
        EXPECT_DOUBLE_EQ(row.Num(61), 1278);
    }
}

TEST(UltrasonicJob, SeparatorLimits) {
    CSelectionEngine& e = theEngine;
    e.m_dPressure = 1.013;
    e.m_dAirFlow = 5000;
    struct Case {
        short material;
        double outletTemp, outletRH, load;
        bool holds;
    };
    const Case cases[] = {
        {0, 18, 60, 0, true},
        {0, 17.99, 40, 0, false},
        {-1, 17.99, 40, 0, false},
        {0, 20, 60.01, 0, false},
        {1, 20, 50, 0, true},
        {1, 20, 55, 0, false},  // passes with glass fibre
        {0, 20, 55, 0, true},
        {-1, 20, 95, 0, true},  // no humidity limit without a separator
        // With a load the humidity gain alone counts: 30 kg/h in 5000 m3/h
        // is 5.0 g/kg, 34.5 % at 20 C; 60 kg/h in 3000 m3/h 16.7 g/kg, 114 %.
        {1, 20, 95, 30, true},
    };
    for (const Case& c : cases) {
        e.m_nSeparatorMaterial = c.material;
        e.m_dOutletTemp = c.outletTemp;
        e.m_dOutletRH = c.outletRH;
        e.m_dLoad = c.load;
        EXPECT_EQ(e.CheckVibraluneLimits(), c.holds) << c.material << " " << c.outletTemp << " " << c.outletRH;
    }
    e.m_dAirFlow = 3000;
    e.m_dLoad = 60;
    EXPECT_FALSE(e.CheckVibraluneLimits());
    e.m_dAirFlow = 0;  // no humidity gain to state without air
    e.m_dLoad = 1;
    EXPECT_FALSE(e.CheckVibraluneLimits());

    // The winner's efficiency.
    e.m_dLoad = 0;
    e.m_dOutletRH = 40;
    e.m_arVibraluneResult.resize(1);
    struct Eff {
        short material;
        double efficiency;
        bool holds;
    };
    for (const Eff& c :
         {Eff{0, 0.85, true}, Eff{0, 0.8499, false}, Eff{1, 0.9, true}, Eff{1, 0.8999, false}, Eff{-1, 0.1, true}}) {
        e.m_nSeparatorMaterial = c.material;
        e.m_arVibraluneResult[0].efficiency = c.efficiency;
        EXPECT_EQ(e.CheckVibraluneLimits(), c.holds) << c.efficiency;
    }
}

TEST(UltrasonicJob, OutletTooHumidForSteelGetsNoSeparator) {
    CatalogueDir dir;
    ASSERT_EQ(ClVibralune(RealisticChamber().Set(VIBRALUNE_DROPSEPARATOR, 1).v), 1);
    EXPECT_STREQ(Winner().separatorCode, "");
    EXPECT_EQ(Winner().separatorPressureDrop, 0);
}

// 2000 x 1500 mm, 2 m, 5000 m3/h from 25 C 30 % to 20 C 60 %, 230 V, no
// structure, glass-fibre separator, load computed.
Input EvaporationBase() {
    Input in;
    std::fill(std::begin(in.v), std::end(in.v), 0.0);
    quorvel_test::SetFields(in.v, {
                                      {VIBRALUNE_WIDTH, 2000},
                                      {VIBRALUNE_HEIGHT, 1500},
                                      {VIBRALUNE_LENGTH, 2000},
                                      {VIBRALUNE_PRESSURE, 1.013},
                                      {VIBRALUNE_AIRVOLUME, 5000},
                                      {VIBRALUNE_INTEMPERATURE, 25},
                                      {VIBRALUNE_INRELHUMIDITY, 30},
                                      {VIBRALUNE_OUTTEMPERATURE, 20},
                                      {VIBRALUNE_OUTRELHUMIDITY, 60},
                                  });
    return in;
}

// A failed evaporation model (error 31) leaves no water to spray: the job
// stops with -31 before the stored results are replaced, so the previous
// job's rows stay fetchable, and no row with negative water is ever stored.
TEST(UltrasonicJob, FailedEvaporationModelKeepsThePreviousResult) {
    CatalogueDir dir;
    struct Case {
        const char* what;
        Input in;
    };
    const Case cases[] = {
        {"length 0", EvaporationBase().Set(VIBRALUNE_LENGTH, 0)},
        {"length NaN", EvaporationBase().Set(VIBRALUNE_LENGTH, kNaN)},
        {"length 1e300", EvaporationBase().Set(VIBRALUNE_LENGTH, 1e300)},
        {"width 1e300", EvaporationBase().Set(VIBRALUNE_WIDTH, 1e300)},
        {"inlet 0 C", EvaporationBase().Set(VIBRALUNE_INTEMPERATURE, 0)},
        {"inlet 0.5 C", EvaporationBase().Set(VIBRALUNE_INTEMPERATURE, 0.5)},
        {"no flow, load 10", EvaporationBase().Set(VIBRALUNE_AIRVOLUME, 0).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 10)},
    };

    // The first job of a process: nothing stored, nothing to answer with.
    for (const Case& c : cases) {
        theEngine.m_arVibraluneResult.clear();
        theEngine.m_arVibraluneCandidates.clear();
        EXPECT_EQ(ClVibralune(c.in.v), -99) << c.what;
        EXPECT_EQ(theEngine.m_nError, 31) << c.what;
        EXPECT_TRUE(theEngine.m_arVibraluneCandidates.empty()) << c.what;
        EXPECT_EQ(Row(0).result, 0) << c.what;
    }

    // After a good job every failing one leaves its rows in place.
    for (const Case& c : cases) {
        ASSERT_EQ(ClVibralune(EvaporationBase().v), 1) << c.what;
        const resultVibralune good = Winner();
        ASSERT_GT(good.water, 0);
        EXPECT_EQ(ClVibralune(c.in.v), -31) << c.what;
        ASSERT_EQ(theEngine.m_arVibraluneResult.size(), 1u) << c.what;
        EXPECT_EQ(Winner().water, good.water) << c.what;
        EXPECT_EQ(Winner().efficiency, good.efficiency) << c.what;
        const Row row(0);
        ASSERT_EQ(row.result, 1) << c.what;
        EXPECT_EQ(row.Text(23), "UV18SC0000") << c.what;
        EXPECT_EQ(row.Num(2), RoundTo(good.water, 2)) << c.what;
        EXPECT_NEAR(row.Num(59), 9834.95, 1e-9) << c.what;
        EXPECT_GT(row.Num(1), 0) << c.what;
    }
}

// With the log field at 1 the job shows its "pos 1" box after its checks,
// between the boxes of the exported function.
TEST(UltrasonicJob, TraceModeShowsItsStep) {
    CatalogueDir dir;
    static std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([](const std::string& text, const std::string&) { boxes.push_back(text); });
    boxes.clear();
    EXPECT_EQ(ClVibralune(EvaporationBase().Set(VIBRALUNE_LOG, 1).v), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"INIT VAR", "INIT CALC", "pos 1", "END CALC"}));
    // A job that stops at a check never reaches the step.
    boxes.clear();
    EXPECT_EQ(ClVibralune(EvaporationBase().Set(VIBRALUNE_LOG, 1).Set(VIBRALUNE_WIDTH, 0).v), -2);
    EXPECT_EQ(boxes, (std::vector<std::string>{"INIT VAR", "INIT CALC", "END CALC"}));
    // Other log values show nothing.
    boxes.clear();
    EXPECT_EQ(ClVibralune(EvaporationBase().Set(VIBRALUNE_LOG, 2).v), 1);
    EXPECT_TRUE(boxes.empty());
    platform::SetMessageBoxHandler(nullptr);
}

// Absurd chambers and loads end quickly with finite values.
TEST(UltrasonicJob, AbsurdInputsStayBounded) {
    CatalogueDir dir;
    const Input cases[] = {
        Input().Set(VIBRALUNE_WIDTH, 1e9).Set(VIBRALUNE_HEIGHT, 1e9).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 1e9),
        Input()
            .Set(VIBRALUNE_WIDTH, 1e300)
            .Set(VIBRALUNE_HEIGHT, 1e300)
            .Set(VIBRALUNE_HUMIDIFICATIONLOAD, 50)
            .Set(VIBRALUNE_DROPSEPARATOR, 0),
        Input()
            .Set(VIBRALUNE_WIDTH, 1e150)
            .Set(VIBRALUNE_HEIGHT, 1e150)
            .Set(VIBRALUNE_HUMIDIFICATIONLOAD, 50)
            .Set(VIBRALUNE_DROPSEPARATOR, 0)
            .Set(VIBRALUNE_OUTTEMPERATURE, 18)
            .Set(VIBRALUNE_OUTRELHUMIDITY, 55),
        Input().Set(VIBRALUNE_HUMIDIFICATIONLOAD, 1e308),
        Input().Set(VIBRALUNE_WIDTH, 1e7).Set(VIBRALUNE_HEIGHT, 4000).Set(VIBRALUNE_HUMIDIFICATIONLOAD, 2000),
        Input().Set(VIBRALUNE_MODULESPACING, 32767).Set(VIBRALUNE_SIDEMARGIN, 32767).Set(VIBRALUNE_ROWSPACING, 32767),
    };
    for (const Input& in : cases) {
        // The job's own CPU time, which a busy machine does not add to.
        const double start = quorvel_test::ThreadCpuSeconds();
        const int result = ClVibralune(in.v);
        EXPECT_LT(quorvel_test::ThreadCpuSeconds() - start, 10.0);
        if (result <= 0) continue;
        for (int k = 0; k < result; ++k) {
            const Row row(k);
            for (int s = 0; s < 200; ++s)
                if (row.v[s].vt == VT_R8) {
                    EXPECT_TRUE(std::isfinite(row.v[s].dblVal)) << k << " " << s;
                }
        }
    }
}

}  // namespace
