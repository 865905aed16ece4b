// The price list as the jobs see it: a list that cannot be read is no price
// list, and no price, however large, makes a result non-finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "distributor/distributor_record_support.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/records.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace {

using quorvel_test::ReadWhole;

// The whole sample catalogue in a scratch folder, with a price list made
// from the sample plain list line by line.
class PricedCatalogue : public quorvel_test::SampleCatalogueDir {
public:
    explicit PricedCatalogue(const std::function<std::string(const std::string& line)>& edit = nullptr)
        : SampleCatalogueDir({.stem = "quorvel-prices", .allFiles = true, .withPriceList = false}) {
        std::istringstream plain(ReadWhole(std::filesystem::path(QUORVEL_DATA_DIR) / "datapr-plain.csv"));
        std::string list;
        for (std::string line; std::getline(plain, line);) list += (edit ? edit(line) : line) + "\n";
        std::string error;
        EXPECT_TRUE(ApplyPriceCipher(list, quorvel_test::SamplePassword(), error)) << error;
        std::ofstream(Path() / kPriceFileName, std::ios::binary) << list;
        // Each test reads its own catalogue, also when the tests share a process.
        g_mapPrice.clear();
        g_mapWeight.clear();
        g_arValves.clear();
        g_arBackPressure.clear();
        theEngine.m_arInfoColl.clear();
        theEngine.m_arSupportStructures.clear();
        theEngine.m_arRackModels.clear();
        theEngine.m_arSteamResults.clear();
    }
};

// Every price of the list replaced by one value.
std::function<std::string(const std::string&)> EveryPrice(const std::string& price) {
    return [price](const std::string& line) {
        const std::size_t a = line.find(';');
        const std::size_t b = line.find(';', a + 1);
        return line.substr(0, a + 1) + price + line.substr(b);
    };
}

std::string Describe(const VARIANT& v) {
    std::ostringstream s;
    if (v.vt == VT_R8) s << v.dblVal;
    else if (v.vt == VT_I2) s << v.iVal << " (short)";
    else if (v.vt == VT_BSTR) s << '"' << platform::BstrToAnsi(v.bstrVal) << '"';
    else s << "type " << v.vt;
    return s.str();
}

// One result array of n slots, released at the end unless the engine owns
// its texts.  A slot read as a number or a text that holds another type
// fails the test.
template <std::size_t n>
struct Values : quorvel_test::ResultSlots<n, quorvel_test::SlotTypes::Expected> {
    bool owned = true;
    Values() {
        for (VARIANT& x : this->v) VariantInit(&x);
    }
    ~Values() {
        if (owned) this->Clear();
    }
    Values(const Values&) = delete;
    Values& operator=(const Values&) = delete;
    std::vector<std::string> Texts() const {
        std::vector<std::string> all;
        for (const VARIANT& x : this->v) all.push_back(Describe(x));
        return all;
    }
};

// A 2000 x 1600 mm chamber for ultrasonic units with support structure.
constexpr auto kUltrasonic = quorvel_test::MakeRecord<QUORVEL_VIBRALUNE_INPUT_SIZE>({
    {VIBRALUNE_WIDTH, 2000},
    {VIBRALUNE_HEIGHT, 1600},
    {VIBRALUNE_LENGTH, 1800},
    {VIBRALUNE_PRESSURE, 1.013},
    {VIBRALUNE_AIRVOLUME, 9000},
    {VIBRALUNE_INTEMPERATURE, 26},
    {VIBRALUNE_INRELHUMIDITY, 20},
    {VIBRALUNE_OUTTEMPERATURE, 18},
    {VIBRALUNE_OUTRELHUMIDITY, 55},
    {VIBRALUNE_SUPPORTSTRUCTURE, 1},
});
// One distributor item whose only candidate is written whatever its price.
constexpr char kDistributor[] =
    "{\"inputdata\":[{\"input1\":{\"steamload\":95,\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,"
    "\"airvolume\":3888,\"tubesorientation\":3,\"valveposition\":0,\"siphon\":0,\"insulation\":1,"
    "\"assemblytype\":0,\"inletkitshape\":0,\"inletkittype\":0,\"inletkittype1\":0,\"inletkittype2\":0,"
    "\"steamhoselength\":2,\"bendsnumber\":0,\"market\":0,\"intemperature\":20,\"inrelhumidity\":30,"
    "\"outtemperature\":20,\"outrelhumidity\":60,\"optimize\":1,\"steamhoselength80\":0,"
    "\"accessoriesmaterial\":0,\"drainkit\":0,\"log\":0,\"yfilter\":0,\"ductcover\":0,"
    "\"humidifierdistance\":2,\"seismickit\":2,\"steamtrap\":0,\"draintemperingkit\":0,"
    "\"humidifierproducer\":1,\"airprovingswitch\":0,\"inletkittype3\":0,\"getprices\":1}}]}";

// The sample atomiser job (a 1200 x 900 mm duct, 10000 m3/h, 2.8 kg/h
// nozzles on 2 circuits, frame type 6, pump 401, 30 degC / 30 % to
// 20 degC / 80 %, separator, osmosis) and its sheet.
struct AtomiserSheet : Values<400> {
    int rc;
    AtomiserSheet() { rc = StartJobHum(quorvel_test::kSampleAtomiserRecord.data(), v, nullptr); }
};

std::string Distributor(int& rc) {
    std::vector<char> buffer(1 << 20, '\0');
    rc = COMPUTE_QVEN(kDistributor, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

// Every price of every record job and of the distributor calculation, in
// their result arrays; each array is checked for non-finite numbers.
std::vector<double> EveryJobsPrices() {
    std::vector<double> prices;
    {
        AtomiserSheet sheet;
        EXPECT_EQ(sheet.rc, 1);
        sheet.ExpectFinite("atomiser");
        prices.push_back(sheet.Num(224));
    }
    // Both rack sections, with accessories and osmosis.
    VARIANT ignored[400];
    EXPECT_EQ(ClRivalume(quorvel_test::kSampleRackRecord.data(), ignored), 2);
    for (short k = 0; k < 2; ++k) {
        Values<400> row;
        row.owned = false;  // the rack fetch hands out the engine's texts
        EXPECT_EQ(row.Fetch(GetRisRivalume, k), 1);
        row.ExpectFinite("rack " + std::to_string(k));
    }
    EXPECT_GT(ClVibralune(kUltrasonic.data()), 0);
    for (short k = 0;; ++k) {
        Values<200> row;
        if (row.Fetch(GetRisVibralune, k) != 1) break;
        row.ExpectFinite("ultrasonic " + std::to_string(k));
    }
    // A 1200 x 900 mm duct for an electric steam humidifier.
    EXPECT_GT(ClIsotherm(quorvel_test::kSampleSteamHumidifierRecord.data()), 0);
    for (short k = 0;; ++k) {
        Values<200> row;
        if (row.Fetch(GetRisIsotherm, k) != 1) break;
        row.ExpectFinite("steam " + std::to_string(k));
    }
    int rc = 0;
    const std::string response = Distributor(rc);
    EXPECT_EQ(rc, 1) << response;
    rapidjson::Document doc;
    doc.Parse(response.c_str());
    EXPECT_FALSE(doc.HasParseError()) << "every number of the response is finite: " << response;
    if (!doc.HasParseError() && doc.IsObject()) {
        const rapidjson::Value& solution = doc["results"][0]["group1"][0]["solution1"];
        EXPECT_TRUE(solution.IsObject()) << response;
        if (solution.IsObject()) prices.push_back(solution["prices"]["totalprice"].GetDouble());
    }
    return prices;
}

}  // namespace

TEST(PriceListForJobs, WrongPasswordGivesTheSameResultsAsNoPassword) {
    PricedCatalogue catalogue;
    unsetenv("QUORVEL_PRICE_PASSWORD");
    AtomiserSheet without;
    int rc = 0;
    const std::string withoutResponse = Distributor(rc);
    ASSERT_EQ(rc, 1);
    ASSERT_EQ(without.rc, 1);
    ASSERT_EQ(without.Num(224), kNoPriceList);

    setenv("QUORVEL_PRICE_PASSWORD", "wrongpassword", 1);
    theEngine.m_mapPrice.clear();
    theEngine.m_mapWeight.clear();
    AtomiserSheet wrong;
    EXPECT_EQ(wrong.rc, 1);
    EXPECT_EQ(wrong.Texts(), without.Texts()) << "prices -3, as without a price list";
    EXPECT_EQ(Distributor(rc), withoutResponse);
    EXPECT_NE(withoutResponse.find("\"totalprice\":-3"), std::string::npos) << withoutResponse;
}

TEST(PriceListForJobs, HugePricesAreNotListed) {
    // One article far beyond any price: it is not listed.
    {
        PricedCatalogue catalogue([](const std::string& line) {
            return line.rfind("HP1500E501;", 0) == 0 ? std::string("HP1500E501;1e308;1e308") : line;
        });
        AtomiserSheet sheet;
        ASSERT_EQ(sheet.rc, 1);
        EXPECT_EQ(sheet.Text(120), "HP1500E501");
        EXPECT_EQ(sheet.Num(224), kPriceNotListed) << "the total is incomplete, not infinite";
        sheet.ExpectFinite("atomiser");
    }
    // Every price far beyond: no row can be read, so there is no price list.
    {
        PricedCatalogue catalogue(EveryPrice("1e308"));
        for (const double price : EveryJobsPrices()) EXPECT_EQ(price, kNoPriceList);
    }
    // Every price at the limit: every sum stays finite.
    {
        PricedCatalogue catalogue(EveryPrice("1e12"));
        for (const double price : EveryJobsPrices()) EXPECT_GE(price, 1e12);
    }
}

TEST(PriceListForJobs, PricesBeyondEveryDoubleAreNotListedWhateverTheirSpelling) {
    // A 1200 x 900 mm duct, 10000 m3/h, 28 degC / 35 % to 19 degC / 75 %:
    // the sheet lists the HP1500E500 station.
    constexpr auto kRecord = quorvel_test::MakeRecord<QUORVEL_JOBHUM_INPUT_SIZE>({
        {JOBHUM_DUCTWIDTH, 1200},
        {JOBHUM_DUCTHEIGHT, 900},
        {JOBHUM_AIRFLOW, 10000},
        {JOBHUM_DUCTLENGTH, 2500},
        {JOBHUM_PRESSURE, 1.013},
        {JOBHUM_NOZZLETYPE, 1},
        {JOBHUM_CIRCUITS, 2},
        {JOBHUM_PUMPTYPE, 400},
        {JOBHUM_INTEMPERATURE, 28},
        {JOBHUM_INRELHUMIDITY, 35},
        {JOBHUM_OUTTEMPERATURE, 19},
        {JOBHUM_OUTRELHUMIDITY, 75},
    });
    for (const char* price : {"5200", "0x1p1024", "-0x1p1024", "1e400x", "1e400,5", "nan", "1e400", "inf"}) {
        PricedCatalogue catalogue([price](const std::string& line) {
            return line.rfind("HP1500E500;", 0) == 0 ? "HP1500E500;" + std::string(price) + ";68" : line;
        });
        Values<400> sheet;
        ASSERT_EQ(StartJobHum(kRecord.data(), sheet.v, nullptr), 1) << price;
        ASSERT_EQ(sheet.Text(120), "HP1500E500");
        // Slot 225: the pump station's price; slot 224: the total.
        if (std::string(price) == "5200") {
            EXPECT_GT(sheet.Num(225), 0) << "the listed station is priced";
            EXPECT_GT(sheet.Num(224), sheet.Num(225));
        } else {
            EXPECT_EQ(sheet.Num(225), kPriceNotListed) << "'" << price << "' is not listed, not free";
            EXPECT_EQ(sheet.Num(224), kPriceNotListed) << price;
        }
        sheet.ExpectFinite(price);
    }
}

TEST(PriceListForJobs, PricesReadLikeTheCatalogueNumbers) {
    // One readable row makes the list a price list; every other price is
    // beyond every double, in hexadecimal or followed by other characters.
    for (const char* price : {"0x1p1024", "1e400x"}) {
        bool first = true;
        const auto everyPrice = EveryPrice(price);
        PricedCatalogue catalogue([&first, &everyPrice](const std::string& line) {
            if (!first) return everyPrice(line);
            first = false;
            return line;
        });
        for (const double total : EveryJobsPrices()) EXPECT_EQ(total, kPriceNotListed) << price;
    }
    // Every price in hexadecimal, as the catalogue reads it: a price list.
    PricedCatalogue catalogue(EveryPrice("0x1p4"));
    for (const double total : EveryJobsPrices()) EXPECT_GE(total, 16);
}

TEST(PriceListForJobs, TheDistributorCalculationShowsNoTraceBoxes) {
    PricedCatalogue catalogue;
    unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
    using qven_record_test::Boxes;
    platform::SetMessageBoxHandler(qven_record_test::RecordBox);
    const auto record = quorvel_test::kSampleDistributorRecord;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"COMPUTE_QVEN",
         [] {
             int rc = 0;
             Distributor(rc);
         }},
        {"ClQVEN", [&record] { ClQVEN(record.data()); }},
        {"InitDLL", [] { InitDLL(nullptr); }},
    };
    // No price list: no password, or a password that reads nothing.
    for (const char* password : {"", "wrongpassword"}) {
        if (*password) setenv("QUORVEL_PRICE_PASSWORD", password, 1);
        else unsetenv("QUORVEL_PRICE_PASSWORD");
        // An atomiser job with its trace on (JOBHUM_EDITION 11) leaves it on;
        // the engine's own load shows why there is no price list.
        auto atomiser = quorvel_test::kSampleAtomiserRecord;
        atomiser[JOBHUM_EDITION] = 11;
        theEngine.m_mapPrice.clear();
        Boxes().clear();
        Values<400> sheet;
        ASSERT_EQ(StartJobHum(atomiser.data(), sheet.v, nullptr), 1);
        ASSERT_EQ(theEngine.m_bTrace, 1);
        EXPECT_EQ(sheet.Num(224), kNoPriceList);
        EXPECT_EQ(std::count_if(Boxes().begin(), Boxes().end(),
                                [](const std::string& box) { return box.rfind("No price list", 0) == 0; }),
                  1)
            << "the job keeps its trace";
        for (const auto& [name, call] : calls) {
            g_mapPrice.clear();
            Boxes().clear();
            call();
            EXPECT_TRUE(g_mapPrice.empty()) << name;
            EXPECT_TRUE(Boxes().empty()) << name << " showed \"" << (Boxes().empty() ? "" : Boxes()[0]) << "\"";
        }
    }
    platform::SetMessageBoxHandler(nullptr);
}
