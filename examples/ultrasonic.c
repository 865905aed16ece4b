/* Ultrasonic humidifiers: ClVibralune on a 1500 x 1500 mm chamber, then
   every row of the chosen result with GetRisVibralune.  Run it with the
   catalogue folder as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_VIBRALUNE_INPUT_SIZE] = {0};
    input[VIBRALUNE_WIDTH] = 1500;         /* chamber width, mm */
    input[VIBRALUNE_HEIGHT] = 1500;        /* height, mm */
    input[VIBRALUNE_LENGTH] = 1500;        /* length, mm */
    input[VIBRALUNE_PRESSURE] = 0;         /* air pressure: 0 = 1.013 bar */
    input[VIBRALUNE_AIRVOLUME] = 6000;     /* air flow, m3/h */
    input[VIBRALUNE_INTEMPERATURE] = 24;   /* inlet temperature, deg C */
    input[VIBRALUNE_INRELHUMIDITY] = 20;   /* inlet relative humidity, % */
    input[VIBRALUNE_OUTTEMPERATURE] = 17;  /* outlet temperature, deg C */
    input[VIBRALUNE_OUTRELHUMIDITY] = 60;  /* outlet relative humidity, % */
    input[VIBRALUNE_VOLTAGE] = 0;          /* 230 V 50 Hz */
    input[VIBRALUNE_SUPPORTSTRUCTURE] = 1; /* with support structure */
    input[VIBRALUNE_DROPSEPARATOR] = 0;    /* glass-fibre drop separator */

    printf("inputs: chamber %g x %g mm, %g mm long, %g m3/h at 1.013 bar\n", input[VIBRALUNE_WIDTH],
           input[VIBRALUNE_HEIGHT], input[VIBRALUNE_LENGTH], input[VIBRALUNE_AIRVOLUME]);
    printf("        air %g degC %g %% in, %g degC %g %% out; load computed from them\n", input[VIBRALUNE_INTEMPERATURE],
           input[VIBRALUNE_INRELHUMIDITY], input[VIBRALUNE_OUTTEMPERATURE], input[VIBRALUNE_OUTRELHUMIDITY]);
    printf("        230 V 50 Hz, support structure, glass-fibre drop separator\n");

    const int rows = ClVibralune(input);
    printf("ClVibralune returned %d\n", rows);
    note_catalogue("structurepanel.csv");
    if (rows <= 0) return 1;

    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) VariantInit(&row[k]);
    for (short r = 0; r < rows; ++r) {
        ask_for(row, r);
        if (GetRisVibralune(row) != 1) return 1;
        printf("row %d:\n", r);
        print_slot("load (kg/h)", row, 0);
        print_slot("units", row, 4);
        print_slot("unit code", row, 23);
        print_slot("supply", row, 21);
        print_slot("support structure", row, 28);
        print_slot("row total price", row, 59);
        /* The texts are the caller's: free them before the array is
           used again. */
        clear_slots(row, QUORVEL_ROW_RESULT_SIZE);
    }
    return 0;
}
