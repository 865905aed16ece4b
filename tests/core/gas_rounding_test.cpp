/*
 * Checks RoundTo, which rounds to n decimals, and RoundToHolds, which tells whether RoundTo will
 * round a value. Also checks ResetVariantRange on a small result array, and CGas's saturation
 * pressure, humidity ratio, density and relative humidity against table values and worked numbers.
 * The CGas pressure is given in bar and the temperatures in degrees C, as the cases show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/gas.h"
#include "engine/core/rounding.h"
#include "platform/variant.h"

TEST(RoundTo, HalfAndNegativesGoTowardZero) {
    struct Case {
        double x;
        int n;
        double expected;
    };
    // x x 10^n is cut toward zero and raised by one only when a positive value's fraction is above
    // a half. So 12.345 at 1 gives 123.45, then 123, then 12.3, and 0.126 at 2 gives 12.6, then
    // 13, then 0.13. 2.5 stays at 2 and -2.7 gives -2.
    const Case cases[] = {
        {2.5, 0, 2},       {2.51, 0, 3},     {-2.7, 0, -2}, {-2.5, 0, -2}, {1.005, 2, 1},
        {12.345, 1, 12.3}, {0.126, 2, 0.13}, {7, 0, 7},     {0, 3, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundTo(c.x, c.n), c.expected) << c.x << " " << c.n;
}

TEST(RoundTo, OutOfRangeOrNotFiniteIsReturnedUnchanged) {
    EXPECT_EQ(RoundTo(3e9, 0), 3e9);
    EXPECT_EQ(RoundTo(-3e9, 0), -3e9);
    // 5e7 x 10^2 is 5e9, past the 32-bit range, so the value comes back as it was.
    EXPECT_EQ(RoundTo(5e7, 2), 5e7);  // scaled to 5e9
    EXPECT_TRUE(std::isnan(RoundTo(NAN, 2)));
    EXPECT_EQ(RoundTo(INFINITY, 2), INFINITY);
    // Just inside the range, where the raise by one passes the 32-bit limit.
    EXPECT_EQ(RoundTo(2147483647.75, 0), 2147483648.0);
}

// RoundToHolds tells the values RoundTo rounds from those it returns as
// they are: for a positive x, x x 10^n below 2^31.
TEST(RoundTo, HoldsTellsTheValuesItRounds) {
    struct Case {
        double x;
        int n;
        bool holds;
    };
    const Case cases[] = {
        {2147483647.75, 0, true}, {2147483648.0, 0, false},
        {21474836.47, 2, true},   {21474836.48, 2, false},
        {-2147483648.0, 0, true}, {-3e9, 0, false},
        {1e300, 0, false},        {NAN, 0, false},
        {INFINITY, 0, false},     {0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToHolds(c.x, c.n), c.holds) << c.x << " " << c.n;
        // NaN never compares equal to itself, so the unchanged-value check is skipped for it.
        if (!c.holds && !std::isnan(c.x)) {
            // 21474836.48 x 100 is 2^31, one past the range, so RoundTo returns it unchanged.
            EXPECT_EQ(RoundTo(c.x, c.n), c.x) << c.x;
        }
    }
}

TEST(ResetVariantRange, TextsBecomeEmptyTextsOthersZero) {
    VARIANT v[4];
    for (auto& s : v) VariantInit(&s);
    platform::SetText(v[0], "abc");
    platform::SetShort(v[1], 7);
    platform::SetNumber(v[2], 3.5);
    BSTR old = v[0].bstrVal;
    // The range is inclusive: all four slots 0 to 3 are reset. The text slot gets a new empty text
    // and keeps VT_BSTR; the other slots become VT_R8 0.
    ResetVariantRange(0, 3, v);
    EXPECT_EQ(v[0].vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(v[0].bstrVal), 0u);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(v[k].vt, VT_R8);
        EXPECT_EQ(v[k].dblVal, 0);
    }
    // The test keeps the old text and frees it itself after the reset.
    SysFreeString(old);
    VariantClear(&v[0]);

    platform::SetNumber(v[1], 9);
    ResetVariantRange(2, 1, v);  // first > last: nothing
    EXPECT_EQ(v[1].dblVal, 9);
}

TEST(CGas, SaturationPressureMatchesPublishedValues) {
    const CGas gas;
    struct Case {
        double t;
        double kPa;
    };
    // Hyland-Wexler table values (ASHRAE Fundamentals).
    const Case cases[] = {{-10, 0.25990}, {0, 0.61121}, {20, 2.3389}, {50, 12.350}};
    // Each table value in kPa must match within 2 parts in 10^4.
    for (const Case& c : cases) EXPECT_NEAR(gas.GetSaturationPressure(c.t), c.kPa, c.kPa * 2e-4) << c.t;
    // 0 takes the water branch, just below it the ice branch; both near 0.6112.
    EXPECT_NEAR(gas.GetSaturationPressure(-0.001), 0.6111, 2e-4);
    // 0 uses the water formula and anything below it uses the ice formula, so the results differ
    // even 1e-12 apart.
    EXPECT_NE(gas.GetSaturationPressure(0), gas.GetSaturationPressure(-1e-12));
}

TEST(CGas, HumidityRatioMarkersAndClamping) {
    const CGas gas;
    // Relative humidity 0 gives 0, above 100 is treated as 100, and a negative value gives the -99
    // marker (-999 for the density).
    EXPECT_EQ(gas.GetHumidityRatio(20, 0, 1.013), 0.0);
    EXPECT_EQ(gas.GetHumidityRatio(20, 120, 1.013), gas.GetHumidityRatio(20, 100, 1.013));
    EXPECT_EQ(gas.GetHumidityRatio(20, -5, 1.013), -99.0);
    EXPECT_EQ(gas.GetDensity(20, -5, 1.013), -999.0);
    // Dry-air density from the pressure in bar times 100, giving kPa, and the temperature plus
    // 273.15: 101.3 x 3.485 / 293.15.
    EXPECT_DOUBLE_EQ(gas.GetDensity(20, 0, 1.013), 101.3 * 3.485 / 293.15);
    // 20 degC, 50 %: pv = 1.16940 kPa, x = 0.62198 * 1.004 * pv / (101.3 - 1.004 pv) * 1000.
    EXPECT_NEAR(gas.GetHumidityRatio(20, 50, 1.013), 7.2934, 1e-3);
    EXPECT_EQ(gas.GetMolarMassRatio(), 0.62198);
}

TEST(CGas, RelativeHumidityRoundTripCarriesTheEnhancementFactor) {
    const CGas gas;
    for (double rh : {10.0, 45.0, 100.0}) {
        const double x = gas.GetHumidityRatio(25, rh, 1.013);
        // The round trip gives 1.004 x rh, so the enhancement factor is applied one way only.
        EXPECT_NEAR(gas.GetRelativeHumidity(25, x, 1.013), 1.004 * rh, 1e-9 * rh);
    }
}
