/* Steam distributor from a record: ClQVEN for 40 kg/h in a 600 x 900 mm
   chamber, then every solution with GetRisQVEN.  Run it with the catalogue
   folder (with "JSONTemplate.txt") as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_QVEN_INPUT_SIZE] = {0};
    input[0] = 600;    /* depth: chamber width, mm */
    input[1] = 900;    /* height, mm */
    input[2] = 5000;   /* length, mm */
    input[3] = 0;      /* atmospheric steam */
    input[4] = 3888;   /* air flow, m3/h */
    input[5] = 3;      /* tubes orientation */
    input[8] = 1;      /* insulated */
    input[14] = 2;     /* steam hose length, m */
    input[17] = 20;    /* inlet temperature, deg C */
    input[18] = 30;    /* inlet relative humidity, % */
    input[19] = 20;    /* outlet temperature, deg C */
    input[20] = 60;    /* outlet relative humidity, % */
    input[21] = 1;     /* optimise */
    input[25] = 40;    /* steam load, kg/h */
    input[32] = 2;     /* humidifier distance, m */
    input[33] = 2;     /* no seismic kit */
    input[36] = 1;     /* humidifier producer */

    const int solutions = ClQVEN(input);
    printf("ClQVEN returned %d\n", solutions);
    if (solutions <= 0) return 1;

    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) VariantInit(&row[k]);
    for (short s = 0; s < solutions; ++s) {
        ask_for(row, s);
        if (GetRisQVEN(row) != 1) return 1;
        printf("solution %d:\n", s);
        print_slot("model code", row, 0);
        print_slot("steam flow (kg/h)", row, 5);
        print_slot("valve code", row, 16);
        print_slot("absorption length (mm)", row, 41);
        print_slot("multipipe kit quantity", row, 58);
        print_slot("total price", row, 63);
        clear_slots(row, QUORVEL_ROW_RESULT_SIZE);
    }
    return 0;
}
