/* Atomising system: one StartJobHum call on a 2000 x 1500 mm duct carrying
   20000 m3/h.  Run it with the catalogue folder as the current directory.
   (The README's screenshot computes the same duct with other air states
   and options, hence its other results.) */
#include <stdio.h>

#include "example_support.h"

int main(void) {
    double input[QUORVEL_JOBHUM_INPUT_SIZE] = {0};
    input[JOBHUM_DUCTWIDTH] = 2000;  /* mm */
    input[JOBHUM_DUCTHEIGHT] = 1500; /* mm */
    input[JOBHUM_AIRFLOW] = 20000;   /* m3/h */
    input[JOBHUM_DUCTLENGTH] = 2500; /* mm */
    input[JOBHUM_PRESSURE] = 1.013;  /* bar */
    input[JOBHUM_OVERLAP] = 0;       /* automatic */
    input[JOBHUM_NOZZLETYPE] = 1;    /* 2.8 kg/h nozzles */
    input[JOBHUM_CIRCUITS] = 4;
    input[JOBHUM_FRAMETYPE] = 1;
    input[JOBHUM_PUMPTYPE] = 401;
    input[JOBHUM_CONNECTIONSIDE] = 0;
    input[JOBHUM_INTEMPERATURE] = 30;     /* deg C */
    input[JOBHUM_INRELHUMIDITY] = 30;     /* % */
    input[JOBHUM_OUTTEMPERATURE] = 20;    /* deg C */
    input[JOBHUM_OUTRELHUMIDITY] = 80;    /* % */
    input[JOBHUM_DROPELIMINATORTYPE] = 0; /* glass fibre */
    input[JOBHUM_MARKET] = 0;
    input[JOBHUM_HUMIDIFICATIONLOAD] = 0; /* computed */
    input[JOBHUM_REVERSEOSMOSIS] = 1;

    printf("inputs: duct %g x %g mm, %g mm long, %g m3/h at %g bar\n", input[JOBHUM_DUCTWIDTH],
           input[JOBHUM_DUCTHEIGHT], input[JOBHUM_DUCTLENGTH], input[JOBHUM_AIRFLOW], input[JOBHUM_PRESSURE]);
    printf("        air %g degC %g %% in, %g degC %g %% out; load computed from them\n", input[JOBHUM_INTEMPERATURE],
           input[JOBHUM_INRELHUMIDITY], input[JOBHUM_OUTTEMPERATURE], input[JOBHUM_OUTRELHUMIDITY]);
    printf(
        "        2.8 kg/h nozzles, %g circuits, frame type %g, pump type %g, glass-fibre drop eliminator,\n"
        "        reverse-osmosis set\n",
        input[JOBHUM_CIRCUITS], input[JOBHUM_FRAMETYPE], input[JOBHUM_PUMPTYPE]);

    /* The library writes every slot without freeing what was there: a
       fresh array, or one emptied with VariantClear. */
    VARIANT sheet[QUORVEL_JOBHUM_RESULT_SIZE];
    for (int k = 0; k < QUORVEL_JOBHUM_RESULT_SIZE; ++k) VariantInit(&sheet[k]);

    const int ok = StartJobHum(input, sheet, NULL);
    const VARIANT* error = &sheet[JOBHUM_RIS_ERRORNUMBER];
    if (error->vt != VT_R8 || error->dblVal < 0) {
        /* The job was stopped by an exception: slot 24 holds -99 or 11300. */
        printf("StartJobHum failed: status %g\n", sheet[JOBHUM_RIS_STATUS].dblVal);
        clear_slots(sheet, QUORVEL_JOBHUM_RESULT_SIZE);
        return 1;
    }
    printf("StartJobHum returned %d, error number %g\n", ok, sheet[JOBHUM_RIS_ERRORNUMBER].dblVal);
    note_catalogue("collinfo.txt");
    if (!ok) {
        clear_slots(sheet, QUORVEL_JOBHUM_RESULT_SIZE);
        return 1;
    }
    print_slot("efficiency (0..1)", sheet, 0);
    print_slot("design water flow (kg/h)", sheet, 1);
    print_slot("nozzles", sheet, 6);
    print_slot("pump nominal flow (l/h)", sheet, 9);
    print_slot("pump station model", sheet, 120);
    print_slot("finished-product code", sheet, 140);
    print_slot("drop separator pressure drop (Pa)", sheet, 219);
    print_slot("total price", sheet, 224);
    print_slot("total weight (kg)", sheet, 253);
    print_slot("reverse-osmosis production unit", sheet, 300);

    /* StartJobHum hands over new texts: the caller frees them. */
    clear_slots(sheet, QUORVEL_JOBHUM_RESULT_SIZE);
    return 0;
}
