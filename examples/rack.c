/* Rack job: ClRivalume on one direct evaporative section of 4200 x 2100 mm,
   then both solutions with GetRisRivalume.  Run it with the catalogue
   folder as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_RIVALUME_INPUT_SIZE] = {0};
    input[RIVALUME_WIDTH] = 4200;           /* section 1 width, mm */
    input[RIVALUME_HEIGHT] = 2100;          /* height, mm */
    input[RIVALUME_LENGTH] = 2000;          /* length, mm */
    input[RIVALUME_AIRVOLUME] = 50000;      /* air flow, m3/h */
    input[RIVALUME_INTEMPERATURE] = 30;     /* inlet temperature, deg C */
    input[RIVALUME_INRELHUMIDITY] = 25;     /* inlet relative humidity, % */
    input[RIVALUME_OUTTEMPERATURE] = 22;    /* outlet temperature, deg C */
    input[RIVALUME_OUTRELHUMIDITY] = 60;    /* outlet relative humidity, % */
    input[RIVALUME_DROPELIMINATOR] = 0;     /* glass-fibre drop eliminator */
    input[RIVALUME_VALVETYPE] = 1;          /* valve type */
    input[RIVALUME_IECDROPELIMINATOR] = -1; /* section 2: no eliminator (the section is absent) */
    input[RIVALUME_PRESSURE] = 1.013;       /* air pressure, bar */
    input[RIVALUME_RACKTYPE] = 0;           /* layout: section 1 only */
    input[RIVALUME_FREQUENCY] = 0;          /* 50 Hz */
    input[RIVALUME_PRESSUREMETER] = 1;      /* one pressure switch */

    printf("inputs: section 1 only, %g x %g mm, %g mm long, %g m3/h at %g bar\n", input[RIVALUME_WIDTH],
           input[RIVALUME_HEIGHT], input[RIVALUME_LENGTH], input[RIVALUME_AIRVOLUME], input[RIVALUME_PRESSURE]);
    printf("        air %g degC %g %% in, %g degC %g %% out; load computed from them\n", input[RIVALUME_INTEMPERATURE],
           input[RIVALUME_INRELHUMIDITY], input[RIVALUME_OUTTEMPERATURE], input[RIVALUME_OUTRELHUMIDITY]);
    printf("        50 Hz, glass-fibre drop eliminator, valve type %g, %g pressure switch\n", input[RIVALUME_VALVETYPE],
           input[RIVALUME_PRESSUREMETER]);

    /* The second argument is only initialised (set empty) by the job. */
    VARIANT unused[QUORVEL_RIVALUME_RESULT_SIZE];
    const int solutions = ClRivalume(input, unused);
    printf("ClRivalume returned %d\n", solutions);
    note_catalogue("RackRivalume.csv");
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
