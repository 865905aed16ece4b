// What the catalogue files and the price list read alike: the number
// conversions of their fields and the placeholder texts that stand where no
// article applies.
#pragma once

#include <string>
#include <string_view>

// Number conversions of the catalogue fields: leading blanks skipped, the
// conversion stops at the first character that does not fit, no number
// gives 0, "." is the decimal point whatever the process locale.  Doubles
// also read hexadecimal numbers ("0x10" is 16, "0x1.8p1" is 3) like atof;
// integers are decimal only ("0x10" is 0) like atoi.
// Integers saturate at the int range; a value that is not finite reads 0.
int CatalogueInt(std::string_view text);
double CatalogueDouble(std::string_view text);
// A number field as CatalogueDouble reads it, with what the reading met.
struct CatalogueNumber {
    double value = 0;    // what CatalogueDouble gives
    bool whole = false;  // a number takes the whole text, blanks at both ends aside
    // False for an infinity, a NaN or a number beyond every double (all of
    // which read 0); a number below the smallest double is finite and 0.
    bool finite = true;
};
CatalogueNumber ReadCatalogueNumber(std::string_view text);
// The text without blanks (space, tab, line-end characters) at both ends.
std::string TrimBlanks(std::string_view text);
// The same as a view into text.
std::string_view TrimBlanksView(std::string_view text);

// True for the six texts that stand where no article applies.
bool IsPlaceholderCode(const std::string& code);
