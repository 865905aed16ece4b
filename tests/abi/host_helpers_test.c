/* A host that defines value-array helpers of its own, under the names the
   library exports (as a host with its own OLE Automation layer does).  Its
   definitions serve the host's own calls; the library keeps using its own.
   Each helper here counts its calls. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quorvel.h"

static int host_calls = 0;

void VariantInit(VARIANT* v) {
    ++host_calls;
    if (v) v->vt = VT_EMPTY;
}

int32_t VariantClear(VARIANT* v) {
    ++host_calls;
    if (v) v->vt = VT_EMPTY;
    return 0;
}

BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len) {
    (void)s;
    (void)len;
    ++host_calls;
    return NULL;
}

void SysFreeString(BSTR s) {
    (void)s;
    ++host_calls;
}

uint32_t SysStringLen(BSTR s) {
    (void)s;
    ++host_calls;
    return 0;
}

int main(void) {
    int failures = 0;
    /* An atomiser job initialises its 400 result slots; a fetch before any
       steam job initialises its 200. */
    double input[QUORVEL_JOBHUM_INPUT_SIZE] = {0};
    static VARIANT results[QUORVEL_JOBHUM_RESULT_SIZE];
    memset(results, 0xCD, sizeof results);
    StartJobHum(input, results, NULL);
    static VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    memset(row, 0xAB, sizeof row);
    row[0].vt = VT_I2;
    row[0].iVal = 0;
    GetRisQVEN(row);
    if (host_calls != 0) {
        fprintf(stderr, "the library called the host's value-array helpers %d times\n", host_calls);
        ++failures;
    }
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k)
        if (row[k].vt != VT_EMPTY) {
            fprintf(stderr, "slot %d not emptied\n", k);
            ++failures;
            break;
        }
    /* The host's own calls reach the host's definitions. */
    VARIANT v;
    VariantInit(&v);
    if (host_calls != 1) {
        fprintf(stderr, "the host's own call missed its definition\n");
        ++failures;
    }
    return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
