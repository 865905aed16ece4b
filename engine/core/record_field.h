// One member of a plain record named in a layout table: a fixed text field
// (char[N]) or a number field (double, int or short).  A table of rows
// (slot, kind, field) then drives every use of a result layout: filling a
// row from a record, and copying a row back into one, from the one list.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/fixed_text.h"

// A member of one record, by the kind of the member.
using FieldRef = std::variant<std::span<char>, double*, int*, short*>;
using ConstFieldRef = std::variant<std::span<const char>, const double*, const int*, const short*>;

template <class Record>
struct RecordField {
    bool isText;  // a fixed text field, else a number field
    FieldRef (*of)(Record&);
    ConstFieldRef (*in)(const Record&);
};

namespace record_field_detail {

template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

template <std::size_t N>
FieldRef Ref(char (&field)[N]) {
    return std::span<char>(field);
}
inline FieldRef Ref(double& field) { return &field; }
inline FieldRef Ref(int& field) { return &field; }
inline FieldRef Ref(short& field) { return &field; }

template <std::size_t N>
ConstFieldRef ConstRef(const char (&field)[N]) {
    return std::span<const char>(field);
}
inline ConstFieldRef ConstRef(const double& field) { return &field; }
inline ConstFieldRef ConstRef(const int& field) { return &field; }
inline ConstFieldRef ConstRef(const short& field) { return &field; }

template <auto Member>
FieldRef RefOf(typename MemberOf<decltype(Member)>::Record& record) {
    return Ref(record.*Member);
}
template <auto Member>
ConstFieldRef ConstRefOf(const typename MemberOf<decltype(Member)>::Record& record) {
    return ConstRef(record.*Member);
}

}  // namespace record_field_detail

// The table entry of a member: Field<&QVENModels::code>.
template <auto Member>
inline constexpr RecordField<typename record_field_detail::MemberOf<decltype(Member)>::Record> Field{
    std::is_array_v<typename record_field_detail::MemberOf<decltype(Member)>::Type>,
    &record_field_detail::RefOf<Member>, &record_field_detail::ConstRefOf<Member>};

// The text of a text field (as FixedText reads it); empty for a number field.
inline std::string FieldText(const ConstFieldRef& field) {
    const auto* text = std::get_if<std::span<const char>>(&field);
    return text ? FixedText(*text) : std::string();
}

// A number field as a double; 0 for a text field.
inline double FieldNumber(const ConstFieldRef& field) {
    if (const auto* v = std::get_if<const double*>(&field)) return **v;
    if (const auto* v = std::get_if<const int*>(&field)) return **v;
    if (const auto* v = std::get_if<const short*>(&field)) return **v;
    return 0;
}

// Checks of a layout table, for static_assert: every row names a text field
// exactly where its kind is the text kind, and the slots rise row by row.
template <class Table, class Kind>
constexpr bool TextKindsAgree(const Table& table, Kind textKind) {
    for (const auto& row : table)
        if ((row.kind == textKind) != row.field.isText) return false;
    return true;
}
template <class Table>
constexpr bool SlotsRise(const Table& table) {
    int last = -1;
    for (const auto& row : table) {
        if (row.slot <= last) return false;
        last = row.slot;
    }
    return true;
}
