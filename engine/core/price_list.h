// The encrypted price and weight list and the article lookups.
#pragma once

#include <string>

// Price sentinels shared by every result sheet.
constexpr double kPriceNotListed = -2;
constexpr double kNoPriceList = -3;

// True for the six texts that stand where no article applies.
bool IsPlaceholderCode(const std::string& code);

int DecryptPriceFile(const std::string& source, const std::string& destination, const std::string& password);
void SetLastErrorText(const std::string& message);
bool LoadGlobalPriceList();
double GetGlobalPrice(const std::string& code);
double GetGlobalWeight(const std::string& code);
