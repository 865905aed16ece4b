// The maps from article code to price or weight that the jobs look codes up
// in.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/price_table.h"

// A map from article code to a price or a weight.  A loaded map holds one
// column of a shared PriceTable; a map that is changed key by key (or built
// from a list of pairs) holds its own entries.
class PriceMap {
public:
    using Column = PriceTable::Column;
    static constexpr Column kPrice = PriceTable::kPrice;
    static constexpr Column kWeight = PriceTable::kWeight;

    PriceMap() = default;
    PriceMap(std::initializer_list<std::pair<const std::string, double>> values) : own_(values) {}

    bool empty() const { return size() == 0; }
    std::size_t size() const { return table_ ? table_->Size() : own_.size(); }
    void clear();
    double& operator[](const std::string& code);
    std::size_t erase(const std::string& code);
    std::size_t count(const std::string& code) const { return Find(code) ? 1 : 0; }
    // Throws std::out_of_range for a code that is not in the map.
    double at(const std::string& code) const;
    // The value of the code, or null.
    const double* Find(const std::string& code) const;

    // Replaces the contents by one column of a table.
    void Share(std::shared_ptr<const PriceTable> table, Column column);
    // Sets every code of the table to its value in that column; codes the
    // table lacks keep their values.
    void Update(const std::shared_ptr<const PriceTable>& table, Column column);

private:
    // Gives the map its own entries before a change.
    void Own();

    std::shared_ptr<const PriceTable> table_;
    Column column_ = kPrice;
    std::unordered_map<std::string, double> own_;
};

// Reads a plain price list (code;price;weight a line, up to the first empty
// line) into the two maps.  The price map is emptied first; the weight map
// is only updated code by code.
void ReadPlainPriceList(std::string_view text, PriceMap& prices, PriceMap& weights);
