/* Small helpers shared by the example programs: printing the values of a
   result array, and a note when the catalogue is not where the library
   looks for it.  Only the public header is used. */
#ifndef QUORVEL_EXAMPLE_SUPPORT_H
#define QUORVEL_EXAMPLE_SUPPORT_H

#include <stdio.h>

#include "quorvel.h"

/* Prints a text value as UTF-8 (the library's texts are UTF-16). */
static inline void print_text(BSTR s) {
    uint32_t n = SysStringLen(s);
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t c = s[k];
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < n && s[k + 1] >= 0xDC00 && s[k + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[k + 1] - 0xDC00);
            ++k;
        }
        if (c < 0x80) {
            putchar((int)c);
        } else if (c < 0x800) {
            putchar((int)(0xC0 | (c >> 6)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            putchar((int)(0xE0 | (c >> 12)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        } else {
            putchar((int)(0xF0 | (c >> 18)));
            putchar((int)(0x80 | ((c >> 12) & 0x3F)));
            putchar((int)(0x80 | ((c >> 6) & 0x3F)));
            putchar((int)(0x80 | (c & 0x3F)));
        }
    }
}

/* Prints "name: value" for one slot of a result array, whatever its type. */
static inline void print_slot(const char* name, const VARIANT* slots, int k) {
    const VARIANT* v = &slots[k];
    printf("  %-34s [%3d] ", name, k);
    switch (v->vt) {
    case VT_R8: printf("%g", v->dblVal); break;
    case VT_I2: printf("%d", v->iVal); break;
    case VT_BSTR:
        putchar('"');
        print_text(v->bstrVal);
        putchar('"');
        break;
    default: printf("(empty)"); break;
    }
    putchar('\n');
}

/* Frees every text of a result array that the caller owns; afterwards
   every slot is empty, so the array can be passed to the library again. */
static inline void clear_slots(VARIANT* slots, int count) {
    for (int k = 0; k < count; ++k) VariantClear(&slots[k]);
}

/* The library reads its catalogue files, the result template and the price
   list "datapr.dat" from the current directory, and a file missing there
   shows only in the results: an error number (StartJobHum's 100), no
   solution, prices of -3.  Says so on stderr when file, one that the
   example needs, cannot be opened in the current directory. */
static inline void note_catalogue(const char* file) {
    FILE* f = fopen(file, "rb");
    if (f != NULL) {
        fclose(f);
        return;
    }
    fprintf(stderr,
            "note: \"%s\" is not in the current directory.  The library reads its catalogue from the\n"
            "      current directory: run this program in the catalogue folder (data/ in the sources,\n"
            "      <prefix>/share/quorvel/catalogue/ installed), with QUORVEL_PRICE_PASSWORD set to\n"
            "      the password that the folder's README.md states.\n",
            file);
}

/* Puts the wanted solution index into slot 0 of a fetch array. */
static inline void ask_for(VARIANT* row, short index) {
    VariantInit(&row[0]);
    row[0].vt = VT_I2;
    row[0].iVal = index;
}

#endif
