// Rows of the ultrasonic candidates: composition from the search arrays,
// support-structure lookup, fit in the chamber, and copying of the records.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/adiabatic/ultrasonic_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/price_list.h"

namespace {

using namespace vibralune;

class UltrasonicRows : public ::testing::Test {
protected:
    UltrasonicRows() {
        e_.m_arSupportStructures = {
            {"SU09T02300", 700, 1380, 300, 12.5, 0},
            {"UE09ME0000", 480, 310, 256, 3.9, 0},
            {"UE09SE0000", 481, 311, 257, 4.0, 0},
        };
        e_.m_nSupportStructure = 1;
        e_.m_dHeight = 1500;
    }
    // One entry of the arrays; the row built from it (or none).
    resultVibralune Build(int size, int perRow, int rows, int units) {
        SearchArray s, p, r, u;
        ResetVibraluneArrays(s, p, r, u);
        s[0] = size;
        p[0] = perRow;
        r[0] = rows;
        u[0] = units;
        resultVibralune c;
        e_.BuildVibraluneRows(kSizes, s, p, r, u, c);
        return c;
    }
    void Prices(std::initializer_list<std::pair<const char*, double>> prices) {
        for (const auto& [code, price] : prices) e_.m_mapPrice[code] = price;
    }

    CSelectionEngine e_;
};

TEST_F(UltrasonicRows, ResetMarksEveryEntryEmpty) {
    SearchArray s = {0, 1, 2, 3, 4}, p = {1, 1, 1, 1, 1}, r = {2, 2, 2, 2, 2}, u = {3, 3, 3, 3, 3};
    ResetVibraluneArrays(s, p, r, u);
    for (int k = 0; k < kGroups; ++k) {
        EXPECT_EQ(s[k], -1);
        EXPECT_EQ(p[k], -1);
        EXPECT_EQ(r[k], -1);
        EXPECT_EQ(u[k], -1);
    }
    resultVibralune c;
    e_.BuildVibraluneRows(kSizes, s, p, r, u, c);
    EXPECT_TRUE(c.combinations.empty());
}

TEST_F(UltrasonicRows, ComposedRowWithStructureAndPrices) {
    Prices({{"UV09SC0000", 4650}, {"SU09T02300", 410.505}});
    const resultVibralune c = Build(3, 2, 3, 5);
    ASSERT_EQ(c.combinations.size(), 1u);
    const VibraluneCombination& row = c.combinations[0];
    EXPECT_EQ(row.sizeIndex, 3);
    EXPECT_STREQ(row.code, "UV09SC0000");
    EXPECT_EQ(row.qty, 5);
    EXPECT_EQ(row.rows, 3);
    EXPECT_EQ(row.perRow, 2);
    EXPECT_EQ(row.nominalCapacity, 9.6);
    EXPECT_EQ(row.current, 2.6);
    EXPECT_EQ(row.power, 650);
    EXPECT_EQ(row.length, 636);
    EXPECT_EQ(row.height, 310);
    EXPECT_EQ(row.width, 256);
    EXPECT_EQ(row.weight, 13.1);
    EXPECT_STREQ(row.supply, "230/1/50");
    // 1500 mm chamber: height class 2; three rows.
    EXPECT_STREQ(row.structureCode, "SU09T02300");
    EXPECT_EQ(row.structureQty, 2);  // units per row
    EXPECT_EQ(row.structureLength, 700);
    EXPECT_EQ(row.structureHeight, 1380);
    EXPECT_EQ(row.structureWidth, 300);
    EXPECT_EQ(row.structureWeight, 12.5);
    EXPECT_DOUBLE_EQ(row.structurePrice, 821.01);  // 410.505 x 2 = 821.01
    EXPECT_DOUBLE_EQ(row.price, 23250);
    EXPECT_STREQ(row.marvetCode, "UE09ME0000");
    EXPECT_EQ(row.marvetQty, 1);
    EXPECT_EQ(row.marvetLength, 480);
    EXPECT_EQ(row.marvetWeight, 3.9);
    EXPECT_STREQ(row.orvanCode, "UE09SE0000");
    EXPECT_EQ(row.orvanQty, 1);
    EXPECT_EQ(row.orvanHeight, 311);
    EXPECT_EQ(row.orvanWidth, 257);
    EXPECT_STREQ(row.boardCode, "UVCTRLB001");
    EXPECT_EQ(row.boardQty, 1);
    // Edition and board prices are settled on the winner only.
    EXPECT_EQ(row.marvetPrice, 0);
    EXPECT_EQ(row.orvanPrice, 0);
    EXPECT_EQ(row.boardPrice, 0);
}

TEST_F(UltrasonicRows, LowVoltageSupplyAndEditionCodes) {
    e_.m_nVoltage = 1;
    e_.m_nSupportStructure = 0;
    const VibraluneCombination row = Build(5, 1, 1, 1).combinations.at(0);
    EXPECT_STREQ(row.supply, "110/1/60");
    EXPECT_EQ(row.current, 10);
    EXPECT_EQ(row.power, 1150);
    EXPECT_STREQ(row.marvetCode, "UE18M10000");
    EXPECT_STREQ(row.orvanCode, "UE18S10000");
    EXPECT_EQ(row.marvetQty, 0);  // not in the structure table
    EXPECT_STREQ(row.structureCode, "");
    EXPECT_EQ(row.structureQty, 0);
}

TEST_F(UltrasonicRows, HeightClassBoundaries) {
    struct Case {
        double height;
        const char* code;
    };
    for (const Case& c :
         {Case{1120, "SU02T01100"}, Case{1121, "SU02T02100"}, Case{2130, "SU02T02100"}, Case{2131, "SU02T03100"}}) {
        e_.m_dHeight = c.height;
        EXPECT_STREQ(Build(0, 1, 1, 1).combinations.at(0).structureCode, c.code) << c.height;
    }
}

TEST_F(UltrasonicRows, PriceSentinels) {
    // Without a price list every price is -3 and the row is still appended.
    const VibraluneCombination bare = Build(3, 2, 3, 5).combinations.at(0);
    for (double price : {bare.price, bare.structurePrice, bare.marvetPrice, bare.orvanPrice, bare.boardPrice})
        EXPECT_EQ(price, kNoPriceList);

    // With a price list, an unlisted code is -2 whatever its quantity.
    Prices({{"OTHER", 1}});
    const VibraluneCombination listed = Build(3, 2, 3, 5).combinations.at(0);
    EXPECT_EQ(listed.price, kPriceNotListed);
    EXPECT_EQ(listed.structurePrice, kPriceNotListed);
    EXPECT_EQ(listed.marvetPrice, 0);

    // A structure code absent from the table: dimensions, quantity and
    // price stay 0 (-3 without a price list).
    e_.m_dHeight = 3000;  // class 3: not in the table
    const VibraluneCombination absent = Build(3, 2, 3, 5).combinations.at(0);
    EXPECT_STREQ(absent.structureCode, "SU09T03300");
    EXPECT_EQ(absent.structureQty, 0);
    EXPECT_EQ(absent.structureLength, 0);
    EXPECT_EQ(absent.structureWeight, 0);
    EXPECT_EQ(absent.structurePrice, 0);
    e_.m_mapPrice.clear();
    EXPECT_EQ(Build(3, 2, 3, 5).combinations.at(0).structurePrice, kNoPriceList);
}

TEST_F(UltrasonicRows, EntriesWithoutUnitsOrSizeAreSkipped) {
    EXPECT_TRUE(Build(2, 1, 1, 0).combinations.empty());
    EXPECT_TRUE(Build(6, 1, 1, 1).combinations.empty());  // no such size
    EXPECT_TRUE(Build(-2, 1, 1, 1).combinations.empty());
}

TEST_F(UltrasonicRows, SupportStructureLookupIgnoresCase) {
    int l = 0, h = 0, w = 0;
    double kg = 0;
    EXPECT_TRUE(e_.FindSupportStructure("ue09se0000", l, h, w, kg));
    EXPECT_EQ(l, 481);
    EXPECT_EQ(kg, 4.0);
    EXPECT_FALSE(e_.FindSupportStructure("UE09SE000", l, h, w, kg));
}

// Row width = units x length + gaps; height from the last group's rows;
// both strict.
TEST_F(UltrasonicRows, FitRuleAndSpacings) {
    struct Case {
        short structure, spacing, margin, rowSpacing;
        double width, height;
        bool fits;
    };
    // Three units of size 0 in a row, two rows of the last group:
    // width 3 x 324 + 2 x gap, height 2 x 310 + row spacing.
    const Case cases[] = {
        {0, 0, 0, 0, 972 + 120 + 80 + 0.001, 620 + 70 + 120 + 0.001, true},
        {0, 0, 0, 0, 972 + 120 + 80, 1000, false},          // width exactly
        {0, 0, 0, 0, 2000, 620 + 70 + 120, false},          // height exactly
        {1, 0, 0, 0, 972 + 120 + 80 + 0.001, 1000, false},  // structure: 200 / 80
        {1, 0, 0, 0, 972 + 400 + 160 + 0.001, 1000, true},
        {1, 10, 5, 0, 972 + 20 + 10 + 0.001, 1000, true},  // given spacings win
        {0, 0, 0, 300, 2000, 620 + 300 + 120 + 0.001, true},
        {0, -5, -5, -5, 972 + 120 + 80 + 0.001, 620 + 70 + 120 + 0.001, true},  // defaults
    };
    for (const Case& c : cases) {
        e_.m_nSupportStructure = c.structure;
        e_.m_nModuleSpacing = c.spacing;
        e_.m_nSideMargin = c.margin;
        e_.m_nRowSpacing = c.rowSpacing;
        e_.m_dWidth = c.width;
        e_.m_dHeight = c.height;
        EXPECT_EQ(e_.FitsVibraluneRows(Build(0, 3, 2, 6)), c.fits) << c.width << " x " << c.height;
    }

    // Two groups side by side: one gap between them; height of the last.
    SearchArray s, p, r, u;
    ResetVibraluneArrays(s, p, r, u);
    s[0] = 0, p[0] = 1, r[0] = 3, u[0] = 3;
    s[1] = 5, p[1] = 1, r[1] = 1, u[1] = 1;
    e_.m_nSupportStructure = 0;
    e_.m_nModuleSpacing = e_.m_nSideMargin = e_.m_nRowSpacing = 0;
    resultVibralune two;
    e_.BuildVibraluneRows(kSizes, s, p, r, u, two);
    e_.m_dWidth = 324 + 1074 + 60 + 80 + 0.5;
    e_.m_dHeight = 310 + 120 + 0.5;  // the first group's three rows are not counted
    EXPECT_TRUE(e_.FitsVibraluneRows(two));
    e_.m_dWidth -= 1;
    EXPECT_FALSE(e_.FitsVibraluneRows(two));
}

TEST(UltrasonicRecords, ResetAndDeepCopies) {
    VibraluneCombination row;
    EXPECT_EQ(row.sizeIndex, -1);
    EXPECT_EQ(row.qty, -1);
    EXPECT_EQ(row.rows, -1);
    EXPECT_EQ(row.perRow, -1);
    EXPECT_EQ(row.price, 0);
    EXPECT_STREQ(row.code, "");

    resultVibralune three;
    three.combinations.resize(3);
    three.combinations[2].qty = 7;
    std::strcpy(three.combinations[2].osmosi.items[0].code, "ROP0040");
    three.mixedSizes = 1;
    three.water = 12.5;
    std::strcpy(three.moduleCode45, "DSMOD45002");
    three.modulePrice55 = 3;
    resultVibralune five;
    five.combinations.resize(5);
    five = three;
    ASSERT_EQ(five.combinations.size(), 3u);
    EXPECT_EQ(five.combinations[2].qty, 7);
    EXPECT_STREQ(five.combinations[2].osmosi.items[0].code, "ROP0040");
    EXPECT_EQ(five.mixedSizes, 1);
    EXPECT_EQ(five.water, 12.5);
    EXPECT_STREQ(five.ModuleCode(5), "DSMOD45002");
    EXPECT_EQ(five.ModulePrice(8), 3);
    const resultVibralune copy(five);
    EXPECT_EQ(copy.combinations.size(), 3u);
    EXPECT_STREQ(copy.moduleCode45, "DSMOD45002");

    resultVibralune fresh;
    EXPECT_TRUE(fresh.combinations.empty());
    EXPECT_EQ(fresh.mixedSizes, 0);
    EXPECT_EQ(fresh.bracketsPrice, 0);
    EXPECT_STREQ(fresh.moduleCode33, "");
}

}  // namespace
