/* Rack job: ClRivalume on one direct evaporative section of 4200 x 2100 mm,
   then both solutions with GetRisRivalume.  Run it with the catalogue
   folder as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_RIVALUME_INPUT_SIZE] = {0};
    input[0] = 4200;   /* section 1 width, mm */
    input[1] = 2100;   /* height, mm */
    input[2] = 2000;   /* length, mm */
    input[3] = 50000;  /* air flow, m3/h */
    input[4] = 30;     /* inlet temperature, deg C */
    input[5] = 25;     /* inlet relative humidity, % */
    input[6] = 22;     /* outlet temperature, deg C */
    input[7] = 60;     /* outlet relative humidity, % */
    input[8] = 0;      /* glass-fibre drop eliminator */
    input[9] = 1;      /* valve type */
    input[18] = -1;    /* section 2: no eliminator (the section is absent) */
    input[20] = 1.013; /* air pressure, bar */
    input[21] = 0;     /* layout: section 1 only */
    input[22] = 0;     /* 50 Hz */
    input[30] = 1;     /* one pressure switch */

    /* The second argument is only initialised (set empty) by the job. */
    VARIANT unused[QUORVEL_RIVALUME_RESULT_SIZE];
    const int solutions = ClRivalume(input, unused);
    printf("ClRivalume returned %d\n", solutions);
    if (solutions <= 0) return 1;

    static const char* const names[] = {"Cheaper", "Efficient"};
    for (short s = 0; s < solutions && s < 2; ++s) {
        VARIANT row[QUORVEL_RIVALUME_RESULT_SIZE];
        ask_for(row, s);
        if (GetRisRivalume(row) != 1) return 1;
        printf("solution %d (%s):\n", s, names[s]);
        print_slot("pump station", row, 0);
        print_slot("rack model", row, 2);
        print_slot("racks side by side", row, 3);
        print_slot("water required (kg/h)", row, 8);
        print_slot("air velocity (m/s)", row, 10);
        print_slot("total price", row, 270);
        /* The texts of a rack row belong to the library: nothing to free.
           Never call VariantClear on this row. */
    }
    return 0;
}
