// The callers' reference (docs/reference.md) against the library: its record
// tables against the records the jobs read, its slot tables against what the
// jobs and fetches write, its request-key table against the distributor
// calculation.  A table of the reference is marked by a line
// "<!-- record: NAME -->", "<!-- slots: NAME -->" or "<!-- keys: NAME -->"
// just above it; its first column lists indexes ("7", "14..17", "2, 20")
// and, for slots, the second the kind of each ("number", "text",
// "small integer", "text or number"; one kind for all, or one per item).
// The table "<!-- options: 16-bit -->" lists, per record, the options kept
// in 16 bits.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/distributor/distributor_bridge.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"

namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(Trim(part));
    return parts;
}

// The cells of the data rows of the table marked "<!-- kind: name -->".
std::vector<std::vector<std::string>> MarkedTable(const std::string& kind, const std::string& name) {
    std::ifstream in(fs::path(QUORVEL_DATA_DIR).parent_path() / "docs" / "reference.md");
    const std::string marker = "<!-- " + kind + ": " + name + " -->";
    std::string line;
    while (std::getline(in, line) && Trim(line) != marker) {
    }
    std::vector<std::vector<std::string>> rows;
    int row = 0;
    while (std::getline(in, line) && !line.empty() && line[0] == '|') {
        if (row++ < 2) continue;  // caption and separator rows
        std::vector<std::string> cells = Split(line.substr(1, line.size() - (line.back() == '|' ? 2 : 1)), '|');
        rows.push_back(cells);
    }
    return rows;
}

// "0", "14..17", "2, 20, 40..42": one list of indexes per comma item.
std::vector<std::vector<int>> Indexes(const std::string& cell) {
    std::vector<std::vector<int>> items;
    for (const std::string& item : Split(cell, ',')) {
        const auto dots = item.find("..");
        const int first = std::stoi(item.substr(0, dots));
        const int last = dots == std::string::npos ? first : std::stoi(item.substr(dots + 2));
        std::vector<int> range;
        for (int k = first; k <= last; ++k) range.push_back(k);
        items.push_back(range);
    }
    return items;
}

using Kinds = std::set<VARTYPE>;

Kinds KindsOf(const std::string& word) {
    if (word == "number") return {VT_R8};
    if (word == "text") return {VT_BSTR};
    if (word == "small integer") return {VT_I2};
    if (word == "text or number") return {VT_BSTR, VT_R8};
    ADD_FAILURE() << "unknown kind \"" << word << "\"";
    return {};
}

// The slot table name: documented kinds by slot, and the slots of each row.
// A slot listed twice fails.
struct SlotTableRows {
    std::map<int, Kinds> kinds;
    std::vector<std::vector<int>> rows;
};

SlotTableRows SlotTable(const std::string& name) {
    SlotTableRows table;
    const auto rows = MarkedTable("slots", name);
    EXPECT_FALSE(rows.empty()) << "no slot table " << name;
    for (const auto& cells : rows) {
        const auto items = Indexes(cells.at(0));
        const std::vector<std::string> words = Split(cells.at(1), ',');
        EXPECT_TRUE(words.size() == 1 || words.size() == items.size()) << name << " row " << cells[0];
        std::vector<int> row;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Kinds kinds = KindsOf(words.size() == 1 ? words[0] : words.at(i));
            for (const int slot : items[i]) {
                EXPECT_TRUE(table.kinds.emplace(slot, kinds).second) << name << " slot " << slot;
                row.push_back(slot);
            }
        }
        table.rows.push_back(row);
    }
    return table;
}

// Field -> name of the record table name.
std::map<int, std::string> RecordTable(const std::string& name) {
    std::map<int, std::string> fields;
    const auto rows = MarkedTable("record", name);
    EXPECT_FALSE(rows.empty()) << "no record table " << name;
    for (const auto& cells : rows)
        for (const auto& item : Indexes(cells.at(0)))
            for (const int field : item)
                EXPECT_TRUE(fields.emplace(field, cells.at(1)).second) << name << " field " << field;
    return fields;
}

// ---- Records ----------------------------------------------------------------

TEST(ReferenceDoc, RecordTablesListEveryFieldOnce) {
    const std::pair<const char*, int> records[] = {
        {"JobHumInput", QUORVEL_JOBHUM_INPUT_SIZE},     {"RivalumeInput", QUORVEL_RIVALUME_INPUT_SIZE},
        {"VibraluneInput", QUORVEL_VIBRALUNE_INPUT_SIZE}, {"IsothermInput", QUORVEL_ISOTHERM_INPUT_SIZE},
        {"QVENInput", QUORVEL_QVEN_INPUT_SIZE},
    };
    for (const auto& [name, size] : records) {
        const auto fields = RecordTable(name);
        EXPECT_EQ(fields.size(), static_cast<std::size_t>(size)) << name;
        for (int k = 0; k < size; ++k) EXPECT_EQ(fields.count(k), 1u) << name << " field " << k;
    }
}

TEST(ReferenceDoc, JobHumInputNamesAreTheHeaderFields) {
    const std::map<std::string, int> header = {
        {"ductwidth", JOBHUM_DUCTWIDTH},
        {"ductheight", JOBHUM_DUCTHEIGHT},
        {"airflow", JOBHUM_AIRFLOW},
        {"ductlength", JOBHUM_DUCTLENGTH},
        {"pressure", JOBHUM_PRESSURE},
        {"overlap", JOBHUM_OVERLAP},
        {"nozzletype", JOBHUM_NOZZLETYPE},
        {"circuits", JOBHUM_CIRCUITS},
        {"frametype", JOBHUM_FRAMETYPE},
        {"pumptype", JOBHUM_PUMPTYPE},
        {"connectionside", JOBHUM_CONNECTIONSIDE},
        {"intemperature", JOBHUM_INTEMPERATURE},
        {"inrelhumidity", JOBHUM_INRELHUMIDITY},
        {"outtemperature", JOBHUM_OUTTEMPERATURE},
        {"outrelhumidity", JOBHUM_OUTRELHUMIDITY},
        {"dropeliminatortype", JOBHUM_DROPELIMINATORTYPE},
        {"market", JOBHUM_MARKET},
        {"humidificationload", JOBHUM_HUMIDIFICATIONLOAD},
        {"manifoldarrangement", JOBHUM_MANIFOLDARRANGEMENT},
        {"edition", JOBHUM_EDITION},
        {"reverseosmosis", JOBHUM_REVERSEOSMOSIS},
    };
    std::set<std::string> documented;
    for (const auto& [field, name] : RecordTable("JobHumInput")) {
        if (name == "reserved") continue;
        documented.insert(name);
        ASSERT_EQ(header.count(name), 1u) << name;
        EXPECT_EQ(header.at(name), field) << name;
    }
    EXPECT_EQ(documented.size(), header.size());
}

// Each field of the distributor record becomes the request key of its
// documented name; the reserved fields become nothing.
TEST(ReferenceDoc, QVENInputFieldsBecomeTheirRequestKeys) {
    std::array<double, QUORVEL_QVEN_INPUT_SIZE> record{};
    const std::string base = BuildQVENRequest(record.data());
    for (const auto& [field, name] : RecordTable("QVENInput")) {
        record.fill(0);
        record[static_cast<std::size_t>(field)] = field == 29 ? 1 : 7;
        const std::string request = BuildQVENRequest(record.data());
        if (name == "reserved") {
            EXPECT_EQ(request, base) << field;
            continue;
        }
        const std::string member = "\"" + name + "\":" + (field == 29 ? "1" : "7");
        const auto at = request.find(member);
        ASSERT_NE(at, std::string::npos) << field << " " << name << ": " << request;
        const char next = request.at(at + member.size());
        EXPECT_TRUE(next == ',' || next == '.' || next == '}') << field << " " << name;
    }
}

// ---- Options kept in 16 bits ------------------------------------------------

// What the converter of the record makes of it: every engine field the
// record converters write, as numbers.
std::vector<double> ReadRecord(const std::string& record, const std::vector<double>& in) {
    CSelectionEngine e;
    g_bTraceLog = 0;
    if (record == "JobHumInput") InitVarJobHum(e, in.data());
    else if (record == "RivalumeInput") e.InitVarRivalume(in.data());
    else if (record == "VibraluneInput") e.InitVarVibralune(in.data());
    else if (record == "IsothermInput") e.InitVarIsotherm(in.data());
    else ADD_FAILURE() << "no converter for " << record;
    std::vector<double> read = {
        e.m_dWidth, e.m_dHeight, e.m_dLength, e.m_dAirFlow, e.m_dPressure, e.m_dOverlap, e.m_dInletTemp,
        e.m_dInletRH, e.m_dOutletTemp, e.m_dOutletRH, e.m_dLoad, e.m_dWidth2, e.m_dHeight2, e.m_dLength2,
        e.m_dAirFlow2, e.m_dInletTemp2, e.m_dInletRH2, e.m_dOutletTemp2, e.m_dOutletRH2, e.m_dLoad2,
        double(e.m_bTrace), double(g_bTraceLog), double(e.m_nMarket), double(e.m_nManifoldLayout),
        double(e.m_nEdition), double(e.m_nNozzleType), double(e.m_nCircuits), double(e.m_nFrameType),
        double(e.m_nPumpType), double(e.m_nConnectionSide), double(e.m_nEliminatorType),
        double(e.m_nReverseOsmosis), double(e.m_nPowerSource), double(e.m_nVoltage), double(e.m_nSteamControl),
        double(e.m_nPrecision), double(e.m_nWaterType), double(e.m_nSteamTubeLength),
        double(e.m_nOnlyDistributor), double(e.m_nReducedLength), double(e.m_nRackEliminator),
        double(e.m_nRackValveType), double(e.m_nRackEliminator2), double(e.m_nRackValveType2),
        double(e.m_nRackType), double(e.m_nFrequency), double(e.m_nSupportStructure),
        double(e.m_nSeparatorMaterial), double(e.m_nModuleSpacing), double(e.m_nSideMargin),
        double(e.m_nRowSpacing)};
    for (const short accessory : e.m_nAccessories) read.push_back(accessory);
    g_bTraceLog = 0;
    return read;
}

// A field is an option kept in 16 bits when the converter reads 2 unlike
// 0, and 65538 as 2; such an option reads NaN, infinity and 2^40 as 0.
TEST(ReferenceDoc, SixteenBitOptionsAreTheFieldsTheConvertersKeepIn16Bits) {
    std::map<std::string, std::set<int>> documented;
    for (const auto& cells : MarkedTable("options", "16-bit"))
        for (const auto& item : Indexes(cells.at(1)))
            for (const int field : item) EXPECT_TRUE(documented[cells.at(0)].insert(field).second) << field;
    const std::pair<const char*, int> records[] = {
        {"JobHumInput", QUORVEL_JOBHUM_INPUT_SIZE},
        {"RivalumeInput", QUORVEL_RIVALUME_INPUT_SIZE},
        {"VibraluneInput", QUORVEL_VIBRALUNE_INPUT_SIZE},
        {"IsothermInput", QUORVEL_ISOTHERM_INPUT_SIZE},
    };
    EXPECT_EQ(documented.size(), std::size(records));
    for (const auto& [recordName, recordSize] : records) {
        const std::string name = recordName;
        const std::size_t size = static_cast<std::size_t>(recordSize);
        std::set<int> found;
        for (int field = 0; field < recordSize; ++field) {
            const auto reading = [&](double value) {
                std::vector<double> in(size, 0.0);
                in[static_cast<std::size_t>(field)] = value;
                return ReadRecord(name, in);
            };
            if (reading(2) == reading(0) || reading(65536 + 2) != reading(2)) continue;
            found.insert(field);
            for (const double beyond : {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(), 1099511627776.0})
                EXPECT_EQ(reading(beyond), reading(0)) << name << " field " << field << " reading " << beyond;
        }
        EXPECT_EQ(found, documented[name]) << name;
    }
}

// ---- Request keys -----------------------------------------------------------

class ReferenceDocQven : public ::testing::Test {
protected:
    void SetUp() override {
        fs::current_path(QUORVEL_DATA_DIR);
        quorvel_test::UseSamplePassword();
    }
    // The documented example item, with members put first (of a key named
    // twice the calculation reads the first).
    static int Compute(const std::string& members) {
        const std::string request =
            "{\"inputdata\":[{\"input1\":{" + members +
            "\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,\"airvolume\":3888,"
            "\"tubesorientation\":3,\"insulation\":1,\"steamhoselength\":2,\"intemperature\":20,"
            "\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60,\"optimize\":1,\"steamload\":40,"
            "\"humidifierdistance\":2,\"seismickit\":2,\"humidifierproducer\":1,\"getprices\":1}}]}";
        static std::vector<char> buffer(1 << 20);
        return COMPUTE_QVEN(request.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    }
};

// A number key takes a fraction; an integer or flag key refuses it with -16.
TEST_F(ReferenceDocQven, RequestKeyKindsAreTheCalculationsKinds) {
    ASSERT_EQ(Compute(""), 1);
    const auto rows = MarkedTable("keys", "COMPUTE_QVEN");
    ASSERT_FALSE(rows.empty());
    for (const auto& cells : rows) {
        const std::string& key = cells.at(0);
        const std::string& kind = cells.at(1);
        ASSERT_TRUE(kind == "number" || kind == "integer" || kind == "flag") << key << ": " << kind;
        const int rc = Compute("\"" + key + "\":1.5,");
        if (kind == "number") EXPECT_NE(rc, -16) << key;
        else EXPECT_EQ(rc, -16) << key;
    }
}

// ---- Result slots -----------------------------------------------------------

// The kinds each slot of an array held in one run, VT_EMPTY included.
using SlotKinds = std::vector<VARTYPE>;

SlotKinds KindsOfRow(const VARIANT* row, int size) {
    SlotKinds kinds;
    for (int k = 0; k < size; ++k) kinds.push_back(row[k].vt);
    return kinds;
}

// Every slot written in any run is documented with the kind it holds, and
// some slot of every documented row is written in some run (every
// documented slot when everySlot: a sheet that writes all its slots).
void ExpectTableMatches(const std::string& name, const std::vector<SlotKinds>& runs, bool everySlot = false) {
    ASSERT_FALSE(runs.empty()) << name;
    const std::size_t size = runs.front().size();
    const SlotTableRows table = SlotTable(name);
    std::set<int> written;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t k = 0; k < size; ++k) {
            const VARTYPE vt = runs[r][k];
            if (vt == VT_EMPTY) continue;
            written.insert(static_cast<int>(k));
            const auto it = table.kinds.find(static_cast<int>(k));
            if (it == table.kinds.end()) {
                ADD_FAILURE() << name << " writes slot " << k << " (type " << vt << ", run " << r
                              << ") that the reference does not list";
                continue;
            }
            EXPECT_EQ(it->second.count(vt), 1u) << name << " slot " << k << " holds type " << vt << " in run " << r;
        }
    }
    for (const auto& [slot, kinds] : table.kinds) {
        EXPECT_LT(slot, static_cast<int>(size)) << name;
        if (everySlot) {
            EXPECT_EQ(written.count(slot), 1u) << name << " never writes the documented slot " << slot;
        }
    }
    for (const std::vector<int>& row : table.rows) {
        bool any = false;
        for (const int slot : row) any = any || written.count(slot) == 1;
        EXPECT_TRUE(any) << name << " writes no slot of the documented row starting at " << row.front();
    }
}

class ReferenceDocSlots : public ::testing::Test {
protected:
    quorvel_test::SampleCatalogueDir catalogue_{quorvel_test::CatalogueSetup{.stem = "quorvel-reference", .allFiles = true}};
};

TEST_F(ReferenceDocSlots, StartJobHum) {
    // One rack with reverse osmosis; three racks with the stainless frame;
    // four circuits and a horizontal arrangement.
    const std::vector<std::vector<std::pair<int, double>>> jobs = {
        {},
        {{JOBHUM_DUCTWIDTH, 7200}, {JOBHUM_AIRFLOW, 72000}, {JOBHUM_FRAMETYPE, 6}, {JOBHUM_DROPELIMINATORTYPE, 3}},
        {{JOBHUM_MANIFOLDARRANGEMENT, 2}, {JOBHUM_REVERSEOSMOSIS, 0}},
    };
    std::vector<SlotKinds> runs;
    for (const auto& changes : jobs) {
        double input[QUORVEL_JOBHUM_INPUT_SIZE] = {2000, 1500, 20000, 2500, 1.013, 0, 1, 4, 1, 401,
                                                   0,    30,   30,    20,   80,    0, 0, 0, 0, 0, 1};
        for (const auto& [field, value] : changes) input[field] = value;
        VARIANT sheet[QUORVEL_JOBHUM_RESULT_SIZE];
        EXPECT_EQ(StartJobHum(input, sheet, nullptr), 1) << runs.size();
        runs.push_back(KindsOfRow(sheet, QUORVEL_JOBHUM_RESULT_SIZE));
        for (VARIANT& v : sheet) VariantClear(&v);
    }
    // The sheet writes all its 400 slots: every one is listed.
    ExpectTableMatches("StartJobHum", runs, true);
    EXPECT_EQ(SlotTable("StartJobHum").kinds.size(), static_cast<std::size_t>(QUORVEL_JOBHUM_RESULT_SIZE));
}

// Fetches each of the count stored solutions with fetch into an array of
// size values and adds the kinds of its slots to runs; the caller's texts
// are freed (the rack fetch's texts are the engine's).
void FetchRows(int (*fetch)(VARIANT*), int count, int size, bool ownsTexts, std::vector<SlotKinds>& runs) {
    ASSERT_GT(count, 0);
    std::vector<VARIANT> row(static_cast<std::size_t>(size));
    for (short s = 0; s < count; ++s) {
        row[0].vt = VT_I2;
        row[0].iVal = s;
        ASSERT_EQ(fetch(row.data()), 1) << s;
        runs.push_back(KindsOfRow(row.data(), size));
        if (ownsTexts)
            for (VARIANT& v : row) VariantClear(&v);
    }
}

TEST_F(ReferenceDocSlots, GetRisRivalume) {
    // Both sections wider than 3600 mm with eliminators, accessories and
    // reverse osmosis; then section 1 alone at 60 Hz.
    const std::vector<std::vector<std::pair<int, double>>> jobs = {{}, {{21, 0}, {22, 1}}};
    std::vector<SlotKinds> runs;
    for (const auto& changes : jobs) {
        double input[QUORVEL_RIVALUME_INPUT_SIZE] = {4200, 2100, 2000, 50000, 30, 25, 22, 60, 0, 1,
                                                     4000, 1200, 1500, 40000, 35, 20, 24, 65, 1, 1,
                                                     1.013, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     1, 2, 5, 3, 1, 4, 1, 1, 1, 0};
        for (const auto& [field, value] : changes) input[field] = value;
        VARIANT unused[QUORVEL_RIVALUME_RESULT_SIZE];
        ASSERT_EQ(ClRivalume(input, unused), 2) << runs.size();
        ASSERT_NO_FATAL_FAILURE(FetchRows(GetRisRivalume, 2, QUORVEL_RIVALUME_RESULT_SIZE, false, runs));
    }
    ExpectTableMatches("GetRisRivalume", runs);
}

// Fetches each of the count stored rows with fetch (freeing the caller's
// texts) and checks them against the slot table name.
void ExpectFetchedRowsMatch(const std::string& name, int count, int (*fetch)(VARIANT*)) {
    std::vector<SlotKinds> runs;
    ASSERT_NO_FATAL_FAILURE(FetchRows(fetch, count, QUORVEL_ROW_RESULT_SIZE, true, runs)) << name;
    ExpectTableMatches(name, runs);
}

TEST_F(ReferenceDocSlots, GetRisVibralune) {
    const double input[QUORVEL_VIBRALUNE_INPUT_SIZE] = {3000, 2500, 1500, 0, 20000, 24, 20, 17, 60, 0,
                                                        1,    0,    0,    1, 0,     0,  0,  0,  0,  0};
    ExpectFetchedRowsMatch("GetRisVibralune", ClVibralune(input), GetRisVibralune);
}

TEST_F(ReferenceDocSlots, GetRisIsotherm) {
    const double input[QUORVEL_ISOTHERM_INPUT_SIZE] = {1200, 900, 0, 1.013, 7500, 0, 6, 1, 0, 0, 2,
                                                       1,    0,   0, 0,     0,    0, 20, 30, 22, 55};
    ExpectFetchedRowsMatch("GetRisIsotherm", ClIsotherm(input), GetRisIsotherm);
}

TEST_F(ReferenceDocSlots, GetRisQVEN) {
    double input[QUORVEL_QVEN_INPUT_SIZE] = {};
    const std::pair<int, double> fields[] = {{0, 600},  {1, 900},  {2, 5000}, {4, 3888}, {5, 3},  {8, 1},
                                             {14, 2},   {17, 20},  {18, 30},  {19, 20},  {20, 60}, {21, 1},
                                             {25, 40},  {32, 2},   {33, 2},   {36, 1}};
    for (const auto& [field, value] : fields) input[field] = value;
    ExpectFetchedRowsMatch("GetRisQVEN", ClQVEN(input), GetRisQVEN);
}

}  // namespace
