#include "engine/core/value_arrays.h"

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

int BeginFetch(VARIANT* row, std::size_t slots, std::size_t stored) {
    const short index = platform::ReadShortBits(row[0]);
    InitSlots(row, slots);
    if (index < 0 || static_cast<std::size_t>(index) >= stored) return -1;
    return index;
}
