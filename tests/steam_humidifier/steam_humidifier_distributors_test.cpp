/*
 * Tests for CSelectionEngine's steam distributor choice. They check the catalogue tables the
 * constructor fills and that ResetDistributorTables restores. They test how ChooseDistributor
 * turns a chamber width, a size row and a capacity into a model index, a count and a diameter.
 * They also test GetAbsorptionDistance on a hand example and on inputs that give its failure
 * value. Each test builds a fresh engine, writes its inputs straight into public members, and
 * compares the outputs with values read off the catalogue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/steam_result.h"

namespace {

// A new engine per test, and per case in the loops, keeps fields set by one check from leaking
// into the next.
std::unique_ptr<CSelectionEngine> MakeEngine() { return std::make_unique<CSelectionEngine>(); }

}  // namespace

// Entries read off the catalogue by hand.
TEST(DistributorTables, ConstructorFillsCatalogueValues) {
    auto e = MakeEngine();
    // Model tables: diameter, capacity, length, length code.
    EXPECT_EQ(e->m_dDistributorData[0][3], 22);
    EXPECT_EQ(e->m_dDistributorData[0][10], 30);
    EXPECT_EQ(e->m_dDistributorData[0][11], 40);
    EXPECT_EQ(e->m_dDistributorData[1][12], 35);
    EXPECT_EQ(e->m_dDistributorData[2][10], 1650);
    EXPECT_EQ(e->m_dDistributorData[2][15], 2050);
    EXPECT_EQ(e->m_dDistributorData[3][8], 105);
    // At construction, the second model table is a byte-for-byte copy of the first.
    EXPECT_EQ(std::memcmp(e->m_dDistributorData, e->m_dDistributorData2, sizeof e->m_dDistributorData), 0);
    EXPECT_EQ(e->m_dShortDistributorData[0][0], 22);
    EXPECT_EQ(e->m_dShortDistributorData[1][1], 10);
    EXPECT_EQ(e->m_dShortDistributorData[2][1], 200);
    EXPECT_EQ(e->m_dShortDistributorData[3][5], 60);
    // Column 0 of the heater reduced-length table is 0. Columns 1 to 5 match the electrode table,
    // so the heater has no model 0.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(e->m_dShortDistributorData2[r][0], 0) << r;
        for (int m = 1; m < 6; ++m) EXPECT_EQ(e->m_dShortDistributorData2[r][m], e->m_dShortDistributorData[r][m]);
    }
    // Count tables.
    EXPECT_EQ(e->m_nDistributorCount[1][3], 1);
    EXPECT_EQ(e->m_nDistributorCount[2][4], 1);
    EXPECT_EQ(e->m_nDistributorCount[5][10], 1);
    EXPECT_EQ(e->m_nDistributorCount[8][13], 1);
    // A zero marks a model that has no count for that row, next to one that has a count.
    EXPECT_EQ(e->m_nDistributorCount[8][14], 0);
    EXPECT_EQ(e->m_nDistributorCount[9][11], 2);
    EXPECT_EQ(e->m_nDistributorCount[11][11], 4);
    EXPECT_EQ(e->m_nDistributorCount[13][11], 0);
    EXPECT_EQ(e->m_nDistributorCount[13][15], 4);
    EXPECT_EQ(e->m_nDistributorCount2[0][5], 1);
    EXPECT_EQ(e->m_nDistributorCount2[0][6], 0);
    EXPECT_EQ(e->m_nDistributorCount2[5][6], 2);
    EXPECT_EQ(e->m_nDistributorCount2[6][14], 1);
    EXPECT_EQ(e->m_nDistributorCount2[14][11], 8);
    EXPECT_EQ(e->m_nDistributorCount2[15][15], 8);
    EXPECT_EQ(e->m_nDistributorCount2[21][13], 12);
    EXPECT_EQ(e->m_nDistributorCount2[21][12], 0);
    EXPECT_EQ(e->m_nShortDistributorCount[0][0], 1);
    EXPECT_EQ(e->m_nShortDistributorCount[5][4], 1);
    EXPECT_EQ(e->m_nShortDistributorCount[7][4], 0);
    EXPECT_EQ(e->m_nShortDistributorCount[7][5], 1);
    EXPECT_EQ(e->m_nShortDistributorCount[13][5], 4);
    EXPECT_EQ(e->m_nShortDistributorCount2[0][4], 0);
    EXPECT_EQ(e->m_nShortDistributorCount2[3][4], 1);
    EXPECT_EQ(e->m_nShortDistributorCount2[12][5], 2);
    EXPECT_EQ(e->m_nShortDistributorCount2[16][5], 12);
    // No standard model 0 to 3 in the heater and gas rows.
    for (int r = 0; r < 22; ++r)
        for (int m = 0; m < 4; ++m) EXPECT_EQ(e->m_nDistributorCount2[r][m], 0);
}

TEST(DistributorTables, ResetRestoresOverwrittenRows) {
    auto e = MakeEngine();
    // The gas variant copies rows 16-21 over the first rows of the
    // electrode table; the reset brings the catalogue back.
    std::memcpy(e->m_nDistributorCount[0], e->m_nDistributorCount2[16], 6 * sizeof e->m_nDistributorCount[0]);
    e->m_dShortDistributorData[2][3] = 0;
    e->ResetDistributorTables();
    EXPECT_EQ(e->m_nDistributorCount[0][0], 1);
    EXPECT_EQ(e->m_nDistributorCount[5][11], 0);
    // The zeroed short-table entry comes back as its catalogue value, 450.
    EXPECT_EQ(e->m_dShortDistributorData[2][3], 450);
}

TEST(ChooseDistributor, CatalogueCases) {
    struct Case {
        const char* what;
        short precision;   // 0 electrode, 1 heater
        bool shortModels;  // reduced-length tables and counts
        double width;
        double diameter;
        short sizeRow;
        double capacity;
        short attempt;
        short wantCount;
        short wantIndex;
        double wantDiameter;
    };
    // In the 40 mm step, size row 10 has no 30 mm count, so the output diameter becomes 40 and the
    // index moves to 11. When nothing fits the narrow chamber, the count is 0 and the index is -1,
    // yet the diameter still reads 40.
    const Case cases[] = {
        {"30 mm models 4-7 fit, model 7 counts", 0, false, 900, 30, 4, 10, 0, 1, 7, 30},
        {"no 30 mm count, steps to 40 mm", 0, false, 900, 30, 10, 10, 0, 2, 11, 40},
        {"heater 20 kg/h moves to the 40 mm model", 1, false, 1200, 30, 5, 20, 0, 1, 12, 40},
        {"heater 27 kg/h moves to the 40 mm model", 1, false, 1700, 30, 6, 27, 0, 1, 14, 40},
        {"narrow chamber fits nothing", 0, false, 300, 30, 4, 10, 0, 0, -1, 40},
        {"22 mm unit", 0, false, 500, 22, 0, 4, 0, 1, 1, 22},
        {"electrode retry moves one model on", 0, true, 700, 30, 8, 18, 1, 1, 5, 30},
        // The heater move would leave the six reduced-length models: the
        // model stays where it is.
        {"heater move outside the reduced table", 1, true, 1000, 30, 1, 20, 1, 1, 4, 30},
    };
    for (const Case& c : cases) {
        auto e = MakeEngine();
        e->m_nPrecision = c.precision;
        e->m_dWidth = c.width;
        short index = -1;
        double diameter = c.diameter;
        // The model table follows the same choice as the count table: precision 1 takes the tables
        // ending in 2, and shortModels takes the reduced-length ones.
        const double* table =
            c.shortModels ? (c.precision == 1 ? &e->m_dShortDistributorData2[0][0] : &e->m_dShortDistributorData[0][0])
                          : (c.precision == 1 ? &e->m_dDistributorData2[0][0] : &e->m_dDistributorData[0][0]);
        // There are 6 models in the reduced-length tables and 16 in the full ones. Index and
        // diameter are both input and output.
        const short count = e->ChooseDistributor(c.shortModels ? 6 : 16, table, index, diameter, c.shortModels,
                                                 c.sizeRow, c.capacity, c.attempt, false);
        EXPECT_EQ(count, c.wantCount) << c.what;
        EXPECT_EQ(index, c.wantIndex) << c.what;
        EXPECT_EQ(diameter, c.wantDiameter) << c.what;
    }
}

TEST(ChooseDistributor, KeepDiameterStaysOnTheDiameter) {
    auto e = MakeEngine();
    e->m_dWidth = 900;
    short index = -1;
    double diameter = 30;
    // These inputs stepped to 40 mm in the case above. With the diameter kept, the result is count
    // 0 and index 4, and the diameter stays 30.
    EXPECT_EQ(e->ChooseDistributor(16, &e->m_dDistributorData[0][0], index, diameter, false, 10, 10, 0, true), 0);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(diameter, 30);
}

TEST(ChooseDistributor, RowsAndTablesOutsideTheCountTableGiveZero) {
    auto e = MakeEngine();
    e->m_dWidth = 2000;
    struct Case {
        short precision;
        short models;
        bool shortCounts;
        short row;
    };
    // Each row lies just past the rows its count table uses (13 for the electrode tables, 21 or 16
    // for the heater ones), or is negative. Other cases pair the short counts with 16 models or
    // pass zero models. Every case must give 0 and leave the index at -1.
    const Case cases[] = {
        {0, 16, false, 14}, {0, 16, false, -1}, {1, 16, false, 22}, {0, 6, true, 14},
        {1, 6, true, 17},   {0, 16, true, 0},   {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        e->m_nPrecision = c.precision;
        short index = -1;
        double diameter = 30;
        EXPECT_EQ(e->ChooseDistributor(c.models, &e->m_dDistributorData[0][0], index, diameter, c.shortCounts, c.row,
                                       10, 0, false),
                  0)
            << c.precision << " " << c.row;
        EXPECT_EQ(index, -1);
    }
}

// Hand computation: inlet 20 C 40 %, outlet 25 C, 5000 m3/h through a
// 1000 x 800 mm chamber, 20 kg/h by one distributor of 850 mm: D = 54.16.
TEST(GetAbsorptionDistance, HandExampleAndMultipleOfTen) {
    auto e = MakeEngine();
    e->m_dInletTemp = 20;
    e->m_dInletRH = 40;
    e->m_dOutletTemp = 25;
    e->m_dAirFlow = 5000;
    e->m_dWidth = 1000;
    e->m_dHeight = 800;
    e->m_dComputedLoad = 20;
    QVENModels build;
    build.Clear();
    build.tubenumbers = 20;
    build.yfilterftQty = 1;
    // The hand result D = 54.16 comes back as 540, a multiple of ten. The loop below checks that
    // rounding for other loads.
    EXPECT_EQ(e->GetAbsorptionDistance(build, 850), 540);
    for (double load : {2.0, 7.5, 33.3, 80.0}) {
        e->m_dComputedLoad = load;
        const double d = e->GetAbsorptionDistance(build, 600);
        EXPECT_GT(d, 0) << load;
        EXPECT_EQ(std::fmod(d, 10), 0) << load;
    }
}

TEST(GetAbsorptionDistance, NoFlowOrSizeGivesTheFailureValue) {
    auto e = MakeEngine();
    e->m_dInletTemp = 20;
    e->m_dInletRH = 40;
    e->m_dOutletTemp = 25;
    e->m_dWidth = 1000;
    e->m_dHeight = 800;
    e->m_dComputedLoad = 20;
    QVENModels build;
    build.Clear();
    build.tubenumbers = 20;
    build.yfilterftQty = 1;
    // Zero or negative air flow gives -1 rather than a distance.
    for (double flow : {0.0, -100.0}) {
        e->m_dAirFlow = flow;
        EXPECT_EQ(e->GetAbsorptionDistance(build, 850), -1) << flow;
    }
    e->m_dAirFlow = 5000;
    // A distributor length of 0 gives -1, and so does a yfilterftQty of 0.
    EXPECT_EQ(e->GetAbsorptionDistance(build, 0), -1);
    build.yfilterftQty = 0;
    EXPECT_EQ(e->GetAbsorptionDistance(build, 850), -1);
    // The count is put back so that the zero load is the only failing input.
    build.yfilterftQty = 1;
    e->m_dComputedLoad = 0;  // y = 0: no logarithm
    EXPECT_EQ(e->GetAbsorptionDistance(build, 850), -1);
}
