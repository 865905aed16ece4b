/*
 * quorvel.h - public interface of the Quorvel selection and pricing engine.
 *
 * Everything a caller needs: the exported functions and their contracts,
 * the input records they read (arrays of doubles), the value arrays they
 * fill, and the frame codes.  The slot-by-slot layout of every input record
 * and result array, every error number of every job and the JSON of
 * COMPUTE_QVEN are listed in docs/reference.md; examples/ holds one small
 * C program per job family.  The install puts both in the package's doc
 * folder: <prefix>/share/doc/Quorvel/reference.md and .../examples/ (with a
 * CMakeLists.txt that builds them against the installed package).
 *
 * Language: C11 or later (char16_t from <uchar.h>, an anonymous union), or
 * C++11 or later.  The header declares C functions only (extern "C").
 *
 * Calling rules that hold for every function:
 *
 *  - One call at a time.  The engine has one state per process and no
 *    locks: never run two calls of this library at the same time, from any
 *    threads.  Calls run synchronously on the caller's thread.
 *  - Catalogue directory.  Every job reads its catalogue files (described
 *    by the README.md beside them: data/README.md in the sources,
 *    <prefix>/share/quorvel/catalogue/README.md installed), the result
 *    template "JSONTemplate.txt" and the
 *    encrypted price list "datapr.dat" from the process's current
 *    directory, on first use; a table once filled is kept until the library
 *    is unloaded (a file that was missing is looked for again by the next
 *    job).  A file that is not a regular file (a folder, a pipe, a device),
 *    lies on one of the kernel's file systems (as /proc and /sys, whatever
 *    it holds; the file system of the file itself counts, not the path: a
 *    link to a file of /proc is refused, /proc/self/fd/N naming a file on
 *    disk is read), does not hold exactly the size it reports or is
 *    larger than 64 MiB counts as missing; it is never waited for.
 *    What a missing file does to each job is in docs/reference.md
 *    ("Catalogue files"); in short: without a price list every total is
 *    -3, and so is every other price of StartJobHum, GetRisQVEN and
 *    COMPUTE_QVEN, while the other price slots of GetRisRivalume and
 *    GetRisVibralune stay empty and those of GetRisIsotherm hold -3, or
 *    -2 or 0 where the fetch looks the article up (slots 41, 42, 86..94),
 *    or 0 where ISOTHERM_ONLYDISTRIBUTOR 1 blanks the humidifier's (the
 *    table "Without a price list" there lists them slot by slot); with
 *    a price list, an article it does not list is priced -2 and makes the
 *    total -2; no "collinfo.txt" makes StartJobHum fail with error 100; no
 *    "RackRivalume.csv" makes ClRivalume fail with -4; no
 *    "JSONTemplate.txt" makes ClQVEN return -17.
 *  - Settings come from the environment: QUORVEL_PRICE_PASSWORD (the price
 *    list's password; without it, or with a wrong one, there is no price
 *    list), QUORVEL_PRICE_PASSWORD_FILE (a regular file whose first line is
 *    the password, used when the variable is unset; refused by the same
 *    rules as the catalogue files), QUORVEL_DISCOUNT and
 *    QUORVEL_QVEN_DISCOUNT (discount percentages 0..100 on the record jobs'
 *    and on the distributor prices; read once, when the library loads).
 *  - Numbers in settings, files and texts are read and written with "."
 *    as the decimal point, whatever locale the host has set.
 *  - Input records are read only, during the call; the library keeps no
 *    pointer to anything the caller passes.
 *  - Result arrays belong to the caller.  A job or fetch first sets every
 *    slot of the array empty WITHOUT freeing what the slot held: an array
 *    that still holds texts of an earlier call must be emptied with
 *    VariantClear on every slot first, or those texts leak (GetRisRivalume
 *    rows excepted: their texts are the library's, see there).
 *  - Texts put into result arrays are BSTRs (UTF-16).  Those of StartJobHum,
 *    GetRisQVEN, GetRisIsotherm and GetRisVibralune are new texts that the
 *    caller owns and frees with VariantClear (or SysFreeString); those of
 *    GetRisRivalume belong to the library and are never freed by the
 *    caller.  No exported function hands out any other memory.
 *  - Trace and logs.  The log field of a record switches diagnostics on
 *    for that call: 1 in RIVALUME_LOG, VIBRALUNE_LOG, ISOTHERM_LOG or
 *    QVEN_LOG shows trace message boxes; 21 in RIVALUME_LOG or
 *    VIBRALUNE_LOG writes the evaporation log (the steam jobs compute no
 *    evaporation: 21 in ISOTHERM_LOG or QVEN_LOG writes nothing);
 *    JOBHUM_EDITION 11 shows trace boxes and writes the job log, 21 the
 *    evaporation log.  Both logs go into "TavexHumDll.log" in the current
 *    directory, rotated into "LOGFILE/" there.  An entry is lost, without
 *    an error, when the log cannot be written (reference.md, "Trace boxes
 *    and logs", says when): for one, while another process holds a
 *    flock(2) lock on the log, shared or exclusive (a POSIX record lock
 *    taken with fcntl or lockf, or the file merely being open in another
 *    process, does not stop the entry).  A trace box goes to the host's
 *    function
 *        void QuorvelShowMessageBox(const char* utf8Text, const char* utf8Caption)
 *    when the program exports one (looked up at run time), else to stderr
 *    without waiting.  With the log fields at 0 nothing is shown or written.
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

/* Version of this interface.  The major number is the shared library's
   SONAME number (libQuorvel.so.1) and changes only when a change of this
   header breaks callers; the build checks that these equal the project's
   version. */
#define QUORVEL_VERSION_MAJOR 1
#define QUORVEL_VERSION_MINOR 0
#define QUORVEL_VERSION_PATCH 0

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
 * length and followed by a zero unit.  Result slots hold one of VT_EMPTY,
 * VT_R8 (a number), VT_BSTR (a text) or VT_I2 (a small integer).
 * ---------------------------------------------------------------------- */
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef uint16_t VARTYPE;

enum { VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R8 = 5, VT_BSTR = 8 };

typedef struct tagVARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        double dblVal; /* VT_R8 */
        int16_t iVal;  /* VT_I2 */
        int32_t lVal;  /* VT_I4 */
        BSTR bstrVal;  /* VT_BSTR */
        int64_t llVal; /* raw storage */
    };
} VARIANT;

/* Sets the type to VT_EMPTY without releasing anything. */
QUORVEL_API void VariantInit(VARIANT* v);
/* Frees a held text (VT_BSTR) and sets the type to VT_EMPTY; returns 0.
   Never call it on a slot filled by GetRisRivalume. */
QUORVEL_API int32_t VariantClear(VARIANT* v);
/* New text of len UTF-16 units copied from s (zeros when s is null); the
   caller frees it with SysFreeString.  Null when out of memory. */
QUORVEL_API BSTR SysAllocStringLen(const OLECHAR* s, uint32_t len);
/* Frees a text made by this library; a null pointer is ignored. */
QUORVEL_API void SysFreeString(BSTR s);
/* Number of UTF-16 units of a text; 0 for a null pointer. */
QUORVEL_API uint32_t SysStringLen(BSTR s);

/* ------------------------------------------------------------------------
 * Input records (arrays of doubles; integer options are passed as doubles
 * and truncated toward zero; a value that is not a number or lies outside
 * the 32-bit range reads as -2147483648, and 16-bit options keep the low 16
 * bits).  Every field of every record: docs/reference.md.
 * ---------------------------------------------------------------------- */
#define QUORVEL_JOBHUM_INPUT_SIZE 30    /* JobHumInput, StartJobHum      */
#define QUORVEL_QVEN_INPUT_SIZE 39      /* QVENInput, ClQVEN             */
#define QUORVEL_ISOTHERM_INPUT_SIZE 30  /* IsothermInput, ClIsotherm     */
#define QUORVEL_RIVALUME_INPUT_SIZE 40  /* RivalumeInput, ClRivalume     */
#define QUORVEL_VIBRALUNE_INPUT_SIZE 20 /* VibraluneInput, ClVibralune   */

#define QUORVEL_JOBHUM_RESULT_SIZE 400   /* JobHumRis                     */
#define QUORVEL_RIVALUME_RESULT_SIZE 400 /* RIVALUMERis                   */
#define QUORVEL_ROW_RESULT_SIZE        \
    200 /* QVENRisRow, IsothermRisRow, \
           VibraluneRisRow               */

/* JobHumInput (fields 21..29 are not read) */
enum {
    JOBHUM_DUCTWIDTH = 0,            /* mm */
    JOBHUM_DUCTHEIGHT = 1,           /* mm */
    JOBHUM_AIRFLOW = 2,              /* m3/h */
    JOBHUM_DUCTLENGTH = 3,           /* mm, at least 700 */
    JOBHUM_PRESSURE = 4,             /* bar */
    JOBHUM_OVERLAP = 5,              /* %, 0 = automatic, else 10..30 */
    JOBHUM_NOZZLETYPE = 6,           /* 0 1.45 kg/h, 1 2.8 kg/h, 2 4 kg/h */
    JOBHUM_CIRCUITS = 7,             /* 1..4 */
    JOBHUM_FRAMETYPE = 8,            /* 0..6 */
    JOBHUM_PUMPTYPE = 9,             /* 400, 401, 402, 410, 411, 412 */
    JOBHUM_CONNECTIONSIDE = 10,      /* 0 or 1 */
    JOBHUM_INTEMPERATURE = 11,       /* deg C, 0..70 */
    JOBHUM_INRELHUMIDITY = 12,       /* %, 0..98 */
    JOBHUM_OUTTEMPERATURE = 13,      /* deg C, not above the inlet */
    JOBHUM_OUTRELHUMIDITY = 14,      /* %, 0..98 */
    JOBHUM_DROPELIMINATORTYPE = 15,  /* -1 none, 0..3 */
    JOBHUM_MARKET = 16,              /* 0 non-USA, 1 USA */
    JOBHUM_HUMIDIFICATIONLOAD = 17,  /* kg/h, 0 = computed */
    JOBHUM_MANIFOLDARRANGEMENT = 18, /* 0 automatic, 1 vertical, 2 horizontal */
    JOBHUM_EDITION = 19,             /* edition; 11 = trace + job log, 21 = evaporation log */
    JOBHUM_REVERSEOSMOSIS = 20       /* 1 = reverse-osmosis set */
};

/* IsothermInput (fields 14..16 and 22..28 are not read).
   ISOTHERM_REVERSEOSMOSIS 1 adds a set only to the solutions that name a
   unit (not "CONTACT TAVEX") of heater-element units (electricity with
   ISOTHERM_PRECISION 1 or ISOTHERM_WATERTYPE 1) or gas-fired units, at
   ISOTHERM_VOLTAGE 0, 1, 3, 4, 6, 7 or 9; electrode units never get one. */
enum {
    ISOTHERM_WIDTH = 0,               /* mm, above 0 */
    ISOTHERM_HEIGHT = 1,              /* mm, above 0 */
    ISOTHERM_LENGTH = 2,              /* mm */
    ISOTHERM_PRESSURE = 3,            /* bar, 0 = 1.013 */
    ISOTHERM_AIRVOLUME = 4,           /* m3/h, above 0 */
    ISOTHERM_POWERSOURCE = 5,         /* 0 electricity, 1 gas */
    ISOTHERM_VOLTAGE = 6,             /* supply 0..13 */
    ISOTHERM_STEAMCONTROL = 7,        /* variants listed, 0..8 */
    ISOTHERM_PRECISION = 8,           /* 0 average, 1 high */
    ISOTHERM_WATERTYPE = 9,           /* 0 mains water, 1 demineralised */
    ISOTHERM_STEAMTUBELENGTH = 10,    /* m, not negative */
    ISOTHERM_REVERSEOSMOSIS = 11,     /* 1 = reverse-osmosis set, condition above the enum */
    ISOTHERM_ONLYDISTRIBUTOR = 12,    /* 1 = the distributor part only */
    ISOTHERM_REDUCEDLENGTH = 13,      /* 1 = reduced-length distributors */
    ISOTHERM_INTEMPERATURE = 17,      /* deg C, at least 0 */
    ISOTHERM_INRELHUMIDITY = 18,      /* %, 0..98 */
    ISOTHERM_OUTTEMPERATURE = 19,     /* deg C, at most 100 */
    ISOTHERM_OUTRELHUMIDITY = 20,     /* %, 0..98 */
    ISOTHERM_HUMIDIFICATIONLOAD = 21, /* kg/h, up to 1440, 0 = computed */
    ISOTHERM_LOG = 29                 /* 1 = trace boxes */
};

/* RivalumeInput: section 1 (fields 0..9), section 2 (IEC, 10..19), then
   the fields of both (fields 25..28 and 39 are not read) */
enum {
    RIVALUME_WIDTH = 0,                  /* mm, at least 581 */
    RIVALUME_HEIGHT = 1,                 /* mm, at least 564 */
    RIVALUME_LENGTH = 2,                 /* mm, at least 1000 */
    RIVALUME_AIRVOLUME = 3,              /* m3/h, not negative */
    RIVALUME_INTEMPERATURE = 4,          /* deg C, 0..70 */
    RIVALUME_INRELHUMIDITY = 5,          /* %, 0..98 */
    RIVALUME_OUTTEMPERATURE = 6,         /* deg C, not above the inlet */
    RIVALUME_OUTRELHUMIDITY = 7,         /* %, 0..85 */
    RIVALUME_DROPELIMINATOR = 8,         /* -1 none, 0..3 */
    RIVALUME_VALVETYPE = 9,              /* 1, 2 */
    RIVALUME_IECWIDTH = 10,              /* mm, at least 581 */
    RIVALUME_IECHEIGHT = 11,             /* mm, at least 564 */
    RIVALUME_IECLENGTH = 12,             /* mm, at least 700 */
    RIVALUME_IECAIRVOLUME = 13,          /* m3/h, not negative */
    RIVALUME_IECINTEMPERATURE = 14,      /* deg C, 0..70 */
    RIVALUME_IECINRELHUMIDITY = 15,      /* %, 0..98 */
    RIVALUME_IECOUTTEMPERATURE = 16,     /* deg C, not above the inlet */
    RIVALUME_IECOUTRELHUMIDITY = 17,     /* %, 0..85 */
    RIVALUME_IECDROPELIMINATOR = 18,     /* -1 none, 0..3 */
    RIVALUME_IECVALVETYPE = 19,          /* 1, 2 */
    RIVALUME_PRESSURE = 20,              /* bar, above 0 */
    RIVALUME_RACKTYPE = 21,              /* 0 section 1, 1 section 2, 2 both */
    RIVALUME_FREQUENCY = 22,             /* 0 50 Hz, 1 60 Hz */
    RIVALUME_HUMIDIFICATIONLOAD = 23,    /* kg/h, section 1, 0 = computed */
    RIVALUME_IECHUMIDIFICATIONLOAD = 24, /* kg/h, section 2, 0 = computed */
    RIVALUME_LOG = 29,                   /* 1 trace boxes, 21 evaporation log */
    RIVALUME_PRESSUREMETER = 30,         /* pressure switches, not negative */
    RIVALUME_FLEXTUBE5M = 31,            /* flexible tubes 5 m, not negative */
    RIVALUME_FLEXTUBE10M = 32,           /* not negative; checked, not used */
    RIVALUME_NIPPLE = 33,                /* nipples, not negative */
    RIVALUME_INOXTUBE1M = 34,            /* stainless tubes 1 m, not negative */
    RIVALUME_INOXTUBE2M = 35,            /* stainless tubes 2 m, not negative */
    RIVALUME_INOXTUBE10M = 36,           /* stainless tubes 10 m, not negative */
    RIVALUME_GASKETKIT = 37,             /* gasket kits, not negative */
    RIVALUME_REVERSEOSMOSIS = 38         /* 1 = reverse-osmosis set */
};

/* VibraluneInput (fields 17 and 18 are not read) */
enum {
    VIBRALUNE_WIDTH = 0,               /* mm, above 0 */
    VIBRALUNE_HEIGHT = 1,              /* mm, above 0 */
    VIBRALUNE_LENGTH = 2,              /* mm */
    VIBRALUNE_PRESSURE = 3,            /* bar, 0 = 1.013 */
    VIBRALUNE_AIRVOLUME = 4,           /* m3/h, not negative */
    VIBRALUNE_INTEMPERATURE = 5,       /* deg C, at least 0 */
    VIBRALUNE_INRELHUMIDITY = 6,       /* %, 0..98 */
    VIBRALUNE_OUTTEMPERATURE = 7,      /* deg C, at most 100 */
    VIBRALUNE_OUTRELHUMIDITY = 8,      /* %, 0..98 */
    VIBRALUNE_VOLTAGE = 9,             /* 0 230 V 50 Hz, 1 110 V 60 Hz */
    VIBRALUNE_SUPPORTSTRUCTURE = 10,   /* 0 without, 1 with */
    VIBRALUNE_DROPSEPARATOR = 11,      /* -1 none, 0 glass fibre, 1 stainless steel */
    VIBRALUNE_HUMIDIFICATIONLOAD = 12, /* kg/h, 0 = computed */
    VIBRALUNE_REVERSEOSMOSIS = 13,     /* 1 = reverse-osmosis set (230 V only) */
    VIBRALUNE_MODULESPACING = 14,      /* mm, 0 = default */
    VIBRALUNE_SIDEMARGIN = 15,         /* mm, 0 = default */
    VIBRALUNE_ROWSPACING = 16,         /* mm, 0 = default */
    VIBRALUNE_LOG = 19                 /* 1 trace boxes, 21 evaporation log */
};

/* QVENInput: each field becomes the COMPUTE_QVEN request key of its name
   in lower case (fields 26..28 are not read) */
enum {
    QVEN_DEPTH = 0,                /* mm, chamber width across the air flow */
    QVEN_HEIGHT = 1,               /* mm */
    QVEN_LENGTH = 2,               /* mm */
    QVEN_PRESSURE = 3,             /* bar gauge, 0 = atmospheric */
    QVEN_AIRVOLUME = 4,            /* m3/h */
    QVEN_TUBESORIENTATION = 5,     /* 0..6 */
    QVEN_VALVEPOSITION = 6,        /* 0 external, 1 internal, 2 none */
    QVEN_SIPHON = 7,               /* 0 external, 1 internal */
    QVEN_INSULATION = 8,           /* 0, 1 */
    QVEN_ASSEMBLYTYPE = 9,         /* 0..7 */
    QVEN_INLETKITSHAPE = 10,       /* 0 180 degrees, 1 90 degrees */
    QVEN_INLETKITTYPE = 11,        /* -1 none, 0..3 */
    QVEN_INLETKITTYPE1 = 12,       /* 0..16 */
    QVEN_INLETKITTYPE2 = 13,       /* 0..16 */
    QVEN_STEAMHOSELENGTH = 14,     /* m, whole, diameter 40 */
    QVEN_BENDSNUMBER = 15,         /* whole */
    QVEN_MARKET = 16,              /* 0 non-US, 1 US, 2 China */
    QVEN_INTEMPERATURE = 17,       /* deg C */
    QVEN_INRELHUMIDITY = 18,       /* % */
    QVEN_OUTTEMPERATURE = 19,      /* deg C */
    QVEN_OUTRELHUMIDITY = 20,      /* % */
    QVEN_OPTIMIZE = 21,            /* 0, 1 */
    QVEN_STEAMHOSELENGTH80 = 22,   /* m, diameter 80 */
    QVEN_ACCESSORIESMATERIAL = 23, /* whole */
    QVEN_DRAINKIT = 24,            /* whole */
    QVEN_STEAMLOAD = 25,           /* kg/h, 0 = computed */
    QVEN_LOG = 29,                 /* 1 = trace boxes */
    QVEN_YFILTER = 30,             /* whole */
    QVEN_DUCTCOVER = 31,           /* 0, 1 */
    QVEN_HUMIDIFIERDISTANCE = 32,  /* m */
    QVEN_SEISMICKIT = 33,          /* 0..2, 2 = none */
    QVEN_STEAMTRAP = 34,           /* whole */
    QVEN_DRAINTEMPERINGKIT = 35,   /* 0, 1 */
    QVEN_HUMIDIFIERPRODUCER = 36,  /* row id of "backpressure.csv", 0 = none */
    QVEN_AIRPROVINGSWITCH = 37,    /* 0, 1 */
    QVEN_INLETKITTYPE3 = 38        /* 0 elbow, 1 straight */
};

/* Slots of JobHumRis that every caller reads. */
#define JOBHUM_RIS_STATUS                 \
    24 /* 11300 or -99 after an exception \
          (else the pump's power, kW) */
#define JOBHUM_RIS_ERRORNUMBER                 \
    25 /* engine error number, 0 = none; empty \
          or -1 after an exception */

/* Frame codes of the compute functions (all but the fetches and
   FreeString): an exception inside the call (for instance running out of
   memory, or a null input record) ends it with -99, or with 11300 when the
   thread's last system error was "module not found" at that moment (never
   on Linux, where the library records no such error; see
   docs/reference.md on telling 11300 from a count).  What the call had
   changed before stays changed. */
#define QUORVEL_ERR_EXCEPTION (-99)
#define QUORVEL_ERR_MOD_NOT_FOUND 11300

/* ------------------------------------------------------------------------
 * Exported functions.  ELF has no export ordinals; the ordinal that each
 * function carries in the engine's export table is given for reference.
 *
 * The record jobs return the negated error number of the job (ClRivalume
 * -4: no rack fits) or the number of solutions; StartJobHum puts the error
 * number into its result array.  Every error number of every job, with its
 * meaning: docs/reference.md.  A job that stops at an error keeps the
 * solutions of the previous job of its family (a steam humidifier job with
 * error 7 excepted), so a later fetch still returns them.
 * ---------------------------------------------------------------------- */

/* Ordinal 2: atomising-system job.
   input: 30 doubles (JobHumInput); results: 400 values (JobHumRis);
   reserved: not read, pass NULL.
   Sets every result slot empty (without freeing it), then writes the whole
   result sheet: numbers and new texts that the caller owns and frees with
   VariantClear.  results[25] holds the job's error number (0 = none, 4000
   = warning: the pump station is too small, the sheet is complete) as a
   number.  Returns 1 when that number is 0, else 0.
   After an exception (or a null input) the function returns 0, results[24]
   holds -99 or 11300 as a number and results[25] is not given the error
   number: it stays empty or holds -1 (what the job had written there); the
   slots written before the exception stay written.  So: results[25] a
   number of 0 or more = the job ran to its end; otherwise results[24] is
   the frame code.  A null results pointer returns -99 and writes nothing.
   Stores nothing in the library: every result is in the caller's array. */
QUORVEL_API int StartJobHum(const double* input, VARIANT* results, void* reserved);

/* Ordinal 3: steam distributor job from a 39-double record (QVENInput).
   Builds the COMPUTE_QVEN request of one item from the record, runs it,
   and stores every solution of the response through the result template
   "JSONTemplate.txt" (current directory).  Returns the number of solutions
   now held (0 or more; fetch them with GetRisQVEN or GetRisIsotherm), or a
   negative error (the distributor errors of COMPUTE_QVEN, -16 for a field
   that is not a finite number, -13/-14/-15/-17 for the template); on an
   error the solutions held before stay.  The solutions replace those of an
   earlier ClQVEN or ClIsotherm call (the two share one store). */
QUORVEL_API int ClQVEN(const double* input);

/* Ordinal 4: fetch one solution of the last ClQVEN or ClIsotherm call,
   laid out as a distributor solution (QVENRisRow).
   row: 200 values; row[0] carries the wanted index (0-based) on entry: a
   VT_I2 or VT_I4 value, or a VT_R8 holding a whole number, is read as its
   number; any other value by its first 16 bits as a signed integer.  The
   same holds for every fetch function below.  Every slot is then set empty
   (without freeing) and the row is filled.  Returns 1 when filled, 0 when
   there is no such solution (the row stays all empty) or row is null.  The
   texts are new: the caller frees them with VariantClear.  Prices carry the
   QUORVEL_QVEN_DISCOUNT. */
QUORVEL_API int GetRisQVEN(VARIANT* row);

/* Ordinal 5: steam humidifier job (30 doubles, IsothermInput).  Returns the
   number of solutions (fetch them with GetRisIsotherm), or the negated
   error number.  The solutions replace those of an earlier ClQVEN or
   ClIsotherm call. */
QUORVEL_API int ClIsotherm(const double* input);

/* Ordinal 6: fetch one solution of the last ClIsotherm or ClQVEN call, laid
   out as a steam humidifier solution (IsothermRisRow, 200 values).  Index
   in row[0] and return value as GetRisQVEN; the texts are new and the
   caller's.  Prices carry the QUORVEL_DISCOUNT. */
QUORVEL_API int GetRisIsotherm(VARIANT* row);

/* Ordinal 7: rack job (40 doubles, RivalumeInput).  results: 400 values
   that are only set empty (nothing is written there; pass any array of 400
   values that holds no text of yours).  Returns the number of solutions
   (2: "Cheaper" and "Efficient"; fetch them with GetRisRivalume), or the
   negated error number.  A null argument returns -99. */
QUORVEL_API int ClRivalume(const double* input, VARIANT* results);

/* Ordinal 8: fetch one rack solution (400 values).  Index in row[0] as
   GetRisQVEN; returns 1 when filled, 0 when there is no such solution.
   The texts put into the row still belong to the engine: do not free them
   (no VariantClear or SysFreeString on them) and do not change them.  They
   are shared engine strings (equal texts may be the same string) that stay
   valid until the library is unloaded, also after later rack jobs have
   replaced the stored solutions.  To reuse the row, simply fetch again. */
QUORVEL_API int GetRisRivalume(VARIANT* row);

/* Ordinal 10: ultrasonic job (20 doubles, VibraluneInput).  Returns the
   number of rows of the chosen result (fetch them with GetRisVibralune),
   -99 when no result is stored after the call (the job passed its checks
   and no combination fits: the earlier result is gone; or it stopped at a
   check while no result was stored: its error number is not returned), or
   the negated error number (a result of an earlier job is still stored and
   fetchable). */
QUORVEL_API int ClVibralune(const double* input);

/* Ordinal 11: fetch one row of the chosen ultrasonic result (200 values).
   Index in row[0] and return value as GetRisQVEN; the texts are new and
   the caller's.  Prices carry the QUORVEL_DISCOUNT. */
QUORVEL_API int GetRisVibralune(VARIANT* row);

/* Ordinal 13: does nothing, returns 0.  Nothing the library hands out is
   freed with it. */
QUORVEL_API int FreeString(void* p);

/* Ordinal 14: steam distributor calculation, JSON text in and out.
   request: zero-terminated UTF-8 JSON ({"inputdata":[{"input1":{...}}]},
   keys in docs/reference.md); response: the caller's buffer of capacity
   characters.  Returns the number of elements of "inputdata", or a
   negative error number.  On success the whole response (UTF-8 JSON) and
   its terminating zero are in the buffer, the rest of it zero-filled; on
   any error the buffer is left untouched.  The library keeps nothing of
   either text.  A null request returns -16; a null response or a capacity
   below 1 returns -18. */
QUORVEL_API int COMPUTE_QVEN(const char* request, char* response, int capacity);

/* The response did not fit into the caller's buffer (it needs more than
   capacity - 1 characters); the buffer is left untouched.  Call again with
   a larger buffer (e.g. double it): the result does not depend on the
   capacity.  A solution takes about 2.2 KB of response text (with prices)
   and an item has at most three solutions, so 8 KB per item is ample; a
   64 KiB buffer that doubles on -18 serves any request. */
#define QVEN_ERR_BUFFER_TOO_SMALL (-18)

/* Ordinal 15: loads the price list used by COMPUTE_QVEN and ClQVEN
   ("datapr.dat", current directory) when it is not loaded yet; the text is
   not used (pass ""; NULL is fine).  Returns 0, also when there is no
   price list (the distributor calculation then tries again itself).
   Calling it is optional. */
QUORVEL_API int InitDLL(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_H */
