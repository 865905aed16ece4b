/* A program built against an installed Quorvel: runs one steam distributor
   calculation on the installed sample catalogue (argv[1]). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <quorvel.h>

/* The calculation runs with the catalogue folder as the current directory; a wrong argument count
   or a failed chdir exits with 2, which keeps usage errors apart from a failed calculation (1). */
int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        fprintf(stderr, "usage: consumer CATALOGUE-DIR\n");
        return 2;
    }
    static const char request[] =
        "{\"inputdata\":[{\"input1\":{\"depth\":600,\"height\":900,\"length\":5000,"
        "\"pressure\":0,\"airvolume\":3888,\"tubesorientation\":3,\"insulation\":1,"
        "\"market\":0,\"intemperature\":20,\"inrelhumidity\":30,\"outtemperature\":20,"
        "\"outrelhumidity\":60,\"optimize\":1,\"steamload\":40,\"humidifierproducer\":1,"
        "\"getprices\":1}}]}";
    /* The response buffer is 1 << 20 bytes, 1 MiB, and the same capacity is passed to
       COMPUTE_QVEN. */
    enum { capacity = 1 << 20 };
    char* response = malloc(capacity);
    if (!response) return 2;
    const int rc = COMPUTE_QVEN(request, response, capacity);
    /* Success needs a positive count and a "results" key in the response. The && stops the
       response from being scanned when rc is 0 or less. */
    const int ok = rc > 0 && strstr(response, "\"results\"") != NULL;
    printf("COMPUTE_QVEN: %d item(s)\n", rc);
    free(response);
    return ok ? 0 : 1;
}
