// The number conversions of catalogue fields, and the placeholder texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/catalogue_text.h"

// Integer cases: leading blanks and one sign are skipped, and digits are read up to the first
// other character, so "  12abc" gives 12 and "2.9" gives 2. Text with no digits gives 0, including
// "- 3", where a blank follows the sign. A value past the int range is held at INT_MAX or INT_MIN
// rather than wrapped.
TEST(CatalogueNumbers, ConvertLikeAtoiAndAtof) {
    struct IntCase {
        const char* text;
        int value;
    };
    for (const IntCase& c : std::vector<IntCase>{{"12", 12},
                                                 {"  12abc", 12},
                                                 {"\t-7", -7},
                                                 {"+5", 5},
                                                 {"abc", 0},
                                                 {"", 0},
                                                 {"2.9", 2},
                                                 {"99999999999", INT_MAX},
                                                 {"-99999999999", INT_MIN},
                                                 {"- 3", 0}})
        EXPECT_EQ(CatalogueInt(c.text), c.value) << c.text;
    struct DoubleCase {
        const char* text;
        double value;
    };
    // Doubles stop at the first character that cannot continue the number, so "2,5" gives 2. A
    // second sign ("+-3") gives 0, while a leading point and an exponent are read (".5" is 0.5,
    // "1e3" is 1000). Words for NaN or infinity, and an overflow such as "1e999", give 0 instead
    // of a value that is not finite.
    for (const DoubleCase& c : std::vector<DoubleCase>{{"2.5", 2.5},
                                                       {" 2.5kg", 2.5},
                                                       {"2,5", 2},
                                                       {"-0.25", -0.25},
                                                       {"+3", 3},
                                                       {"+-3", 0},
                                                       {".5", 0.5},
                                                       {"1e3", 1000},
                                                       {"x1", 0},
                                                       {"", 0},
                                                       {"nan", 0},
                                                       {"inf", 0},
                                                       {"-infinity", 0},
                                                       {"1e999", 0}})
        EXPECT_EQ(CatalogueDouble(c.text), c.value) << c.text;
    // Only the ends are stripped of spaces, tabs, carriage returns and line feeds, so the inner
    // blank of "a b" stays and an all-blank text becomes empty.
    EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
}

// CatalogueDouble takes "0x" or "0X", a hex fraction and a binary exponent: "0x1.8p1" is 1.5 x 2 =
// 3. In "0x1p" the exponent has no digits and is dropped, giving 1, and in "0x1e" the e is a hex
// digit, giving 30. No hex digit ("0x", "0x.p1"), a sign after the prefix, or overflow past the
// largest double gives 0.
TEST(CatalogueNumbers, HexadecimalLikeAtofButNotAtoi) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : std::vector<Case>{
             {"0x10", 16},     {"0X1f", 31},     {" \t0x10;", 16},  {"-0x10", -16},
             {"+0x10", 16},    {"0x1.8p1", 3},   {"0x1.8P+1kg", 3}, {"0x.8", 0.5},
             {"0x10.", 16},    {"0x1p-2", 0.25}, {"0x1p", 1},       {"0x1e", 30},
             {"0xA,5", 10},    {"0x", 0},        {"0xg", 0},        {"0x.", 0},
             {"0x.p1", 0},     {"0x-1", 0},      {"-0x-1", 0},      {"+-0x1", 0},
             {"0x1p99999", 0}, {"0xinf", 0},     {"0x1p1024", 0},   {"0x1.fffffffffffffp1023", 1.7976931348623157e308}})
        EXPECT_EQ(CatalogueDouble(c.text), c.value) << c.text;
    // CatalogueInt reads only the 0 before the x, so every hexadecimal text gives 0.
    for (const char* text : {"0x10", "0X1f", "-0x10", "0x1.8p1"}) EXPECT_EQ(CatalogueInt(text), 0) << text;
}

// whole is true only when the trimmed text is entirely the number (" 12.5 " yes, "12.5kg" and ""
// no). A value that is not finite reads as 0 with finite false. "0x0.001p1036kg" is 2^-12 x 2^1036
// = 2^1024, past the range, so it is neither whole nor finite. Underflow stays finite: "1e-400"
// reads as 0 and whole.
TEST(CatalogueNumbers, ReadingTellsAWholeNumberAndAValueThatIsNotFinite) {
    struct Case {
        const char* text;
        double value;
        bool whole, finite;
    };
    for (const Case& c : std::vector<Case>{{" 12.5 ", 12.5, true, true},
                                           {"+0x10", 16, true, true},
                                           {"12.5kg", 12.5, false, true},
                                           {"", 0, false, true},
                                           {"abc", 0, false, true},
                                           {"+-3", 0, false, true},
                                           {"1e-400", 0, true, true},
                                           {"0x1p-1080x", 0, false, true},
                                           {"1e400", 0, true, false},
                                           {"-1e400,5", 0, false, false},
                                           {"0.0001e400", 0, true, false},
                                           {"1000e-310", 1e-307, true, true},
                                           {"0x1p1024", 0, true, false},
                                           {"0x0.001p1036kg", 0, false, false},
                                           {"0x0.001p1030", 0x0.001p1030, true, true},
                                           {"nan", 0, true, false},
                                           {"-infinity", 0, true, false}}) {
        const CatalogueNumber number = ReadCatalogueNumber(c.text);
        EXPECT_EQ(number.value, c.value) << c.text;
        EXPECT_EQ(number.whole, c.whole) << c.text;
        EXPECT_EQ(number.finite, c.finite) << c.text;
        // CatalogueDouble must agree with the value ReadCatalogueNumber gives, 0 included.
        EXPECT_EQ(CatalogueDouble(c.text), c.value) << c.text;
    }
}
