// GetRisRivalume: the wanted index from the first 16 bits of slot 0, an
// all-empty row for an index out of range, and the texts that stay engine
// strings, shared between fetches and valid after later rack jobs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/records.h"
#include "support/result_slots.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"

namespace fs = std::filesystem;

namespace {

// The rack catalogue (without a price list) as the current directory.
class RackFiles : public quorvel_test::SampleCatalogueDir {
public:
    RackFiles()
        : SampleCatalogueDir({.stem = "quorvel-rackfetch",
                              .files = {"RackRivalume.csv", "DimOsmosi.csv", "OsmosiInversa.csv"},
                              .withPriceList = false,
                              .samplePassword = false,
                              .resetJobTables = false}) {
        theEngine.m_arRackModels.clear();
        theEngine.m_mapOsmosiSystems.clear();
        theEngine.m_nMarket = 0;
    }
};

// The sample rack job of two sections, with section 1 width w and air flow.
int RunRack(double w, double flow = 50000) {
    auto in = quorvel_test::kSampleRackRecord;
    quorvel_test::SetFields(in.data(), {{RIVALUME_WIDTH, w}, {RIVALUME_AIRVOLUME, flow}});
    VARIANT results[400];
    return ClRivalume(in.data(), results);
}

// A row with garbage in every slot.  Its texts belong to the engine: not
// freed.  A slot read as a number or a text that holds another type fails
// the test.
struct Row : quorvel_test::ResultSlots<400, quorvel_test::SlotTypes::Expected> {
    Row() {
        for (VARIANT& s : v) {
            s.vt = VT_R8;
            s.dblVal = 12345;
        }
    }
    int Fetch(short index) { return ResultSlots::Fetch(GetRisRivalume, index); }
};

}  // namespace

TEST(RackFetch, BeforeAnyJobAndOutOfRangeTheRowIsAllEmpty) {
    Row row;
    EXPECT_EQ(row.Fetch(0), 0);
    EXPECT_TRUE(row.AllEmpty());

    RackFiles files;
    ASSERT_EQ(RunRack(4200), 2);
    for (short index : {short(2), short(-1), short(32767)}) {
        Row r;
        EXPECT_EQ(r.Fetch(index), 0) << index;
        EXPECT_TRUE(r.AllEmpty()) << index;
    }
    Row second;
    EXPECT_EQ(second.Fetch(1), 1);
    EXPECT_EQ(second.Text(2), "RK11920S40");
    EXPECT_EQ(second.Num(3), 2);
    EXPECT_TRUE(second.Empty(17));
    EXPECT_EQ(GetRisRivalume(nullptr), 0);
}

TEST(RackFetch, IndexIsTheFirstSixteenBitsOfSlotZero) {
    RackFiles files;
    ASSERT_EQ(RunRack(4200), 2);
    // A number slot whose low 16 bits read 1.
    Row r;
    r.v[0].vt = VT_R8;
    r.v[0].llVal = 0x7ff0000000010001LL;
    EXPECT_EQ(GetRisRivalume(r.v), 1);
    EXPECT_EQ(r.Text(2), "RK11920S40");
    // Low 16 bits 0xffff: -1, no such solution.
    Row n;
    n.v[0].vt = VT_BSTR;
    n.v[0].llVal = 0x1ffffLL;
    EXPECT_EQ(GetRisRivalume(n.v), 0);
    EXPECT_TRUE(n.AllEmpty());
}

TEST(RackFetch, TextsAreSharedEngineStringsThatOutliveTheJob) {
    RackFiles files;
    ASSERT_EQ(RunRack(4200), 2);
    Row first, again;
    ASSERT_EQ(first.Fetch(0), 1);
    ASSERT_EQ(again.Fetch(0), 1);
    // The same strings, not copies.
    for (int k : {0, 2, 13, 121, 300}) {
        ASSERT_EQ(first.v[k].vt, VT_BSTR) << k;
        EXPECT_EQ(first.v[k].bstrVal, again.v[k].bstrVal) << k;
    }
    const BSTR rackCode = first.v[2].bstrVal;
    const BSTR frameCode = first.v[121].bstrVal;

    // A later job replaces the stored solutions (one rack of 3400 mm now);
    // the texts fetched before stay readable and unchanged.
    ASSERT_EQ(RunRack(3400), 2);
    Row later;
    ASSERT_EQ(later.Fetch(0), 1);
    EXPECT_NE(later.Text(121), "DSFRAM1312");
    EXPECT_EQ(platform::BstrToAnsi(rackCode), "RK11920S60");
    EXPECT_EQ(platform::BstrToAnsi(frameCode), "DSFRAM1312");
    EXPECT_EQ(SysStringLen(frameCode), 10u);
    // A failed job leaves them alone as well.
    EXPECT_EQ(RunRack(100), -2);
    EXPECT_EQ(platform::BstrToAnsi(rackCode), "RK11920S60");

    // A job that fails after its checks (7.8 m/s) keeps the stored
    // solutions: a fetch gives the same strings and numbers as before it.
    for (short index : {short(0), short(1)}) {
        Row before, after;
        ASSERT_EQ(before.Fetch(index), 1) << index;
        EXPECT_EQ(RunRack(3400, 200000), -31);
        ASSERT_EQ(after.Fetch(index), 1) << index;
        for (int k = 0; k < 400; ++k) {
            ASSERT_EQ(after.v[k].vt, before.v[k].vt) << k;
            if (before.v[k].vt == VT_BSTR) {
                EXPECT_EQ(after.v[k].bstrVal, before.v[k].bstrVal) << k;
            } else if (before.v[k].vt == VT_R8) {
                EXPECT_EQ(after.Num(k), before.Num(k)) << k;
            }
        }
    }
}
