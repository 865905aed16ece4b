/*
 * quorvel.h - public interface of the Quorvel selection and pricing engine.
 *
 * Everything a caller needs: the exported functions, the input records they
 * read (arrays of doubles), and the value-array ABI used for results.
 *
 * The engine has one state per process and no locks: run one engine call at
 * a time.  Data files (catalogue tables, "datapr.dat") are read from the
 * process's current directory.
 */
#ifndef QUORVEL_H
#define QUORVEL_H

#include <stdint.h>
#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUORVEL_BUILDING)
#define QUORVEL_API __attribute__((visibility("default")))
#else
#define QUORVEL_API
#endif

/* ------------------------------------------------------------------------
 * Value arrays
 *
 * A VARIANT is 16 bytes: the 16-bit type tag at offset 0, the value at
 * offset 8.  A BSTR points at UTF-16 code units, preceded by a 32-bit byte
 * length and followed by a zero unit.
 * ---------------------------------------------------------------------- */
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef uint16_t VARTYPE;

enum {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8
};

typedef struct tagVARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        double dblVal;   /* VT_R8 */
        int16_t iVal;    /* VT_I2 */
        int32_t lVal;    /* VT_I4 */
        BSTR bstrVal;    /* VT_BSTR */
        int64_t llVal;   /* raw storage */
    };
} VARIANT;

/* Sets the type to VT_EMPTY without releasing anything. */
QUORVEL_API void VariantInit(VARIANT* v);
/* Frees a held text and sets the type to VT_EMPTY; returns 0. */
QUORVEL_API int32_t VariantClear(VARIANT* v);
/* New text of len UTF-16 units copied from s (zeros when s is null). */
QUORVEL_API BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len);
/* Frees a text made by SysAllocStringLen; a null pointer is ignored. */
QUORVEL_API void SysFreeString(BSTR s);
/* Number of UTF-16 units of a text; 0 for a null pointer. */
QUORVEL_API uint32_t SysStringLen(BSTR s);

/* ------------------------------------------------------------------------
 * Input records (arrays of doubles; integer options are passed as doubles
 * and truncated toward zero).  Field indexes:
 * ---------------------------------------------------------------------- */
#define QUORVEL_JOBHUM_INPUT_SIZE    30  /* JobHumInput, StartJobHum      */
#define QUORVEL_QVEN_INPUT_SIZE      39  /* QVENInput, ClQVEN             */
#define QUORVEL_ISOTHERM_INPUT_SIZE  30  /* IsothermInput, ClIsotherm     */
#define QUORVEL_RIVALUME_INPUT_SIZE  40  /* RivalumeInput, ClRivalume     */
#define QUORVEL_VIBRALUNE_INPUT_SIZE 20  /* VibraluneInput, ClVibralune   */

#define QUORVEL_JOBHUM_RESULT_SIZE   400 /* JobHumRis                     */
#define QUORVEL_RIVALUME_RESULT_SIZE 400 /* RIVALUMERis                   */
#define QUORVEL_ROW_RESULT_SIZE      200 /* QVENRisRow, IsothermRisRow,
                                            VibraluneRisRow               */

/* JobHumInput */
enum {
    JOBHUM_DUCTWIDTH = 0,          /* mm */
    JOBHUM_DUCTHEIGHT = 1,         /* mm */
    JOBHUM_AIRFLOW = 2,            /* m3/h */
    JOBHUM_DUCTLENGTH = 3,         /* mm */
    JOBHUM_PRESSURE = 4,           /* bar */
    JOBHUM_OVERLAP = 5,            /* %, 0 = automatic */
    JOBHUM_NOZZLETYPE = 6,
    JOBHUM_CIRCUITS = 7,
    JOBHUM_FRAMETYPE = 8,
    JOBHUM_PUMPTYPE = 9,
    JOBHUM_CONNECTIONSIDE = 10,
    JOBHUM_INTEMPERATURE = 11,     /* deg C */
    JOBHUM_INRELHUMIDITY = 12,     /* % */
    JOBHUM_OUTTEMPERATURE = 13,    /* deg C */
    JOBHUM_OUTRELHUMIDITY = 14,    /* % */
    JOBHUM_DROPELIMINATORTYPE = 15,
    JOBHUM_MARKET = 16,            /* 0 non-USA, 1 USA */
    JOBHUM_HUMIDIFICATIONLOAD = 17,/* kg/h, 0 = computed */
    JOBHUM_MANIFOLDARRANGEMENT = 18,/* 0 automatic, 1 vertical, 2 horizontal */
    JOBHUM_EDITION = 19,           /* edition; 11 = trace + job log, 21 = evaporation log */
    JOBHUM_REVERSEOSMOSIS = 20     /* 1 = reverse-osmosis set */
};

/* Slots of JobHumRis that every caller reads. */
#define JOBHUM_RIS_STATUS       24 /* 11300 or -99 after an exception */
#define JOBHUM_RIS_ERRORNUMBER  25 /* engine error number, 0 = none */

/* Frame codes of the compute functions. */
#define QUORVEL_ERR_EXCEPTION   (-99)
#define QUORVEL_ERR_MOD_NOT_FOUND 11300

/* ------------------------------------------------------------------------
 * Exported functions.  ELF has no export ordinals; the ordinal that each
 * function carries in the engine's export table is given for reference.
 * ---------------------------------------------------------------------- */

/* Ordinal 2: atomising-system job.  input: 30 doubles; results: 400
   values, all initialised by the engine; reserved: not read.  Returns 1
   when the job ended with error number 0, else 0 (the error number is in
   results[25]). */
QUORVEL_API int StartJobHum(const double* input, VARIANT* results, void* reserved);

/* Ordinal 3: steam distributor job from a 39-double record.  Returns the
   number of solutions held, or a negative error. */
QUORVEL_API int ClQVEN(const double* input);

/* Ordinal 4: fetch one steam distributor or steam humidifier solution.
   row[0] carries the wanted index on entry: a VT_I2 or VT_I4 value, or a
   VT_R8 holding a whole number (any other value: its first 16 bits, signed).
   The same holds for every fetch function below.
   200 values; returns 1 when filled, 0 when there is no such solution. */
QUORVEL_API int GetRisQVEN(VARIANT* row);

/* Ordinal 5: steam humidifier job (30 doubles).  Number of solutions, or
   the negated error number. */
QUORVEL_API int ClIsotherm(const double* input);

/* Ordinal 6: fetch one steam humidifier solution (200 values). */
QUORVEL_API int GetRisIsotherm(VARIANT* row);

/* Ordinal 7: rack job (40 doubles); results: 400 values that are only
   initialised.  Number of solutions, or the negated error number. */
QUORVEL_API int ClRivalume(const double* input, VARIANT* results);

/* Ordinal 8: fetch one rack solution (400 values).  The texts put into the
   row still belong to the engine: do not free them (no VariantClear or
   SysFreeString on them) and do not change them.  They are shared engine
   strings (equal texts may be the same string) that stay valid until the
   library is unloaded, also after later rack jobs have replaced the stored
   solutions. */
QUORVEL_API int GetRisRivalume(VARIANT* row);

/* Ordinal 10: ultrasonic job (20 doubles).  Number of rows of the chosen
   result, -99 when none is stored, or the negated error number. */
QUORVEL_API int ClVibralune(const double* input);

/* Ordinal 11: fetch one ultrasonic result row (200 values). */
QUORVEL_API int GetRisVibralune(VARIANT* row);

/* Ordinal 13: does nothing, returns 0. */
QUORVEL_API int FreeString(void* p);

/* Ordinal 14: steam distributor calculation, JSON text in and out.
   request: zero-terminated 8-bit JSON; response: caller's buffer of
   capacity characters.  Returns the number of request items, or a
   negative error; the buffer is written only on success. */
QUORVEL_API int COMPUTE_QVEN(const char* request, char* response, int capacity);

/* The response did not fit into the caller's buffer (capacity - 1
   characters); the buffer is left untouched. */
#define QVEN_ERR_BUFFER_TOO_SMALL (-18)

/* Ordinal 15: loads the library-wide price list; the text is not used.
   Returns 0. */
QUORVEL_API int InitDLL(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_H */
