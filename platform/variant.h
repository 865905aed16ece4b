// The value arrays of the exported functions: VARIANT and BSTR as the
// engine's callers know them (see include/quorvel.h), and the few
// operations the engine performs on them.
#pragma once

#include <string>
#include <string_view>

#include "quorvel.h"

namespace platform {

// New BSTR holding the 8-bit (Windows-1252) text converted to UTF-16.
BSTR AllocBstrFromAnsi(std::string_view text);
BSTR AllocBstr(std::u16string_view text);

// The text of a BSTR as UTF-16 or as Windows-1252; empty for null.
std::u16string BstrToUtf16(BSTR s);
std::string BstrToAnsi(BSTR s);

// Each setter overwrites the slot without releasing what it held: the
// engine never frees what a caller left in its array.
void SetEmpty(VARIANT& v);
void SetNumber(VARIANT& v, double value);
void SetShort(VARIANT& v, short value);
void SetText(VARIANT& v, std::string_view ansiText);  // new BSTR

// The first 16 bits of the slot's value as a signed integer, whatever the
// slot's type.
short ReadShortBits(const VARIANT& v);

}  // namespace platform
