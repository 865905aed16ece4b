/* Calls the library as an outside program would: only the public header
   and libQuorvel.so. */
#include <stdio.h>
#include <string.h>

#include "quorvel.h"

static int failures = 0;
#define CHECK(cond)                                                    \
    do {                                                               \
        if (!(cond)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                \
        }                                                              \
    } while (0)

int main(void) {
    CHECK(sizeof(VARIANT) == 16);
    CHECK(offsetof(VARIANT, dblVal) == 8);

    /* Texts. */
    static const OLECHAR hello[] = {'c', 'i', 'a', 'o'};
    BSTR s = SysAllocStringLen(hello, 4);
    CHECK(s != NULL);
    CHECK(SysStringLen(s) == 4);
    CHECK(((const uint32_t*)s)[-1] == 8);
    CHECK(s[4] == 0);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = s;
    CHECK(VariantClear(&v) == 0);
    CHECK(v.vt == VT_EMPTY);
    CHECK(SysStringLen(NULL) == 0);
    SysFreeString(NULL);

    /* A fetch before any job: 0, every slot empty. */
    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    memset(row, 0xAB, sizeof row);
    row[0].vt = VT_I2;
    row[0].iVal = 0;
    CHECK(GetRisQVEN(row) == 0);
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) CHECK(row[k].vt == VT_EMPTY);

    /* Null arguments are refused, never dereferenced. */
    CHECK(ClIsotherm(NULL) == QUORVEL_ERR_EXCEPTION);
    CHECK(StartJobHum(NULL, NULL, NULL) == QUORVEL_ERR_EXCEPTION);
    CHECK(GetRisIsotherm(NULL) == 0);
    CHECK(FreeString(row) == 0);
    CHECK(InitDLL("") == 0);

    /* A job: the error number comes back in slot 25 as a number. */
    double input[QUORVEL_JOBHUM_INPUT_SIZE] = {0};
    VARIANT results[QUORVEL_JOBHUM_RESULT_SIZE];
    memset(results, 0xCD, sizeof results);
    int r = StartJobHum(input, results, NULL);
    CHECK(r == 0 || r == 1);
    CHECK(results[JOBHUM_RIS_ERRORNUMBER].vt == VT_R8);
    CHECK((r == 1) == (results[JOBHUM_RIS_ERRORNUMBER].dblVal == 0));
    for (int k = 0; k < QUORVEL_JOBHUM_RESULT_SIZE; ++k) VariantClear(&results[k]);

    if (failures) fprintf(stderr, "%d failed\n", failures);
    return failures ? 1 : 0;
}
