// The JSON-driven steam distributor calculation: request reading and checks,
// candidate search and choice, assembly with prices and weights, and the
// JSON response.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/errors.h"
#include "engine/core/steam_result.h"
#include "engine/distributor/distributor_physics.h"
#include "engine/distributor/distributor_request.h"

// Answers a JSON request with the JSON response in the caller's buffer.
// Returns the number of elements of "inputdata", or a negative error; the
// buffer is written only on success, and only when the whole response
// (with its terminating zero) fits into capacity characters.
int CalcQVENJson(const char* request, char* response, int capacity);

// Error numbers of the calculation: the numbers it shares with the jobs
// (engine/core/errors.h), negated, and its own.
enum QvenError : int {
    kQvenOk = 0,
    kQvenErrLoad = -kErrLoad,          // load too large for the types asked for
    kQvenErrTooNarrow = -kErrWidth,    // available depth below the type's minimum
    kQvenErrTooLow = -kErrHeight,      // available height below the type's minimum
    kQvenErrInsulation = -10,          // horizontal type without insulation
    kQvenErrInletKit = -11,            // inlet kit not usable
    kQvenErrOneTubeRow = -12,          // room for one horizontal tube row only
    kQvenErrMalformed = -16,           // not a request, or a value of the wrong kind
    kQvenErrBufferTooSmall = -18,      // response does not fit (QVEN_ERR_BUFFER_TOO_SMALL)
    kQvenErrAirState = -kErrAirState,  // air flow or air states unusable
};

// Everything the calculation keeps about one item while it is computed.
struct QVENItemState {
    QVENRequestItem item;       // assemblytype holds the working assembly type
    int requestedAssembly = 0;  // "assemblytype" as sent
    bool getPrices = false;     // "getprices" present with the integer 1
    double load = 0;            // kg/h
    double airDensity = 0;      // kg/m3, of the state the load was taken at
    double waterload = 0;
    double airspeed = 0;     // m/s in the chamber section
    double airmassflow = 0;  // kg/h
    short warning1 = 0;      // additional inlet kit 1
    short warning2 = 0;      // additional inlet kit 2
};

// A distributor candidate: the result record plus working values that never
// reach the response.
struct QVENCandidate : QVENModels {
    DistributorType type;
    short headerClass;
    short tubeRows;  // QV7: 1 or 2
    int depthIndex;
    int heightIndex;
    double absorptionRaw;
    double velocityRatio;
    double coverage;
    double depthRatio;
    short velocityOk;
    double score;
    bool assembled;

    // Every byte zero, then an empty reverse-osmosis set.
    void ClearAll();
};

// ---- Reading and checks (distributor_request.cpp) --------------------------
// Reads one item object; kQvenErrMalformed when a known key has the wrong
// kind of value.
int ReadQVENItem(const rapidjson::Value& itemObject, QVENItemState& state);
// Air states, load and the item checks, in their order.
int CheckQVENItem(QVENItemState& state);

// ---- Search and choice (distributor_sizing.cpp) ----------------------------
// Runs the candidate search, the scoring and the choice of one item; the
// solutions (with their result types) in writing order.
int SizeQVENItem(QVENItemState& state, std::vector<QVENCandidate>& solutions);
// Model code of a candidate.
std::string ComposeDistributorCode(DistributorType type, int tubeRows, int depthIndex, int heightIndex, int headerClass,
                                   const QVENRequestItem& item);

// ---- Assembly (distributor_assembly.cpp) -----------------------------------
// The items fixed when the search makes a candidate; updates the warnings.
void FixCandidateItems(const QVENRequestItem& item, double load, QVENCandidate& candidate, short& warning1,
                       short& warning2);
// Completes a candidate with valve, kits, physics, prices and weights.
// kQvenErrAirState when the physics gives no finite figure.
int AssembleCandidate(const QVENRequestItem& item, double load, short warning1, short warning2,
                      QVENCandidate& candidate);
// Price total by the sentinel rule: -3 without a price list, -2 when any
// price is -2, else the sum of the parts' prices (qven_parts::kParts, in its
// order), each net of a discount of the given per cent.
double PriceTotal(const QVENModels& m, double discount = 0);

// ---- Response (distributor_response.cpp) -----------------------------------
using QvenJsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<char>, rapidjson::UTF8<char>,
                                         rapidjson::CrtAllocator, 0>;
// Writes the group of one item: "group<n>" with its solutions.
// kQvenErrAirState when a figure is not a finite number.
int WriteQVENGroup(QvenJsonWriter& writer, int groupNumber, const std::vector<QVENCandidate>& solutions,
                   bool withPrices);

// ---- Catalogue codes of the assembly ---------------------------------------
namespace qven_catalogue {

// Inlet kits 1..16: diameter (mm) and largest steam flow (kg/h).
struct InletKit {
    double diameter;
    double maxSteamFlow;
};
extern const std::array<InletKit, 16> kInletKits;
// Code of kit k (1..16) for a market (market 1: the second code of the pair).
const std::string& InletKitCode(int kit, int market);

// Seismic kits: kind, chamber-height limit (mm), code; in search order.
struct SeismicKit {
    int kind;
    double heightLimit;
    const char* code;
};
extern const std::array<SeismicKit, 20> kSeismicKits;

// Connections with valve: two valve size texts (Windows-1252), the inlet
// kit number, the code.
struct ValveConnection {
    const char* size1;
    const char* size2;
    int kit;
    const char* code;
};
extern const std::array<ValveConnection, 7> kValveConnections;
extern const char kValveConnectionMarket1[];

extern const char kCondensatePipe15[];
extern const char kCondensatePipe20[];
extern const char kCondensateFastJoint[];
extern const char kDischargeTube[];
extern const char kCoverKit[];
extern const char kSteamHose40[];
extern const char kSteamHose80[];
extern const char kMultipipeKitQVF[];
extern const char kMultipipeKitQVD[];
extern const char kAirProvingSwitch[];
extern const char kDrainTemperingKit[];
// Market 1 filters: [accessoriesmaterial not 0][kv above 6.3].
extern const char* const kFilterMarket1[2][2];
// Filter patterns: prefix (6 characters) + valve size + suffix (2).
extern const char kFilterFtStainlessPrefix[];      // "yfilterft", material 1
extern const char kFilterFtPrefix[];               // "yfilterft", other material
extern const char kFilterInvertedPrefix[];         // "yfilterinverted"
extern const char kFilterDropFtStainlessPrefix[];  // "yfilterdropft", material 1
extern const char kFilterDropFtPrefix[];           // "yfilterdropft", other material
extern const char kFilterDropPrefix[];             // "yfilterdrop"
extern const char kFilterSuffix[];
// Intercept valve pattern: prefix (5) + valve size + suffix (2).
extern const char kInterceptValvePrefix[];
extern const char kInterceptValveSuffix[];
// Condensate tube patterns of QV7: prefix (4) + depth letter + suffix (5);
// [0] markets 0 and 2, [1] the other markets.
extern const char* const kCondensateTubePrefix[2];
extern const char* const kCondensateTubeSuffix[2];
extern const char* const kTJunction[2];
// Two-tube connections: [market group][0: height below L3, 1: not below].
extern const char* const kTwoTubeConnection[2][2];

}  // namespace qven_catalogue
