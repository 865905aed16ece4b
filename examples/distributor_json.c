/* Steam distributor through JSON: one COMPUTE_QVEN request of one item,
   with a buffer that grows when the response does not fit.  Run it with the
   catalogue folder as the current directory. */
#include <stdio.h>
#include <stdlib.h>

#include "quorvel.h"

static const char request[] =
    "{\"inputdata\":[{\"input1\":{"
    "\"depth\":600,\"height\":900,\"length\":5000,\"pressure\":0,\"airvolume\":3888,"
    "\"tubesorientation\":3,\"insulation\":1,\"steamhoselength\":2,"
    "\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,\"outrelhumidity\":60,"
    "\"optimize\":1,\"steamload\":40,\"humidifierdistance\":2,\"seismickit\":2,"
    "\"humidifierproducer\":1,\"getprices\":1}}]}";

int main(void) {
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
    if (rc < 0) {
        free(response);
        return 1;
    }
    /* The response is zero-terminated JSON text (UTF-8). */
    printf("%.300s...\n", response);
    free(response);
    return 0;
}
