// GetRisVibralune: one row of the chosen ultrasonic result, with the values
// of the whole result on row 0.
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"
#include "engine/core/value_arrays.h"
#include "quorvel.h"

namespace {

bool IsPriceSentinel(double price) { return price == kPriceNotListed || price == kNoPriceList; }

// Total list price of a row: -2 when one of its prices is not listed; the
// discount applies to a positive sum.
double RowTotal(const resultVibralune& result, const VibraluneCombination& group, bool firstRow,
                double discount) {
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

}  // namespace

extern "C" QUORVEL_API int GetRisVibralune(VARIANT* row) {
    if (!row) return 0;
    const std::size_t stored =
        theEngine.m_arVibraluneResult.empty() ? 0 : theEngine.m_arVibraluneResult[0].combinations.size();
    const int index = BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, stored);
    if (index < 0) return 0;

    const resultVibralune result = theEngine.m_arVibraluneResult[0];
    const VibraluneCombination& group = result.combinations[static_cast<std::size_t>(index)];
    const bool firstRow = index == 0;
    const bool priced = group.price != kNoPriceList;
    const double discount = theEngine.m_dDiscount;
    const double f = (100 - discount) / 100;
    auto disc = [f](double price) { return IsPriceSentinel(price) ? price : price * f; };

    SlotArray<QUORVEL_ROW_RESULT_SIZE> s;
    auto num = [&s](int slot, double value) { s[slot] = SlotValue::Number(value); };
    auto text = [&s](int slot, std::string_view value) { s[slot] = SlotValue::Text(value); };

    num(0, RoundTo(result.load, 2));
    num(1, RoundTo(result.efficiency, 2));
    num(2, RoundTo(result.water, 2));
    num(3, group.qty * group.nominalCapacity);
    num(4, group.qty);
    num(5, group.length);
    num(6, group.height);
    num(7, group.width);
    num(8, group.weight);
    num(9, group.marvetQty);
    num(10, group.marvetLength);
    num(11, group.marvetHeight);
    num(12, group.marvetWidth);
    num(13, group.marvetWeight);
    num(14, group.orvanQty);
    num(15, group.orvanLength);
    num(16, group.orvanHeight);
    num(17, group.orvanWidth);
    num(18, group.orvanWeight);
    num(19, group.qty * group.power);
    num(20, group.qty * group.current);
    text(21, FixedText(group.supply));
    num(22, result.separatorPressureDrop);
    text(23, FixedText(group.code));
    text(24, FixedText(group.marvetCode));
    text(25, FixedText(group.orvanCode));
    if (firstRow) {
        text(26, FixedText(group.boardCode));
        num(27, group.boardQty);
    }
    text(28, FixedText(group.structureCode));
    num(29, group.structureQty);
    num(30, group.structureLength);
    num(31, group.structureHeight);
    num(32, group.structureWidth);
    num(33, group.structureWeight);
    if (firstRow) {
        text(34, FixedText(result.bracketsCode));
        num(35, result.bracketsQty);
        text(36, FixedText(result.separatorCode));
        num(37, result.separatorQty);
        num(38, result.separatorLength);
        num(39, result.separatorHeight);
        for (int k = 0; k < resultVibralune::kModuleKinds; ++k) {
            num(40 + k, result.ModuleQty(k));
            text(49 + k, FixedText(result.ModuleCode(k)));
        }
    }
    num(58, 0);
    num(59, priced ? RowTotal(result, group, firstRow, discount) : kNoPriceList);
    if (priced) {
        num(60, disc(group.structurePrice));
        num(61, disc(group.marvetPrice));
        num(62, disc(group.orvanPrice));
        if (firstRow) {
            num(63, disc(result.bracketsPrice));
            num(64, disc(group.boardPrice));
        }
        num(65, disc(group.price));
        if (firstRow) {
            for (int k = 0; k < resultVibralune::kModuleKinds; ++k)
                num(66 + k, disc(result.ModulePrice(k)));
            num(75, disc(result.separatorPrice));
        }
    }
    const SistemaOsmosiInversa& osmosi = group.osmosi;
    for (int k = 0; k < SistemaOsmosiInversa::kItemCount; ++k) {
        text(76 + 2 * k, FixedText(osmosi.items[k].code));
        num(77 + 2 * k, RoundTo(osmosi.items[k].qty, 2));
        if (priced) num(112 + k, disc(osmosi.items[k].price));
    }
    for (int b = 0; b < 3; ++b) {
        const SistemaOsmosiInversa::Dims& block = osmosi.dims[b];
        num(94 + 6 * b, RoundTo(block.width, 2));
        num(95 + 6 * b, RoundTo(block.height, 2));
        num(96 + 6 * b, RoundTo(block.depth, 2));
        num(97 + 6 * b, RoundTo(block.weight, 2));
        text(98 + 6 * b, FixedText(block.supply));
        num(99 + 6 * b, RoundTo(block.power, 2));
    }
    WriteSlots(s.data(), s.size(), row);
    return 1;
}
