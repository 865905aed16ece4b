// The priced parts of a distributor candidate, in one table: its code, how
// many it takes, its price member, whether it is weighed, and the key of its
// price in the response's "prices".  Pricing, weighing, both totals and the
// response's prices walk it in its order, which is the response's order and
// the order the totals add up in.
#pragma once

#include <string_view>

#include "engine/core/record_field.h"
#include "engine/core/steam_result.h"

namespace qven_parts {

// How many of a part a candidate takes.
enum class Count : unsigned char {
    Units,  // the distributor itself: QV7 its tubes, else 1
    One,    // the main inlet kit: one, whatever its quantity
    Qty,    // the part's quantity field; a part of quantity 0 keeps its start price and weighs nothing
};

// Whether a part's weight counts in the candidate's weighttotal.
enum class Weighed : bool { No, Yes };

struct Part {
    const char* key;  // the member of "prices" in the response
    RecordField<QVENModels> code;
    Count count;
    short QVENModels::*qty;  // with Count::Qty
    double QVENModels::*price;
    Weighed weighed;
};

namespace detail {
using M = QVENModels;
using enum Count;
using enum Weighed;

inline constexpr Part kParts[] = {
    {"humidifier", Field<&M::code>, Units, nullptr, &M::humidifierPrice, Yes},
    {"inletkit", Field<&M::inletkitCode>, One, nullptr, &M::inletkitPrice, Yes},
    {"valve", Field<&M::valveCode>, Qty, &M::valveQty, &M::valvePrice, Yes},
    {"electricactuator", Field<&M::electricactuatorCode>, Qty, &M::electricactuatorQty, &M::electricactuatorPrice, Yes},
    {"yfilterft", Field<&M::yfilterftCode>, Qty, &M::yfilterftQty, &M::yfilterftPrice, Yes},
    {"yfilterdropft", Field<&M::yfilterdropftCode>, Qty, &M::yfilterdropftQty, &M::yfilterdropftPrice, Yes},
    {"condensatekit", Field<&M::condensatetubeCode>, Qty, &M::condensatetubeQty, &M::condensatekitPrice, Yes},
    {"dischargetube", Field<&M::dischargetubeCode>, Qty, &M::dischargetubeQty, &M::dischargetubePrice, Yes},
    {"coverkit", Field<&M::coverkitCode>, Qty, &M::coverkitQty, &M::coverkitPrice, Yes},
    {"tjunction", Field<&M::tjunctionCode>, Qty, &M::tjunctionQty, &M::tjunctionPrice, Yes},
    {"2tconnection", Field<&M::twotubeconnectionCode>, Qty, &M::twotubeconnectionQty, &M::twotubeconnectionPrice, Yes},
    {"condensatekit2", Field<&M::multipipekitCode>, Qty, &M::multipipekitQty, &M::condensatekit2Price, Yes},
    {"distributorvalve", Field<&M::connectionwithvalveCode>, Qty, &M::connectionwithvalveQty, &M::distributorvalvePrice,
     Yes},
    {"seismickit", Field<&M::seismickitCode>, Qty, &M::seismickitQty, &M::seismickitPrice, No},
    {"condensatepipe15", Field<&M::condensatepipe15Code>, Qty, &M::condensatepipe15Qty, &M::condensatepipe15Price, No},
    {"condensatepipe20", Field<&M::condensatepipe20Code>, Qty, &M::condensatepipe20Qty, &M::condensatepipe20Price, No},
    {"condensatefastjointpipe", Field<&M::condensatefastjointpipeCode>, Qty, &M::condensatefastjointpipeQty,
     &M::condensatefastjointpipePrice, No},
    {"draintemperingkit", Field<&M::draintemperingkitCode>, Qty, &M::draintemperingkitQty, &M::draintemperingkitPrice,
     No},
    {"strainervalveconnectionkit", Field<&M::strainervalveconnectionkitCode>, Qty, &M::strainervalveconnectionkitQty,
     &M::strainervalveconnectionkitPrice, No},
    {"airprovingswitch", Field<&M::airprovingswitchCode>, Qty, &M::airprovingswitchQty, &M::airprovingswitchPrice, No},
    {"inletkittype", Field<&M::inletkittypeCode>, Qty, &M::inletkittypeQty, &M::inletkittypePrice, No},
};

}  // namespace detail

using detail::kParts;

// Every part has a text code, a quantity field exactly when it counts one,
// a price member and a key; no two parts share a key or a price member.
constexpr bool PartsAreSound() {
    for (const Part& part : kParts) {
        if (!part.code.isText || (part.count == Count::Qty) != (part.qty != nullptr) || !part.price || !part.key ||
            std::string_view(part.key).empty())
            return false;
        for (const Part& other : kParts)
            if (&other != &part && (other.price == part.price || std::string_view(other.key) == part.key)) return false;
    }
    return true;
}
static_assert(PartsAreSound());

}  // namespace qven_parts
