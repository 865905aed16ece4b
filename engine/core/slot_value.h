// Typed result slots.  Job code fills these; only the exported functions and
// the fetches turn them into the caller's VARIANT values.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct SlotValue {
    enum class Kind : unsigned char { Empty, Number, Text, Short };

    Kind kind = Kind::Empty;
    double number = 0;  // Kind::Number
    short small = 0;    // Kind::Short
    std::string text;   // Kind::Text, 8-bit (Windows-1252)

    static SlotValue Number(double v) {
        SlotValue s;
        s.kind = Kind::Number;
        s.number = v;
        return s;
    }
    static SlotValue Short(short v) {
        SlotValue s;
        s.kind = Kind::Short;
        s.small = v;
        return s;
    }
    static SlotValue Text(std::string_view v) {
        SlotValue s;
        s.kind = Kind::Text;
        s.text = v;
        return s;
    }

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsText() const { return kind == Kind::Text; }
};

// The number a slot holds (a 16-bit one widened); 0 for a text or an empty
// slot.
inline double Num(const SlotValue& s) {
    if (s.kind == SlotValue::Kind::Number) return s.number;
    if (s.kind == SlotValue::Kind::Short) return s.small;
    return 0;
}

// The text a slot holds; empty for a number or an empty slot.
inline const std::string& Code(const SlotValue& s) {
    static const std::string empty;
    return s.kind == SlotValue::Kind::Text ? s.text : empty;
}

// An article priced on a result list: the price goes into priceSlot, from
// the article code in codeSlot and the quantity in qtySlot.
struct PricedItem {
    int priceSlot;
    int codeSlot;
    int qtySlot;
};

template <std::size_t N>
using SlotArray = std::array<SlotValue, N>;

// The 400 values that the atomiser job writes (slot 25: error number).
using JobHumRis = SlotArray<400>;
