// GetRisVibralune's row: one row of the chosen ultrasonic result, with the
// values of the whole result on row 0.
#include "engine/adiabatic/ultrasonic_fetch.h"

#include <span>
#include <string_view>

#include "engine/core/fixed_text.h"
#include "engine/core/price_list.h"
#include "engine/core/record_field.h"
#include "engine/core/rounding.h"

namespace {

// How the row shows a field of the tables.
enum class VibraluneSlotKind : unsigned char {
    Text,      // a text field
    Number,    // a number, as it is
    Rounded2,  // a number rounded to 2 decimals
    NetPrice,  // a price net of the discount, not rounded; priced rows only
};
using enum VibraluneSlotKind;

// The rows that show a slot.
enum class Rows : unsigned char { Every, First };

template <class Record>
struct VibraluneRowField {
    int slot;
    VibraluneSlotKind kind;
    RecordField<Record> field;
    Rows rows = Rows::Every;
};

// The slots that show one field of the whole result.  The nine module kinds
// (40..57 and the prices 66..74) are laid out apart.
constexpr VibraluneRowField<resultVibralune> kResultFields[] = {
    {0, Rounded2, Field<&resultVibralune::load>},
    {1, Rounded2, Field<&resultVibralune::efficiency>},
    {2, Rounded2, Field<&resultVibralune::water>},
    {22, Number, Field<&resultVibralune::separatorPressureDrop>},
    {34, Text, Field<&resultVibralune::bracketsCode>, Rows::First},
    {35, Number, Field<&resultVibralune::bracketsQty>, Rows::First},
    {36, Text, Field<&resultVibralune::separatorCode>, Rows::First},
    {37, Number, Field<&resultVibralune::separatorQty>, Rows::First},
    {38, Number, Field<&resultVibralune::separatorLength>, Rows::First},
    {39, Number, Field<&resultVibralune::separatorHeight>, Rows::First},
    {63, NetPrice, Field<&resultVibralune::bracketsPrice>, Rows::First},
    {75, NetPrice, Field<&resultVibralune::separatorPrice>, Rows::First},
};

// The slots that show one field of the row.  The products of slots 3, 19
// and 20, slot 58, the total and the reverse-osmosis set are laid out
// apart.
constexpr VibraluneRowField<VibraluneCombination> kGroupFields[] = {
    {4, Number, Field<&VibraluneCombination::qty>},
    {5, Number, Field<&VibraluneCombination::length>},
    {6, Number, Field<&VibraluneCombination::height>},
    {7, Number, Field<&VibraluneCombination::width>},
    {8, Number, Field<&VibraluneCombination::weight>},
    {9, Number, Field<&VibraluneCombination::marvetQty>},
    {10, Number, Field<&VibraluneCombination::marvetLength>},
    {11, Number, Field<&VibraluneCombination::marvetHeight>},
    {12, Number, Field<&VibraluneCombination::marvetWidth>},
    {13, Number, Field<&VibraluneCombination::marvetWeight>},
    {14, Number, Field<&VibraluneCombination::orvanQty>},
    {15, Number, Field<&VibraluneCombination::orvanLength>},
    {16, Number, Field<&VibraluneCombination::orvanHeight>},
    {17, Number, Field<&VibraluneCombination::orvanWidth>},
    {18, Number, Field<&VibraluneCombination::orvanWeight>},
    {21, Text, Field<&VibraluneCombination::supply>},
    {23, Text, Field<&VibraluneCombination::code>},
    {24, Text, Field<&VibraluneCombination::marvetCode>},
    {25, Text, Field<&VibraluneCombination::orvanCode>},
    {26, Text, Field<&VibraluneCombination::boardCode>, Rows::First},
    {27, Number, Field<&VibraluneCombination::boardQty>, Rows::First},
    {28, Text, Field<&VibraluneCombination::structureCode>},
    {29, Number, Field<&VibraluneCombination::structureQty>},
    {30, Number, Field<&VibraluneCombination::structureLength>},
    {31, Number, Field<&VibraluneCombination::structureHeight>},
    {32, Number, Field<&VibraluneCombination::structureWidth>},
    {33, Number, Field<&VibraluneCombination::structureWeight>},
    {60, NetPrice, Field<&VibraluneCombination::structurePrice>},
    {61, NetPrice, Field<&VibraluneCombination::marvetPrice>},
    {62, NetPrice, Field<&VibraluneCombination::orvanPrice>},
    {64, NetPrice, Field<&VibraluneCombination::boardPrice>, Rows::First},
    {65, NetPrice, Field<&VibraluneCombination::price>},
};
static_assert(TextKindsAgree(kResultFields, Text) && TextKindsAgree(kGroupFields, Text));
static_assert(SlotsRise(kResultFields) && SlotsRise(kGroupFields));

constexpr int kModuleQtySlot = 40;    // 40..48
constexpr int kModuleCodeSlot = 49;   // 49..57
constexpr int kModulePriceSlot = 66;  // 66..74, priced rows only
constexpr int kTotalSlot = 59;
constexpr int kOsmosisItemSlot = 76;    // code and quantity of items 1..9, 76..93
constexpr int kOsmosisBlockSlot = 94;   // 6 values of blocks 1..3, 94..111
constexpr int kOsmosisPriceSlot = 112;  // prices of items 1..9, 112..120, priced rows only

// The row being laid out, and the two conditions of its slots.
struct RowLayout {
    VibraluneRisRow slots;
    bool firstRow;
    bool priced;
    double discount;

    void Number(int slot, double value) { slots[slot] = SlotValue::Number(value); }
    void Text(int slot, std::string_view value) { slots[slot] = SlotValue::Text(value); }
    void Price(int slot, double price) {
        if (priced) Number(slot, NetOfDiscount(price, discount));
    }

    // Every field of a table that the row shows.
    template <class Record>
    void Fields(std::span<const VibraluneRowField<Record>> table, const Record& record) {
        for (const VibraluneRowField<Record>& f : table) {
            if (f.rows == Rows::First && !firstRow) continue;
            const ConstFieldRef field = f.field.in(record);
            switch (f.kind) {
            case VibraluneSlotKind::Text: Text(f.slot, FieldText(field)); break;
            case VibraluneSlotKind::Number: Number(f.slot, FieldNumber(field)); break;
            case VibraluneSlotKind::Rounded2: Number(f.slot, RoundTo(FieldNumber(field), 2)); break;
            case VibraluneSlotKind::NetPrice: Price(f.slot, FieldNumber(field)); break;
            }
        }
    }
};

// Total list price of a row: -2 when one of its prices is not listed; the
// discount applies to a positive sum.
double RowTotal(const resultVibralune& result, const VibraluneCombination& group, bool firstRow, double discount) {
    double sum = 0;
    bool incomplete = false;
    auto add = [&](double price) {
        if (price == kPriceNotListed) incomplete = true;
        else sum += price;
    };
    add(group.structurePrice);
    add(group.marvetPrice);
    add(group.orvanPrice);
    if (firstRow) {
        add(result.bracketsPrice);
        add(group.boardPrice);
    }
    add(group.price);
    if (firstRow) {
        for (int k = 0; k < resultVibralune::kModuleKinds; ++k) add(result.ModulePrice(k));
        add(result.separatorPrice);
    }
    for (const SistemaOsmosiInversa::Item& item : group.osmosi.items) add(item.price);
    if (discount > 0 && sum > 0) sum = sum - sum * discount / 100;
    return incomplete ? kPriceNotListed : sum;
}

// Items 1..9 (code, quantity, price) and blocks 1..3 of the row's
// reverse-osmosis set.
void LayOutOsmosis(const SistemaOsmosiInversa& osmosi, RowLayout& r) {
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
        r.Text(kOsmosisItemSlot + 2 * k, FixedText(osmosi.items[k].code));
        r.Number(kOsmosisItemSlot + 1 + 2 * k, RoundTo(osmosi.items[k].qty, 2));
        r.Price(kOsmosisPriceSlot + k, osmosi.items[k].price);
    }
    for (int b = 0; b < 3; ++b) {
        const SistemaOsmosiInversa::Dims& block = osmosi.dims[b];
        const int first = kOsmosisBlockSlot + 6 * b;
        r.Number(first, RoundTo(block.width, 2));
        r.Number(first + 1, RoundTo(block.height, 2));
        r.Number(first + 2, RoundTo(block.depth, 2));
        r.Number(first + 3, RoundTo(block.weight, 2));
        r.Text(first + 4, FixedText(block.supply));
        r.Number(first + 5, RoundTo(block.power, 2));
    }
}

}  // namespace

VibraluneRisRow LayOutVibraluneRow(const resultVibralune& result, std::size_t index, double discount) {
    const VibraluneCombination& group = result.combinations[index];
    RowLayout r{{}, index == 0, group.price != kNoPriceList, discount};
    r.Fields<resultVibralune>(kResultFields, result);
    r.Fields<VibraluneCombination>(kGroupFields, group);
    r.Number(3, group.qty * group.nominalCapacity);
    r.Number(19, group.qty * group.power);
    r.Number(20, group.qty * group.current);
    if (r.firstRow) {
        for (int k = 0; k < resultVibralune::kModuleKinds; ++k) {
            r.Number(kModuleQtySlot + k, result.ModuleQty(k));
            r.Text(kModuleCodeSlot + k, FixedText(result.ModuleCode(k)));
            r.Price(kModulePriceSlot + k, result.ModulePrice(k));
        }
    }
    r.Number(58, 0);
    r.Number(kTotalSlot, r.priced ? RowTotal(result, group, r.firstRow, discount) : kNoPriceList);
    LayOutOsmosis(group.osmosi, r);
    return r.slots;
}
