// The callers' reference (docs/reference.md) against the library: its record
// tables against the records the jobs read, its slot tables against what the
// jobs and fetches write, its request-key table against the distributor
// calculation.  A table of the reference is marked by a line
// "<!-- record: NAME -->", "<!-- slots: NAME -->" or "<!-- keys: NAME -->"
// just above it; its first column lists indexes ("7", "14..17", "2, 20")
// and, for slots, the second the kind of each ("number", "text",
// "small integer", "text or number"; one kind for all, or one per item).
// The table "<!-- options: 16-bit -->" lists, per record, the options kept
// in 16 bits; the table "<!-- prices: no price list -->" what the price
// slots hold without a price list.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cctype>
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
#include "support/records.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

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
        {"JobHumInput", QUORVEL_JOBHUM_INPUT_SIZE},       {"RivalumeInput", QUORVEL_RIVALUME_INPUT_SIZE},
        {"VibraluneInput", QUORVEL_VIBRALUNE_INPUT_SIZE}, {"IsothermInput", QUORVEL_ISOTHERM_INPUT_SIZE},
        {"QVENInput", QUORVEL_QVEN_INPUT_SIZE},
    };
    for (const auto& [name, size] : records) {
        const auto fields = RecordTable(name);
        EXPECT_EQ(fields.size(), static_cast<std::size_t>(size)) << name;
        for (int k = 0; k < size; ++k) EXPECT_EQ(fields.count(k), 1u) << name << " field " << k;
    }
}

// The header's constants of each record (JOBHUM_DUCTWIDTH, ...), and the
// table of the record in the reference, which names its fields in lower
// case without the prefix ("ductwidth").
struct RecordNames {
    const char* table;
    std::string prefix;
    std::vector<std::pair<std::string, int>> constants;  // "JOBHUM_DUCTWIDTH", 0
};

#define FIELD(constant) \
    { #constant, constant }

const std::vector<RecordNames>& HeaderRecordNames() {
    static const std::vector<RecordNames> records = {
        {"JobHumInput",
         "JOBHUM_",
         {FIELD(JOBHUM_DUCTWIDTH),
          FIELD(JOBHUM_DUCTHEIGHT),
          FIELD(JOBHUM_AIRFLOW),
          FIELD(JOBHUM_DUCTLENGTH),
          FIELD(JOBHUM_PRESSURE),
          FIELD(JOBHUM_OVERLAP),
          FIELD(JOBHUM_NOZZLETYPE),
          FIELD(JOBHUM_CIRCUITS),
          FIELD(JOBHUM_FRAMETYPE),
          FIELD(JOBHUM_PUMPTYPE),
          FIELD(JOBHUM_CONNECTIONSIDE),
          FIELD(JOBHUM_INTEMPERATURE),
          FIELD(JOBHUM_INRELHUMIDITY),
          FIELD(JOBHUM_OUTTEMPERATURE),
          FIELD(JOBHUM_OUTRELHUMIDITY),
          FIELD(JOBHUM_DROPELIMINATORTYPE),
          FIELD(JOBHUM_MARKET),
          FIELD(JOBHUM_HUMIDIFICATIONLOAD),
          FIELD(JOBHUM_MANIFOLDARRANGEMENT),
          FIELD(JOBHUM_EDITION),
          FIELD(JOBHUM_REVERSEOSMOSIS)}},
        {"IsothermInput",
         "ISOTHERM_",
         {FIELD(ISOTHERM_WIDTH),
          FIELD(ISOTHERM_HEIGHT),
          FIELD(ISOTHERM_LENGTH),
          FIELD(ISOTHERM_PRESSURE),
          FIELD(ISOTHERM_AIRVOLUME),
          FIELD(ISOTHERM_POWERSOURCE),
          FIELD(ISOTHERM_VOLTAGE),
          FIELD(ISOTHERM_STEAMCONTROL),
          FIELD(ISOTHERM_PRECISION),
          FIELD(ISOTHERM_WATERTYPE),
          FIELD(ISOTHERM_STEAMTUBELENGTH),
          FIELD(ISOTHERM_REVERSEOSMOSIS),
          FIELD(ISOTHERM_ONLYDISTRIBUTOR),
          FIELD(ISOTHERM_REDUCEDLENGTH),
          FIELD(ISOTHERM_INTEMPERATURE),
          FIELD(ISOTHERM_INRELHUMIDITY),
          FIELD(ISOTHERM_OUTTEMPERATURE),
          FIELD(ISOTHERM_OUTRELHUMIDITY),
          FIELD(ISOTHERM_HUMIDIFICATIONLOAD),
          FIELD(ISOTHERM_LOG)}},
        {"RivalumeInput",
         "RIVALUME_",
         {FIELD(RIVALUME_WIDTH),
          FIELD(RIVALUME_HEIGHT),
          FIELD(RIVALUME_LENGTH),
          FIELD(RIVALUME_AIRVOLUME),
          FIELD(RIVALUME_INTEMPERATURE),
          FIELD(RIVALUME_INRELHUMIDITY),
          FIELD(RIVALUME_OUTTEMPERATURE),
          FIELD(RIVALUME_OUTRELHUMIDITY),
          FIELD(RIVALUME_DROPELIMINATOR),
          FIELD(RIVALUME_VALVETYPE),
          FIELD(RIVALUME_IECWIDTH),
          FIELD(RIVALUME_IECHEIGHT),
          FIELD(RIVALUME_IECLENGTH),
          FIELD(RIVALUME_IECAIRVOLUME),
          FIELD(RIVALUME_IECINTEMPERATURE),
          FIELD(RIVALUME_IECINRELHUMIDITY),
          FIELD(RIVALUME_IECOUTTEMPERATURE),
          FIELD(RIVALUME_IECOUTRELHUMIDITY),
          FIELD(RIVALUME_IECDROPELIMINATOR),
          FIELD(RIVALUME_IECVALVETYPE),
          FIELD(RIVALUME_PRESSURE),
          FIELD(RIVALUME_RACKTYPE),
          FIELD(RIVALUME_FREQUENCY),
          FIELD(RIVALUME_HUMIDIFICATIONLOAD),
          FIELD(RIVALUME_IECHUMIDIFICATIONLOAD),
          FIELD(RIVALUME_LOG),
          FIELD(RIVALUME_PRESSUREMETER),
          FIELD(RIVALUME_FLEXTUBE5M),
          FIELD(RIVALUME_FLEXTUBE10M),
          FIELD(RIVALUME_NIPPLE),
          FIELD(RIVALUME_INOXTUBE1M),
          FIELD(RIVALUME_INOXTUBE2M),
          FIELD(RIVALUME_INOXTUBE10M),
          FIELD(RIVALUME_GASKETKIT),
          FIELD(RIVALUME_REVERSEOSMOSIS)}},
        {"VibraluneInput",
         "VIBRALUNE_",
         {FIELD(VIBRALUNE_WIDTH), FIELD(VIBRALUNE_HEIGHT), FIELD(VIBRALUNE_LENGTH), FIELD(VIBRALUNE_PRESSURE),
          FIELD(VIBRALUNE_AIRVOLUME), FIELD(VIBRALUNE_INTEMPERATURE), FIELD(VIBRALUNE_INRELHUMIDITY),
          FIELD(VIBRALUNE_OUTTEMPERATURE), FIELD(VIBRALUNE_OUTRELHUMIDITY), FIELD(VIBRALUNE_VOLTAGE),
          FIELD(VIBRALUNE_SUPPORTSTRUCTURE), FIELD(VIBRALUNE_DROPSEPARATOR), FIELD(VIBRALUNE_HUMIDIFICATIONLOAD),
          FIELD(VIBRALUNE_REVERSEOSMOSIS), FIELD(VIBRALUNE_MODULESPACING), FIELD(VIBRALUNE_SIDEMARGIN),
          FIELD(VIBRALUNE_ROWSPACING), FIELD(VIBRALUNE_LOG)}},
        {"QVENInput",
         "QVEN_",
         {FIELD(QVEN_DEPTH),
          FIELD(QVEN_HEIGHT),
          FIELD(QVEN_LENGTH),
          FIELD(QVEN_PRESSURE),
          FIELD(QVEN_AIRVOLUME),
          FIELD(QVEN_TUBESORIENTATION),
          FIELD(QVEN_VALVEPOSITION),
          FIELD(QVEN_SIPHON),
          FIELD(QVEN_INSULATION),
          FIELD(QVEN_ASSEMBLYTYPE),
          FIELD(QVEN_INLETKITSHAPE),
          FIELD(QVEN_INLETKITTYPE),
          FIELD(QVEN_INLETKITTYPE1),
          FIELD(QVEN_INLETKITTYPE2),
          FIELD(QVEN_STEAMHOSELENGTH),
          FIELD(QVEN_BENDSNUMBER),
          FIELD(QVEN_MARKET),
          FIELD(QVEN_INTEMPERATURE),
          FIELD(QVEN_INRELHUMIDITY),
          FIELD(QVEN_OUTTEMPERATURE),
          FIELD(QVEN_OUTRELHUMIDITY),
          FIELD(QVEN_OPTIMIZE),
          FIELD(QVEN_STEAMHOSELENGTH80),
          FIELD(QVEN_ACCESSORIESMATERIAL),
          FIELD(QVEN_DRAINKIT),
          FIELD(QVEN_STEAMLOAD),
          FIELD(QVEN_LOG),
          FIELD(QVEN_YFILTER),
          FIELD(QVEN_DUCTCOVER),
          FIELD(QVEN_HUMIDIFIERDISTANCE),
          FIELD(QVEN_SEISMICKIT),
          FIELD(QVEN_STEAMTRAP),
          FIELD(QVEN_DRAINTEMPERINGKIT),
          FIELD(QVEN_HUMIDIFIERPRODUCER),
          FIELD(QVEN_AIRPROVINGSWITCH),
          FIELD(QVEN_INLETKITTYPE3)}},
    };
    return records;
}

#undef FIELD

// "JOBHUM_DUCTWIDTH" -> "ductwidth".
std::string DocumentedName(const std::string& constant, const std::string& prefix) {
    std::string name = constant.substr(prefix.size());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Every named field of a record's table is the header constant of that name
// and field, and every header constant of the record is a named field.
TEST(ReferenceDoc, RecordNamesAreTheHeaderFields) {
    for (const RecordNames& record : HeaderRecordNames()) {
        SCOPED_TRACE(record.table);
        std::map<std::string, std::pair<std::string, int>> header;  // name -> constant, field
        for (const auto& [constant, field] : record.constants) {
            ASSERT_EQ(constant.rfind(record.prefix, 0), 0u) << constant;
            const std::string name = DocumentedName(constant, record.prefix);
            EXPECT_TRUE(header.emplace(name, std::make_pair(constant, field)).second) << constant;
        }
        std::set<std::string> documented;
        for (const auto& [field, name] : RecordTable(record.table)) {
            if (name == "reserved") continue;
            EXPECT_TRUE(documented.insert(name).second) << name << " named twice";
            const auto constant = header.find(name);
            if (constant == header.end()) {
                ADD_FAILURE() << name << " (field " << field << ") has no header constant";
                continue;
            }
            EXPECT_EQ(constant->second.second, field) << constant->second.first;
        }
        for (const auto& [name, constant] : header)
            EXPECT_EQ(documented.count(name), 1u)
                << constant.first << " (field " << constant.second << ") is not documented";
    }
}

// The header declares no record constant beyond those above: each line
// "    PREFIX_NAME = n" of an enum in quorvel.h is one of them, with its value.
TEST(ReferenceDoc, HeaderDeclaresNoOtherRecordConstant) {
    std::map<std::string, int> known;
    std::vector<std::string> prefixes;
    for (const RecordNames& record : HeaderRecordNames()) {
        prefixes.push_back(record.prefix);
        for (const auto& [constant, field] : record.constants) known.emplace(constant, field);
    }
    std::ifstream in(fs::path(QUORVEL_DATA_DIR).parent_path() / "include" / "quorvel.h");
    ASSERT_TRUE(in.good());
    std::size_t declared = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        bool recordConstant = false;
        for (const std::string& prefix : prefixes) recordConstant = recordConstant || text.rfind(prefix, 0) == 0;
        const auto equals = text.find(" = ");
        if (!recordConstant || equals == std::string::npos) continue;
        const std::string constant = text.substr(0, equals);
        ++declared;
        ASSERT_EQ(known.count(constant), 1u) << constant << " is not checked against the reference";
        EXPECT_EQ(std::stoi(text.substr(equals + 3)), known.at(constant)) << constant;
    }
    EXPECT_EQ(declared, known.size());
}

// Each field of the distributor record becomes the request key of its
// documented name; the reserved fields become nothing.
TEST(ReferenceDoc, QVENInputFieldsBecomeTheirRequestKeys) {
    std::array<double, QUORVEL_QVEN_INPUT_SIZE> record{};
    const std::string base = BuildQVENRequest(record.data());
    for (const auto& [field, name] : RecordTable("QVENInput")) {
        record.fill(0);
        record[static_cast<std::size_t>(field)] = field == QVEN_LOG ? 1 : 7;
        const std::string request = BuildQVENRequest(record.data());
        if (name == "reserved") {
            EXPECT_EQ(request, base) << field;
            continue;
        }
        const std::string member = "\"" + name + "\":" + (field == QVEN_LOG ? "1" : "7");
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
    std::vector<double> read = {e.m_dWidth,
                                e.m_dHeight,
                                e.m_dLength,
                                e.m_dAirFlow,
                                e.m_dPressure,
                                e.m_dOverlap,
                                e.m_dInletTemp,
                                e.m_dInletRH,
                                e.m_dOutletTemp,
                                e.m_dOutletRH,
                                e.m_dLoad,
                                e.m_dWidth2,
                                e.m_dHeight2,
                                e.m_dLength2,
                                e.m_dAirFlow2,
                                e.m_dInletTemp2,
                                e.m_dInletRH2,
                                e.m_dOutletTemp2,
                                e.m_dOutletRH2,
                                e.m_dLoad2,
                                double(e.m_bTrace),
                                double(g_bTraceLog),
                                double(e.m_nMarket),
                                double(e.m_nManifoldLayout),
                                double(e.m_nEdition),
                                double(e.m_nNozzleType),
                                double(e.m_nCircuits),
                                double(e.m_nFrameType),
                                double(e.m_nPumpType),
                                double(e.m_nConnectionSide),
                                double(e.m_nEliminatorType),
                                double(e.m_nReverseOsmosis),
                                double(e.m_nPowerSource),
                                double(e.m_nVoltage),
                                double(e.m_nSteamControl),
                                double(e.m_nPrecision),
                                double(e.m_nWaterType),
                                double(e.m_nSteamTubeLength),
                                double(e.m_nOnlyDistributor),
                                double(e.m_nReducedLength),
                                double(e.m_nRackEliminator),
                                double(e.m_nRackValveType),
                                double(e.m_nRackEliminator2),
                                double(e.m_nRackValveType2),
                                double(e.m_nRackType),
                                double(e.m_nFrequency),
                                double(e.m_nSupportStructure),
                                double(e.m_nSeparatorMaterial),
                                double(e.m_nModuleSpacing),
                                double(e.m_nSideMargin),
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
            for (const double beyond :
                 {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1099511627776.0})
                EXPECT_EQ(reading(beyond), reading(0)) << name << " field " << field << " reading " << beyond;
        }
        EXPECT_EQ(found, documented[name]) << name;
    }
}

// ---- Request keys -----------------------------------------------------------

// The documented example item, with members put first (of a key named
// twice the calculation reads the first).
std::string SampleItemRequest(const std::string& members) {
    return "{\"inputdata\":[{\"input1\":{" + members +
           "\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,\"airvolume\":3888,"
           "\"tubesorientation\":3,\"insulation\":1,\"steamhoselength\":2,\"intemperature\":20,"
           "\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60,\"optimize\":1,\"steamload\":40,"
           "\"humidifierdistance\":2,\"seismickit\":2,\"humidifierproducer\":1,\"getprices\":1}}]}";
}

class ReferenceDocQven : public ::testing::Test {
protected:
    void SetUp() override {
        fs::current_path(QUORVEL_DATA_DIR);
        quorvel_test::UseSamplePassword();
    }
    static int Compute(const std::string& members) {
        static std::vector<char> buffer(1 << 20);
        return COMPUTE_QVEN(SampleItemRequest(members).c_str(), buffer.data(), static_cast<int>(buffer.size()));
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
    quorvel_test::SampleCatalogueDir catalogue_{
        quorvel_test::CatalogueSetup{.stem = "quorvel-reference", .allFiles = true}};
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
        auto input = quorvel_test::MakeRecord<QUORVEL_JOBHUM_INPUT_SIZE>({
            {JOBHUM_DUCTWIDTH, 2000},
            {JOBHUM_DUCTHEIGHT, 1500},
            {JOBHUM_AIRFLOW, 20000},
            {JOBHUM_DUCTLENGTH, 2500},
            {JOBHUM_PRESSURE, 1.013},
            {JOBHUM_NOZZLETYPE, 1},
            {JOBHUM_CIRCUITS, 4},
            {JOBHUM_FRAMETYPE, 1},
            {JOBHUM_PUMPTYPE, 401},
            {JOBHUM_INTEMPERATURE, 30},
            {JOBHUM_INRELHUMIDITY, 30},
            {JOBHUM_OUTTEMPERATURE, 20},
            {JOBHUM_OUTRELHUMIDITY, 80},
            {JOBHUM_REVERSEOSMOSIS, 1},
        });
        for (const auto& [field, value] : changes) input[static_cast<std::size_t>(field)] = value;
        VARIANT sheet[QUORVEL_JOBHUM_RESULT_SIZE];
        EXPECT_EQ(StartJobHum(input.data(), sheet, nullptr), 1) << runs.size();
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
    auto wide = quorvel_test::kSampleRackRecord;
    quorvel_test::SetFields(wide.data(), {
                                             {RIVALUME_IECWIDTH, 4000},
                                             {RIVALUME_IECAIRVOLUME, 40000},
                                             {RIVALUME_IECDROPELIMINATOR, 1},
                                             {RIVALUME_INOXTUBE1M, 1},
                                         });
    const std::vector<std::vector<std::pair<int, double>>> jobs = {
        {},
        {{RIVALUME_RACKTYPE, 0}, {RIVALUME_FREQUENCY, 1}},
    };
    std::vector<SlotKinds> runs;
    for (const auto& changes : jobs) {
        auto input = wide;
        for (const auto& [field, value] : changes) input[static_cast<std::size_t>(field)] = value;
        VARIANT unused[QUORVEL_RIVALUME_RESULT_SIZE];
        ASSERT_EQ(ClRivalume(input.data(), unused), 2) << runs.size();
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
    const auto input = quorvel_test::MakeRecord<QUORVEL_VIBRALUNE_INPUT_SIZE>({
        {VIBRALUNE_WIDTH, 3000},
        {VIBRALUNE_HEIGHT, 2500},
        {VIBRALUNE_LENGTH, 1500},
        {VIBRALUNE_AIRVOLUME, 20000},
        {VIBRALUNE_INTEMPERATURE, 24},
        {VIBRALUNE_INRELHUMIDITY, 20},
        {VIBRALUNE_OUTTEMPERATURE, 17},
        {VIBRALUNE_OUTRELHUMIDITY, 60},
        {VIBRALUNE_SUPPORTSTRUCTURE, 1},
        {VIBRALUNE_REVERSEOSMOSIS, 1},
    });
    ExpectFetchedRowsMatch("GetRisVibralune", ClVibralune(input.data()), GetRisVibralune);
}

TEST_F(ReferenceDocSlots, GetRisIsotherm) {
    // The sample steam humidifier job with reverse osmosis.
    auto input = quorvel_test::kSampleSteamHumidifierRecord;
    quorvel_test::SetFields(input.data(), {{ISOTHERM_REVERSEOSMOSIS, 1}});
    ExpectFetchedRowsMatch("GetRisIsotherm", ClIsotherm(input.data()), GetRisIsotherm);
}

TEST_F(ReferenceDocSlots, GetRisQVEN) {
    ExpectFetchedRowsMatch("GetRisQVEN", ClQVEN(quorvel_test::kSampleDistributorRecord.data()), GetRisQVEN);
}

// The reverse-osmosis field of IsothermInput: a set with each solution of
// heater-element or gas-fired units that names a unit, at the voltages 0, 1,
// 3, 4, 6, 7 and 9; never with electrode units.  A small air flow, so that
// units apply at most voltages.
TEST_F(ReferenceDocSlots, IsothermReverseOsmosisSetAsDocumented) {
    const std::set<int> voltages = {0, 1, 3, 4, 6, 7, 9};
    struct Family {
        const char* name;
        std::vector<std::pair<int, double>> fields;
        bool sets;
    };
    const Family families[] = {
        {"electrode", {}, false},
        {"heater, high precision", {{ISOTHERM_PRECISION, 1}}, true},
        {"heater, demineralised water", {{ISOTHERM_WATERTYPE, 1}}, true},
        {"gas", {{ISOTHERM_POWERSOURCE, 1}}, true},
    };
    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (const Family& family : families) {
        int withSet = 0, unitWithoutSet = 0;
        for (int voltage = 0; voltage <= 13; ++voltage) {
            auto input = quorvel_test::kSampleSteamHumidifierRecord;
            for (const auto& [field, value] : family.fields) input[static_cast<std::size_t>(field)] = value;
            quorvel_test::SetFields(
                input.data(), {{ISOTHERM_AIRVOLUME, 1500}, {ISOTHERM_VOLTAGE, voltage}, {ISOTHERM_REVERSEOSMOSIS, 1}});
            const int count = ClIsotherm(input.data());
            for (short s = 0; s < count; ++s) {
                row[0].vt = VT_I2;
                row[0].iVal = s;
                ASSERT_EQ(GetRisIsotherm(row), 1);
                ASSERT_EQ(row[0].vt, VT_BSTR);
                ASSERT_EQ(row[50].vt, VT_BSTR);
                const bool unit = std::u16string(row[0].bstrVal, SysStringLen(row[0].bstrVal)) != u"CONTACT TAVEX";
                const bool set = SysStringLen(row[50].bstrVal) > 0;
                EXPECT_EQ(set, family.sets && unit && voltages.count(voltage) == 1)
                    << family.name << ", voltage " << voltage << ", solution " << s;
                withSet += set ? 1 : 0;
                unitWithoutSet += unit && !set ? 1 : 0;
                for (VARIANT& v : row) VariantClear(&v);
            }
        }
        // Both sides of the rule are met.
        EXPECT_EQ(withSet > 0, family.sets) << family.name;
        EXPECT_GT(unitWithoutSet, 0) << family.name;
    }
}

// ---- Prices without a price list ----------------------------------------------

// A slot as a job or a fetch left it: its type and, for a number, the number.
struct HeldSlot {
    VARTYPE vt;
    double number;
};
using HeldRow = std::vector<HeldSlot>;

HeldRow Held(const VARIANT* row, int size) {
    HeldRow held;
    for (int k = 0; k < size; ++k) held.push_back({row[k].vt, row[k].vt == VT_R8 ? row[k].dblVal : 0.0});
    return held;
}

// The sample catalogue without "datapr.dat".
class ReferenceDocNoPriceList : public ::testing::Test {
protected:
    ReferenceDocNoPriceList() {
        g_mapPrice.clear();
        g_mapWeight.clear();
    }
    quorvel_test::SampleCatalogueDir catalogue_{
        quorvel_test::CatalogueSetup{.stem = "quorvel-reference-prices", .allFiles = true, .withPriceList = false}};
};

// The rows that each function of the table hands out without a price list,
// from the sample records with their priced parts: the ultrasonic units
// with support structure and reverse osmosis, the steam humidifier as
// electrode units and as heater units with a reverse-osmosis set, each
// also for the distributor only (the table's rows "GetRisIsotherm,
// onlydistributor 1").
std::map<std::string, std::vector<HeldRow>> RowsWithoutPriceList() {
    std::map<std::string, std::vector<HeldRow>> rows;
    VARIANT sheet[QUORVEL_JOBHUM_RESULT_SIZE];
    EXPECT_EQ(StartJobHum(quorvel_test::kSampleAtomiserRecord.data(), sheet, nullptr), 1);
    rows["StartJobHum"].push_back(Held(sheet, QUORVEL_JOBHUM_RESULT_SIZE));
    for (VARIANT& v : sheet) VariantClear(&v);

    // Fetches each of the count stored solutions; the rack's texts stay the
    // engine's.
    const auto fetchAll = [&rows](const char* name, int (*fetch)(VARIANT*), int count, int size, bool ownsTexts) {
        EXPECT_GT(count, 0) << name;
        std::vector<VARIANT> row(static_cast<std::size_t>(size));
        for (short s = 0; s < count; ++s) {
            row[0].vt = VT_I2;
            row[0].iVal = s;
            EXPECT_EQ(fetch(row.data()), 1) << name << " " << s;
            rows[name].push_back(Held(row.data(), size));
            if (ownsTexts)
                for (VARIANT& v : row) VariantClear(&v);
        }
    };
    auto rack = quorvel_test::kSampleRackRecord;
    VARIANT unused[QUORVEL_RIVALUME_RESULT_SIZE];
    fetchAll("GetRisRivalume", GetRisRivalume, ClRivalume(rack.data(), unused), QUORVEL_RIVALUME_RESULT_SIZE, false);
    auto ultrasonic = quorvel_test::kSampleUltrasonicRecord;
    quorvel_test::SetFields(ultrasonic.data(), {{VIBRALUNE_SUPPORTSTRUCTURE, 1}, {VIBRALUNE_REVERSEOSMOSIS, 1}});
    fetchAll("GetRisVibralune", GetRisVibralune, ClVibralune(ultrasonic.data()), QUORVEL_ROW_RESULT_SIZE, true);
    for (const double onlyDistributor : {0, 1}) {
        const char* name = onlyDistributor == 1 ? "GetRisIsotherm, onlydistributor 1" : "GetRisIsotherm";
        auto steam = quorvel_test::kSampleSteamHumidifierRecord;
        quorvel_test::SetFields(steam.data(), {{ISOTHERM_ONLYDISTRIBUTOR, onlyDistributor}});
        fetchAll(name, GetRisIsotherm, ClIsotherm(steam.data()), QUORVEL_ROW_RESULT_SIZE, true);
        quorvel_test::SetFields(steam.data(), {{ISOTHERM_PRECISION, 1}, {ISOTHERM_REVERSEOSMOSIS, 1}});
        fetchAll(name, GetRisIsotherm, ClIsotherm(steam.data()), QUORVEL_ROW_RESULT_SIZE, true);
    }
    fetchAll("GetRisQVEN", GetRisQVEN, ClQVEN(quorvel_test::kSampleDistributorRecord.data()), QUORVEL_ROW_RESULT_SIZE,
             true);
    return rows;
}

// Each row of the table: its slots hold, in every row the function hands
// out, -3 ("-3"), 0 ("0"), nothing ("empty"), or -2 or 0 ("-2 or 0", each of
// the two in some slot).  The first column names the function, and after a
// comma the job's setting that its rows are for ("GetRisIsotherm,
// onlydistributor 1").
TEST_F(ReferenceDocNoPriceList, PriceSlotsHoldWhatTheTableSays) {
    const auto rows = RowsWithoutPriceList();
    const auto table = MarkedTable("prices", "no price list");
    ASSERT_FALSE(table.empty());
    std::set<std::string> functions, kinds;
    for (const auto& cells : table) {
        std::string function = cells.at(0);
        std::erase(function, '`');
        kinds.insert(function);
        functions.insert(function.substr(0, function.find(',')));
        ASSERT_EQ(rows.count(function), 1u) << function;
        const std::string& hold = cells.at(2);
        std::set<double> seen;
        for (const auto& item : Indexes(cells.at(1))) {
            for (const int slot : item) {
                for (const HeldRow& row : rows.at(function)) {
                    const HeldSlot& held = row.at(static_cast<std::size_t>(slot));
                    const std::string where = function + " slot " + std::to_string(slot);
                    if (hold.rfind("-3", 0) == 0) {
                        EXPECT_TRUE(held.vt == VT_R8 && held.number == -3) << where;
                    } else if (hold.rfind("0:", 0) == 0) {
                        EXPECT_TRUE(held.vt == VT_R8 && held.number == 0) << where;
                    } else if (hold.rfind("empty", 0) == 0) {
                        EXPECT_EQ(held.vt, VT_EMPTY) << where;
                    } else if (hold.rfind("-2 or 0", 0) == 0) {
                        EXPECT_TRUE(held.vt == VT_R8 && (held.number == -2 || held.number == 0)) << where;
                        seen.insert(held.number);
                    } else {
                        ADD_FAILURE() << "\"" << hold << "\" is not a value the test knows";
                    }
                }
            }
        }
        if (hold.rfind("-2 or 0", 0) == 0) {
            EXPECT_EQ(seen, (std::set<double>{-2, 0})) << function << " " << cells[1];
        }
    }
    EXPECT_EQ(functions, (std::set<std::string>{"StartJobHum", "GetRisRivalume", "GetRisVibralune", "GetRisIsotherm",
                                                "GetRisQVEN"}));
    EXPECT_EQ(kinds.count("GetRisIsotherm, onlydistributor 1"), 1u);
}

// The sentences after the table: the JSON's prices are -3, the total
// weights 0, and the steam humidifier's total weight that of its
// reverse-osmosis units alone.
TEST_F(ReferenceDocNoPriceList, JsonPricesAndTotalWeights) {
    const auto rows = RowsWithoutPriceList();
    EXPECT_EQ(rows.at("StartJobHum").at(0).at(253).number, 0);
    for (const HeldRow& row : rows.at("GetRisQVEN")) EXPECT_EQ(row.at(77).number, 0);
    bool setWeighed = false;
    for (const HeldRow& row : rows.at("GetRisIsotherm")) {
        const double units = row.at(71).number + row.at(77).number + row.at(83).number;
        EXPECT_DOUBLE_EQ(row.at(40).number, units);
        setWeighed = setWeighed || units > 0;
    }
    EXPECT_TRUE(setWeighed);

    std::vector<char> response(1 << 20);
    ASSERT_EQ(COMPUTE_QVEN(SampleItemRequest("").c_str(), response.data(), static_cast<int>(response.size())), 1);
    rapidjson::Document doc;
    doc.Parse(response.data());
    ASSERT_FALSE(doc.HasParseError());
    const rapidjson::Value& solution = doc["results"][0]["group1"][0]["solution1"];
    EXPECT_EQ(solution["commoninfo"]["weighttotal"].GetDouble(), 0);
    const rapidjson::Value& prices = solution["prices"];
    ASSERT_TRUE(prices.IsObject());
    EXPECT_GT(prices.MemberCount(), 1u);
    for (const auto& price : prices.GetObject()) EXPECT_EQ(price.value.GetDouble(), -3) << price.name.GetString();
}

}  // namespace
