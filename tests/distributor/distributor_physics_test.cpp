#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor_physics.h"
#include "support/work_measures.h"

namespace {

// Model code: type, depth letter, height letter, class letter, insulation
// letter, assembly digit, market suffix.
std::string Code(const char* type, char depth, char height, int headerClass, char insulation = kInsulatedLetter,
                 char assembly = '2', const char* suffix = kSuffixOtherMarkets) {
    std::string code = type;
    code += depth;
    code += height;
    code += kHeaderClassLetters[headerClass];
    code += insulation;
    code += assembly;
    code += suffix;
    return code;
}

QVENModels Candidate(const std::string& code, double depth, double height, double tubes) {
    QVENModels c;
    c.Clear();
    CopyFixed(c.code, code);
    c.depth = depth;
    c.height = height;
    c.tubenumbers = tubes;
    return c;
}

QVENRequestItem Item(double depth, double height, double air) {
    QVENRequestItem q;
    q.depth = depth;
    q.height = height;
    q.airvolume = air;
    q.intemperature = 20;
    q.inrelhumidity = 40;
    q.outtemperature = 25;
    q.outrelhumidity = 60;
    return q;
}

}  // namespace

TEST(DistributorCode, TypeAndClassFromTheCode) {
    EXPECT_EQ(DistributorTypeOfCode(Code("QV7", 'C', 'A', 0).c_str()), kTypeQV7);
    EXPECT_EQ(DistributorTypeOfCode(Code("QVF", 'C', 'D', 2).c_str()), kTypeQVF);
    EXPECT_EQ(DistributorTypeOfCode(Code("QVD", 'C', 'D', 4).c_str()), kTypeQVD);
    EXPECT_EQ(DistributorTypeOfCode(Code("QVD", 'T', 'S', 5).c_str()), kTypeQVDZento);
    EXPECT_EQ(DistributorTypeOfCode("QVX"), kTypeUnknown);
    EXPECT_EQ(DistributorTypeOfCode(""), kTypeUnknown);
    EXPECT_EQ(HeaderClassOfCode(Code("QVD", 'C', 'D', 3).c_str()), 3);
    EXPECT_EQ(HeaderClassOfCode("QVDCD"), -1);
}

// The given rows and column of the catalogue are kept exactly; the rest
// falls along every row and down every column.
TEST(DistributorCoefficients, GivenRowsAndShapeOfTheTables) {
    EXPECT_EQ(GetBackPressureCoefficient(0, 0, 0), 11.58);
    EXPECT_EQ(GetBackPressureCoefficient(0, 0, 17), 0.161);
    EXPECT_EQ(GetBackPressureCoefficient(0, 7, 0), 0.798);
    EXPECT_EQ(GetBackPressureCoefficient(0, 16, 0), 0.457);
    EXPECT_EQ(GetBackPressureCoefficient(0, 16, 8), 0.049);
    EXPECT_EQ(GetBackPressureCoefficient(1, 0, 5), 0.846);
    EXPECT_EQ(GetBackPressureCoefficient(2, 0, 17), 0.065);
    EXPECT_EQ(GetBackPressureCoefficient(3, 0, 12), 0.7505);
    EXPECT_EQ(GetBackPressureCoefficient(4, 0, 0), 17.12);
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 17; ++i)
            for (int j = 0; j < 18; ++j) {
                const double g = GetBackPressureCoefficient(k, i, j);
                EXPECT_GT(g, 0);
                if (j > 0) {
                    EXPECT_LE(g, GetBackPressureCoefficient(k, i, j - 1)) << k << " " << i << " " << j;
                }
                if (i > 0) {
                    EXPECT_LT(g, GetBackPressureCoefficient(k, i - 1, j)) << k << " " << i << " " << j;
                }
            }
    // Outside the table.
    EXPECT_EQ(GetBackPressureCoefficient(5, 0, 0), -1);
    EXPECT_EQ(GetBackPressureCoefficient(0, 17, 0), -1);
    EXPECT_EQ(GetBackPressureCoefficient(0, 0, 18), -1);
    EXPECT_EQ(GetBackPressureCoefficient(0, -1, 0), -1);
    EXPECT_EQ(GetStaticPressureFactor(0), 45.48);
    EXPECT_EQ(GetStaticPressureFactor(16), 1.86);
    EXPECT_EQ(GetStaticPressureFactor(17), -1);
    EXPECT_EQ(GetStaticPressureFactor(-1), -1);
}

TEST(DistributorCoefficients, CompactAndInletKitCodes) {
    // Compact size (j 1, i 1): depth letter T, height letter S.
    EXPECT_EQ(GetCompactCoefficient(Code("QVD", 'T', 'S', 5, kCompactAtmosphericLetter, '3').c_str()), 2.35);
    EXPECT_EQ(
        GetCompactCoefficient(Code("QVD", 'T', 'S', 5, kCompactPressurisedMarket1Letter, '3', kSuffixMarket1).c_str()),
        2.35);
    EXPECT_EQ(GetCompactCoefficient(Code("QVD", 'T', 'S', 5, kCompactAtmosphericLetter, '3', kSuffixMarket1).c_str()),
              0.224);
    EXPECT_EQ(GetCompactCoefficient(Code("QVD", 'W', 'R', 5, kCompactAtmosphericLetter, '3', kSuffixMarket1).c_str()),
              0.081);
    EXPECT_EQ(GetCompactCoefficient(Code("QVD", 'X', 'R', 5, kCompactAtmosphericLetter, '3').c_str()), 1);

    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 8].c_str()), 0.55);     // kit 9
    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 10].c_str()), 0.054);   // kit 11
    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 13].c_str()), 0.0655);  // kit 14
    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 15].c_str()), 1.7);     // kit 16
    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 11].c_str()), 0);       // kit 12
    EXPECT_EQ(GetInletKitCoefficient(g_strInletKitCodes[2 * 0].c_str()), 0);        // kit 1
    EXPECT_EQ(GetInletKitCoefficient(""), 0);
    EXPECT_EQ(GetInletKitCoefficient("CONTACT TAVEX"), 0);
}

// Worked by hand from the absorption model.
TEST(GetDistributorAbsorption, HandExamples) {
    const QVENRequestItem q = Item(1000, 1000, 5000);
    double raw = 0;
    // Vertical, class 0: outlet 20.64 C, outlet RH 65.34 %, w = 0.42225.
    const QVENModels qvd = Candidate(Code("QVD", 'C', 'B', 0), 903, 902, 5);
    EXPECT_EQ(GetDistributorAbsorption(q, 20, qvd, raw), 180);
    EXPECT_NEAR(raw, 178.54625, 1e-4);
    // The same with class 3.
    const QVENModels qvd3 = Candidate(Code("QVD", 'C', 'B', 3), 903, 902, 5);
    EXPECT_EQ(GetDistributorAbsorption(q, 20, qvd3, raw), 400);
    EXPECT_NEAR(raw, 399.79592, 1e-4);
    // An inlet RH above 100 % (a given load is not checked): the headroom
    // 100 - 120 is negative and w = (141.749 - 120) / -20 = -1.08746, so
    // raw = 1.625 x 32.15 x e^(2.9104 w) = 2.20554, written 10 x round(0.67).
    QVENRequestItem wet = q;
    wet.inrelhumidity = 120;
    EXPECT_EQ(GetDistributorAbsorption(wet, 20, qvd, raw), 10);
    EXPECT_NEAR(raw, 2.2055432, 1e-5);
    // Horizontal: outlet air 25 C 60 %, one tube of depth 662 mm.
    const QVENModels qv7 = Candidate(Code("QV7", 'C', 'A', 0), 662, 160, 1);
    EXPECT_EQ(GetDistributorAbsorption(q, 20, qv7, raw), 716);
    EXPECT_NEAR(raw, 715.55212, 1e-3);
}

// The horizontal type's distance 3.26 / (ln y)^2 x 1000 has its pole at
// y = 1; y grows with the load (as load^0.26; outlet air 25 degC / 60 %, one
// tube of depth 662 mm): 0.118 at 20 kg/h, 0.595 at 10000, 0.905 at 50000,
// 1.022 at 80000, 1.97 at 1000000.  From the pole on there is no distance.
TEST(GetDistributorAbsorption, HorizontalTypeEndsAtThePoleOfItsCorrelation) {
    const QVENModels qv7 = Candidate(Code("QV7", 'C', 'A', 0), 662, 160, 1);
    struct Case {
        double load;
        double distance;
        double raw;
    };
    const Case cases[] = {
        {20, 716, 715.55212},
        {10000, 12118, 12118.468},
        {50000, 324643, 324643.22},
        {80000, kAbsorptionFailed, kAbsorptionFailed},
        {200000, kAbsorptionFailed, kAbsorptionFailed},
        {1e6, kAbsorptionFailed, kAbsorptionFailed},
    };
    for (const Case& c : cases) {
        double raw = 0;
        EXPECT_EQ(GetDistributorAbsorption(Item(1000, 1000, 5000), c.load, qv7, raw), c.distance) << c.load;
        EXPECT_NEAR(raw, c.raw, 1e-2) << c.load;
    }
}

// Just below the pole the distance grows without bound; one the rounding
// cannot hold (2^31 mm or more) is no distance, like one past the pole.
// ln y = ln 0.904654 + 0.26 ln(load / 50000): -1.46e-3 at 73100 kg/h
// (1.53e9 mm), -1.10e-3 at 73200 (2.68e9), -3.9e-4 at 73400 (2.09e10).
TEST(GetDistributorAbsorption, HorizontalDistanceBeyondTheRoundingIsNoDistance) {
    const QVENModels qv7 = Candidate(Code("QV7", 'C', 'A', 0), 662, 160, 1);
    double raw = 0;
    const double d = GetDistributorAbsorption(Item(1000, 1000, 5000), 73100, qv7, raw);
    EXPECT_NEAR(raw, 1.5307e9, 1e6);
    EXPECT_EQ(d, RoundTo(raw, 0));
    for (const double load : {73200.0, 73400.0}) {
        EXPECT_EQ(GetDistributorAbsorption(Item(1000, 1000, 5000), load, qv7, raw), kAbsorptionFailed) << load;
        EXPECT_EQ(raw, kAbsorptionFailed) << load;
    }
}

// With no load the outlet state equals the inlet state (w = 0), so raw is
// the temperature factor times the curve's base value.
TEST(GetDistributorAbsorption, TemperatureFactorAndClassCurves) {
    struct Case {
        double ti;
        int headerClass;
        double raw;
        double rounded;
    };
    const Case cases[] = {
        {5, 0, 3.5 * 32.15, 120}, {5, 2, 3.5 * 35.255, 130}, {5, 3, 3.5 * 70.07, 250},
        {25, 1, 32.15, 40},       {30, 4, 70.07, 70},        {24, 0, 1.125 * 32.15, 40},
    };
    for (const Case& c : cases) {
        QVENRequestItem q = Item(1000, 1000, 5000);
        q.intemperature = c.ti;
        double raw = 0;
        const double d =
            GetDistributorAbsorption(q, 0, Candidate(Code("QVD", 'C', 'B', c.headerClass), 903, 902, 5), raw);
        EXPECT_NEAR(raw, c.raw, 1e-4) << c.ti << " " << c.headerClass;
        EXPECT_EQ(d, c.rounded) << c.ti << " " << c.headerClass;
    }
}

// An air flow of 0 or less, or a trickle that no air state can carry the
// load in, ends at once with the failure value instead of looping.
TEST(GetDistributorAbsorption, NoAirFlowFailsWithoutLooping) {
    // CPU time of this thread, which a busy machine does not add to.
    const double start = quorvel_test::ThreadCpuSeconds();
    struct Case {
        double air;
        std::string code;
    };
    const Case cases[] = {
        {0, Code("QVD", 'C', 'B', 0)},    {-5000, Code("QVD", 'C', 'B', 0)}, {1e-9, Code("QVD", 'C', 'B', 0)},
        {1e-3, Code("QVD", 'C', 'B', 0)}, {0, Code("QV7", 'C', 'A', 0)},     {-5000, Code("QV7", 'C', 'A', 0)},
    };
    for (const Case& c : cases) {
        double raw = 0;
        const double d = GetDistributorAbsorption(Item(1000, 1000, c.air), 20, Candidate(c.code, 903, 902, 5), raw);
        EXPECT_EQ(d, kAbsorptionFailed) << c.air << " " << c.code;
        EXPECT_EQ(raw, kAbsorptionFailed);
    }
    double raw = 0;
    EXPECT_EQ(GetDistributorAbsorption(Item(0, 1000, 5000), 20, Candidate(Code("QVD", 'C', 'B', 0), 903, 902, 5), raw),
              kAbsorptionFailed);
    EXPECT_EQ(GetDistributorAbsorption(Item(1000, 1000, 5000), 20, Candidate("XYZ", 903, 902, 5), raw),
              kAbsorptionFailed);
    EXPECT_LT(quorvel_test::ThreadCpuSeconds() - start, 5.0);
}

TEST(DistributorHeatGain, HandExamples) {
    struct Case {
        const char* what;
        std::string code;
        double depth, height, tubes;  // candidate
        double chamberHeight, air, t;
        int insulation, orientation;
        double condensate, heatgain;
    };
    const Case cases[] = {
        {"QVD insulated, first manifold term", Code("QVD", 'C', 'D', 0), 751, 1054, 4, 1200, 10000, 20, 1, 1, 2.87,
         0.54},
        {"QVF bare, both manifold terms", Code("QVF", 'C', 'D', 2), 751, 1205, 7, 1400, 10000, 15, 0, 1, 4.31, 0.81},
        {"QVF bare, no manifold", Code("QVF", 'C', 'D', 2), 751, 1205, 7, 1400, 10000, 15, 0, 2, 3.74, 0.70},
        {"QV7 insulated", Code("QV7", 'C', 'A', 0), 662, 160, 1, 500, 3000, 22, 1, 0, 1.82, 1.14},
        {"Re of 400000 or more", Code("QVD", 'C', 'D', 0), 751, 1054, 4, 1000, 330000, 20, 1, 2, 0, 0},
        {"Re of 400000 or more, manifold", Code("QVD", 'C', 'D', 0), 751, 1054, 4, 1000, 330000, 20, 1, 1, 0.12, 0},
    };
    for (const Case& c : cases) {
        QVENRequestItem q = Item(c.code[2] == '7' ? 700 : 1000, c.chamberHeight, c.air);
        q.intemperature = c.t;
        q.insulation = c.insulation;
        q.tubesorientation = c.orientation;
        QVENModels m = Candidate(c.code, c.depth, c.height, c.tubes);
        m.counterpressure = 9;
        EXPECT_TRUE(CalcDistributorHeatGain(q, 40, m)) << c.what;
        EXPECT_DOUBLE_EQ(m.condensate, c.condensate) << c.what;
        EXPECT_DOUBLE_EQ(m.heatgain, c.heatgain) << c.what;
        EXPECT_EQ(m.counterpressure, 0) << c.what;
    }
}

TEST(DistributorHeatGain, NoAirFlowOrSizeFails) {
    for (double air : {0.0, -1.0}) {
        QVENModels m = Candidate(Code("QVD", 'C', 'D', 0), 751, 1054, 4);
        EXPECT_FALSE(CalcDistributorHeatGain(Item(1000, 1200, air), 40, m));
        EXPECT_EQ(m.condensate, 0);
        EXPECT_EQ(m.heatgain, 0);
    }
    QVENModels low = Candidate(Code("QVF", 'C', 'A', 0), 751, 300, 4);  // no tube length left
    EXPECT_FALSE(CalcDistributorHeatGain(Item(1000, 1200, 5000), 40, low));
    QVENModels none = Candidate(Code("QVD", 'C', 'D', 0), 751, 1054, 0);
    EXPECT_FALSE(CalcDistributorHeatGain(Item(1000, 1200, 5000), 40, none));
    EXPECT_TRUE(std::isfinite(none.heatgain));
}

TEST(DistributorBackPressures, HandExamples) {
    g_arBackPressure.clear();
    valbackpressureinfo row;
    row.id = 7;
    row.factor = 1;
    row.maxBackPressure = 5;
    row.hoses1 = 2;
    row.hoses2 = 1;
    row.outlets = 2;
    g_arBackPressure.push_back(row);

    // Vertical, class 1, height index 0, depth index 2: g = 2.53, n = 2.
    QVENRequestItem q = Item(1000, 1200, 5000);
    q.humidifierproducer = 7;
    q.humidifierdistance = 3;
    QVENModels m = Candidate(Code("QVD", 'C', 'A', 1), 751, 598, 4);
    CopyFixed(m.inletkitCode, g_strInletKitCodes[2 * 9]);  // kit 10: 0.21
    ASSERT_TRUE(CalcDistributorBackPressures(q, 60, m));
    EXPECT_NEAR(m.bodybackpressure, 0.2277, 1e-12);
    EXPECT_NEAR(m.inletbackpressure, 0.94878 + 0.7992 + 0.004536 + 0.0756, 1e-12);
    EXPECT_DOUBLE_EQ(m.counterpressure, 2.06);
    // Static pressure: index 0, (60 / 400)^2 x 45.48 = 1.0233.
    ASSERT_TRUE(CalcDistributorStaticPressure(q, 60, m));
    EXPECT_DOUBLE_EQ(m.staticpressure, 1.02);
    EXPECT_DOUBLE_EQ(m.siphonHeight, 1.02 * 203.948);

    // Pressurised steam: no inlet back pressure.
    q.pressure = 0.5;
    ASSERT_TRUE(CalcDistributorBackPressures(q, 60, m));
    EXPECT_EQ(m.inletbackpressure, 0);
    EXPECT_DOUBLE_EQ(m.counterpressure, 0.23);

    // A producer without a row: n = 1 and no inlet back pressure.
    q.pressure = 0;
    q.humidifierproducer = 99;
    ASSERT_TRUE(CalcDistributorBackPressures(q, 60, m));
    EXPECT_NEAR(m.bodybackpressure, 0.36 * 2.53, 1e-12);
    EXPECT_EQ(m.inletbackpressure, 0);

    // Compact: the coefficient of its code, n from the outlets.
    q.humidifierproducer = 7;
    q.pressure = 1;
    QVENModels z = Candidate(Code("QVD", 'T', 'S', 5, kCompactPressurisedLetter, '3'), 392, 442, 3);
    ASSERT_TRUE(CalcDistributorBackPressures(q, 60, z));
    EXPECT_NEAR(z.bodybackpressure, 0.09 * 2.35, 1e-12);
}

// QV7: three times the first class 0 row, the load shared by its tubes,
// whatever the humidifier's outlets.
TEST(DistributorBackPressures, HorizontalAndSiphonOfHalfABar) {
    g_arBackPressure.clear();
    valbackpressureinfo row;
    row.id = 1;
    row.outlets = 4;
    g_arBackPressure.push_back(row);
    QVENRequestItem q = Item(700, 500, 3000);
    q.humidifierproducer = 1;
    q.pressure = 1;
    QVENModels m = Candidate(Code("QV7", 'C', 'A', 0), 662, 160, 1);
    ASSERT_TRUE(CalcDistributorBackPressures(q, 40, m));
    EXPECT_NEAR(m.bodybackpressure, 0.16 * 3 * 2.92, 1e-12);
    EXPECT_DOUBLE_EQ(m.counterpressure, 1.4);
    // k = int((662 - 358) / 152) = 2: factor 11.97; a load that gives a
    // static pressure of 0.5 gives a siphon of 101.974 mm.
    ASSERT_TRUE(CalcDistributorStaticPressure(q, 100 * std::sqrt(0.5 / 11.97), m));
    EXPECT_DOUBLE_EQ(m.staticpressure, 0.5);
    EXPECT_DOUBLE_EQ(m.siphonHeight, 101.974);
}

TEST(DistributorBackPressures, CodesAndSizesOutsideTheTablesFail) {
    const QVENRequestItem q = Item(1000, 1200, 5000);
    struct Case {
        const char* what;
        QVENModels c;
    };
    const Case cases[] = {
        {"QV7 deeper than the table", Candidate(Code("QV7", 'C', 'A', 0), 5000, 160, 1)},
        {"QV7 without tubes", Candidate(Code("QV7", 'C', 'A', 0), 662, 160, 0)},
        {"unknown type", Candidate("XYZCAAI2EU", 751, 598, 4)},
        {"unknown class letter", Candidate("QVDCAXI2EU", 751, 598, 4)},
        {"short code", Candidate("QVD", 751, 598, 4)},
    };
    for (const Case& c : cases) {
        QVENModels m = c.c;
        EXPECT_FALSE(CalcDistributorBackPressures(q, 60, m)) << c.what;
        EXPECT_EQ(m.counterpressure, 0) << c.what;
        EXPECT_FALSE(CalcDistributorStaticPressure(q, 60, m)) << c.what;
        EXPECT_EQ(m.staticpressure, 0) << c.what;
    }
    // Letters past Q (height index 17) read as index 0, inside the table.
    QVENModels tall = Candidate(Code("QVD", 'C', 'R', 0), 751, 3182, 4);
    EXPECT_TRUE(CalcDistributorStaticPressure(q, 60, tall));
    EXPECT_DOUBLE_EQ(tall.staticpressure, RoundTo(0.0225 * 45.48, 2));
}
