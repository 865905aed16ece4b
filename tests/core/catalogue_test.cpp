// Catalogue files: field reader, the seven loaders on small fixtures, the
// lookups, and the copy of the records that embed a reverse-osmosis set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/steam_result.h"
#include "support/sample_catalogue.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory that the test works in; catalogue files are read from
// the current directory.
class CatalogueFiles : public ::testing::Test {
protected:
    // Each test gets a new scratch folder, and the tables are emptied because the loaders fill
    // globals that outlive a single test. Write below opens bare file names, so the fixture files
    // go wherever relative names resolve, which is where the loaders look.
    void SetUp() override {
        // emplace builds the folder in place; the optional lets TearDown end it at a chosen point
        // rather than at the fixture's destruction.
        scratch_.emplace("quorvel-cat");
        dir_ = scratch_->Path();
        // Start from empty tables also when the tests share a process.
        g_arBackPressure.clear();
        g_arValves.clear();
        theEngine.m_arInfoColl.clear();
        theEngine.m_arSupportStructures.clear();
        theEngine.m_arRackModels.clear();
        theEngine.m_mapOsmosiDimensions.clear();
        theEngine.m_mapOsmosiSystems.clear();
    }
    // Resetting the optional removes this test's folder before the next SetUp makes another.
    void TearDown() override { scratch_.reset(); }
    // Binary mode keeps "\r\n" byte for byte, so the CR cases reach the loaders unchanged. trunc
    // lets a second Write of the same name replace the first, which the per-case loops rely on.
    static void Write(const char* name, const std::string& content) {
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        f << content;
    }
    std::optional<quorvel_test::ScratchDir> scratch_;
    fs::path dir_;
};

// The osmosis loaders skip the first line whatever it holds, so this header is never parsed as a
// row.
const char kDimHeader[] = "Name;Width;Height;Depth;Weight;Supply;Power\r\n";
// 21 columns: the name, nine code;quantity pairs that become items[0..8] (U, T1, T2, G, H1, H2,
// SH, A, UV), then the minimum and maximum capacity.
const char kSysHeader[] = "Name;U;Q;T1;Q;T2;Q;G;Q;H1;Q;H2;Q;SH;Q;A;Q;UV;Q;Min;Max\r\n";

// One osmosis system row with the given name, item 1..3 codes, hose 1
// quantity and range.
std::string SystemRow(const std::string& name, const std::string& unit, const std::string& tank1,
                      const std::string& tank2, int hose, int minCap, int maxCap) {
    // Example: SystemRow("RO_1", "U1", "", "", 9999, 0, 20) gives
    // "RO_1;U1;1;;1;;1;G1;1;H8;9999;H8;2;H12;3;A1;1;UV1;1;0;20\r\n". So items[4].qty is the hose
    // argument, items[5].qty is 2 and items[6].qty is 3.
    return name + ";" + unit + ";1;" + tank1 + ";1;" + tank2 + ";1;G1;1;H8;" + std::to_string(hose) +
           ";H8;2;H12;3;A1;1;UV1;1;" + std::to_string(minCap) + ";" + std::to_string(maxCap) + "\r\n";
}

}  // namespace

// A call at or past the end of the line gives an empty field, so each list ends with one extra "".
// Spaces are kept, and only the given separator splits, so a comma stays inside the field.
TEST(NextField, SplitsAtEverySeparator) {
    struct Case {
        std::string line;
        // These are the results of successive calls sharing one position, starting at 0.
        std::vector<std::string> fields;  // the first calls from position 0
    };
    const std::vector<Case> cases = {
        {"a;b;c", {"a", "b", "c", ""}},
        {"a;;b", {"a", "", "b", ""}},
        {"a;", {"a", "", ""}},
        {";x", {"", "x", ""}},
        {"", {"", ""}},
        {" code ; 1,5 ", {" code ", " 1,5 ", ""}},
    };
    for (const Case& c : cases) {
        int pos = 0;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(NextField(c.line, pos, ";"), c.fields[i]) << c.line << " field " << i;
    }
    // 3 is the length of "a;b": the call gives "" and does not move the position.
    int pos = 3;
    EXPECT_EQ(NextField("a;b", pos, ";"), "");
    EXPECT_EQ(pos, 3) << "a position at the end stays";
    // A negative start position also yields an empty field.
    pos = -4;
    EXPECT_EQ(NextField("a;b", pos, ";"), "");
}

// Only the single capitals A to Q map to 0 to 16. Everything else maps to 0: R, lower case, two
// letters, empty text or a digit. A 0 therefore cannot tell "A" from bad input.
TEST(LetterToIndex, UpperCaseLettersAToQ) {
    struct Case {
        const char* text;
        int index;
    };
    for (const Case& c :
         std::vector<Case>{{"A", 0}, {"B", 1}, {"P", 15}, {"Q", 16}, {"R", 0}, {"q", 0}, {"AB", 0}, {"", 0}, {"1", 0}})
        EXPECT_EQ(LetterToIndex(c.text), c.index) << c.text;
}

// Columns are id;text2;text3;factor;maxBackPressure;hoses1;hoses2;outlets. The rows cover a full
// row, a short row, a duplicate id and non-numeric or out-of-range values.
TEST_F(CatalogueFiles, BackPressureRowsAndLookup) {
    Write("backpressure.csv",
          "3;TAVEX;Gas;1.2;2500;2;3;4\r\n"
          "7;short\r\n"
          "3;second;row;9;9;9;9;9\r\n"
          "5;a;b;c;d;65537;-1;x\r\n");
    ASSERT_TRUE(LoadBackPressureTable());
    // Every row is stored, including the duplicate id 3 and the two-field row.
    ASSERT_EQ(g_arBackPressure.size(), 4u);
    // With id 3 twice, the lookup returns the earlier row.
    const valbackpressureinfo first = GetBackPressureInfo(3);
    EXPECT_EQ(first.text2, "TAVEX");
    EXPECT_EQ(first.text3, "Gas");
    EXPECT_EQ(first.factor, 1.2);
    EXPECT_EQ(first.maxBackPressure, 2500);
    EXPECT_EQ(first.hoses1, 2);
    EXPECT_EQ(first.hoses2, 3);
    EXPECT_EQ(first.outlets, 4) << "a trailing CR is not part of the last field";
    const valbackpressureinfo shortRow = GetBackPressureInfo(7);
    EXPECT_EQ(shortRow.text2, "short");
    // Fields missing from a short row read as empty text or 0.
    EXPECT_EQ(shortRow.text3, "");
    EXPECT_EQ(shortRow.maxBackPressure, 0);
    EXPECT_EQ(shortRow.outlets, 0);
    const valbackpressureinfo odd = GetBackPressureInfo(5);
    // The text "c" in the factor column reads as 0.
    EXPECT_EQ(odd.factor, 0);
    // 65537 is 65536 + 1, so keeping the low 16 bits leaves 1.
    EXPECT_EQ(odd.hoses1, 1) << "a short keeps the low 16 bits";
    EXPECT_EQ(odd.hoses2, -1);
    // An unknown id gives a record of zeros and empty texts instead of an error.
    const valbackpressureinfo none = GetBackPressureInfo(42);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.text2, "");
    EXPECT_EQ(none.factor, 0);
    EXPECT_EQ(none.outlets, 0);
}

// The scratch folder holds none of the files: each loader answers false and leaves its table
// empty.
TEST_F(CatalogueFiles, MissingFileLeavesTablesAndIsNotAnError) {
    EXPECT_FALSE(LoadBackPressureTable());
    EXPECT_FALSE(LoadValveTable());
    EXPECT_FALSE(theEngine.LoadInfoColl());
    EXPECT_FALSE(theEngine.LoadSupportStructures());
    EXPECT_FALSE(theEngine.LoadRackModels());
    EXPECT_FALSE(theEngine.LoadOsmosiTables());
    EXPECT_TRUE(g_arBackPressure.empty());
    EXPECT_TRUE(g_arValves.empty());
    EXPECT_TRUE(theEngine.m_arInfoColl.empty());
    // A lookup on the empty table still returns the zeroed record.
    EXPECT_EQ(GetBackPressureInfo(0).id, 0);

    // Once the file is there, the next load finds it.
    Write("collinfo.txt", "2;6;CL0206\n");
    EXPECT_TRUE(theEngine.LoadInfoColl());
    EXPECT_EQ(theEngine.m_arInfoColl.size(), 1u);
}

// Each case shows where reading stops: a line of only CR counts as empty, while a line holding a
// space counts as a row.
TEST_F(CatalogueFiles, ReadingStopsAtTheFirstEmptyLine) {
    struct Case {
        const char* content;
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"1;4;A\n\n2;6;B\n", 1},        // empty second line
        {"1;4;A\r\n\r\n2;6;B\r\n", 1},  // CR LF: a line of only CR is empty
        {"1;4;A\r\n\r", 1},             // a lone CR before the end
        {"\n1;4;A\n", 0},               // empty first line
        {"", 0},                        // empty file
        {"1;4;A\n2;6;B", 2},            // no line end after the last row
        {"1;4;A\n \n2;6;B\n", 3},       // a blank line is a row
    };
    for (const Case& c : cases) {
        // Clearing is needed because LoadInfoColl appends to what the table already holds.
        theEngine.m_arInfoColl.clear();
        Write("collinfo.txt", c.content);
        EXPECT_TRUE(theEngine.LoadInfoColl());
        EXPECT_EQ(theEngine.m_arInfoColl.size(), c.rows) << c.content;
    }
    // The blank row reads as empty texts and zeros.
    EXPECT_EQ(theEngine.m_arInfoColl[1].modules, 0);
    EXPECT_EQ(theEngine.m_arInfoColl[1].nozzles, 0);
    EXPECT_EQ(theEngine.m_arInfoColl[1].code, "");
}

TEST_F(CatalogueFiles, ManifoldsKeepDuplicatesInFileOrder) {
    // 65544 is 65536 + 8, so nozzles keeps 8. The code " CL0308 " keeps its spaces, unlike the
    // structure and rack codes.
    Write("collinfo.txt", "2;6;CL0206\n2;6;CL0206B\n3;65544; CL0308 \n");
    // The entry pushed beforehand stays at index 0, so the file's rows land at indices 1 to 3.
    theEngine.m_arInfoColl.push_back({9, 9, "OLD"});
    ASSERT_TRUE(theEngine.LoadInfoColl());
    ASSERT_EQ(theEngine.m_arInfoColl.size(), 4u) << "the manifold loader appends";
    EXPECT_EQ(theEngine.m_arInfoColl[1].code, "CL0206");
    EXPECT_EQ(theEngine.m_arInfoColl[2].code, "CL0206B");
    EXPECT_EQ(theEngine.m_arInfoColl[3].nozzles, 8);
    EXPECT_EQ(theEngine.m_arInfoColl[3].code, " CL0308 ") << "not a trimmed field";
}

TEST_F(CatalogueFiles, SupportStructuresColumnOrder) {
    // Columns are code;spare;height;length;width;weight. The code is trimmed, and "5,8" stops at
    // the comma and reads 5.
    Write("structurepanel.csv", " SP0900600 ;7;600;900;40;5,8\r\nSP2;0;1;2;3;4.25\r\n");
    // This entry is gone after the load, because the structure loader replaces its table rather
    // than appending to it.
    theEngine.m_arSupportStructures.push_back({});
    ASSERT_TRUE(theEngine.LoadSupportStructures());
    ASSERT_EQ(theEngine.m_arSupportStructures.size(), 2u) << "the loader empties the table first";
    const VibraluneSupportStructure& s = theEngine.m_arSupportStructures[0];
    EXPECT_EQ(s.code, "SP0900600");
    EXPECT_EQ(s.spare, 7);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.length, 900);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.weight, 5) << "a decimal comma is read only in DimOsmosi.csv";
    EXPECT_EQ(theEngine.m_arSupportStructures[1].weight, 4.25);
}

TEST_F(CatalogueFiles, RackModelsAndStepDigitCarryOver) {
    // Columns are model;step;text3;width;text5;height;nozzles;maxFlow;kind. The step digit follows
    // the step: 5 gives "1", 2.5 gives "3", 4 gives "2" and 6 gives "0", while 3 keeps the
    // previous row's digit.
    Write("RackRivalume.csv",
          "R3FIRST;3;t3;600;t5;900;12.7;4000;1\r\n"
          " RVD50 ;5;DIRECT;1200;STD;900;24;12000;2\r\n"
          "R3;3;;;;;;;\r\n"
          "R25;2.5\r\n"
          "R4;4\r\n"
          "R6;6\r\n"
          "R5,5;5,5\r\n");
    ASSERT_TRUE(theEngine.LoadRackModels());
    const auto& r = theEngine.m_arRackModels;
    ASSERT_EQ(r.size(), 7u);
    // The first row has step 3 and no earlier digit to inherit, so its digit is empty.
    EXPECT_EQ(r[0].stepDigit, "") << "no digit before the first known step";
    // 12.7 in the nozzles column is read as an integer, so it becomes 12.
    EXPECT_EQ(r[0].nozzles, 12) << "nozzles are read as an integer";
    EXPECT_EQ(r[1].model, "RVD50");
    EXPECT_EQ(r[1].step, 5);
    EXPECT_EQ(r[1].stepDigit, "1");
    EXPECT_EQ(r[1].text3, "DIRECT");
    EXPECT_EQ(r[1].width, 1200);
    EXPECT_EQ(r[1].text5, "STD");
    EXPECT_EQ(r[1].height, 900);
    EXPECT_EQ(r[1].nozzles, 24);
    EXPECT_EQ(r[1].maxFlow, 12000);
    EXPECT_EQ(r[1].kind, 2);
    EXPECT_EQ(r[2].stepDigit, "1") << "step 3 keeps the previous row's digit";
    EXPECT_EQ(r[3].stepDigit, "3");
    EXPECT_EQ(r[4].stepDigit, "2");
    EXPECT_EQ(r[5].stepDigit, "0");
    EXPECT_EQ(r[6].step, 5);
    // The step "5,5" reads as 5, so it takes step 5's digit.
    EXPECT_EQ(r[6].stepDigit, "1") << "5,5 reads as 5";
}

TEST_F(CatalogueFiles, ValveColumns) {
    // 16 columns, mapped in order to type, kv, code, text4, value5, value6, size, text8, value9 to
    // value11, range, text13, text14 and the two connection kits. An embedded quote in "1/2\"" is
    // kept as text.
    Write("valve.csv",
          "1;1.6;VS2015E;2-way;0.5;0.75;DN15;1/2\";1;2;3;1-25 kg/h;LOW;X;SK15A;SK15B\r\n"
          "4;6.3;VS2032M\r\n");
    ASSERT_TRUE(LoadValveTable());
    ASSERT_EQ(g_arValves.size(), 2u);
    const valfinfo& v = g_arValves[0];
    EXPECT_EQ(v.type, 1);
    EXPECT_EQ(v.kv, 1.6);
    EXPECT_EQ(v.code, "VS2015E");
    EXPECT_EQ(v.text4, "2-way");
    EXPECT_EQ(v.value5, 0.5);
    EXPECT_EQ(v.value6, 0.75);
    EXPECT_EQ(v.size, "DN15");
    EXPECT_EQ(v.text8, "1/2\"");
    EXPECT_EQ(v.value9, 1);
    EXPECT_EQ(v.value10, 2);
    EXPECT_EQ(v.value11, 3);
    EXPECT_EQ(v.range, "1-25 kg/h");
    EXPECT_EQ(v.text13, "LOW");
    EXPECT_EQ(v.text14, "X");
    EXPECT_EQ(v.connectionKit, "SK15A");
    EXPECT_EQ(v.connectionKit2, "SK15B");
    // The three-field row leaves every later text empty.
    EXPECT_EQ(g_arValves[1].size, "");
    EXPECT_EQ(g_arValves[1].connectionKit2, "");
}

TEST_F(CatalogueFiles, OsmosisComponentsAndSystems) {
    const std::string longName(40, 'N');
    // Components are name;width;height;depth;weight;supply;power, and this file reads decimal
    // commas, so "0,37" gives 0.37. The name and supply are trimmed. A 40-character name is cut to
    // 31 characters and the supply to 15, giving "a supply text t".
    Write("DimOsmosi.csv", std::string(kDimHeader) +
                               " ROP1 ;400;620;300;28; 230V 1ph 50Hz ;0,37\r\n"
                               "TANK;450;900;450;14;;1,5\r\n"
                               "TANK;451;901;451;15;;2,5\r\n" +
                               longName + ";1;2;3;4;a supply text that is too long;7\r\n");
    // " RO_1 " is trimmed. RO_2 appears twice, and the second row, with range 40..80, replaces the
    // first. An item code with no component, such as UNKNOWN, is still stored.
    Write("OsmosiInversa.csv", std::string(kSysHeader) + SystemRow(" RO_1 ", "ROP1", "TANK", "", 9999, 0, 20) +
                                   SystemRow("RO_2", "UNKNOWN", "", "TANK", 3, 20, 40) +
                                   SystemRow("RO_2", "ROP1", "TANK", "TANK", 4, 40, 80));
    ASSERT_TRUE(theEngine.LoadOsmosiTables());

    // The three distinct names are ROP1, TANK and the cut long name; the second TANK row
    // overwrites the first.
    ASSERT_EQ(theEngine.m_mapOsmosiDimensions.size(), 3u);
    const DimensioniOsmosiInversa unit = theEngine.GetOsmosiDimensions("ROP1");
    EXPECT_STREQ(unit.name, "ROP1");
    EXPECT_EQ(unit.width, 400);
    EXPECT_EQ(unit.height, 620);
    EXPECT_EQ(unit.depth, 300);
    EXPECT_EQ(unit.weight, 28);
    EXPECT_STREQ(unit.supply, "230V 1ph 50Hz");
    EXPECT_EQ(unit.power, 0.37);
    EXPECT_EQ(theEngine.GetOsmosiDimensions("TANK").power, 2.5) << "the later row of a name wins";
    const DimensioniOsmosiInversa cut = theEngine.GetOsmosiDimensions(longName.substr(0, 31));
    EXPECT_EQ(std::strlen(cut.name), 31u) << "an over-long name is cut to the field";
    EXPECT_STREQ(cut.supply, "a supply text t");
    // Names are matched case-sensitively; a miss returns a zeroed record.
    const DimensioniOsmosiInversa missing = theEngine.GetOsmosiDimensions("rop1");
    EXPECT_STREQ(missing.name, "");
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.power, 0);

    ASSERT_EQ(theEngine.m_mapOsmosiSystems.size(), 2u);
    // dims[0..2] are filled from the component table for the unit, tank 1 and tank 2 codes. TANK
    // resolves to its later row, hence depth 451.
    const SistemaOsmosiInversa& ro1 = theEngine.m_mapOsmosiSystems.at("RO_1");
    EXPECT_STREQ(ro1.name, "RO_1");
    EXPECT_STREQ(ro1.items[0].code, "ROP1");
    EXPECT_STREQ(ro1.items[1].code, "TANK");
    EXPECT_STREQ(ro1.items[2].code, "");
    EXPECT_STREQ(ro1.items[3].code, "G1");
    EXPECT_EQ(ro1.items[4].qty, 9999);
    EXPECT_EQ(ro1.items[6].qty, 3);
    EXPECT_STREQ(ro1.items[8].code, "UV1");
    // The load leaves every item price at 0.
    for (const auto& item : ro1.items) EXPECT_EQ(item.price, 0);
    EXPECT_EQ(ro1.minCapacity, 0);
    EXPECT_EQ(ro1.maxCapacity, 20);
    EXPECT_EQ(ro1.dims[0].width, 400);
    EXPECT_STREQ(ro1.dims[0].supply, "230V 1ph 50Hz");
    EXPECT_EQ(ro1.dims[0].power, 0.37);
    EXPECT_EQ(ro1.dims[1].depth, 451);
    EXPECT_EQ(ro1.dims[2].width, 0) << "no tank 2";

    const SistemaOsmosiInversa& ro2 = theEngine.m_mapOsmosiSystems.at("RO_2");
    EXPECT_EQ(ro2.minCapacity, 40) << "the later row of a name wins";
    // RO_2's surviving row names TANK as tank 2, so dims[2] takes the later TANK row, whose weight
    // is 15.
    EXPECT_EQ(ro2.dims[2].weight, 15);
}

TEST_F(CatalogueFiles, OsmosisFilesMissingOrShort) {
    // No components file: false, systems untouched.
    theEngine.m_mapOsmosiSystems["KEEP"] = SistemaOsmosiInversa();
    Write("OsmosiInversa.csv", std::string(kSysHeader) + SystemRow("RO_1", "", "", "", 1, 0, 20));
    // DimOsmosi.csv is read first. Without it the call returns false before the systems map is
    // touched, so KEEP survives.
    EXPECT_FALSE(theEngine.LoadOsmosiTables());
    EXPECT_EQ(theEngine.m_mapOsmosiSystems.count("KEEP"), 1u);

    // Components there, systems missing: false, components loaded.
    fs::remove("OsmosiInversa.csv");
    Write("DimOsmosi.csv", std::string(kDimHeader) + "ROP1;1;2;3;4;;5\r\n");
    // Without OsmosiInversa.csv the call still returns false, but the components are loaded and
    // the systems map ends empty, so KEEP is gone.
    EXPECT_FALSE(theEngine.LoadOsmosiTables());
    EXPECT_EQ(theEngine.m_mapOsmosiDimensions.size(), 1u);
    EXPECT_TRUE(theEngine.m_mapOsmosiSystems.empty());

    // The header is skipped whatever it holds; an empty second line ends both files.
    Write("DimOsmosi.csv", "ROP9;1;1;1;1;;1\n\nROP1;1;2;3;4;;5\n");
    Write("OsmosiInversa.csv", std::string(kSysHeader) + "\r\n" + SystemRow("RO_1", "", "", "", 1, 0, 20));
    EXPECT_TRUE(theEngine.LoadOsmosiTables());
    EXPECT_TRUE(theEngine.m_mapOsmosiDimensions.empty());
    EXPECT_TRUE(theEngine.m_mapOsmosiSystems.empty());

    // A header alone.
    Write("DimOsmosi.csv", kDimHeader);
    Write("OsmosiInversa.csv", kSysHeader);
    EXPECT_TRUE(theEngine.LoadOsmosiTables());
    EXPECT_TRUE(theEngine.m_mapOsmosiSystems.empty());
}

TEST_F(CatalogueFiles, LongLinesAndBinaryBytesLoad) {
    // 4096 bytes covering every byte value, with '\n' swapped for 'x' so the line stays whole; it
    // therefore includes NUL and CR bytes.
    std::string binary = "12;";
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i % 256 == '\n' ? 'x' : i % 256);
    binary += "\n";
    // A 2,000,000-character code is kept whole, so manifold codes have no length cap.
    const std::string longLine = "5;" + std::string(3000000, '7') + ";" + std::string(2000000, 'C') + "\n";
    Write("collinfo.txt", binary + longLine + "1;2;END\n");
    ASSERT_TRUE(theEngine.LoadInfoColl());
    ASSERT_EQ(theEngine.m_arInfoColl.size(), 3u);
    EXPECT_EQ(theEngine.m_arInfoColl[1].modules, 5);
    EXPECT_EQ(theEngine.m_arInfoColl[1].code.size(), 2000000u);
    EXPECT_EQ(theEngine.m_arInfoColl[2].code, "END");

    Write("DimOsmosi.csv", "hdr\n" + std::string(100000, 'N') + ";1;2;3;4;" + std::string(5000, '\x01') + ";9\n");
    // The 100000-character system name is cut to 29 characters. The binary line becomes a second
    // system, so there are two. The component name is cut to 31 characters but the item code to
    // 29, so the two never match.
    Write("OsmosiInversa.csv", "hdr\n" + std::string(100000, 'S') + ";" + std::string(100000, 'N') + ";1\n" + binary);
    ASSERT_TRUE(theEngine.LoadOsmosiTables());
    EXPECT_EQ(theEngine.m_mapOsmosiDimensions.size(), 1u);
    EXPECT_EQ(theEngine.m_mapOsmosiSystems.size(), 2u);
    const SistemaOsmosiInversa& cut = theEngine.m_mapOsmosiSystems.at(std::string(29, 'S'));
    EXPECT_EQ(std::strlen(cut.items[0].code), 29u);
    // The 29-character item code differs from the 31-character component name, so no dimensions
    // are found.
    EXPECT_EQ(cut.dims[0].width, 0) << "the cut code names no component";
}

TEST_F(CatalogueFiles, SelectOsmosiSystemRanges) {
    Write("DimOsmosi.csv", kDimHeader);
    // Ranges are RO_1 0..20, RO_2 20..40 and RO_4 40..80. ROX is inverted (500..10), ZZ has no
    // ZZ_n sibling, and N.A. is a real row.
    Write("OsmosiInversa.csv",
          std::string(kSysHeader) + SystemRow("RO_1", "U1", "", "", 9999, 0, 20) +
              SystemRow("RO_2", "U2", "", "", 2000, 20, 40) + SystemRow("RO_4", "U4", "", "", 5, 40, 80) +
              SystemRow("ROX", "UX", "", "", 1001, 500, 10) + SystemRow("ZZ", "UZ", "", "", 1500, 0, 10) +
              SystemRow("N.A.", "UN", "", "", 1, 0, 100));
    ASSERT_TRUE(theEngine.LoadOsmosiTables());

    struct Case {
        const char* code;
        double demand;
        const char* name;  // expected system, "" for the empty record
        int hose;          // quantity of humidifier hose 1
    };
    // Example: RO_1 at 20.5 exceeds RO_1's maximum of 20, so the family search tries ranges with
    // min < demand <= max. RO_2 matches because 20 < 20.5 <= 40, and its hose 1 quantity becomes
    // the passed length, 7.
    const std::vector<Case> cases = {
        {"RO_1", 20, "RO_1", 9999},  // own maximum inclusive: returned as stored
        {"RO_1", -5, "RO_1", 9999},  // own minimum not tested
        {"RO_1", 20.5, "RO_2", 7},   // range search; hose replaced by the length
        {"RO_3", 20, "RO_1", 7},     // no RO_3: 20 is above RO_1's min 0, at its max
        {"RO_2", 0, "RO_2", 2000},   // exact system, below its max
        {"RO_4", 80, "RO_4", 5},     // exact, at its max
        {"RO_4", 80.1, "RO_4", 5},   // no range fits: the last found range (RO_4)
        {"RO_9", 40, "RO_2", 7},     // unknown code of the family: its range
        {"RO_9", 0, "RO_4", 5},      // 0 is not above RO_1's minimum 0: last found
        {"ROX", 5, "ROX", 1001},     // exact, inverted range, demand below max
        {"ROX", 30, "RO_2", 7},      // exact exceeded: the family's ranges
        {"ZZ", 11, "ZZ", 7},         // exact exceeded, no ZZ_n system: itself, hose replaced
        {"Q", 1, "", 0},             // nothing found
        {"", 1, "", 0},              // placeholder
        {"N.A.", 1, "", 0},          // placeholder, even though a system has the name
        {"CONTACT TAVEX", 1, "", 0},
        {"n.a.", 1, "", 0},  // not a placeholder, but nothing found
    };
    for (const Case& c : cases) {
        // 7 is the length that replaces hose 1's quantity whenever the choice did not come from an
        // exact match within its own maximum.
        const SistemaOsmosiInversa s = theEngine.SelectOsmosiSystem(c.code, c.demand, 7);
        EXPECT_STREQ(s.name, c.name) << c.code << " at " << c.demand;
        EXPECT_EQ(s.items[SistemaOsmosiInversa::kHumidifierHose1].qty, c.hose) << c.code << " at " << c.demand;
    }
    // The selection returns a copy, so rewriting the hose quantity never reaches the stored table.
    EXPECT_EQ(theEngine.m_mapOsmosiSystems.at("RO_2").items[4].qty, 2000) << "the table is not changed";
}

TEST(SteamResultRecord, CopyCopiesEveryField) {
    // A default-built set is all empty texts and zeros.
    SistemaOsmosiInversa set;
    EXPECT_STREQ(set.name, "");
    EXPECT_EQ(set.items[8].qty, 0);
    EXPECT_EQ(set.maxCapacity, 0);
    CopyFixed(set.name, "RO_3");
    CopyFixed(set.items[0].code, "ROP0080");
    set.items[0].qty = 1;
    set.items[0].price = 3120.5;
    set.items[8].price = 390;
    CopyFixed(set.dims[2].supply, "400V");
    set.dims[2].power = 2.2;
    set.minCapacity = 40;
    set.maxCapacity = 80;
    SistemaOsmosiInversa setCopy;
    setCopy = set;
    // memcmp covers the whole object, padding included, so assignment must reproduce every byte.
    EXPECT_EQ(std::memcmp(&setCopy, &set, sizeof set), 0);

    QVENModels model;
    model.Clear();
    EXPECT_STREQ(model.osmosi.name, "");
    CopyFixed(model.code, "QVD-EB1234");
    model.weighttotal = 12.5;
    // The eight descriptions are filled with 511 distinct letters each, so any truncation or
    // mix-up in the copies shows.
    for (int i = 0; i < 8; ++i) CopyFixed(model.description[i], std::string(511, static_cast<char>('a' + i)));
    model.osmosi = set;
    std::vector<QVENModels> results;
    results.push_back(model);
    // Growing from 1 to 20 elements reallocates, so the stored record is copied into new storage
    // before being read back.
    results.resize(20);  // growing the array copies the stored records
    QVENModels out;
    out = results[0];
    EXPECT_STREQ(out.code, "QVD-EB1234");
    EXPECT_EQ(out.weighttotal, 12.5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(FixedText(out.description[i]), std::string(511, static_cast<char>('a' + i)));
    EXPECT_STREQ(out.osmosi.name, "RO_3");
    EXPECT_EQ(out.osmosi.items[0].price, 3120.5);
    EXPECT_EQ(out.osmosi.items[8].price, 390);
    EXPECT_EQ(out.osmosi.dims[2].power, 2.2);
    EXPECT_EQ(std::memcmp(&out.osmosi, &set, sizeof set), 0);

    // Resetting the copy's set zeroes only out, which shows it owns its own storage apart from
    // results[0].
    out.osmosi.Reset();
    EXPECT_STREQ(out.osmosi.name, "");
    EXPECT_STREQ(out.osmosi.items[0].code, "");
    EXPECT_EQ(out.osmosi.items[0].price, 0);
    EXPECT_EQ(out.osmosi.maxCapacity, 0);
    EXPECT_STREQ(results[0].osmosi.name, "RO_3") << "a copy is independent";
}
