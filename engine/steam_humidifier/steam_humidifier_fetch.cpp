// GetRisIsotherm's row: one stored steam solution laid out as a steam
// humidifier solution, with the engine's discount, the distributor-only
// blanking and the computed total.
#include "engine/steam_humidifier/steam_humidifier_fetch.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/price_list.h"
#include "engine/core/record_field.h"
#include "engine/core/rounding.h"

namespace {

// How the row shows a field of the table.
enum class IsothermSlotKind : unsigned char {
    Text,        // a text field
    Number,      // a number, as it is
    Rounded2,    // a number rounded to 2 decimals
    NetRounded,  // a price net of the discount, rounded to 2 decimals
};
using enum IsothermSlotKind;

struct IsothermRowField {
    int slot;
    IsothermSlotKind kind;
    RecordField<QVENModels> field;
};

// The slots that show one field each.  The description lines, the products
// of slots 27 and 28, the looked-up prices, the reverse-osmosis set and the
// total are laid out apart.
constexpr IsothermRowField kIsothermRowFields[] = {
    {0, Text, Field<&QVENModels::code>},
    {1, Number, Field<&QVENModels::electricactuatorQty>},
    {2, Number, Field<&QVENModels::electricPower>},
    {3, Text, Field<&QVENModels::yfilterftCode>},
    {4, Number, Field<&QVENModels::yfilterftQty>},
    {5, Text, Field<&QVENModels::yfilterinvertedCode>},
    {6, Number, Field<&QVENModels::yfilterinvertedQty>},
    {7, Number, Field<&QVENModels::steamTubeLength>},
    {8, Text, Field<&QVENModels::yfilterdropftCode>},
    {9, Number, Field<&QVENModels::yfilterdropftQty>},
    {10, Number, Field<&QVENModels::condensateTubeLength>},
    {11, Text, Field<&QVENModels::yfilterdropCode>},
    {12, Number, Field<&QVENModels::yfilterdropQty>},
    {13, Number, Field<&QVENModels::waterTubeLength>},
    {14, Number, Field<&QVENModels::tubenumbers>},
    {15, Text, Field<&QVENModels::inletkitCode>},
    {16, Number, Field<&QVENModels::yConnectionQty>},
    {17, Rounded2, Field<&QVENModels::waterload>},
    {18, Rounded2, Field<&QVENModels::warning>},
    {30, NetRounded, Field<&QVENModels::humidifierPrice>},
    {31, NetRounded, Field<&QVENModels::distributorPrice>},
    {32, NetRounded, Field<&QVENModels::steamTubePrice>},
    {33, NetRounded, Field<&QVENModels::condensateTubePrice>},
    {34, NetRounded, Field<&QVENModels::waterTubePrice>},
    {35, NetRounded, Field<&QVENModels::yConnectionPrice>},
    {36, Text, Field<&QVENModels::inletkit1Code>},
    {37, Number, Field<&QVENModels::inletkit1Qty>},
    {38, Text, Field<&QVENModels::inletkit2Code>},
    {39, Number, Field<&QVENModels::inletkit2Qty>},
    {40, Rounded2, Field<&QVENModels::weighttotal>},
    {43, NetRounded, Field<&QVENModels::valvePrice>},
    {44, Rounded2, Field<&QVENModels::length>},
    {45, Rounded2, Field<&QVENModels::height>},
    {46, Rounded2, Field<&QVENModels::depth>},
    {47, Text, Field<&QVENModels::interceptvalveCode>},
    {48, Rounded2, Field<&QVENModels::interceptvalveQty>},
    {49, Rounded2, Field<&QVENModels::absorptionlength>},
    {95, Rounded2, Field<&QVENModels::airTemperatureIncrease>},
};
static_assert(TextKindsAgree(kIsothermRowFields, Text));
static_assert(SlotsRise(kIsothermRowFields));

constexpr int kDescriptionSlot = 19;   // 8 lines, 19..26
constexpr int kOsmosisItemSlot = 50;   // code and quantity of items 1..9, 50..67
constexpr int kOsmosisBlockSlot = 68;  // 6 values of blocks 1..3, 68..85
constexpr int kOsmosisPriceSlot = 86;  // looked-up prices of items 1..9, 86..94
constexpr int kTotalSlot = 29;

class IsothermRow {
public:
    explicit IsothermRow(double discount) : d_(discount) {}

    void Text(int slot, const std::string& text) { slots_[slot] = SlotValue::Text(text); }
    void Number(int slot, double value) { slots_[slot] = SlotValue::Number(value); }
    void Rounded(int slot, double value, int decimals) { Number(slot, RoundTo(value, decimals)); }
    // Net price rounded to 2 decimals; a sentinel stays as it is.
    void NetRounded(int slot, double price) {
        Number(slot, IsPriceSentinel(price) ? price : RoundTo(price - (d_ / 100) * price, 2));
    }
    // Net of a looked-up price times a quantity, not rounded; a sentinel
    // stays as it is, whatever the quantity.
    void NetOf(int slot, double price, double quantity) {
        if (IsPriceSentinel(price)) {
            Number(slot, price);
            return;
        }
        const double q = price * quantity;
        Number(slot, q - (d_ / 100) * q);
    }
    void Show(const IsothermRowField& f, const QVENModels& m) {
        const ConstFieldRef field = f.field.in(m);
        switch (f.kind) {
        case IsothermSlotKind::Text: Text(f.slot, FieldText(field)); break;
        case IsothermSlotKind::Number: Number(f.slot, FieldNumber(field)); break;
        case IsothermSlotKind::Rounded2: Rounded(f.slot, FieldNumber(field), 2); break;
        case IsothermSlotKind::NetRounded: NetRounded(f.slot, FieldNumber(field)); break;
        }
    }
    void Reset(int slot) {
        if (slots_[slot].IsText()) Text(slot, std::string());
        else Number(slot, 0);
    }
    // The number a slot holds; 0 for a slot without a number.
    double Value(int slot) const { return slots_[slot].IsNumber() ? slots_[slot].number : 0; }
    const IsothermRisRow& Slots() const { return slots_; }

private:
    double d_;
    IsothermRisRow slots_{};
};

// Items 1..9 (code, quantity) and blocks 1..3 of the reverse-osmosis set,
// with the items' prices looked up in the engine's price list.
void LayOutOsmosis(const CSelectionEngine& e, const SistemaOsmosiInversa& osmosi, IsothermRow& r) {
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
        r.Text(kOsmosisItemSlot + 2 * k, FixedText(osmosi.items[k].code));
        r.Rounded(kOsmosisItemSlot + 1 + 2 * k, osmosi.items[k].qty, 2);
    }
    for (int b = 0; b < 3; ++b) {
        const SistemaOsmosiInversa::Dims& dims = osmosi.dims[b];
        const int first = kOsmosisBlockSlot + 6 * b;
        r.Rounded(first, dims.width, 2);
        r.Rounded(first + 1, dims.height, 2);
        r.Rounded(first + 2, dims.depth, 2);
        r.Rounded(first + 3, dims.weight, 2);
        r.Text(first + 4, FixedText(dims.supply));
        r.Rounded(first + 5, dims.power, 2);
    }
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k)
        r.NetOf(kOsmosisPriceSlot + k, e.GetPrice(FixedText(osmosi.items[k].code)), osmosi.items[k].qty);
}

// The total: -3 without a price list when the job ran, else the record's
// total plus the values now in the price slots; -2 when one of them is -2.
double RowTotal(const QVENModels& m, const IsothermRow& r) {
    if (m.humidifierPrice == kNoPriceList) return kNoPriceList;
    double sum = m.totalPrice;
    bool incomplete = false;
    for (const auto& [first, last] : {std::pair{30, 35}, {41, 43}, {86, 94}}) {
        for (int k = first; k <= last; ++k) {
            const double value = r.Value(k);
            if (value == kPriceNotListed) incomplete = true;
            else sum += value;
        }
    }
    return incomplete ? kPriceNotListed : sum;
}

}  // namespace

IsothermRisRow LayOutIsothermRow(const CSelectionEngine& e, const QVENModels& m) {
    IsothermRow r(e.m_dDiscount);
    for (const IsothermRowField& f : kIsothermRowFields) r.Show(f, m);
    for (int line = 0; line < 8; ++line) r.Text(kDescriptionSlot + line, FixedText(m.description[line]));
    r.Number(27, r.Value(6) * r.Value(7));
    r.Number(28, r.Value(9) * r.Value(10));
    r.NetOf(41, e.GetPrice(FixedText(m.inletkit1Code)), m.inletkit1Qty);
    r.NetOf(42, e.GetPrice(FixedText(m.inletkit2Code)), m.inletkit2Qty);
    LayOutOsmosis(e, m.osmosi, r);
    // Distributor-only jobs show the distributor part alone: the reset of
    // ResetVariantRange (texts empty, numbers 0), done on the typed slots
    // before they are written, so that no text written here is dropped
    // without being freed.
    if (e.m_nOnlyDistributor == 1) {
        for (const auto& [first, last] : {std::pair{0, 2}, {5, 13}, {15, 16}, {27, 30}, {32, 39}, {41, 48}})
            for (int k = first; k <= last; ++k) r.Reset(k);
    }
    // The total, last, from the values now in the price slots.
    r.Number(kTotalSlot, RowTotal(m, r));
    return r.Slots();
}
