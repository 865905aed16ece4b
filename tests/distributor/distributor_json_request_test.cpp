// Distributor JSON calculation: request reading, every error number, the
// buffer rules and malformed requests from other programs.
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "distributor_json_support.h"

namespace {

using qven_test::Members;
using qven_test::OneItem;
using qven_test::QvenJsonTest;

struct ErrorCase {
    const char* what;
    std::string request;
    int expected;
};

TEST_F(QvenJsonTest, EveryErrorNumberHasItsRequest) {
    const std::vector<ErrorCase> cases = {
        {"inputdata is an object", "{\"inputdata\":{}}", -16},
        {"no inputdata", "{\"input\":[]}", -16},
        {"not JSON", "inputdata", -16},
        {"air volume missing (0)", OneItem(Members("\"airvolume\":0")), -31},
        {"air volume negative", OneItem(Members("\"airvolume\":-5")), -31},
        {"inlet below 0 C", OneItem(Members("\"intemperature\":-1")), -31},
        {"computed load, outlet RH 99", OneItem(Members("\"steamload\":0,\"outrelhumidity\":99")), -31},
        {"computed load, outlet drier", OneItem(Members("\"steamload\":0,\"outrelhumidity\":20")), -31},
        {"computed load, equal states", OneItem(Members("\"steamload\":0,\"outrelhumidity\":30")), -31},
        // A given load with an outlet drier than the inlet: the horizontal
        // absorption model has no finite distance for it.
        {"given load, outlet drier, horizontal", OneItem(Members("\"outrelhumidity\":10,\"tubesorientation\":0")), -31},
        {"load above 1440", OneItem(Members("\"steamload\":1500")), -1},
        {"horizontal, pressurised, 290 kg/h",
         OneItem(Members("\"tubesorientation\":0,\"pressure\":1,\"steamload\":290,\"depth\":2000")), -1},
        {"horizontal, pressure -0.5, 150 kg/h",
         OneItem(Members("\"tubesorientation\":0,\"pressure\":-0.5,\"steamload\":150")), -1},
        {"inlet kit type 2 with shape 1", OneItem(Members("\"inletkittype\":2,\"inletkitshape\":1")), -11},
        {"inlet kit type 2 with pressurised steam", OneItem(Members("\"inletkittype\":2,\"pressure\":1")), -11},
        {"additional kit 17", OneItem(Members("\"inletkittype1\":17")), -11},
        {"additional kit 5 on a horizontal pass", OneItem(Members("\"tubesorientation\":0,\"inletkittype1\":5")), -11},
        {"too narrow for the horizontal pass", OneItem(Members("\"tubesorientation\":6,\"depth\":370")), -2},
        {"too low for the two-tube pass",
         OneItem(Members("\"tubesorientation\":0,\"steamload\":30,\"depth\":600,\"height\":320")), -3},
        {"horizontal without insulation", OneItem(Members("\"tubesorientation\":4,\"insulation\":0")), -10},
        {"kit check before insulation", OneItem(Members("\"tubesorientation\":5,\"insulation\":0,\"inletkittype2\":3")),
         -11},
        {"one tube row only", OneItem(Members("\"tubesorientation\":0,\"steamload\":60,\"height\":500")), -12},
    };
    for (const ErrorCase& c : cases) {
        std::string response;
        EXPECT_EQ(Compute(c.request, response), c.expected) << c.what;
    }
}

TEST_F(QvenJsonTest, ChecksThatPassAsTheRulesSay) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        // Relative humidities are checked only when the load is computed.
        {"given load, outlet RH 120", OneItem(Members("\"steamload\":5,\"outrelhumidity\":120"))},
        {"given load, saturated inlet", OneItem(Members("\"inrelhumidity\":100,\"outrelhumidity\":100"))},
        {"given load, inlet RH 120", OneItem(Members("\"inrelhumidity\":120"))},
        // Check 3 takes -0.5 as atmospheric, but 90 kg/h is allowed.
        {"pressure -0.5, 90 kg/h", OneItem(Members("\"tubesorientation\":0,\"pressure\":-0.5,\"steamload\":90"))},
        // The vertical types accept insulation 0.
        {"vertical without insulation", OneItem(Members("\"tubesorientation\":1,\"insulation\":0"))},
        // Horizontal AD 445, vertical 450, compact 461: every pass passes.
        {"all four types", OneItem(Members("\"tubesorientation\":6,\"depth\":470,\"height\":800"))},
    };
    for (const auto& [what, request] : cases) {
        std::string response;
        EXPECT_EQ(Compute(request, response), 1) << what;
        EXPECT_NE(response.find("\"group1\""), std::string::npos) << what;
    }
    std::string response;
    EXPECT_EQ(Compute(OneItem(Members("\"steamload\":0,\"outrelhumidity\":120")), response), -31);

    // With a given load the vertical types read no outlet state: an outlet
    // drier than the inlet, or no outlet state at all, gives the same
    // response as the realistic one.
    std::string expected;
    ASSERT_EQ(Compute(OneItem(Members()), expected), 1);
    EXPECT_EQ(Compute(OneItem(Members("\"outrelhumidity\":10")), response), 1);
    EXPECT_EQ(response, expected);
    EXPECT_EQ(Compute(OneItem(Members("\"outtemperature\":0,\"outrelhumidity\":0")), response), 1);
    EXPECT_EQ(response, expected);
}

// Above the horizontal type's load limit neither horizontal pass runs: the
// two-tube pass makes no type-pass checks, and the next type's pass gives
// the number.  400 x 400 mm: the one-tube pass has AD 375 and AH 160 and
// passes; the two-tube pass (AH 120) would give -3; the vertical pass has
// AD 380, below 447.
TEST_F(QvenJsonTest, HorizontalTypeDoneSkipsTheTwoTubePass) {
    const std::string base =
        "\"depth\":400,\"height\":400,\"length\":5000,\"airvolume\":3600,\"insulation\":1,"
        "\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"atmospheric, 150 kg/h", "\"tubesorientation\":6,\"pressure\":0,\"steamload\":150," + base},
        {"pressurised, 300 kg/h", "\"tubesorientation\":5,\"pressure\":2,\"steamload\":300," + base},
    };
    for (const auto& [what, members] : cases) {
        std::string response;
        EXPECT_EQ(Compute(OneItem(members), response), -2) << what;
    }
}

// "getprices" asks for prices only with the integer 1; a value of any other
// kind asks for none and is no error, nor does it hide the request's own
// error number.
TEST_F(QvenJsonTest, GetPricesOfAnyKind) {
    std::string withoutPrices;
    ASSERT_EQ(Compute(OneItem(Members("\"getprices\":0")), withoutPrices), 1);
    ASSERT_EQ(withoutPrices.find("\"prices\""), std::string::npos);
    for (const char* value : {"true", "false", "1.0", "\"1\"", "null", "[1]", "{}", "1e300", "-1"}) {
        const std::string key = std::string("\"getprices\":") + value;
        std::string response;
        EXPECT_EQ(Compute(OneItem(Members(key)), response), 1) << value;
        EXPECT_EQ(response, withoutPrices) << value;
        EXPECT_EQ(Compute(OneItem(Members(key + ",\"airvolume\":0")), response), -31) << value;
        EXPECT_EQ(Compute(OneItem(Members(key + ",\"tubesorientation\":6,\"depth\":370")), response), -2) << value;
        // The other keys keep their kind checks.
        EXPECT_EQ(Compute(OneItem(Members(key + ",\"market\":1.0")), response), -16) << value;
    }
    std::string withPrices;
    ASSERT_EQ(Compute(OneItem(Members("\"getprices\":1")), withPrices), 1);
    EXPECT_NE(withPrices.find("\"prices\""), std::string::npos);
}

// An inlet vapour pressure above the air pressure (a given load, inlet RH
// above 100 % at 97 degC) still gives the horizontal type a finite
// absorption distance; the call goes on to the vertical pass, whose
// available height of 380 mm is below 598.
TEST_F(QvenJsonTest, InletVapourPressureAboveTheAirPressure) {
    const std::string request = OneItem(
        Members("\"tubesorientation\":6,\"depth\":2000,\"height\":400,\"pressure\":0,\"market\":1,"
                "\"intemperature\":97.41,\"inrelhumidity\":111.28,\"outtemperature\":6.31,\"outrelhumidity\":80,"
                "\"steamload\":25,\"optimize\":1,\"length\":20000"));
    std::string response;
    EXPECT_EQ(Compute(request, response), -3);
}

TEST_F(QvenJsonTest, AFailingLaterItemLeavesTheBufferUntouched) {
    const std::string request =
        "{\"inputdata\":[{\"a\":{" + Members() + "}},{\"b\":{" + Members("\"steamload\":1500") + "}}]}";
    std::vector<char> buffer(4096, 'q');
    EXPECT_EQ(COMPUTE_QVEN(request.c_str(), buffer.data(), static_cast<int>(buffer.size())), -1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(4096, 'q'));
}

TEST_F(QvenJsonTest, BufferRules) {
    const std::string request = OneItem(Members());
    std::string full;
    ASSERT_EQ(Compute(request, full), 1);
    const int needed = static_cast<int>(full.size()) + 1;

    // Exactly the text and its zero fit; one character less does not, and
    // the buffer keeps what it held.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 8, 'q');
    EXPECT_EQ(COMPUTE_QVEN(request.c_str(), buffer.data(), needed - 1), QVEN_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(buffer.size(), 'q'));
    EXPECT_EQ(COMPUTE_QVEN(request.c_str(), buffer.data(), needed), 1);
    EXPECT_EQ(std::string(buffer.data()), full);
    EXPECT_EQ(buffer[static_cast<std::size_t>(needed)], 'q') << "nothing past the capacity is written";

    // Capacity 1 holds only the zero, which no response fits into.
    char one = 'q';
    EXPECT_EQ(COMPUTE_QVEN("{\"inputdata\":[]}", &one, 1), QVEN_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(one, 'q');
    // Capacities below 1 and null pointers.
    EXPECT_EQ(COMPUTE_QVEN("{\"inputdata\":[]}", &one, 0), QVEN_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(COMPUTE_QVEN("{\"inputdata\":[]}", &one, -5), QVEN_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(one, 'q');
    EXPECT_EQ(COMPUTE_QVEN("{\"inputdata\":[]}", nullptr, 100), QVEN_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(COMPUTE_QVEN(nullptr, &one, 1), -16);
    EXPECT_EQ(one, 'q');
}

TEST_F(QvenJsonTest, MalformedRequestsAreRejected) {
    const std::string deepOpen(100000, '[');
    const std::string deepClosed = deepOpen + std::string(100000, ']');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"null", "null"},
        {"array root", "[]"},
        {"truncated", "{\"inputdata\":[{\"input1\":{\"depth\":6"},
        {"inputdata is a number", "{\"inputdata\":1}"},
        {"element is a number", "{\"inputdata\":[1]}"},
        {"element is an array", "{\"inputdata\":[[]]}"},
        {"element is a text", "{\"inputdata\":[\"x\"]}"},
        {"item is a number", "{\"inputdata\":[{\"input1\":5}]}"},
        {"item is null", "{\"inputdata\":[{\"input1\":null}]}"},
        {"integer key with a fraction", OneItem(Members("\"market\":1.5"))},
        {"integer key written 1.0", OneItem(Members("\"tubesorientation\":1.0"))},
        {"integer key true", OneItem(Members("\"insulation\":true"))},
        {"integer key as text", OneItem(Members("\"assemblytype\":\"3\""))},
        {"integer key 1e300", OneItem(Members("\"inletkittype1\":1e300"))},
        {"integer key beyond 32 bits", OneItem(Members("\"humidifierproducer\":3000000000"))},
        {"flag as text", OneItem(Members("\"optimize\":\"1\""))},
        {"number key as text", OneItem(Members("\"depth\":\"600\""))},
        {"number key null", OneItem(Members("\"airvolume\":null"))},
        {"number key object", OneItem(Members("\"steamload\":{}"))},
        {"number beyond double", OneItem(Members("\"depth\":1e400"))},
        {"deep nesting, unclosed", "{\"inputdata\":" + deepOpen},
        {"deep nesting as element", "{\"inputdata\":[" + deepClosed + "]}"},
        {"second element bad", "{\"inputdata\":[{\"a\":{" + Members() + "}},7]}"},
    };
    for (const auto& [what, request] : cases) {
        std::string response;
        EXPECT_EQ(Compute(request, response), -16) << what;
    }
    // Deep nesting under a key the calculation does not know is read
    // without recursion and ignored.
    std::string response;
    EXPECT_EQ(Compute(OneItem(Members("\"extra\":" + deepClosed)), response), 1);
}

// Requests with extreme values: whatever they give, no crash, no hang, and
// a success is valid JSON in UTF-8 without non-finite numbers.
TEST_F(QvenJsonTest, ExtremeValuesGiveAnErrorOrValidJson) {
    const std::vector<std::string> overrides = {
        "\"depth\":1e300",
        "\"height\":1e300,\"depth\":1e300",
        "\"airvolume\":1e300",
        "\"airvolume\":1e-300",
        "\"length\":-1e300",
        "\"steamload\":1e-300",
        "\"intemperature\":1e300",
        "\"intemperature\":99.9,\"outtemperature\":99.9",
        "\"outtemperature\":1e300",
        "\"inrelhumidity\":99.999999",
        "\"outrelhumidity\":1e300",
        "\"pressure\":1e-300,\"tubesorientation\":1",
        "\"pressure\":0.0005,\"tubesorientation\":1",
        "\"pressure\":1e300,\"tubesorientation\":1",
        "\"humidifierdistance\":1e300",
        "\"accessoriesmaterial\":-1e300",
        "\"tubesorientation\":-2147483648,\"depth\":3100,\"height\":3200",
        "\"tubesorientation\":2147483647,\"optimize\":0,\"depth\":3100,\"height\":3200",
        "\"assemblytype\":-2147483648",
        "\"assemblytype\":2147483647",
        "\"market\":-7,\"inletkittype1\":-4,\"inletkittype2\":-2147483648",
        "\"market\":1,\"seismickit\":-1,\"height\":3200",
        "\"humidifierproducer\":-2147483648",
        "\"tubesorientation\":0,\"optimize\":1,\"depth\":1e300,\"steamload\":20",
        "\"tubesorientation\":0,\"optimize\":1,\"pressure\":-1,\"depth\":3000,\"steamload\":30",
    };
    for (const std::string& o : overrides) {
        std::string response;
        const int rc = Compute(OneItem(Members(o)), response);
        if (rc < 0) continue;
        EXPECT_EQ(rc, 1) << o;
        rapidjson::Document doc;
        doc.Parse(response.c_str());
        EXPECT_FALSE(doc.HasParseError()) << o;
        EXPECT_TRUE(qven_test::IsValidUtf8(response)) << o;
        EXPECT_EQ(response.find("NaN"), std::string::npos) << o;
        EXPECT_EQ(response.find("Infinity"), std::string::npos) << o;
    }
}

}  // namespace
