/*
 * Converts text between Windows-1252, UTF-8 and UTF-16. Each public function walks its input one
 * byte, unit or code point at a time. Windows-1252 bytes are widened by ByteToUnit, and UTF-8 and
 * UTF-16 are decoded to code points by DecodeUtf8 and DecodeUtf16. Code points are then re-encoded
 * by AppendUtf8 or by surrogate splitting, or narrowed by UnitToByte. Malformed input becomes
 * U+FFFD and unmappable code points become '?', so no conversion fails.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252.  The five unassigned bytes map to the C1
// control characters of the same value, as Windows itself converts them.
constexpr std::array<char16_t, 32> kHighBlock = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ByteToUnit(unsigned char b) {
    // Only 0x80..0x9F differ from Latin-1; every other byte equals its code point, e.g. 0xE9 gives
    // U+00E9.
    if (b >= 0x80 && b <= 0x9F) return kHighBlock[b - 0x80];
    return b;
}

char UnitToByte(char32_t c) {
    // Code points that are not direct bytes are searched in the table, e.g. U+20AC is found at
    // index 0 and gives 0x80. Anything else becomes '?', including C1 controls absent from the
    // table such as U+0085, and U+FFFD from bad input.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighBlock.size(); ++i)
        if (kHighBlock[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t c) {
    // The lead byte carries the top bits and each continuation byte six more; U+20AC gives E2 82
    // AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i] and advances i; malformed input gives
// kReplacement and skips one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t c;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A truncated sequence at the end of text yields a replacement for its lead, and each leftover
    // continuation byte then yields its own replacement through the branch above.
    if (i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below kMin[1]), values past U+10FFFF and
    // surrogate halves.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return c;
}

// Decodes one code point of UTF-16 at text[i] and advances i; a lone
// surrogate gives kReplacement.
char32_t DecodeUtf16(std::u16string_view text, std::size_t& i) {
    const char16_t u = text[i++];
    if (u >= 0xD800 && u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i++] - 0xDC00);
    if (u >= 0xD800 && u <= 0xDFFF) return kReplacement;
    return u;
}

}  // namespace

std::u16string Cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) out += ByteToUnit(static_cast<unsigned char>(ch));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Code points beyond the table, including joined surrogate pairs, narrow to '?'.
    for (std::size_t i = 0; i < text.size();) out += UnitToByte(DecodeUtf16(text, i));
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) AppendUtf8(out, ByteToUnit(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out += UnitToByte(DecodeUtf8(text, i));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = DecodeUtf8(text, i);
        // Code points above U+FFFF are split into a surrogate pair; U+1F600 gives D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // The reserve is only a lower bound, since non-ASCII code points take two to four UTF-8 bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf8(out, DecodeUtf16(text, i));
    return out;
}

}  // namespace platform
