// A cold process on the sample catalogue: loads libQuorvel.so, runs one
// atomiser job ("atomiser"), or one atomiser job and one COMPUTE_QVEN request
// ("atomiser+qven"), and exits.  bench/cold_start.sh runs it under callgrind
// and reports the instructions of the whole process.
//
// Run it with data/ as the current directory and the sample password set
// (source scripts/sample-settings.sh).  It prints a few result values so the
// jobs can be seen to have priced something.
#include <cstdio>
#include <cstring>

#include "atomiser_record.h"
#include "quorvel.h"

namespace {

// The 600 x 600 duct of the sample forms: one rack.
int RunAtomiserJob() {
    double input[QUORVEL_JOBHUM_INPUT_SIZE];
    FillAtomiserRecord(input, 600, 600, 3000, 1, 2);
    static VARIANT results[QUORVEL_JOBHUM_RESULT_SIZE];
    const int ok = StartJobHum(input, results, nullptr);
    // Slot 25: the error number; slot 224: the sheet's total price.
    std::printf("StartJobHum: %d, error %g, total price %g\n", ok, results[25].dblVal, results[224].dblVal);
    for (VARIANT& v : results) VariantClear(&v);
    return ok == 1 ? 0 : 1;
}

// One steam distributor item, every distributor type, with prices.
int RunDistributorRequest() {
    static const char request[] =
        "{\"inputdata\":[{\"input1\":{\"depth\":1200,\"height\":1300,\"length\":4000,\"pressure\":0,"
        "\"airvolume\":14040,\"tubesorientation\":6,\"valveposition\":0,\"siphon\":0,\"insulation\":1,"
        "\"assemblytype\":0,\"inletkitshape\":0,\"inletkittype\":0,\"inletkittype1\":0,\"inletkittype2\":0,"
        "\"steamhoselength\":2,\"bendsnumber\":0,\"market\":0,\"intemperature\":20,\"inrelhumidity\":30,"
        "\"outtemperature\":20,\"outrelhumidity\":60,\"optimize\":0,\"steamhoselength80\":0,"
        "\"accessoriesmaterial\":0,\"drainkit\":0,\"steamload\":0,\"log\":0,\"yfilter\":0,\"ductcover\":0,"
        "\"humidifierdistance\":2,\"seismickit\":2,\"steamtrap\":0,\"draintemperingkit\":0,"
        "\"humidifierproducer\":1,\"airprovingswitch\":0,\"inletkittype3\":0,\"getprices\":1}}]}";
    static char response[1 << 20];
    const int rc = COMPUTE_QVEN(request, response, sizeof response);
    const char* total = std::strstr(response, "\"totalprice\"");
    std::printf("COMPUTE_QVEN: %d, first %.40s\n", rc, total ? total : "(no totalprice)");
    return rc == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "atomiser";
    if (std::strcmp(mode, "atomiser") == 0) return RunAtomiserJob();
    if (std::strcmp(mode, "atomiser+qven") == 0) return RunAtomiserJob() | RunDistributorRequest();
    std::fprintf(stderr, "usage: %s atomiser|atomiser+qven\n", argv[0]);
    return 2;
}
