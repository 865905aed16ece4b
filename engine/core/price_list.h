// The encrypted price and weight list and the article lookups.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// Price sentinels shared by every result sheet.
constexpr double kPriceNotListed = -2;
constexpr double kNoPriceList = -3;

// The encrypted price list in the current directory.
constexpr const char* kPriceFileName = "datapr.dat";

// True for the six texts that stand where no article applies.
bool IsPlaceholderCode(const std::string& code);

// The price password setting: QUORVEL_PRICE_PASSWORD, else the first line
// (without its line end) of the file named by QUORVEL_PRICE_PASSWORD_FILE.
// False when there is none; why then says what is missing (never the
// password itself).
bool GetPricePassword(std::string& password, std::string& why);

// The price-list cipher: RC4 with the 128-bit key that is the MD5 of the
// password's bytes.  A stream cipher, so the same call encrypts and
// decrypts.  False, with the message of the failing step in error and the
// data unchanged, when the cipher cannot be set up.
bool ApplyPriceCipher(std::string& data, const std::string& password, std::string& error);

// Decrypts the file source into the file destination (created with owner
// access only).  1 when both files could be opened, 0 otherwise; every
// failing step records its message with SetLastErrorText.
int DecryptPriceFile(const std::string& source, const std::string& destination, const std::string& password);
// Stores a copy of the message in g_strLastError.
void SetLastErrorText(const std::string& message);

// Reads a plain price list (code;price;weight a line, up to the first empty
// line) into the two maps.  The price map is emptied first; the weight map
// is only updated code by code.
void ReadPlainPriceList(std::string_view text, std::unordered_map<std::string, double>& prices,
                        std::unordered_map<std::string, double>& weights);

bool LoadGlobalPriceList();
double GetGlobalPrice(const std::string& code);
double GetGlobalWeight(const std::string& code);
