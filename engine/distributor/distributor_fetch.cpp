// GetRisQVEN: one stored steam solution laid out as a distributor solution.
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/globals.h"
#include "engine/core/price_list.h"
#include "engine/core/rounding.h"
#include "engine/core/slot_value.h"
#include "engine/core/value_arrays.h"
#include "quorvel.h"

namespace {

using QVENRisRow = SlotArray<QUORVEL_ROW_RESULT_SIZE>;

bool IsPriceSentinel(double price) { return price == kPriceNotListed || price == kNoPriceList; }

// Net of the distributor discount; a sentinel is kept as it is.
double NetPrice(double price, double discount) {
    return IsPriceSentinel(price) ? price : (100 - discount) / 100 * price;
}

// The price slots that the total adds, in adding order.
constexpr int kTotalSlots[] = {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                               80, 84, 87, 90, 93, 98, 101, 104};

void LayOutQVENRow(const QVENModels& m, double g, QVENRisRow& row) {
    const auto text = [&row](int k, const auto& field) { row[k] = SlotValue::Text(FixedText(field)); };
    const auto number = [&row](int k, double value) { row[k] = SlotValue::Number(value); };
    const auto small = [&row](int k, short value) { row[k] = SlotValue::Short(value); };
    const auto net = [&row, g](int k, double price) { row[k] = SlotValue::Number(NetPrice(price, g)); };

    text(0, m.code);
    number(1, m.depth);
    number(2, m.height);
    number(3, m.qtymodel);
    number(4, m.warning);
    number(5, m.steamflow);
    number(6, m.tubenumbers);
    text(7, m.inletkitCode);
    number(8, m.inletkitDiameter);
    number(9, m.inletkitMaxsteamflow);
    text(10, m.inletkit1Code);
    number(11, m.inletkit1Diameter);
    number(12, m.inletkit1Maxsteamflow);
    text(13, m.inletkit2Code);
    number(14, m.inletkit2Diameter);
    number(15, m.inletkit2Maxsteamflow);
    text(16, m.valveCode);
    number(17, m.valveQty);
    text(18, m.valveDiameter);
    number(19, m.valveMaxsteamflow);
    text(20, m.valveRange);
    text(21, m.electricactuatorCode);
    number(22, m.electricactuatorQty);
    text(23, m.pneumaticactuatorCode);
    number(24, m.pneumaticactuatorQty);
    text(25, m.yfilterftCode);
    number(26, m.yfilterftQty);
    text(27, m.yfilterinvertedCode);
    number(28, m.yfilterinvertedQty);
    text(29, m.yfilterdropftCode);
    number(30, m.yfilterdropftQty);
    text(31, m.yfilterdropCode);
    number(32, m.yfilterdropQty);
    text(33, m.interceptvalveCode);
    number(34, m.interceptvalveQty);
    text(35, m.interceptthermostatCode);
    number(36, m.interceptthermostatQty);
    text(37, m.steamhose40);
    text(38, m.steamhose80);
    text(39, m.condensatetubeCode);
    number(40, m.condensatetubeQty);
    number(41, m.absorptionlength);
    number(42, m.condensate);
    number(43, m.heatgain);
    number(44, m.counterpressure);
    number(45, m.staticpressure);
    number(46, RoundTo(m.waterload, 2));
    number(47, RoundTo(m.airspeed, 2));
    number(48, RoundTo(m.airmassflow, 0));
    text(49, m.dischargetubeCode);
    number(50, m.dischargetubeQty);
    text(51, m.coverkitCode);
    number(52, m.coverkitQty);
    text(53, m.tjunctionCode);
    number(54, m.tjunctionQty);
    text(55, m.twotubeconnectionCode);
    number(56, m.twotubeconnectionQty);
    text(57, m.multipipekitCode);
    small(58, m.multipipekitQty);
    text(59, m.connectionwithvalveCode);
    small(60, m.connectionwithvalveQty);
    number(61, m.valveKw);
    number(62, RoundTo(m.valveKw / 0.865, 2));  // the valve's Cv
    net(64, m.humidifierPrice);
    net(65, m.inletkitPrice);
    net(66, m.valvePrice);
    net(67, m.electricactuatorPrice);
    net(68, m.yfilterftPrice);
    net(69, m.yfilterdropftPrice);
    net(70, m.condensatekitPrice);
    net(71, m.dischargetubePrice);
    net(72, m.coverkitPrice);
    net(73, m.tjunctionPrice);
    net(74, m.twotubeconnectionPrice);
    net(75, m.condensatekit2Price);
    net(76, m.distributorvalvePrice);
    number(77, RoundTo(m.weighttotal, 2));
    text(78, m.seismickitCode);
    small(79, m.seismickitQty);
    net(80, m.seismickitPrice);
    number(81, RoundTo(m.siphonHeight, 0));
    text(82, m.condensatepipe15Code);
    number(83, m.condensatepipe15Qty);
    net(84, m.condensatepipe15Price);
    text(85, m.condensatepipe20Code);
    number(86, m.condensatepipe20Qty);
    net(87, m.condensatepipe20Price);
    text(88, m.condensatefastjointpipeCode);
    number(89, m.condensatefastjointpipeQty);
    net(90, m.condensatefastjointpipePrice);
    text(91, m.draintemperingkitCode);
    number(92, m.draintemperingkitQty);
    net(93, m.draintemperingkitPrice);
    number(94, m.inletbackpressure);
    number(95, m.bodybackpressure);
    text(96, m.strainervalveconnectionkitCode);
    number(97, m.strainervalveconnectionkitQty);
    net(98, m.strainervalveconnectionkitPrice);
    text(99, m.airprovingswitchCode);
    number(100, m.airprovingswitchQty);
    net(101, m.airprovingswitchPrice);
    text(102, m.inletkittypeCode);
    number(103, m.inletkittypeQty);
    net(104, m.inletkittypePrice);
    number(105, m.resulttype);
    number(106, m.inletkitQty);

    // The total, last: -3 without a price list, -2 when an article is not
    // listed, else the sum of the net prices.
    if (m.humidifierPrice == kNoPriceList) {
        number(63, kNoPriceList);
        return;
    }
    double sum = 0;
    bool incomplete = false;
    for (const int k : kTotalSlots) {
        const double value = row[k].number;
        if (value == kPriceNotListed) incomplete = true;
        else sum += value;
    }
    number(63, incomplete ? kPriceNotListed : sum);
}

}  // namespace

extern "C" QUORVEL_API int GetRisQVEN(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_ROW_RESULT_SIZE, theEngine.m_arSteamResults.size());
    if (index < 0) return 0;
    const QVENModels record = theEngine.m_arSteamResults[static_cast<std::size_t>(index)];
    QVENRisRow values;
    LayOutQVENRow(record, g_dQvenDiscount, values);
    WriteSlots(values.data(), values.size(), row);
    return 1;
}
