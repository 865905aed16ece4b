// The encrypted price and weight list: the loaders of both pairs of maps and
// the article lookups.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/price_map.h"

// Price sentinels shared by every result sheet.
constexpr double kPriceNotListed = -2;
constexpr double kNoPriceList = -3;

// Either sentinel: a result shows a sentinel price as it is.
constexpr bool IsPriceSentinel(double price) { return price == kPriceNotListed || price == kNoPriceList; }

// A list price net of a discount of d per cent, (100 - d) / 100 x price, not
// rounded; a sentinel is kept as it is.
inline double NetOfDiscount(double price, double d) { return IsPriceSentinel(price) ? price : (100 - d) / 100 * price; }

// The encrypted price list in the current directory.
constexpr const char* kPriceFileName = "datapr.dat";

// The largest price file that is read (the lists in circulation have a few
// megabytes).
constexpr std::size_t kPriceFileLimit = 64u << 20;

bool LoadGlobalPriceList();
double GetGlobalPrice(const std::string& code);
double GetGlobalWeight(const std::string& code);
