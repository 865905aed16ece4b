// The humid-air formulas and the shared steam absorption model, against
// values worked out by hand from their formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/absorption_model.h"
#include "engine/core/humid_air.h"

TEST(HumidAir, SaturationPressureForms) {
    // Magnus: at 273.15 K the exponent is (2048.625 - 2048.625) / 237.3 = 0,
    // so the base itself; at 293.15 K it is 150 / 257.3 = 0.58298.
    EXPECT_DOUBLE_EQ(MagnusSaturationPressure(273.15), 0.0061078);
    EXPECT_NEAR(MagnusSaturationPressure(293.15), 0.0061078 * 3.82804, 1e-7);
    // Antoine at 293.15 K: exp(23.5771 - 4042.9 / 255.57) = 2340.1 Pa, near
    // the 2338.8 Pa of Hyland-Wexler.
    EXPECT_NEAR(AntoineSaturationPressure(293.15), 2340.10, 0.01);
    EXPECT_NEAR(SaturationPressurePa(20), 2338.8, 0.5);
    // Hyland-Wexler: the Celsius form is the Kelvin form over ice below 0.
    EXPECT_EQ(SaturationPressurePa(-5), HylandWexlerSaturationPressure(268.15, true));
    EXPECT_EQ(SaturationPressurePa(0), HylandWexlerSaturationPressure(273.15, false));
}

TEST(HumidAir, MagnusHasNoValueAtItsPoleOrBeyondTheDoubleRange) {
    EXPECT_EQ(MagnusSaturationPressure(35.85), -1);
    EXPECT_EQ(MagnusSaturationPressure(NAN), -1);
    EXPECT_EQ(MagnusSaturationPressure(INFINITY), -1);
    // Just below the pole the exponent, (268.8 - 2048.625) / -0.01, runs
    // past 300.
    EXPECT_EQ(MagnusSaturationPressure(35.84), -1);
}

TEST(HumidAir, HumidityRatioAndVapourPressure) {
    // 0.622 x 2000 / (101325 - 2000) = 1244 / 99325.
    EXPECT_NEAR(HumidityRatio(0.622, 2000, 101325), 0.0125245, 1e-7);
    // 0.62198 x 1.004 x 2000 / (101325 - 2008).
    EXPECT_NEAR(EnhancedHumidityRatio(0.62198, 1.004, 2000, 101325), 0.0125752, 1e-7);
    // 101325 x 0.0125 / (0.62198 + 0.0125) = 1266.56 / 0.63448.
    EXPECT_NEAR(VapourPressureOfRatio(0.62198, 0.0125, 101325), 1996.22, 0.01);
    // Each is the other's inverse.
    const double x = HumidityRatio(kMolarMassRatio, 1500, kStandardPressure);
    EXPECT_NEAR(VapourPressureOfRatio(kMolarMassRatio, x, kStandardPressure), 1500, 1e-9);
}

TEST(HumidAir, HumidityRatioGainOfTwoAirStates) {
    // 20 degrees C at 50 %: pv = 0.5 x 2338.80 Pa (Hyland-Wexler over
    // water), x = 0.622 x 1169.40 / (101325 - 1169.40) = 0.0072624; dry air
    // holds none.  At -10 degrees C the saturation is over ice, 259.9 Pa:
    // x = 0.622 x 259.9 / (101325 - 259.9) = 0.0015995.
    EXPECT_NEAR(HumidityRatioGain(20, 0, 20, 50), 0.0072624, 1e-7);
    EXPECT_NEAR(HumidityRatioGain(20, 50, 20, 0), -0.0072624, 1e-7);
    EXPECT_NEAR(HumidityRatioGain(-10, 0, -10, 100), 0.0015995, 1e-7);
    EXPECT_EQ(HumidityRatioGain(21, 40, 21, 40), 0);
}

TEST(HumidAir, Densities) {
    // (101325 - 2000) / (293.15 x 287.05) + 2000 / (293.15 x 461.495).
    EXPECT_NEAR(MoistAirDensity(293.15, 2000, 101325), 1.180351 + 0.014783, 1e-5);
    // 101.325 / (1.016078 x 0.2871 x 293.15).
    EXPECT_NEAR(MoistAirDensityOfRatio(0.01, 293.15), 1.184858, 1e-6);
    // 2938425 / (293.15 x 8313.6).
    EXPECT_NEAR(DryAirDensity(20), 1.205690, 1e-6);
}

TEST(HumidAir, EnthalpyAndItsTemperature) {
    const EnthalpyCoefficients c = {1.9, 2501, 1.005};
    // (1.9 x 20 + 2501) x 0.01 + 1.005 x 20 = 25.39 + 20.1.
    EXPECT_NEAR(MoistAirEnthalpy(c, 20, 0.01), 45.49, 1e-12);
    EXPECT_NEAR(TemperatureOfEnthalpy(c, 45.49, 0.01), 20, 1e-12);
}

TEST(HumidAir, StullWetBulbOfHisWorkedExample) {
    // Stull (2011): 20 degrees C at 50 % gives a wet bulb of 13.7 degrees C.
    EXPECT_NEAR(StullWetBulbTemperature(20, 50), 13.7, 0.01);
}

TEST(AbsorptionModel, InletStateAndSaturationRatio) {
    // 20 degrees C, 50 %: psi = 0.0233809 bar, pv = 50 x 1000 x psi.
    AbsorptionInlet in;
    ASSERT_TRUE(MakeAbsorptionInlet(20, 50, in));
    EXPECT_DOUBLE_EQ(in.kelvin, 293.15);
    EXPECT_NEAR(in.pv, 1169.047, 1e-3);
    EXPECT_NEAR(in.xi, 0.622 * 1169.047 / (101325 - 1169.047), 1e-8);
    EXPECT_NEAR(in.rho, 1.198867, 1e-6);
    // At 0 degrees C: 62200 x 1.004 x 0.0061078 / (101325 - 100400 x 0.0061078).
    double xs = 0;
    ASSERT_TRUE(AbsorptionSaturationRatio(0, xs));
    EXPECT_NEAR(xs, 381.4248 / 100711.777, 1e-8);
    // Where the Magnus form has no value there is no state.
    EXPECT_FALSE(MakeAbsorptionInlet(35.84 - 273.15, 50, in));
    EXPECT_FALSE(AbsorptionSaturationRatio(35.84 - 273.15, xs));
}

TEST(AbsorptionModel, CorrelationAndItsPole) {
    // 2^0.086 x 10^0.26 x 0.119 x 0.002 / 0.01.
    EXPECT_NEAR(AbsorptionRatio(2, 10, 0.002, 0.01), 1.0614232 * 1.8197009 * 0.0238, 1e-6);
    struct Case {
        double y;
        bool hasTerm;
        double term;
    };
    // 3.26 / (ln y)^2: at 1/e exactly 3.26, at 1/e^2 a quarter of it.
    const Case cases[] = {{std::exp(-1.0), true, 3.26},
                          {std::exp(-2.0), true, 0.815},
                          {1, false, 0},
                          {1.5, false, 0},
                          {0, false, 0},
                          {-0.5, false, 0}};
    for (const Case& c : cases) {
        double term = 0;
        EXPECT_EQ(AbsorptionTerm(c.y, term), c.hasTerm) << c.y;
        if (c.hasTerm) {
            EXPECT_NEAR(term, c.term, 1e-12) << c.y;
        }
    }
}
