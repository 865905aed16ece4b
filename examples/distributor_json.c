/* Steam distributor through JSON: one COMPUTE_QVEN request of one item,
   with a buffer that grows when the response does not fit, then a few
   members of each solution of the response.  Run it with the catalogue
   folder as the current directory. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "example_support.h"

static const char request[] =
    "{\"inputdata\":[{\"input1\":{"
    "\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,\"airvolume\":3888,"
    "\"tubesorientation\":3,\"insulation\":1,\"steamhoselength\":2,"
    "\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60,"
    "\"optimize\":1,\"steamload\":40,\"humidifierdistance\":2,\"seismickit\":2,"
    "\"humidifierproducer\":1,\"getprices\":1}}]}";

/* Prints the first member "key" of the text from..end as it stands there
   (a text with its quotes, or a number).  The response is written without
   spaces and its texts hold no quotes; a caller with a JSON parser uses it
   instead. */
static void print_member(const char* from, const char* end, const char* key) {
    char pattern[64];
    snprintf(pattern, sizeof pattern, "\"%s\":", key);
    const char* at = strstr(from, pattern);
    printf("  %-22s ", key);
    if (at == NULL || at >= end) {
        puts("(absent)");
        return;
    }
    at += strlen(pattern);
    const size_t length = *at == '"' ? strcspn(at + 1, "\"") + 2 : strcspn(at, ",}]");
    printf("%.*s\n", (int)length, at);
}

int main(void) {
    printf(
        "inputs: one item, chamber 600 x 900 mm, 5000 mm long, 3888 m3/h, atmospheric steam;\n"
        "        air 20 degC 30 %% in, 20 degC 60 %% out; 40 kg/h of steam; prices asked for\n");
    /* Start small on purpose: -18 means "too small", the buffer is left
       untouched and the call can be repeated with a larger one. */
    int capacity = 256;
    char* response = NULL;
    int rc = QVEN_ERR_BUFFER_TOO_SMALL;
    while (rc == QVEN_ERR_BUFFER_TOO_SMALL && capacity <= (1 << 26)) {
        char* larger = realloc(response, (size_t)capacity);
        if (larger == NULL) break;
        response = larger;
        rc = COMPUTE_QVEN(request, response, capacity);
        if (rc == QVEN_ERR_BUFFER_TOO_SMALL) capacity *= 2;
    }
    printf("COMPUTE_QVEN returned %d with a buffer of %d characters\n", rc, capacity);
    note_catalogue("backpressure.csv");
    if (rc < 0) {
        free(response);
        return 1;
    }
    /* The response is zero-terminated JSON text (UTF-8):
       {"results":[{"group1":[{"solution1":{...}},...]}]}, each solution with
       the members that the reference (reference.md) describes. */
    printf("response: %zu characters of JSON; from each solution:\n", strlen(response));
    static const char* const shown[] = {"code", "qtymodel", "steamflow", "absorptionlength", "totalprice"};
    const char* solution = strstr(response, "\"solution");
    while (solution != NULL) {
        const char* next = strstr(solution + 1, "\"solution");
        const char* end = next != NULL ? next : solution + strlen(solution);
        printf("%.*s:\n", (int)strcspn(solution + 1, "\""), solution + 1);
        for (size_t k = 0; k < sizeof shown / sizeof shown[0]; ++k) print_member(solution, end, shown[k]);
        solution = next;
    }
    free(response);
    return 0;
}
