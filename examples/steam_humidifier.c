/* Steam humidifiers: ClIsotherm on a 1200 x 900 mm chamber with 7500 m3/h,
   then every solution with GetRisIsotherm.  Run it with the catalogue
   folder as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_ISOTHERM_INPUT_SIZE] = {0};
    input[0] = 1200;   /* chamber width, mm */
    input[1] = 900;    /* height, mm */
    input[2] = 0;      /* length, mm */
    input[3] = 1.013;  /* air pressure, bar */
    input[4] = 7500;   /* air flow, m3/h */
    input[5] = 0;      /* electricity */
    input[6] = 6;      /* supply voltage index */
    input[7] = 1;      /* steam control */
    input[8] = 0;      /* average precision */
    input[9] = 0;      /* mains water */
    input[10] = 2;     /* steam tube length, m */
    input[17] = 20;    /* inlet temperature, deg C */
    input[18] = 30;    /* inlet relative humidity, % */
    input[19] = 22;    /* outlet temperature, deg C */
    input[20] = 55;    /* outlet relative humidity, % */
    input[21] = 0;     /* load computed */

    const int solutions = ClIsotherm(input);
    printf("ClIsotherm returned %d\n", solutions);
    if (solutions <= 0) return 1;

    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) VariantInit(&row[k]);
    /* The first three solutions (the job lists every variant). */
    for (short s = 0; s < solutions && s < 3; ++s) {
        ask_for(row, s);
        if (GetRisIsotherm(row) != 1) return 1;
        printf("solution %d:\n", s);
        print_slot("humidifier code", row, 0);
        print_slot("units", row, 1);
        print_slot("distributor code", row, 3);
        print_slot("water load (kg/h)", row, 17);
        print_slot("absorption distance (mm)", row, 49);
        print_slot("total price", row, 29);
        clear_slots(row, QUORVEL_ROW_RESULT_SIZE);
    }
    return 0;
}
