// Assembly of a distributor candidate: the items fixed when the search makes
// it (inlet kits, condensate pipes, seismic kit), then valve, filters, hoses,
// condensate tubes, physics, kits, the rules of market 1, prices and weights.
#include <cmath>
#include <string>

#include "engine/core/catalogue.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/record_field.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor.h"
#include "engine/distributor/distributor_parts.h"

namespace qven_catalogue {

// Indexed by kit number minus one, so kit numbers run 1 to 16. AdditionalKit, SetMainKit and the
// pressurised inlet kit search all read their figures from here by that index.
const std::array<InletKit, 16> kInletKits = {{
    {27.5, 150},
    {27.5, 150},
    {42, 350},
    {42, 350},
    {53.8, 600},
    {53.8, 600},
    {68, 1200},
    {68, 1200},
    {36.3, 250},
    {76, 1200},
    {76, 1200},
    {76, 1200},
    {76, 1200},
    {76, 1200},
    {36, 250},
    {30, 250},
}};

const std::string& InletKitCode(int kit, int market) {
    // Each kit has two codes stored side by side: the market 1 code at the odd index and the code
    // of every other market at the even one. For example, kit 3 in market 1 gives 2*2+1 = 5, and
    // kit 3 in market 0 gives 4. An index past the end of the table makes at() throw
    // std::out_of_range.
    const std::size_t index = 2 * static_cast<std::size_t>(kit - 1) + (market == 1 ? 1 : 0);
    return g_strInletKitCodes.at(index);
}

// Kits of kind 0 come first, then kind 1, each kind with rising height limits. The first match in
// the seismic kit loop is therefore the kit of that kind with the lowest limit that is at least
// the requested height.
const std::array<SeismicKit, 20> kSeismicKits = {{
    {0, 1219.2, "QVSK0-048"}, {0, 1371.6, "QVSK0-054"}, {0, 1524, "QVSK0-060"},   {0, 1676.4, "QVSK0-066"},
    {0, 1828.8, "QVSK0-072"}, {0, 1981.2, "QVSK0-078"}, {0, 2133.6, "QVSK0-084"}, {1, 1219.2, "QVSK1-048"},
    {1, 1371.6, "QVSK1-054"}, {1, 1524, "QVSK1-060"},   {1, 1676.4, "QVSK1-066"}, {1, 1828.8, "QVSK1-072"},
    {1, 1981.2, "QVSK1-078"}, {1, 2133.6, "QVSK1-084"}, {1, 2286, "QVSK1-090"},   {1, 2438.4, "QVSK1-096"},
    {1, 2590.8, "QVSK1-102"}, {1, 2743.2, "QVSK1-108"}, {1, 2895.6, "QVSK1-114"}, {1, 3048, "QVSK1-120"},
}};

// Valve size texts are Windows-1252: \xBD = 1/2, \xBE = 3/4, \xBC = 1/4.
const std::array<ValveConnection, 7> kValveConnections = {{
    {"15", "\xBD", 3, "QVCWV15K03"},
    {"20", "\xBE", 3, "QVCWV20K03"},
    {"20", "\xBE", 5, "QVCWV20K05"},
    {"25", "1", 3, "QVCWV25K03"},
    {"32", "1 \xBC", 3, "QVCWV32K03"},
    {"DN40", "1 \xBD", 3, "QVCWV40K03"},
    {"50", "2", 3, "QVCWV50K03"},
}};
// Market 1 uses this single connection code in place of whatever kValveConnections row the inlet
// kit search matched.
const char kValveConnectionMarket1[] = "QVCWVUS001";

const char kCondensatePipe15[] = "QVCP150001";
const char kCondensatePipe20[] = "QVCP200001";
const char kCondensateFastJoint[] = "QVCFJ00001";
const char kDischargeTube[] = "QV7DT00001";
const char kCoverKit[] = "QV7CK00001";
const char kSteamHose40[] = "QVSH400001";
const char kSteamHose80[] = "QVSH800001";
const char kMultipipeKitQVF[] = "QVMPKF0001";
const char kMultipipeKitQVD[] = "QVMPKD0001";
const char kAirProvingSwitch[] = "QVAPS00001";
const char kDrainTemperingKit[] = "QVDTK00001";
// Indexed as [accessoriesmaterial is non-zero][chosen valve Kv above 6.3], as read in AddValve.
const char* const kFilterMarket1[2][2] = {{"QVYFUSC063", "QVYFUSC160"}, {"QVYFUSS063", "QVYFUSS160"}};
const char kFilterFtStainlessPrefix[] = "QVYFTS";
const char kFilterFtPrefix[] = "QVYFTC";
const char kFilterInvertedPrefix[] = "QVYFIC";
const char kFilterDropFtStainlessPrefix[] = "QVYDFS";
const char kFilterDropFtPrefix[] = "QVYDFC";
const char kFilterDropPrefix[] = "QVYDRC";
const char kFilterSuffix[] = "01";
const char kInterceptValvePrefix[] = "QVINV";
const char kInterceptValveSuffix[] = "01";
// Indexed by group: 0 for markets 0 and 2, 1 for any other market. A tube code is the prefix, then
// the fourth character of the candidate code, then the suffix.
const char* const kCondensateTubePrefix[2] = {"QVCT", "QVCU"};
const char* const kCondensateTubeSuffix[2] = {"00E01", "00U01"};
const char* const kTJunction[2] = {"QVTJ000E01", "QVTJ000U01"};
// Indexed as [group][0 for the lower height band, 1 for the higher], as chosen in
// AddCondensateTubes.
const char* const kTwoTubeConnection[2][2] = {{"QV2TS00E01", "QV2TL00E01"}, {"QV2TS00U01", "QV2TL00U01"}};

}  // namespace qven_catalogue

namespace {

using namespace qven_catalogue;
using qven_parts::Count;
using qven_parts::kParts;
using qven_parts::Part;
using qven_parts::Weighed;

// Only kTypeQV7 counts as horizontal; every other type is handled as vertical.
bool IsVertical(const QVENCandidate& c) { return c.type != kTypeQV7; }

template <std::size_t N>
bool Empty(const char (&field)[N]) {
    // The fixed-size char fields hold C strings, and a zero first byte means no item is set.
    return field[0] == '\0';
}

// Clamps a count into a 16-bit quantity.
short Qty(double n) {
    // Writing the test as !(n > 0) sends NaN to 0 along with zero and negative counts. The upper
    // clamp keeps the cast to short defined. Fractions are truncated, so 2.7 gives 2.
    if (!(n > 0)) return 0;
    if (n > 32767) return 32767;
    return static_cast<short>(n);
}

// Condensate pipe counts of a length x (mm).
int PipesA(double x) {
    // PipesA gives the 15 pipe count and PipesB the 20 pipe count for each length band. For
    // example, x = 2500 gives 2 and 0, x = 1800 gives 0 and 1, and x = 3800 gives 0 and 2.
    if (x <= 1500 || (x > 3000 && x <= 3500) || (x > 4500 && x <= 5500)) return 1;
    if (x > 2000 && x <= 3000) return 2;
    if (x > 4000 && x <= 4500) return 3;
    return 0;
}
int PipesB(double x) {
    if ((x > 1500 && x <= 2000) || (x > 3000 && x <= 3500)) return 1;
    if ((x > 3500 && x <= 4000) || (x > 4500 && x <= 5500)) return 2;
    if (x > 5500) {
        // Above 5500 mm there is one pipe per started 2000 mm: 6100 gives ceil(3.05) = 4. The cap
        // keeps the int conversion defined even for an infinite length.
        const double n = std::ceil(x / 2000);
        return n > 32767 ? 32767 : static_cast<int>(n);
    }
    return 0;
}

// Takes additional inlet kit n (1..16) into the given fields, or marks the
// warning 20 when the kit does not suit the steam supply or the type.
template <std::size_t N>
void AdditionalKit(const QVENRequestItem& q, const QVENCandidate& c, int n, bool isKit2, char (&code)[N],
                   double& diameter, double& maxFlow, short& warning) {
    // A kit number outside 1..16 means no additional kit, and the fields and warning are left as
    // they are.
    if (n <= 0 || n > 16) return;
    // Only the second kit on a vertical type also refuses kits 15 and 16.
    const bool verticalNoSmallKits = isKit2 && IsVertical(c) && (n == 15 || n == 16);
    bool unusable = false;
    // Atmospheric steam (pressure 0) refuses kits 1 to 8, and positive pressure refuses kits 9,
    // 10, 11, 12 and 14. A negative or NaN pressure fails both tests and leaves everything
    // untouched.
    if (q.pressure == 0) {
        unusable = n <= 8 || verticalNoSmallKits;
    } else if (q.pressure > 0) {
        unusable = n == 9 || n == 10 || n == 11 || n == 12 || n == 14 || verticalNoSmallKits;
    } else {
        return;
    }
    if (unusable) {
        // A refused kit writes only the warning; its code and figures keep whatever they held
        // before.
        warning = 20;
        return;
    }
    const InletKit& kit = kInletKits[static_cast<std::size_t>(n - 1)];
    CopyFixed(code, InletKitCode(n, q.market));
    diameter = kit.diameter;
    maxFlow = kit.maxSteamFlow;
    // These checks compare against the main kit that M1 has already set. Warning 22 is written
    // after 21, so a kit smaller on both counts reports 22.
    if (c.inletkitDiameter > kit.diameter) warning = 21;
    if (c.inletkitMaxsteamflow > kit.maxSteamFlow) warning = 22;
}

void SetMainKit(QVENCandidate& c, int kit, int market) {
    // The kit must be in 1..16 because operator[] does no bounds check. The callers pass only 3 to
    // 6, 9, 10, 11, 14, 15 or 16.
    const InletKit& k = kInletKits[static_cast<std::size_t>(kit - 1)];
    CopyFixed(c.inletkitCode, InletKitCode(kit, market));
    c.inletkitDiameter = k.diameter;
    c.inletkitMaxsteamflow = k.maxSteamFlow;
}

std::string Pattern(const char* prefix, const std::string& size, const char* suffix) {
    return std::string(prefix) + size + suffix;
}

// Valve with its filter, intercept, strainer and inlet kit type items.
void AddValve(const QVENRequestItem& q, double load, QVENCandidate& c) {
    // The valve table is loaded on first use. If it is still empty after loading, no valve, filter
    // or intercept field is written.
    if (g_arValves.empty()) LoadValveTable();
    if (g_arValves.empty()) return;

    const double p = q.pressure + 1;
    // The ratio picks the formula. Pressure 0.5 gives p = 1.5 and 1.001/1.5 = 0.667, which uses
    // the sqrt form. Pressure 1 gives p = 2 and 0.5005, so kv = load/10.8/2.
    const bool subCritical = 1.001 / p > 0.58;
    const double kv = subCritical ? load / 13.9 / std::sqrt(p * p - 1.001 * 1.001) : load / 10.8 / p;
    short kind = 0;
    double required = 0;
    // Market 1 needs valves of kind 2 at the full Kv. Other markets divide the Kv by 1.16 and use
    // kind 4 for accessoriesmaterial 1, otherwise kind 1.
    if (q.market == 1) {
        kind = 2;
        required = kv;
    } else {
        required = kv / 1.16;
        kind = q.accessoriesmaterial == 1 ? 4 : 1;
    }
    // A pressure just above atmospheric has no finite Kv: no valve fits.
    if (!std::isfinite(required)) return;
    const valfinfo* row = nullptr;
    // The first row in table order that has the wanted kind and enough Kv is taken, so the row
    // order decides between several valves that fit.
    for (const valfinfo& v : g_arValves) {
        if (v.type == kind && v.kv >= required) {
            row = &v;
            break;
        }
    }
    // If no row is large enough, the function returns before any valve, filter or intercept field
    // is written.
    if (!row) return;

    c.valveKw = row->kv;
    CopyFixed(c.valveDiameter, row->size);
    CopyFixed(c.valveCode, row->code);
    c.valveQty = 1;
    CopyFixed(c.valveRange, row->range);
    // The largest steam flow is worked back from the chosen row's Kv with the same pair of
    // formulas, then rounded to two decimals.
    double F = subCritical ? row->kv * 13.9 * std::sqrt(p * p - 1) : row->kv * 10.8 * p;
    if (q.market == 0) F *= 1.16;
    c.valveMaxsteamflow = RoundTo(F, 2);

    // The valve size text builds the filter and intercept codes as prefix + size + "01".
    const std::string size = FixedText(c.valveDiameter);
    const bool stainless = q.accessoriesmaterial == 1;
    // Market 1 takes a filter only when both steamtrap and yfilter are 0, choosing from
    // kFilterMarket1 by material and Kv. Other markets pick one of four filters from whether
    // yfilter and steamtrap are 0. The inverted and drop filters get an empty code when stainless.
    if (q.market == 1) {
        if (q.steamtrap == 0 && q.yfilter == 0) {
            CopyFixed(c.yfilterftCode, kFilterMarket1[q.accessoriesmaterial != 0 ? 1 : 0][row->kv > 6.3 ? 1 : 0]);
            c.yfilterftQty = 1;
        }
    } else if (q.yfilter == 0 && q.steamtrap == 0) {
        CopyFixed(c.yfilterftCode,
                  Pattern(stainless ? kFilterFtStainlessPrefix : kFilterFtPrefix, size, kFilterSuffix));
        c.yfilterftQty = 1;
    } else if (q.yfilter == 0) {
        CopyFixed(c.yfilterinvertedCode,
                  stainless ? std::string() : Pattern(kFilterInvertedPrefix, size, kFilterSuffix));
        c.yfilterinvertedQty = 1;
    } else if (q.steamtrap == 0) {
        CopyFixed(c.yfilterdropftCode,
                  Pattern(stainless ? kFilterDropFtStainlessPrefix : kFilterDropFtPrefix, size, kFilterSuffix));
        c.yfilterdropftQty = 1;
    } else {
        CopyFixed(c.yfilterdropCode, stainless ? std::string() : Pattern(kFilterDropPrefix, size, kFilterSuffix));
        c.yfilterdropQty = 1;
    }

    // Only market 0 takes an intercept valve. The thermostat fields are cleared on every path that
    // reaches this point.
    if (q.market == 0) {
        CopyFixed(c.interceptvalveCode, Pattern(kInterceptValvePrefix, size, kInterceptValveSuffix));
        c.interceptvalveQty = 1;
    }
    c.interceptthermostatCode[0] = '\0';
    c.interceptthermostatQty = 0;

    // Market 1 picks the connection kit by material. Vertical types also get an inlet kit type. A
    // steamload of 350 or less gives kit 1 or 2 (kit 1 when inletkittype3 is 1). Otherwise kit 5
    // or 6 is used only when airvolume is at most 600 and the size is "20"; in every other case
    // the code is empty with quantity 0.
    if (q.market == 1) {
        CopyFixed(c.strainervalveconnectionkitCode,
                  q.accessoriesmaterial == 0 ? row->connectionKit : row->connectionKit2);
        c.strainervalveconnectionkitQty = 1;
        if (IsVertical(c)) {
            const double S = q.steamload;
            const int small = q.inletkittype3 == 1 ? 1 : 2;
            const int large = q.inletkittype3 == 1 ? 5 : 6;
            std::string code;
            if (S <= 350) code = InletKitCode(small, 1);
            else if (q.airvolume <= 600 && size == "20") code = InletKitCode(large, 1);
            CopyFixed(c.inletkittypeCode, code);
            c.inletkittypeQty = code.empty() ? 0 : 1;
        }
    }
}

// Condensate tube items of the horizontal type.
void AddCondensateTubes(const QVENRequestItem& q, double load, QVENCandidate& c) {
    const double h = q.height;
    const int group = (q.market == 0 || q.market == 2) ? 0 : 1;
    // Reads c.code[3], so the candidate code must have at least four characters.
    const std::string tube = std::string(kCondensateTubePrefix[group]) + c.code[3] + kCondensateTubeSuffix[group];
    // With one tube row, the tube and T-junction need a height of 450 when the load is above 50,
    // else 400. For example, load 60 and height 440 give "-" with quantity 0.
    if (c.tubeRows == 1) {
        c.condensatetubeQty = 1;
        c.tjunctionQty = 1;
        if ((load > 50 && h < 450) || (load <= 50 && h < 400)) {
            CopyFixed(c.condensatetubeCode, "-");
            CopyFixed(c.tjunctionCode, "-");
            c.condensatetubeQty = 0;
            c.tjunctionQty = 0;
        } else {
            CopyFixed(c.condensatetubeCode, tube);
            CopyFixed(c.tjunctionCode, kTJunction[group]);
        }
        return;
    }
    c.condensatetubeQty = 2;
    c.tjunctionQty = 2;
    c.twotubeconnectionQty = 1;
    const bool heavy = load > 50;
    // With two rows, a load above 50 uses the thresholds 870/635/820, otherwise 820/535/720. Below
    // L1 there are no tubes. A height from L2 up to L3 takes the short two-tube connection, and
    // from L3 up to L1 the long one. For example, load 40 and height 600 give the short one.
    const double L1 = heavy ? 870 : 820, L2 = heavy ? 635 : 535, L3 = heavy ? 820 : 720;
    if (h < L1) {
        CopyFixed(c.condensatetubeCode, "-");
        CopyFixed(c.tjunctionCode, "-");
        c.condensatetubeQty = 0;
        c.tjunctionQty = 0;
        if (h >= L2) CopyFixed(c.twotubeconnectionCode, kTwoTubeConnection[group][h < L3 ? 0 : 1]);
    } else {
        CopyFixed(c.condensatetubeCode, tube);
        // At or above L1, only group 0 writes the T-junction code, plus the long connection under
        // positive pressure. Group 1 leaves both codes as they were.
        if (group == 0) {
            CopyFixed(c.tjunctionCode, kTJunction[0]);
            if (q.pressure > 0) CopyFixed(c.twotubeconnectionCode, kTwoTubeConnection[0][1]);
        }
    }
}

// The quantity that prices and weighs a part.
double Quantity(const Part& part, const QVENCandidate& c) {
    switch (part.count) {
    // Units counts one per tube on the horizontal type and one per candidate otherwise; Qty reads
    // the part's quantity member.
    case Count::Units: return c.type == kTypeQV7 ? c.tubenumbers : 1;
    case Count::One: return 1;
    case Count::Qty: return c.*part.qty;
    }
    return 0;
}
// A part counted by Qty is taken only while its quantity is non-zero; every other part is always
// taken.
bool Taken(const Part& part, const QVENCandidate& c) { return part.count != Count::Qty || c.*part.qty != 0; }

// Price of a part: -2 stays -2 whatever the quantity.
double PartPrice(const Part& part, const QVENCandidate& c) {
    const double p = GetGlobalPrice(FieldText(part.code.in(c)));
    // The not-listed marker is returned unmultiplied so that PriceTotal can still recognise it.
    return p == kPriceNotListed ? kPriceNotListed : p * Quantity(part, c);
}
double PartWeight(const Part& part, const QVENCandidate& c) {
    return GetGlobalWeight(FieldText(part.code.in(c))) * Quantity(part, c);
}

void Price(QVENCandidate& c) {
    // The price list is loaded on first use. If it stays empty, every part price becomes
    // kNoPriceList; otherwise parts that are not taken are priced 0.
    if (g_mapPrice.empty()) LoadGlobalPriceList();
    const bool listed = !g_mapPrice.empty();
    const double start = listed ? 0 : kNoPriceList;
    for (const Part& part : kParts) c.*part.price = listed && Taken(part, c) ? PartPrice(part, c) : start;
    c.totalPrice = PriceTotal(c);
}

void Weigh(QVENCandidate& c) {
    // Weights are not loaded here, so an empty weight map gives a total of 0. Only parts marked
    // Weighed::Yes add to it.
    const bool listed = !g_mapWeight.empty();
    c.weighttotal = 0;
    for (const Part& part : kParts)
        if (part.weighed == Weighed::Yes) c.weighttotal += listed && Taken(part, c) ? PartWeight(part, c) : 0;
}

}  // namespace

double PriceTotal(const QVENModels& m, double discount) {
    // A missing price list, seen through the humidifier price, ends the sum at once. Any single
    // part that is not listed turns the whole total into kPriceNotListed.
    if (m.humidifierPrice == kNoPriceList) return kNoPriceList;
    double sum = 0;
    bool missing = false;
    for (const Part& part : kParts) {
        const double p = NetOfDiscount(m.*part.price, discount);
        if (p == kPriceNotListed) missing = true;
        else sum += p;
    }
    return missing ? kPriceNotListed : sum;
}

void FixCandidateItems(const QVENRequestItem& q, double load, QVENCandidate& c, short& warning1, short& warning2) {
    const bool vertical = IsVertical(c);
    // M1: main inlet kit with atmospheric steam.
    if (q.pressure == 0) {
        if (vertical) {
            // M1 runs only for atmospheric steam. Vertical types choose by load, so a load of 100
            // takes kit 11. A load above 360 gets the text code with zero figures. Horizontal
            // types take kit 16 up to 18 and kit 15 above that.
            if (load <= 45) SetMainKit(c, 9, q.market);
            else if (load <= 90) SetMainKit(c, 10, q.market);
            else if (load <= 180) SetMainKit(c, 11, q.market);
            else if (load <= 360) SetMainKit(c, 14, q.market);
            else {
                CopyFixed(c.inletkitCode, "CONTACT TAVEX");
                c.inletkitDiameter = 0;
                c.inletkitMaxsteamflow = 0;
            }
        } else {
            SetMainKit(c, load <= 18 ? 16 : 15, q.market);
        }
    }
    // M2, M3: additional inlet kits.
    AdditionalKit(q, c, q.inletkittype1, false, c.inletkit1Code, c.inletkit1Diameter, c.inletkit1Maxsteamflow,
                  warning1);
    // Kit 1 passes isKit2 false, so the vertical refusal of kits 15 and 16 applies only to kit 2.
    // Each kit writes its own warning.
    AdditionalKit(q, c, q.inletkittype2, true, c.inletkit2Code, c.inletkit2Diameter, c.inletkit2Maxsteamflow, warning2);

    // M4: condensate pipes of the vertical types.
    if (vertical) {
        // P is the mean of the request and candidate depths plus 300. For example, depths 1000 and
        // 800 give 1200, which yields one 15 pipe and no 20 pipe. The QVF type adds the counts for
        // its height as well.
        const double P = (q.depth + c.depth) / 2 + 300;
        const double H = c.height;
        const bool qvf = c.type == kTypeQVF;
        const int u = PipesA(P) + (qvf ? PipesA(H) : 0);
        if (u > 0) {
            CopyFixed(c.condensatepipe15Code, kCondensatePipe15);
            c.condensatepipe15Qty = Qty(u);
        }
        const int w = PipesB(P) + (qvf ? PipesB(H) : 0);
        if (w > 0) {
            CopyFixed(c.condensatepipe20Code, kCondensatePipe20);
            c.condensatepipe20Qty = Qty(w);
        }
        int f = 0;
        // For QVD with P = 2500, PipesB gives 0 and PipesA gives 2, so f = 0 - 1 + 2 = 1 fast
        // joint.
        if (c.type == kTypeQVD) f = PipesB(P) - 1 + PipesA(P);
        else if (qvf) f = PipesB(P) - 2 + PipesB(H) + PipesA(H) + PipesA(P);
        if (f > 0) {
            CopyFixed(c.condensatefastjointpipeCode, kCondensateFastJoint);
            c.condensatefastjointpipeQty = Qty(f);
        }
    }

    // M5: seismic kit.
    c.seismickitQty = 0;
    // The quantity is reset first, so a candidate outside QVF/QVD, market 1 and seismickit other
    // than 2 ends with quantity 0.
    if ((c.type == kTypeQVF || c.type == kTypeQVD) && q.market == 1 && q.seismickit != 2) {
        for (const SeismicKit& kit : kSeismicKits) {
            // The test !(limit < height) accepts any limit at or above the height, and also a NaN
            // height. If the height is above every limit of that kind, no kit is taken.
            if (kit.kind == q.seismickit && !(kit.heightLimit < q.height)) {
                CopyFixed(c.seismickitCode, kit.code);
                c.seismickitQty = 1;
                break;
            }
        }
    }
}

int AssembleCandidate(const QVENRequestItem& q, double load, short warning1, short warning2, QVENCandidate& c) {
    const bool vertical = IsVertical(c);
    const bool pressurised = q.pressure > 0;
    // The steps run in order because later ones (S9, S12, S14) clear items that S3 and S8 wrote. A
    // physics failure returns kQvenErrAirState with the candidate only partly filled.
    c.assembled = true;

    // S1, S2: discharge tube and cover kit.
    CopyFixed(c.dischargetubeCode, "-");
    CopyFixed(c.coverkitCode, "-");
    // Only the horizontal type takes discharge tubes (outside market 1) and cover kits (with
    // ductcover), one per tube each.
    if (c.type == kTypeQV7) {
        if (q.market != 1) {
            CopyFixed(c.dischargetubeCode, kDischargeTube);
            c.dischargetubeQty = Qty(c.tubenumbers);
        }
        if (q.ductcover) {
            CopyFixed(c.coverkitCode, kCoverKit);
            c.coverkitQty = Qty(c.tubenumbers);
        }
    }
    // S3: valve, or steam hoses.
    if (pressurised) {
        // Positive pressure takes a valve. Zero or negative pressure takes the two steam hoses
        // instead.
        AddValve(q, load, c);
    } else {
        CopyFixed(c.steamhose40, kSteamHose40);
        CopyFixed(c.steamhose80, kSteamHose80);
    }
    // S4: condensate tubes of the horizontal type.
    if (c.type == kTypeQV7) AddCondensateTubes(q, load, c);
    // S5: heat gain, condensate, back pressures, static pressure, siphon.
    if (!CalcDistributorHeatGain(q, load, c) || !CalcDistributorBackPressures(q, load, c) ||
        !CalcDistributorStaticPressure(q, load, c))
        return kQvenErrAirState;
    // S6: warnings (kit 2 wins).
    if (warning1 != 0) c.warning = warning1;
    // warning2 is written after warning1, so it wins when both are set. A zero warning leaves
    // c.warning as it is.
    if (warning2 != 0) c.warning = warning2;
    // S7: multipipe drain kit.
    if (c.type == kTypeQVF) {
        CopyFixed(c.multipipekitCode, kMultipipeKitQVF);
        c.multipipekitQty = 1;
    } else if (vertical) {
        CopyFixed(c.multipipekitCode, kMultipipeKitQVD);
        c.multipipekitQty = 1;
    } else {
        c.multipipekitCode[0] = '\0';
        c.multipipekitQty = 0;
    }
    // S8: inlet kit and connection with valve for pressurised steam.
    if (pressurised) {
        // Kits 3 to 6 are tried in turn, skipping any whose flow is below the load. Each tried kit
        // is written as the main kit, so if no connection row matches, the last kit tried stays. A
        // row matches when either of its size texts equals the valve size and either of its kit's
        // codes equals the kit code.
        const std::string size = FixedText(c.valveDiameter);
        bool connected = false;
        for (int kit = 3; kit <= 6 && !connected; ++kit) {
            if (kInletKits[static_cast<std::size_t>(kit - 1)].maxSteamFlow < load) continue;
            SetMainKit(c, kit, q.market);
            const std::string code = FixedText(c.inletkitCode);
            for (const ValveConnection& row : kValveConnections) {
                if ((size == row.size1 || size == row.size2) &&
                    (code == InletKitCode(row.kit, 0) || code == InletKitCode(row.kit, 1))) {
                    CopyFixed(c.connectionwithvalveCode, row.code);
                    connected = true;
                    break;
                }
            }
        }
        // The horizontal type drops the inlet kit code but keeps the kit's diameter and flow.
        if (c.type == kTypeQV7) c.inletkitCode[0] = '\0';
        if (connected && q.market == 1) CopyFixed(c.connectionwithvalveCode, kValveConnectionMarket1);
    }
    // S9: market 1 with pressurised steam on a vertical type.
    if (q.market == 1 && pressurised && vertical) {
        // Pressurised vertical candidates in market 1 drop the inlet kit, multipipe kit,
        // connection and condensate pipe items.
        c.inletkitCode[0] = '\0';
        c.multipipekitCode[0] = '\0';
        c.multipipekitQty = 0;
        c.connectionwithvalveCode[0] = '\0';
        c.connectionwithvalveQty = 0;
        c.condensatepipe15Code[0] = '\0';
        c.condensatepipe15Qty = 0;
        c.condensatepipe20Code[0] = '\0';
        c.condensatepipe20Qty = 0;
        c.condensatefastjointpipeCode[0] = '\0';
        c.condensatefastjointpipeQty = 0;
    }
    // S10.
    if (!Empty(c.connectionwithvalveCode)) c.connectionwithvalveQty = 1;
    // S11: air proving switch.
    if (q.market == 1 && q.airprovingswitch == 1) {
        // Only market 1 takes the air proving switch, and only when airprovingswitch is 1.
        CopyFixed(c.airprovingswitchCode, kAirProvingSwitch);
        c.airprovingswitchQty = 1;
    }
    // S12: no valve, no filters.
    if (pressurised) {
        // These removals come after S10, so they clear the connection quantity themselves. A
        // yfilter of 2 removes only the ft and drop-ft filters.
        if (q.valveposition == 2) {
            c.valveCode[0] = '\0';
            c.valveQty = 0;
            c.connectionwithvalveCode[0] = '\0';
            c.connectionwithvalveQty = 0;
        }
        if (q.yfilter == 2) {
            c.yfilterdropftCode[0] = '\0';
            c.yfilterdropftQty = 0;
            c.yfilterftCode[0] = '\0';
            c.yfilterftQty = 0;
        }
    }
    // S13: drain tempering kit.
    if (q.market == 1 && q.draintemperingkit) {
        CopyFixed(c.draintemperingkitCode, kDrainTemperingKit);
        // The horizontal type takes one kit per tube; vertical types take one.
        c.draintemperingkitQty = c.type == kTypeQV7 ? Qty(c.tubenumbers) : 1;
    }
    // S14: bracket variants take no inlet kits.
    if (q.assemblytype >= 4) {
        // assemblytype 4 and above clears all three inlet kits and the 80 hose, while the 40 hose
        // stays.
        c.inletkitCode[0] = '\0';
        c.inletkitDiameter = 0;
        c.inletkitMaxsteamflow = 0;
        c.inletkit1Code[0] = '\0';
        c.inletkit1Diameter = 0;
        c.inletkit1Maxsteamflow = 0;
        c.inletkit2Code[0] = '\0';
        c.inletkit2Diameter = 0;
        c.inletkit2Maxsteamflow = 0;
        c.steamhose80[0] = '\0';
    }
    // S15.
    c.inletkitQty = c.type == kTypeQV7 ? 0 : c.qtymodel;
    // S16.
    Price(c);
    Weigh(c);
    return kQvenOk;
}
