// A result array of a record job or of a fetch, read slot by slot: a number
// slot as its number, a short slot as its short, a text slot as its text;
// and a table of expected slots checked against it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "quorvel.h"

namespace quorvel_test {

// What a reader makes of a slot of another type than the one it reads.
enum class SlotTypes {
    // It reads as NaN, kNotAShort or "<not a text>", which no expected value
    // matches.
    Unchecked,
    // The same, and the wrong type is a failure of its own, naming the slot.
    Expected,
};

// A short slot of another type reads as this.
inline constexpr int kNotAShort = INT_MIN;

template <std::size_t N, SlotTypes kTypes = SlotTypes::Unchecked>
struct ResultSlots {
    VARIANT v[N];

    double Num(int k) const { return Is(k, VT_R8) ? v[k].dblVal : std::numeric_limits<double>::quiet_NaN(); }
    int Short(int k) const { return Is(k, VT_I2) ? v[k].iVal : kNotAShort; }
    std::string Text(int k) const { return Is(k, VT_BSTR) ? platform::BstrToAnsi(v[k].bstrVal) : "<not a text>"; }
    bool Empty(int k) const { return v[k].vt == VT_EMPTY; }
    bool AllEmpty() const {
        return std::all_of(std::begin(v), std::end(v), [](const VARIANT& s) { return s.vt == VT_EMPTY; });
    }
    // Every number slot holds a finite value.
    void ExpectFinite(const std::string& what) const {
        for (std::size_t k = 0; k < N; ++k)
            if (v[k].vt == VT_R8) {
                EXPECT_TRUE(std::isfinite(v[k].dblVal)) << what << " slot " << k << " = " << v[k].dblVal;
            }
    }

    // Fetches solution index with get (a GetRis* function): the index in
    // slot 0, which must hold no text of the caller's (see Clear).
    int Fetch(int (*get)(VARIANT*), short index) {
        platform::SetShort(v[0], index);
        return get(v);
    }
    // Frees the texts that belong to the caller and empties every slot; not
    // for the rack fetch's texts, which stay the engine's.
    void Clear() {
        for (VARIANT& s : v) VariantClear(&s);
    }

private:
    bool Is(int k, VARTYPE type) const {
        if constexpr (kTypes == SlotTypes::Expected) {
            EXPECT_EQ(v[k].vt, type) << "slot " << k;
        }
        return v[k].vt == type;
    }
};

// An expected slot: a number or a text.
struct Slot {
    int slot;
    bool text;
    double number;
    const char* code;
    Slot(int k, double n) : slot(k), text(false), number(n), code(nullptr) {}
    Slot(int k, int n) : Slot(k, static_cast<double>(n)) {}
    Slot(int k, const char* c) : slot(k), text(true), number(0), code(c) {}
};

// How near a number slot must come to its expected value: within tolerance,
// or, when relative, within tolerance x the expected value's magnitude (at
// least 1).
struct SlotTolerance {
    double tolerance;
    bool relative;
    double For(double want) const { return relative ? tolerance * std::max(1.0, std::fabs(want)) : tolerance; }
};

// Each slot of the table as the row holds it: a text exactly, a number
// within the tolerance (1e-9 unless given).
template <std::size_t N, SlotTypes kTypes>
void ExpectSlots(const ResultSlots<N, kTypes>& row, const std::vector<Slot>& slots, const std::string& what,
                 SlotTolerance tolerance = {1e-9, false}) {
    for (const Slot& s : slots) {
        if (s.text) EXPECT_EQ(row.Text(s.slot), s.code) << what << " slot " << s.slot;
        else EXPECT_NEAR(row.Num(s.slot), s.number, tolerance.For(s.number)) << what << " slot " << s.slot;
    }
}

}  // namespace quorvel_test
