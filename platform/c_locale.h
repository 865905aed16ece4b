// Numbers in texts and settings with '.' as the decimal point, whatever
// locale the host process has set (a host may switch the C library to a
// decimal-comma locale before or after loading the engine).
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// std::strtod and std::strtol, read in the C locale.
double StrtodC(const char* text, char** end);
long StrtolC(const char* text, char** end, int base);

// std::snprintf and std::vsnprintf, written in the C locale.
int SnprintfC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int VsnprintfC(char* buffer, std::size_t size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

}  // namespace platform
