// Distributor JSON calculation: the response text, a realistic request
// checked field by field, valves, prices and the sample catalogue.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "distributor_json_support.h"
#include "engine/core/gas.h"
#include "engine/core/globals.h"
#include "engine/distributor/distributor.h"

namespace {

using qven_test::Members;
using qven_test::OneItem;
using qven_test::QvenJsonTest;
using qven_test::Solutions;

rapidjson::Document ParseResponse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << text.substr(0, 200);
    return doc;
}

std::string Str(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

TEST_F(QvenJsonTest, EmptyRequestShapes) {
    std::string response;
    EXPECT_EQ(Compute("{\"inputdata\":[]}", response, 64), 0);
    EXPECT_EQ(response, "{\"results\":[]}");
    for (std::size_t i = response.size(); i < 64; ++i) EXPECT_EQ(buffer_[i], '\0') << i;

    // An empty element counts but writes no group.
    EXPECT_EQ(Compute("{\"inputdata\":[{},{}]}", response), 2);
    EXPECT_EQ(response, "{\"results\":[]}");

    // An item whose search finds nothing writes an empty solution object.
    EXPECT_EQ(Compute(OneItem(Members("\"length\":100")), response), 1);
    EXPECT_EQ(response, "{\"results\":[{\"group1\":[{}]}]}");
    // 200 kg/h fits no first-kind vertical model of the 600 x 900 chamber:
    // no candidate is made, so the inlet air without an absorption distance
    // (vapour pressure above the air's) needs none and is no error.
    EXPECT_EQ(Compute(OneItem(Members("\"steamload\":200,\"inrelhumidity\":5000")), response), 1);
    EXPECT_EQ(response, "{\"results\":[{\"group1\":[{}]}]}");
    // With a candidate the same inlet air ends the call.
    EXPECT_EQ(Compute(OneItem(Members("\"inrelhumidity\":5000")), response), -31);

    // Two members of one element: two groups with the same number.
    const std::string two =
        "{\"inputdata\":[{},{\"a\":{" + Members("\"length\":100") + "},\"b\":{" + Members("\"length\":100") + "}}]}";
    EXPECT_EQ(Compute(two, response), 2);
    EXPECT_EQ(response, "{\"results\":[{\"group2\":[{}]},{\"group2\":[{}]}]}");
}

// A 600 x 900 mm chamber, 3888 m3/h (2.0 m/s), 40 kg/h of atmospheric
// steam, first-kind vertical type, one depth per height.  Classes 0 and 1
// carry 40 kg/h in two tubes of 16 nozzles, 1.25 kg/h a nozzle, which is not
// below the limit; class 2 has three tubes (0.83 kg/h a nozzle); classes 3
// and 4 find no depth that fits.  So one candidate is assembled and it is
// all three picks.
TEST_F(QvenJsonTest, RealisticRequestFieldByField) {
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members()), response), 1);
    EXPECT_TRUE(qven_test::IsValidUtf8(response));
    const rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& solutions = Solutions(doc);
    ASSERT_EQ(solutions.MemberCount(), 1u);
    EXPECT_STREQ(solutions.MemberBegin()->name.GetString(), "solution1");
    const rapidjson::Value& s = solutions["solution1"];

    const rapidjson::Value& common = s["commoninfo"];
    EXPECT_EQ(Str(common["code"]), "QVFAACI0EU");
    EXPECT_EQ(common["depth"].GetDouble(), 447);
    EXPECT_EQ(common["height"].GetDouble(), 749);
    EXPECT_TRUE(common["qtymodel"].IsDouble());
    EXPECT_EQ(common["qtymodel"].GetDouble(), 1);
    EXPECT_TRUE(common["warning"].IsInt());
    EXPECT_EQ(common["warning"].GetInt(), 0);
    // Distributor 15.45 + inlet kit 1.37 + multipipe kit 2.4 (condensate
    // pipes are not weighed).
    EXPECT_DOUBLE_EQ(common["weighttotal"].GetDouble(), 19.22);
    EXPECT_EQ(common["resulttype"].GetInt(), 5);

    const rapidjson::Value& perf = s["performance"];
    EXPECT_EQ(perf["steamflow"].GetDouble(), 90);   // 3 tubes x 30 kg/h
    EXPECT_EQ(perf["tubenumbers"].GetDouble(), 3);  // int(447 / 76) - 2
    // Outlet 22.13 C at 108.2 % RH from the enthalpy balance, so w = 1:
    // class-2 curve 35.255 x e^2.5269 = 441.2, factor 1.625: 716.96 mm,
    // written as 10 x round(71.70 + 0.45).
    EXPECT_EQ(perf["absorptionlength"].GetDouble(), 720);
    // 3 tubes of 429 mm, 33 mm bore, insulated; Re 7653.
    EXPECT_DOUBLE_EQ(perf["condensate"].GetDouble(), 1.95);
    EXPECT_DOUBLE_EQ(perf["heatgain"].GetDouble(), 0.94);  // 1.95 x 2260 / (3888 x 1.2)
    // (40 / 100)^2 x 4.47 (class 2, row 0, column 0) = 0.7152.
    EXPECT_DOUBLE_EQ(perf["counterpressure"].GetDouble(), 0.72);
    EXPECT_DOUBLE_EQ(perf["bodybackpressure"].GetDouble(), 0.72);
    EXPECT_DOUBLE_EQ(perf["inletbackpressure"].GetDouble(), 0);  // row 1 has factor 0
    // (40 / 300)^2 x 45.48 = 0.8085; siphon 0.81 x 203.948 = 165.2.
    EXPECT_DOUBLE_EQ(perf["staticpressure"].GetDouble(), 0.81);
    EXPECT_EQ(perf["siphonHeight"].GetDouble(), 165);
    EXPECT_EQ(perf["waterload"].GetDouble(), 40);
    EXPECT_EQ(perf["airspeed"].GetDouble(), 2);
    EXPECT_EQ(perf["airmassflow"].GetDouble(), std::floor(CGas().GetDensity(20, 30, 1.013) * 3888 + 0.5));

    const rapidjson::Value& acc = s["accessories"];
    // Atmospheric steam, vertical type, 40 kg/h: kit 9.
    EXPECT_EQ(Str(acc["inletkit"]["code"]), g_strInletKitCodes[16]);
    EXPECT_EQ(acc["inletkit"]["diameter"].GetDouble(), 36.3);
    EXPECT_EQ(acc["inletkit"]["maxsteamflow"].GetDouble(), 250);
    EXPECT_EQ(acc["inletkit"]["qty"].GetDouble(), 1);
    EXPECT_EQ(Str(acc["valve"]["code"]), "");
    EXPECT_EQ(acc["valve"]["qty"].GetInt(), 0);
    EXPECT_EQ(Str(acc["dischargetube"]["code"]), "-");
    EXPECT_EQ(Str(acc["coverkit"]["code"]), "-");
    EXPECT_EQ(Str(acc["multipipekit"]["code"]), qven_catalogue::kMultipipeKitQVF);
    EXPECT_EQ(acc["multipipekit"]["qty"].GetInt(), 1);
    // P = (600 + 447) / 2 + 300 = 823.5 and H = 749: one 1.5 m pipe each,
    // no 2 m pipe, fast joints 0 - 2 + 0 + 1 + 1 = 0.
    EXPECT_EQ(Str(acc["condensatepipe15"]["code"]), qven_catalogue::kCondensatePipe15);
    EXPECT_EQ(acc["condensatepipe15"]["qty"].GetInt(), 2);
    EXPECT_EQ(acc["condensatepipe20"]["qty"].GetInt(), 0);
    EXPECT_EQ(acc["condensatefastjointpipe"]["qty"].GetInt(), 0);
    EXPECT_EQ(acc["seismickit"]["qty"].GetInt(), 0);
    EXPECT_EQ(Str(acc["steamhose40"]), qven_catalogue::kSteamHose40);
    EXPECT_EQ(Str(acc["steamhose80"]), qven_catalogue::kSteamHose80);

    const rapidjson::Value& prices = s["prices"];
    EXPECT_EQ(prices["humidifier"].GetDouble(), 903.9);
    EXPECT_EQ(prices["inletkit"].GetDouble(), 125.1);
    EXPECT_EQ(prices["condensatekit2"].GetDouble(), 118);
    EXPECT_EQ(prices["condensatepipe15"].GetDouble(), 29);  // 2 x 14.5
    EXPECT_EQ(prices["valve"].GetDouble(), 0);
    EXPECT_DOUBLE_EQ(prices["totalprice"].GetDouble(), 1176);
    // Member order of the solution and of the prices.
    std::vector<std::string> keys;
    for (const auto& m : s.GetObject()) keys.push_back(m.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"commoninfo", "performance", "accessories", "prices"}));
    EXPECT_STREQ((prices.MemberEnd() - 1)->name.GetString(), "totalprice");
    EXPECT_EQ(prices.MemberCount(), 22u);

    // The number forms of the writer.
    EXPECT_NE(response.find("\"qtymodel\":1.0,\"warning\":0,"), std::string::npos);
    EXPECT_NE(response.find("\"tubenumbers\":3.0,"), std::string::npos);
    EXPECT_NE(response.find("\"valve\":0.0,"), std::string::npos);

    // Without "getprices" 1 there is no price object.
    ASSERT_EQ(Compute(OneItem(Members("\"getprices\":0")), response), 1);
    EXPECT_EQ(response.find("\"prices\""), std::string::npos);
}

TEST_F(QvenJsonTest, ValveKvExamples) {
    struct Case {
        const char* overrides;
        const char* valve;
        double kv;
        double maxflow;
        double cv;
    };
    // 2 bar: critical flow, Kv = 100 / 10.8 / 3 = 3.086, / 1.16 = 2.66:
    // the 4.0 valve; its flow 4 x 10.8 x 3 x 1.16 = 150.336.
    // 0.5 bar: sub-critical, Kv = 100 / 13.9 / sqrt(2.25 - 1.002001) = 6.44,
    // / 1.16 = 5.55: the 10.0 valve; 10 x 13.9 x sqrt(1.25) x 1.16 = 180.27.
    const Case cases[] = {
        {"\"pressure\":2,\"steamload\":100,\"depth\":1200,\"height\":1200", "VS2025E", 4, 150.34, 4.62},
        {"\"pressure\":0.5,\"steamload\":100,\"depth\":1200,\"height\":1200", "VS2040E", 10, 180.27, 11.56},
        // Market 1 takes the pneumatic kind at the full Kv of 3.086.
        {"\"market\":1,\"pressure\":2,\"steamload\":100,\"depth\":1200,\"height\":1200", "VS2025P", 4, 129.6, 4.62},
        // Stainless accessories take the manual kind.
        {"\"accessoriesmaterial\":1,\"pressure\":2,\"steamload\":100,\"depth\":1200,\"height\":1200", "VS2032M", 6.3,
         236.78, 7.28},
    };
    for (const Case& c : cases) {
        std::string response;
        ASSERT_EQ(Compute(OneItem(Members(c.overrides)), response), 1) << c.overrides;
        const rapidjson::Document doc = ParseResponse(response);
        const rapidjson::Value& solutions = Solutions(doc);
        ASSERT_GE(solutions.MemberCount(), 1u) << c.overrides;
        for (const auto& sol : solutions.GetObject()) {
            const rapidjson::Value& v = sol.value["accessories"]["valve"];
            EXPECT_EQ(Str(v["code"]), c.valve) << c.overrides;
            EXPECT_EQ(v["qty"].GetInt(), 1);
            EXPECT_EQ(v["kw"].GetDouble(), c.kv) << c.overrides;
            EXPECT_DOUBLE_EQ(v["maxsteamflow"].GetDouble(), c.maxflow) << c.overrides;
            EXPECT_DOUBLE_EQ(v["cv"].GetDouble(), c.cv) << c.overrides;
            EXPECT_GT(sol.value["prices"]["totalprice"].GetDouble(), 0);
        }
    }
}

// The 2 1/2 inch valve carries a Windows-1252 size text: the response holds
// it in UTF-8, and its filter code (built with that text) is priced.
TEST_F(QvenJsonTest, CatalogueTextsAreWrittenInUtf8) {
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"pressure\":1,\"steamload\":450,\"depth\":1500,\"height\":1500,"
                                      "\"tubesorientation\":1")),
                      response),
              1);
    EXPECT_TRUE(qven_test::IsValidUtf8(response));
    const rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& s = Solutions(doc)["solution1"];
    const rapidjson::Value& acc = s["accessories"];
    EXPECT_EQ(Str(acc["valve"]["code"]), "VS2065E");
    EXPECT_EQ(Str(acc["valve"]["diameter"]), "2 \xC2\xBD");
    EXPECT_EQ(Str(acc["yfilterft"]["code"]),
              "QVYFTC2 \xC2\xBD"
              "01");
    EXPECT_GT(s["prices"]["yfilterft"].GetDouble(), 0);
    EXPECT_EQ(Str(acc["interceptvalve"]["code"]),
              "QVINV2 \xC2\xBD"
              "01");
    // 450 kg/h: kits 5 and 6 carry it and neither has a connection row for
    // this size, so the inlet kit is kit 6.
    EXPECT_EQ(Str(acc["inletkit"]["code"]), g_strInletKitCodes[10]);
    EXPECT_EQ(Str(acc["connectionwithvalve"]["code"]), "");
}

// Which types a realistic request gets, with priced solutions for each.
TEST_F(QvenJsonTest, EveryDistributorTypeGetsPricedSolutions) {
    const std::string air = "\"length\":3000,\"airvolume\":6000,\"steamload\":30";
    const struct {
        const char* what;
        std::string overrides;
        const char* prefix;
        char classLetter;  // 0 = any
    } cases[] = {
        {"QV7", "\"tubesorientation\":0,\"depth\":900,\"height\":800," + air, "QV7", 0},
        {"QVF", "\"tubesorientation\":3,\"optimize\":0,\"depth\":1200,\"height\":1500," + air, "QVF", 0},
        {"QVD", "\"tubesorientation\":1,\"pressure\":1,\"depth\":1200,\"height\":700," + air, "QVD", 0},
        {"QVD Zento", "\"tubesorientation\":2,\"optimize\":0,\"depth\":700,\"height\":700," + air, "QVD",
         kHeaderClassLetters[5]},
        {"QVD market 1", "\"tubesorientation\":1,\"market\":1,\"depth\":1200,\"height\":700," + air, "QVD", 0},
    };
    for (const auto& c : cases) {
        std::string response;
        ASSERT_EQ(Compute(OneItem(Members(c.overrides)), response), 1) << c.what;
        const rapidjson::Document doc = ParseResponse(response);
        bool found = false;
        for (const auto& sol : Solutions(doc).GetObject()) {
            const std::string code = Str(sol.value["commoninfo"]["code"]);
            EXPECT_GT(sol.value["prices"]["totalprice"].GetDouble(), 0) << c.what << " " << code;
            if (code.rfind(c.prefix, 0) == 0 && (c.classLetter == 0 || code[5] == c.classLetter)) found = true;
        }
        EXPECT_TRUE(found) << c.what << ": " << response.substr(0, 300);
    }
}

// The compact type takes depths up to the chamber's outside market 1; its
// 698 mm limit holds in market 1 only.  Chamber 810 x 700 mm, assembly type
// 4 (vertical margin 70 mm): the second-kind vertical type has depths 447
// and 599 mm only, at most 50 kg/h, so 60 kg/h leaves the compact type.
// Its start depth index is int(60 / 10 - 1) = 5 (800 mm, 7 tubes, 70 kg/h),
// in the heights 290 and 442 mm (8 and 16 nozzles a tube: 1.07 and 0.54
// kg/h a nozzle).  Both take up the whole headroom of the inlet air (w = 1):
// 3.5 x 32.15 x e^(1.15 x 2.9104) x 1.625 = 1484.57 mm, written 1490.  The
// lower one is cheaper, has the better score (0.0143 against 0.0109) and,
// of equal absorptions, comes first: one solution of result type 5.  The
// compact candidate leaves the working assembly type at 3, so the inlet kit
// (kit 10 for 60 kg/h) stays.
TEST_F(QvenJsonTest, CompactTypeBeyondItsMarketOneDepthLimit) {
    const std::string o =
        "\"tubesorientation\":2,\"assemblytype\":4,\"optimize\":0,\"depth\":810,\"height\":700,"
        "\"airvolume\":5000,\"steamload\":60";
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members(o)), response), 1);
    const rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& solutions = Solutions(doc);
    ASSERT_EQ(solutions.MemberCount(), 1u) << response.substr(0, 300);
    const rapidjson::Value& s = solutions["solution1"];
    EXPECT_EQ(Str(s["commoninfo"]["code"]), "QVDXRZA3EU");
    EXPECT_EQ(s["commoninfo"]["depth"].GetDouble(), 800);
    EXPECT_EQ(s["commoninfo"]["height"].GetDouble(), 290);
    EXPECT_EQ(s["commoninfo"]["resulttype"].GetInt(), 5);
    EXPECT_EQ(s["performance"]["tubenumbers"].GetDouble(), 7);
    EXPECT_EQ(s["performance"]["steamflow"].GetDouble(), 70);
    EXPECT_EQ(s["performance"]["absorptionlength"].GetDouble(), 1490);
    EXPECT_EQ(Str(s["accessories"]["inletkit"]["code"]), g_strInletKitCodes[18]);
    EXPECT_EQ(s["prices"]["humidifier"].GetDouble(), 823.5);

    // Market 1: no compact depth beyond 698 mm, so no candidate at all.
    ASSERT_EQ(Compute(OneItem(Members("\"market\":1," + o)), response), 1);
    EXPECT_EQ(response, "{\"results\":[{\"group1\":[{}]}]}");
}

// Realistic requests over a grid of chambers, types, markets, steam supplies
// and assembly types, with loads that every type can carry: every item gets
// priced solutions.
TEST_F(QvenJsonTest, SampleCatalogueCoversRealisticRequests) {
    int items = 0, withSolution = 0;
    std::string request = "{\"inputdata\":[";
    for (int orientation : {0, 1, 2, 3, 6})
        for (int market : {0, 1, 2})
            for (int assembly : {0, 3, 5})
                for (double pressure : {0.0, 1.0})
                    for (int size : {0, 1, 2}) {
                        const double depth = 800 + 900 * size, height = 900 + 900 * size;
                        const double load = 30 + 5 * size;  // within every type's range
                        char o[256];
                        std::snprintf(o, sizeof o,
                                      "\"tubesorientation\":%d,\"market\":%d,\"assemblytype\":%d,\"pressure\":%g,"
                                      "\"depth\":%g,\"height\":%g,\"steamload\":%g,\"airvolume\":%g,"
                                      "\"optimize\":0,\"length\":4000",
                                      orientation, market, assembly, pressure, depth, height, load,
                                      depth * height / 1e6 * 2.5 * 3600);
                        request += std::string(items ? "," : "") + "{\"i\":{" + Members(o) + "}}";
                        ++items;
                    }
    request += "]}";
    std::string response;
    ASSERT_EQ(Compute(request, response), items);
    const rapidjson::Document doc = ParseResponse(response);
    std::set<std::string> prefixes;
    for (rapidjson::SizeType g = 0; g < doc["results"].Size(); ++g) {
        const rapidjson::Value& solutions = Solutions(doc, g);
        if (solutions.MemberCount() > 0) ++withSolution;
        for (const auto& sol : solutions.GetObject()) {
            const std::string code = Str(sol.value["commoninfo"]["code"]);
            prefixes.insert(code.substr(0, 3) + (code[5] == kHeaderClassLetters[5] ? "Z" : ""));
            EXPECT_GT(sol.value["prices"]["totalprice"].GetDouble(), 0) << code;
        }
    }
    EXPECT_EQ(withSolution, items);
    EXPECT_EQ(prefixes, (std::set<std::string>{"QV7", "QVF", "QVD", "QVDZ"}));
}

TEST_F(QvenJsonTest, CatalogueCodesArePriced) {
    std::ifstream in(std::filesystem::path(QUORVEL_DATA_DIR) / "datapr-plain.csv", std::ios::binary);
    std::set<std::string> listed;
    std::string line;
    while (std::getline(in, line)) listed.insert(line.substr(0, line.find(';')));
    std::vector<std::string> codes = {
        qven_catalogue::kValveConnectionMarket1, qven_catalogue::kCondensatePipe15, qven_catalogue::kCondensatePipe20,
        qven_catalogue::kCondensateFastJoint,    qven_catalogue::kDischargeTube,    qven_catalogue::kCoverKit,
        qven_catalogue::kMultipipeKitQVF,        qven_catalogue::kMultipipeKitQVD,  qven_catalogue::kAirProvingSwitch,
        qven_catalogue::kDrainTemperingKit,
    };
    for (const std::string& c : g_strInletKitCodes) codes.push_back(c);
    for (const auto& k : qven_catalogue::kSeismicKits) codes.push_back(k.code);
    for (const auto& k : qven_catalogue::kValveConnections) codes.push_back(k.code);
    for (const auto& row : qven_catalogue::kFilterMarket1)
        for (const char* c : row) codes.push_back(c);
    for (int g = 0; g < 2; ++g) {
        codes.push_back(qven_catalogue::kTJunction[g]);
        for (const char* c : qven_catalogue::kTwoTubeConnection[g]) codes.push_back(c);
        for (char letter = 'A'; letter <= 'L'; ++letter)
            codes.push_back(std::string(qven_catalogue::kCondensateTubePrefix[g]) + letter +
                            qven_catalogue::kCondensateTubeSuffix[g]);
    }
    // Every valve row and the priced filter items of its size.
    std::ifstream valves(std::filesystem::path(QUORVEL_DATA_DIR) / "valve.csv", std::ios::binary);
    int rows = 0;
    while (std::getline(valves, line) && !line.empty()) {
        std::vector<std::string> f;
        std::size_t p = 0;
        for (std::size_t s; (s = line.find(';', p)) != std::string::npos; p = s + 1) f.push_back(line.substr(p, s - p));
        f.push_back(line.substr(p));
        ASSERT_EQ(f.size(), 16u) << line;
        const std::string& size = f[6];
        for (const std::string& c : {f[2], f[14], f[15]}) codes.push_back(c);
        for (const char* prefix : {qven_catalogue::kFilterFtPrefix, qven_catalogue::kFilterFtStainlessPrefix,
                                   qven_catalogue::kFilterDropFtPrefix, qven_catalogue::kFilterDropFtStainlessPrefix})
            codes.push_back(prefix + size + qven_catalogue::kFilterSuffix);
        ++rows;
    }
    EXPECT_GE(rows, 14);

    // Every model code the search can make: QV7 depths A to L; QVF heights
    // A to E and QVD heights A to R (market 1 with assembly type 3: up to
    // 1055 mm deep and, QVD, 1206 mm high), depths A to R, classes 0 to 4
    // (market 1: 0 to 2); the compact type in depths S to Z and heights R, S.
    QVENRequestItem q;
    for (int market : {0, 1, 2})
        for (double pressure : {0.0, 1.0}) {
            q.market = market;
            q.pressure = pressure;
            q.insulation = 1;
            for (int j = 0; j < 12; ++j)
                for (int rows2 : {1, 2}) codes.push_back(ComposeDistributorCode(kTypeQV7, rows2, j, 0, 0, q));
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 2; ++i) codes.push_back(ComposeDistributorCode(kTypeQVDZento, 0, j, i, 5, q));
            for (int insulation : {0, 1})
                for (int w = 0; w < 8; ++w)
                    for (DistributorType t : {kTypeQVF, kTypeQVD})
                        for (int c = 0; c < (market == 1 ? 3 : 5); ++c)
                            for (int j = (c >= 3 ? 1 : 0); j < 18; ++j)
                                for (int i = 0; i < (t == kTypeQVF ? 5 : 18); ++i) {
                                    if (market == 1 && w == 3 && (j > 4 || (t == kTypeQVD && i > 4))) continue;
                                    q.insulation = insulation;
                                    q.assemblytype = w;
                                    codes.push_back(ComposeDistributorCode(t, 0, j, i, c, q));
                                }
        }
    std::size_t missing = 0;
    for (const std::string& c : codes)
        if (!listed.count(c) && ++missing <= 20) ADD_FAILURE() << "not listed: " << c;
    EXPECT_EQ(missing, 0u);
}

TEST_F(QvenJsonTest, TotalPriceFollowsTheSentinelRule) {
    // A lone candidate whose distributor code is not listed (assembly type
    // 9): its price -2 makes the total -2, not a sum; the bracket variant
    // shows it as the best fit.
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"steamload\":95,\"assemblytype\":9")), response), 1);
    rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& s = Solutions(doc)["solution1"];
    EXPECT_EQ(Str(s["commoninfo"]["code"]), "QVFAAAI9EU");
    EXPECT_EQ(s["commoninfo"]["resulttype"].GetInt(), 3);
    EXPECT_EQ(s["prices"]["humidifier"].GetDouble(), -2);
    EXPECT_EQ(s["prices"]["totalprice"].GetDouble(), -2);
}

TEST_F(QvenJsonTest, NoPriceListGivesMinusThree) {
    // A folder with the catalogue tables but no price list.
    const quorvel_test::SampleCatalogueDir dir({.stem = "qven-noprice",
                                                .files = {"backpressure.csv", "valve.csv"},
                                                .withPriceList = false,
                                                .samplePassword = false,
                                                .resetJobTables = false,
                                                .resetGlobalPrices = true});

    // The lone candidate is written, every price -3 and the total -3.
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"steamload\":95")), response), 1);
    rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& prices = Solutions(doc)["solution1"]["prices"];
    for (const auto& p : prices.GetObject()) EXPECT_EQ(p.value.GetDouble(), -3) << p.name.GetString();
    // Three candidates, none priced: the choice is made all the same (here
    // one candidate is all three picks, as with the list), priced -3.
    ASSERT_EQ(Compute(OneItem(Members()), response), 1);
    doc = ParseResponse(response);
    const rapidjson::Value& solutions = Solutions(doc);
    ASSERT_EQ(solutions.MemberCount(), 1u);
    EXPECT_EQ(Str(solutions["solution1"]["commoninfo"]["code"]), "QVFAACI0EU");
    EXPECT_EQ(solutions["solution1"]["commoninfo"]["resulttype"].GetInt(), 5);
    EXPECT_EQ(solutions["solution1"]["prices"]["totalprice"].GetDouble(), -3);
}

// The code and resulttype of each solution of the first item, and whether
// every solution carries prices all -3.
struct Pick {
    std::string code;
    int resulttype;
    bool operator==(const Pick&) const = default;
};

std::vector<Pick> Picks(const std::string& response, bool& unpriced) {
    std::vector<Pick> picks;
    unpriced = true;
    const rapidjson::Document doc = ParseResponse(response);
    for (const auto& s : Solutions(doc).GetObject()) {
        picks.push_back({Str(s.value["commoninfo"]["code"]), s.value["commoninfo"]["resulttype"].GetInt()});
        if (!s.value.HasMember("prices")) continue;
        for (const auto& p : s.value["prices"].GetObject())
            if (p.value.GetDouble() != -3) unpriced = false;
    }
    return picks;
}

// Without a price list the choice still picks: the short-absorption and
// best-fit picks as with the list, the cheapest pick the first candidate
// allowed (all totals are -3, and of equal totals the earlier wins).  The
// prices say that the list is missing; "getprices" 0 gives the same picks.
TEST_F(QvenJsonTest, NoPriceListStillChoosesSolutions) {
    struct Case {
        std::string request;
        std::vector<Pick> listed, unlisted;
    };
    const Case cases[] = {
        // Pressurised steam, 18 kg/h, QV7 in 1200 x 600 mm: one-tube depth
        // index 1 (510 mm, 20 kg/h) is the first candidate and also the
        // cheapest; depth index 5 is the shortest and the best fit.
        {"{\"inputdata\":[{\"input1\":{\"depth\":1200,\"height\":600,\"length\":5000,\"pressure\":2,"
         "\"airvolume\":3600,\"tubesorientation\":0,\"valveposition\":0,\"insulation\":1,\"assemblytype\":0,"
         "\"market\":0,\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60,"
         "\"steamload\":18,\"yfilter\":0,\"steamtrap\":0,\"accessoriesmaterial\":0,\"getprices\":1}}]}",
         {{"QV7BAAI0EU", 1}, {"QV7FAAI0EU", 2}, {"QV7FAAI0EU", 3}},
         {{"QV7BAAI0EU", 1}, {"QV7FAAI0EU", 2}, {"QV7FAAI0EU", 3}}},
        // QVD then QVD Zento in 1500 x 1500 mm, 40 kg/h: the cheapest is a
        // compact model; without prices the first candidate, QVD class 0 at
        // start depth index int(40 / 16.67 - 1) = 1 with 3 tubes, QVDBAAI0EU.
        {OneItem(Members("\"tubesorientation\":2,\"depth\":1500,\"height\":1500")),
         {{"QVDVRZA3EU", 1}, {"QVDBACI0EU", 2}, {"QVDDABI0EU", 3}},
         {{"QVDBAAI0EU", 1}, {"QVDBACI0EU", 2}, {"QVDDABI0EU", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        std::string response;
        bool unpriced = false;
        {
            const quorvel_test::SampleCatalogueDir dir({.stem = "qven-listed",
                                                        .files = {"backpressure.csv", "valve.csv"},
                                                        .resetJobTables = false,
                                                        .resetGlobalPrices = true});
            ASSERT_EQ(Compute(c.request, response), 1);
            EXPECT_EQ(Picks(response, unpriced), c.listed);
            EXPECT_FALSE(unpriced);
        }
        const quorvel_test::SampleCatalogueDir dir({.stem = "qven-unlisted",
                                                    .files = {"backpressure.csv", "valve.csv"},
                                                    .withPriceList = false,
                                                    .samplePassword = false,
                                                    .resetJobTables = false,
                                                    .resetGlobalPrices = true});
        ASSERT_EQ(Compute(c.request, response), 1);
        EXPECT_EQ(Picks(response, unpriced), c.unlisted);
        EXPECT_TRUE(unpriced);
        const std::string asked = "\"getprices\":1";
        std::string request = c.request;
        request.replace(request.find(asked), asked.size(), "\"getprices\":0");
        ASSERT_EQ(Compute(request, response), 1);
        EXPECT_EQ(Picks(response, unpriced), c.unlisted);
        EXPECT_EQ(response.find("\"prices\""), std::string::npos);
    }
}

// An article the list does not hold still takes its candidate out of the
// choice: without the compact model's price the cheapest pick moves on.
TEST_F(QvenJsonTest, UnlistedArticleStillDropsTheCandidate) {
    const quorvel_test::SampleCatalogueDir dir({.stem = "qven-unlisted-article",
                                                .files = {"backpressure.csv", "valve.csv"},
                                                .unlisted = "QVDVRZA3EU",
                                                .resetJobTables = false,
                                                .resetGlobalPrices = true});
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"tubesorientation\":2,\"depth\":1500,\"height\":1500")), response), 1);
    bool unpriced = false;
    const std::vector<Pick> picks = Picks(response, unpriced);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0].resulttype, 1);
    for (const Pick& p : picks) EXPECT_NE(p.code, "QVDVRZA3EU");
    EXPECT_EQ(response.find("-2"), std::string::npos);
}

TEST_F(QvenJsonTest, LoneCandidateIsShownAssembled) {
    // 95 kg/h: only class 0 with two tubes carries it (2.97 kg/h a nozzle,
    // score 0).  It is written as all three picks with its real items.
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"steamload\":95")), response), 1);
    rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& solutions = Solutions(doc);
    ASSERT_EQ(solutions.MemberCount(), 1u);
    const rapidjson::Value& s = solutions["solution1"];
    EXPECT_EQ(Str(s["commoninfo"]["code"]), "QVFAAAI0EU");
    EXPECT_EQ(s["commoninfo"]["resulttype"].GetInt(), 5);
    EXPECT_GT(s["commoninfo"]["weighttotal"].GetDouble(), 0);
    EXPECT_EQ(Str(s["accessories"]["multipipekit"]["code"]), qven_catalogue::kMultipipeKitQVF);
    EXPECT_GT(s["performance"]["condensate"].GetDouble(), 0);
    const double humidifier = s["prices"]["humidifier"].GetDouble();
    EXPECT_GT(humidifier, 0);
    EXPECT_DOUBLE_EQ(s["prices"]["totalprice"].GetDouble(), humidifier + s["prices"]["inletkit"].GetDouble() +
                                                                s["prices"]["condensatekit2"].GetDouble() +
                                                                s["prices"]["condensatepipe15"].GetDouble());
}

TEST_F(QvenJsonTest, BracketVariantShowsTheBestFitAlsoWhenCheapest) {
    // The realistic request with assembly type 5: its one assembled
    // candidate is cheapest and best fit at once.
    std::string response;
    ASSERT_EQ(Compute(OneItem(Members("\"assemblytype\":5")), response), 1);
    rapidjson::Document doc = ParseResponse(response);
    const rapidjson::Value& solutions = Solutions(doc);
    ASSERT_EQ(solutions.MemberCount(), 1u);
    const rapidjson::Value& s = solutions["solution1"];
    EXPECT_EQ(Str(s["commoninfo"]["code"]), "QVFAACI5EU");
    EXPECT_EQ(s["commoninfo"]["resulttype"].GetInt(), 3);
    // Bracket variants take no inlet kits and no 80 mm hose.
    EXPECT_EQ(Str(s["accessories"]["inletkit"]["code"]), "");
    EXPECT_EQ(s["accessories"]["inletkit"]["qty"].GetDouble(), 1);
    EXPECT_EQ(Str(s["accessories"]["steamhose80"]), "");
}

TEST_F(QvenJsonTest, WarningsOfTheAdditionalInletKits) {
    struct Case {
        const char* overrides;
        int warning;
    };
    const Case cases[] = {
        {"\"inletkittype1\":5", 20},                        // atmospheric: kits 1 to 8 do not fit
        {"\"inletkittype1\":16", 21},                       // 30 mm < 36.3 mm of kit 9
        {"\"inletkittype1\":10", 0},                        // 76 mm, 1200 kg/h
        {"\"inletkittype1\":16,\"inletkittype2\":16", 20},  // kit 2 (16 on a vertical type) wins
        {"\"inletkittype1\":15,\"inletkittype2\":13", 21},
    };
    for (const Case& c : cases) {
        std::string response;
        ASSERT_EQ(Compute(OneItem(Members(c.overrides)), response), 1) << c.overrides;
        rapidjson::Document doc = ParseResponse(response);
        EXPECT_EQ(Solutions(doc)["solution1"]["commoninfo"]["warning"].GetInt(), c.warning) << c.overrides;
    }
}

}  // namespace
