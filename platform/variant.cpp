/*
 * Implements the exported value-array helpers and the engine's wrappers around them. A BSTR points
 * just past a 32-bit byte length and ends with one zero unit, so SysFreeString and SysStringLen
 * step back four bytes from it. VariantClear frees only a VT_BSTR slot. The namespace helpers
 * convert through codepage.h and throw std::bad_alloc where the C allocator returns null.
 */
#include "platform/variant.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/codepage.h"

extern "C" {

QUORVEL_API void VariantInit(VARIANT* v) {
    if (v) v->vt = VT_EMPTY;
}

QUORVEL_API int32_t VariantClear(VARIANT* v) {
    if (!v) return 0;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    v->vt = VT_EMPTY;
    v->llVal = 0;
    return 0;
}

QUORVEL_API BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len) {
    // Layout: 32-bit byte length, the units, one zero unit.
    if (len > (UINT32_MAX - sizeof(uint32_t) - sizeof(OLECHAR)) / sizeof(OLECHAR)) return nullptr;
    const std::size_t bytes = std::size_t(len) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const uint32_t byteLen = static_cast<uint32_t>(bytes);
    std::memcpy(block, &byteLen, sizeof byteLen);
    auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    // A null source gives len zero units rather than unset memory.
    if (s) std::memcpy(text, s, bytes);
    else std::memset(text, 0, bytes);
    text[len] = 0;
    return text;
}

QUORVEL_API void SysFreeString(BSTR s) {
    if (s) std::free(reinterpret_cast<unsigned char*>(s) - sizeof(uint32_t));
}

QUORVEL_API uint32_t SysStringLen(BSTR s) {
    if (!s) return 0;
    uint32_t byteLen;
    std::memcpy(&byteLen, reinterpret_cast<unsigned char*>(s) - sizeof(uint32_t), sizeof byteLen);
    return byteLen / sizeof(OLECHAR);
}

}  // extern "C"

namespace platform {

BSTR AllocBstr(std::u16string_view text) {
    BSTR b = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    if (!b) throw std::bad_alloc();
    return b;
}

BSTR AllocBstrFromAnsi(std::string_view text) { return AllocBstr(Cp1252ToUtf16(text)); }

std::u16string BstrToUtf16(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }

std::string BstrToAnsi(BSTR s) { return Utf16ToCp1252(BstrToUtf16(s)); }

void SetEmpty(VARIANT& v) { v.vt = VT_EMPTY; }

void SetNumber(VARIANT& v, double value) {
    v.vt = VT_R8;
    v.dblVal = value;
}

void SetShort(VARIANT& v, short value) {
    v.vt = VT_I2;
    // Clears all value bytes first, so a wider read of the slot sees only this 16-bit value.
    v.llVal = 0;
    v.iVal = value;
}

void SetText(VARIANT& v, std::string_view ansiText) {
    BSTR b = AllocBstrFromAnsi(ansiText);
    v.vt = VT_BSTR;
    v.bstrVal = b;
}

short ReadShortBits(const VARIANT& v) {
    int16_t value;
    // Offset 8 is where the value starts (the ABI tests check offsetof dblVal == 8); memcpy reads
    // it whatever vt says.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof value);
    return value;
}

}  // namespace platform
