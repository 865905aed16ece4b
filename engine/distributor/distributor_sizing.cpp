// Candidate search of the distributor calculation: the type passes, the
// header classes, the sizes that fit the chamber and carry the load, then
// the scores and the choice of up to three solutions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/catalogue.h"
#include "engine/core/fixed_text.h"
#include "engine/core/price_list.h"
#include "engine/distributor/distributor.h"

namespace {

// Truncation toward zero into a range where the sizing arithmetic cannot
// overflow; sizes far outside the catalogue all behave alike beyond it.
int TruncClamp(double x) {
    constexpr double kLimit = 1000000;
    if (!(x == x)) return 0;
    if (x > kLimit) return static_cast<int>(kLimit);
    if (x < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(x);
}

// Capacity of one tube (kg/h) by row (0 = QVF, 1 = QVD and QVD Zento) and
// header class.
constexpr double kTubeCapacity[2][6] = {
    {50, 30, 30, 30, 50, 30},
    {16.6666666, 10, 10, 10, 16.6666666, 10},
};

bool IsVertical(DistributorType t) { return t != kTypeQV7; }

struct Pass {
    DistributorType type;
    int rows;  // QV7 tube rows
};

std::vector<Pass> PassesFor(int tubesorientation) {
    const Pass qv7a{kTypeQV7, 1}, qv7b{kTypeQV7, 2}, qvf{kTypeQVF, 0}, qvd{kTypeQVD, 0}, zento{kTypeQVDZento, 0};
    switch (tubesorientation) {
    case 0: return {qv7a, qv7b};
    case 1: return {qvf, qvd};
    case 2: return {qvd, zento};
    case 3: return {qvf};
    case 4: return {qv7a, qv7b, qvd, zento};
    case 5: return {qv7a, qv7b, qvf};
    default: return {qv7a, qv7b, qvf, qvd, zento};
    }
}

// Nozzles of one tube of a candidate.
double NozzlesPerTube(DistributorType type, int heightIndex, int depthIndex) {
    switch (type) {
    case kTypeQV7: return 8.0 * (depthIndex + 1);
    case kTypeQVDZento: return heightIndex == 0 ? 8 : 16;
    default: return 16 + 8.0 * heightIndex;
    }
}

bool IsFinite(double x) { return std::isfinite(x); }

// What the search keeps of a made candidate; the full record is rebuilt
// from it (the items fixed when it was made depend only on the request, the
// load and the size) when it is assembled.
struct MadeCandidate {
    DistributorType type;
    short headerClass;
    short tubeRows;
    int depthIndex;
    int heightIndex;
    double height;
    double depth;
    double capacity;
    int tubes;
    char code[20];
    double absorptionlength;
    double absorptionRaw;
    double velocityRatio;
    double coverage;
    double depthRatio;
    short velocityOk;
    double score;
    bool assembled;
    double totalPrice;
    double counterpressure;
};

// The room of the chamber for one pass: available depth and height (mm),
// the pass's depth limit, and the number of heights and depths that fit.
struct PassRoom {
    double AD = 0, AH = 0;
    double R = 0;
    int NH = 0, ND = 0;
};

// Where the size search of one header class starts: the first depth index
// and the number of heights; passDone when the load is beyond the pass.
struct ClassStart {
    int S = 0;
    int heights = 0;
    bool passDone = false;
};

class ItemSearch {
public:
    ItemSearch(QVENItemState& state) : s_(state), q_(state.item) {}

    int Run(std::vector<QVENCandidate>& solutions);

private:
    // typeDone is set when the pass ends the whole type (both QV7 passes).
    int RunPass(const Pass& pass, bool& typeDone);
    // The room of the chamber for the pass and the pass's checks.
    int MeasureRoom(const Pass& pass, PassRoom& room);
    // Where the sizes of header class c start, from the load and the room.
    int StartClass(const Pass& pass, int c, const PassRoom& room, ClassStart& start) const;
    // Makes a candidate of every height and depth of header class c that
    // fits the room and carries the load.
    int SearchSizes(const Pass& pass, int c, const PassRoom& room, const ClassStart& start);
    int MakeCandidate(DistributorType type, int rows, int c, int i, int j, double H, double D, int N, double capacity);
    // Rebuilds the full record of a made candidate; the items fixed when it
    // is made update the given warnings.
    void Rebuild(const MadeCandidate& made, QVENCandidate& out, short& warning1, short& warning2) const;
    // Rebuilds and assembles a made candidate.
    int Assemble(const MadeCandidate& made, QVENCandidate& out) const;

    QVENItemState& s_;
    QVENRequestItem& q_;  // q_.assemblytype is the working assembly type W
    std::vector<MadeCandidate> candidates_;
    QVENCandidate work_;  // scratch record
};

int ItemSearch::RunPass(const Pass& pass, bool& typeDone) {
    const DistributorType type = pass.type;
    const int T = pass.rows;
    const double load = s_.load;

    PassRoom room;
    const int roomRc = MeasureRoom(pass, room);
    if (roomRc != kQvenOk) return roomRc;

    if (type == kTypeQV7) {
        if ((q_.pressure == 0 && load > 100) || (q_.pressure > 0 && load > 280)) {
            typeDone = true;  // the two-tube pass is not run either
            return kQvenOk;
        }
        if (q_.pressure == 0 && load > 50 && T == 1) return kQvenOk;  // pass done
    }

    for (int c = 0; c <= 5; ++c) {
        q_.assemblytype = type == kTypeQV7 ? 0 : s_.requestedAssembly;
        if (type == kTypeQV7 && c == 1) break;
        if ((c == 3 || c == 4) && (type == kTypeQV7 || q_.market == 1)) continue;
        if (c == 5 && type != kTypeQVDZento) continue;
        if (c != 5 && type == kTypeQVDZento) continue;

        ClassStart start;
        const int startRc = StartClass(pass, c, room, start);
        if (startRc != kQvenOk || start.passDone) return startRc;
        const int rc = SearchSizes(pass, c, room, start);
        if (rc != kQvenOk) return rc;
    }
    return kQvenOk;
}

int ItemSearch::MeasureRoom(const Pass& pass, PassRoom& room) {
    const DistributorType type = pass.type;
    const int T = pass.rows;
    const double load = s_.load;
    const int wStart = q_.assemblytype;

    // Available depth and height, and the type-pass checks.
    double AD = 0, AH = 0, minAD = 0, minAH = 0;
    switch (type) {
    case kTypeQV7:
        AD = q_.depth - 25;
        AH = q_.height - 140 - (load > 50 ? 100 : 0) - (T == 2 ? 40 : 0);
        minAD = 358;
        minAH = 160;
        break;
    case kTypeQVF:
    case kTypeQVD:
        AD = q_.depth - (wStart >= 4 ? 70 : 20);
        AH = q_.height - 20;
        minAD = 447;
        minAH = 598;
        break;
    default:
        AD = q_.depth - 9;
        AH = q_.height - 9;
        minAD = 290;
        minAH = 290;
        break;
    }
    if (AD < minAD) return kQvenErrTooNarrow;
    if (AH < minAH) return kQvenErrTooLow;
    if (type == kTypeQV7) {
        q_.assemblytype = 0;
        const bool pendingInsulation = q_.insulation == 0;
        const int k1 = q_.inletkittype1, k2 = q_.inletkittype2;
        if (k1 != 0 && k1 != 15 && k1 != 16) return kQvenErrInletKit;
        if (k2 != 0 && k2 != 15 && k1 != 16) return kQvenErrInletKit;
        if (pendingInsulation) return kQvenErrInsulation;
    }

    // Depth limit of the pass.
    double R = 3031;
    if (type == kTypeQV7) R = 2030;
    else if (type == kTypeQVDZento) R = 698;
    else if (q_.market == 1 && wStart == 3) R = 1055;

    int NH = 0, ND = 0;
    if (type == kTypeQVF || type == kTypeQVD) {
        NH = TruncClamp((AH - 598) / 152 + 1);
        ND = TruncClamp((AD - 447) / 152 + 1);
    } else if (type == kTypeQVDZento) {
        NH = TruncClamp((AH - 290) / 152 + 1);
        ND = TruncClamp((AD - 290) / 102 + 1);
    }
    // Depth indexes past the catalogue's largest depth make no candidate;
    // keep the start index within 16 bits.
    ND = std::min(ND, 1000);
    room = PassRoom{AD, AH, R, NH, ND};
    return kQvenOk;
}

int ItemSearch::StartClass(const Pass& pass, int c, const PassRoom& room, ClassStart& start) const {
    const DistributorType type = pass.type;
    const int T = pass.rows;
    const double load = s_.load;
    const double AD = room.AD, AH = room.AH;
    const int NH = room.NH, ND = room.ND;

    int S = 0;
    int heights = NH;
    if (IsVertical(type)) {
        const int row = type == kTypeQVF ? 0 : 1;
        const double m = c == 2 ? 2 : 1;
        const short fromLoad = static_cast<short>(TruncClamp(load / (m * kTubeCapacity[row][c]) - 1));
        S = std::min(fromLoad, static_cast<short>(ND));
    } else {
        const int nhRows = TruncClamp((AH - 160) / 160 + 1);
        const int ndRow = TruncClamp((AD - 358) / 152 + 1);
        const double CM = ndRow <= 2 ? 10.0 * (ndRow + 1) : 10.0 * (ndRow + 2);
        if (q_.pressure == 0 && load > 50 && T == 2 && nhRows == 1) return kQvenErrOneTubeRow;
        if (load > CM * T) {
            start.passDone = true;  // pass done
            return kQvenOk;
        }
        const bool atmospheric = q_.pressure == 0;
        int n = 1;
        for (; n < 100000; ++n) {
            const double cn = n <= 2 ? (atmospheric ? 20.0 : 10.0 * (n + 1)) : (atmospheric ? 50.0 : 10.0 * (n + 2));
            if (load <= T * cn) break;
        }
        S = n - 1;
        heights = nhRows >= 1 ? 1 : nhRows;
    }
    S = std::max(S, 0);
    start.S = S;
    start.heights = heights;
    return kQvenOk;
}

int ItemSearch::SearchSizes(const Pass& pass, int c, const PassRoom& room, const ClassStart& start) {
    const DistributorType type = pass.type;
    const int T = pass.rows;
    const double load = s_.load;
    const double AD = room.AD, AH = room.AH, R = room.R;
    const int S = start.S, heights = start.heights;

    for (int i = 0; i < heights; ++i) {
        bool heightDone = false;
        for (int j = S;; ++j) {
            if (q_.optimize && IsVertical(type)) {
                if (j != S) break;
            } else if (!q_.optimize && j >= 30) {
                break;
            }
            if (c == 3 || c == 4) ++j;  // these classes visit every second depth

            double D = 0;
            switch (type) {
            case kTypeQVF:
            case kTypeQVD: D = 447 + 152.0 * j; break;
            case kTypeQV7: D = 358 + 152.0 * j; break;
            default: D = 290 + 102.0 * j; break;
            }
            if (D > AD || D > 3031) break;  // next height

            double H = 0;
            switch (type) {
            case kTypeQVF: H = 749 + 152.0 * i; break;
            case kTypeQVD: H = 598 + 152.0 * i; break;
            case kTypeQV7: H = 160.0 * T; break;
            default: H = 290 + 152.0 * i; break;
            }
            if (H > AH) {
                // Every further depth has the same height; the heights
                // above only grow.
                if (type != kTypeQV7) heightDone = true;
                break;
            }
            if (H > 3182 || (type == kTypeQVD && q_.market == 1 && q_.assemblytype == 3 && H > 1206) ||
                (type == kTypeQVF && H > 1357)) {
                heightDone = true;
                break;
            }
            if (type == kTypeQVDZento) q_.assemblytype = 3;

            int N = 0;
            if (type == kTypeQV7) N = T;
            else if (c == 2) N = TruncClamp(D / 76) - 2;
            else if (c == 3 || c == 4) N = TruncClamp(D / 304 + 1);
            else N = j + 2;

            double capacity = 0;
            if (IsVertical(type)) {
                const int row = type == kTypeQVF ? 0 : 1;
                capacity = N * kTubeCapacity[row][c];
                if (load > capacity) continue;
            } else {
                const double cj = j <= 1 ? 10.0 * (j + 1) : (q_.pressure == 0 ? 50.0 : 10.0 * (j + 3));
                capacity = T * cj;
                if (load > capacity) continue;
                if (D > R) continue;
            }
            if (IsVertical(type) && q_.market == 1 && q_.assemblytype == 3 && D > R) continue;
            // The compact type has nozzle counts for its two heights only,
            // and depth letters up to Z (depth index 7).
            if (type == kTypeQVDZento && (i >= 2 || j > 7)) continue;

            const int rc = MakeCandidate(type, T, c, i, j, H, D, N, capacity);
            if (rc != kQvenOk) return rc;
        }
        if (heightDone) break;
    }
    return kQvenOk;
}

void ItemSearch::Rebuild(const MadeCandidate& made, QVENCandidate& cand, short& warning1, short& warning2) const {
    cand.ClearAll();
    cand.type = made.type;
    cand.headerClass = made.headerClass;
    cand.tubeRows = made.tubeRows;
    cand.depthIndex = made.depthIndex;
    cand.heightIndex = made.heightIndex;
    cand.height = made.height;
    cand.depth = made.depth;
    cand.steamflow = made.capacity;
    cand.tubenumbers = made.tubes;
    std::memcpy(cand.code, made.code, sizeof cand.code);
    cand.qtymodel = static_cast<short>(made.type == kTypeQV7 ? made.tubeRows : 1);
    FixCandidateItems(q_, s_.load, cand, warning1, warning2);
    cand.waterload = s_.waterload;
    cand.airspeed = s_.airspeed;
    cand.airmassflow = s_.airmassflow;
    cand.absorptionlength = made.absorptionlength;
    cand.absorptionRaw = made.absorptionRaw;
    cand.velocityRatio = made.velocityRatio;
    cand.coverage = made.coverage;
    cand.depthRatio = made.depthRatio;
    cand.velocityOk = made.velocityOk;
    cand.score = made.score;
}

int ItemSearch::Assemble(const MadeCandidate& made, QVENCandidate& out) const {
    short ignored1 = 0, ignored2 = 0;
    Rebuild(made, out, ignored1, ignored2);
    return AssembleCandidate(q_, s_.load, s_.warning1, s_.warning2, out);
}

int ItemSearch::MakeCandidate(DistributorType type, int rows, int c, int i, int j, double H, double D, int N,
                              double capacity) {
    MadeCandidate made{};
    made.type = type;
    made.headerClass = static_cast<short>(c);
    made.tubeRows = static_cast<short>(rows);
    made.depthIndex = j;
    made.heightIndex = i;
    made.height = H;
    made.depth = D;
    made.capacity = capacity;
    made.tubes = N;
    CopyFixed(made.code, ComposeDistributorCode(type, rows, j, i, c, q_));

    const double v = s_.load / (NozzlesPerTube(type, i, j) * N);
    made.velocityRatio = v / 1.25;
    made.velocityOk = (v > 0.3 && v < 1.25) ? 1 : 0;
    made.coverage = H * D / (q_.height * q_.depth);
    made.depthRatio = D / q_.depth;

    // The items fixed now update the item's warnings.
    QVENCandidate& cand = work_;
    Rebuild(made, cand, s_.warning1, s_.warning2);

    double raw = 0;
    const QVENRequestItem copy = q_;
    made.absorptionlength = GetDistributorAbsorption(copy, s_.load, cand, raw);
    made.absorptionRaw = raw;
    // An air state for which the absorption model has no positive finite
    // distance cannot be sized.
    if (made.absorptionlength == kAbsorptionFailed || !IsFinite(made.absorptionlength) || !IsFinite(raw) ||
        !(raw > 0) || !IsFinite(made.velocityRatio) || !IsFinite(made.coverage) || !IsFinite(made.depthRatio) ||
        !IsFinite(s_.airspeed) || !IsFinite(s_.airmassflow))
        return kQvenErrAirState;
    if (!(made.absorptionlength > q_.length)) candidates_.push_back(made);
    return kQvenOk;
}

int ItemSearch::Run(std::vector<QVENCandidate>& solutions) {
    solutions.clear();
    candidates_.clear();
    bool horizontalDone = false;
    for (const Pass& pass : PassesFor(q_.tubesorientation)) {
        if (pass.type == kTypeQV7 && horizontalDone) continue;
        bool typeDone = false;
        const int rc = RunPass(pass, typeDone);
        if (rc != kQvenOk) return rc;
        if (pass.type == kTypeQV7 && typeDone) horizontalDone = true;
    }

    // Reference absorption: the largest vertical model of class 0.
    QVENCandidate& ref = work_;
    ref.ClearAll();
    ref.type = kTypeQVF;
    ref.height = 3181;
    ref.depth = 3031;
    ref.tubenumbers = 19;
    CopyFixed(ref.code, ComposeDistributorCode(kTypeQVF, 0, 17, 16, 0, q_));
    double rref = 0;
    {
        const QVENRequestItem copy = q_;
        const double a = GetDistributorAbsorption(copy, s_.load, ref, rref);
        // Only the scores need it: an empty search is no error.
        if ((a == kAbsorptionFailed || !IsFinite(rref) || !(rref > 0)) && !candidates_.empty()) return kQvenErrAirState;
    }

    for (MadeCandidate& made : candidates_) {
        made.score =
            (rref / made.absorptionRaw) * made.velocityRatio * made.coverage * made.depthRatio * made.velocityOk;
        if (!IsFinite(made.score)) return kQvenErrAirState;
    }

    const valbackpressureinfo B = GetBackPressureInfo(q_.humidifierproducer);
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t cheapest = kNone, shortest = kNone, best = kNone;
    for (std::size_t k = 0; k < candidates_.size(); ++k) {
        MadeCandidate& made = candidates_[k];
        if (!(made.score > 0)) continue;
        const int rc = Assemble(made, work_);
        if (rc != kQvenOk) return rc;
        made.assembled = true;
        made.totalPrice = work_.totalPrice;
        made.counterpressure = work_.counterpressure;
        // An article the list does not hold takes the candidate out; without
        // a price list every total is -3 and the choice goes on unpriced.
        if (made.totalPrice < 0 && made.totalPrice != kNoPriceList) continue;
        if (q_.pressure == 0 && made.counterpressure > B.maxBackPressure) continue;
        const bool mayBeCheapest = !(made.type == kTypeQV7 && made.tubeRows == 1 && B.hoses2 > 1);
        if (mayBeCheapest && (cheapest == kNone || made.totalPrice < candidates_[cheapest].totalPrice)) cheapest = k;
        if (made.velocityOk == 1 && (shortest == kNone || made.absorptionRaw < candidates_[shortest].absorptionRaw))
            shortest = k;
        if (best == kNone || made.score > candidates_[best].score) best = k;
    }
    // A lone candidate is all three picks whatever its score; it is shown
    // with its real accessories and prices (assembled below in any case).
    if (candidates_.size() == 1) cheapest = shortest = best = 0;

    const int W = q_.assemblytype;
    auto add = [&](std::size_t k, short resulttype) -> int {
        QVENCandidate& out = solutions.emplace_back();
        const int rc = Assemble(candidates_[k], out);
        out.resulttype = resulttype;
        return rc;
    };
    int rc = kQvenOk;
    if (rc == kQvenOk && cheapest != kNone && W <= 3)
        rc = add(cheapest, (cheapest == shortest && cheapest == best) ? 5 : 1);
    if (rc == kQvenOk && shortest != kNone && shortest != cheapest && W <= 3) rc = add(shortest, 2);
    if (rc == kQvenOk && best != kNone && best != cheapest) rc = add(best, 3);
    // The bracket variants show the best fit only; it is shown also when it
    // is the cheapest pick.
    if (rc == kQvenOk && best != kNone && best == cheapest && W > 3) rc = add(best, 3);
    return rc;
}

}  // namespace

void QVENCandidate::ClearAll() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    osmosi.Reset();
    type = kTypeUnknown;
}

std::string ComposeDistributorCode(DistributorType type, int tubeRows, int depthIndex, int heightIndex, int headerClass,
                                   const QVENRequestItem& item) {
    std::string code;
    code.reserve(12);
    code += type == kTypeQV7 ? kDistributorQV7 : type == kTypeQVF ? kDistributorQVF : kDistributorQVD;
    const bool compact = type == kTypeQVDZento;
    code += static_cast<char>('A' + depthIndex + (compact ? 18 : 0));
    code += static_cast<char>('A' + heightIndex + (compact ? 17 : 0));
    code += kHeaderClassLetters[std::clamp(headerClass, 0, 5)];
    if (headerClass == 5) {
        if (item.pressure > 0 && item.market == 1) code += kCompactPressurisedMarket1Letter;
        else if (item.pressure > 0) code += kCompactPressurisedLetter;
        else code += kCompactAtmosphericLetter;
    } else {
        code += item.insulation != 0 ? kInsulatedLetter : kBareLetter;
    }
    const int W = type == kTypeQV7 ? 0 : type == kTypeQVDZento ? 3 : item.assemblytype;
    code += std::to_string(W);
    if (item.market == 1) code += kSuffixMarket1;
    else if (item.market == 2 && type == kTypeQV7 && tubeRows == 1) code += kSuffixMarket2OneTube;
    else code += kSuffixOtherMarkets;
    return code;
}

int SizeQVENItem(QVENItemState& state, std::vector<QVENCandidate>& solutions) {
    ItemSearch search(state);
    return search.Run(solutions);
}
