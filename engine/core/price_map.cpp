// The price and weight maps.
#include "engine/core/price_map.h"

#include <stdexcept>

void PriceMap::clear() {
    table_.reset();
    own_.clear();
}

// Copies the shared column into own_, so a later change never reaches the table other maps share.
void PriceMap::Own() {
    if (!table_) return;
    own_.clear();
    own_.reserve(table_->Size());
    for (const PriceTable::Entry& entry : table_->Entries())
        own_.emplace(std::string(table_->Code(entry)), entry.values[column_]);
    table_.reset();
}

double& PriceMap::operator[](const std::string& code) {
    Own();
    return own_[code];
}

std::size_t PriceMap::erase(const std::string& code) {
    Own();
    return own_.erase(code);
}

// While a table is shared own_ is empty, so only one of them is searched.
const double* PriceMap::Find(const std::string& code) const {
    if (table_) {
        const PriceTable::Entry* entry = table_->Find(code);
        return entry ? &entry->values[column_] : nullptr;
    }
    const auto it = own_.find(code);
    return it == own_.end() ? nullptr : &it->second;
}

double PriceMap::at(const std::string& code) const {
    const double* value = Find(code);
    if (!value) throw std::out_of_range("PriceMap::at: " + code);
    return *value;
}

void PriceMap::Share(std::shared_ptr<const PriceTable> table, Column column) {
    own_.clear();
    // An empty table is not kept, so the map reads as its empty own_.
    table_ = table && !table->Empty() ? std::move(table) : nullptr;
    column_ = column;
}

void PriceMap::Update(const std::shared_ptr<const PriceTable>& table, Column column) {
    if (!table || table->Empty()) return;
    // Sharing suffices when nothing is held or this very column is shown; otherwise the table
    // overrides owned codes, e.g. owned {A:1,B:2} with A weighing 5 gives {A:5,B:2}.
    if (empty() || (table_ == table && column_ == column)) {
        Share(table, column);
        return;
    }
    Own();
    for (const PriceTable::Entry& entry : table->Entries())
        own_.insert_or_assign(std::string(table->Code(entry)), entry.values[column]);
}

void ReadPlainPriceList(std::string_view text, PriceMap& prices, PriceMap& weights) {
    const std::shared_ptr<const PriceTable> table = PriceTable::Read(text);
    // The price map is replaced; the weight map keeps codes this list lacks.
    prices.Share(table, PriceMap::kPrice);
    weights.Update(table, PriceMap::kWeight);
}
