// The rack job through ClRivalume and GetRisRivalume on the sample
// catalogue: its checks in order, the rack model choice, one whole
// two-section job worked out by hand from the job's rules (the evaporation
// efficiency taken from its own model), prices, and the mended faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "support/records.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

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
    double v[QUORVEL_RIVALUME_INPUT_SIZE] = {};
    RackInput() { std::ranges::copy(quorvel_test::kSampleRackRecord, v); }
    RackInput(quorvel_test::Fields changes) : RackInput() { quorvel_test::SetFields(v, changes); }
};

int RunRack(const RackInput& input) {
    VARIANT results[400];
    return ClRivalume(input.v, results);
}

// One fetched rack solution.  Its texts belong to the engine: not freed.
struct Solution : quorvel_test::ResultSlots<400> {
    int rc;
    explicit Solution(short index) { rc = Fetch(GetRisRivalume, index); }
};

// What a fetch of solution index shows, slot by slot (exact numbers and
// texts); nothing when the fetch finds no solution.
std::vector<std::string> Shown(short index) {
    const Solution s(index);
    std::vector<std::string> shown;
    if (s.rc != 1) return shown;
    for (int k = 0; k < 400; ++k) {
        std::ostringstream slot;
        if (s.v[k].vt == VT_R8) slot << "number " << std::hexfloat << s.v[k].dblVal;
        else if (s.v[k].vt == VT_BSTR) slot << "text " << s.Text(k);
        else slot << "type " << s.v[k].vt;
        shown.push_back(slot.str());
    }
    return shown;
}

// A plain one-section job (layout 0, 50 Hz): section 1 2000 x 1500 mm, 2 m
// long, 10000 m3/h, 35 degC / 20 % to 22 degC / 70 %, glass fibre
// eliminator; section 2 (used by layouts 1 and 2) 1500 x 1200 mm, 1.5 m,
// 6000 m3/h, 30 degC / 30 % to 22 degC / 75 %, stainless steel eliminator;
// loads computed, no accessories, no reverse-osmosis set.
RackInput Plain(quorvel_test::Fields changes = {}) {
    RackInput input;
    std::fill(std::begin(input.v), std::end(input.v), 0.0);
    quorvel_test::SetFields(
        input.v,
        {
            {RIVALUME_WIDTH, 2000},           {RIVALUME_HEIGHT, 1500},          {RIVALUME_LENGTH, 2000},
            {RIVALUME_AIRVOLUME, 10000},      {RIVALUME_INTEMPERATURE, 35},     {RIVALUME_INRELHUMIDITY, 20},
            {RIVALUME_OUTTEMPERATURE, 22},    {RIVALUME_OUTRELHUMIDITY, 70},    {RIVALUME_VALVETYPE, 1},
            {RIVALUME_IECWIDTH, 1500},        {RIVALUME_IECHEIGHT, 1200},       {RIVALUME_IECLENGTH, 1500},
            {RIVALUME_IECAIRVOLUME, 6000},    {RIVALUME_IECINTEMPERATURE, 30},  {RIVALUME_IECINRELHUMIDITY, 30},
            {RIVALUME_IECOUTTEMPERATURE, 22}, {RIVALUME_IECOUTRELHUMIDITY, 75}, {RIVALUME_IECDROPELIMINATOR, 1},
            {RIVALUME_IECVALVETYPE, 1},       {RIVALUME_PRESSURE, 1.013},
        });
    quorvel_test::SetFields(input.v, changes);
    return input;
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
        {"section 1 length exactly 1 m", RackInput{{RIVALUME_LENGTH, 1000}}, 2},
        {"section 1 length 0.999 m", RackInput{{RIVALUME_LENGTH, 999}}, -1},
        {"section 2 length exactly 0.7 m", RackInput{{RIVALUME_IECLENGTH, 700}}, 2},
        {"section 2 length 0.699 m", RackInput{{RIVALUME_IECLENGTH, 699}}, -1},
        {"section 2 short, layout 0", RackInput{{RIVALUME_IECLENGTH, 100}, {RIVALUME_RACKTYPE, 0}}, 2},
        {"section 1 length not a number", RackInput{{RIVALUME_LENGTH, nan}}, -1},
        {"section 2 width negative", RackInput{{RIVALUME_IECWIDTH, -1}}, -6},
        {"section 2 width negative, above -1", RackInput{{RIVALUME_IECWIDTH, -0.5}}, -6},
        {"section 2 width negative, layout 0", RackInput{{RIVALUME_IECWIDTH, -1}, {RIVALUME_RACKTYPE, 0}}, 2},
        {"section 2 width 40000, layout 0", RackInput{{RIVALUME_IECWIDTH, 40000}, {RIVALUME_RACKTYPE, 0}}, 2},
        {"section 2 width not a number", RackInput{{RIVALUME_IECWIDTH, nan}}, -2},
        {"accessory negative", RackInput{{RIVALUME_INOXTUBE2M, -1}}, -6},
        {"section 1 height 563", RackInput{{RIVALUME_HEIGHT, 563}}, -3},
        {"section 2 height 563", RackInput{{RIVALUME_IECHEIGHT, 563}}, -3},
        {"section 2 height 564",
         RackInput{{RIVALUME_IECHEIGHT, 564}, {RIVALUME_IECWIDTH, 800}, {RIVALUME_IECAIRVOLUME, 3000}}, 2},
        {"section 1 height infinite", RackInput{{RIVALUME_HEIGHT, inf}}, -3},
        {"section 1 width 580", RackInput{{RIVALUME_WIDTH, 580}}, -2},
        {"section 2 width 580", RackInput{{RIVALUME_IECWIDTH, 580}}, -2},
        {"section 1 width not a number", RackInput{{RIVALUME_WIDTH, nan}}, -2},
        {"section 1 width beyond any rack count", RackInput{{RIVALUME_WIDTH, 1e12}}, -2},
        {"inlet temperature below 0", RackInput{{RIVALUME_INTEMPERATURE, -0.1}}, -31},
        {"inlet temperature above 70", RackInput{{RIVALUME_IECINTEMPERATURE, 70.1}}, -31},
        {"outlet warmer than inlet", RackInput{{RIVALUME_OUTTEMPERATURE, 30.5}}, -31},
        {"outlet RH above 85", RackInput{{RIVALUME_IECOUTRELHUMIDITY, 85.01}}, -31},
        {"section 2 flow negative, layout 0", RackInput{{RIVALUME_IECAIRVOLUME, -1}, {RIVALUME_RACKTYPE, 0}}, -31},
        {"section 1 flow infinite", RackInput{{RIVALUME_AIRVOLUME, inf}}, -31},
        {"section 1 flow 0", RackInput{{RIVALUME_AIRVOLUME, 0}}, -31},
        {"inlet RH 98.01", RackInput{{RIVALUME_INRELHUMIDITY, 98.01}}, -31},
        {"inlet RH 100", RackInput{{RIVALUME_IECINRELHUMIDITY, 100}}, -31},
        {"outlet drier than inlet", RackInput{{RIVALUME_OUTRELHUMIDITY, 10}}, -31},
        {"air pressure 0", RackInput{{RIVALUME_PRESSURE, 0}}, -31},
        {"air speed above 4 m/s", RackInput{{RIVALUME_AIRVOLUME, 140000}}, -31},
        {"no rack for the water", RackInput{{RIVALUME_HUMIDIFICATIONLOAD, 1e6}}, -4},
        // Order: the earlier check wins.
        {"length and height", RackInput{{RIVALUME_LENGTH, 10}, {RIVALUME_HEIGHT, 10}}, -1},
        {"negative accessory and height", RackInput{{RIVALUME_PRESSUREMETER, -1}, {RIVALUME_HEIGHT, 10}}, -6},
        {"height and width", RackInput{{RIVALUME_HEIGHT, 10}, {RIVALUME_WIDTH, 10}}, -3},
        {"width and temperature", RackInput{{RIVALUME_WIDTH, 10}, {RIVALUME_INTEMPERATURE, 80}}, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunRack(c.input), c.result) << c.what;
        EXPECT_EQ(theEngine.m_nError, c.result < 0 ? -c.result : 0) << c.what;
    }
}

// A job that fails, at a check or later, leaves the earlier job's solutions
// to be fetched as they were.
TEST(RackJob, AFailedJobKeepsThePreviousSolutions) {
    RackCatalogue catalogue;
    ASSERT_EQ(RunRack(RackInput{}), 2);
    const std::vector<std::string> cheaper = Shown(0), efficient = Shown(1);
    ASSERT_EQ(cheaper.size(), 400u);
    ASSERT_EQ(efficient.size(), 400u);
    EXPECT_EQ(Solution(0).Text(2), "RK11920S60");
    struct Case {
        const char* what;
        RackInput input;
        int result;
    };
    const Case cases[] = {
        {"height check", RackInput{{RIVALUME_HEIGHT, 100}}, -3},
        {"air speed 9.26 m/s", Plain({{RIVALUME_AIRVOLUME, 100000}}), -31},
        {"section 2 air state", RackInput{{RIVALUME_IECINRELHUMIDITY, 99}}, -31},
        {"no rack for the water", RackInput{{RIVALUME_HUMIDIFICATIONLOAD, 1e6}}, -4},
        // A demand above the largest station of the frequency (1000 at 50 Hz,
        // 2200 = 2.2 x 1000 at 60 Hz) has no station: an efficiency of at
        // most 1 makes 1100 kg/h at least 1100 (2420 at 60 Hz).  The 885.1
        // kg/h of 9 racks has no station at 50 Hz, and so none at 60 Hz.
        {"no station for 1100 kg/h at 50 Hz",
         Plain({{RIVALUME_WIDTH, 100000},
                {RIVALUME_HEIGHT, 600},
                {RIVALUME_LENGTH, 5000},
                {RIVALUME_AIRVOLUME, 216000},
                {RIVALUME_DROPELIMINATOR, -1},
                {RIVALUME_HUMIDIFICATIONLOAD, 1100}}),
         -4},
        {"no station for 1100 kg/h at 60 Hz",
         Plain({{RIVALUME_FREQUENCY, 1},
                {RIVALUME_WIDTH, 100000},
                {RIVALUME_HEIGHT, 600},
                {RIVALUME_LENGTH, 5000},
                {RIVALUME_AIRVOLUME, 216000},
                {RIVALUME_DROPELIMINATOR, -1},
                {RIVALUME_HUMIDIFICATIONLOAD, 1100}}),
         -4},
        {"no station for 885.1 kg/h at 50 Hz",
         Plain({{RIVALUME_WIDTH, 29351.5},
                {RIVALUME_HEIGHT, 694.5},
                {RIVALUME_LENGTH, 5872},
                {RIVALUME_AIRVOLUME, 196160.2},
                {RIVALUME_DROPELIMINATOR, -1},
                {RIVALUME_HUMIDIFICATIONLOAD, 885.1}}),
         -4},
        {"no station for 885.1 kg/h at 60 Hz",
         Plain({{RIVALUME_FREQUENCY, 1},
                {RIVALUME_WIDTH, 29351.5},
                {RIVALUME_HEIGHT, 694.5},
                {RIVALUME_LENGTH, 5872},
                {RIVALUME_AIRVOLUME, 196160.2},
                {RIVALUME_DROPELIMINATOR, -1},
                {RIVALUME_HUMIDIFICATIONLOAD, 885.1}}),
         -4},
        {"layout 3", RackInput{{RIVALUME_RACKTYPE, 3}}, -6},
        {"eliminator code 4", RackInput{{RIVALUME_DROPELIMINATOR, 4}}, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunRack(c.input), c.result);
        EXPECT_TRUE(Shown(0) == cheaper);
        EXPECT_TRUE(Shown(1) == efficient);
        EXPECT_EQ(Solution(2).rc, 0);
    }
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

RivalumeRackModel Model(const char* code, double step, double width, double height, double nozzles, double maxFlow,
                        int kind) {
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
        Model("A6", 6, 1000, 1000, 20, 100, 1),    // r = 0.7576
        Model("B4", 4, 1000, 1000, 20, 80, 1),     // same r, smaller step
        Model("C5", 5, 1000, 1000, 20, 100, 1),    // same r, step between
        Model("SMALL", 6, 500, 500, 20, 120, 1),   // smaller r
        Model("WIDE", 6, 1100, 1000, 20, 120, 1),  // does not fit: 1100 > 1050 upright, > 950 turned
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
    // No station found means a demand above the largest station of the
    // frequency: no raise, error 4 at either frequency, although the
    // smallest station (42, or 92.4 at 60 Hz) would suit this rack.  (20
    // nozzles of 10 and 60: against 0 all 6 capped leave 14, against 42
    // ceil(18 / 10) = 2 capped leave 18.)
    e.m_arRackModels = {Model("R", 10, 1000, 1000, 20, 60, 1)};
    for (short frequency : {0, 1}) {
        e.m_nFrequency = frequency;
        station = -1;
        e.m_nError = 0;
        EXPECT_EQ(e.SelectRackModels(0, 1200, 1100, 30, 0, station, choice), 4) << frequency;
        EXPECT_EQ(e.m_nError, 4);
        EXPECT_EQ(station, -1);
    }
    e.m_nFrequency = 0;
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
    EXPECT_NEAR(theEngine.GetEvaporationEfficiency(30, 25, 1.013, 25000, 22, 60, load, airMass, 2100, 2100, true, false,
                                                   false, 2.0),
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
        {"RK11920S60", 510, 0.26340117219850556, "RK10910S60", 192, 0.37760409104800385, 2519, 601, 23485.1},
        {"RK11920S40", 340, 0.2881918707583649, "RK10910S40", 128, 0.5664061365720058, 2774, 649, 23758.3},
    };
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const Expected& x = expected[s];
        Solution r(static_cast<short>(s));
        ASSERT_EQ(r.rc, 1);
        r.ExpectFinite("rack solution");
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
        // Section 1 eliminator (code 0 -> 2) over the whole 4200 x 2100 at
        // 50000 m3/h (1.575 m/s): 2 x 1 frames, steps 10 and 9, frame 13 x 12
        // units, modules of 5/5/3 by 5/4/3; one layer (not above 3 m/s);
        // 6.3928 v^2 + 1.1869 v + 4.2421 = 21.96 Pa.
        EXPECT_EQ(r.Num(61), 2);
        EXPECT_EQ(r.Num(62), 2);
        EXPECT_EQ(r.Num(71), 4);
        EXPECT_EQ(r.Num(74), 0);
        EXPECT_EQ(r.Num(77), 2);
        EXPECT_EQ(r.Num(81), 2040);
        EXPECT_EQ(r.Num(82), 1972);
        EXPECT_EQ(r.Text(121), "DSFRAM1312");
        EXPECT_EQ(r.Text(131), "DSMOD55000");
        EXPECT_EQ(r.Num(142), 22);
        EXPECT_TRUE(r.Empty(206));  // section 2 has none
        // Accessories; flexible tube 10 m: 2 for both sections.
        const double accessories[8] = {1, 2, 2, 3, 0, 4, 1, 1};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(r.Num(101 + 2 * k), accessories[k]) << k;
        EXPECT_EQ(r.Text(104), "RKFLEX10M");
        EXPECT_EQ(r.Text(116), "RKVALVE2");
        EXPECT_EQ(r.Num(117), 1);
        EXPECT_EQ(r.Text(118), "RKVALVE2");
        EXPECT_EQ(r.Num(119), 1);
        // Reverse osmosis for the water of every rack, 2 x 97.99 + 72.50 =
        // 268.47 kg/h: HP_5 (150..300), hose 1 by length.
        EXPECT_EQ(r.Text(300), "ROP0300");
        EXPECT_EQ(r.Num(309), 1);
        EXPECT_EQ(r.Num(311), 5);
        EXPECT_EQ(r.Num(318), 700);
        EXPECT_EQ(r.Text(322), "400V 3ph 50Hz");
        EXPECT_EQ(r.Num(323), 2.2);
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
        EXPECT_EQ(r.Num(336), 7350);
        EXPECT_EQ(r.Num(340), 5.6);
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
    EXPECT_EQ(cheaper.Num(270), 21136.59);
    EXPECT_EQ(Solution(1).Num(270), 21382.47);

    // 60 Hz: demand 218.56 x 2.2 = 480.8 -> column 9 (825, size 40); the
    // two uncapped racks of 510 (1020 > 825) raise it to column 10.
    theEngine.m_dDiscount = 0;
    ASSERT_EQ(RunRack(RackInput{{RIVALUME_FREQUENCY, 1}}), 2);
    Solution sixty(0);
    EXPECT_EQ(sixty.Text(0), "HP080RKSTU");
    EXPECT_EQ(sixty.Num(1), 0.75);
}

TEST(RackJob, WideSingleSectionAndMarket) {
    RackCatalogue catalogue;
    // Layout 0, 7200 mm: 3 racks of 2400 mm; junction kit with the kind of
    // the first winner; flexible tube 10 m with the same kind.
    theEngine.m_nMarket = 1;  // USA: no reverse-osmosis set
    ASSERT_EQ(RunRack(RackInput{{RIVALUME_WIDTH, 7200}, {RIVALUME_AIRVOLUME, 60000}, {RIVALUME_RACKTYPE, 0}}), 2);
    Solution r(0);
    r.ExpectFinite("rack solution");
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
    ASSERT_EQ(RunRack(RackInput{{RIVALUME_RACKTYPE, 1},
                                {RIVALUME_WIDTH, 0},
                                {RIVALUME_HEIGHT, 0},
                                {RIVALUME_LENGTH, 0},
                                {RIVALUME_IECDROPELIMINATOR, 1}}),
              2);
    Solution r(1);
    r.ExpectFinite("rack solution");
    EXPECT_TRUE(r.Empty(2));
    EXPECT_EQ(r.Num(21), 1);
    EXPECT_EQ(r.Num(42), 1);
    EXPECT_TRUE(r.Empty(116));
    EXPECT_EQ(r.Text(118), "RKVALVE2");
    EXPECT_EQ(r.Num(105), r.Num(119));
    // Stainless steel eliminator (1 -> 3) in the section 2 block.
    EXPECT_EQ(r.Text(221), "DSMOD43001");
    EXPECT_GE(r.Num(227), 10);
    // Reverse osmosis for section 2's water, 72.50 kg/h: HP_3 (40..80).
    EXPECT_EQ(r.Text(300), "ROP0080");
}

// ---- Sections wider than one rack -------------------------------------------

// A given load is the section's: 3 racks of 2400 x 1500 mm (25920 m3/h,
// 2 m/s each) share 100 kg/h, so the section requires 100 kg/h, as the same
// section in one 3600 mm rack does, and sprays 3 x 33.33 / e.  The station
// is sized for 100 / e = 152 kg/h: 180 (size 20); both winners are
// RK21910S25 (130 kg/h, uncapped against 180), and three of them (390)
// raise it to 375 for the Cheaper solution and from there to 770 for the
// Efficient one.
TEST(RackJob, AGivenLoadIsTheWholeSectionsLoad) {
    RackCatalogue catalogue;
    const char* const stations[2] = {"HP040RKST0", "HP080RKST0"};
    double load = 0, airMass = 0;
    const double e = theEngine.GetEvaporationEfficiency(35, 20, 1.013, 25920, 22, 70, load, airMass, 2400, 1500, true,
                                                        false, false, 2.0);
    ASSERT_GT(e, 0);
    ASSERT_EQ(RunRack(Plain({{RIVALUME_WIDTH, 7200},
                             {RIVALUME_AIRVOLUME, 77760},
                             {RIVALUME_DROPELIMINATOR, -1},
                             {RIVALUME_HUMIDIFICATIONLOAD, 100}})),
              2);
    for (short s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        Solution r(s);
        EXPECT_EQ(r.Num(3), 3);
        EXPECT_NEAR(r.Num(8), 100, 1e-9);
        EXPECT_NEAR(r.Num(9), 100 / e, 1e-9);
        EXPECT_NEAR(r.Num(10), 2, 1e-12);
        EXPECT_EQ(r.Text(2), "RK21910S25");
        EXPECT_EQ(r.Num(6), 130);
        EXPECT_NEAR(r.Num(7), 100.0 / 3 / 130, 1e-12);
        EXPECT_TRUE(r.Empty(46));  // no caps
        EXPECT_EQ(r.Text(0), stations[s]);
    }

    ASSERT_EQ(RunRack(Plain({{RIVALUME_WIDTH, 3600},
                             {RIVALUME_AIRVOLUME, 38880},
                             {RIVALUME_DROPELIMINATOR, -1},
                             {RIVALUME_HUMIDIFICATIONLOAD, 100}})),
              2);
    Solution one(0);
    EXPECT_EQ(one.Num(3), 1);
    EXPECT_NEAR(one.Num(8), 100, 1e-9);
}

// The eliminator spans the whole section: 7200 x 1500 mm at 116640 m3/h is
// 3.0 m/s (every rack at 3.0 m/s too).  Stainless steel with support frame
// (code 1 -> 3): margins 60 and 40; (7200 - 60) / 3 = 2380 gives 3 frames
// at step 12 (2344, 15 units, split 3/0/0), 1460 one frame at step 5 (1326,
// 8 units, split 1/0/1); R = 3.  Above 50/23 m/s: 2R = 6 support frames and
// two layers, 2 x 3 x (3 x 3 x 1) = 54 modules 5x5 and 54 modules 5x3;
// (2.0097 x 9 + 9.0914 x 3 - 13.308) x 2 = 64.107 Pa.
TEST(RackJob, DropEliminatorSpansTheWholeSection) {
    RackCatalogue catalogue;
    struct Case {
        const char* what;
        RackInput input;
        int shift;
        int pressureSlot;
    };
    const Case cases[] = {
        {"section 1",
         Plain({{RIVALUME_WIDTH, 7200},
                {RIVALUME_AIRVOLUME, 116640},
                {RIVALUME_DROPELIMINATOR, 1},
                {RIVALUME_HUMIDIFICATIONLOAD, 100}}),
         0, 142},
        {"section 2",
         Plain({{RIVALUME_RACKTYPE, 1},
                {RIVALUME_IECWIDTH, 7200},
                {RIVALUME_IECHEIGHT, 1500},
                {RIVALUME_IECAIRVOLUME, 116640},
                {RIVALUME_IECDROPELIMINATOR, 1},
                {RIVALUME_IECHUMIDIFICATIONLOAD, 100}}),
         85, 227},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunRack(c.input), 2);
        Solution r(0);
        const int s = c.shift;
        EXPECT_EQ(r.Num(61 + s), 6);
        EXPECT_EQ(r.Num(62 + s), 3);
        const double modules[9] = {54, 0, 54, 0, 0, 0, 0, 0, 0};
        for (int k = 0; k < 9; ++k) EXPECT_EQ(r.Num(71 + s + k), modules[k]) << k;
        EXPECT_EQ(r.Num(81 + s), 2344);
        EXPECT_EQ(r.Num(82 + s), 1326);
        EXPECT_EQ(r.Text(121 + s), "DSFRAM1508");
        EXPECT_EQ(r.Text(131 + s), "DSMOD55001");
        EXPECT_EQ(r.Text(133 + s), "DSMOD53001");
        EXPECT_EQ(r.Num(c.pressureSlot), 64.1);
    }
}

// Section 2's eliminator follows section 2's own outlet humidity (75 %),
// not section 1's (90 %, a section the layout does not have): 1500 x 1200
// at 6000 m3/h (0.93 m/s), stainless steel with support frame, one frame
// (steps 6 and 3, splits 1/1/0 and 0/0/2): R = 1 support frame and one
// layer, 2 modules 5x3 and 2 modules 4x3.
TEST(RackJob, SectionTwoEliminatorUsesItsOwnOutletHumidity) {
    RackCatalogue catalogue;
    ASSERT_EQ(RunRack(Plain({{RIVALUME_RACKTYPE, 1}, {RIVALUME_OUTRELHUMIDITY, 90}})), 2);
    Solution r(0);
    EXPECT_EQ(r.Num(146), 1);
    EXPECT_EQ(r.Num(147), 1);
    const double modules[9] = {0, 0, 2, 0, 0, 2, 0, 0, 0};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(r.Num(156 + k), modules[k]) << k;
    EXPECT_EQ(r.Num(227), 10);
    EXPECT_EQ(theEngine.m_dOutletRH, 90);  // the engine field keeps its value
}

// The reverse-osmosis set serves the water required by every rack of the
// sections present (HP_3 up to 80 kg/h, HP_4 up to 150, HP_5 up to 300).
TEST(RackJob, ReverseOsmosisForTheWholeDemand) {
    RackCatalogue catalogue;
    struct Case {
        const char* what;
        RackInput input;
        const char* unit;
    };
    const Case cases[] = {
        {"section 1, 60 kg/h", Plain({{RIVALUME_HUMIDIFICATIONLOAD, 60}, {RIVALUME_REVERSEOSMOSIS, 1}}), "ROP0080"},
        {"both sections, 60 + 50 kg/h",
         Plain({{RIVALUME_RACKTYPE, 2},
                {RIVALUME_HUMIDIFICATIONLOAD, 60},
                {RIVALUME_IECHUMIDIFICATIONLOAD, 50},
                {RIVALUME_REVERSEOSMOSIS, 1}}),
         "ROP0150"},
        {"section 2 only, 50 kg/h",
         Plain({{RIVALUME_RACKTYPE, 1}, {RIVALUME_IECHUMIDIFICATIONLOAD, 50}, {RIVALUME_REVERSEOSMOSIS, 1}}),
         "ROP0080"},
        {"3 racks sharing 100 kg/h",
         Plain({{RIVALUME_WIDTH, 7200},
                {RIVALUME_AIRVOLUME, 77760},
                {RIVALUME_HUMIDIFICATIONLOAD, 100},
                {RIVALUME_REVERSEOSMOSIS, 1}}),
         "ROP0150"},
        {"3 racks sharing 100 kg/h and 120 kg/h in section 2",
         Plain({{RIVALUME_RACKTYPE, 2},
                {RIVALUME_WIDTH, 7200},
                {RIVALUME_AIRVOLUME, 77760},
                {RIVALUME_HUMIDIFICATIONLOAD, 100},
                {RIVALUME_IECHUMIDIFICATIONLOAD, 120},
                {RIVALUME_REVERSEOSMOSIS, 1}}),
         "ROP0300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunRack(c.input), 2);
        EXPECT_EQ(Solution(0).Text(300), c.unit);
        EXPECT_EQ(Solution(1).Text(300), c.unit);
    }
}

// The set is chosen for the given loads as they stand, not for n x a rack's
// share, whose rounding can step over a range's maximum: 11 racks of
// 38000 mm share 712 kg/h, and 11 x (712 / 11) is 712.0000000000001, so with
// 288 kg/h in section 2 the demand passed HP_7's maximum of 1000.  A demand
// above the last range (HP_8, up to 1700 kg/h; here 850 + 855) gets that set,
// with the length argument 1 for the humidifier hose whose catalogue quantity
// is the placeholder 9999 (ROH20 at 7.4 a piece).
TEST(RackJob, ReverseOsmosisAtAndAboveTheRanges) {
    RackCatalogue catalogue;
    struct Case {
        const char* what;
        double load1;
        double width2;
        double load2;
        const char* unit;
    };
    const Case cases[] = {
        {"712 kg/h on 11 racks and 288 kg/h", 712, 3000, 288, "ROP1000"},
        {"850 kg/h on 11 racks and 855 kg/h on 2 racks", 850, 7200, 855, "ROP1600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Air speeds of about 1 m/s; both sections 2 m long.
        const RackInput input = Plain({{RIVALUME_RACKTYPE, 2},
                                       {RIVALUME_WIDTH, 38000},
                                       {RIVALUME_AIRVOLUME, 205000},
                                       {RIVALUME_HUMIDIFICATIONLOAD, c.load1},
                                       {RIVALUME_IECWIDTH, c.width2},
                                       {RIVALUME_IECLENGTH, 2000},
                                       {RIVALUME_IECAIRVOLUME, c.width2 / 1000 * 1.5 * 3600},
                                       {RIVALUME_IECHUMIDIFICATIONLOAD, c.load2},
                                       {RIVALUME_REVERSEOSMOSIS, 1}});
        ASSERT_EQ(RunRack(input), 2);
        for (short s = 0; s < 2; ++s) {
            const Solution solution(s);
            EXPECT_EQ(solution.Num(3), 11);
            EXPECT_EQ(solution.Text(300), c.unit);
            EXPECT_EQ(solution.Text(308), "ROH20");
            EXPECT_EQ(solution.Num(309), 1);
            EXPECT_EQ(solution.Num(340), 7.4);
        }
    }
}

// ---- Layout and eliminator codes ---------------------------------------------

// A layout outside 0..2 has no section to size, and an eliminator code
// outside -1..3 names no eliminator: both are refused with the number of the
// whole-number fields' check (6), after the length check and before the
// others, and the stored solutions stay.
TEST(RackJob, LayoutAndEliminatorCodesOutsideTheirListsAreRefused) {
    RackCatalogue catalogue;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(RunRack(RackInput{}), 2);
    const std::vector<std::string> kept = Shown(0);
    struct Case {
        const char* what;
        RackInput input;
        int result;
    };
    RackInput allNaN;
    for (double& field : allNaN.v) field = nan;
    allNaN.v[RIVALUME_RACKTYPE] = 3;
    const Case cases[] = {
        {"layout 3", Plain({{RIVALUME_RACKTYPE, 3}}), -6},
        {"layout -1", Plain({{RIVALUME_RACKTYPE, -1}}), -6},
        {"layout 7", Plain({{RIVALUME_RACKTYPE, 7}}), -6},
        {"layout 70000 (4464 in 16 bits)", Plain({{RIVALUME_RACKTYPE, 70000}}), -6},
        {"layout 3, every other field not a number", allNaN, -6},
        {"section 1 eliminator 4", Plain({{RIVALUME_DROPELIMINATOR, 4}}), -6},
        {"section 1 eliminator 100", Plain({{RIVALUME_DROPELIMINATOR, 100}}), -6},
        {"section 1 eliminator -2", Plain({{RIVALUME_DROPELIMINATOR, -2}}), -6},
        {"section 2 eliminator 4, layout 1", Plain({{RIVALUME_RACKTYPE, 1}, {RIVALUME_IECDROPELIMINATOR, 4}}), -6},
        {"section 2 eliminator 100, layout 2", Plain({{RIVALUME_RACKTYPE, 2}, {RIVALUME_IECDROPELIMINATOR, 100}}), -6},
        {"eliminator 4 and a short section: the length check first",
         Plain({{RIVALUME_DROPELIMINATOR, 4}, {RIVALUME_LENGTH, 500}}), -1},
        {"eliminator 4 and a low section: this check first",
         Plain({{RIVALUME_DROPELIMINATOR, 4}, {RIVALUME_HEIGHT, 500}}), -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunRack(c.input), c.result);
        EXPECT_TRUE(Shown(0) == kept);
    }
    // Codes that the job knows, and a code of a section the layout does not
    // have, pass.
    for (double code : {-1.0, 0.0, 1.0, 2.0, 3.0}) {
        EXPECT_EQ(RunRack(Plain({{RIVALUME_DROPELIMINATOR, code}})), 2) << code;
        EXPECT_EQ(RunRack(Plain({{RIVALUME_RACKTYPE, 1}, {RIVALUME_IECDROPELIMINATOR, code}})), 2) << code;
    }
    EXPECT_EQ(RunRack(Plain({{RIVALUME_IECDROPELIMINATOR, 100}})), 2);
    EXPECT_EQ(RunRack(Plain({{RIVALUME_RACKTYPE, 1}, {RIVALUME_DROPELIMINATOR, 100}})), 2);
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
    const Case cases[] = {{"RK11920S60", 231}, {"DSMOD55000", 232}, {"RKVALVE2", 253}, {"RKTEFLON", 255},
                          {"RKCAP1", 267},     {"RKGASKIT", 265},   {"ROUV02", 344}};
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
