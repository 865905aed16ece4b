// Fixed, zero-terminated character fields of the plain records.  A text
// longer than the field is cut to the field (n - 1 characters).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
void CopyFixed(char (&field)[N], std::string_view text) {
    static_assert(N > 0);
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

// The text of a field: up to its first zero byte, and never more than the
// N - 1 characters a field can hold, even when its zero byte is missing.
template <std::size_t N>
std::string FixedText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N - 1));
}
