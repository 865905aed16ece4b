// A result array of a record job or of a fetch, read slot by slot: a number
// slot as its number, a text slot as its text.  A slot of another type reads
// as NaN or "<not a text>", which no expected value matches.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "platform/variant.h"
#include "quorvel.h"

namespace quorvel_test {

template <std::size_t N>
struct ResultSlots {
    VARIANT v[N];
    double Num(int k) const { return v[k].vt == VT_R8 ? v[k].dblVal : std::numeric_limits<double>::quiet_NaN(); }
    std::string Text(int k) const { return v[k].vt == VT_BSTR ? platform::BstrToAnsi(v[k].bstrVal) : "<not a text>"; }
    bool Empty(int k) const { return v[k].vt == VT_EMPTY; }
};

}  // namespace quorvel_test
