// Sizing steps and code rules of the atomising system, against values worked
// out by hand from the sizing rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/adiabatic/atomiser_codes.h"
#include "engine/adiabatic/atomiser_sizing.h"

using namespace atomiser;

TEST(AtomiserSizing, NozzleFlowAt25BarAndNozzleTable) {
    EXPECT_DOUBLE_EQ(kS, std::sqrt(25.0 / 70.0));
    const struct {
        int type;
        double flow, tolerance;
    } cases[] = {{0, 1.45, 0.1}, {1, 2.8, 0.1}, {2, 4, 0.4}};
    for (const auto& c : cases) {
        EXPECT_EQ(NozzleOf(c.type).flow, c.flow);
        EXPECT_EQ(NozzleOf(c.type).tolerance, c.tolerance);
    }
}

TEST(AtomiserSizing, MarginAndModuleCounts) {
    const struct {
        double w, h, margin;
    } margins[] = {{600, 600, 25}, {1000, 400, 25}, {1001, 400, 40}, {400, 2000, 40}, {2001, 900, 60}};
    for (const auto& m : margins) EXPECT_EQ(FrameMargin(m.w, m.h), m.margin) << m.w << " x " << m.h;

    EXPECT_EQ(ModulesAlong(kWidthTable, 3092), 20);
    EXPECT_EQ(ModulesAlong(kWidthTable, 3091), 19);
    EXPECT_EQ(ModulesAlong(kWidthTable, 467), 3);
    EXPECT_EQ(ModulesAlong(kWidthTable, 466), 2);
    EXPECT_EQ(ModulesAlong(kHeightTable, 989), 6) << "the 154 mm step of the height table";
    EXPECT_EQ(ModulesAlong(kHeightTable, 988), 5);
}

TEST(AtomiserSizing, TiltFitOfASmallDuct) {
    // 600 x 600, margin 25: 3 x 3 modules; 466.93 + 9.27 -> 476, 8.15 + 530.92 -> 539.
    const RackGrid g = FitRack(600, 600, 25, 1);
    EXPECT_EQ(g.error, 0);
    EXPECT_EQ(g.aw, 3);
    EXPECT_EQ(g.ah, 3);
    EXPECT_EQ(g.rackWidth, 476);
    EXPECT_EQ(g.rackHeight, 539);

    // Each fit compares with the other direction's first size: the 20-module
    // rack (3092) leans 54 mm into the height, so 683 + 54 + 60 > 700 takes
    // the height down to 531; the width fit still used 683.
    const RackGrid wide = FitRack(3200, 700, 60, 1);
    EXPECT_EQ(wide.error, 0);
    EXPECT_EQ(wide.aw, 20);
    EXPECT_EQ(wide.ah, 3);
    EXPECT_EQ(wide.rackWidth, 3101);  // 3091.53 + 9.27
    EXPECT_EQ(wide.rackHeight, 585);  // 53.96 + 530.92
}

TEST(AtomiserSizing, TiltFitNeverGoesBelowTheFirstRackSize) {
    // Rack of 3 modules leans to 476 + 25 = 501 mm: a 500 mm rack width
    // would need a rack of 2 modules, which the tables do not hold.
    struct Case {
        double w, h;
        int arrangement;
        int error, aw, ah;
    };
    const Case cases[] = {
        {491, 900, 1, 2, 0, 0},                           // below margin + 467
        {495, 900, 1, 2, 0, 0},                           // 481 + 25 >= 495: the width fit runs out of sizes
        {510, 900, 1, 0, 3, 5},  {600, 564, 1, 3, 0, 0},  // 539 + 25 >= 564
        {600, 565, 1, 0, 3, 3},  {600, 556, 2, 0, 3, 3},  // horizontal: the height uses the width table
        {1200, 505, 2, 3, 0, 0},                          // 19.91 + 466.93 -> 487, + 25 >= 505: the height fit runs out
    };
    for (const Case& c : cases) {
        const RackGrid g = FitRack(c.w, c.h, 25, c.arrangement);
        EXPECT_EQ(g.error, c.error) << c.w << " x " << c.h;
        if (c.error == 0) {
            EXPECT_EQ(g.aw, c.aw) << c.w << " x " << c.h;
            EXPECT_EQ(g.ah, c.ah) << c.w << " x " << c.h;
        }
    }
}

TEST(AtomiserSizing, CapacityAndGeometricLimits) {
    // One circuit: 5 manifolds of a_h nozzles, the same for every overlap;
    // the bisection of a 3 x 3 rack of 2.8 kg/h nozzles stops at 25.1877
    // (E = 25.2).
    for (int l = kMinOverlap; l <= kMaxOverlap; ++l) {
        EXPECT_DOUBLE_EQ(CapacityLimit(1, l, 2.8, 3), 5 * 2.8 * 3);
        EXPECT_DOUBLE_EQ(GeometricLimit(1, l, 2.8, 3, 3, false), 25.187695312499997);
    }
    // Two to four circuits, worked out with the staged shares and the
    // wide-rack limit L = (368 - 16 kc) / (d + 16).
    EXPECT_NEAR(CapacityLimit(2, 10, 2.8, 5), 63.89040202623848, 1e-9);
    EXPECT_NEAR(CapacityLimit(4, 20, 4, 18), 780.882691431804, 1e-9);
    EXPECT_NEAR(GeometricLimit(2, 10, 2.8, 7, 5, false), 85.17578125, 1e-9);
    EXPECT_NEAR(GeometricLimit(4, 20, 4, 15, 18, false), 763.6089527027027, 1e-9);
    EXPECT_NEAR(GeometricLimit(4, 20, 4, 15, 18, true), 709.8741210937499, 1e-9);
    EXPECT_NEAR(GeometricLimit(3, 30, 1.45, 9, 9, false), 108.1021728515625, 1e-9);
}

TEST(AtomiserSizing, OverlapSearch) {
    const Nozzle nozzle = NozzleOf(1);
    // One circuit stops at 10 % with D = 1; an exact multiple of q_n still
    // gets one nozzle more (28 kg/h = 10 nozzles -> 11).
    PerOverlap big{};
    big.fill(1000);
    CircuitPlan one = SearchOverlap(1, nozzle, 5, 7, 28, big, big);
    EXPECT_EQ(one.overlap, 10);
    EXPECT_EQ(one.check, 1);
    EXPECT_EQ(one.circuit[0].nozzles, 11);
    EXPECT_EQ(one.circuit[0].manifolds, 3);
    EXPECT_EQ(one.circuit[0].most, 4);
    EXPECT_EQ(one.circuit[0].fewest, 3);
    EXPECT_EQ(one.maxFlow, 11 * 2.8);
    EXPECT_DOUBLE_EQ(one.minFlow, kS * 2.8 * 11);

    // Two circuits on 7 positions of 5 nozzles: 10 % and 11 % leave the
    // curves apart (D < 0), 12 % joins them: 13 + 6 nozzles.
    CircuitPlan two = SearchOverlap(2, nozzle, 7, 5, 50.46464988923443, big, big);
    EXPECT_EQ(two.overlap, 12);
    EXPECT_EQ(two.circuit[0].nozzles, 13);
    EXPECT_EQ(two.circuit[1].nozzles, 6);
    EXPECT_EQ(two.manifolds, 3);
    EXPECT_NEAR(two.check, 13 * 2.7 / 1.095 - 5 * 19 * 2.7 / std::sqrt(70.0), 1e-12);

    // More manifolds than positions: shared out, every manifold full.
    CircuitPlan tight = SearchOverlap(2, nozzle, 3, 3, 40, big, big);
    EXPECT_EQ(tight.manifolds, 3);
    EXPECT_EQ(tight.circuit[0].manifolds + tight.circuit[1].manifolds, 3);
    EXPECT_EQ(tight.circuit[0].nozzles, 3 * tight.circuit[0].manifolds);
    EXPECT_EQ(tight.circuit[1].flow, tight.circuit[1].nozzles * 2.8);
}

TEST(AtomiserSizing, PumpRows) {
    const struct {
        double flow;
        int row;
    } choice[] = {{0, 0}, {149.99, 0}, {150, 1}, {299.9, 1}, {300, 2}, {799, 3}, {1199.9, 4}, {1200, -1}};
    for (const auto& c : choice) EXPECT_EQ(ChoosePumpRow(c.flow), c.row) << c.flow;
    const double capacities[] = {150, 300, 500, 800, 1200};
    for (int row = 0; row < kPumpRows; ++row) EXPECT_DOUBLE_EQ(PumpCapacity(row), capacities[row]);

    EXPECT_EQ(PumpRowOf(2, 0, 1).power, 1.95) << "the standard edition keeps the table";
    EXPECT_EQ(PumpRowOf(2, 1, 0).power, 1.65);
    EXPECT_EQ(PumpRowOf(2, 1, 0).current, 10);
    EXPECT_EQ(PumpRowOf(4, 1, 1).current, 8.2);
    EXPECT_EQ(PumpRowOf(4, 1, 1).voltage, 460);
    EXPECT_EQ(PumpRowOf(4, 1, 1).power, 4.35);
    EXPECT_EQ(PumpRowOf(3, 2, 1).voltage, 400) << "only edition 1 replaces the columns";
    EXPECT_EQ(SupplyText(230), "230/1/50");
    EXPECT_EQ(SupplyText(400), "400/3/50");
    EXPECT_EQ(SupplyText(208), "208/1/60");
    EXPECT_EQ(SupplyText(460), "460/3/60");
}

TEST(AtomiserSizing, PumpTypeMapping) {
    struct Case {
        short type;
        int edition, market;
        double c0;
        short mapped;
        int variant;
    };
    const Case cases[] = {
        {401, 0, 0, 500, 411, 501},  // standard: 401, then c0 >= 320 -> 411; p stays 501
        {401, 0, 0, 300, 401, 501}, {410, 0, 0, 150, 400, 500}, {412, 0, 0, 150, 402, 502},
        {400, 1, 1, 150, 411, 501},                                                          // Lumex, USA
        {410, 1, 1, 150, 411, 501}, {402, 1, 1, 800, 412, 502}, {400, 1, 0, 150, 410, 500},  // Lumex, non-USA
        {401, 1, 0, 150, 411, 501}, {412, 1, 0, 150, 412, 502}, {400, 0, 0, 320, 410, 500},
    };
    for (const Case& c : cases) {
        const PumpType t = MapPumpType(c.type, c.edition, c.market, c.c0);
        EXPECT_EQ(t.type, c.mapped) << c.type << " ed " << c.edition << " mk " << c.market << " c0 " << c.c0;
        EXPECT_EQ(t.variant, c.variant) << c.type;
    }
}

TEST(AtomiserCodes, PairAndDigitRules) {
    const struct {
        int i;
        const char* pair;
    } pairs[] = {{0, "0/"}, {35, "1/"}, {36, "10"}, {910, "R/"}, {350, ":/"}, {27, "0R"}, {26, "0P"}, {1000, "TJ"}};
    for (const auto& p : pairs) EXPECT_EQ(codes::Pair(p.i), p.pair) << p.i;
    for (int i = 0; i < 1100; ++i) EXPECT_EQ(codes::Pair(i).find('Q'), std::string::npos) << i;
    EXPECT_EQ(codes::Digit(0), '0');
    EXPECT_EQ(codes::Digit(9), '9');
    EXPECT_EQ(codes::Digit(10), 'A');
    EXPECT_EQ(codes::Digit(20), 'K');
}

TEST(AtomiserCodes, ComposedCodes) {
    // Rack 7 x 5 of frame type 2, manifolds 2/1/0/0, side 1, 2.8 kg/h
    // nozzles, 12 %, load ratio 0.515:
    // E(2 x 16 + 5 + 800 = 837) = "NW", D(2) D(1) D(9 + 0) D(0 + 0), 'C', E(515) = "EO".
    codes::FinishedProduct fp{7, 5, 2, {2, 1, 0, 0}, 1, 1, 12, 0.515};
    EXPECT_EQ(codes::FinishedProductCode(fp), "QNW2190CEO");
    fp.overlap = 30;
    fp.loadRatio = 1;
    EXPECT_EQ(codes::FinishedProductCode(fp).substr(7), "UTJ");

    EXPECT_EQ(codes::ModelCode(0, 150, 0, 0, 500), "HP1500E500");
    EXPECT_EQ(codes::ModelCode(3, 800, 1, 1, 502), "HP8001V502");
    EXPECT_EQ(codes::ModelCode(4, 1200, 1, 0, 501), "HP1K21F501");
    EXPECT_EQ(codes::ModelCode(2, 500, 0, 1, 501), "HP5000E501") << "the standard edition takes the non-USA letters";

    EXPECT_EQ(codes::FrameBar(3), "HPBARFR500");
    EXPECT_EQ(codes::FrameBar(19), "HPBARFR516");
    EXPECT_EQ(codes::FrameBar(20), "HPBARFR20L");
    EXPECT_EQ(codes::CrossBar(18), "HPBARCR475");
    EXPECT_EQ(codes::CrossBar(19), "HPBARCR19L");
    EXPECT_EQ(codes::CrossBar(20), "HPBARCR20L");
    EXPECT_EQ(codes::RackStructure(7, 12), "HPRS0712");
}

TEST(AtomiserSizing, ManifoldKinds) {
    const std::vector<infoColl> table = {{4, 4, "M44"}, {4, 3, "M43"}, {5, 4, "M54"}};
    CircuitPlan plan;
    // Circuit 1: 7 nozzles on 2 manifolds (4 and 3); circuit 2: 10 nozzles
    // on 3 manifolds listed as two of 4 and one of 3; circuit 3: 8 on 2.
    plan.circuit[0] = {0, 0, 7, 2, 4, 3};
    plan.circuit[1] = {0, 0, 10, 3, 4, 3};
    plan.circuit[2] = {0, 0, 8, 2, 4, 0};
    plan.circuit[3] = {0, 0, 0, 0, 0, 0};
    const std::vector<ManifoldKind> kinds = ListManifoldKinds(plan, 4, 4, table);
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].nozzles, 4);
    EXPECT_EQ(kinds[0].count, 1 + 2 + 2);
    EXPECT_EQ(kinds[0].code, "M44");
    EXPECT_EQ(kinds[1].nozzles, 3);
    EXPECT_EQ(kinds[1].count, 2);
    EXPECT_EQ(kinds[1].code, "M43");
    // A circuit with no manifold lists the kind of 0 nozzles, which no row has.
    EXPECT_EQ(kinds[2].nozzles, 0);
    EXPECT_EQ(kinds[2].count, 0);
    EXPECT_EQ(kinds[2].code, "");
}
