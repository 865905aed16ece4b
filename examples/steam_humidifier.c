/* Steam humidifiers: ClIsotherm on a 1200 x 900 mm chamber with 7500 m3/h,
   then the first three of its solutions with GetRisIsotherm.  Run it with
   the catalogue folder as the current directory. */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_ISOTHERM_INPUT_SIZE] = {0};
    input[ISOTHERM_WIDTH] = 1200;           /* chamber width, mm */
    input[ISOTHERM_HEIGHT] = 900;           /* height, mm */
    input[ISOTHERM_LENGTH] = 0;             /* length, mm */
    input[ISOTHERM_PRESSURE] = 1.013;       /* air pressure, bar */
    input[ISOTHERM_AIRVOLUME] = 7500;       /* air flow, m3/h */
    input[ISOTHERM_POWERSOURCE] = 0;        /* electricity */
    input[ISOTHERM_VOLTAGE] = 6;            /* 400 V 3-phase EU */
    input[ISOTHERM_STEAMCONTROL] = 1;       /* steam control */
    input[ISOTHERM_PRECISION] = 0;          /* average precision */
    input[ISOTHERM_WATERTYPE] = 0;          /* mains water */
    input[ISOTHERM_STEAMTUBELENGTH] = 2;    /* steam tube length, m */
    input[ISOTHERM_INTEMPERATURE] = 20;     /* inlet temperature, deg C */
    input[ISOTHERM_INRELHUMIDITY] = 30;     /* inlet relative humidity, % */
    input[ISOTHERM_OUTTEMPERATURE] = 22;    /* outlet temperature, deg C */
    input[ISOTHERM_OUTRELHUMIDITY] = 55;    /* outlet relative humidity, % */
    input[ISOTHERM_HUMIDIFICATIONLOAD] = 0; /* load computed */

    printf("inputs: chamber %g x %g mm, %g m3/h at %g bar\n", input[ISOTHERM_WIDTH], input[ISOTHERM_HEIGHT],
           input[ISOTHERM_AIRVOLUME], input[ISOTHERM_PRESSURE]);
    printf("        air %g degC %g %% in, %g degC %g %% out; load computed from them\n", input[ISOTHERM_INTEMPERATURE],
           input[ISOTHERM_INRELHUMIDITY], input[ISOTHERM_OUTTEMPERATURE], input[ISOTHERM_OUTRELHUMIDITY]);
    printf(
        "        electricity at 400 V 3-phase, average precision, mains water, steam control %g,\n"
        "        steam tubes of %g m\n",
        input[ISOTHERM_STEAMCONTROL], input[ISOTHERM_STEAMTUBELENGTH]);

    const int solutions = ClIsotherm(input);
    printf("ClIsotherm returned %d\n", solutions);
    note_catalogue("datapr.dat");
    if (solutions <= 0) return 1;
    const int shown = solutions < 3 ? solutions : 3;
    printf("the first %d of the %d solutions:\n", shown, solutions);

    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) VariantInit(&row[k]);
    /* The first three solutions (the job lists every variant). */
    for (short s = 0; s < shown; ++s) {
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
