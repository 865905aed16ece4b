// Conversions between the engine's 8-bit texts (Windows-1252, the system
// code page the catalogue and the engine's texts are written in), UTF-16
// (texts in value arrays) and UTF-8 (JSON and the workbench).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Cp1252ToUtf16(std::string_view text);
// Characters without a Windows-1252 form become '?'.
std::string Utf16ToCp1252(std::u16string_view text);
std::string Cp1252ToUtf8(std::string_view text);
// Malformed UTF-8 sequences and characters without a Windows-1252 form
// become '?'.
std::string Utf8ToCp1252(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace platform
