// The number conversions of catalogue and price-list fields, and the
// placeholder texts.
#include "engine/core/catalogue_text.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

double CatalogueDouble(std::string_view text) {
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
        return 0;  // a second sign: no number
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value, format);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

std::string TrimBlanks(std::string_view text) {
    std::size_t first = SkipBlanks(text);
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

bool IsPlaceholderCode(const std::string& code) {
    return code.empty() || code == "NO INLET KIT AVAILABLE" || code == "ALREADY INCLUDED IN VALVE ASSEMBLY" ||
           code == "CONTACT TAVEX" || code == "NOT USED" || code == "N.A.";
}
