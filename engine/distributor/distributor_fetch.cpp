// GetRisQVEN's row: one stored steam solution laid out as a distributor
// solution, from the row table that the template copy shares.
#include "engine/distributor/distributor_fetch.h"

#include "engine/core/price_list.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor.h"

namespace {

using enum QvenSlotKind;

// Each entry names a result slot, how the row shows it and the QVENModels member it comes from.
// LayOutQVENRow walks the table to fill a row, and through QvenRowFields the template copy walks
// it to fill a record, so one changed entry changes both directions at once. Every slot from 0 to
// 106 appears exactly once except 62 and 63, which the layout writes after the table.
constexpr QvenRowField kQvenRowFields[] = {
    {0, Text, Field<&QVENModels::code>},
    {1, Number, Field<&QVENModels::depth>},
    {2, Number, Field<&QVENModels::height>},
    {3, Number, Field<&QVENModels::qtymodel>},
    {4, Number, Field<&QVENModels::warning>},
    {5, Number, Field<&QVENModels::steamflow>},
    {6, Number, Field<&QVENModels::tubenumbers>},
    {7, Text, Field<&QVENModels::inletkitCode>},
    {8, Number, Field<&QVENModels::inletkitDiameter>},
    {9, Number, Field<&QVENModels::inletkitMaxsteamflow>},
    {10, Text, Field<&QVENModels::inletkit1Code>},
    {11, Number, Field<&QVENModels::inletkit1Diameter>},
    {12, Number, Field<&QVENModels::inletkit1Maxsteamflow>},
    {13, Text, Field<&QVENModels::inletkit2Code>},
    {14, Number, Field<&QVENModels::inletkit2Diameter>},
    {15, Number, Field<&QVENModels::inletkit2Maxsteamflow>},
    {16, Text, Field<&QVENModels::valveCode>},
    {17, Number, Field<&QVENModels::valveQty>},
    {18, Text, Field<&QVENModels::valveDiameter>},
    {19, Number, Field<&QVENModels::valveMaxsteamflow>},
    {20, Text, Field<&QVENModels::valveRange>},
    {21, Text, Field<&QVENModels::electricactuatorCode>},
    {22, Number, Field<&QVENModels::electricactuatorQty>},
    {23, Text, Field<&QVENModels::pneumaticactuatorCode>},
    {24, Number, Field<&QVENModels::pneumaticactuatorQty>},
    {25, Text, Field<&QVENModels::yfilterftCode>},
    {26, Number, Field<&QVENModels::yfilterftQty>},
    {27, Text, Field<&QVENModels::yfilterinvertedCode>},
    {28, Number, Field<&QVENModels::yfilterinvertedQty>},
    {29, Text, Field<&QVENModels::yfilterdropftCode>},
    {30, Number, Field<&QVENModels::yfilterdropftQty>},
    {31, Text, Field<&QVENModels::yfilterdropCode>},
    {32, Number, Field<&QVENModels::yfilterdropQty>},
    {33, Text, Field<&QVENModels::interceptvalveCode>},
    {34, Number, Field<&QVENModels::interceptvalveQty>},
    {35, Text, Field<&QVENModels::interceptthermostatCode>},
    {36, Number, Field<&QVENModels::interceptthermostatQty>},
    {37, Text, Field<&QVENModels::steamhose40>},
    {38, Text, Field<&QVENModels::steamhose80>},
    {39, Text, Field<&QVENModels::condensatetubeCode>},
    {40, Number, Field<&QVENModels::condensatetubeQty>},
    {41, Number, Field<&QVENModels::absorptionlength>},
    {42, Number, Field<&QVENModels::condensate>},
    {43, Number, Field<&QVENModels::heatgain>},
    {44, Number, Field<&QVENModels::counterpressure>},
    {45, Number, Field<&QVENModels::staticpressure>},
    {46, Rounded2, Field<&QVENModels::waterload>},
    {47, Rounded2, Field<&QVENModels::airspeed>},
    {48, Whole, Field<&QVENModels::airmassflow>},
    {49, Text, Field<&QVENModels::dischargetubeCode>},
    {50, Number, Field<&QVENModels::dischargetubeQty>},
    {51, Text, Field<&QVENModels::coverkitCode>},
    {52, Number, Field<&QVENModels::coverkitQty>},
    {53, Text, Field<&QVENModels::tjunctionCode>},
    {54, Number, Field<&QVENModels::tjunctionQty>},
    {55, Text, Field<&QVENModels::twotubeconnectionCode>},
    {56, Number, Field<&QVENModels::twotubeconnectionQty>},
    {57, Text, Field<&QVENModels::multipipekitCode>},
    {58, Small, Field<&QVENModels::multipipekitQty>},
    {59, Text, Field<&QVENModels::connectionwithvalveCode>},
    {60, Small, Field<&QVENModels::connectionwithvalveQty>},
    {61, Number, Field<&QVENModels::valveKw>},
    {64, NetPrice, Field<&QVENModels::humidifierPrice>},
    {65, NetPrice, Field<&QVENModels::inletkitPrice>},
    {66, NetPrice, Field<&QVENModels::valvePrice>},
    {67, NetPrice, Field<&QVENModels::electricactuatorPrice>},
    {68, NetPrice, Field<&QVENModels::yfilterftPrice>},
    {69, NetPrice, Field<&QVENModels::yfilterdropftPrice>},
    {70, NetPrice, Field<&QVENModels::condensatekitPrice>},
    {71, NetPrice, Field<&QVENModels::dischargetubePrice>},
    {72, NetPrice, Field<&QVENModels::coverkitPrice>},
    {73, NetPrice, Field<&QVENModels::tjunctionPrice>},
    {74, NetPrice, Field<&QVENModels::twotubeconnectionPrice>},
    {75, NetPrice, Field<&QVENModels::condensatekit2Price>},
    {76, NetPrice, Field<&QVENModels::distributorvalvePrice>},
    {77, Rounded2, Field<&QVENModels::weighttotal>},
    {78, Text, Field<&QVENModels::seismickitCode>},
    {79, Small, Field<&QVENModels::seismickitQty>},
    {80, NetPrice, Field<&QVENModels::seismickitPrice>},
    {81, Whole, Field<&QVENModels::siphonHeight>},
    {82, Text, Field<&QVENModels::condensatepipe15Code>},
    {83, Number, Field<&QVENModels::condensatepipe15Qty>},
    {84, NetPrice, Field<&QVENModels::condensatepipe15Price>},
    {85, Text, Field<&QVENModels::condensatepipe20Code>},
    {86, Number, Field<&QVENModels::condensatepipe20Qty>},
    {87, NetPrice, Field<&QVENModels::condensatepipe20Price>},
    {88, Text, Field<&QVENModels::condensatefastjointpipeCode>},
    {89, Number, Field<&QVENModels::condensatefastjointpipeQty>},
    {90, NetPrice, Field<&QVENModels::condensatefastjointpipePrice>},
    {91, Text, Field<&QVENModels::draintemperingkitCode>},
    {92, Number, Field<&QVENModels::draintemperingkitQty>},
    {93, NetPrice, Field<&QVENModels::draintemperingkitPrice>},
    {94, Number, Field<&QVENModels::inletbackpressure>},
    {95, Number, Field<&QVENModels::bodybackpressure>},
    {96, Text, Field<&QVENModels::strainervalveconnectionkitCode>},
    {97, Number, Field<&QVENModels::strainervalveconnectionkitQty>},
    {98, NetPrice, Field<&QVENModels::strainervalveconnectionkitPrice>},
    {99, Text, Field<&QVENModels::airprovingswitchCode>},
    {100, Number, Field<&QVENModels::airprovingswitchQty>},
    {101, NetPrice, Field<&QVENModels::airprovingswitchPrice>},
    {102, Text, Field<&QVENModels::inletkittypeCode>},
    {103, Number, Field<&QVENModels::inletkittypeQty>},
    {104, NetPrice, Field<&QVENModels::inletkittypePrice>},
    {105, Number, Field<&QVENModels::resulttype>},
    {106, Number, Field<&QVENModels::inletkitQty>},
};
// Both checks are evaluated at compile time over the table, so an entry that fails either one
// stops the build.
static_assert(TextKindsAgree(kQvenRowFields, Text));
static_assert(SlotsRise(kQvenRowFields));

// Turns one table entry into its slot value. The field is read from m through the entry's member
// reference and converted by kind; g reaches only the NetPrice case. Small truncates toward zero
// when it casts to short, so 2.9 becomes 2. Whole and Rounded2 round, so 1.236 shown as Rounded2
// becomes 1.24.
SlotValue ShownValue(const QvenRowField& f, const QVENModels& m, double g) {
    const ConstFieldRef field = f.field.in(m);
    switch (f.kind) {
    case Text: return SlotValue::Text(FieldText(field));
    case Number: return SlotValue::Number(FieldNumber(field));
    case Small: return SlotValue::Short(static_cast<short>(FieldNumber(field)));
    case Whole: return SlotValue::Number(RoundTo(FieldNumber(field), 0));
    case Rounded2: return SlotValue::Number(RoundTo(FieldNumber(field), 2));
    case NetPrice: return SlotValue::Number(NetOfDiscount(FieldNumber(field), g));
    }
    // Reached only for a kind outside the six enumerators, which the switch has no case for; the
    // slot then gets a default-constructed value.
    return SlotValue();
}

}  // namespace

// Exposes the same array that LayOutQVENRow walks, read-only, so the template copy follows
// identical slots and kinds.
std::span<const QvenRowField> QvenRowFields() { return kQvenRowFields; }

QVENRisRow LayOutQVENRow(const QVENModels& m, double g) {
    // Slots with no table entry, other than 62 and 63, keep the value the row's own construction
    // gives them.
    QVENRisRow row;
    for (const QvenRowField& f : kQvenRowFields) row[f.slot] = ShownValue(f, m, g);
    // Cv is valveKw divided by 0.865 and rounded to 2 decimals: a valveKw of 1.73 gives 2.00, and
    // a valveKw of 0 gives 0.
    row[kQvenCvSlot] = SlotValue::Number(RoundTo(m.valveKw / 0.865, 2));  // the valve's Cv
    // The total comes from PriceTotal, which takes the record and the same discount g, not the
    // slots already laid out in the row.
    row[kQvenTotalSlot] = SlotValue::Number(PriceTotal(m, g));
    return row;
}
