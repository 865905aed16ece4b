// The atomising-system job through StartJobHum on the sample catalogue:
// its checks, one whole result sheet worked out by hand from the job's rules
// (evaporation model included), prices, weights and the mended faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/records.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_boxes;
void RecordBox(const std::string& text, const std::string&) { g_boxes.push_back(text); }

// A scratch folder holding the catalogue files of the job, made the current
// directory for the test.  unlisted drops one article from the price list.
class CatalogueDir : public quorvel_test::SampleCatalogueDir {
public:
    explicit CatalogueDir(bool withPriceList = true, const std::string& unlisted = std::string())
        : SampleCatalogueDir({.stem = "quorvel-atomiser",
                              .files = {"collinfo.txt", "DimOsmosi.csv", "OsmosiInversa.csv"},
                              .withPriceList = withPriceList,
                              .unlisted = unlisted}) {
        platform::SetMessageBoxHandler(RecordBox);
        // Each test reads its own catalogue, also when the tests share a process.
        theEngine.m_arInfoColl.clear();
    }
    ~CatalogueDir() { platform::SetMessageBoxHandler(nullptr); }
};

// JobHumInput of a realistic duct: 1200 x 900 mm, 10000 m3/h, 2.5 m,
// 2.8 kg/h nozzles on 2 circuits, frame type 6, pump 401, connection side 1,
// 30 degC / 30 % to 20 degC / 80 %, glass fibre separator with support
// frame, reverse osmosis.
struct Form {
    double v[QUORVEL_JOBHUM_INPUT_SIZE] = {};
    Form() { std::ranges::copy(quorvel_test::kSampleAtomiserRecord, v); }
    Form(quorvel_test::Fields changes) : Form() { quorvel_test::SetFields(v, changes); }
};

// A whole record: the given fields, the others 0.
Form Record(quorvel_test::Fields fields) {
    Form form;
    std::fill(std::begin(form.v), std::end(form.v), 0.0);
    quorvel_test::SetFields(form.v, fields);
    return form;
}

// The record of the tests of the osmosis ranges: a duct 3000 mm long on 4
// circuits with pump 400, air 30 degC / 20 % to 22 degC / 55 %, a given load
// and a reverse-osmosis set.
Form OsmosisDuct(double width, double height, double flow, double nozzleType, double load) {
    return Record({
        {JOBHUM_DUCTWIDTH, width},
        {JOBHUM_DUCTHEIGHT, height},
        {JOBHUM_AIRFLOW, flow},
        {JOBHUM_DUCTLENGTH, 3000},
        {JOBHUM_PRESSURE, 1.013},
        {JOBHUM_NOZZLETYPE, nozzleType},
        {JOBHUM_CIRCUITS, 4},
        {JOBHUM_PUMPTYPE, 400},
        {JOBHUM_INTEMPERATURE, 30},
        {JOBHUM_INRELHUMIDITY, 20},
        {JOBHUM_OUTTEMPERATURE, 22},
        {JOBHUM_OUTRELHUMIDITY, 55},
        {JOBHUM_HUMIDIFICATIONLOAD, load},
        {JOBHUM_REVERSEOSMOSIS, 1},
    });
}

// The result array of one StartJobHum call.
struct Sheet : quorvel_test::ResultSlots<400> {
    int rc;
    explicit Sheet(const Form& form) { rc = StartJobHum(form.v, v, nullptr); }
    ~Sheet() {
        for (VARIANT& s : v) VariantClear(&s);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    int Error() const { return static_cast<int>(Num(25)); }
};

using quorvel_test::Slot;

// A sheet's numbers as the job computes them, to 1e-9 of their magnitude.
constexpr quorvel_test::SlotTolerance kSheetTolerance{1e-9, true};

// The whole sheet of Form(), worked out from the job's rules (efficiency
// 0.89086 from the droplet model; F = Q = 44.957 / 0.89086 kg/h; overlap 12 %;
// horizontal manifolds of 7 positions; pump row 0; separator 7 x 5 units).
// Every slot not listed is the number 0.
const std::vector<Slot> kSheet = {
    {0, 0.8908634314634514},
    {1, 50.46464988923443},
    {2, 53.199999999999996},
    {3, 21.753160689885963},
    {4, 21.279999999999998},
    {5, 417.08799999999997},
    {6, 19.0},
    {8, 1.0},
    {9, 150.0},
    {10, 802.0},
    {11, 1154.0},
    {12, 5.0},
    {13, 7.0},
    {14, 13.0},
    {15, 6.0},
    {18, 2.0},
    {19, 1.0},
    {22, 20.0},
    {23, 80.0},
    {24, 0.955},
    {26, 230.52},
    {27, 585.1200000000001},
    {28, 12.0},
    {31, 2.0},
    {33, 3.0},
    {34, 2.0},
    {35, 1.0},
    {37, 2.0},
    {38, 24.0},
    {39, 1.0},
    {40, 4.0},
    {41, 2.0},
    {42, 19.0},
    {44, 3.0},
    {46, 3.0},
    {47, 4.0},
    {48, 2.0},
    {54, 4.0},
    {56, 1.0},
    {57, 1.0},
    {58, 1.0},
    {59, 2.0},
    {60, 1.0},
    {61, 1.0},
    {62, 1.0},
    {69, 1.0},
    {74, 1.0},
    {77, 1.0},
    {81, 1126.0},
    {82, 831.0},
    {89, 1.0},
    {90, ""},
    {91, ""},
    {92, ""},
    {93, "N.A."},
    {94, "HPBARFR502"},
    {95, "HPBARCR462"},
    {96, "NOT USED"},
    {97, "HPFLEXC1"},
    {98, "HPPNLCASE"},
    {99, "HPSV230"},
    {100, "HPFITTEE"},
    {101, "HPBLANKCAP"},
    {102, "HPNZ280"},
    {103, "NOT USED"},
    {104, "HPCLAMP"},
    {105, "HPBOLTKIT"},
    {106, "HPORING"},
    {107, "HPFERRULE"},
    {108, "HPDRAINV"},
    {109, "NOT USED"},
    {110, "HPSPNZKIT"},
    {111, "HPSPSLKIT"},
    {112, "N.A."},
    {113, "N.A."},
    {114, "HPCONNL"},
    {115, "NOT USED"},
    {116, "HPPSV12"},
    {117, "HPMANOM"},
    {118, "HPHOSE08"},
    {119, "HPFILTER"},
    {120, "HP1500E501"},
    {121, "DSFRAM0705"},
    {129, "DSMANUAL01"},
    {130, "DSLABELH01"},
    {131, "DSMOD55000"},
    {132, "DSMOD54000"},
    {133, "DSMOD53000"},
    {134, "DSMOD45000"},
    {135, "DSMOD44000"},
    {136, "DSMOD43000"},
    {137, "DSMOD35000"},
    {138, "DSMOD34000"},
    {139, "DSMOD33000"},
    {140, "QNW2190CEO"},
    {143, ""},
    {144, ""},
    {145, "NOT USED"},
    {146, "NOT USED"},
    {147, "NOT USED"},
    {148, "NOT USED"},
    {149, "HPDRIPTRAY"},
    {150, 1.6},
    {151, 1.0},
    {153, 70.0},
    {154, 70.0},
    {155, 70.0},
    {156, 8.0},
    {158, 15.0},
    {160, 4.0},
    {170, "HPPIPEM"},
    {171, "-cassa"},
    {172, ""},
    {173, "HPCASEA"},
    {174, "HPCASEB"},
    {175, "HPCASEC"},
    {176, "NOT USED"},
    {177, "HPSEAL"},
    {178, "HPSCREWS"},
    {179, "HPFRKIT"},
    {180, "HPFEET"},
    {189, 5.0},
    {190, "HPTUBEC15"},
    {191, 6.0},
    {192, "HPRIVETS"},
    {194, "HPANCHOR"},
    {195, 1.0},
    {196, "HPRS0705"},
    {197, 4.0},
    {198, "HPCORNER"},
    {200, 1.0},
    {201, "HPCOL0707"},
    {202, 2.0},
    {203, "HPCOL0706"},
    {219, 49.6},
    {220, 4.0},
    {221, 94.0},
    {222, 7.0},
    {223, "230/1/50"},
    {224, 19941.9},
    {225, 5550.0},
    {226, 8242.0},
    {227, 160.0},
    {231, 122.0},
    {234, 101.0},
    {237, 212.0},
    {240, 385.0},
    {250, 1.0},
    {251, "HPPNLSTD"},
    {252, 1.0},
    {253, 250.88},
    {254, "HPINFILT"},
    {255, 1.0},
    {256, "HPPRED12"},
    {257, 1.0},
    {258, "HPOILTANK"},
    {259, 1.0},
    {260, "HPTUBE1A"},
    {261, 1.0},
    {262, "HPTUBE2A"},
    {263, 1.0},
    {264, "HPTUBE3A"},
    {265, 1.0},
    {274, 72.0},
    {275, 96.0},
    {276, 24.0},
    {277, 46.0},
    {278, 38.0},
    {279, 29.0},
    {284, "HPINOXKIT"},
    {285, 3.0},
    {300, "ROP0080"},
    {301, 1.0},
    {302, "RST0150"},
    {303, 1.0},
    {304, ""},
    {306, "ROG001"},
    {307, 1.0},
    {308, "ROH12"},
    {309, 1.0},
    {310, ""},
    {312, "ROH12"},
    {313, 3.0},
    {314, "ROA001"},
    {315, 1.0},
    {316, "ROUV01"},
    {317, 1.0},
    {318, 500.0},
    {319, 900.0},
    {320, 400.0},
    {321, 48.0},
    {322, "230V 1ph 50Hz"},
    {323, 0.55},
    {324, 600.0},
    {325, 1200.0},
    {326, 600.0},
    {327, 22.0},
    {328, ""},
    {334, ""},
    {336, 3120.0},
    {337, 980.0},
    {339, 48.5},
    {340, 4.1},
    {342, 12.3},
    {343, 310.0},
    {344, 390.0},
};

bool Near(double got, double want) { return std::fabs(got - want) <= kSheetTolerance.For(want); }

// Every slot of s as in expected: kind and value.
void ExpectSameSheet(const Sheet& s, const Sheet& expected, double what) {
    for (int k = 0; k < 400; ++k) {
        ASSERT_EQ(s.v[k].vt, expected.v[k].vt) << what << " slot " << k;
        if (s.v[k].vt == VT_BSTR) {
            EXPECT_EQ(s.Text(k), expected.Text(k)) << what << " slot " << k;
        } else {
            EXPECT_EQ(s.Num(k), expected.Num(k)) << what << " slot " << k;
        }
    }
}

// Compares every slot with kSheet, with price slots replaced by overrides.
void ExpectSheet(const Sheet& s, const std::map<int, double>& overrides = {}) {
    std::map<int, const Slot*> want;
    for (const Slot& e : kSheet) want[e.slot] = &e;
    for (int k = 0; k < 400; ++k) {
        const auto o = overrides.find(k);
        const auto w = want.find(k);
        if (o != overrides.end()) {
            EXPECT_EQ(s.v[k].vt, VT_R8) << "slot " << k;
            EXPECT_TRUE(Near(s.Num(k), o->second)) << "slot " << k << ": " << s.Num(k) << " != " << o->second;
        } else if (w == want.end()) {
            EXPECT_EQ(s.v[k].vt, VT_R8) << "slot " << k;
            EXPECT_EQ(s.Num(k), 0) << "slot " << k;
        } else if (w->second->text) {
            EXPECT_EQ(s.Text(k), w->second->code) << "slot " << k;
        } else {
            EXPECT_EQ(s.v[k].vt, VT_R8) << "slot " << k;
            EXPECT_TRUE(Near(s.Num(k), w->second->number))
                << "slot " << k << ": " << s.Num(k) << " != " << w->second->number;
        }
    }
}

const int kPriceSlots[] = {224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 274,
                           275, 276, 277, 278, 279, 280, 281, 282, 283, 336, 337, 338, 339, 340, 341, 342, 343, 344};

}  // namespace

TEST(AtomiserJob, ChecksTheirBoundariesAndOrder) {
    CatalogueDir dir;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Form form;
        int error;
    };
    const Case cases[] = {
        {"overlap 0 (automatic)", Form{{JOBHUM_OVERLAP, 0}}, 0},
        {"overlap 10", Form{{JOBHUM_OVERLAP, 10}}, 0},
        {"overlap 30", Form{{JOBHUM_OVERLAP, 30}}, 0},
        {"overlap 9.99", Form{{JOBHUM_OVERLAP, 9.99}}, 6},
        {"overlap 30.01", Form{{JOBHUM_OVERLAP, 30.01}}, 6},
        {"overlap -5", Form{{JOBHUM_OVERLAP, -5}}, 6},
        {"overlap NaN", Form{{JOBHUM_OVERLAP, nan}}, 6},
        {"length 700 mm", Form{{JOBHUM_DUCTLENGTH, 700}, {JOBHUM_AIRFLOW, 6000}}, 0},
        {"length 699 mm", Form{{JOBHUM_DUCTLENGTH, 699}}, 1},
        {"nozzle type -1", Form{{JOBHUM_NOZZLETYPE, -1}}, 7},
        {"nozzle type 3", Form{{JOBHUM_NOZZLETYPE, 3}}, 7},
        {"frame type 7", Form{{JOBHUM_FRAMETYPE, 7}}, 8},
        {"frame type -1", Form{{JOBHUM_FRAMETYPE, -1}}, 8},
        {"separator -1", Form{{JOBHUM_DROPELIMINATORTYPE, -1}}, 0},
        {"separator -2", Form{{JOBHUM_DROPELIMINATORTYPE, -2}}, 11},
        {"separator 4", Form{{JOBHUM_DROPELIMINATORTYPE, 4}}, 11},
        {"circuits 0", Form{{JOBHUM_CIRCUITS, 0}}, 12},
        {"circuits 5", Form{{JOBHUM_CIRCUITS, 5}}, 12},
        {"pump 403", Form{{JOBHUM_PUMPTYPE, 403}}, 9},
        {"pump 413", Form{{JOBHUM_PUMPTYPE, 413}}, 9},
        {"connection side 2", Form{{JOBHUM_CONNECTIONSIDE, 2}}, 10},
        {"connection side -1", Form{{JOBHUM_CONNECTIONSIDE, -1}}, 10},
        {"inlet 70 degC passes (the load fails later)",
         Form{{JOBHUM_INTEMPERATURE, 70},
              {JOBHUM_INRELHUMIDITY, 5},
              {JOBHUM_OUTTEMPERATURE, 35},
              {JOBHUM_OUTRELHUMIDITY, 40},
              {JOBHUM_AIRFLOW, 5000}},
         33},
        {"inlet 70.01 degC", Form{{JOBHUM_INTEMPERATURE, 70.01}}, 31},
        {"inlet -0.01 degC", Form{{JOBHUM_INTEMPERATURE, -0.01}, {JOBHUM_OUTTEMPERATURE, -1}}, 31},
        {"outlet equal to inlet",
         Form{{JOBHUM_OUTTEMPERATURE, 30}, {JOBHUM_OUTRELHUMIDITY, 45}, {JOBHUM_NOZZLETYPE, 2}}, 0},
        {"outlet above inlet", Form{{JOBHUM_OUTTEMPERATURE, 30.01}}, 31},
        {"outlet 0 degC (divides the water correction)", Form{{JOBHUM_OUTTEMPERATURE, 0}, {JOBHUM_OUTRELHUMIDITY, 95}},
         31},
        {"air speed exactly 4 m/s",
         Form{{JOBHUM_DUCTWIDTH, 1000},
              {JOBHUM_DUCTHEIGHT, 1000},
              {JOBHUM_AIRFLOW, 14400},
              {JOBHUM_NOZZLETYPE, 2},
              {JOBHUM_CIRCUITS, 4}},
         0},
        {"air speed above 4 m/s",
         Form{{JOBHUM_DUCTWIDTH, 1000},
              {JOBHUM_DUCTHEIGHT, 1000},
              {JOBHUM_AIRFLOW, 14401},
              {JOBHUM_NOZZLETYPE, 2},
              {JOBHUM_CIRCUITS, 4}},
         31},
        {"air flow 0", Form{{JOBHUM_AIRFLOW, 0}}, 31},
        {"air flow negative", Form{{JOBHUM_AIRFLOW, -10000}}, 31},
        {"width 0", Form{{JOBHUM_DUCTWIDTH, 0}}, 31},
        {"height negative", Form{{JOBHUM_DUCTHEIGHT, -900}}, 31},
        {"pressure 0", Form{{JOBHUM_PRESSURE, 0}}, 31},
        {"outlet drier than inlet", Form{{JOBHUM_OUTRELHUMIDITY, 30}}, 31},
        {"no humidity gain", Form{{JOBHUM_OUTTEMPERATURE, 30}, {JOBHUM_OUTRELHUMIDITY, 30}}, 31},
        {"outlet RH 98", Form{{JOBHUM_OUTRELHUMIDITY, 98}, {JOBHUM_AIRFLOW, 4000}}, 0},
        {"outlet RH 98.01", Form{{JOBHUM_OUTRELHUMIDITY, 98.01}}, 31},
        {"outlet RH -0.5", Form{{JOBHUM_OUTRELHUMIDITY, -0.5}}, 31},
        {"inlet RH 98.01", Form{{JOBHUM_INRELHUMIDITY, 98.01}, {JOBHUM_OUTRELHUMIDITY, 99}}, 31},
        {"inlet RH -1", Form{{JOBHUM_INRELHUMIDITY, -1}}, 31},
        {"load not a number", Form{{JOBHUM_HUMIDIFICATIONLOAD, nan}}, 33},
        {"height 555 mm (margin 25)", Form{{JOBHUM_DUCTWIDTH, 600}, {JOBHUM_DUCTHEIGHT, 555}, {JOBHUM_AIRFLOW, 2000}},
         3},
        {"height 556 mm, horizontal rack",
         Form{{JOBHUM_DUCTWIDTH, 600}, {JOBHUM_DUCTHEIGHT, 556}, {JOBHUM_AIRFLOW, 2000}}, 0},
        {"width 491 mm", Form{{JOBHUM_DUCTWIDTH, 491}, {JOBHUM_AIRFLOW, 3000}}, 2},
        {"width 495 mm: the tilt needs a rack below 3 modules", Form{{JOBHUM_DUCTWIDTH, 495}, {JOBHUM_AIRFLOW, 3000}},
         2},
        // Two faults at once: the earlier check wins.
        {"6 before 1", Form{{JOBHUM_OVERLAP, 40}, {JOBHUM_DUCTLENGTH, 500}}, 6},
        {"1 before 7", Form{{JOBHUM_DUCTLENGTH, 500}, {JOBHUM_NOZZLETYPE, 3}}, 1},
        {"7 before 8", Form{{JOBHUM_NOZZLETYPE, 3}, {JOBHUM_FRAMETYPE, 9}}, 7},
        {"8 before 11", Form{{JOBHUM_FRAMETYPE, 9}, {JOBHUM_DROPELIMINATORTYPE, 5}}, 8},
        {"11 before 12", Form{{JOBHUM_DROPELIMINATORTYPE, 5}, {JOBHUM_CIRCUITS, 0}}, 11},
        {"12 before 9", Form{{JOBHUM_CIRCUITS, 0}, {JOBHUM_PUMPTYPE, 500}}, 12},
        {"9 before 10", Form{{JOBHUM_PUMPTYPE, 500}, {JOBHUM_CONNECTIONSIDE, 3}}, 9},
        {"10 before 31", Form{{JOBHUM_CONNECTIONSIDE, 3}, {JOBHUM_INTEMPERATURE, 80}}, 10},
        {"31 before 3",
         Form{{JOBHUM_OUTRELHUMIDITY, 99}, {JOBHUM_DUCTWIDTH, 600}, {JOBHUM_DUCTHEIGHT, 500}, {JOBHUM_AIRFLOW, 2000}},
         31},
        {"3 before 2", Form{{JOBHUM_DUCTWIDTH, 480}, {JOBHUM_DUCTHEIGHT, 500}, {JOBHUM_AIRFLOW, 2000}}, 3},
    };
    for (const Case& c : cases) {
        const Sheet s(c.form);
        EXPECT_EQ(s.Error(), c.error) << c.what;
        EXPECT_EQ(s.rc, c.error == 0 ? 1 : 0) << c.what;
    }
}

TEST(AtomiserJob, WhatTheSheetHoldsAfterAnError) {
    CatalogueDir dir;
    {
        // A check before the sheet is reset: slot 25 only (-1 until the
        // exported function writes the error).
        JobHumRis sheet;
        const Form form{{JOBHUM_OVERLAP, 40}};
        InitVarJobHum(theEngine, form.v);
        theEngine.CalcJobHum(sheet);
        EXPECT_EQ(theEngine.m_nError, 6);
        for (int k = 0; k < 400; ++k) {
            if (k == 25) {
                EXPECT_TRUE(sheet[k].IsNumber());
                EXPECT_EQ(sheet[k].number, -1);
            } else {
                EXPECT_EQ(sheet[k].kind, SlotValue::Kind::Empty) << k;
            }
        }
    }
    {
        // The wanted load cannot be reached: every slot 0 but the efficiency.
        JobHumRis sheet;
        const Form form{{JOBHUM_HUMIDIFICATIONLOAD, 80}};
        InitVarJobHum(theEngine, form.v);
        theEngine.CalcJobHum(sheet);
        EXPECT_EQ(theEngine.m_nError, 33);
        EXPECT_NEAR(sheet[0].number, 0.8908634314634514, 1e-9);
        for (int k = 1; k < 400; ++k) EXPECT_TRUE(sheet[k].IsNumber() && sheet[k].number == 0) << k;
    }
    {
        // Without "collinfo.txt" nothing is written and every call looks again.
        fs::rename(dir.Path() / "collinfo.txt", dir.Path() / "collinfo.bak");
        theEngine.m_arInfoColl.clear();
        JobHumRis sheet;
        const Form form;
        InitVarJobHum(theEngine, form.v);
        theEngine.CalcJobHum(sheet);
        EXPECT_EQ(theEngine.m_nError, 100);
        for (const SlotValue& slot : sheet) EXPECT_EQ(slot.kind, SlotValue::Kind::Empty);
        fs::rename(dir.Path() / "collinfo.bak", dir.Path() / "collinfo.txt");
        const Sheet again(form);
        EXPECT_EQ(again.rc, 1);
    }
}

TEST(AtomiserJob, WholeSheetSlotBySlot) {
    CatalogueDir dir;
    const Sheet s{Form()};
    ASSERT_EQ(s.rc, 1);
    ExpectSheet(s);
    // The engine keeps what the job decided.
    EXPECT_EQ(theEngine.m_nManifoldLayout, 2);
    EXPECT_EQ(theEngine.m_dOverlap, 12);
    EXPECT_EQ(theEngine.m_nFrameType, 2);
    EXPECT_EQ(theEngine.m_nFrameTypeInput, 6);
    EXPECT_EQ(theEngine.m_nPumpType, 401);

    // The same job typed: slot 25 holds the error as a small integer until
    // the exported function replaces it.
    JobHumRis sheet;
    InitVarJobHum(theEngine, Form().v);
    theEngine.CalcJobHum(sheet);
    EXPECT_EQ(sheet[25].kind, SlotValue::Kind::Short);
    EXPECT_EQ(sheet[25].small, 0);
    // Rack labour 107.5 h + 19.5 (frame type 2) + 7.5 (frame input 6) =
    // 134.5 h at 34.5 x 1.12 x 1.05 = 5456.9; material and weight of the
    // rack's components from the sample list.
    EXPECT_EQ(theEngine.GetRackLabourCost(sheet), 5457);
    EXPECT_EQ(theEngine.GetRackMaterialPrice(sheet), 2785);
    EXPECT_NEAR(theEngine.GetRackWeight(sheet), 44.38, 1e-9);
}

TEST(AtomiserJob, WithoutPriceList) {
    CatalogueDir dir(false);
    const Sheet s{Form()};
    ASSERT_EQ(s.rc, 1);
    std::map<int, double> overrides;
    for (int k : kPriceSlots) overrides[k] = kNoPriceList;
    overrides[253] = 0;  // no weights either
    ExpectSheet(s, overrides);
}

TEST(AtomiserJob, DiscountOfTenPercent) {
    CatalogueDir dir;
    theEngine.m_dDiscount = 10;
    const Sheet s{Form()};
    ASSERT_EQ(s.rc, 1);
    // 0.9 of list x quantity, to cents; the rack: (5457 + 2785) x 0.9.
    ExpectSheet(
        s, {{224, 17947.71}, {225, 4995.0}, {226, 7417.8}, {227, 144.0}, {231, 109.8}, {234, 90.9},  {237, 190.8},
            {240, 346.5},    {274, 64.8},   {275, 86.4},   {276, 21.6},  {277, 41.4},  {278, 34.2},  {279, 26.1},
            {336, 2808.0},   {337, 882.0},  {339, 43.65},  {340, 3.69},  {342, 11.07}, {343, 279.0}, {344, 351.0}});
}

TEST(AtomiserJob, UnlistedArticleMakesTheTotalIncomplete) {
    // A price list without the pump oil tank (accessory slot 258, price 276).
    for (double discount : {0.0, 10.0}) {
        CatalogueDir dir(true, "HPOILTANK");
        theEngine.m_dDiscount = discount;
        const Sheet s{Form()};
        ASSERT_EQ(s.rc, 1);
        EXPECT_EQ(s.Text(258), "HPOILTANK");
        EXPECT_EQ(s.Num(276), kPriceNotListed) << discount;
        EXPECT_EQ(s.Num(224), kPriceNotListed) << discount;
        EXPECT_EQ(s.Num(225), discount == 0 ? 5550.0 : 4995.0);
    }
}

TEST(AtomiserJob, RackPricesKnowAnUnlistedComponent) {
    CSelectionEngine engine;
    engine.m_mapPrice = {{"MANOPRICE2", 1}, {"MANOPRICE3", 10}, {"MANOPRICE4", 1}, {"A", 5}, {"B", 7}};
    JobHumRis sheet;
    for (SlotValue& s : sheet) s = SlotValue::Number(0);
    sheet[97] = SlotValue::Text("A");
    sheet[37] = SlotValue::Number(2);
    sheet[170] = SlotValue::Text("B");
    sheet[150] = SlotValue::Number(1.5);
    sheet[93] = SlotValue::Text("N.A.");  // never counted
    sheet[33] = SlotValue::Number(4);
    EXPECT_EQ(engine.GetRackMaterialPrice(sheet), 20);  // 10 + 10.5: an exact half rounds down
    // Hours: 30 + 3 (0 + 0 + 1 + 2) + 20 = 59.
    EXPECT_EQ(engine.GetRackLabourCost(sheet), 590);

    sheet[95] = SlotValue::Text("C");  // not in the list
    sheet[35] = SlotValue::Number(1);
    EXPECT_EQ(engine.GetRackMaterialPrice(sheet), kPriceNotListed);
    engine.m_mapPrice.erase("MANOPRICE3");
    EXPECT_EQ(engine.GetRackLabourCost(sheet), kPriceNotListed);
}

// A tall duct with vertical manifolds: 1600 x 2000 mm at 3.2 m/s, 4 kg/h
// nozzles on 3 circuits, frame input 5, pump 402, connection side 0 and a
// stainless-steel separator with support frame; no reverse osmosis.  Worked
// out from the job's rules: margin 40, a_w = 10 (1522 -> 1555 after the
// tilt), a_h = 12 (2205 -> 1927), N = 12 nozzles a manifold on P = 10
// positions, 11 % overlap with 23 + 12 + 18 nozzles on 2 + 1 + 2 manifolds,
// 212 kg/h takes pump row 1 (402 stays below c0 320).  Labour: 171.75 h +
// 13.5 h (frame input 5) at 34.5 x 1.12 x 1.05 = 7516.
TEST(AtomiserJob, VerticalManifoldsSheet) {
    CatalogueDir dir;
    const Sheet s{Form{{JOBHUM_DUCTWIDTH, 1600},
                       {JOBHUM_DUCTHEIGHT, 2000},
                       {JOBHUM_AIRFLOW, 36864},
                       {JOBHUM_NOZZLETYPE, 2},
                       {JOBHUM_CIRCUITS, 3},
                       {JOBHUM_FRAMETYPE, 5},
                       {JOBHUM_PUMPTYPE, 402},
                       {JOBHUM_CONNECTIONSIDE, 0},
                       {JOBHUM_DROPELIMINATORTYPE, 3},
                       {JOBHUM_REVERSEOSMOSIS, 0}}};
    ASSERT_EQ(s.rc, 1);
    const std::vector<Slot> want = {
        {0, 0.814421264495909},
        {1, 203.49406607404643},
        {2, 212.0},
        {3, 54.9805160293821},
        {4, 35.333333333333336},
        {5, 865.6666666666666},
        {6, 53.0},
        {7, 0.0},
        {8, 3.0},
        {9, 300.0},
        {10, 1927.0},
        {11, 1555.0},
        {12, 12.0},
        {13, 10.0},
        {14, 23.0},
        {15, 12.0},
        {16, 18.0},
        {17, 0.0},
        {18, 2.0},
        {19, 1.0},
        {20, 2.0},
        {21, 0.0},
        {24, 1.55},
        {25, 0.0},
        {26, 542.64},
        {27, 1560.2400000000002},
        {28, 11.0},
        // Arrangement 1: two frame bars, a side bar of a_h and two brackets
        // because a_w is above 5; six connections of the first kind.
        {31, 3.0},
        {33, 5.0},
        {34, 2.0},
        {35, 1.0},
        {37, 2.0},
        {38, 0.0},
        {39, 3.0},
        {40, 6.0},
        {41, 5.0},
        {42, 53.0},
        {44, 5.0},
        {45, 10.0},
        {46, 5.0},
        {47, 6.0},
        {52, 1.0},
        {53, 2.0},
        {54, 6.0},
        {89, 0.0},
        {94, "HPBARFR507"},
        {95, "HPBARCR467"},
        {98, "NOT USED"},
        {102, "HPNZ400"},
        {112, "HPBARFR509"},
        {113, "HPBRACKET"},
        {114, "HPCONNL"},
        {116, "HPPSV12"},
        {118, "HPHOSE08"},
        {120, "HP3000E502"},
        {140, "QFR2129BC3"},
        {150, 3.4},
        {151, 0.0},
        {153, 0.0},
        {156, 0.0},
        {159, 1.0},
        {160, 2.0},
        {189, 9.0},
        {190, "HPTUBEC30"},
        {191, 0.0},
        {193, 2.0},
        {195, 0.0},
        {196, "HPRS1012"},
        {200, 2.0},
        {201, "HPCOL1212"},
        {202, 1.0},
        {203, "HPCOL1211"},
        {204, 2.0},
        {205, "HPCOL1209"},
        {206, 0.0},
        {220, 9.0},
        {221, 95.0},
        {222, 9.2},
        {223, "230/1/50"},
        {284, "HPINOXKIT"},
        {285, 3.0},
        // Separator 9 x 11 units above 50/23 m/s: two layers, two support
        // frames, no hygienic label, (2.0097 v^2 + 9.0914 v - 13.308) x 2.
        {61, 2.0},
        {62, 1.0},
        {69, 1.0},
        {70, 0.0},
        {71, 2.0},
        {72, 0.0},
        {73, 4.0},
        {74, 2.0},
        {75, 0.0},
        {76, 4.0},
        {77, 0.0},
        {81, 1430.0},
        {82, 1820.0},
        {121, "DSFRAM0911"},
        {131, "DSMOD55001"},
        {139, "DSMOD33001"},
        {219, 72.7},
        // Rack: (7516 + 3775); the total and the weight from the sample list.
        {224, 22373.54},
        {226, 11291.0},
        {253, 226.67},
    };
    quorvel_test::ExpectSlots(s, want, "vertical manifolds", kSheetTolerance);
    EXPECT_EQ(theEngine.m_nManifoldLayout, 1);
    EXPECT_EQ(theEngine.m_nPumpType, 402);
}

TEST(AtomiserJob, SeveralRacks) {
    CatalogueDir dir;
    // 7200 x 3000 mm: three racks of 2400 mm, 4 kg/h nozzles on 4 circuits.
    const Sheet s{Form{{JOBHUM_DUCTWIDTH, 7200},
                       {JOBHUM_DUCTHEIGHT, 3000},
                       {JOBHUM_AIRFLOW, 200000},
                       {JOBHUM_NOZZLETYPE, 2},
                       {JOBHUM_CIRCUITS, 4}}};
    ASSERT_EQ(s.rc, 1);
    EXPECT_EQ(s.Num(250), 3);
    EXPECT_EQ(theEngine.m_dWidth, 7200) << "the width is restored";
    EXPECT_NEAR(theEngine.m_dAirFlow, 200000.0 / 3, 1e-9) << "the flow stays per rack";
    EXPECT_NEAR(s.Num(1), 336.43099926156293, 1e-9);
    EXPECT_EQ(s.Num(9), 1200) << "3 x 336.4 needs the largest station";
    EXPECT_NEAR(s.Num(4), 43.0, 1e-9);    // 3 x 86 x 4 x 60 / 1440
    EXPECT_NEAR(s.Num(5), 1053.5, 1e-9);  // 3 x 86 x 4 x 1470 / 1440
    EXPECT_EQ(s.Num(226), 54816) << "three times (11350 + 6922)";
    EXPECT_EQ(s.Text(251), "HPPNLSL");
    EXPECT_EQ(s.Num(252), 1);
    EXPECT_EQ(s.Num(240), 460);
    EXPECT_EQ(s.Text(260), "HPTUBE1D");
    EXPECT_EQ(s.Text(272), "HPTUBE7D");
    EXPECT_EQ(s.Num(273), 2);
    // The osmosis set of the duct's 899 kg/h is HP_7 (blocks of 260 + 35 +
    // 35 kg, items priced 21680.8), where HP_5 of one rack's demand weighed
    // 175 kg and cost 10848.
    EXPECT_EQ(s.Text(300), "ROP1000");
    EXPECT_NEAR(s.Num(253), 954.87 + 155, 1e-9) << "three racks, the slave panel and the osmosis set";
    EXPECT_NEAR(s.Num(224), 87752.5 + 10832.8, 1e-9);
    // The separator spans the duct: its pressure drop is that of the duct's
    // air speed (2.572 m/s), not a third of it (which would give 10 Pa).
    EXPECT_EQ(s.Num(219), 49.6);
}

TEST(AtomiserJob, TheWantedLoadIsSharedByTheRacks) {
    CatalogueDir dir;
    // 4000 x 2000 mm: two racks; 300 kg/h for the duct is 150 kg/h a rack.
    const Sheet s{Form{{JOBHUM_DUCTWIDTH, 4000},
                       {JOBHUM_DUCTHEIGHT, 2000},
                       {JOBHUM_AIRFLOW, 70000},
                       {JOBHUM_CIRCUITS, 4},
                       {JOBHUM_HUMIDIFICATIONLOAD, 300}}};
    ASSERT_EQ(s.rc, 1);
    EXPECT_EQ(s.Num(250), 2);
    EXPECT_NEAR(s.Num(0), 0.9041587066072218, 1e-9);
    EXPECT_NEAR(s.Num(1), 150 / 0.9041587066072218, 1e-6);
    // The one water-treatment set feeds both racks: 300 kg/h.
    EXPECT_EQ(s.Text(300), "ROP0300") << "the set of the 150..300 kg/h range";
}

// One reverse-osmosis set feeds every rack, so it is chosen for the whole
// duct's demand (n x the load of one rack), given or computed.  Sample
// ranges: ROP0150 80..150, ROP0300 150..300, ROP0600 300..600, ROP1000
// 600..1000 kg/h.
TEST(AtomiserJob, OsmosisSetServesAllTheRacks) {
    CatalogueDir dir;
    {
        // 7300 mm: three racks; 420 kg/h given, 140 kg/h a rack.
        const Sheet s(OsmosisDuct(7300, 800, 42048, 2, 420));
        ASSERT_EQ(s.rc, 1) << s.Error();
        EXPECT_EQ(s.Num(250), 3);
        EXPECT_EQ(s.Text(300), "ROP0600");
        EXPECT_EQ(s.Num(336), 11900) << "its price";
    }
    {
        // Computed load: the load grows with the air flow, and the 1200 x 900
        // duct of 10000 m3/h takes 44.957 kg/h (whole-sheet test), so 200000
        // m3/h in three racks of 66667 m3/h take 3 x 299.7 = 899.1 kg/h.
        const Sheet s{Form{{JOBHUM_DUCTWIDTH, 7200},
                           {JOBHUM_DUCTHEIGHT, 3000},
                           {JOBHUM_AIRFLOW, 200000},
                           {JOBHUM_NOZZLETYPE, 2},
                           {JOBHUM_CIRCUITS, 4}}};
        ASSERT_EQ(s.rc, 1) << s.Error();
        EXPECT_EQ(s.Num(250), 3);
        EXPECT_EQ(s.Text(300), "ROP1000");
    }
}

// A demand above the last range (HP_8, ROP1600, 1000..1700 kg/h) gets that
// largest set, with the length argument (1) for the humidifier hose whose
// catalogue quantity is the placeholder 9999: 6 racks of 20000 mm, so the
// hose ROH20 (7.4 a piece) costs 7.4 whether the duct takes 1700 or 1800 kg/h.
// At 1800 kg/h the placeholder priced 9999 x 7.4 = 73992.6 into slot 340 and
// a total of 210005.0, so the real total is 210005.0 - 73992.6 + 7.4.
TEST(AtomiserJob, OsmosisSetAboveEveryRangeHasRealQuantities) {
    CatalogueDir dir;
    struct Case {
        double load;
        double total;  // 0: not checked
    };
    const Case cases[] = {{1700, 0}, {1800, 210005.0 - 73992.6 + 7.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        const Sheet s(OsmosisDuct(20000, 2000, 360000, 2, c.load));
        // No pump station serves 6 racks of this much water: the warning
        // keeps the sheet.
        ASSERT_EQ(s.Error(), 4000);
        EXPECT_EQ(s.Num(250), 6);
        EXPECT_EQ(s.Text(300), "ROP1600");
        EXPECT_EQ(s.Text(308), "ROH20");
        EXPECT_EQ(s.Num(309), 1);
        EXPECT_EQ(s.Num(340), 7.4);
        for (int k = 301; k < 318; k += 2) EXPECT_LT(s.Num(k), 1000) << "slot " << k;
        if (c.total != 0) {
            EXPECT_NEAR(s.Num(224), c.total, 1e-6);
        }
    }
}

// A given load is the duct's own: the set is chosen for it, not for n x the
// load of one rack, whose rounding can step over a range's maximum (15 x
// (1000 / 15) is 1000.0000000000001).  1000 kg/h is the top of HP_7, ROP1000,
// on any number of racks (duct 52000 mm: 15 racks; 48000: 14; 56000: 16).
TEST(AtomiserJob, AGivenLoadAtARangesMaximumTakesThatRangesSet) {
    CatalogueDir dir;
    struct Case {
        double width;
        double flow;
        int racks;
    };
    const Case cases[] = {{52000, 149760, 15}, {48000, 138240, 14}, {56000, 161280, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.racks);
        const Sheet s(OsmosisDuct(c.width, 800, c.flow, 1, 1000));
        ASSERT_EQ(s.rc, 1) << s.Error();
        EXPECT_EQ(s.Num(250), c.racks);
        EXPECT_EQ(s.Text(300), "ROP1000");
    }
}

// A load of 0 or less asks for the computed load, -inf included; a load
// that is not a number is refused before the sheet is touched, and one
// beyond every number cannot be reached (33 with the efficiency in slot 0).
TEST(AtomiserJob, LoadsAtOrBelowZeroAreComputed) {
    CatalogueDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    const Sheet computed{Form()};
    ASSERT_EQ(computed.rc, 1);
    for (double load : {-1.0, -1e300, -inf}) {
        const Sheet s{Form{{JOBHUM_HUMIDIFICATIONLOAD, load}}};
        ASSERT_EQ(s.rc, 1) << load << ": error " << s.Error();
        ExpectSameSheet(s, computed, load);
    }

    JobHumRis sheet;
    const Form nan{{JOBHUM_HUMIDIFICATIONLOAD, std::numeric_limits<double>::quiet_NaN()}};
    InitVarJobHum(theEngine, nan.v);
    theEngine.CalcJobHum(sheet);
    EXPECT_EQ(theEngine.m_nError, 33);
    for (int k = 0; k < 400; ++k)
        EXPECT_EQ(sheet[k].kind, k == 25 ? SlotValue::Kind::Number : SlotValue::Kind::Empty) << k;

    for (double load : {inf, 1e308}) {
        JobHumRis big;
        const Form form{{JOBHUM_HUMIDIFICATIONLOAD, load}};
        InitVarJobHum(theEngine, form.v);
        theEngine.CalcJobHum(big);
        EXPECT_EQ(theEngine.m_nError, 33) << load;
        EXPECT_NEAR(big[0].number, 0.8908634314634514, 1e-9) << load;
        for (int k = 1; k < 400; ++k) EXPECT_TRUE(big[k].IsNumber() && big[k].number == 0) << load << " slot " << k;
    }
}

// What the caller's array holds after error 33: only slot 25 when the load
// is not a number (refused before the sheet), a sheet of numbers, 0 but the
// efficiency and the error, when the racks cannot reach the load.
TEST(AtomiserJob, SheetAfterErrorThirtyThree) {
    CatalogueDir dir;
    const Sheet nan{Form{{17, std::numeric_limits<double>::quiet_NaN()}}};
    EXPECT_EQ(nan.rc, 0);
    EXPECT_EQ(nan.Error(), 33);
    for (int k = 0; k < 400; ++k) {
        if (k != 25) {
            EXPECT_EQ(nan.v[k].vt, VT_EMPTY) << k;
        }
    }

    const Sheet far{Form{{17, 80}}};
    EXPECT_EQ(far.rc, 0);
    EXPECT_EQ(far.Error(), 33);
    EXPECT_NEAR(far.Num(0), 0.8908634314634514, 1e-9);
    for (int k = 1; k < 400; ++k) {
        ASSERT_EQ(far.v[k].vt, VT_R8) << k;
        if (k != 25) {
            EXPECT_EQ(far.Num(k), 0) << k;
        }
    }
}

// An option field is truncated toward zero to a 32-bit integer (a value
// that is not a number or lies beyond that range gives -2147483648), and a
// 16-bit option keeps the low 16 bits of it: a frame type of NaN or
// infinity is frame type 0, 65542 is 6, -65531 is 5, 2.9 is 2.
TEST(AtomiserJob, SixteenBitOptionsKeepTheirLowBits) {
    CatalogueDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0}, {inf, 0}, {-inf, 0}, {65536 + 6, 6}, {-65536 + 5, 5}, {2.9, 2},
    };
    for (const auto& [given, read] : cases) {
        const Sheet asRead{Form{{8, read}}};
        ASSERT_EQ(asRead.rc, 1) << read;
        ExpectSameSheet(Sheet{Form{{8, given}}}, asRead, given);
    }
}

// An empty "DimOsmosi.csv" is a file found: the reverse-osmosis sets are
// read without dimensions and kept so for the process, also once the real
// file is back.  The weight then leaves out the set's units (Form() takes
// ROP0080, 48 kg, and one RST0150, 22 kg: 250.88 - 70 = 180.88).  A missing
// file is looked for again by the next job.
TEST(AtomiserJob, EmptyOsmosisDimensionsLastForTheProcess) {
    CatalogueDir dir;
    const std::string real = quorvel_test::ReadWhole("DimOsmosi.csv");
    ASSERT_FALSE(real.empty());
    std::ofstream("DimOsmosi.csv", std::ios::trunc).close();
    for (const char* when : {"empty file", "real file back"}) {
        const Sheet s{Form()};
        ASSERT_EQ(s.rc, 1) << when;
        EXPECT_EQ(s.Text(300), "ROP0080") << when;
        EXPECT_EQ(s.Text(302), "RST0150") << when;
        for (int k : {318, 319, 320, 321, 323, 324, 325, 326, 327, 329}) EXPECT_EQ(s.Num(k), 0) << when << " " << k;
        EXPECT_EQ(s.Text(322), "") << when;
        EXPECT_NEAR(s.Num(253), 180.88, 1e-9) << when;
        std::ofstream("DimOsmosi.csv", std::ios::binary | std::ios::trunc) << real;
    }

    // As in a new process: a missing file gives no set, and the next job
    // finds the file again.
    theEngine.m_mapOsmosiSystems.clear();
    fs::rename("DimOsmosi.csv", "DimOsmosi.bak");
    {
        const Sheet s{Form()};
        ASSERT_EQ(s.rc, 1);
        EXPECT_EQ(s.Text(300), "");
        EXPECT_EQ(s.Num(318), 0);
    }
    fs::rename("DimOsmosi.bak", "DimOsmosi.csv");
    const Sheet s{Form()};
    ExpectSheet(s);
}

TEST(AtomiserJob, PumpShortfallIsAWarningThatKeepsTheSheet) {
    CatalogueDir dir;
    // Three racks of 461 kg/h: no station serves 1383 kg/h.  As with one
    // rack, the largest station is reported, at the frequency and speed of
    // the three racks' 3 x 118 x 4 = 1416 kg/h, and the job warns.
    const Form form{{JOBHUM_DUCTWIDTH, 7200},
                    {JOBHUM_DUCTHEIGHT, 3000},
                    {JOBHUM_AIRFLOW, 250000},
                    {JOBHUM_NOZZLETYPE, 2},
                    {JOBHUM_CIRCUITS, 4}};
    const Sheet s(form);
    EXPECT_EQ(s.rc, 0);
    EXPECT_EQ(s.Error(), 4000);
    EXPECT_EQ(s.Num(9), 1200);
    EXPECT_NEAR(s.Num(4), 1416.0 * 60 / 1440, 1e-9);
    EXPECT_NEAR(s.Num(5), 1416.0 * 1470 / 1440, 1e-9);
    EXPECT_GT(s.Num(224), 0);

    JobHumRis sheet;
    InitVarJobHum(theEngine, form.v);
    theEngine.CalcJobHum(sheet);
    EXPECT_EQ(sheet[25].kind, SlotValue::Kind::Short);
    EXPECT_EQ(sheet[25].small, 4000);
}

// Several racks and no station for all of them: the sheet describes the
// largest station (row 4: 1200 l/h, 1440 l/h at 50 Hz, 1470 rpm) as the
// one-rack shortfall does, never the station of one rack.  Three racks of
// 3240 mm with 2.8 kg/h nozzles need 3 x 462 = 1386 l/h: 1386 x 60 / 1440 =
// 57.75 Hz and 1386 x 1470 / 1440 = 1414.875 rpm; pump 401 on a station of
// c0 1200 becomes 411; the standard edition's row 4 data.
TEST(AtomiserJob, SeveralRacksWithoutALargeEnoughStation) {
    CatalogueDir dir;
    const Sheet s(Record({
        {JOBHUM_DUCTWIDTH, 9720},
        {JOBHUM_DUCTHEIGHT, 3400},
        {JOBHUM_AIRFLOW, 110000},
        {JOBHUM_DUCTLENGTH, 5300},
        {JOBHUM_PRESSURE, 1.013},
        {JOBHUM_NOZZLETYPE, 1},
        {JOBHUM_CIRCUITS, 4},
        {JOBHUM_PUMPTYPE, 401},
        {JOBHUM_CONNECTIONSIDE, 1},
        {JOBHUM_INTEMPERATURE, 42},
        {JOBHUM_INRELHUMIDITY, 18},
        {JOBHUM_OUTTEMPERATURE, 30},
        {JOBHUM_OUTRELHUMIDITY, 75},
        {JOBHUM_DROPELIMINATORTYPE, 1},
    }));
    EXPECT_EQ(s.rc, 0);
    ASSERT_EQ(s.Error(), 4000);
    EXPECT_EQ(s.Num(250), 3);
    EXPECT_NEAR(s.Num(2) * 3, 1386, 1e-9);
    EXPECT_EQ(s.Num(9), 1200);
    EXPECT_NEAR(s.Num(4), 57.75, 1e-9);
    EXPECT_NEAR(s.Num(5), 1414.875, 1e-9);
    EXPECT_EQ(s.Num(24), 5);
    EXPECT_EQ(s.Num(221), 116);
    EXPECT_EQ(s.Num(222), 5.6);
    EXPECT_EQ(s.Text(223), "400/3/50");
    EXPECT_EQ(theEngine.m_nPumpType, 411);
    // The codes and accessories that follow the station row.
    EXPECT_EQ(s.Text(120), "HP1K20F501");
    EXPECT_EQ(s.Text(116), "HPPSV34");
    EXPECT_EQ(s.Text(118), "HPHOSE12");
    EXPECT_EQ(s.Text(256), "HPPRED24");
    EXPECT_EQ(s.Text(272), "HPTUBE7D") << "the tube set of several racks on rows 3 and 4";
}

TEST(AtomiserJob, TraceModesKeepTheBillOfMaterials) {
    CatalogueDir dir;
    const Sheet plain{Form()};
    for (double mode : {11.0, 21.0}) {
        g_boxes.clear();
        const Sheet traced{Form{{JOBHUM_EDITION, mode}}};
        ASSERT_EQ(traced.rc, 1) << mode;
        for (int k = 0; k < 400; ++k) {
            ASSERT_EQ(traced.v[k].vt, plain.v[k].vt) << "mode " << mode << " slot " << k;
            if (plain.v[k].vt == VT_BSTR) {
                EXPECT_EQ(traced.Text(k), plain.Text(k)) << "mode " << mode << " slot " << k;
            } else {
                EXPECT_EQ(traced.Num(k), plain.Num(k)) << "mode " << mode << " slot " << k;
            }
        }
        if (mode == 11) {
            EXPECT_EQ(g_boxes, (std::vector<std::string>{"init in", "init out", "1", "2", "3", "4", "5", "5", "8"}));
            EXPECT_TRUE(fs::exists("TavexHumDll.log"));
        } else {
            EXPECT_TRUE(g_boxes.empty());
        }
        EXPECT_EQ(theEngine.m_nEdition, static_cast<int>(mode));
    }
}

TEST(AtomiserJob, UsaMarketTakesTheLumexEdition) {
    CatalogueDir dir;
    for (double mode : {0.0, 11.0}) {
        const Sheet s{Form{{JOBHUM_MARKET, 1}, {JOBHUM_EDITION, mode}}};
        ASSERT_EQ(s.rc, 1);
        EXPECT_EQ(s.Text(120), "HP1501U501");
        EXPECT_EQ(s.Text(99), "HPSV115");
        EXPECT_EQ(s.Num(24), 0.65) << "Lumex power of row 0";
        EXPECT_EQ(s.Num(222), 11);
        EXPECT_EQ(s.Text(223), "208/1/60");
        EXPECT_EQ(s.Text(251), "HPPNLSLU");
        for (int k = 300; k <= 344; ++k) EXPECT_EQ(s.Num(k), 0) << "no reverse osmosis for the USA, slot " << k;
    }
    EXPECT_EQ(theEngine.m_nEdition, 11) << "the trace mode stays in the field";
    const Sheet s{Form{{JOBHUM_MARKET, 1}}};
    EXPECT_EQ(theEngine.m_nEdition, 1);
}

TEST(AtomiserJob, NoInputGivesANonFiniteResult) {
    CatalogueDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0, -1, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, 1e-300};
    for (int field : {JOBHUM_DUCTWIDTH, JOBHUM_DUCTHEIGHT, JOBHUM_AIRFLOW, JOBHUM_DUCTLENGTH, JOBHUM_PRESSURE,
                      JOBHUM_OVERLAP, JOBHUM_INTEMPERATURE, JOBHUM_INRELHUMIDITY, JOBHUM_OUTTEMPERATURE,
                      JOBHUM_OUTRELHUMIDITY, JOBHUM_HUMIDIFICATIONLOAD}) {
        for (double value : values) {
            Form form;
            form.v[field] = value;
            const Sheet s(form);
            for (int k = 0; k < 400; ++k) {
                if (s.v[k].vt == VT_R8) {
                    ASSERT_TRUE(std::isfinite(s.v[k].dblVal)) << field << " = " << value << ": slot " << k;
                }
            }
            if (s.rc == 0) {
                EXPECT_NE(s.Error(), 0);
            }
        }
    }
}

TEST(AtomiserJob, RealisticDuctsGiveCompletePricedSheets) {
    CatalogueDir dir;
    struct Duct {
        double width, height, flow, nozzle, circuits;
    };
    const Duct ducts[] = {{600, 600, 3000, 1, 2},    {1200, 900, 10000, 1, 2},   {900, 1500, 12000, 0, 3},
                          {1500, 1500, 20000, 1, 4}, {2400, 1800, 40000, 2, 3},  {3600, 2400, 90000, 2, 4},
                          {4000, 2000, 70000, 1, 4}, {5000, 3000, 150000, 1, 4}, {7200, 3000, 200000, 2, 4}};
    for (const Duct& d : ducts) {
        for (double frame : {0.0, 2.0, 5.0}) {
            const Form form{{JOBHUM_DUCTWIDTH, d.width},   {JOBHUM_DUCTHEIGHT, d.height}, {JOBHUM_AIRFLOW, d.flow},
                            {JOBHUM_NOZZLETYPE, d.nozzle}, {JOBHUM_CIRCUITS, d.circuits}, {JOBHUM_FRAMETYPE, frame},
                            {JOBHUM_INTEMPERATURE, 28},    {JOBHUM_INRELHUMIDITY, 35},    {JOBHUM_OUTTEMPERATURE, 19},
                            {JOBHUM_OUTRELHUMIDITY, 75}};
            const Sheet s(form);
            const std::string what =
                std::to_string(d.width) + " x " + std::to_string(d.height) + " frame " + std::to_string(frame);
            ASSERT_EQ(s.rc, 1) << what << ": error " << s.Error();
            for (int k : kPriceSlots) EXPECT_GE(s.Num(k), 0) << what << ": price slot " << k;
            EXPECT_GT(s.Num(224), 0) << what;
            EXPECT_GT(s.Num(253), 0) << what;

            // Kinds: the texts are the article codes and supply texts.
            std::vector<bool> text(400, false);
            for (int k = 90; k <= 121; ++k) text[k] = true;
            for (int k = 129; k <= 140; ++k) text[k] = true;
            for (int k = 143; k <= 149; ++k) text[k] = true;
            for (int k = 170; k <= 180; ++k) text[k] = true;
            for (int k : {190, 192, 194, 196, 198, 223, 251, 254, 256, 258}) text[k] = true;
            int kinds = 0;
            while (kinds < 8 && s.v[201 + 2 * kinds].vt == VT_BSTR) text[201 + 2 * kinds++] = true;
            EXPECT_GE(kinds, 1) << what;
            const int tubes = s.Num(250) > 1 ? (s.Num(9) >= 800 ? 7 : 5) : 3;
            for (int i = 0; i < tubes; ++i) text[260 + 2 * i] = true;
            if (frame == 5) text[284] = true;
            for (int k = 0; k < 9; ++k) text[300 + 2 * k] = true;
            for (int k : {322, 328, 334}) text[k] = true;
            for (int k = 0; k < 400; ++k) EXPECT_EQ(s.v[k].vt, text[k] ? VT_BSTR : VT_R8) << what << ": slot " << k;
        }
    }
}
