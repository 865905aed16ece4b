// GetRisQVEN: slot kinds, rounding, the distributor discount and the
// computed total with its price sentinels.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "distributor_record_support.h"
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/distributor/distributor_bridge.h"
#include "engine/distributor/distributor_fetch.h"
#include "support/result_slots.h"

namespace {

// A fetched row; a slot read as a number, a short or a text that holds
// another type fails the test.
using Row = qven_record_test::QvenRow;

// The 21 prices with their slots, in the order the total adds them.
const std::pair<double QVENModels::*, int> kPrices[] = {
    {&QVENModels::humidifierPrice, 64},
    {&QVENModels::inletkitPrice, 65},
    {&QVENModels::valvePrice, 66},
    {&QVENModels::electricactuatorPrice, 67},
    {&QVENModels::yfilterftPrice, 68},
    {&QVENModels::yfilterdropftPrice, 69},
    {&QVENModels::condensatekitPrice, 70},
    {&QVENModels::dischargetubePrice, 71},
    {&QVENModels::coverkitPrice, 72},
    {&QVENModels::tjunctionPrice, 73},
    {&QVENModels::twotubeconnectionPrice, 74},
    {&QVENModels::condensatekit2Price, 75},
    {&QVENModels::distributorvalvePrice, 76},
    {&QVENModels::seismickitPrice, 80},
    {&QVENModels::condensatepipe15Price, 84},
    {&QVENModels::condensatepipe20Price, 87},
    {&QVENModels::condensatefastjointpipePrice, 90},
    {&QVENModels::draintemperingkitPrice, 93},
    {&QVENModels::strainervalveconnectionkitPrice, 98},
    {&QVENModels::airprovingswitchPrice, 101},
    {&QVENModels::inletkittypePrice, 104},
};

// Humidifier 1000, inlet kit 100, valve 500, every other price 10: the list
// prices add up to 1780.
QVENModels PricedSolution() {
    QVENModels m;
    m.Clear();
    CopyFixed(m.code, "QVFAACI0EU");
    for (const auto& [field, slot] : kPrices) m.*field = 10;
    m.humidifierPrice = 1000;
    m.inletkitPrice = 100;
    m.valvePrice = 500;
    return m;
}

class QvenFetch : public ::testing::Test {
protected:
    void SetUp() override { g_dQvenDiscount = 0; }
    void TearDown() override {
        row_.Clear();
        theEngine.m_arSteamResults.clear();
        g_dQvenDiscount = 0;
    }
    // Fetches solution index into row_, emptied first.
    int Fetch(short index) { return qven_record_test::Fetch(index, row_); }
    // The total (slot 63) of m as the only solution.
    double FetchOne(const QVENModels& m) {
        theEngine.m_arSteamResults.assign(1, m);
        EXPECT_EQ(Fetch(0), 1);
        return row_.Num(63);
    }
    Row row_{};
};

TEST_F(QvenFetch, KindsAndRounding) {
    QVENModels m = PricedSolution();
    CopyFixed(m.valveDiameter, "2\xBD\"");
    m.qtymodel = 1;
    m.warning = 21;
    m.waterload = 12.345;    // 1234.4999... -> 12.34
    m.airspeed = 2.005;      // 200.4999... -> 2
    m.airmassflow = 4666.5;  // one half goes down
    m.valveKw = 8.65;        // Cv 10
    m.weighttotal = 20.456;
    m.siphonHeight = 150.6;
    m.multipipekitQty = 2;
    m.connectionwithvalveQty = 1;
    m.seismickitQty = 3;
    m.inletkitQty = 1.5;
    FetchOne(m);
    EXPECT_EQ(row_.Text(0), "QVFAACI0EU");
    EXPECT_EQ(row_.Text(18), "2\xBD\"");
    EXPECT_EQ(row_.Text(7), "");  // an empty field is an empty text
    EXPECT_EQ(row_.Num(3), 1);
    EXPECT_EQ(row_.Num(4), 21);
    EXPECT_EQ(row_.Num(46), 12.34);
    EXPECT_EQ(row_.Num(47), 2);
    EXPECT_EQ(row_.Num(48), 4666);
    EXPECT_EQ(row_.Num(61), 8.65);
    EXPECT_EQ(row_.Num(62), 10);
    EXPECT_EQ(row_.Num(77), 20.46);
    EXPECT_EQ(row_.Num(81), 151);
    EXPECT_EQ(row_.Num(106), 1.5);
    for (const auto& [slot, value] : {std::pair{58, 2}, std::pair{60, 1}, std::pair{79, 3}}) {
        EXPECT_EQ(row_.Short(slot), value) << slot;
    }
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) {
        if (k > 106) {
            EXPECT_TRUE(row_.Empty(k)) << k;
        } else if (k != 58 && k != 60 && k != 79) {
            EXPECT_FALSE(row_.Empty(k)) << k;
        }
    }
}

TEST_F(QvenFetch, DiscountTenGivesNinetyPercentAndTheTotalAddsNetSlots) {
    g_dQvenDiscount = 10;
    const QVENModels m = PricedSolution();
    const double total = FetchOne(m);
    for (const auto& [field, slot] : kPrices) EXPECT_DOUBLE_EQ(row_.Num(slot), 0.9 * (m.*field)) << slot;
    EXPECT_DOUBLE_EQ(row_.Num(64), 900);
    EXPECT_NEAR(total, 1602, 1e-9);  // 0.9 x 1780, not discounted twice

    g_dQvenDiscount = 0;
    EXPECT_NEAR(FetchOne(m), 1780, 1e-9);
}

// One article not listed, in any of the 21 price slots: that slot shows -2
// and so does the total, with or without a discount.
TEST_F(QvenFetch, UnlistedArticleMakesTheTotalIncomplete) {
    for (const double discount : {0.0, 10.0}) {
        g_dQvenDiscount = discount;
        for (const auto& [field, slot] : kPrices) {
            QVENModels m = PricedSolution();
            m.*field = -2;
            EXPECT_EQ(FetchOne(m), -2) << slot;
            EXPECT_EQ(row_.Num(slot), -2) << slot;
        }
    }
}

TEST_F(QvenFetch, NoPriceList) {
    g_dQvenDiscount = 10;
    QVENModels m = PricedSolution();
    for (const auto& [field, slot] : kPrices) m.*field = -3;
    EXPECT_EQ(FetchOne(m), -3);
    for (const auto& [field, slot] : kPrices) EXPECT_EQ(row_.Num(slot), -3) << slot;
}

// One table drives both the template copy and the fetch: a value in any
// field slot of a solution comes back in the same slot of the row.
TEST_F(QvenFetch, EveryFieldSlotSurvivesTheCopyAndTheFetch) {
    QVENSlots slots;
    for (const QvenRowField& f : QvenRowFields()) {
        slots[f.slot] = f.kind == QvenSlotKind::Text ? SlotValue::Text("T" + std::to_string(f.slot))
                                                     : SlotValue::Number(1000 + f.slot);
    }
    QVENModels m;
    m.Clear();
    CopySlotsToQVENModels(slots, m);
    FetchOne(m);
    for (const QvenRowField& f : QvenRowFields()) {
        if (f.kind == QvenSlotKind::Text) {
            EXPECT_EQ(row_.Text(f.slot), "T" + std::to_string(f.slot)) << f.slot;
        } else if (f.kind == QvenSlotKind::Small) {
            EXPECT_EQ(row_.Short(f.slot), 1000 + f.slot) << f.slot;
        } else {
            EXPECT_EQ(row_.Num(f.slot), 1000 + f.slot) << f.slot;
        }
    }
}

TEST_F(QvenFetch, IndexOutOfRange) {
    theEngine.m_arSteamResults.assign(2, PricedSolution());
    for (const short index : {short(2), short(-1), short(32767)}) {
        EXPECT_EQ(Fetch(index), 0) << index;
        for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) EXPECT_TRUE(row_.Empty(k)) << k;
    }
    EXPECT_EQ(Fetch(1), 1);
}

}  // namespace
