// Numbers that the library reads from its settings and writes into texts
// use '.' as the decimal point, whatever locale the host process has set:
// here an Italian one with a decimal comma.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "distributor/distributor_json_support.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/sample_catalogue.h"
#include "support/sample_steam_job.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommaLocale = "it_IT.UTF-8";

bool UseCommaLocale() {
    return std::setlocale(LC_ALL, kCommaLocale) && std::string(std::localeconv()->decimal_point) == ",";
}

// The host's locale for the duration of a test: it_IT.UTF-8, compiled with
// localedef into a scratch folder (named by LOCPATH) when the system has
// none.  The test is skipped only when no such locale can be made.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        if (UseCommaLocale()) return;
        const fs::path& dir = localeDir_.emplace("quorvel-locale").Path();
        const std::string command =
            "localedef -c -i it_IT -f UTF-8 '" + (dir / kCommaLocale).string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int rc = std::system(command.c_str());
        setenv("LOCPATH", dir.c_str(), 1);
        if (!UseCommaLocale()) GTEST_SKIP() << "no it_IT.UTF-8 locale and localedef cannot make one";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        if (localeDir_) unsetenv("LOCPATH");
        localeDir_.reset();
    }

private:
    std::optional<quorvel_test::TempFolder> localeDir_;
};

}  // namespace

TEST_F(CommaLocale, DiscountSettingsReadTheDecimalPoint) {
    struct Case {
        const char* text;
        double percent;
    };
    for (const Case& c : {Case{"12.5", 12.5}, Case{"0.75", 0.75}, Case{"99.5 ", 99.5}, Case{"100", 100},
                          Case{"12,5", 0}, Case{"100.5", 0}}) {
        setenv("QUORVEL_DISCOUNT", c.text, 1);
        EXPECT_EQ(ReadDiscountSetting("QUORVEL_DISCOUNT"), c.percent) << c.text;
    }
    unsetenv("QUORVEL_DISCOUNT");
}

// The first solution of the sample steam job: an electrode unit of 33.8 kW.
TEST_F(CommaLocale, SteamHumidifierTextsWriteTheDecimalPoint) {
    const quorvel_test::SampleSteamJob job("quorvel-locale-steam");
    ASSERT_EQ(job.result, 8);
    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    platform::SetShort(row[0], 0);
    ASSERT_EQ(GetRisIsotherm(row), 1);
    ASSERT_EQ(row[20].vt, VT_BSTR);
    EXPECT_EQ(platform::BstrToAnsi(row[20].bstrVal), "ENERGY SOURCE: ELECTRICITY, 33.8 kW");
    for (VARIANT& s : row) VariantClear(&s);
}

// The evaporation trace "TavexHumDll.log" of a simulation: the same
// efficiency and the same text under the comma locale as under "C", no
// number in it with a comma, and the efficiency written with a point.
TEST_F(CommaLocale, EvaporationLogWritesTheDecimalPoint) {
    quorvel_test::ScratchDir dir("quorvel-locale-evap");
    const auto simulate = [](std::string& log) {
        std::error_code ignored;
        fs::remove("TavexHumDll.log", ignored);
        g_bTraceLog = 1;
        CSelectionEngine engine;
        double load = 0;
        const double efficiency = engine.SimulateEvaporation(20, 20, 1.013, 10800, 12, 72.5, load, 2000, 1500, 1, 0.9);
        g_bTraceLog = 0;
        std::ifstream f("TavexHumDll.log", std::ios::binary);
        log.assign(std::istreambuf_iterator<char>(f), {});
        return efficiency;
    };
    std::string commaLog;
    const double comma = simulate(commaLog);
    std::setlocale(LC_ALL, "C");
    std::string cLog;
    const double c = simulate(cLog);
    EXPECT_EQ(comma, c);
    ASSERT_FALSE(commaLog.empty());
    EXPECT_TRUE(commaLog == cLog) << "the two traces differ";
    EXPECT_EQ(commaLog.find(','), std::string::npos);
    char line[64];
    std::snprintf(line, sizeof line, "EFFICIENZA - %.5f \r", c);
    EXPECT_NE(std::string(line).find('.'), std::string::npos) << line;
    EXPECT_NE(commaLog.find(line), std::string::npos) << line;
}

// The distributor calculation reads and writes its JSON numbers with '.':
// a request with decimals gets the same response under either locale.
TEST_F(CommaLocale, DistributorJsonNumbersKeepTheDecimalPoint) {
    const fs::path previous = fs::current_path();
    fs::current_path(QUORVEL_DATA_DIR);
    quorvel_test::UseSamplePassword();
    const std::string request =
        qven_test::OneItem(qven_test::Members("\"steamload\":40.5,\"intemperature\":20.5,\"inrelhumidity\":30.25"));
    const auto compute = [&request] {
        std::vector<char> buffer(1 << 21);
        const int rc = COMPUTE_QVEN(request.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        EXPECT_GT(rc, 0);
        return std::string(buffer.data());
    };
    const std::string comma = compute();
    std::setlocale(LC_ALL, "C");
    const std::string c = compute();
    fs::current_path(previous);
    EXPECT_NE(c.find("40.5"), std::string::npos);
    EXPECT_EQ(comma, c);
}
