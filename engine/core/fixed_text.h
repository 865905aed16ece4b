// Fixed, zero-terminated character fields of the plain records.  A text
// longer than the field is cut to the field (n - 1 characters).
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

// A field seen as a span (the layout tables name fields of any length so).
inline void CopyFixed(std::span<char> field, std::string_view text) {
    if (field.empty()) return;
    const std::size_t n = text.size() < field.size() - 1 ? text.size() : field.size() - 1;
    std::memcpy(field.data(), text.data(), n);
    std::memset(field.data() + n, 0, field.size() - n);
}

template <std::size_t N>
void CopyFixed(char (&field)[N], std::string_view text) {
    static_assert(N > 0);
    CopyFixed(std::span<char>(field), text);
}

// The text of a field: up to its first zero byte, and never more than the
// N - 1 characters a field can hold, even when its zero byte is missing.
inline std::string FixedText(std::span<const char> field) {
    if (field.empty()) return std::string();
    return std::string(field.data(), strnlen(field.data(), field.size() - 1));
}

template <std::size_t N>
std::string FixedText(const char (&field)[N]) {
    return FixedText(std::span<const char>(field));
}
