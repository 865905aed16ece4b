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

template <std::size_t N>
using SlotArray = std::array<SlotValue, N>;

// The 400 values that the atomiser job writes (slot 25: error number).
using JobHumRis = SlotArray<400>;
