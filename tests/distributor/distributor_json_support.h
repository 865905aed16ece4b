// Helpers of the distributor JSON tests: the sample catalogue as the current
// directory, request building and response checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "quorvel.h"
#include "support/sample_catalogue.h"

namespace qven_test {

// Runs every test in the sample catalogue folder with its price password.
class QvenJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(QUORVEL_DATA_DIR);
        quorvel_test::UseSamplePassword();
    }

    // Calls the exported function; the response is the text up to the first
    // zero (empty on failure).
    int Compute(const std::string& request, std::string& response, int capacity = 1 << 21) {
        buffer_.assign(static_cast<std::size_t>(capacity), '\x7f');
        const int rc = COMPUTE_QVEN(request.c_str(), buffer_.data(), capacity);
        response = rc >= 0 ? std::string(buffer_.data()) : std::string();
        return rc;
    }

    std::vector<char> buffer_;
};

// A request of one item with the given members (text without braces).
inline std::string OneItem(const std::string& members) { return "{\"inputdata\":[{\"input1\":{" + members + "}}]}"; }

// A realistic item: a vertical distributor for 40 kg/h in a 600 x 900 mm
// chamber of an air handling unit.  The overrides are put first: of a key
// named twice, the calculation reads the first.
inline std::string Members(const std::string& overrides = "") {
    const std::string base =
        "\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,\"airvolume\":3888,"
        "\"tubesorientation\":3,\"valveposition\":0,\"siphon\":0,\"insulation\":1,\"assemblytype\":0,"
        "\"inletkitshape\":0,\"inletkittype\":0,\"inletkittype1\":0,\"inletkittype2\":0,\"steamhoselength\":2,"
        "\"bendsnumber\":0,\"market\":0,\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,"
        "\"outrelhumidity\":60,\"optimize\":1,\"steamhoselength80\":0,\"accessoriesmaterial\":0,\"drainkit\":0,"
        "\"steamload\":40,\"log\":0,\"yfilter\":0,\"ductcover\":0,\"humidifierdistance\":2,\"seismickit\":2,"
        "\"steamtrap\":0,\"draintemperingkit\":0,\"humidifierproducer\":1,\"airprovingswitch\":0,"
        "\"inletkittype3\":0,\"getprices\":1";
    return overrides.empty() ? base : overrides + "," + base;
}

inline bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        if (i + n >= s.size() && n > 0) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// The solutions of group member `group` (0-based position in "results").
inline const rapidjson::Value& Solutions(const rapidjson::Document& doc, std::size_t group = 0) {
    const rapidjson::Value& g = doc["results"][static_cast<rapidjson::SizeType>(group)];
    return g.MemberBegin()->value[0];
}

}  // namespace qven_test
