// The public header used from C++11, the oldest C++ it promises to serve.
#include "quorvel.h"

#include <cstdio>

// Layout and version macros are checked at compile time, so a header that breaks them under C++11
// fails to build.
static_assert(sizeof(VARIANT) == 16, "a VARIANT is 16 bytes");
static_assert(offsetof(VARIANT, dblVal) == 8, "the value is at offset 8");
static_assert(QUORVEL_VERSION_MAJOR >= 1, "version macros are defined");

int main() {
    VARIANT v;
    VariantInit(&v);
    const OLECHAR text[] = {u'o', u'k'};
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text, 2);
    // VariantClear must free the BSTR and leave the slot VT_EMPTY; the exit status carries the
    // result.
    const bool ok = SysStringLen(v.bstrVal) == 2 && VariantClear(&v) == 0 && v.vt == VT_EMPTY;
    std::printf("quorvel.h %d.%d.%d in C++11: %s\n", QUORVEL_VERSION_MAJOR, QUORVEL_VERSION_MINOR,
                QUORVEL_VERSION_PATCH, ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
