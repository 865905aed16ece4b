// The plain price list read into the shared table: line rules, the reading
// of numbers, malformed rows, and what is no price list at all.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/catalogue_text.h"
#include "engine/core/price_map.h"
#include "engine/core/price_table.h"

// The input walks each line rule in turn. Spaces around a code and a trailing CR are dropped. A
// missing weight reads 0, and a missing price reads 0. "abc" reads 0 and "2,5" reads 2, with the
// extra field ignored. The later QV0001 row replaces 12.5 and 3 with 13 and 4. The price map,
// which held OLD, ends with QV0001 to QV0004 only, while OLD stays in the weight map.
TEST(PlainPriceList, LineRules) {
    PriceMap prices{{"OLD", 1}};
    PriceMap weights{{"OLD", 2}};
    ReadPlainPriceList(
        "  QV0001  ;12.5;3\r\n"
        "QV0002;7\n"
        "QV0003\n"
        "QV0004;abc;2,5;extra\n"
        "QV0001;13;4\n"
        "\n"
        "QV0009;1;1\n",
        prices, weights);
    EXPECT_EQ(prices.size(), 4u) << "the price map is emptied first; reading stops at the empty line";
    EXPECT_EQ(prices.at("QV0001"), 13) << "the later line of a code wins";
    EXPECT_EQ(weights.at("QV0001"), 4);
    EXPECT_EQ(prices.at("QV0002"), 7);
    EXPECT_EQ(weights.at("QV0002"), 0);
    EXPECT_EQ(prices.at("QV0003"), 0);
    EXPECT_EQ(prices.at("QV0004"), 0);
    EXPECT_EQ(weights.at("QV0004"), 2);
    EXPECT_EQ(weights.count("OLD"), 1u) << "the weight map is only updated";
    EXPECT_EQ(prices.count("QV0009"), 0u);

    // A list whose first line is empty gives no rows at all, so the four prices from the read
    // above are all gone.
    ReadPlainPriceList("\nQV0001;1;1\n", prices, weights);
    EXPECT_TRUE(prices.empty());
}

// Each field, and each generated decimal, must land in the maps with exactly the bits its
// reference reader produces. CatalogueDouble is the reference for the fields, and std::from_chars
// is the reference for the decimals.
TEST(PlainPriceList, NumbersReadLikeTheCatalogueNumbers) {
    // Fields of every shape, each read as CatalogueDouble reads it.
    const std::vector<std::string> fields = {"0",
                                             "-0",
                                             "7",
                                             "12.5",
                                             "1980.4",
                                             "48.58",
                                             ".5",
                                             "5.",
                                             "-.25",
                                             "0.1",
                                             "0.30000000000000004",
                                             "9007199254740992",
                                             "9007199254740993",
                                             "12345678901234567890",
                                             "0.0000000000000000000001",
                                             "9007199.254740992",
                                             "9007199.254740993",
                                             "12345678901.23456789",
                                             "0.1234567890123456789",
                                             "1.00000000000000000000001",
                                             "1e5",
                                             "2.5E-3",
                                             "+3",
                                             "+-3",
                                             " 12.5",
                                             "12.5 ",
                                             "\t8",
                                             "1,5",
                                             "0x10",
                                             "abc",
                                             "",
                                             "-",
                                             ".",
                                             "1e-400",
                                             "1e999",
                                             "inf",
                                             "nan",
                                             "12..5",
                                             "1.2.3",
                                             "--1",
                                             "007",
                                             "1e",
                                             "3;"};
    // Each field is written twice: as the price of P<i> with weight 1, and as the weight of W<i>
    // with price 1. This checks both columns with the same text.
    std::string plain;
    for (std::size_t i = 0; i < fields.size(); ++i)
        plain += "P" + std::to_string(i) + ";" + fields[i] + ";1\nW" + std::to_string(i) + ";1;" + fields[i] + "\n";
    // Random plain decimals, up to 19 digits and 22 decimals.
    unsigned state = 12345;
    // A linear congruential step with a fixed seed and unsigned wrap-around modulo 2^32, so every
    // run reads the same 20000 numbers.
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    std::vector<std::string> decimals;
    for (int i = 0; i < 20000; ++i) {
        std::string number = next() % 4 == 0 ? "-" : "";
        // A number has 0 to 11 whole digits and 0 to 12 fraction digits, and about one in four is
        // negative.
        const int whole = static_cast<int>(next() % 12);
        const int fraction = static_cast<int>(next() % 13);
        for (int k = 0; k < whole; ++k) number += static_cast<char>('0' + next() % 10);
        // With no whole digits a point and at least one fraction digit are forced, so "-.7" or
        // ".7" is written, never "" or "-". With whole digits and no fraction there is no point,
        // as in "42".
        if (fraction > 0 || whole == 0) number += '.';
        for (int k = 0; k < fraction || (whole == 0 && k == 0); ++k) number += static_cast<char>('0' + next() % 10);
        decimals.push_back(number);
        plain += "R" + std::to_string(i) + ";" + number + ";" + number + "\n";
    }
    PriceMap prices;
    PriceMap weights;
    ReadPlainPriceList(plain, prices, weights);

    // Comparing bytes instead of values makes -0 and 0 differ, so a "-0" field must keep its sign
    // through the reader.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double expected = CatalogueDouble(fields[i]);
        // The reference must be finite for every listed field. Spellings beyond every double, such
        // as "1e999", are expected here to read as a finite 0.
        ASSERT_TRUE(std::isfinite(expected)) << fields[i];
        const std::string p = "P" + std::to_string(i);
        const std::string w = "W" + std::to_string(i);
        // The catalogue reads a number beyond every double, and a NaN, as 0;
        // the price list does not list its row.
        const bool beyond = fields[i] == "1e999" || fields[i] == "inf" || fields[i] == "nan";
        // Such a row must be absent from both maps. Only the column the field sits in is checked,
        // the price of P<i> and the weight of W<i>.
        if (beyond || std::fabs(expected) > kPriceValueLimit) {
            EXPECT_EQ(prices.count(p) + weights.count(w), 0u) << "'" << fields[i] << "' is beyond the limit";
            continue;
        }
        EXPECT_TRUE(same(prices.at(p), expected)) << "price '" << fields[i] << "'";
        EXPECT_TRUE(same(weights.at(w), expected)) << "weight '" << fields[i] << "'";
    }
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        double expected = 0;
        const std::string& d = decimals[i];
        // from_chars must consume the whole string. This proves the generator wrote a plain
        // decimal, and it yields the correctly rounded value the list reader has to match.
        ASSERT_EQ(std::from_chars(d.data(), d.data() + d.size(), expected).ptr, d.data() + d.size()) << d;
        const std::string code = "R" + std::to_string(i);
        if (std::fabs(expected) > kPriceValueLimit) {
            EXPECT_EQ(prices.count(code), 0u) << d;
            continue;
        }
        EXPECT_TRUE(same(prices.at(code), expected)) << d;
        EXPECT_TRUE(same(weights.at(code), expected)) << d;
    }
}

// EDGE at plus and minus 1e12 is kept, while JUST, just above 1e12, and NEG at -1e13 are refused.
// The bound is therefore expected to lie between 1e12 and that value.
TEST(PlainPriceList, ValuesBeyondTheLimitMakeARowMalformed) {
    PriceMap prices;
    // HUGEW is given weight 4 in advance, to show that a refused row writes neither column.
    PriceMap weights{{"HUGEW", 4}};
    ReadPlainPriceList(
        "HUGEP;1e308;1\n"
        "HUGEW;1;1e308\n"
        "NEG;-1e13;1\n"
        "EDGE;1e12;-1e12\n"
        "JUST;1000000000000.0001;1\n"
        "TWICE;5;2\n"
        "TWICE;1e300;3\n"
        "OVER;1e400;1\n"
        "OVERNEG; -1E+999 ;1\n"
        "OVERW;1;12345e99999\n"
        "INF;inf;1\n"
        "INFW;1;-Infinity\n"
        "TINY;1e-400;1\n",
        prices, weights);
    EXPECT_EQ(prices.count("HUGEP"), 0u) << "the article is not listed";
    EXPECT_EQ(weights.count("HUGEP"), 0u);
    EXPECT_EQ(prices.count("HUGEW"), 0u);
    EXPECT_EQ(weights.at("HUGEW"), 4) << "a malformed row changes nothing";
    EXPECT_EQ(prices.count("NEG"), 0u);
    EXPECT_EQ(prices.count("JUST"), 0u);
    EXPECT_EQ(prices.at("EDGE"), 1e12);
    EXPECT_EQ(weights.at("EDGE"), -1e12);
    // The refused 1e300 row is skipped as a whole, so the earlier row's 5 and 2 stay. In LineRules
    // a readable later row replaces them.
    EXPECT_EQ(prices.at("TWICE"), 5) << "the malformed later row is skipped";
    EXPECT_EQ(weights.at("TWICE"), 2);
    // Beyond every double is beyond the limit too; below the smallest one
    // is 0.
    for (const char* code : {"OVER", "OVERNEG", "OVERW", "INF", "INFW"})
        EXPECT_EQ(prices.count(code), 0u) << code << " is not listed";
    // 1e-400 underflows to 0 and, unlike an overflow, leaves the row readable.
    EXPECT_EQ(prices.at("TINY"), 0);
}

// The price map is emptied even when no row is readable, but nothing is added to it, and the
// weight map keeps OLD.
TEST(PlainPriceList, AListWithoutAReadableRowIsNoPriceList) {
    PriceMap prices{{"OLD", 1}};
    PriceMap weights{{"OLD", 2}};
    // Bytes as a wrong password leaves them: no row with a printable code
    // and a number for its price.
    std::string noise;
    unsigned state = 7;
    // Each byte is the state shifted right by 23, giving 0 to 511 cut to a char, so control bytes,
    // ';' and '\n' all occur.
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
    // The second text has an unprintable code, an empty price, an empty code and a DEL in a code.
    // The third has only a row beyond the bound, so neither text has a readable row.
    for (const std::string& text :
         {noise, std::string("\x01\x02;abc;1\nCODE;;2\n;5;1\nX\x7f;1;1\n"), std::string("QV1;1e308;1\n")}) {
        ReadPlainPriceList(text, prices, weights);
        EXPECT_TRUE(prices.empty());
        EXPECT_EQ(weights.size(), 1u) << "the weight map keeps what it had";
    }
    // One readable row makes it a list, with its odd rows as they come.
    ReadPlainPriceList("CODE;;2\nQV1; 12.5 ;\n", prices, weights);
    // QV1 with price " 12.5 " is readable and makes the text a list. CODE, with an empty price, is
    // then taken as well, reading 0.
    EXPECT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices.at("QV1"), 12.5);
    EXPECT_EQ(prices.at("CODE"), 0);
}

TEST(PlainPriceList, EverySpellingOfAValueBeyondEveryDoubleMakesARowMalformed) {
    // Each field as a price and as a weight, after a row of the same code
    // that a malformed row must leave as it is.
    struct Case {
        const char* field;
        bool malformed;
        double value;  // when read
    };
    // Each malformed case must leave the earlier row's price 1 and weight 2. Each readable case
    // must replace them: P<n> gets value and 3, and W<n> gets 4 and value.
    const std::vector<Case> cases = {
        {"0x1p1024", true, 0},  // hexadecimal beyond every double
        {"-0x1p1024", true, 0},
        {" 0X1P+99999 ", true, 0},
        {"0x1p1024kg", true, 0},  // an overflow followed by other characters
        {"1e400x", true, 0},
        {"1e400,5", true, 0},
        {"-1E999 kg", true, 0},
        {"1e400;", true, 0},
        {"nan", true, 0},  // not a number
        {"-nan", true, 0},
        {"NaN", true, 0},
        {"nan(1)", true, 0},
        {"nanx", true, 0},
        {"+nan", true, 0},
        {"infinity", true, 0},
        {"infx", true, 0},
        {"0x1p40", true, 0},      // finite, beyond the bound
        {"0x1p-1080", false, 0},  // below the smallest double reads 0
        {"1e-400x", false, 0},
        {"0x1p-2", false, 0.25},  // ordinary hexadecimal reads like atof
        {"0x1.8p1kg", false, 3},
        {"0x10", false, 16},
        {"0x1p39", false, 549755813888},
        {"12.5x", false, 12.5},
    };
    std::string plain;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i);
        // Every P<n> and W<n> is first given price 1 and weight 2 by a plain row. This baseline is
        // what a malformed row must leave as it is.
        plain += "P" + n + ";1;2\nP" + n + ";" + cases[i].field + ";3\n";
        plain += "W" + n + ";1;2\nW" + n + ";4;" + cases[i].field + "\n";
    }
    PriceMap prices;
    PriceMap weights;
    ReadPlainPriceList(plain, prices, weights);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string p = "P" + std::to_string(i);
        const std::string w = "W" + std::to_string(i);
        // Both codes exist in the price map at least through their baseline rows, so the at()
        // calls below cannot throw.
        ASSERT_EQ(prices.count(p) + prices.count(w), 2u) << c.field;
        if (c.malformed) {
            EXPECT_EQ(prices.at(p), 1) << "price '" << c.field << "' makes its row malformed";
            EXPECT_EQ(weights.at(p), 2) << c.field;
            EXPECT_EQ(prices.at(w), 1) << "weight '" << c.field << "' makes its row malformed";
            EXPECT_EQ(weights.at(w), 2) << c.field;
        } else {
            EXPECT_EQ(prices.at(p), c.value) << "price '" << c.field << "'";
            EXPECT_EQ(weights.at(p), 3) << c.field;
            EXPECT_EQ(prices.at(w), 4) << c.field;
            EXPECT_EQ(weights.at(w), c.value) << "weight '" << c.field << "'";
        }
    }
}

TEST(PlainPriceList, ListsWrittenInHexadecimalArePriceLists) {
    // Numbers read as the catalogue reads them: a list whose every number
    // is hexadecimal is a price list, not a wrong password.
    PriceMap prices;
    PriceMap weights;
    ReadPlainPriceList("QV1;0x10;0x1p1\nQV2; 0x1.8p1 ;0x.8\n", prices, weights);
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices.at("QV1"), 16);
    EXPECT_EQ(weights.at("QV1"), 2);
    EXPECT_EQ(prices.at("QV2"), 3);
    EXPECT_EQ(weights.at("QV2"), 0.5);

    // But a list none of whose rows can be read is none.
    for (const char* text : {"QV1;0x1p1024;1\n", "QV1;nan;1\n", "QV1;1e400x;1\n", "QV1;0x10kg;1\n"}) {
        // Each text's only row is expected to be unreadable, so the price map, which held QV1 and
        // QV2, ends empty.
        ReadPlainPriceList(text, prices, weights);
        EXPECT_TRUE(prices.empty()) << text;
    }
}
