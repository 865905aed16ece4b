// Droplet evaporation model.  Expected values were worked out from the
// model's formulas independently of this code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gas.h"
#include "engine/core/globals.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {

// Sentinel the load holds before each call, so a test can tell whether the simulation wrote it:
// refused air states leave the load equal to -777.
constexpr double kUnset = -777;  // load output before the call

// One input case in the order SimulateEvaporation takes its arguments. In the rows below, droplet
// class 0 gives the 30 um rack result, 2 gives the 12 um ultrasonic result, and 1 or any other
// value, 7 and -1 included, gives 18 um.
struct AirCase {
    double tIn, rhIn, p, flow, tOut, rhOut, width, height;
    int dropletClass;
    double length;
};

// 30 degC / 20 % to 20 degC / 60 % through a 2000 x 1500 duct at 1 m/s.
constexpr AirCase kBase{30, 20, 1.013, 10800, 20, 60, 2000, 1500, 1, 2.0};
// A case whose first simulation already ends within 0.001 of the outlet RH.
constexpr AirCase kFirstRun{20, 20, 1.013, 10800, 12, 72.5, 2000, 1500, 1, 0.9};

// Passes the load by reference. The engine writes it only once the air state passes its checks,
// and it may write it even when the efficiency is refused afterwards.
double Simulate(const CSelectionEngine& engine, const AirCase& c, double& load) {
    return engine.SimulateEvaporation(c.tIn, c.rhIn, c.p, c.flow, c.tOut, c.rhOut, load, c.width, c.height,
                                      c.dropletClass, c.length);
}

// Uses a fresh engine and throws the load away, for tests that need only the returned efficiency
// or the -31 refusal.
double Simulate(const AirCase& c) {
    CSelectionEngine engine;
    double load = kUnset;
    return Simulate(engine, c, load);
}

}  // namespace

// Values computed by hand from the formulas (20 simulations unless told).
TEST(EvaporationModel, WorkedValues) {
    struct Row {
        const char* what;
        AirCase air;
        double efficiency;
        double load;
    };
    // Rows with the same air states share one load whatever their droplet class, because the load
    // depends only on the humidity gain and the air flow. Pressure changes both values, because it
    // enters through the CGas humidity ratios. Efficiencies above 1 come back as exactly 1.0.
    const Row rows[] = {
        {"18 um", kBase, 0.8567869867921432, 44.85389307109317},
        {"30 um (rack)", {30, 20, 1.013, 10800, 20, 60, 2000, 1500, 0, 2.0}, 0.8514962947276538, 44.85389307109317},
        {"12 um (ultrasonic)",
         {30, 20, 1.013, 10800, 20, 60, 2000, 1500, 2, 2.0},
         0.8685239996700465,
         44.85389307109317},
        {"class 7 is 18 um", {30, 20, 1.013, 10800, 20, 60, 2000, 1500, 7, 2.0}, 0.8567869867921432, 44.85389307109317},
        {"class -1 is 18 um",
         {30, 20, 1.013, 10800, 20, 60, 2000, 1500, -1, 2.0},
         0.8567869867921432,
         44.85389307109317},
        // Only the CGas humidity ratios see the air pressure.
        {"0.9 bar", {30, 20, 0.9, 10800, 20, 60, 2000, 1500, 1, 2.0}, 0.9653902904317953, 50.539407792320574},
        {"1.1 bar", {30, 20, 1.1, 10800, 20, 60, 2000, 1500, 1, 2.0}, 0.7884961440951047, 41.27864726931786},
        // load / (x_wb - x_in') V rho_d = 45.526066 / 56.921303, never corrected.
        {"first simulation converges", kFirstRun, 0.799807166750583, 45.52606630946915},
        {"30 um, same air",
         {20, 20, 1.013, 10800, 12, 72.5, 2000, 1500, 0, 0.9},
         0.4904565992878909,
         45.52606630946915},
        // Raw efficiencies 1.0762 and 1.0228 are capped.
        {"capped", {25, 30, 1.013, 5000, 18, 70, 1000, 1000, 1, 1.5}, 1.0, 18.669311132913084},
        {"capped, 12 um", {20, 20, 1.013, 10800, 12, 72.5, 2000, 1500, 2, 0.9}, 1.0, 45.52606630946915},
    };
    // Each row builds its own engine, so nothing one simulation leaves in the engine can shift the
    // next row's result.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSelectionEngine engine;
        double load = kUnset;
        const double e = Simulate(engine, row.air, load);
        EXPECT_NEAR(e, row.efficiency, 1e-9);
        EXPECT_NEAR(load, row.load, 1e-9);
    }
}

TEST(EvaporationModel, LoadIsDryAirMassTimesHumidityGain) {
    CGas gas;
    const double xOut = gas.GetHumidityRatio(20, 60, 1.013);
    const double xIn = gas.GetHumidityRatio(30, 20, 1.013);
    // Dry-air density computed independently of the engine, from the outlet temperature of 20 degC
    // (293.15 K) and the outlet humidity ratio xOut. Humidity ratios from CGas are per thousand,
    // hence the division by 1000 here and below.
    const double rhoDry = 2938425 / (293.15 * 8313.6) / (1 + 1.6078 * xOut / 1000);
    CSelectionEngine engine;
    double load = kUnset;
    Simulate(engine, kBase, load);
    // The 1e-12 tolerance holds the engine to this exact formula: humidity gain times air flow
    // (10800) times dry-air density.
    EXPECT_NEAR(load, (xOut - xIn) / 1000 * 10800 * rhoDry, 1e-12);
}

// Relative humidities up to 98 % pass the air-state check (the load is then
// written); anything outside 0..98, or a drier outlet, gives -31 and leaves
// the load alone.
TEST(EvaporationModel, AirStateChecks) {
    struct Row {
        const char* what;
        AirCase air;
        bool passes;
    };
    // The boundary is inclusive: exactly 98 % passes and 98.01 % fails, on both the inlet and the
    // outlet side.
    const Row rows[] = {
        {"RH out 98", {30, 20, 1.013, 10800, 20, 98, 2000, 1500, 1, 2.0}, true},
        {"RH out 98.01", {30, 20, 1.013, 10800, 20, 98.01, 2000, 1500, 1, 2.0}, false},
        {"RH in 98", {10, 98, 1.013, 10800, 20, 90, 2000, 1500, 1, 2.0}, true},
        {"RH in 98.01", {10, 98.01, 1.013, 10800, 20, 90, 2000, 1500, 1, 2.0}, false},
        {"RH out negative", {30, 20, 1.013, 10800, 20, -1, 2000, 1500, 1, 2.0}, false},
        {"RH in negative", {30, -0.5, 1.013, 10800, 20, 60, 2000, 1500, 1, 2.0}, false},
        {"outlet drier than inlet", {30, 60, 1.013, 10800, 20, 40, 2000, 1500, 1, 2.0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSelectionEngine engine;
        double load = kUnset;
        const double e = Simulate(engine, row.air, load);
        // A passing state must write the load and give an efficiency in (0, 1]. A refused state
        // must return -31 and leave the load at the sentinel.
        if (row.passes) {
            EXPECT_NE(load, kUnset);
            EXPECT_GT(e, 0);
            EXPECT_LE(e, 1);
        } else {
            EXPECT_EQ(e, -31);
            EXPECT_EQ(load, kUnset);
        }
    }
}

// Air states and sections the model cannot turn into a usable efficiency:
// each gives -31 instead of NaN, infinity, zero or a negative value.
TEST(EvaporationModel, UnusableResultsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        AirCase air;
    };
    // Covers two kinds of input: states whose water correction diverges, and zero, negative or NaN
    // sizes, flows and temperatures. Each must end in the -31 code, never in a NaN, an infinity,
    // zero or a negative efficiency slipping through.
    const Row rows[] = {
        // The water correction runs away for these cold outlets (NaN).
        {"runaway to NaN, outlet -3", {25, 6, 1.013, 10800, -3, 83, 2000, 1500, 1, 2.0}},
        {"runaway to NaN, outlet 0.8", {1.7, 32, 1.013, 10800, 0.8, 94, 2000, 1500, 1, 2.0}},
        {"runaway to NaN, outlet 0.3", {4.1, 5, 1.013, 10800, 0.3, 18, 2000, 1500, 1, 2.0}},
        // ... and to a negative water flow (efficiency -5.03, -14.9).
        {"negative efficiency", {0.2, 80, 1.013, 10800, -0.1, 97, 2000, 1500, 1, 2.0}},
        {"negative efficiency 2", {3.1, 19, 1.013, 10800, -3.4, 51, 2000, 1500, 1, 2.0}},
        // The correction divides by the outlet temperature.
        {"outlet at 0 degC", {5, 40, 1.013, 10800, 0, 80, 2000, 1500, 1, 2.0}},
        // No humidity gain: efficiency 0.
        {"x_out = x_in", {20, 50, 1.013, 10800, 20, 50, 2000, 1500, 1, 2.0}},
        {"zero width", {30, 20, 1.013, 10800, 20, 60, 0, 1500, 1, 2.0}},
        {"zero height", {30, 20, 1.013, 10800, 20, 60, 2000, 0, 1, 2.0}},
        {"zero length", {30, 20, 1.013, 10800, 20, 60, 2000, 1500, 1, 0}},
        {"zero air flow", {30, 20, 1.013, 0, 20, 60, 2000, 1500, 1, 2.0}},
        {"negative air flow", {30, 20, 1.013, -10800, 20, 60, 2000, 1500, 1, 2.0}},
        {"NaN inlet temperature", {nan, 20, 1.013, 10800, 20, 60, 2000, 1500, 1, 2.0}},
        {"NaN outlet temperature", {30, 20, 1.013, 10800, nan, 60, 2000, 1500, 1, 2.0}},
        {"NaN length", {30, 20, 1.013, 10800, 20, 60, 2000, 1500, 1, nan}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Simulate(row.air), -31);
    }
}

// Equal inlet and outlet states pass the air-state check, so the load is written as 0 before the
// zero efficiency is refused with -31.
TEST(EvaporationModel, NoHumidityGainStillWritesZeroLoad) {
    CSelectionEngine engine;
    double load = kUnset;
    EXPECT_EQ(Simulate(engine, {20, 50, 1.013, 10800, 20, 50, 2000, 1500, 1, 2.0}, load), -31);
    EXPECT_EQ(load, 0);
}

// The caller's flags choose the droplet class; a refused air state becomes
// error 31 and the result -1; the air mass is never touched.
TEST(EvaporationEfficiency, FlagsAndErrors) {
    struct Row {
        bool rack, middle, ultrasonic;
        double expected;
    };
    // The flags pick the droplet class. Ultrasonic outranks rack (true, false, true gives the 12
    // um value), rack alone gives 30 um, and middle on its own leaves the 18 um default.
    const Row rows[] = {
        {false, false, false, 0.8567869867921432}, {false, true, false, 0.8567869867921432},
        {true, false, false, 0.8514962947276538},  {true, true, false, 0.8514962947276538},
        {false, false, true, 0.8685239996700465},  {true, false, true, 0.8685239996700465},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rack << row.middle << row.ultrasonic);
        CSelectionEngine engine;
        double load = kUnset;
        // A recognisable starting value, checked after the call to show that the air mass passed
        // in is left unchanged.
        double airMass = 123.5;
        const double e = engine.GetEvaporationEfficiency(30, 20, 1.013, 10800, 20, 60, load, airMass, 2000, 1500,
                                                         row.rack, row.middle, row.ultrasonic, 2.0);
        EXPECT_NEAR(e, row.expected, 1e-9);
        EXPECT_NEAR(load, 44.85389307109317, 1e-9);
        EXPECT_EQ(airMass, 123.5);
        EXPECT_EQ(engine.m_nError, 0);
    }

    CSelectionEngine engine;
    double load = kUnset;
    double airMass = 7;
    // Outlet RH above 98.
    EXPECT_EQ(engine.GetEvaporationEfficiency(30, 20, 1.013, 10800, 20, 99, load, airMass, 2000, 1500, false, false,
                                              false, 2.0),
              -1);
    EXPECT_EQ(engine.m_nError, 31);
    EXPECT_EQ(airMass, 7);

    // A runaway of the water correction is error 31 as well.
    engine.m_nError = 0;
    EXPECT_EQ(engine.GetEvaporationEfficiency(0.2, 80, 1.013, 10800, -0.1, 97, load, airMass, 2000, 1500, false, false,
                                              false, 2.0),
              -1);
    EXPECT_EQ(engine.m_nError, 31);
}

// The step trace in "TavexHumDll.log": one entry per time step, the
// outer-loop checks and the efficiency.
class EvaporationTrace : public ::testing::Test {
protected:
    // The scratch directory lives from SetUp until TearDown resets it, so it covers one test at a
    // time.
    void SetUp() override { scratch_.emplace("quorvel-evap"); }
    void TearDown() override {
        scratch_.reset();
        // Tracing is a global flag. Clearing it here stops a test that turned it on from writing
        // logs in later tests of the same run.
        g_bTraceLog = 0;
    }
    // Entries of the log: each ends with " \r".
    static std::vector<std::string> Entries() {
        // Opened in binary mode, so the "\r" terminators reach the splitter untranslated on every
        // platform.
        std::ifstream f("TavexHumDll.log", std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(f), {});
        std::vector<std::string> entries;
        std::size_t start = 0;
        // Splits on " \r" and skips both terminator characters. The check after the loop fails if
        // any text follows the last terminator, for example a partial entry.
        for (;;) {
            const std::size_t end = text.find(" \r", start);
            if (end == std::string::npos) break;
            entries.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        EXPECT_EQ(start, text.size());
        return entries;
    }
    // Held in an optional so TearDown can destroy it at a chosen point.
    std::optional<quorvel_test::ScratchDir> scratch_;
};

TEST_F(EvaporationTrace, TwentySimulations) {
    g_bTraceLog = 1;
    EXPECT_NEAR(Simulate(kBase), 0.8567869867921432, 1e-9);
    // Expected entry count for twenty runs: 20 x 101 step entries (steps 0 to 100) + 20 DELTA RH
    // checks (logged as step 101) + 1 efficiency entry = 2041. Step 0 carries no values.
    const std::vector<std::string> e = Entries();
    // 20 simulations of 101 entries, 20 checks and the efficiency.
    ASSERT_EQ(e.size(), 20u * 101 + 20 + 1);
    EXPECT_EQ(e[0], "ITERAZIONE - 0 - STEP - 0;");
    // Step 1 of the first iteration is compared in full, so any change to a value's formatting,
    // precision or order in the trace fails this test.
    EXPECT_EQ(e[1],
              "ITERAZIONE - 0 - STEP - 1;--) colonna R - 849.20605;--) colonna O - 303.15000;"
              "17) colonna S - 0.00526;--) colonna AE - 1.15444;"
              "19) colonna W - 202990830272123615838208.00000;20) colonna U - 0.0000081036;"
              "21) colonna AB - 0.52498;22) colonna AA - 0.0000244059;29) colonna AH - 43.59710;"
              "--) colonna H - 288.15000;11) colonna I - 1705.44779;--) colonna F - 0.00001800;"
              "08) colonna D - 0.04312;12) colonna J - 0.00000000000000099;"
              "13) colonna K - 0.07317;14) colonna L - 1.00012;15) colonna M - 1705.64616;"
              "--) colonna Q - 4246.03024;18) colonna T - 0.20000;24) colonna AC - 0.11079;"
              "--) colonna X - -0.0000003844;23) colonna DeltaDiamGocceSauter - -0.0000003844;"
              "25) colonna AD - -0.000000000000000191;27) colonnaAF - 6.92663;"
              "28) colonna AG - 0.00039040;30) colonna AI - -0.98317;31) colonna AJ - 62.49796;"
              "09) colonna E - 0.00000;");
    EXPECT_EQ(e[100],
              "ITERAZIONE - 0 - STEP - 100;--) colonna R - 1750.84973;--) colonna O - 288.98663;"
              "17) colonna S - 0.01094;--) colonna AE - 1.20013;"
              "19) colonna W - 439027811005362320965632.00000;20) colonna U - 0.0000037468;"
              "21) colonna AB - 0.49317;22) colonna AA - 0.0000238290;29) colonna AH - 43.59710;"
              "--) colonna H - 288.69557;11) colonna I - 1766.30296;--) colonna F - 0.00000744;"
              "08) colonna D - 0.00304;12) colonna J - 0.00000000000000007;"
              "13) colonna K - 0.07307;14) colonna L - 1.00029;15) colonna M - 1766.81337;"
              "--) colonna Q - 1799.54326;18) colonna T - 0.97294;24) colonna AC - 0.00045;"
              "--) colonna X - -0.0000000168;23) colonna DeltaDiamGocceSauter - -0.0000000168;"
              "25) colonna AD - -0.000000000000000001;27) colonnaAF - 7.20090;"
              "28) colonna AG - 0.00000286;30) colonna AI - -0.00705;31) colonna AJ - 0.44935;"
              "09) colonna E - 98.13066;");
    // Each iteration's check entry directly follows its step 100, and the next iteration starts
    // again at step 0 (entry 102).
    EXPECT_EQ(e[101], "ITERAZIONE - 0 - STEP - 101;DELTA RH - 0.37294");
    EXPECT_EQ(e[102], "ITERAZIONE - 1 - STEP - 0;");
    EXPECT_EQ(e[e.size() - 2], "ITERAZIONE - 19 - STEP - 101;DELTA RH - 0.03516");
    // The final entry repeats the last check text with EFFICIENZA appended and no separator, so
    // the last two entries differ only by that suffix.
    EXPECT_EQ(e.back(), "ITERAZIONE - 19 - STEP - 101;DELTA RH - 0.03516EFFICIENZA - 0.85679");
}

TEST_F(EvaporationTrace, FirstSimulationConverges) {
    g_bTraceLog = 1;
    EXPECT_NEAR(Simulate(kFirstRun), 0.799807166750583, 1e-9);
    const std::vector<std::string> e = Entries();
    // A DELTA RH of 0.00015 is already within 0.001 after the first simulation, so the run stops
    // there: 101 steps, one check and the efficiency, 103 entries in all.
    ASSERT_EQ(e.size(), 101u + 1 + 1);
    EXPECT_EQ(e[100].rfind("ITERAZIONE - 0 - STEP - 100;", 0), 0u);
    EXPECT_EQ(e[101], "ITERAZIONE - 0 - STEP - 101;DELTA RH - 0.00015");
    EXPECT_EQ(e[102], "ITERAZIONE - 0 - STEP - 101;DELTA RH - 0.00015EFFICIENZA - 0.79981");
}

TEST_F(EvaporationTrace, NothingWrittenWhenOff) {
    g_bTraceLog = 0;
    EXPECT_NEAR(Simulate(kBase), 0.8567869867921432, 1e-9);
    // With the flag off, no log file is created at all, not even an empty one.
    EXPECT_FALSE(fs::exists("TavexHumDll.log"));
}
