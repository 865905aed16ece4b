// The atomiser record of the benchmarks: a duct of the sample forms, 2500 mm
// long at 1.013 bar, pump 400, air 28 degC / 35 % to 19 degC / 75 %, the
// load computed, a reverse-osmosis set.  It needs include/quorvel.h only, so
// the cold-start program stays a caller like any other.
#pragma once

#include "quorvel.h"

inline void FillAtomiserRecord(double (&input)[QUORVEL_JOBHUM_INPUT_SIZE], double width, double height, double flow,
                               double nozzleType, double circuits) {
    for (double& field : input) field = 0;
    input[JOBHUM_DUCTWIDTH] = width;
    input[JOBHUM_DUCTHEIGHT] = height;
    input[JOBHUM_AIRFLOW] = flow;
    input[JOBHUM_DUCTLENGTH] = 2500;
    input[JOBHUM_PRESSURE] = 1.013;
    input[JOBHUM_NOZZLETYPE] = nozzleType;
    input[JOBHUM_CIRCUITS] = circuits;
    input[JOBHUM_PUMPTYPE] = 400;
    input[JOBHUM_INTEMPERATURE] = 28;
    input[JOBHUM_INRELHUMIDITY] = 35;
    input[JOBHUM_OUTTEMPERATURE] = 19;
    input[JOBHUM_OUTRELHUMIDITY] = 75;
    input[JOBHUM_REVERSEOSMOSIS] = 1;
}
