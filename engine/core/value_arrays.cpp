#include "engine/core/value_arrays.h"

#include <cmath>

#include "platform/variant.h"

void WriteSlot(const SlotValue& value, VARIANT& out) {
    switch (value.kind) {
    case SlotValue::Kind::Empty: break;
    case SlotValue::Kind::Number: platform::SetNumber(out, value.number); break;
    case SlotValue::Kind::Short: platform::SetShort(out, value.small); break;
    case SlotValue::Kind::Text: platform::SetText(out, value.text); break;
    }
}

void WriteSlots(const SlotValue* values, std::size_t count, VARIANT* out) {
    for (std::size_t k = 0; k < count; ++k) WriteSlot(values[k], out[k]);
}

void InitSlots(VARIANT* out, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) VariantInit(&out[k]);
}

namespace {

// The wanted index in slot 0: a VT_I4 value or a whole VT_R8 number as its
// number, any other value (VT_I2 included) by its first 16 bits.
double WantedIndex(const VARIANT& v) {
    if (v.vt == VT_I4) return v.lVal;
    if (v.vt == VT_R8 && std::isfinite(v.dblVal) && std::trunc(v.dblVal) == v.dblVal) return v.dblVal;
    return platform::ReadShortBits(v);
}

}  // namespace

int BeginFetch(VARIANT* row, std::size_t slots, std::size_t stored) {
    const double index = WantedIndex(row[0]);
    InitSlots(row, slots);
    if (!(index >= 0) || index >= static_cast<double>(stored)) return -1;
    return static_cast<int>(index);
}
