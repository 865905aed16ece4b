/*
 * Builds the article codes of the atomising system from sizing numbers: fixed-width decimal codes
 * for frame bars, cross bars and rack structures, the pump-station model code, and a
 * finished-product code made of single characters and two-character pairs. Each function only
 * formats its arguments and keeps no state.
 */
#include "engine/adiabatic/atomiser_codes.h"

#include <cmath>
#include <cstdio>

namespace atomiser::codes {

namespace {

// Family prefixes and fixed groups of the composed codes.
constexpr const char* kFrameBarPrefix = "HPBARFR";      // + three digits of count + 497
constexpr const char* kFrameBarLongest = "HPBARFR20L";  // count 20
constexpr const char* kCrossBarPrefix = "HPBARCR";      // + three digits of P + 457
constexpr const char* kCrossBar19 = "HPBARCR19L";
constexpr const char* kCrossBar20 = "HPBARCR20L";
constexpr const char* kStructurePrefix = "HPRS";
constexpr const char* kModelFamily = "HP";
constexpr const char* kModelLargestGroup = "1K2";  // row 4 (1200 l/h)
// Size letters: [USA pair][rows 3 and 4].
constexpr char kSizeLetter[2][2] = {{'E', 'F'}, {'U', 'V'}};
constexpr char kFinishedProductPrefix = 'Q';

// The number is zero-padded to the given width, so FrameBar(3) gives 3 + 497 = 500, "HPBARFR500".
std::string Compose(const char* prefix, int number, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*d", prefix, digits, number);
    return buffer;
}

char ValueChar(int v) { return static_cast<char>(v <= 10 ? 48 + v : 55 + v); }

}  // namespace

std::string FrameBar(int count) {
    // A count of 20 takes a fixed code instead of the padded number.
    if (count == 20) return kFrameBarLongest;
    return Compose(kFrameBarPrefix, count + 497, 3);
}

std::string CrossBar(int positions) {
    if (positions == 19) return kCrossBar19;
    if (positions == 20) return kCrossBar20;
    return Compose(kCrossBarPrefix, positions + 457, 3);
}

std::string RackStructure(int aw, int ah) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d%02d", kStructurePrefix, aw, ah);
    return buffer;
}

// Example: row 4, edition 1, market 1, variant 500 gives "HP" + "1K2" + "1" + 'V' + "500". Other
// rows use the nominal value, truncated and padded to three digits.
std::string ModelCode(int row, double nominal, int edition, int market, int variant) {
    std::string code = kModelFamily;
    if (row == 4) {
        code += kModelLargestGroup;
    } else {
        char group[8];
        std::snprintf(group, sizeof group, "%03d", static_cast<int>(nominal));
        code += group;
    }
    code += edition != 0 ? '1' : '0';
    const bool usaLetters = edition != 0 && market == 1;
    // The USA letters apply only when the edition is non-zero and the market is 1. Rows 3 and 4
    // take the second letter.
    code += kSizeLetter[usaLetters ? 1 : 0][row >= 3 ? 1 : 0];
    char tail[8];
    std::snprintf(tail, sizeof tail, "%03d", variant);
    code += tail;
    return code;
}

// Values 0 to 9 give '0' to '9', and 10 gives 'A'.
char Digit(int x) { return static_cast<char>(x < 10 ? 48 + x : 55 + x); }

std::string Pair(int i) {
    // Example: i = 100 gives q = 2 and m = 30. The first character is ValueChar(2) = '2' and the
    // second is ValueChar(30) = 'U'.
    const int q = i / 35;
    const int m = i - 35 * q;
    const int first = i >= 910 ? q + 1 : q;
    const int second = m < 27 ? m - 1 : m;
    return {ValueChar(first), ValueChar(second)};
}

std::string FinishedProductCode(const FinishedProduct& fp) {
    std::string code(1, kFinishedProductPrefix);
    // Example: ah 4, aw 3 and frame type 1 give 16 + 1 + 400 = 417.
    code += Pair((fp.ah - 3) * 16 + (fp.aw - 2) + 400 * fp.frameType);
    code += Digit(fp.manifolds[0]);
    code += Digit(fp.manifolds[1]);
    code += Digit(9 * fp.connectionSide + fp.manifolds[2]);
    code += Digit(9 * (fp.nozzleType - 1) + fp.manifolds[3]);
    code += static_cast<char>(55 + fp.overlap);
    // The load ratio is truncated to thousandths, so 0.4567 becomes 456.
    code += Pair(static_cast<int>(std::trunc(fp.loadRatio * 1000)));
    return code;
}

}  // namespace atomiser::codes
