// Input records built by field name: MakeRecord<QUORVEL_ISOTHERM_INPUT_SIZE>(
// {{ISOTHERM_WIDTH, 1200}, {ISOTHERM_HEIGHT, 900}}) sets the named fields
// and leaves every other field 0.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace quorvel_test {

using Fields = std::initializer_list<std::pair<int, double>>;

// Sets the given fields of a record; the others keep what they hold.
constexpr void SetFields(double* record, Fields fields) {
    for (const auto& [field, value] : fields) record[field] = value;
}

template <std::size_t N>
constexpr std::array<double, N> MakeRecord(Fields fields) {
    std::array<double, N> record{};
    SetFields(record.data(), fields);
    return record;
}

}  // namespace quorvel_test
