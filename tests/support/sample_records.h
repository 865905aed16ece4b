// Realistic input records of the record jobs, one a job, for the tests and
// the fuzz targets; a test that needs a variant copies one and changes the
// fields it is about with SetFields.
#pragma once

#include "quorvel.h"
#include "records.h"

namespace quorvel_test {

// JobHumInput of a realistic duct: 1200 x 900 mm, 10000 m3/h, 2.5 m,
// 2.8 kg/h nozzles on 2 circuits, frame type 6, pump 401, connection side 1,
// 30 degC / 30 % to 20 degC / 80 %, glass fibre separator with support
// frame, reverse osmosis.
inline constexpr auto kSampleAtomiserRecord = MakeRecord<QUORVEL_JOBHUM_INPUT_SIZE>({
    {JOBHUM_DUCTWIDTH, 1200},
    {JOBHUM_DUCTHEIGHT, 900},
    {JOBHUM_AIRFLOW, 10000},
    {JOBHUM_DUCTLENGTH, 2500},
    {JOBHUM_PRESSURE, 1.013},
    {JOBHUM_NOZZLETYPE, 1},
    {JOBHUM_CIRCUITS, 2},
    {JOBHUM_FRAMETYPE, 6},
    {JOBHUM_PUMPTYPE, 401},
    {JOBHUM_CONNECTIONSIDE, 1},
    {JOBHUM_INTEMPERATURE, 30},
    {JOBHUM_INRELHUMIDITY, 30},
    {JOBHUM_OUTTEMPERATURE, 20},
    {JOBHUM_OUTRELHUMIDITY, 80},
    {JOBHUM_DROPELIMINATORTYPE, 2},
    {JOBHUM_REVERSEOSMOSIS, 1},
});

// QVENInput of a vertical distributor for 40 kg/h in a 600 x 900 mm chamber.
inline constexpr auto kSampleDistributorRecord = MakeRecord<QUORVEL_QVEN_INPUT_SIZE>({
    {QVEN_DEPTH, 600},
    {QVEN_HEIGHT, 900},
    {QVEN_LENGTH, 5000},
    {QVEN_AIRVOLUME, 3888},
    {QVEN_TUBESORIENTATION, 3},
    {QVEN_INSULATION, 1},
    {QVEN_STEAMHOSELENGTH, 2},
    {QVEN_INTEMPERATURE, 20},
    {QVEN_INRELHUMIDITY, 30},
    {QVEN_OUTTEMPERATURE, 20},
    {QVEN_OUTRELHUMIDITY, 60},
    {QVEN_OPTIMIZE, 1},
    {QVEN_STEAMLOAD, 40},
    {QVEN_HUMIDIFIERDISTANCE, 2},
    {QVEN_SEISMICKIT, 2},  // no seismic kit
    {QVEN_HUMIDIFIERPRODUCER, 1},
});

// IsothermInput of a realistic duct: 1200 x 900 mm, 7500 m3/h, electric
// (400 V 3-phase EU), average precision, mains water, 2 m steam tubes,
// 20 degC / 30 % to 22 degC / 55 %, load computed.
inline constexpr auto kSampleSteamHumidifierRecord = MakeRecord<QUORVEL_ISOTHERM_INPUT_SIZE>({
    {ISOTHERM_WIDTH, 1200},
    {ISOTHERM_HEIGHT, 900},
    {ISOTHERM_PRESSURE, 1.013},
    {ISOTHERM_AIRVOLUME, 7500},
    {ISOTHERM_VOLTAGE, 6},
    {ISOTHERM_STEAMCONTROL, 1},
    {ISOTHERM_STEAMTUBELENGTH, 2},
    {ISOTHERM_INTEMPERATURE, 20},
    {ISOTHERM_INRELHUMIDITY, 30},
    {ISOTHERM_OUTTEMPERATURE, 22},
    {ISOTHERM_OUTRELHUMIDITY, 55},
});

// RivalumeInput of a realistic job with both sections (layout 2, 50 Hz):
// section 1 4200 x 2100 mm, 2 m long, 50000 m3/h, 30 degC / 25 % to
// 22 degC / 60 %, glass fibre eliminator; section 2 1500 x 1200 mm, 1.5 m,
// 12000 m3/h, 35 degC / 20 % to 24 degC / 65 %, no eliminator; the
// accessories 1, 2, 5, 3, 0, 4, 1, 1 and a reverse-osmosis set.
inline constexpr auto kSampleRackRecord = MakeRecord<QUORVEL_RIVALUME_INPUT_SIZE>({
    {RIVALUME_WIDTH, 4200},
    {RIVALUME_HEIGHT, 2100},
    {RIVALUME_LENGTH, 2000},
    {RIVALUME_AIRVOLUME, 50000},
    {RIVALUME_INTEMPERATURE, 30},
    {RIVALUME_INRELHUMIDITY, 25},
    {RIVALUME_OUTTEMPERATURE, 22},
    {RIVALUME_OUTRELHUMIDITY, 60},
    {RIVALUME_VALVETYPE, 1},
    {RIVALUME_IECWIDTH, 1500},
    {RIVALUME_IECHEIGHT, 1200},
    {RIVALUME_IECLENGTH, 1500},
    {RIVALUME_IECAIRVOLUME, 12000},
    {RIVALUME_IECINTEMPERATURE, 35},
    {RIVALUME_IECINRELHUMIDITY, 20},
    {RIVALUME_IECOUTTEMPERATURE, 24},
    {RIVALUME_IECOUTRELHUMIDITY, 65},
    {RIVALUME_IECDROPELIMINATOR, -1},
    {RIVALUME_IECVALVETYPE, 1},
    {RIVALUME_PRESSURE, 1.013},
    {RIVALUME_RACKTYPE, 2},
    {RIVALUME_PRESSUREMETER, 1},
    {RIVALUME_FLEXTUBE5M, 2},
    {RIVALUME_FLEXTUBE10M, 5},
    {RIVALUME_NIPPLE, 3},
    {RIVALUME_INOXTUBE2M, 4},
    {RIVALUME_INOXTUBE10M, 1},
    {RIVALUME_GASKETKIT, 1},
    {RIVALUME_REVERSEOSMOSIS, 1},
});

// VibraluneInput of a chamber of 1500 x 1500 mm, 1.5 m long, 6000 m3/h from
// 24 degC / 20 % to 17 degC / 60 %, 230 V, no structure, no separator, load
// computed.
inline constexpr auto kSampleUltrasonicRecord = MakeRecord<QUORVEL_VIBRALUNE_INPUT_SIZE>({
    {VIBRALUNE_WIDTH, 1500},
    {VIBRALUNE_HEIGHT, 1500},
    {VIBRALUNE_LENGTH, 1500},
    {VIBRALUNE_AIRVOLUME, 6000},
    {VIBRALUNE_INTEMPERATURE, 24},
    {VIBRALUNE_INRELHUMIDITY, 20},
    {VIBRALUNE_OUTTEMPERATURE, 17},
    {VIBRALUNE_OUTRELHUMIDITY, 60},
    {VIBRALUNE_DROPSEPARATOR, -1},
});

}  // namespace quorvel_test
