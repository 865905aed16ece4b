/* Steam distributor from a record: ClQVEN for 40 kg/h in a 600 x 900 mm
   chamber, then every solution with GetRisQVEN.  Run it with the catalogue
   folder (with "JSONTemplate.txt") as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_QVEN_INPUT_SIZE] = {0};
    input[QVEN_DEPTH] = 600;            /* depth: chamber width, mm */
    input[QVEN_HEIGHT] = 900;           /* height, mm */
    input[QVEN_LENGTH] = 5000;          /* length, mm */
    input[QVEN_PRESSURE] = 0;           /* atmospheric steam */
    input[QVEN_AIRVOLUME] = 3888;       /* air flow, m3/h */
    input[QVEN_TUBESORIENTATION] = 3;   /* tubes orientation */
    input[QVEN_INSULATION] = 1;         /* insulated */
    input[QVEN_STEAMHOSELENGTH] = 2;    /* steam hose length, m */
    input[QVEN_INTEMPERATURE] = 20;     /* inlet temperature, deg C */
    input[QVEN_INRELHUMIDITY] = 30;     /* inlet relative humidity, % */
    input[QVEN_OUTTEMPERATURE] = 20;    /* outlet temperature, deg C */
    input[QVEN_OUTRELHUMIDITY] = 60;    /* outlet relative humidity, % */
    input[QVEN_OPTIMIZE] = 1;           /* optimise */
    input[QVEN_STEAMLOAD] = 40;         /* steam load, kg/h */
    input[QVEN_HUMIDIFIERDISTANCE] = 2; /* humidifier distance, m */
    input[QVEN_SEISMICKIT] = 2;         /* no seismic kit */
    input[QVEN_HUMIDIFIERPRODUCER] = 1; /* humidifier producer */

    printf("inputs: chamber %g x %g mm, %g mm long, %g m3/h, atmospheric steam\n", input[QVEN_DEPTH],
           input[QVEN_HEIGHT], input[QVEN_LENGTH], input[QVEN_AIRVOLUME]);
    printf("        air %g degC %g %% in, %g degC %g %% out; %g kg/h of steam\n", input[QVEN_INTEMPERATURE],
           input[QVEN_INRELHUMIDITY], input[QVEN_OUTTEMPERATURE], input[QVEN_OUTRELHUMIDITY], input[QVEN_STEAMLOAD]);
    printf(
        "        tubes orientation %g, insulated, steam hose %g m, humidifier %g m away, optimised,\n"
        "        no seismic kit, humidifier producer %g\n",
        input[QVEN_TUBESORIENTATION], input[QVEN_STEAMHOSELENGTH], input[QVEN_HUMIDIFIERDISTANCE],
        input[QVEN_HUMIDIFIERPRODUCER]);

    const int solutions = ClQVEN(input);
    printf("ClQVEN returned %d\n", solutions);
    note_catalogue("JSONTemplate.txt");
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
