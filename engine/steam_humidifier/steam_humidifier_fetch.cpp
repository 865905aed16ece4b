// GetRisIsotherm: one stored steam solution laid out as a steam humidifier
// solution, with the engine's discount, the distributor-only blanking and
// the computed total.
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"
#include "engine/core/slot_value.h"
#include "engine/core/value_arrays.h"
#include "platform/variant.h"
#include "quorvel.h"

namespace {

bool IsSentinel(double price) { return price == kPriceNotListed || price == kNoPriceList; }

class IsothermRow {
public:
    explicit IsothermRow(double discount) : d_(discount) {}

    void Text(int slot, const std::string& text) { slots_[slot] = SlotValue::Text(text); }
    void Number(int slot, double value) { slots_[slot] = SlotValue::Number(value); }
    void Rounded(int slot, double value, int decimals) { Number(slot, RoundTo(value, decimals)); }
    // Net price rounded to 2 decimals; a sentinel stays as it is.
    void NetRounded(int slot, double price) {
        Number(slot, IsSentinel(price) ? price : RoundTo(price - (d_ / 100) * price, 2));
    }
    // Net of a looked-up price times a quantity, not rounded; a sentinel
    // stays as it is, whatever the quantity.
    void NetOf(int slot, double price, double quantity) {
        if (IsSentinel(price)) {
            Number(slot, price);
            return;
        }
        const double q = price * quantity;
        Number(slot, q - (d_ / 100) * q);
    }
    void Reset(int slot) {
        if (slots_[slot].IsText()) Text(slot, std::string());
        else Number(slot, 0);
    }
    double Value(int slot) const { return slots_[slot].number; }
    SlotArray<QUORVEL_ROW_RESULT_SIZE>& Slots() { return slots_; }

private:
    double d_;
    SlotArray<QUORVEL_ROW_RESULT_SIZE> slots_{};
};

double SlotNumber(const VARIANT& v) { return v.vt == VT_R8 ? v.dblVal : 0; }

}  // namespace

extern "C" QUORVEL_API int GetRisIsotherm(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, theEngine.m_arSteamResults.size());
    if (index < 0) return 0;
    const CSelectionEngine& e = theEngine;
    const QVENModels m = e.m_arSteamResults[static_cast<std::size_t>(index)];

    IsothermRow r(e.m_dDiscount);
    r.Text(0, FixedText(m.code));
    r.Number(1, m.electricactuatorQty);
    r.Number(2, m.electricPower);
    r.Text(3, FixedText(m.yfilterftCode));
    r.Number(4, m.yfilterftQty);
    r.Text(5, FixedText(m.yfilterinvertedCode));
    r.Number(6, m.yfilterinvertedQty);
    r.Number(7, m.steamTubeLength);
    r.Text(8, FixedText(m.yfilterdropftCode));
    r.Number(9, m.yfilterdropftQty);
    r.Number(10, m.condensateTubeLength);
    r.Text(11, FixedText(m.yfilterdropCode));
    r.Number(12, m.yfilterdropQty);
    r.Number(13, m.waterTubeLength);
    r.Number(14, m.tubenumbers);
    r.Text(15, FixedText(m.inletkitCode));
    r.Number(16, m.yConnectionQty);
    r.Rounded(17, m.waterload, 2);
    r.Rounded(18, m.warning, 2);
    for (int line = 0; line < 8; ++line) r.Text(19 + line, FixedText(m.description[line]));
    r.Number(27, r.Value(6) * r.Value(7));
    r.Number(28, r.Value(9) * r.Value(10));
    r.NetRounded(30, m.humidifierPrice);
    r.NetRounded(31, m.distributorPrice);
    r.NetRounded(32, m.steamTubePrice);
    r.NetRounded(33, m.condensateTubePrice);
    r.NetRounded(34, m.waterTubePrice);
    r.NetRounded(35, m.yConnectionPrice);
    r.Text(36, FixedText(m.inletkit1Code));
    r.Number(37, m.inletkit1Qty);
    r.Text(38, FixedText(m.inletkit2Code));
    r.Number(39, m.inletkit2Qty);
    r.Rounded(40, m.weighttotal, 2);
    r.NetOf(41, e.GetPrice(FixedText(m.inletkit1Code)), m.inletkit1Qty);
    r.NetOf(42, e.GetPrice(FixedText(m.inletkit2Code)), m.inletkit2Qty);
    r.NetRounded(43, m.valvePrice);
    r.Rounded(44, m.length, 2);
    r.Rounded(45, m.height, 2);
    r.Rounded(46, m.depth, 2);
    r.Text(47, FixedText(m.interceptvalveCode));
    r.Rounded(48, m.interceptvalveQty, 2);
    r.Rounded(49, m.absorptionlength, 2);
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
        r.Text(50 + 2 * k, FixedText(m.osmosi.items[k].code));
        r.Rounded(51 + 2 * k, m.osmosi.items[k].qty, 2);
    }
    for (int b = 0; b < 3; ++b) {
        const SistemaOsmosiInversa::Dims& dims = m.osmosi.dims[b];
        r.Rounded(68 + 6 * b, dims.width, 2);
        r.Rounded(69 + 6 * b, dims.height, 2);
        r.Rounded(70 + 6 * b, dims.depth, 2);
        r.Rounded(71 + 6 * b, dims.weight, 2);
        r.Text(72 + 6 * b, FixedText(dims.supply));
        r.Rounded(73 + 6 * b, dims.power, 2);
    }
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k)
        r.NetOf(86 + k, e.GetPrice(FixedText(m.osmosi.items[k].code)), m.osmosi.items[k].qty);
    r.Rounded(95, m.airTemperatureIncrease, 2);
    // Distributor-only jobs show the distributor part alone: the reset of
    // ResetVariantRange (texts empty, numbers 0), done on the typed slots
    // before they are written, so that no text written here is dropped
    // without being freed.
    if (e.m_nOnlyDistributor == 1) {
        for (const auto& [first, last] : {std::pair{0, 2}, {5, 13}, {15, 16}, {27, 30}, {32, 39}, {41, 48}})
            for (int k = first; k <= last; ++k) r.Reset(k);
    }
    WriteSlots(r.Slots().data(), QUORVEL_ROW_RESULT_SIZE, row);

    // The total, written last, from the values now in the price slots.
    double total = 0;
    if (m.humidifierPrice == kNoPriceList) {
        total = kNoPriceList;
    } else {
        double sum = m.totalPrice;
        bool incomplete = false;
        const auto add = [&](int first, int last) {
            for (int k = first; k <= last; ++k) {
                const double value = SlotNumber(row[k]);
                if (value == kPriceNotListed) incomplete = true;
                else sum += value;
            }
        };
        add(30, 35);
        add(41, 43);
        add(86, 94);
        total = incomplete ? kPriceNotListed : sum;
    }
    platform::SetNumber(row[29], total);
    return 1;
}
