// The rack job through ClRivalume and GetRisRivalume on the sample
// catalogue: its checks in order, the rack model choice, one whole
// two-section job worked out by hand from the job's rules (the evaporation
// efficiency taken from its own model), prices, and the mended faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder with the rack job's catalogue files as the current
// directory.  unlisted drops one article from the price list.
class RackCatalogue : public quorvel_test::SampleCatalogueDir {
public:
    explicit RackCatalogue(bool withPriceList = true, const std::string& unlisted = std::string())
        : SampleCatalogueDir({.stem = "quorvel-rack",
                              .files = {"RackRivalume.csv", "DimOsmosi.csv", "OsmosiInversa.csv"},
                              .withPriceList = withPriceList,
                              .unlisted = unlisted}) {
        theEngine.m_arRackModels.clear();
        theEngine.m_nMarket = 0;
    }
};

// RivalumeInput of a realistic job with both sections (layout 2, 50 Hz):
// section 1 4200 x 2100 mm, 2 m long, 50000 m3/h, 30 degC / 25 % to
// 22 degC / 60 %, glass fibre eliminator; section 2 1500 x 1200 mm, 1.5 m,
// 12000 m3/h, 35 degC / 20 % to 24 degC / 65 %, no eliminator; the
// accessories 1, 2, 5, 3, 0, 4, 1, 1 and a reverse-osmosis set.
struct RackInput {
    double v[40] = {4200, 2100, 2000, 50000, 30, 25, 22, 60, 0, 1,
                    1500, 1200, 1500, 12000, 35, 20, 24, 65, -1, 1,
                    1.013, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                    1, 2, 5, 3, 0, 4, 1, 1, 1, 0};
    RackInput() = default;
    RackInput(std::initializer_list<std::pair<int, double>> changes) {
        for (const auto& [field, value] : changes) v[field] = value;
    }
};

int RunRack(const RackInput& input) {
    VARIANT results[400];
    return ClRivalume(input.v, results);
}

// One fetched rack solution.  Its texts belong to the engine: not freed.
struct Solution {
    VARIANT v[400];
    int rc;
    explicit Solution(short index) {
        v[0].vt = VT_I2;
        v[0].iVal = index;
        rc = GetRisRivalume(v);
    }
    double Num(int k) const { return v[k].vt == VT_R8 ? v[k].dblVal : std::numeric_limits<double>::quiet_NaN(); }
    std::string Text(int k) const { return v[k].vt == VT_BSTR ? platform::BstrToAnsi(v[k].bstrVal) : "<not a text>"; }
    bool Empty(int k) const { return v[k].vt == VT_EMPTY; }
};

// Every number slot of a solution holds a finite value.
void ExpectFinite(const Solution& s) {
    for (int k = 0; k < 400; ++k)
        if (s.v[k].vt == VT_R8) {
            EXPECT_TRUE(std::isfinite(s.v[k].dblVal)) << "slot " << k;
        }
}

}  // namespace

// ---- Checks ---------------------------------------------------------------

TEST(RackJob, ChecksInOrderWithTheirBoundaries) {
    RackCatalogue catalogue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        RackInput input;
        int result;
    };
    const Case cases[] = {
        {"valid", RackInput{}, 2},
        {"section 1 length exactly 1 m", RackInput{{2, 1000}}, 2},
        {"section 1 length 0.999 m", RackInput{{2, 999}}, -1},
        {"section 2 length exactly 0.7 m", RackInput{{12, 700}}, 2},
        {"section 2 length 0.699 m", RackInput{{12, 699}}, -1},
        {"section 2 short, layout 0", RackInput{{12, 100}, {21, 0}}, 2},
        {"section 1 length not a number", RackInput{{2, nan}}, -1},
        {"section 2 width negative, layout 0", RackInput{{10, -1}, {21, 0}}, -6},
        {"accessory negative", RackInput{{35, -1}}, -6},
        {"section 1 height 563", RackInput{{1, 563}}, -3},
        {"section 2 height 563", RackInput{{11, 563}}, -3},
        {"section 2 height 564", RackInput{{11, 564}, {10, 800}, {13, 3000}}, 2},
        {"section 1 height infinite", RackInput{{1, inf}}, -3},
        {"section 1 width 580", RackInput{{0, 580}}, -2},
        {"section 2 width 580", RackInput{{10, 580}}, -2},
        {"section 1 width not a number", RackInput{{0, nan}}, -2},
        {"section 1 width beyond any rack count", RackInput{{0, 1e12}}, -2},
        {"inlet temperature below 0", RackInput{{4, -0.1}}, -31},
        {"inlet temperature above 70", RackInput{{14, 70.1}}, -31},
        {"outlet warmer than inlet", RackInput{{6, 30.5}}, -31},
        {"outlet RH above 85", RackInput{{17, 85.01}}, -31},
        {"section 2 flow negative, layout 0", RackInput{{13, -1}, {21, 0}}, -31},
        {"section 1 flow infinite", RackInput{{3, inf}}, -31},
        {"section 1 flow 0", RackInput{{3, 0}}, -31},
        {"inlet RH 98.01", RackInput{{5, 98.01}}, -31},
        {"inlet RH 100", RackInput{{15, 100}}, -31},
        {"outlet drier than inlet", RackInput{{7, 10}}, -31},
        {"air pressure 0", RackInput{{20, 0}}, -31},
        {"air speed above 4 m/s", RackInput{{3, 140000}}, -31},
        {"no rack for the water", RackInput{{23, 1e6}}, -4},
        // Order: the earlier check wins.
        {"length and height", RackInput{{2, 10}, {1, 10}}, -1},
        {"negative accessory and height", RackInput{{30, -1}, {1, 10}}, -6},
        {"height and width", RackInput{{1, 10}, {0, 10}}, -3},
        {"width and temperature", RackInput{{0, 10}, {4, 80}}, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunRack(c.input), c.result) << c.what;
        EXPECT_EQ(theEngine.m_nError, c.result < 0 ? -c.result : 0) << c.what;
    }
}

TEST(RackJob, AFailedCheckKeepsThePreviousSolutions) {
    RackCatalogue catalogue;
    ASSERT_EQ(RunRack(RackInput{}), 2);
    const std::string code = Solution(0).Text(2);
    EXPECT_EQ(RunRack(RackInput{{1, 100}}), -3);
    Solution kept(0);
    EXPECT_EQ(kept.rc, 1);
    EXPECT_EQ(kept.Text(2), code);
    // A job that passes the checks and then finds no rack leaves two empty
    // solutions.
    EXPECT_EQ(RunRack(RackInput{{23, 1e6}}), -4);
    Solution empty(1);
    EXPECT_EQ(empty.rc, 1);
    for (int k = 0; k < 400; ++k) EXPECT_TRUE(empty.Empty(k)) << k;
}

// ---- Pump stations and rack choice ------------------------------------------

TEST(RackJob, PumpStationTable) {
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(0, 0), 50);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(1, 2), 0.475);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(2, 11), 100);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(3, 6), 92.4);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(3, 8), 396);
    // Outside the table: 0, never a read past it.
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(4, 0), 0);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(0, 12), 0);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(-1, 3), 0);
    EXPECT_EQ(CSelectionEngine::GetPumpStationData(3, -1), 0);
}

namespace {

RivalumeRackModel Model(const char* code, double step, double width, double height, double nozzles,
                        double maxFlow, int kind) {
    RivalumeRackModel m;
    m.model = code;
    m.step = step;
    m.width = width;
    m.height = height;
    m.nozzles = nozzles;
    m.maxFlow = maxFlow;
    m.kind = kind;
    return m;
}

}  // namespace

TEST(RackJob, SelectRackModelsTiesKindsAndLookup) {
    CSelectionEngine& e = theEngine;
    e.m_nFrequency = 0;
    e.m_nRackType = 0;
    // Duct 1200 x 1100: needs (1150 x 1050) / 100 x 30 <= 23104 x active
    // nozzles, i.e. 16 active nozzles.
    e.m_arRackModels = {
        Model("A6", 6, 1000, 1000, 20, 100, 1),   // r = 0.7576
        Model("B4", 4, 1000, 1000, 20, 80, 1),    // same r, smaller step
        Model("C5", 5, 1000, 1000, 20, 100, 1),   // same r, step between
        Model("SMALL", 6, 500, 500, 20, 120, 1),  // smaller r
        Model("WIDE", 6, 1100, 1000, 20, 120, 1), // does not fit: 1100 > 1050 upright, > 950 turned
    };
    RackChoice choice{-1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int station = 0;
    ASSERT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 85, station, choice), 0);
    EXPECT_EQ(station, 0);
    // First winner: the later equal ratio with a step at least as large
    // (C5 does not replace A6); second winner: at most as large (B4).
    EXPECT_EQ(choice[0], 0);
    EXPECT_EQ(choice[2], 1);
    // Capped nozzles against 85: A6 ceil(15 / 6) = 3; B4 none (80 <= 85).
    EXPECT_EQ(choice[4], 3);
    EXPECT_EQ(choice[6], 0);
    EXPECT_EQ(choice[8], 1);
    EXPECT_EQ(choice[10], 2);
    EXPECT_EQ(choice[12], 2);

    // Two models of one code (without regard to case): the later one counts.
    e.m_arRackModels.push_back(Model("a6", 6, 900, 1080, 20, 100, 2));
    ASSERT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 85, station, choice), 0);
    EXPECT_EQ(choice[0], 5);
    EXPECT_EQ(choice[8], 2);
    EXPECT_EQ(choice[10], 1);  // 1080 > 1100 - 50: turned

    // Layout 0 with a station above the first: kind 1 is left out.
    e.m_arRackModels = {Model("K1", 6, 1000, 1000, 40, 100, 1), Model("K2", 4, 500, 500, 40, 100, 2)};
    station = 1;
    ASSERT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 85, station, choice), 0);
    EXPECT_EQ(choice[0], 1);
    // Layout 2 leaves out kind 2, whatever the station.
    e.m_nRackType = 2;
    ASSERT_EQ(e.SelectRackModels(1, 1200, 1100, 50, 85, station, choice), 0);
    EXPECT_EQ(choice[1], 0);
    EXPECT_EQ(choice[3], 0);
    EXPECT_EQ(choice[9], 1);
}

TEST(RackJob, SelectRackModelsRaisesTheStationOnce) {
    CSelectionEngine& e = theEngine;
    e.m_nFrequency = 0;
    e.m_nRackType = 2;
    // 40 nozzles of 10: against 42 only 4 stay active (36 capped), against
    // 85 ceil(315 / 10) = 32 are capped and 8 stay: (1150 x 1050) x 0.3 =
    // 362250 <= 23104 x 16 needs 16 active; against 180: 22 capped, 18 active.
    e.m_arRackModels = {Model("R", 10, 1000, 1000, 40, 400, 1)};
    RackChoice choice{-1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int station = 1;
    ASSERT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 85, station, choice), 0);
    EXPECT_EQ(station, 2);
    EXPECT_EQ(choice[4], 22);
    // From station 0 one raise (to 85) is not enough: error 4.
    station = 0;
    e.m_nError = 0;
    EXPECT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 42, station, choice), 4);
    EXPECT_EQ(e.m_nError, 4);
    // No station found: the raise gives the smallest station of the table.
    // (20 nozzles of 10 and 60: against 0 all 6 capped leave 14, against 42
    // ceil(18 / 10) = 2 capped leave 18.)
    e.m_arRackModels = {Model("R", 10, 1000, 1000, 20, 60, 1)};
    station = -1;
    ASSERT_EQ(e.SelectRackModels(0, 1200, 1100, 30, 0, station, choice), 0);
    EXPECT_EQ(station, 0);
    // The last station of the frequency cannot be raised.
    e.m_arRackModels = {Model("R", 10, 1000, 1000, 10, 400, 1)};
    e.m_nFrequency = 1;
    station = 11;
    EXPECT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 2200, station, choice), 4);
    EXPECT_EQ(station, 11);
    // A catalogue row with a step of 0 is never a candidate that needs caps.
    e.m_arRackModels = {Model("Z", 0, 1000, 1000, 40, 1500, 1)};
    e.m_nFrequency = 0;
    station = 4;
    EXPECT_EQ(e.SelectRackModels(0, 1200, 1100, 50, 770, station, choice), 4);
}

// ---- A whole job ----------------------------------------------------------------

// Worked out by hand: section 1 has n = 2 racks of 2100 mm, 25000 m3/h
// each; section 2 one rack.  Loads from the humidity ratios 6.57 -> 9.96
// and 7.15 -> 12.2 g/kg: 97.985236 and 72.499985 kg/h; efficiencies of the
// evaporation model 0.896627 and 0.858489, so water 109.282 and 84.451 kg/h
// a rack; demand max(2 x 109.282, 84.451) = 218.56 -> station 3 (375).
// Section 1: RK11920S60 (85 nozzles of 6, 510, capped ceil(135 / 6) = 23)
// and RK11920S40 (340, no caps), both 1900 x 2000 upright, coverage 0.8617;
// section 2: RK10910S60 (32 nozzles, 192) and RK10910S40 (128), 900 x 1000
// upright.  Cheaper: 2 x (510 - 138) = 744 > 375 raises the station to 4
// (770), which the Efficient solution keeps.
TEST(RackJob, WholeTwoSectionJobByHand) {
    RackCatalogue catalogue;
    ASSERT_EQ(RunRack(RackInput{}), 2);
    double load = 0, airMass = 0;
    EXPECT_NEAR(theEngine.GetEvaporationEfficiency(30, 25, 1.013, 25000, 22, 60, load, airMass, 2100, 2100, true,
                                                   false, false, 2.0),
                0.89662692388109722, 1e-12);

    const double L1 = 97.98523605784406, L2 = 72.49998548121674;
    const double W1 = 109.28205862223027, W2 = 84.45064436470797;
    struct Expected {
        const char* rack1;
        double maxFlow1, efficiency1;
        const char* rack2;
        double maxFlow2, efficiency2;
        double rackPrice1, rackPrice2, total;
    };
    const Expected expected[2] = {
        {"RK11920S60", 510, 0.26340117219850556, "RK10910S60", 192, 0.37760409104800385, 2519, 601, 20320.5},
        {"RK11920S40", 340, 0.2881918707583649, "RK10910S40", 128, 0.5664061365720058, 2774, 649, 20593.7},
    };
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const Expected& x = expected[s];
        Solution r(static_cast<short>(s));
        ASSERT_EQ(r.rc, 1);
        ExpectFinite(r);
        EXPECT_EQ(r.Text(0), "HP080RKST0");
        EXPECT_EQ(r.Num(1), 0.75);
        // Section 1.
        EXPECT_EQ(r.Text(2), x.rack1);
        EXPECT_EQ(r.Num(3), 2);
        EXPECT_EQ(r.Num(4), 1900);
        EXPECT_EQ(r.Num(5), 2000);
        EXPECT_EQ(r.Num(6), x.maxFlow1);
        EXPECT_NEAR(r.Num(7), x.efficiency1, 1e-12);
        EXPECT_NEAR(r.Num(8), 2 * L1, 1e-9);
        EXPECT_NEAR(r.Num(9), 2 * W1, 1e-9);
        EXPECT_NEAR(r.Num(10), 1.5747039556563365, 1e-12);
        EXPECT_EQ(r.Num(11), 0);
        EXPECT_EQ(r.Num(12), 85);
        EXPECT_EQ(r.Text(13), "RKTEFLON");
        EXPECT_EQ(r.Num(14), 2);
        EXPECT_EQ(r.Text(15), "RKJUNCTKIT");  // 4200 mm > 3600
        EXPECT_EQ(r.Num(16), 1);
        // Section 2.
        EXPECT_EQ(r.Text(20), x.rack2);
        EXPECT_EQ(r.Num(21), 1);
        EXPECT_EQ(r.Num(22), 900);
        EXPECT_EQ(r.Num(23), 1000);
        EXPECT_EQ(r.Num(24), x.maxFlow2);
        EXPECT_NEAR(r.Num(25), x.efficiency2, 1e-12);
        EXPECT_NEAR(r.Num(26), L2, 1e-9);
        EXPECT_NEAR(r.Num(27), W2, 1e-9);
        EXPECT_NEAR(r.Num(28), 1.8518518518518519, 1e-12);
        EXPECT_EQ(r.Num(30), 32);
        EXPECT_EQ(r.Num(32), 1);
        EXPECT_TRUE(r.Empty(33));
        EXPECT_EQ(r.Text(41), "RKTSENSOR");
        EXPECT_EQ(r.Num(42), 2);
        // Caps: 23 = 2 kits of 10 and 3 single caps (Cheaper only).
        if (s == 0) {
            EXPECT_EQ(r.Text(45), "RKCAPS10");
            EXPECT_EQ(r.Num(46), 2);
            EXPECT_EQ(r.Text(47), "RKCAP1");
            EXPECT_EQ(r.Num(48), 3);
        } else {
            EXPECT_TRUE(r.Empty(45));
            EXPECT_TRUE(r.Empty(48));
        }
        // Section 1 eliminator (code 0 -> 2) over 4200 x 2100 at 25000 m3/h
        // (0.787 m/s): 2 x 1 frames, steps 10 and 9, frame 13 x 12 units,
        // modules of 5/5/3 by 5/4/3.
        EXPECT_EQ(r.Num(61), 2);
        EXPECT_EQ(r.Num(62), 2);
        EXPECT_EQ(r.Num(71), 4);
        EXPECT_EQ(r.Num(74), 0);
        EXPECT_EQ(r.Num(77), 2);
        EXPECT_EQ(r.Num(81), 2040);
        EXPECT_EQ(r.Num(82), 1972);
        EXPECT_EQ(r.Text(121), "DSFRAM1312");
        EXPECT_EQ(r.Text(131), "DSMOD55000");
        EXPECT_EQ(r.Num(142), 10);
        EXPECT_TRUE(r.Empty(206));  // section 2 has none
        // Accessories; flexible tube 10 m: 2 for both sections.
        const double accessories[8] = {1, 2, 2, 3, 0, 4, 1, 1};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(r.Num(101 + 2 * k), accessories[k]) << k;
        EXPECT_EQ(r.Text(104), "RKFLEX10M");
        EXPECT_EQ(r.Text(116), "RKVALVE2");
        EXPECT_EQ(r.Num(117), 1);
        EXPECT_EQ(r.Text(118), "RKVALVE2");
        EXPECT_EQ(r.Num(119), 1);
        // Reverse osmosis for 97.99 kg/h: HP_4 (80..150), hose 1 by length.
        EXPECT_EQ(r.Text(300), "ROP0150");
        EXPECT_EQ(r.Num(309), 1);
        EXPECT_EQ(r.Num(311), 5);
        EXPECT_EQ(r.Num(318), 600);
        EXPECT_EQ(r.Text(322), "400V 3ph 50Hz");
        EXPECT_EQ(r.Num(323), 1.1);
        // Prices.
        EXPECT_EQ(r.Num(230), 5495);
        EXPECT_EQ(r.Num(231), x.rackPrice1);
        EXPECT_EQ(r.Num(242), x.rackPrice2);
        EXPECT_EQ(r.Num(232), 572);
        EXPECT_TRUE(r.Empty(235));
        EXPECT_EQ(r.Num(241), 541);
        EXPECT_EQ(r.Num(253), 168);
        EXPECT_EQ(r.Num(255), 115.5);
        EXPECT_EQ(r.Num(256), 172);
        EXPECT_EQ(r.Num(257), 64);
        EXPECT_TRUE(r.Empty(262));  // inox tube 1 m: quantity 0
        EXPECT_EQ(r.Num(264), 176);
        EXPECT_EQ(r.Num(336), 4680);
        EXPECT_EQ(r.Num(340), 4.1);
        EXPECT_EQ(r.Num(270), x.total);
    }
}

TEST(RackJob, DiscountAndSixtyHertz) {
    RackCatalogue catalogue;
    theEngine.m_dDiscount = 10;
    ASSERT_EQ(RunRack(RackInput{}), 2);
    Solution cheaper(0);
    EXPECT_EQ(cheaper.Num(230), 4945.5);
    EXPECT_EQ(cheaper.Num(231), 2267.1);
    EXPECT_EQ(cheaper.Num(239), 159.12);
    EXPECT_EQ(cheaper.Num(267), 4.32);
    EXPECT_EQ(cheaper.Num(270), 18288.45);
    EXPECT_EQ(Solution(1).Num(270), 18534.33);

    // 60 Hz: demand 218.56 x 2.2 = 480.8 -> column 9 (825, size 40); the
    // two uncapped racks of 510 (1020 > 825) raise it to column 10.
    theEngine.m_dDiscount = 0;
    ASSERT_EQ(RunRack(RackInput{{22, 1}}), 2);
    Solution sixty(0);
    EXPECT_EQ(sixty.Text(0), "HP080RKSTU");
    EXPECT_EQ(sixty.Num(1), 0.75);
}

TEST(RackJob, WideSingleSectionAndMarket) {
    RackCatalogue catalogue;
    // Layout 0, 7200 mm: 3 racks of 2400 mm; junction kit with the kind of
    // the first winner; flexible tube 10 m with the same kind.
    theEngine.m_nMarket = 1;  // USA: no reverse-osmosis set
    ASSERT_EQ(RunRack(RackInput{{0, 7200}, {3, 60000}, {21, 0}}), 2);
    Solution r(0);
    ExpectFinite(r);
    EXPECT_EQ(r.Num(3), 3);
    EXPECT_EQ(r.Num(14), 3);
    EXPECT_EQ(r.Text(15), "RKJUNCTKIT");
    const double kind = r.Num(16);
    EXPECT_TRUE(kind == 1 || kind == 2);
    EXPECT_EQ(r.Num(105), kind);
    EXPECT_EQ(r.Num(117), kind);
    EXPECT_EQ(r.Num(42), 1);
    EXPECT_EQ(r.Num(25), -1);  // no section 2
    EXPECT_TRUE(r.Empty(20));
    EXPECT_TRUE(r.Empty(300));
    EXPECT_TRUE(r.Empty(336));
    EXPECT_GT(r.Num(270), 0);
    EXPECT_EQ(theEngine.m_dWidth, 7200);        // restored
    EXPECT_EQ(theEngine.m_dAirFlow, 20000);     // per rack
    EXPECT_EQ(theEngine.m_nRackEliminator, 2);  // 0 rewritten
    EXPECT_EQ(theEngine.m_nRackValveType, 2);
}

TEST(RackJob, LayoutOneUsesSectionTwoOnly) {
    RackCatalogue catalogue;
    ASSERT_EQ(RunRack(RackInput{{21, 1}, {0, 0}, {1, 0}, {2, 0}, {18, 1}}), 2);
    Solution r(1);
    ExpectFinite(r);
    EXPECT_TRUE(r.Empty(2));
    EXPECT_EQ(r.Num(21), 1);
    EXPECT_EQ(r.Num(42), 1);
    EXPECT_TRUE(r.Empty(116));
    EXPECT_EQ(r.Text(118), "RKVALVE2");
    EXPECT_EQ(r.Num(105), r.Num(119));
    // Stainless steel eliminator (1 -> 3) in the section 2 block.
    EXPECT_EQ(r.Text(221), "DSMOD43001");
    EXPECT_GE(r.Num(227), 10);
    // Reverse osmosis: section 1 absent, demand 0, which no range takes:
    // the last range system found.
    EXPECT_EQ(r.Text(300), "ROP1600");
}

// ---- Prices without a list and with unlisted articles ------------------------

TEST(RackJob, NoPriceListGivesTotalMinusThree) {
    RackCatalogue catalogue(false);
    ASSERT_EQ(RunRack(RackInput{}), 2);
    Solution r(0);
    EXPECT_EQ(r.Num(270), -3);
    for (int k = 230; k < 270; ++k) EXPECT_TRUE(r.Empty(k)) << k;
    for (int k = 336; k < 345; ++k) EXPECT_TRUE(r.Empty(k)) << k;
    EXPECT_EQ(r.Text(2), "RK11920S60");
}

TEST(RackJob, AnUnlistedArticleMakesItsSlotAndTheTotalMinusTwo) {
    struct Case {
        const char* code;
        int slot;
    };
    // Slots 231..254 by the job's own rule; slots 255..269 (the Teflon, the
    // caps and the accessories) likewise, so that the total never hides a
    // missing article.
    const Case cases[] = {{"RK11920S60", 231}, {"DSMOD55000", 232}, {"RKVALVE2", 253},
                          {"RKTEFLON", 255},   {"RKCAP1", 267},     {"RKGASKIT", 265},
                          {"ROUV02", 344}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RackCatalogue catalogue(true, c.code);
        theEngine.m_dDiscount = 10;
        ASSERT_EQ(RunRack(RackInput{}), 2);
        Solution r(0);
        EXPECT_EQ(r.Num(c.slot), -2);
        EXPECT_EQ(r.Num(270), -2);
    }
}
