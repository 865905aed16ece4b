// The number conversions of catalogue and price-list fields, and the
// placeholder texts.
#include "engine/core/catalogue_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

}  // namespace

int CatalogueInt(std::string_view text) {
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// For a number that std::from_chars found out of range, from its first
// digit (sign and "0x" skipped) to where the conversion stopped: true when
// it lies beyond every double, false when it lies below the smallest one.
bool BeyondEveryDouble(const char* p, const char* end, bool hex) {
    // Where the first significant digit stands against the point (1 for
    // "5", -2 for "0.005"), in bits for a hexadecimal number, plus the
    // exponent: positive for a number too large, negative for one too
    // small (an out-of-range number lies far from 1 either way).
    const auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : c >= '0' && c <= '9'; };
    long long position = 0;
    bool significant = false;
    bool point = false;
    for (; p < end && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (*p != '0') significant = true;
        if (significant && !point) ++position;
        else if (!significant && point) --position;
    }
    long long exponent = 0;
    bool negative = false;
    const char mark = hex ? 'p' : 'e';
    if (p < end && (*p == mark || *p == mark - 'a' + 'A')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
    }
    return position * (hex ? 4 : 1) + (negative ? -exponent : exponent) > 0;
}

}  // namespace

CatalogueNumber ReadCatalogueNumber(std::string_view text) {
    CatalogueNumber number;
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* const last = text.data() + text.size();
    auto format = std::chars_format::general;
    // "0x" and at least one hex digit (before or after the point) start a
    // hexadecimal number with an optional binary exponent ("0x1.8p1" is 3);
    // otherwise the "0" alone is the number.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X') &&
        (IsHexDigit(first[2]) || (first[2] == '.' && last - first > 3 && IsHexDigit(first[3])))) {
        first += 2;
        format = std::chars_format::hex;
    } else if (first < last && (*first == '+' || *first == '-')) {
        return number;  // a second sign: no number
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::invalid_argument) return number;
    number.whole = SkipBlanks(std::string_view(result.ptr, static_cast<std::size_t>(last - result.ptr))) ==
                   static_cast<std::size_t>(last - result.ptr);
    if (result.ec == std::errc::result_out_of_range)
        number.finite = !BeyondEveryDouble(first, result.ptr, format == std::chars_format::hex);
    else if (!std::isfinite(value)) number.finite = false;
    else number.value = negative ? -value : value;
    return number;
}

double CatalogueDouble(std::string_view text) { return ReadCatalogueNumber(text).value; }

std::string_view TrimBlanksView(std::string_view text) {
    const std::size_t first = SkipBlanks(text);
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimBlanksView(text)); }

bool IsPlaceholderCode(const std::string& code) {
    return code.empty() || code == "NO INLET KIT AVAILABLE" || code == "ALREADY INCLUDED IN VALVE ASSEMBLY" ||
           code == "CONTACT TAVEX" || code == "NOT USED" || code == "N.A.";
}
