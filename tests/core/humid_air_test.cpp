// The humid-air formulas and the shared steam absorption model, against
// published values (saturation-pressure and psychrometric tables, the
// standard atmosphere, Stull's worked example) and values worked out by hand
// from each formula's published form.  The tolerances are tight enough that
// a change of 1 part in 10^4 in a saturation pressure, or in any other
// formula's result, fails.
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

// Hyland and Wexler's saturation pressures against the tables printed with
// their formulation (ASHRAE Handbook Fundamentals, five significant digits),
// each within half a unit of its last digit: 1 part in 10^4 is more than
// that at every row.  Both fits give the triple-point pressure, 611.657 Pa
// at 273.16 K, that they were built to pass through.  The 20 and 50 degrees
// C rows are the fit worked out from its published coefficients (ln p =
// C8/T + C9 + C10 T + C11 T^2 + C12 T^3 + C13 ln T): the later handbooks'
// tables (IAPWS-95) differ from the fit there by 1.2 to 1.9 parts in 10^4,
// too much for this check.
struct PublishedPressure {
    double celsius;
    bool overIce;
    double pa;         // the published value
    double tolerance;  // half a unit of its last digit, Pa
};
constexpr PublishedPressure kHylandWexlerTable[] = {
    {0.01, false, 611.657, 0.001},  // triple point
    {0.01, true, 611.657, 0.001},   // triple point
    {0, false, 611.21, 0.005},      // 0.61121 kPa
    {0, true, 611.15, 0.005},       // 0.61115 kPa
    {-10, true, 259.90, 0.005},     // 0.25990 kPa
    {-20, true, 103.26, 0.005},     // 0.10326 kPa
    {20, false, 2338.8, 0.05},      // the fit: 2338.80 Pa
    {50, false, 12350, 0.5},        // the fit: 12349.9 Pa
    {100, false, 101420, 5},        // 101.42 kPa
};

TEST(HumidAir, HylandWexlerMatchesThePublishedTables) {
    for (const PublishedPressure& c : kHylandWexlerTable) {
        EXPECT_NEAR(HylandWexlerSaturationPressure(c.celsius + 273.15, c.overIce), c.pa, c.tolerance)
            << c.celsius << (c.overIce ? " over ice" : " over water");
    }
}

// In degrees C the pressure is over ice below 0 and over water from 0 on:
// at 0 degrees C the two differ by 0.06 Pa, a tenth of a per mille.
TEST(HumidAir, SaturationPressureInCelsiusIsOverIceBelowZero) {
    for (const PublishedPressure& c : kHylandWexlerTable) {
        if (c.celsius == 0.01 || (c.celsius == 0 && c.overIce)) continue;
        EXPECT_NEAR(SaturationPressurePa(c.celsius), c.pa, c.tolerance) << c.celsius;
    }
    EXPECT_NEAR(SaturationPressurePa(-1e-9), 611.15, 0.005) << "over ice just below 0";
}

// The Magnus form with Tetens' coefficients as published in degrees C, e =
// 6.1078 hPa x 10^(7.5 t / (t + 237.3)), worked out to seven digits (bar),
// and its distance from Hyland and Wexler's values over water: within 1.5
// per mille from 0 to 50 degrees C, within 1 % from -20 to 100.
TEST(HumidAir, MagnusFormWithTetensCoefficients) {
    struct Case {
        double celsius;
        double bar;             // Tetens' form
        double hylandWexlerPa;  // the table above, or the fit over water
        double apart;           // relative distance from Hyland-Wexler at most
    };
    const Case cases[] = {
        {-20, 0.001246220, 125.63, 0.01},  // the fit over supercooled water
        {0, 0.0061078, 611.21, 0.0008},    // the base of the form
        {10, 0.01227892, 1228.0, 0.0008},  //
        {20, 0.02338094, 2338.8, 0.0008},  //
        {30, 0.04242635, 4246.0, 0.0015},  //
        {50, 0.1233504, 12350, 0.0015},    //
        {100, 1.021938, 101420, 0.008},    //
    };
    for (const Case& c : cases) {
        const double bar = MagnusSaturationPressure(c.celsius + 273.15);
        EXPECT_NEAR(bar, c.bar, 2e-6 * c.bar) << c.celsius;
        EXPECT_NEAR(bar * 1e5, c.hylandWexlerPa, c.apart * c.hylandWexlerPa) << c.celsius;
    }
}

// The Antoine equation of the header, ln p = 23.5771 - 4042.9 / (T -
// 37.58), worked out to seven digits (Pa), and its distance from Hyland and
// Wexler's table over water: within 2.5 per mille from 0 to 100 degrees C.
TEST(HumidAir, AntoineEquation) {
    struct Case {
        double celsius;
        double pa;
        double hylandWexlerPa;
    };
    const Case cases[] = {
        {0, 610.8783, 611.21},
        {20, 2340.104, 2338.8},
        {50, 12330.12, 12350},
        {100, 101644.9, 101420},
    };
    for (const Case& c : cases) {
        const double pa = AntoineSaturationPressure(c.celsius + 273.15);
        EXPECT_NEAR(pa, c.pa, 2e-6 * c.pa) << c.celsius;
        EXPECT_NEAR(pa, c.hylandWexlerPa, 0.0025 * c.hylandWexlerPa) << c.celsius;
    }
}

// The humidity ratio at saturation as the psychrometric tables give it at
// 101.325 kPa (ASHRAE Handbook Fundamentals, table 2), from Hyland-Wexler,
// the molar-mass ratio 0.62198 and the constant enhancement factor 1.004,
// as CGas takes them.  The tables take a later formulation of the pressure
// and an enhancement factor that varies with the temperature, so the two
// agree to 3 parts in 10^4 only; the pressure tables and the worked values
// in this file hold each formula to less than 1 part in 10^4.
TEST(HumidAir, SaturationHumidityRatioOfThePsychrometricTables) {
    struct Case {
        double celsius;
        double ratio;  // kg/kg
    };
    for (const Case& c : {Case{0, 0.003789}, Case{10, 0.007661}, Case{20, 0.014758}}) {
        const double x = EnhancedHumidityRatio(kMolarMassRatio, kEnhancementFactor, SaturationPressurePa(c.celsius),
                                               kStandardPressure);
        EXPECT_NEAR(x, c.ratio, 3e-4 * c.ratio) << c.celsius;
    }
}

// The density of dry air at sea level in the standard atmosphere, 15
// degrees C and 101325 Pa: 1.2250 kg/m3 (with the gas constant 287.05).
TEST(HumidAir, DryAirDensityOfTheStandardAtmosphere) {
    EXPECT_NEAR(MoistAirDensity(288.15, 0, kStandardPressure), 1.2250, 0.00005);
}

// Stull's fit (2011), Tw = T atan(0.151977 (RH + 8.313659)^0.5) + atan(T +
// RH) - atan(RH - 1.676331) + 0.00391838 RH^1.5 atan(0.023101 RH) -
// 4.686035, worked out to a micro-degree over the range he fitted (-20 to
// 50 degrees C, 5 to 99 %); his worked example, 20 degrees C at 50 %, gives
// 13.7 degrees C.
TEST(HumidAir, StullWetBulbOverHisRange) {
    struct Case {
        double celsius;
        double rh;
        double wetBulb;
    };
    const Case cases[] = {
        {20, 50, 13.699342}, {20, 100, 20.010196},  {30, 20, 15.900483},
        {0, 80, -1.672253},  {-10, 60, -11.950854}, {40, 10, 18.507284},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StullWetBulbTemperature(c.celsius, c.rh), c.wetBulb, 1e-6) << c.celsius << " " << c.rh;
    }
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

// The water that moistens an air flow: the dry air it carries (the flow
// over 1 + 1.6078 x of moist air per kg of dry air) times the rise of the
// humidity ratio.
TEST(HumidAir, HumidificationLoadOfAnAirFlow) {
    // 10000 m3/h at 20 degrees C from 5 to 10 g/kg: 1.205690 x 50 / 1.016078.
    EXPECT_NEAR(HumidificationLoad(20, 5, 10000, 10), 59.33057, 1e-5);
    // 6000 m3/h at 22 degrees C from 7.5 to 11.5 g/kg: 1.197520 x 24 / 1.018490.
    EXPECT_NEAR(HumidificationLoad(22, 4, 6000, 11.5), 28.21872, 1e-5);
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
