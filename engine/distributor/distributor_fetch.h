// The distributor result row (QVENRisRow): one table of (slot, kind, field)
// that both the row layout of GetRisQVEN and the template copy of ClQVEN
// (CopySlotsToQVENModels) follow.
#pragma once

#include <span>

#include "engine/core/record_field.h"
#include "engine/core/slot_value.h"
#include "engine/core/steam_result.h"
#include "quorvel.h"

using QVENRisRow = SlotArray<QUORVEL_ROW_RESULT_SIZE>;

// How the row shows a field.  The template copy takes each slot back into
// its field as the field holds it: texts as texts, numbers as they come.
enum class QvenSlotKind : unsigned char {
    Text,      // a text field
    Number,    // a number, as it is
    Small,     // a small integer (16 bits)
    Whole,     // a number rounded to a whole number
    Rounded2,  // a number rounded to 2 decimals
    NetPrice,  // a price net of the distributor discount, not rounded
};

struct QvenRowField {
    int slot;
    QvenSlotKind kind;
    RecordField<QVENModels> field;
};

// The fields of the row, slots 0 to 106 in slot order; 62 (the valve's Cv)
// and 63 (the total) are not fields: the layout computes them.
std::span<const QvenRowField> QvenRowFields();
constexpr int kQvenCvSlot = 62;
constexpr int kQvenTotalSlot = 63;

// One stored solution laid out as a distributor row, with the discount g
// (per cent): the fields of the table, the valve's Cv, and the total last.
QVENRisRow LayOutQVENRow(const QVENModels& m, double g);
