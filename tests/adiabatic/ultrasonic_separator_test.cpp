// Drop separator behind the ultrasonic units, sized into the result record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/adiabatic/ultrasonic_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/price_list.h"

namespace {

// Module kinds by width and height units.
int Kind(int w, int h) { return (w - 3) * 3 + (h - 3); }

class UltrasonicSeparator : public ::testing::Test {
protected:
    static double Flow(double width, double height, double speed) {
        return speed * (width / 1000 * height / 1000) * 3600;
    }
    resultVibralune Size(double width, double height, double speed, int material) {
        resultVibralune r;
        vibralune::SizeSeparator(e_, r, width, height, speed, material);
        return r;
    }
    void ExpectModules(const resultVibralune& r, std::initializer_list<std::pair<int, int>> nonZero) {
        for (int k = 0; k < 9; ++k) {
            int expected = 0;
            for (const auto& [kind, qty] : nonZero)
                if (kind == k) expected = qty;
            EXPECT_EQ(r.ModuleQty(k), expected) << "kind " << k;
        }
    }
    CSelectionEngine e_;
};

// 2000 x 1500 at 1 m/s: one frame of 12 x 8 units, 4x5 and 4x3 modules.
TEST_F(UltrasonicSeparator, GlassFibreWorkedExample) {
    e_.m_dOutletRH = 90;  // the humidity does not double the modules here
    e_.m_mapPrice = {{"DSFRAM1208", 177}, {"DSMOD45002", 136.64}, {"DSMOD43002", 99.01}};
    const resultVibralune r = Size(2000, 1500, 1, 0);
    EXPECT_STREQ(r.separatorCode, "DSFRAM1208");
    EXPECT_EQ(r.separatorQty, 1);
    EXPECT_EQ(r.separatorLength, 1888);
    EXPECT_EQ(r.separatorHeight, 1326);
    ExpectModules(r, {{Kind(4, 5), 3}, {Kind(4, 3), 3}});
    const char* kinds[9] = {"33", "34", "35", "43", "44", "45", "53", "54", "55"};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(std::string(r.ModuleCode(k)), std::string("DSMOD") + kinds[k] + "002");
    // 11.8 Pa (6.3928 + 1.1869 + 4.2421 rounded), raised by half for glass fibre.
    EXPECT_DOUBLE_EQ(r.separatorPressureDrop, 11.8 * 1.5);
    EXPECT_DOUBLE_EQ(r.separatorPrice, 177);
    EXPECT_DOUBLE_EQ(r.modulePrice45, 3 * 136.64);  // not rounded
    EXPECT_DOUBLE_EQ(r.modulePrice43, 3 * 99.01);
    EXPECT_EQ(r.modulePrice55, kPriceNotListed);  // whatever its quantity
}

TEST_F(UltrasonicSeparator, SpeedAloneDoublesTheModules) {
    struct Case {
        int material;
        double speed;
        bool doubled;
        double drop;
    };
    const Case cases[] = {
        {0, 3, false, 0},           {0, 3.2, true, 110.3 * 1.5},  // (65.46 + 3.80 + 4.24) x 2 x 0.75 = 110.25 -> 110.3
        {1, 50.0 / 23.0, false, 0}, {1, 2.2, true, 32.8},         // (9.73 + 20.00 - 13.31) x 2 = 32.84
        {1, 1, false, 10},                                        // below the floor
    };
    for (const Case& c : cases) {
        const resultVibralune r = Size(2000, 1500, c.speed, c.material);
        const int q = c.doubled ? 6 : 3;  // 2 x R x 3 with one frame
        ExpectModules(r, {{Kind(4, 5), q}, {Kind(4, 3), q}});
        if (c.drop > 0) {
            EXPECT_DOUBLE_EQ(r.separatorPressureDrop, c.drop) << c.speed;
        }
        EXPECT_EQ(r.ModuleCode(Kind(4, 5))[9], c.material == 1 ? '1' : '2');
    }
}

TEST_F(UltrasonicSeparator, TwoFramesAcrossAWideChamber) {
    e_.m_mapPrice = {{"DSFRAM1108", 168.5}};
    const resultVibralune r = Size(3600, 1500, 1, 1);
    EXPECT_EQ(r.separatorQty, 2);
    EXPECT_STREQ(r.separatorCode, "DSFRAM1108");
    EXPECT_EQ(r.separatorLength, 1736);
    // width 0/2/1 x height 1/0/1, two frames
    ExpectModules(r, {{Kind(4, 5), 4}, {Kind(4, 3), 4}, {Kind(3, 5), 2}, {Kind(3, 3), 2}});
    EXPECT_DOUBLE_EQ(r.separatorPrice, 2 * 168.5);
}

// A chamber too small for a frame still gets composed codes, no modules.
TEST_F(UltrasonicSeparator, FramesThatDoNotFit) {
    e_.m_mapPrice = {{"DSFRAM0202", 92}, {"DSMOD33002", 84.9}};
    const resultVibralune r = Size(500, 500, 1.0 / 3, 0);
    // c = trunc((500 - 527 - 20) / 152 + 1) = 0 in both directions.
    EXPECT_STREQ(r.separatorCode, "DSFRAM0202");
    EXPECT_EQ(r.separatorQty, 0);
    EXPECT_EQ(r.separatorLength, 514);
    EXPECT_EQ(r.separatorHeight, 527);
    ExpectModules(r, {});
    EXPECT_STREQ(r.moduleCode33, "DSMOD33002");
    EXPECT_EQ(r.separatorPrice, 0);
    EXPECT_EQ(r.modulePrice33, 0);
    EXPECT_DOUBLE_EQ(r.separatorPressureDrop, 15);

    // Frames too narrow in height only: width from its own frames, the
    // height margin in both.
    const resultVibralune tall = Size(1500, 560, 1, 1);
    // (1500 - 527 - 20) / 152 + 1 = 7.27 -> 7; (560 - 527 - 20) / 152 + 1 = 1.09 -> 1
    EXPECT_STREQ(tall.separatorCode, "DSFRAM0903");
}

TEST_F(UltrasonicSeparator, PriceSentinelsAndHugeChambers) {
    const resultVibralune bare = Size(2000, 1500, 1, 0);
    EXPECT_EQ(bare.separatorPrice, kNoPriceList);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(bare.ModulePrice(k), kNoPriceList);

    // No frame count suits a chamber kilometres wide: no frame code, and
    // nothing divided by a frame count of zero.
    e_.m_mapPrice = {{"X", 1}};
    const resultVibralune huge = Size(1e300, 1500, 1e-6, 0);
    EXPECT_STREQ(huge.separatorCode, "NOT AVAILABLE");
    EXPECT_EQ(huge.separatorQty, 0);
    EXPECT_TRUE(std::isfinite(huge.separatorPressureDrop));
    EXPECT_EQ(huge.separatorPrice, kPriceNotListed);
}

}  // namespace
