// GetRisVibralune on a stored result made by hand: slot layout, rounding,
// row-0-only slots, discount and the price sentinels.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/adiabatic/ultrasonic_test_support.h"

namespace {

using ultrasonic_test::Row;

// Builds one stored result by hand with two combinations, so each test reads slots through Row
// without running a selection. A test changes values through Stored() or the engine before it
// builds a Row, because the Row reads the store when it is built.
class UltrasonicFetch : public ::testing::Test {
protected:
    UltrasonicFetch() {
        // Prices come back as stored only while the discount is 0; the discount tests raise it
        // before building a Row.
        theEngine.m_dDiscount = 0;
        resultVibralune r;
        r.load = 12.345;  // 1234.5 -> 1234: an exact half goes down
        // Slot 1 shows this rounded to two places: 0.876 becomes 0.88.
        r.efficiency = 0.876;
        // 14.0951 rounds to 14.10, which slot 2 returns as 14.1.
        r.water = 14.0951;
        std::strcpy(r.bracketsCode, "UVDBRK0001");
        r.bracketsQty = 2;
        r.bracketsPrice = 25;
        std::strcpy(r.separatorCode, "DSFRAM1209");
        r.separatorQty = 1;
        r.separatorPrice = 40;
        r.separatorLength = 1888;
        r.separatorHeight = 1478;
        r.separatorPressureDrop = 15;
        // Kind k gets quantity k and code "MODk", so one loop can check quantity slots 40 + k and
        // code slots 49 + k.
        for (int k = 0; k < resultVibralune::kModuleKinds; ++k) {
            r.ModuleQty(k) = k;
            std::snprintf(r.ModuleCode(k), sizeof(resultVibralune::CodeField), "MOD%d", k);
        }
        r.modulePrice33 = 60;  // kind 0

        VibraluneCombination a;
        a.sizeIndex = 5;
        std::strcpy(a.code, "UV18SC0000");
        // Two units in two rows of one: slot 3 shows 18 x 2 = 36, slot 19 shows 1150 x 2 = 2300
        // and slot 20 shows 4.7 x 2 = 9.4.
        a.qty = 2;
        a.rows = 2;
        a.perRow = 1;
        a.nominalCapacity = 18;
        a.current = 4.7;
        a.power = 1150;
        a.length = 1074, a.height = 310, a.width = 256;
        a.weight = 23;
        std::strcpy(a.supply, "230/1/50");
        std::strcpy(a.structureCode, "SU18T02200");
        a.structureQty = 1;
        a.structureLength = 1138, a.structureHeight = 1000, a.structureWidth = 300;
        a.structureWeight = 11.05;
        std::strcpy(a.marvetCode, "UE18ME0000");
        a.marvetQty = 1;
        a.marvetLength = 560;
        a.marvetWeight = 4.8;
        std::strcpy(a.orvanCode, "UE18SE0000");
        a.orvanQty = 1;
        a.orvanWidth = 256;
        std::strcpy(a.boardCode, "UVCTRLB001");
        a.boardQty = 1;
        a.structurePrice = 100;
        a.marvetPrice = 200;
        a.orvanPrice = 50;
        a.boardPrice = 25;
        a.price = 400;
        // Only items 0 and 4 are set. Each item takes two slots from 76 (code, then quantity), so
        // item 4 lands on 84 and 85, and item 1's empty code on 78.
        std::strcpy(a.osmosi.items[0].code, "ROP0040");
        a.osmosi.items[0].qty = 1;
        a.osmosi.items[0].price = 100;
        std::strcpy(a.osmosi.items[4].code, "ROH08");
        a.osmosi.items[4].qty = 10;
        // Each dims entry fills six slots from 94, so dims[1] starts at 100 and the unset dims[2]
        // reads 0 at 106.
        a.osmosi.dims[0] = {400, 620, 300, 28, "230V 1ph 50Hz", 0.375};
        a.osmosi.dims[1] = {450, 900, 450, 14, "", 0};
        // Row 0 adds up to 1000.

        VibraluneCombination b;
        b.sizeIndex = 0;
        std::strcpy(b.code, "UV02SC0000");
        b.qty = 1;
        b.nominalCapacity = 2.4;
        std::strcpy(b.boardCode, "UVCTRLB001");
        b.boardQty = 1;
        b.boardPrice = 25;
        b.structurePrice = 10;
        b.orvanPrice = 20;
        b.price = 300;
        // Row 1 adds up to 330 (its board is a row-0 price).

        r.combinations = {a, b};
        // The row-0 total of 1000 adds 100 + 200 + 50 + 25 + 400 + 100 (item 0) from the
        // combination, then brackets 25, separator 40 and module 60 from the result.
        theEngine.m_arVibraluneResult = {r};
    }
    // Gives mutable access to the one stored result, so a test can plant a sentinel price before
    // it reads a row.
    resultVibralune& Stored() { return theEngine.m_arVibraluneResult[0]; }
};

// Checks every filled slot of row 0 against the values planted by the fixture, then checks that
// slots 121 to 199 stay empty.
TEST_F(UltrasonicFetch, FirstRowSlots) {
    const Row row(0);
    ASSERT_EQ(row.result, 1);
    EXPECT_EQ(row.Num(0), 12.34);
    EXPECT_EQ(row.Num(1), 0.88);
    EXPECT_EQ(row.Num(2), 14.1);
    EXPECT_EQ(row.Num(3), 36);
    EXPECT_EQ(row.Num(4), 2);
    EXPECT_EQ(row.Num(5), 1074);
    EXPECT_EQ(row.Num(8), 23);
    EXPECT_EQ(row.Num(9), 1);
    EXPECT_EQ(row.Num(10), 560);
    EXPECT_EQ(row.Num(13), 4.8);
    EXPECT_EQ(row.Num(14), 1);
    EXPECT_EQ(row.Num(17), 256);
    EXPECT_EQ(row.Num(19), 2300);
    EXPECT_EQ(row.Num(20), 9.4);
    EXPECT_EQ(row.Text(21), "230/1/50");
    EXPECT_EQ(row.Num(22), 15);
    EXPECT_EQ(row.Text(23), "UV18SC0000");
    EXPECT_EQ(row.Text(24), "UE18ME0000");
    EXPECT_EQ(row.Text(25), "UE18SE0000");
    EXPECT_EQ(row.Text(26), "UVCTRLB001");
    EXPECT_EQ(row.Num(27), 1);
    EXPECT_EQ(row.Text(28), "SU18T02200");
    EXPECT_EQ(row.Num(29), 1);
    EXPECT_EQ(row.Num(31), 1000);
    EXPECT_EQ(row.Num(33), 11.05);
    EXPECT_EQ(row.Text(34), "UVDBRK0001");
    EXPECT_EQ(row.Num(35), 2);
    EXPECT_EQ(row.Text(36), "DSFRAM1209");
    EXPECT_EQ(row.Num(37), 1);
    EXPECT_EQ(row.Num(38), 1888);
    EXPECT_EQ(row.Num(39), 1478);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(row.Num(40 + k), k);
        EXPECT_EQ(row.Text(49 + k), "MOD" + std::to_string(k));
    }
    EXPECT_EQ(row.Num(58), 0);
    EXPECT_EQ(row.Num(59), 1000);
    EXPECT_EQ(row.Num(60), 100);
    EXPECT_EQ(row.Num(61), 200);
    EXPECT_EQ(row.Num(62), 50);
    EXPECT_EQ(row.Num(63), 25);
    EXPECT_EQ(row.Num(64), 25);
    EXPECT_EQ(row.Num(65), 400);
    EXPECT_EQ(row.Num(66), 60);
    EXPECT_EQ(row.Num(74), 0);
    EXPECT_EQ(row.Num(75), 40);
    EXPECT_EQ(row.Text(76), "ROP0040");
    EXPECT_EQ(row.Num(77), 1);
    EXPECT_EQ(row.Text(84), "ROH08");
    EXPECT_EQ(row.Num(85), 10);
    EXPECT_EQ(row.Text(78), "");
    EXPECT_EQ(row.Num(94), 400);
    EXPECT_EQ(row.Num(95), 620);
    EXPECT_EQ(row.Num(96), 300);
    EXPECT_EQ(row.Num(97), 28);
    EXPECT_EQ(row.Text(98), "230V 1ph 50Hz");
    EXPECT_EQ(row.Num(99), 0.37);  // 37.5 -> 37
    EXPECT_EQ(row.Num(100), 450);
    EXPECT_EQ(row.Num(106), 0);
    // Item prices sit in slots 112 to 120; item 0's 100 is the only one set.
    EXPECT_EQ(row.Num(112), 100);
    EXPECT_EQ(row.Num(120), 0);
    for (int k = 121; k < 200; ++k) EXPECT_TRUE(row.Empty(k)) << k;
}

// Row 1 repeats the result-wide values but leaves empty the board slots and the brackets,
// separator, module and module-price slots. Its total of 330 sums only its own prices.
TEST_F(UltrasonicFetch, LaterRowsLeaveResultWideSlotsEmpty) {
    const Row row(1);
    ASSERT_EQ(row.result, 1);
    for (int k : {26, 27, 63, 64}) EXPECT_TRUE(row.Empty(k)) << k;
    for (int k = 34; k <= 57; ++k) EXPECT_TRUE(row.Empty(k)) << k;
    for (int k = 66; k <= 75; ++k) EXPECT_TRUE(row.Empty(k)) << k;
    EXPECT_EQ(row.Num(0), 12.34);  // result values on every row
    EXPECT_EQ(row.Num(22), 15);
    EXPECT_EQ(row.Text(23), "UV02SC0000");
    EXPECT_EQ(row.Num(59), 330);
    EXPECT_EQ(row.Num(65), 300);
}

// With 10 % off, each price and the total scale by 0.9: 1000 gives 900, 25 gives 22.5 and 60 gives
// 54. Row 1's 330 gives 297.
TEST_F(UltrasonicFetch, DiscountAppliesToPricesAndTotal) {
    theEngine.m_dDiscount = 10;
    const Row first(0);
    EXPECT_DOUBLE_EQ(first.Num(59), 900);
    EXPECT_DOUBLE_EQ(first.Num(60), 90);
    EXPECT_DOUBLE_EQ(first.Num(63), 22.5);
    EXPECT_DOUBLE_EQ(first.Num(65), 360);
    EXPECT_DOUBLE_EQ(first.Num(66), 54);
    EXPECT_DOUBLE_EQ(first.Num(75), 36);
    EXPECT_DOUBLE_EQ(first.Num(112), 90);
    const Row second(1);
    EXPECT_DOUBLE_EQ(second.Num(59), 297);
}

// The sentinel is passed through unchanged, with or without a discount, both in its own slot and
// in the total.
TEST_F(UltrasonicFetch, NotListedPriceMakesTheTotalIncomplete) {
    for (double discount : {0.0, 10.0}) {
        theEngine.m_dDiscount = discount;
        Stored().combinations[0].orvanPrice = kPriceNotListed;
        const Row row(0);
        EXPECT_EQ(row.Num(59), kPriceNotListed) << discount;
        EXPECT_EQ(row.Num(62), kPriceNotListed) << discount;
    }
    // A row-0 price that is not listed does not touch the later rows.
    theEngine.m_dDiscount = 0;
    // The loop above left the orvan price unlisted, so it is restored before the separator case is
    // tried.
    Stored().combinations[0].orvanPrice = 50;
    Stored().separatorPrice = kPriceNotListed;
    EXPECT_EQ(Row(0).Num(59), kPriceNotListed);
    // The separator price counts only in row 0, so row 1's total stays a plain 330.
    EXPECT_EQ(Row(1).Num(59), 330);
    // The row's own price not listed.
    Stored().combinations[1].price = kPriceNotListed;
    EXPECT_EQ(Row(1).Num(59), kPriceNotListed);
}

// With no price list, the total carries the sentinel and every price slot is empty, while codes
// and quantities are still filled.
TEST_F(UltrasonicFetch, NoPriceListLeavesPricedSlotsEmpty) {
    Stored().combinations[0].price = kNoPriceList;
    const Row row(0);
    EXPECT_EQ(row.Num(59), kNoPriceList);
    for (int k = 60; k <= 75; ++k) EXPECT_TRUE(row.Empty(k)) << k;
    for (int k = 112; k <= 120; ++k) EXPECT_TRUE(row.Empty(k)) << k;
    EXPECT_EQ(row.Text(23), "UV18SC0000");
    EXPECT_EQ(row.Text(76), "ROP0040");
    EXPECT_EQ(row.Num(77), 1);
}

TEST_F(UltrasonicFetch, IndexOutOfRangeEmptiesTheRow) {
    // There are two combinations, so 2 is one past the end. Negative and large indices also give
    // result 0 and an all-empty row.
    for (int index : {2, -1, 32767}) {
        const Row row(index);
        EXPECT_EQ(row.result, 0) << index;
        for (int k = 0; k < 200; ++k) EXPECT_TRUE(row.Empty(k)) << k;
    }
    theEngine.m_arVibraluneResult.clear();
    // With the store cleared, even index 0 has no row.
    EXPECT_EQ(Row(0).result, 0);
}

TEST_F(UltrasonicFetch, TextFillingItsWholeFieldIsCut) {
    // The memset leaves the code field without a terminating zero, so the read must stop at the
    // field's end and not run into the fields that follow.
    std::memset(Stored().combinations[0].code, 'A', sizeof Stored().combinations[0].code);
    const Row row(0);
    EXPECT_EQ(row.Text(23), std::string(19, 'A'));  // a field holds at most 19 characters
    EXPECT_EQ(row.Num(3), 36);                      // the following fields are unchanged
}

}  // namespace
