// Catalogue files and the result template that are not regular files: a
// FIFO without a writer, a link to /dev/zero and ones to files under /proc
// and /sys (the kernel's file systems) in a copy of the sample catalogue.  The job that loads the file answers at once,
// as for a missing file, without reading the device; once the real file is back, the next job loads it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"
#include "platform/variant.h"
#include "quorvel.h"
#include "support/fifo_writer.h"
#include "support/sample_catalogue.h"
#include "support/sample_records.h"
#include "support/short_file.h"
#include "support/work_measures.h"

namespace fs = std::filesystem;

namespace {

void IgnoreBox(const std::string&, const std::string&) {}

// The atomiser job of a 1200 x 900 mm duct, 10000 m3/h, reverse osmosis;
// 1 when it succeeds, else 1000 + its error number.
int AtomiserJob() {
    std::array<VARIANT, 400> sheet{};
    const int rc = StartJobHum(quorvel_test::kSampleAtomiserRecord.data(), sheet.data(), nullptr);
    const int error = sheet[25].vt == VT_R8 ? static_cast<int>(sheet[25].dblVal) : -1;
    for (VARIANT& v : sheet) VariantClear(&v);
    return rc == 1 ? 1 : 1000 + error;
}

// The ultrasonic job of a 1500 x 1500 mm chamber, 6000 m3/h; its error number.
int UltrasonicJob() {
    theEngine.m_nError = -1;
    ClVibralune(quorvel_test::kSampleUltrasonicRecord.data());
    return theEngine.m_nError;
}

// The rack job of two sections with a reverse-osmosis set; its result.
int RackJob() {
    std::array<VARIANT, 400> results{};
    return ClRivalume(quorvel_test::kSampleRackRecord.data(), results.data());
}

// The distributor record job for pressurised steam, 30 kg/h, with valves;
// its result (the number of solutions or an error number).
int DistributorJob() {
    std::array<double, QUORVEL_QVEN_INPUT_SIZE> r{};
    r[QVEN_DEPTH] = 1200;
    r[QVEN_HEIGHT] = 700;
    r[QVEN_LENGTH] = 3000;
    r[QVEN_PRESSURE] = 1;
    r[QVEN_AIRVOLUME] = 6000;
    r[QVEN_TUBESORIENTATION] = 1;
    r[QVEN_INSULATION] = 1;
    r[QVEN_STEAMHOSELENGTH] = 2;
    r[QVEN_INTEMPERATURE] = 20;
    r[QVEN_INRELHUMIDITY] = 30;
    r[QVEN_OUTTEMPERATURE] = 20;
    r[QVEN_OUTRELHUMIDITY] = 60;
    r[QVEN_OPTIMIZE] = 1;
    r[QVEN_STEAMLOAD] = 30;
    r[QVEN_HUMIDIFIERDISTANCE] = 2;
    r[QVEN_SEISMICKIT] = 2;
    r[QVEN_HUMIDIFIERPRODUCER] = 1;
    return ClQVEN(r.data());
}

struct DataFile {
    const char* name;
    int (*job)();           // the job that loads the file
    std::size_t (*rows)();  // what the engine holds of it
    int loaded;             // the job's result once the file is read
};

void PrintTo(const DataFile& file, std::ostream* os) { *os << file.name; }

const DataFile kDataFiles[] = {
    {"collinfo.txt", AtomiserJob, [] { return theEngine.m_arInfoColl.size(); }, 1},
    {"DimOsmosi.csv", AtomiserJob, [] { return theEngine.m_mapOsmosiDimensions.size(); }, 1},
    {"OsmosiInversa.csv", AtomiserJob, [] { return theEngine.m_mapOsmosiSystems.size(); }, 1},
    {"structurepanel.csv", UltrasonicJob, [] { return theEngine.m_arSupportStructures.size(); }, 0},
    {"RackRivalume.csv", RackJob, [] { return theEngine.m_arRackModels.size(); }, 2},
    {"backpressure.csv", DistributorJob, [] { return g_arBackPressure.size(); }, 3},
    {"valve.csv", DistributorJob, [] { return g_arValves.size(); }, 3},
    {"JSONTemplate.txt", DistributorJob, [] { return g_mapJsonTemplate.size(); }, 3},
};

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the job; a job that still waits on the FIFO after two seconds is
// released by a writer that opens and closes it, so that a fault shows as
// a failure instead of a hang.  What the job read and the memory it took
// tell whether it read the special file, whatever the machine's speed.
struct JobRun {
    int result = 0;
    long long bytesRead = 0;
    long growthKiB = 0;
    bool released = false;
};

JobRun RunReleasingFifo(int (*job)(), const char* fifo) {
    JobRun run;
    const long peakBefore = PeakResidentKiB();
    const long long readBefore = quorvel_test::BytesReadByThisProcess();
    run.released = quorvel_test::NeededAWriter(fifo, [&] { run.result = job(); });
    run.bytesRead = quorvel_test::BytesReadByThisProcess() - readBefore;
    run.growthKiB = PeakResidentKiB() - peakBefore;
    return run;
}

// Far less than the 64 MiB a catalogue file may hold: the job read none of
// the special file beyond a first block.
constexpr long long kReadBound = 1 << 20;

class SpecialDataFile : public ::testing::TestWithParam<DataFile> {
protected:
    SpecialDataFile() : catalogue_({.stem = std::string("quorvel-special-") + GetParam().name, .allFiles = true}) {
        platform::SetMessageBoxHandler(IgnoreBox);
        theEngine.m_nMarket = 0;
        // Every table empty, also when the tests share a process.
        theEngine.m_arInfoColl.clear();
        theEngine.m_arSupportStructures.clear();
        theEngine.m_arRackModels.clear();
        g_arBackPressure.clear();
        g_arValves.clear();
        g_mapJsonTemplate.clear();
    }
    ~SpecialDataFile() override { platform::SetMessageBoxHandler(nullptr); }
    fs::path File() const { return catalogue_.Path() / GetParam().name; }

    quorvel_test::SampleCatalogueDir catalogue_;
};

TEST_P(SpecialDataFile, AnsweredAsMissingThenLoadedOnceReal) {
    const DataFile& file = GetParam();
    const fs::path real = fs::path(QUORVEL_DATA_DIR) / file.name;

    fs::remove(File());
    const int missing = file.job();
    ASSERT_EQ(file.rows(), 0u) << file.name;

    // A FIFO that no process writes to.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    const JobRun fifo = RunReleasingFifo(file.job, File().c_str());
    EXPECT_FALSE(fifo.released) << file.name << ": the job waited for a writer";
    EXPECT_EQ(fifo.result, missing) << file.name;
    EXPECT_EQ(file.rows(), 0u) << file.name;

    // A link to an endless device.
    fs::remove(File());
    fs::create_symlink("/dev/zero", File());
    const JobRun zero = RunReleasingFifo(file.job, File().c_str());
    EXPECT_LT(zero.bytesRead, kReadBound) << file.name << ": the device was read";
    EXPECT_LT(zero.growthKiB, 32 * 1024) << file.name << ": the device was read";
    EXPECT_EQ(zero.result, missing) << file.name;
    EXPECT_EQ(file.rows(), 0u) << file.name;

    // A link to a file that reports a size of 0 and holds far more: it lies
    // on a kernel file system, so it is refused unread, never read up to the
    // 64 MiB limit.
    if (::access("/proc/self/pagemap", R_OK) == 0) {
        fs::remove(File());
        fs::create_symlink("/proc/self/pagemap", File());
        const JobRun proc = RunReleasingFifo(file.job, File().c_str());
        EXPECT_LT(proc.bytesRead, kReadBound) << file.name << ": the file was read on";
        EXPECT_EQ(proc.result, missing) << file.name;
        EXPECT_EQ(file.rows(), 0u) << file.name;
    }

    // A link to a file that reports 4096 bytes and holds a few (under /sys):
    // refused unread, as every file of a kernel file system.
    if (const std::string sys = quorvel_test::FileShorterThanItsSize(); !sys.empty()) {
        fs::remove(File());
        fs::create_symlink(sys, File());
        EXPECT_EQ(file.job(), missing) << file.name << ": " << sys << " was read";
        EXPECT_EQ(file.rows(), 0u) << file.name << ": " << sys << " was read";
    }

    // A link to a file under /sys that holds exactly the size it reports: it
    // lies on a kernel file system, so it is no catalogue file either, and no
    // table is kept from it.
    if (const std::string notes = quorvel_test::KernelFileOfItsSize(); !notes.empty()) {
        fs::remove(File());
        fs::create_symlink(notes, File());
        EXPECT_EQ(file.job(), missing) << file.name << ": " << notes << " was read";
        EXPECT_EQ(file.rows(), 0u) << file.name << ": " << notes << " was read";
    }

    // The real file: the next job reads it.
    fs::remove(File());
    fs::copy_file(real, File());
    EXPECT_EQ(file.job(), file.loaded) << file.name;
    EXPECT_GT(file.rows(), 0u) << file.name;
}

// The manifolds and the result template linked to a file under /sys that
// holds the size it reports: the atomiser job fails with error 100 and the
// distributor job gives -17, as when the file is missing, and the next job
// after the real file is back gets the real table.
TEST(KernelFileAsCatalogueFile, AnsweredAsMissing) {
    const std::string notes = quorvel_test::KernelFileOfItsSize();
    if (notes.empty()) GTEST_SKIP() << "no /sys/kernel/notes that holds the size it reports";
    quorvel_test::SampleCatalogueDir catalogue({.stem = "quorvel-kernel-file", .allFiles = true});
    platform::SetMessageBoxHandler(IgnoreBox);
    theEngine.m_nMarket = 0;
    theEngine.m_arInfoColl.clear();
    g_mapJsonTemplate.clear();
    struct Case {
        const char* name;
        int (*job)();
        int asMissing;
        int real;
    };
    const Case cases[] = {
        {"collinfo.txt", AtomiserJob, 1000 + 100, 1},
        {"JSONTemplate.txt", DistributorJob, -17, 3},
    };
    for (const Case& c : cases) {
        const fs::path file = catalogue.Path() / c.name;
        fs::remove(file);
        fs::create_symlink(notes, file);
        EXPECT_EQ(c.job(), c.asMissing) << c.name;
        EXPECT_EQ(c.job(), c.asMissing) << c.name << ": the next job";
        fs::remove(file);
        fs::copy_file(fs::path(QUORVEL_DATA_DIR) / c.name, file);
        EXPECT_EQ(c.job(), c.real) << c.name;
    }
    platform::SetMessageBoxHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, SpecialDataFile, ::testing::ValuesIn(kDataFiles),
                         [](const ::testing::TestParamInfo<DataFile>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
