// Distributor record bridge: the request built from a record, the result
// template, the slot filling and record copy, and ClQVEN end to end against
// the JSON calculation.
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "distributor_record_support.h"
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/distributor/distributor_bridge.h"
#include "support/records.h"
#include "support/sample_records.h"

namespace {

using qven_record_test::Boxes;
using qven_record_test::Fetch;
using qven_record_test::QvenRecordTest;
using Row = qven_record_test::QvenRow;

// Tests the bridge that turns a record of doubles into a JSON request string and brings a JSON
// calculation back into stored result records. A template document's integer leaves map
// dash-joined key paths to slot codes. A code at or below zero names a text slot and a positive
// code names a number slot. Solution leaves fill a QVENSlots array through that map, and the slots
// are then copied into a QVENModels record. The ClQVEN tests share theEngine.m_arSteamResults and
// g_mapJsonTemplate with the fixture, which writes and removes the template file and collects the
// trace boxes. Once the map is filled it is kept for later calls.
rapidjson::Document Parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // A parse error only records a nonfatal failure, showing the first 200 characters. The
    // document is still returned, and the callers go on with it.
    EXPECT_FALSE(doc.HasParseError()) << text.substr(0, 200);
    return doc;
}

// Fills a fresh slots array from the whole parsed document, so any slot that no mapped leaf
// reaches keeps its Empty kind.
QVENSlots FillFrom(const std::string& solutionJson, const QvenTemplateMap& map) {
    const rapidjson::Document doc = Parse(solutionJson);
    QVENSlots slots;
    FillSlotsFromJson(doc, std::string(), map, slots);
    return slots;
}

// Reads the slot codes of a parsed document into a fresh map, the same walk LoadJSONTemplate
// applies to the solution object of the template file.
QvenTemplateMap TemplateOf(const std::string& solutionJson) {
    const rapidjson::Document doc = Parse(solutionJson);
    QvenTemplateMap map;
    ReadTemplateKeys(doc, std::string(), map);
    return map;
}

// A stored solution of an earlier job, to see what a failing call keeps.
void StoreEarlierSolution() {
    // Clear first, so every field other than the code holds its cleared value.
    QVENModels m;
    m.Clear();
    CopyFixed(m.code, "EARLIER");
    // Replaces the whole store with two copies, so a later check can tell a kept store from a
    // refilled or emptied one.
    theEngine.m_arSteamResults.assign(2, m);
}

// Fetching index 1, the second record, must succeed and give back the marker code, which proves
// the store was not touched.
void ExpectEarlierSolutionKept() {
    ASSERT_EQ(theEngine.m_arSteamResults.size(), 2u);
    Row row{};
    EXPECT_EQ(Fetch(1, row), 1);
    EXPECT_EQ(row.Text(0), "EARLIER");
    // Clears the fetched row, as every test here does after Fetch.
    row.Clear();
}

// ---- Request ----------------------------------------------------------------

TEST(QvenRequest, AllZeroRecordWritesEveryKeyInOrder) {
    // A value-initialised record, so every field is zero. In the expected text, integer keys have
    // no fraction and number keys carry ".0", while getprices is written as 1 even though no field
    // set it.
    std::array<double, QUORVEL_QVEN_INPUT_SIZE> r{};
    const std::string expected =
        "{\"inputdata\":[{\"input1\":{\"depth\":0.0,\"height\":0.0,\"length\":0.0,\"pressure\":0.0,"
        "\"airvolume\":0.0,\"tubesorientation\":0,\"valveposition\":0,\"siphon\":0,\"insulation\":0,"
        "\"assemblytype\":0,\"inletkitshape\":0,\"inletkittype\":0,\"inletkittype1\":0,\"inletkittype2\":0,"
        "\"steamhoselength\":0,\"bendsnumber\":0,\"market\":0,\"intemperature\":0.0,\"inrelhumidity\":0.0,"
        "\"outtemperature\":0.0,\"outrelhumidity\":0.0,\"optimize\":0,\"steamhoselength80\":0.0,"
        "\"accessoriesmaterial\":0,\"drainkit\":0,\"steamload\":0.0,\"log\":0,\"yfilter\":0,\"ductcover\":0,"
        "\"getprices\":1,\"humidifierdistance\":0.0,\"seismickit\":0,\"steamtrap\":0,\"draintemperingkit\":0,"
        "\"humidifierproducer\":0,\"airprovingswitch\":0,\"inletkittype3\":0}}]}";
    EXPECT_EQ(BuildQVENRequest(r.data()), expected);

    // Reserved fields are written nowhere; integers are truncated toward
    // zero; numbers keep their fraction.
    r[26] = r[27] = r[28] = 12345;
    // Truncation toward zero: 2.9 gives 2 and -1.5 gives -1, and -0.5 gives 0, not -1.
    r[QVEN_TUBESORIENTATION] = 2.9;
    r[QVEN_MARKET] = -1.5;
    r[QVEN_SEISMICKIT] = -0.5;
    r[QVEN_DEPTH] = 612.5;
    // Only a log value of exactly 1.0 is written as 1. The loop below shows that 0.5, 2.0 and 21.0
    // all give 0, so this is not plain truncation.
    r[QVEN_LOG] = 1.0;
    const std::string request = BuildQVENRequest(r.data());
    EXPECT_EQ(request.find("12345"), std::string::npos);
    EXPECT_NE(request.find("\"depth\":612.5,"), std::string::npos);
    EXPECT_NE(request.find("\"tubesorientation\":2,"), std::string::npos);
    EXPECT_NE(request.find("\"market\":-1,"), std::string::npos);
    EXPECT_NE(request.find("\"seismickit\":0,"), std::string::npos);
    EXPECT_NE(request.find("\"log\":1,"), std::string::npos);
    for (const double log : {0.5, 2.0, 21.0}) {
        r[QVEN_LOG] = log;
        EXPECT_NE(BuildQVENRequest(r.data()).find("\"log\":0,"), std::string::npos) << log;
    }
}

// ---- Template file -----------------------------------------------------------

// The delivered template maps exactly the key paths of the result row.
TEST(QvenTemplate, DeliveredTemplateMapsTheResultRow) {
    // Text slots appear as negative codes. The code of text slot 0 is written as 0, since -0 is 0,
    // and the ClQVEN test below treats any code at or below 0 as text.
    std::map<std::string, int> expected = {
        {"commoninfo-code", 0},
        {"commoninfo-depth", 1},
        {"commoninfo-height", 2},
        {"commoninfo-qtymodel", 3},
        {"commoninfo-warning", 4},
        {"commoninfo-weighttotal", 77},
        {"commoninfo-resulttype", 105},
        {"performance-steamflow", 5},
        {"performance-tubenumbers", 6},
        {"performance-absorptionlength", 41},
        {"performance-condensate", 42},
        {"performance-heatgain", 43},
        {"performance-counterpressure", 44},
        {"performance-staticpressure", 45},
        {"performance-waterload", 46},
        {"performance-airspeed", 47},
        {"performance-airmassflow", 48},
        {"performance-siphonHeight", 81},
        {"performance-inletbackpressure", 94},
        {"performance-bodybackpressure", 95},
        {"accessories-inletkit-code", -7},
        {"accessories-inletkit-diameter", 8},
        {"accessories-inletkit-maxsteamflow", 9},
        {"accessories-inletkit-qty", 106},
        {"accessories-inletkit1-code", -10},
        {"accessories-inletkit1-diameter", 11},
        {"accessories-inletkit1-maxsteamflow", 12},
        {"accessories-inletkit2-code", -13},
        {"accessories-inletkit2-diameter", 14},
        {"accessories-inletkit2-maxsteamflow", 15},
        {"accessories-valve-code", -16},
        {"accessories-valve-qty", 17},
        {"accessories-valve-diameter", -18},
        {"accessories-valve-maxsteamflow", 19},
        {"accessories-valve-range", -20},
        {"accessories-valve-kw", 61},
        {"accessories-valve-cv", 62},
        {"accessories-steamhose40", -37},
        {"accessories-steamhose80", -38},
    };
    // Each accessory here takes two slots: its code as text at -slot and its quantity as a number
    // at slot+1. For example, electricactuator maps to -21 and 22.
    const std::pair<const char*, int> codeQty[] = {{"electricactuator", 21},
                                                   {"pneumaticactuator", 23},
                                                   {"yfilterft", 25},
                                                   {"yfilterinverted", 27},
                                                   {"yfilterdropft", 29},
                                                   {"yfilterdrop", 31},
                                                   {"interceptvalve", 33},
                                                   {"interceptthermostat", 35},
                                                   {"condensatetube", 39},
                                                   {"dischargetube", 49},
                                                   {"coverkit", 51},
                                                   {"tjunction", 53},
                                                   {"2tconnection", 55},
                                                   {"multipipekit", 57},
                                                   {"connectionwithvalve", 59},
                                                   {"seismickit", 78},
                                                   {"condensatepipe15", 82},
                                                   {"condensatepipe20", 85},
                                                   {"condensatefastjointpipe", 88},
                                                   {"draintemperingkit", 91},
                                                   {"strainervalveconnectionkit", 96},
                                                   {"airprovingswitch", 99},
                                                   {"inletkittype", 102}};
    for (const auto& [name, slot] : codeQty) {
        // Negating the slot gives the text code, and the quantity goes in the slot after it.
        expected[std::string("accessories-") + name + "-code"] = -slot;
        expected[std::string("accessories-") + name + "-qty"] = slot + 1;
    }
    // Prices are number slots only. The total is at 63, just before the humidifier price at 64.
    const std::pair<const char*, int> prices[] = {{"humidifier", 64},
                                                  {"inletkit", 65},
                                                  {"valve", 66},
                                                  {"electricactuator", 67},
                                                  {"yfilterft", 68},
                                                  {"yfilterdropft", 69},
                                                  {"condensatekit", 70},
                                                  {"dischargetube", 71},
                                                  {"coverkit", 72},
                                                  {"tjunction", 73},
                                                  {"2tconnection", 74},
                                                  {"condensatekit2", 75},
                                                  {"distributorvalve", 76},
                                                  {"seismickit", 80},
                                                  {"condensatepipe15", 84},
                                                  {"condensatepipe20", 87},
                                                  {"condensatefastjointpipe", 90},
                                                  {"draintemperingkit", 93},
                                                  {"strainervalveconnectionkit", 98},
                                                  {"airprovingswitch", 101},
                                                  {"inletkittype", 104},
                                                  {"totalprice", 63}};
    for (const auto& [name, slot] : prices) expected[std::string("prices-") + name] = slot;
    // 39 listed paths, plus 23 pairs giving 46, plus 22 prices, make 107, one per slot from 0 to
    // 106.
    ASSERT_EQ(expected.size(), 107u);  // slots 0..106, each once

    // Switches the working directory to the data directory, so the template loaded is the
    // delivered JSONTemplate.txt.
    std::filesystem::current_path(QUORVEL_DATA_DIR);
    QvenTemplateMap map;
    ASSERT_EQ(LoadJSONTemplate(map), 0);
    EXPECT_EQ(map, (QvenTemplateMap(expected.begin(), expected.end())));
}

TEST_F(QvenRecordTest, TemplateFileErrors) {
    // A missing or misspelt "results" object, trailing text, an empty file and an array root all
    // give NoResults. A "results" object without a "solution" object, or a "results" array, gives
    // NoSolution.
    const std::pair<std::string, int> cases[] = {
        {"{\"result\":{\"solution\":{\"a\":1}}}", kQvenErrTemplateNoResults},
        {"{\"results\":{\"solution\":{\"a\":1}}\nthis line is not JSON\n", kQvenErrTemplateNoResults},
        {"", kQvenErrTemplateNoResults},
        {"[1,2]", kQvenErrTemplateNoResults},
        {"{\"results\":{\"solutions\":{\"a\":1}}}", kQvenErrTemplateNoSolution},
        {"{\"results\":[{\"solution\":{\"a\":1}}]}", kQvenErrTemplateNoSolution},
        // Windows line ends are read like line feeds.
        {"{\r\n\"results\": {\r\n\"solution\": {\"commoninfo\": {\"code\": 0}}\r\n}\r\n}\r\n", 0},
        // A line end inside a name is no JSON, with either line end.
        {"{\"results\":{\"solution\":{\"a\r\nb\":1}}}", kQvenErrTemplateNoResults},
        {"{\"results\":{\"solution\":{\"a\nb\":1}}}", kQvenErrTemplateNoResults},
    };
    for (const auto& [text, rc] : cases) {
        WriteTemplate(text);
        QvenTemplateMap map;
        EXPECT_EQ(LoadJSONTemplate(map), rc) << text;
        // Only failing cases are checked for an empty map. A zero return may have mapped keys.
        if (rc < 0) {
            EXPECT_TRUE(map.empty());
        }
    }
    RemoveTemplate();
    // This map is reused for the deep template below, so the empty check there starts from an
    // empty map.
    QvenTemplateMap map;
    EXPECT_EQ(LoadJSONTemplate(map), kQvenErrTemplateMissing);

    // A template nested far beyond any solution neither crashes nor maps.
    std::string deep = "{\"results\":{\"solution\":";
    // 100000 nested objects under "solution". The single leaf is an integer, yet it still must not
    // enter the map.
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 100000; ++i) deep += "}";
    deep += "}}";
    WriteTemplate(deep);
    EXPECT_EQ(LoadJSONTemplate(map), 0);
    EXPECT_TRUE(map.empty());
}

// ---- Template walk and slots ---------------------------------------------------

TEST(QvenSlots, TemplateLeavesAndSlotCodes) {
    // Only integer leaves that fit in an int are mapped. The double 5.0, the string "5", the bool,
    // the array and 4294967296 are all skipped. Two paths may share one slot, as both humidifier
    // prices do with 64.
    const QvenTemplateMap map = TemplateOf(
        "{\"commoninfo\":{\"code\":0,\"depth\":1,\"height\":5.0,\"qtymodel\":\"5\",\"warning\":true},"
        "\"accessories\":{\"valve\":{\"code\":-7,\"list\":[1,2]},\"big\":4294967296},"
        "\"prices\":{\"humidifier\":64,\"humidifier2\":64}}");
    const QvenTemplateMap expected = {{"accessories-valve-code", -7},
                                      {"commoninfo-code", 0},
                                      {"commoninfo-depth", 1},
                                      {"prices-humidifier", 64},
                                      {"prices-humidifier2", 64}};
    EXPECT_EQ(map, expected);

    // The height leaf 749.0 writes nothing, because its template leaf 5.0 was never mapped.
    const QVENSlots slots = FillFrom(
        "{\"commoninfo\":{\"code\":\"QVFAACI0EU\",\"depth\":447.0,\"height\":749.0},"
        "\"accessories\":{\"valve\":{\"code\":\"VALVE\"}},\"prices\":{\"humidifier\":10,\"humidifier2\":20.5}}",
        map);
    // Walks all kQvenSlotCount slots, so any stray write into an unlisted slot fails the Empty
    // check.
    for (std::size_t k = 0; k < kQvenSlotCount; ++k) {
        switch (k) {
        case 0:
            EXPECT_TRUE(slots[k].IsText());
            EXPECT_EQ(slots[k].text, "QVFAACI0EU");
            break;
        case 1:
            EXPECT_TRUE(slots[k].IsNumber());
            EXPECT_EQ(slots[k].number, 447.0);
            break;
        case 7:
            EXPECT_TRUE(slots[k].IsText());
            EXPECT_EQ(slots[k].text, "VALVE");
            break;
        // Two leaves at one slot: the later leaf wins.
        case 64:
            EXPECT_TRUE(slots[k].IsNumber());
            EXPECT_EQ(slots[k].number, 20.5);
            break;
        default: EXPECT_EQ(slots[k].kind, SlotValue::Kind::Empty) << k;
        }
    }
}

// Slot codes beyond the 200 slots, and leaves of the other kind, write
// nothing.
TEST(QvenSlots, CodesOutsideTheSlotsAndKindMismatches) {
    // 200, -200, INT_MAX and INT_MIN fall outside the slots. 199 and -199 both name slot 199. The
    // slot codes g and h get leaves of the other kind, and i gets an array.
    const QvenTemplateMap map = {{"a", 200},  {"b", -200}, {"c", INT_MAX}, {"d", INT_MIN}, {"e", 199},
                                 {"f", -199}, {"g", 5},    {"h", -6},      {"i", 7}};
    const QVENSlots slots = FillFrom(
        "{\"a\":1.0,\"b\":\"x\",\"c\":2.0,\"d\":\"y\",\"e\":3.5,\"f\":\"last\",\"g\":\"text\","
        "\"h\":12.0,\"i\":[1]}",
        map);
    for (std::size_t k = 0; k < kQvenSlotCount; ++k) {
        if (k == 199) {
            // 199 is both a number slot (e) and a text slot (f): the later wins.
            EXPECT_TRUE(slots[k].IsText());
            EXPECT_EQ(slots[k].text, "last");
        } else {
            EXPECT_EQ(slots[k].kind, SlotValue::Kind::Empty) << k;
        }
    }
}

// Texts come back in the engine's 8-bit code page and are cut to their
// field; integer fields truncate toward zero and stay within their range.
TEST(QvenSlots, RecordCopy) {
    QVENSlots slots;
    // 33 characters. The code field keeps 19 of them and the terminator.
    slots[0] = SlotValue::Text("QVFAACI0EU-AND-A-VERY-LONG-SUFFIX");
    slots[3] = SlotValue::Number(2.9);
    slots[4] = SlotValue::Number(-1.5);
    slots[17] = SlotValue::Number(1e12);
    slots[22] = SlotValue::Number(-1e12);
    // A byte that is already Windows-1252 passes through the copy unchanged.
    slots[18] = SlotValue::Text("2\xBD\"");
    slots[62] = SlotValue::Number(99);
    slots[63] = SlotValue::Number(99);
    // A text slot cannot reach the numeric valveKw field, so that field keeps its cleared 0.
    slots[61] = SlotValue::Text("not a number");
    slots[1] = SlotValue::Number(447.25);
    slots[106] = SlotValue::Number(2.5);
    QVENModels m;
    m.Clear();
    CopySlotsToQVENModels(slots, m);
    EXPECT_EQ(FixedText(m.code), "QVFAACI0EU-AND-A-VE");  // 19 characters
    EXPECT_EQ(m.code[19], '\0');
    EXPECT_EQ(m.qtymodel, 2);
    EXPECT_EQ(m.warning, -1);
    // 1e12 clamps to SHRT_MAX, and -1e12 in slot 22 clamps to SHRT_MIN, instead of wrapping.
    EXPECT_EQ(m.valveQty, SHRT_MAX);
    EXPECT_EQ(m.electricactuatorQty, SHRT_MIN);
    EXPECT_EQ(FixedText(m.valveDiameter), "2\xBD\"");
    EXPECT_EQ(m.valveKw, 0);
    EXPECT_EQ(m.depth, 447.25);
    // inletkitQty keeps the fraction 2.5, so this quantity field is not an integer field.
    EXPECT_EQ(m.inletkitQty, 2.5);
    // Slot 63 held 99, yet totalPrice stays 0: the copy does not take the total from its slot.
    EXPECT_EQ(m.totalPrice, 0);

    // A UTF-8 leaf reaches the record as its Windows-1252 text.
    const QVENSlots fromJson = FillFrom("{\"accessories\":{\"valve\":{\"diameter\":\"2\xC2\xBD\\\"\"}}}",
                                        {{"accessories-valve-diameter", -18}});
    EXPECT_EQ(fromJson[18].text, "2\xBD\"");
}

// An empty input, ASCII and a two-byte UTF-8 character cover the converter's sizes. A null input
// must throw std::runtime_error with exactly this message.
TEST(QvenSlots, WideToUtf8) {
    EXPECT_EQ(WideToUtf8(u""), "");
    EXPECT_EQ(WideToUtf8(u"\u00E8"), "\xC3\xA8");
    EXPECT_EQ(WideToUtf8(u"group12"), "group12");
    try {
        WideToUtf8(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Errore durante il calcolo della dimensione del buffer.");
    }
}

// ---- ClQVEN ----------------------------------------------------------------------

// Every solution fetched after ClQVEN shows what the JSON calculation
// answers for the same request, slot by slot through the template.
TEST_F(QvenRecordTest, RealisticRecordMatchesTheJsonResponse) {
    // Pressurised steam, 30 kg/h, 1200 x 700 mm: three distinct QVD
    // solutions with valves.
    auto record = quorvel_test::kSampleDistributorRecord;
    record[QVEN_DEPTH] = 1200;
    record[QVEN_HEIGHT] = 700;
    record[QVEN_LENGTH] = 3000;
    record[QVEN_PRESSURE] = 1;
    record[QVEN_AIRVOLUME] = 6000;
    record[QVEN_TUBESORIENTATION] = 1;
    record[QVEN_STEAMLOAD] = 30;
    // A log value of exactly 1.0 turns on the trace boxes checked below.
    record[QVEN_LOG] = 1.0;
    const int count = ClQVEN(record.data());
    ASSERT_EQ(count, 3);

    // A 2 MiB buffer for the raw calculation. COMPUTE_QVEN returns 1 on success, and it gets the
    // very request the bridge builds, so both answers can be compared directly.
    std::vector<char> buffer(1 << 21);
    ASSERT_EQ(COMPUTE_QVEN(BuildQVENRequest(record.data()).c_str(), buffer.data(), 1 << 21), 1);
    const rapidjson::Document doc = Parse(buffer.data());
    // The solutions object is the first member's value, at index 0, of the first entry in
    // "results". It must have one member per solution that ClQVEN counted.
    const rapidjson::Value& solutions = doc["results"][0].MemberBegin()->value[0];
    ASSERT_EQ(static_cast<int>(solutions.MemberCount()), count);

    // One POPULATE box per solution, between the template box and the return box. For 3 solutions
    // that gives 8 boxes.
    std::vector<std::string> boxes = {"INIT INPUT", "INIT CALC", "END CALC", "INIT TEMPLATE"};
    for (int i = 0; i < count; ++i) boxes.push_back("POPULATE RETURN STRUCTURE");
    boxes.push_back("RETURN FROM FUNCTION");
    EXPECT_EQ(Boxes(), boxes);

    QvenTemplateMap map;
    ASSERT_EQ(LoadJSONTemplate(map), 0);
    Row row{};
    short index = 0;
    // Solutions are fetched in the order of the response's members, starting at index 0.
    for (const auto& solution : solutions.GetObject()) {
        ASSERT_EQ(Fetch(index, row), 1);
        for (const auto& [path, code] : map) {
            const rapidjson::Value* leaf = &solution.value;
            std::istringstream parts(path);
            // Splits the template path on '-' and descends one member per part. Every mapped path
            // must exist in each solution.
            for (std::string name; std::getline(parts, name, '-');) {
                ASSERT_TRUE(leaf->HasMember(name.c_str())) << path;
                leaf = &(*leaf)[name.c_str()];
            }
            // A code at or below zero names text slot -code. Code 0 is text slot 0.
            const int slot = code <= 0 ? -code : code;
            const VARIANT& v = row.v[slot];
            if (code <= 0) {
                // The row text is in Windows-1252, so it is converted back to UTF-8 before it is
                // compared with the response.
                EXPECT_EQ(platform::Cp1252ToUtf8(row.Text(slot)), leaf->GetString()) << path;
            } else if (code == 58 || code == 60 || code == 79) {
                EXPECT_EQ(v.vt, VT_I2) << path;
                EXPECT_EQ(v.iVal, leaf->GetInt()) << path;
            } else {
                EXPECT_EQ(v.vt, VT_R8) << path;
                if (code == 63) {
                    // The fetch adds the prices as read back from the text,
                    // the response wrote the sum of the exact prices.
                    EXPECT_GT(v.dblVal, 0);
                    // A double comparison within a few units in the last place absorbs the
                    // rounding between the two ways of summing.
                    EXPECT_DOUBLE_EQ(v.dblVal, leaf->GetDouble()) << path;
                } else {
                    EXPECT_EQ(v.dblVal, leaf->GetDouble()) << path;
                }
            }
        }
        // The template maps slots 0 to 106 only, so every later slot of the row must stay empty.
        for (int k = 107; k < QUORVEL_ROW_RESULT_SIZE; ++k) EXPECT_TRUE(row.Empty(k)) << k;
        ++index;
    }
    // A fetch past the last solution returns 0.
    EXPECT_EQ(Fetch(index, row), 0);
    row.Clear();
}

TEST_F(QvenRecordTest, TraceOnlyAtExactlyOne) {
    auto record = quorvel_test::kSampleDistributorRecord;
    // With log values 0, 0.5 and 2.0 the calculation still succeeds, yet no box is traced.
    for (const double log : {0.0, 0.5, 2.0}) {
        record[QVEN_LOG] = log;
        EXPECT_GT(ClQVEN(record.data()), 0);
    }
    EXPECT_TRUE(Boxes().empty());
}

// Failures before the stored solutions are replaced keep them, with the
// error number of each check.
TEST_F(QvenRecordTest, ErrorsKeepEarlierSolutions) {
    auto record = quorvel_test::kSampleDistributorRecord;
    record[QVEN_LOG] = 1.0;
    // This check fails after INIT CALC, and the trace ends with the error box carrying its number.
    record[QVEN_DEPTH] = 300;  // chamber too narrow for the vertical types
    StoreEarlierSolution();
    EXPECT_EQ(ClQVEN(record.data()), -2);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"INIT INPUT", "INIT CALC", "Errore N. -2"}));
    ExpectEarlierSolutionKept();

    // A field without a number form gives no request.
    record = quorvel_test::kSampleDistributorRecord;
    // NaN, the infinities and 1e10 in an integer field beyond int range each stop the call with
    // -16 before any request is sent.
    for (const auto& [field, value] : std::vector<std::pair<int, double>>{{QVEN_DEPTH, NAN},
                                                                          {QVEN_STEAMLOAD, INFINITY},
                                                                          {QVEN_TUBESORIENTATION, 1e10},
                                                                          {QVEN_HUMIDIFIERPRODUCER, -INFINITY}}) {
        auto bad = record;
        bad[static_cast<std::size_t>(field)] = value;
        EXPECT_EQ(ClQVEN(bad.data()), -16) << field;
        ExpectEarlierSolutionKept();
    }
    // A null record is caught and reported as QUORVEL_ERR_EXCEPTION, and the store is kept.
    EXPECT_EQ(ClQVEN(nullptr), QUORVEL_ERR_EXCEPTION);
    ExpectEarlierSolutionKept();

    // Template errors: the map stays empty, so the next call reads the file
    // again.
    RemoveTemplate();
    // A missing template gives -17, no "results" gives -13 and no "solution" gives -14. None of
    // them fills the global map.
    EXPECT_EQ(ClQVEN(record.data()), -17);
    ExpectEarlierSolutionKept();
    WriteTemplate("{\"solution\":{}}");
    EXPECT_EQ(ClQVEN(record.data()), -13);
    WriteTemplate("{\"results\":{}}");
    EXPECT_EQ(ClQVEN(record.data()), -14);
    ExpectEarlierSolutionKept();
    EXPECT_TRUE(g_mapJsonTemplate.empty());

    // Overwrites the fixture's template with the delivered one. The call then succeeds and
    // replaces the store with its own solutions.
    std::filesystem::copy_file(std::filesystem::path(QUORVEL_DATA_DIR) / "JSONTemplate.txt", dir_ / "JSONTemplate.txt",
                               std::filesystem::copy_options::overwrite_existing);
    const int count = ClQVEN(record.data());
    ASSERT_GT(count, 0);
    EXPECT_EQ(theEngine.m_arSteamResults.size(), static_cast<std::size_t>(count));
    EXPECT_STREQ(theEngine.m_arSteamResults[0].code, "QVFAACI0EU");

    // The template is read once: a broken file later changes nothing.
    WriteTemplate("broken");
    // The map is already filled, so the broken file is never read and the count stays the same.
    EXPECT_EQ(ClQVEN(record.data()), count);
}

// A search without solutions empties the stored array and gives 0.
TEST_F(QvenRecordTest, NoSolutionEmptiesTheStore) {
    auto record = quorvel_test::kSampleDistributorRecord;
    // Unlike the failures above, a search that completes with no solutions clears the store, so
    // index 0 can no longer be fetched.
    record[QVEN_LENGTH] = 100;  // chamber too short for any absorption distance
    StoreEarlierSolution();
    EXPECT_EQ(ClQVEN(record.data()), 0);
    EXPECT_TRUE(theEngine.m_arSteamResults.empty());
    Row row{};
    EXPECT_EQ(Fetch(0, row), 0);
    row.Clear();
}

// Without a price list the record job still stores its solutions, the same
// as with the list for this request, with the prices -3 in the rows.
TEST_F(QvenRecordTest, NoPriceListStillStoresSolutions) {
    // Pressurised steam, 18 kg/h, QV7 in a 1200 x 600 mm chamber.
    const auto record = quorvel_test::MakeRecord<QUORVEL_QVEN_INPUT_SIZE>({
        {QVEN_DEPTH, 1200},
        {QVEN_HEIGHT, 600},
        {QVEN_LENGTH, 5000},
        {QVEN_PRESSURE, 2},
        {QVEN_AIRVOLUME, 3600},
        {QVEN_INSULATION, 1},
        {QVEN_INTEMPERATURE, 20},
        {QVEN_INRELHUMIDITY, 30},
        {QVEN_OUTTEMPERATURE, 20},
        {QVEN_OUTRELHUMIDITY, 60},
        {QVEN_STEAMLOAD, 18},
    });
    // The second and third solutions share one code, so the match is checked by position.
    const char* const codes[] = {"QV7BAAI0EU", "QV7FAAI0EU", "QV7FAAI0EU"};
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        // Resets the catalogue before each pass, so the pass without a price list cannot see
        // prices loaded by the pass with it.
        catalogue_.reset();
        catalogue_.emplace(quorvel_test::CatalogueSetup{.stem = "qven-prices",
                                                        .allFiles = true,
                                                        .withPriceList = listed,
                                                        .resetJobTables = false,
                                                        .resetGlobalPrices = true});
        ASSERT_EQ(ClQVEN(record.data()), 3);
        Row row{};
        for (short k = 0; k < 3; ++k) {
            ASSERT_EQ(Fetch(k, row), 1);
            EXPECT_EQ(row.Text(0), codes[k]);
            // Slots 63, 64 and 65 are the total, humidifier and inlet kit prices. With the list
            // they are non-negative, and without it each is exactly -3.
            for (const std::size_t slot : {63u, 64u, 65u}) {
                if (listed) {
                    EXPECT_GE(row.v[slot].dblVal, 0) << slot;
                } else {
                    EXPECT_EQ(row.v[slot].dblVal, -3) << slot;
                }
            }
        }
        row.Clear();
    }
}

// A template without any integer leaf maps nothing and is read again by
// every call; its solutions are stored empty.
TEST_F(QvenRecordTest, TemplateWithoutSlots) {
    // The only leaf is a string, so no slot is mapped. The calculation still counts its solutions,
    // but each stored record keeps an empty code.
    WriteTemplate("{\"results\":{\"solution\":{\"commoninfo\":{\"code\":\"x\"}}}}");
    const auto record = quorvel_test::kSampleDistributorRecord;
    const int count = ClQVEN(record.data());
    ASSERT_GT(count, 0);
    EXPECT_TRUE(g_mapJsonTemplate.empty());
    EXPECT_STREQ(theEngine.m_arSteamResults[0].code, "");
    RemoveTemplate();
    // The map stayed empty, so this call reads the file again and finds it missing.
    EXPECT_EQ(ClQVEN(record.data()), -17);
}

}  // namespace
