/*
 * Checks the frame of the exported entry points: the StartJobHum, Cl and GetRis functions, plus
 * FreeString and InitDLL. Message boxes are routed to RecordingHandler, which records each text in
 * order. It can throw at a chosen box after setting the last system error, so the tests see how
 * exceptions are turned into the codes -99 or 11300. Results gives each result slot an unknown
 * type at first, so any slot the frame leaves unwritten shows up. Null pointers, the modes carried
 * by the edition field, and fetches that find no solution are checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/result_slots.h"

namespace {

// Texts of the boxes shown so far, in the order they were shown.
std::vector<std::string> g_boxes;
int g_throwAt = -1;  // index of the box that throws, -1 = none
// Set as the last system error just before the throw, so the frame's conversion of the exception
// can read it.
int g_errorBeforeThrow = 0;

void RecordingHandler(const std::string& text, const std::string&) {
    // The box at index g_throwAt throws before it is recorded, so g_boxes holds only the boxes
    // before it.
    if (static_cast<int>(g_boxes.size()) == g_throwAt) {
        platform::SetLastSystemError(g_errorBeforeThrow);
        throw std::runtime_error("box");
    }
    g_boxes.push_back(text);
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        g_throwAt = -1;
        g_errorBeforeThrow = 0;
        // Installed before each test and removed in TearDown, so the recorded boxes and throw
        // settings never carry over between tests.
        platform::SetMessageBoxHandler(RecordingHandler);
    }
    void TearDown() override { platform::SetMessageBoxHandler(nullptr); }
};

// A caller's array, every slot of an unknown type to begin with.  The texts
// a fetch puts into it are the caller's to free, except those of
// GetRisRivalume, which stay the engine's.  A slot read as a number that
// holds another type fails the test.
struct Results : quorvel_test::ResultSlots<400, quorvel_test::SlotTypes::Expected> {
    bool callerOwnsTexts = true;
    Results() {
        for (auto& s : v) {
            // No valid type has the value 0x7777, so a slot still showing it after a call was
            // never written.
            s.vt = 0x7777;
            s.dblVal = 123;
        }
    }
    ~Results() {
        // GetRisRivalume's texts stay the engine's, so freeing them here would release text the
        // engine still holds.
        if (!callerOwnsTexts) return;
        for (auto& s : v)
            if (s.vt == VT_BSTR) VariantClear(&s);
    }
};

}  // namespace

TEST_F(Frame, StartJobHumModesSetTheSwitches) {
    struct Case {
        double mode;
        bool trace, jobLog, traceLog;
    };
    // Mode 11 sets m_bTrace and g_bJobLog and shows "init in" then "init out". Mode 21 sets only
    // g_bTraceLog. Modes 0 and 1 set none of them and show no box.
    for (const Case& c : {Case{11, true, true, false}, Case{21, false, false, true}, Case{0, false, false, false},
                          Case{1, false, false, false}}) {
        g_boxes.clear();
        double in[QUORVEL_JOBHUM_INPUT_SIZE] = {};
        in[JOBHUM_EDITION] = c.mode;
        Results r;
        StartJobHum(in, r.v, nullptr);
        EXPECT_EQ(theEngine.m_bTrace != 0, c.trace) << c.mode;
        EXPECT_EQ(g_bJobLog != 0, c.jobLog) << c.mode;
        EXPECT_EQ(g_bTraceLog != 0, c.traceLog) << c.mode;
        EXPECT_EQ(theEngine.m_nEdition, static_cast<int>(c.mode));
        if (c.trace) {
            ASSERT_GE(g_boxes.size(), 2u);
            EXPECT_EQ(g_boxes[0], "init in");
            EXPECT_EQ(g_boxes[1], "init out");
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
    }
}

TEST_F(Frame, StartJobHumInitialisesEverySlotAndReportsTheError) {
    double in[QUORVEL_JOBHUM_INPUT_SIZE] = {};
    const double before[QUORVEL_JOBHUM_INPUT_SIZE] = {};
    Results r;
    const int result = StartJobHum(in, r.v, nullptr);
    // With all-zero input, the result is 1 exactly when slot 25 reads 0, and slot 24 stays empty.
    EXPECT_EQ(result, r.Num(25) == 0 ? 1 : 0);
    EXPECT_TRUE(r.Empty(24));
    // All 400 slots must be rewritten, and the memcmp below proves the input array is left
    // unchanged.
    for (int k = 0; k < 400; ++k) EXPECT_NE(r.v[k].vt, 0x7777) << k;
    EXPECT_EQ(0, std::memcmp(in, before, sizeof in));
}

TEST_F(Frame, ExceptionsBecomeFrameCodes) {
    double in[QUORVEL_JOBHUM_INPUT_SIZE] = {};
    in[JOBHUM_EDITION] = 11;
    g_throwAt = 0;  // "init in" throws
    Results r;
    // An exception gives a return of 0, -99 in slot 24, and an empty slot 25.
    EXPECT_EQ(StartJobHum(in, r.v, nullptr), 0);
    EXPECT_EQ(r.Num(24), -99);
    EXPECT_TRUE(r.Empty(25));

    // When the last system error is module-not-found at the throw, the code becomes 11300 instead
    // of -99. ClIsotherm returns the same codes directly.
    g_errorBeforeThrow = platform::kErrorModNotFound;
    Results r2;
    EXPECT_EQ(StartJobHum(in, r2.v, nullptr), 0);
    EXPECT_EQ(r2.Num(24), 11300);

    double iso[QUORVEL_ISOTHERM_INPUT_SIZE] = {};
    iso[ISOTHERM_LOG] = 1;
    g_errorBeforeThrow = 0;
    EXPECT_EQ(ClIsotherm(iso), -99);
    g_errorBeforeThrow = platform::kErrorModNotFound;
    EXPECT_EQ(ClIsotherm(iso), 11300);
}

TEST_F(Frame, RecordTraceBoxesFollowTheLogField) {
    double iso[QUORVEL_ISOTHERM_INPUT_SIZE] = {};
    iso[ISOTHERM_LOG] = 1;
    ClIsotherm(iso);
    // Log 1 on ClIsotherm shows exactly these three boxes in this order. Log 21 on ClVibralune
    // shows none and sets g_bTraceLog.
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"INIT VAR", "INIT CALC", "END CALC"}));

    g_boxes.clear();
    double vib[QUORVEL_VIBRALUNE_INPUT_SIZE] = {};
    vib[VIBRALUNE_LOG] = 21;
    ClVibralune(vib);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(g_bTraceLog, 1);
}

TEST_F(Frame, NullPointersAreRefused) {
    Results r;
    // Without a result array StartJobHum returns -99; with one it returns 0 and writes the -99
    // into slot 24. The Cl functions return -99, and the GetRis functions return 0.
    EXPECT_EQ(StartJobHum(nullptr, nullptr, nullptr), -99);
    EXPECT_EQ(StartJobHum(nullptr, r.v, nullptr), 0);
    EXPECT_EQ(r.Num(24), -99);
    EXPECT_EQ(ClIsotherm(nullptr), -99);
    EXPECT_EQ(ClRivalume(nullptr, r.v), -99);
    EXPECT_EQ(ClVibralune(nullptr), -99);
    EXPECT_EQ(ClQVEN(nullptr), -99);
    EXPECT_EQ(GetRisQVEN(nullptr), 0);
    EXPECT_EQ(GetRisIsotherm(nullptr), 0);
    EXPECT_EQ(GetRisRivalume(nullptr), 0);
    EXPECT_EQ(GetRisVibralune(nullptr), 0);
}

TEST_F(Frame, FetchBeforeAnyJobReturnsZeroAndEmptiesTheRow) {
    using Fetch = int (*)(VARIANT*);
    struct Case {
        Fetch fetch;
        int slots;
        bool callerOwnsTexts;
    };
    // GetRisRivalume's row is 400 slots and its texts are not the caller's; the other fetches fill
    // 200 slots. Each must return 0 and leave its row empty.
    for (const Case& c : {Case{GetRisQVEN, 200, true}, Case{GetRisIsotherm, 200, true},
                          Case{GetRisVibralune, 200, true}, Case{GetRisRivalume, 400, false}}) {
        Results r;
        r.callerOwnsTexts = c.callerOwnsTexts;
        EXPECT_EQ(r.Fetch(c.fetch, 0), 0);
        for (int k = 0; k < c.slots; ++k) EXPECT_TRUE(r.Empty(k)) << k;
    }
    EXPECT_EQ(theEngine.m_nMarket, 0);
    EXPECT_EQ(theEngine.m_nManifoldLayout, 0);
    EXPECT_EQ(theEngine.m_nEdition, 0);
}

// ClRivalume only initialises the caller's array, so all 400 slots read empty.
TEST_F(Frame, RackResultArrayIsOnlyInitialised) {
    double in[QUORVEL_RIVALUME_INPUT_SIZE] = {};
    Results r;
    ClRivalume(in, r.v);
    for (int k = 0; k < 400; ++k) EXPECT_TRUE(r.Empty(k)) << k;
}

TEST(Library, FreeStringAndInitDll) {
    int dummy = 0;
    // FreeString returns 0 for any pointer, null included.
    EXPECT_EQ(FreeString(&dummy), 0);
    EXPECT_EQ(FreeString(nullptr), 0);
    EXPECT_EQ(InitDLL(nullptr), 0);
}
