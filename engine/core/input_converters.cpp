/*
 * Turns the double records of the four jobs into CSelectionEngine members. Each job has a table of
 * FieldRule entries, and each entry pairs a record index with a conversion and a member pointer.
 * ConvertFields walks a table in order and writes each member. The InitVar functions set the trace
 * flags from the record's log field first, then run the table; the steam humidifier then adjusts
 * its steam control.
 */
#include "engine/core/input_converters.h"

#include <cmath>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "quorvel.h"

// The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2. A value that FitsInt32 rejects
// gives INT32_MIN, so a reader that accepts only listed values treats it as outside its list.
int32_t TruncateToInt(double value) {
    if (!FitsInt32(value)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Keeps the low 16 bits as a signed short, going through the unsigned types: 70000 gives 4464, and
// 65535 gives -1.
short LowShort(int32_t value) { return static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(value))); }

namespace {

using Engine = CSelectionEngine;

// How a field of an input record becomes an engine member.
enum class Rule {
    Copy,     // the number as it stands
    Metres,   // millimetres to metres
    Short,    // truncated to a 16-bit option (TruncateToShort)
    Int,      // truncated to a 32-bit option (TruncateToInt)
    Special,  // a reader of its own
};

// Only the pointer that belongs to rule is set; the other three stay null and are never read for
// that entry.
struct FieldRule {
    int field;
    Rule rule;
    double Engine::*real = nullptr;              // Copy, Metres
    short Engine::*option = nullptr;             // Short
    int Engine::*integer = nullptr;              // Int
    void (*special)(Engine&, double) = nullptr;  // Special
};

// Each helper fills the aggregate by position, so the member lands in the pointer field that its
// rule reads.
constexpr FieldRule Copy(int field, double Engine::*member) { return {field, Rule::Copy, member}; }
constexpr FieldRule Metres(int field, double Engine::*member) { return {field, Rule::Metres, member}; }
constexpr FieldRule Short(int field, short Engine::*member) { return {field, Rule::Short, nullptr, member}; }
constexpr FieldRule Int(int field, int Engine::*member) { return {field, Rule::Int, nullptr, nullptr, member}; }
constexpr FieldRule Special(int field, void (*reader)(Engine&, double)) {
    return {field, Rule::Special, nullptr, nullptr, nullptr, reader};
}

// Converts the fields of a record in the order of its table.
template <std::size_t N>
void ConvertFields(Engine& e, const double* in, const FieldRule (&table)[N]) {
    // Every index in the table is read without a check, so the record must hold at least as many
    // doubles as the largest index plus one.
    for (const FieldRule& f : table) {
        const double value = in[f.field];
        switch (f.rule) {
        case Rule::Copy: e.*f.real = value; break;
        // For example, 2500 mm becomes 2.5 m. Width and height are copied unconverted.
        case Rule::Metres: e.*f.real = value / 1000.0; break;
        case Rule::Short: e.*f.option = TruncateToShort(value); break;
        case Rule::Int: e.*f.integer = TruncateToInt(value); break;
        // A reader gets the raw double and decides on its own how to truncate and check it.
        case Rule::Special: f.special(e, value); break;
        }
    }
}

// The market and the manifold layout read 0 when outside their lists.
void ReadMarket(Engine& e, double value) {
    const int32_t market = TruncateToInt(value);
    // For example, 2, -1 or an out-of-range INT32_MIN all become market 0.
    e.m_nMarket = (market == 0 || market == 1) ? market : 0;
}

void ReadManifoldLayout(Engine& e, double value) {
    const int32_t layout = TruncateToInt(value);
    // Layout 3 or 0 becomes 0, and only 1 and 2 are kept.
    e.m_nManifoldLayout = (layout == 1 || layout == 2) ? layout : 0;
}

// One rack accessory quantity; m_nAccessories holds them in record order,
// RIVALUME_PRESSUREMETER to RIVALUME_GASKETKIT.
template <int item>
void ReadAccessory(Engine& e, double value) {
    // item runs from 0 for RIVALUME_PRESSUREMETER to 7 for RIVALUME_GASKETKIT, following the table
    // entries below.
    e.m_nAccessories[item] = TruncateToShort(value);
}

// Atomiser record; the edition is the one field kept as a 32-bit integer.
constexpr FieldRule kJobHumFields[] = {
    Copy(JOBHUM_DUCTWIDTH, &Engine::m_dWidth),
    Copy(JOBHUM_DUCTHEIGHT, &Engine::m_dHeight),
    Copy(JOBHUM_AIRFLOW, &Engine::m_dAirFlow),
    Metres(JOBHUM_DUCTLENGTH, &Engine::m_dLength),
    Copy(JOBHUM_PRESSURE, &Engine::m_dPressure),
    Copy(JOBHUM_OVERLAP, &Engine::m_dOverlap),
    Short(JOBHUM_NOZZLETYPE, &Engine::m_nNozzleType),
    Short(JOBHUM_CIRCUITS, &Engine::m_nCircuits),
    Short(JOBHUM_FRAMETYPE, &Engine::m_nFrameType),
    Short(JOBHUM_PUMPTYPE, &Engine::m_nPumpType),
    Short(JOBHUM_CONNECTIONSIDE, &Engine::m_nConnectionSide),
    Copy(JOBHUM_INTEMPERATURE, &Engine::m_dInletTemp),
    Copy(JOBHUM_INRELHUMIDITY, &Engine::m_dInletRH),
    Copy(JOBHUM_OUTTEMPERATURE, &Engine::m_dOutletTemp),
    Copy(JOBHUM_OUTRELHUMIDITY, &Engine::m_dOutletRH),
    Short(JOBHUM_DROPELIMINATORTYPE, &Engine::m_nEliminatorType),
    Special(JOBHUM_MARKET, ReadMarket),
    Copy(JOBHUM_HUMIDIFICATIONLOAD, &Engine::m_dLoad),
    Special(JOBHUM_MANIFOLDARRANGEMENT, ReadManifoldLayout),
    Int(JOBHUM_EDITION, &Engine::m_nEdition),
    Short(JOBHUM_REVERSEOSMOSIS, &Engine::m_nReverseOsmosis),
};

// Steam humidifier record; it has no reader of its own, and its steam control may still be changed
// after conversion.
constexpr FieldRule kIsothermFields[] = {
    Copy(ISOTHERM_WIDTH, &Engine::m_dWidth),
    Copy(ISOTHERM_HEIGHT, &Engine::m_dHeight),
    Metres(ISOTHERM_LENGTH, &Engine::m_dLength),
    Copy(ISOTHERM_PRESSURE, &Engine::m_dPressure),
    Copy(ISOTHERM_AIRVOLUME, &Engine::m_dAirFlow),
    Short(ISOTHERM_POWERSOURCE, &Engine::m_nPowerSource),
    Short(ISOTHERM_VOLTAGE, &Engine::m_nVoltage),
    Short(ISOTHERM_STEAMCONTROL, &Engine::m_nSteamControl),
    Short(ISOTHERM_PRECISION, &Engine::m_nPrecision),
    Short(ISOTHERM_WATERTYPE, &Engine::m_nWaterType),
    Short(ISOTHERM_STEAMTUBELENGTH, &Engine::m_nSteamTubeLength),
    Short(ISOTHERM_REVERSEOSMOSIS, &Engine::m_nReverseOsmosis),
    Short(ISOTHERM_ONLYDISTRIBUTOR, &Engine::m_nOnlyDistributor),
    Short(ISOTHERM_REDUCEDLENGTH, &Engine::m_nReducedLength),
    Copy(ISOTHERM_INTEMPERATURE, &Engine::m_dInletTemp),
    Copy(ISOTHERM_INRELHUMIDITY, &Engine::m_dInletRH),
    Copy(ISOTHERM_OUTTEMPERATURE, &Engine::m_dOutletTemp),
    Copy(ISOTHERM_OUTRELHUMIDITY, &Engine::m_dOutletRH),
    Copy(ISOTHERM_HUMIDIFICATIONLOAD, &Engine::m_dLoad),
};

// Rack record: a first section, then a second one filled into the members ending in 2, then shared
// settings and the eight accessory quantities.
constexpr FieldRule kRivalumeFields[] = {
    Copy(RIVALUME_WIDTH, &Engine::m_dWidth),
    Copy(RIVALUME_HEIGHT, &Engine::m_dHeight),
    Metres(RIVALUME_LENGTH, &Engine::m_dLength),
    Copy(RIVALUME_AIRVOLUME, &Engine::m_dAirFlow),
    Copy(RIVALUME_INTEMPERATURE, &Engine::m_dInletTemp),
    Copy(RIVALUME_INRELHUMIDITY, &Engine::m_dInletRH),
    Copy(RIVALUME_OUTTEMPERATURE, &Engine::m_dOutletTemp),
    Copy(RIVALUME_OUTRELHUMIDITY, &Engine::m_dOutletRH),
    Short(RIVALUME_DROPELIMINATOR, &Engine::m_nRackEliminator),
    Short(RIVALUME_VALVETYPE, &Engine::m_nRackValveType),
    Copy(RIVALUME_IECWIDTH, &Engine::m_dWidth2),
    // The section 2 width also lands in the steam tube length, a member
    // only the steam humidifier reads (after setting it itself).
    Short(RIVALUME_IECWIDTH, &Engine::m_nSteamTubeLength),
    Copy(RIVALUME_IECHEIGHT, &Engine::m_dHeight2),
    Metres(RIVALUME_IECLENGTH, &Engine::m_dLength2),
    Copy(RIVALUME_IECAIRVOLUME, &Engine::m_dAirFlow2),
    Copy(RIVALUME_IECINTEMPERATURE, &Engine::m_dInletTemp2),
    Copy(RIVALUME_IECINRELHUMIDITY, &Engine::m_dInletRH2),
    Copy(RIVALUME_IECOUTTEMPERATURE, &Engine::m_dOutletTemp2),
    Copy(RIVALUME_IECOUTRELHUMIDITY, &Engine::m_dOutletRH2),
    Short(RIVALUME_IECDROPELIMINATOR, &Engine::m_nRackEliminator2),
    Short(RIVALUME_IECVALVETYPE, &Engine::m_nRackValveType2),
    Copy(RIVALUME_PRESSURE, &Engine::m_dPressure),
    Short(RIVALUME_RACKTYPE, &Engine::m_nRackType),
    Short(RIVALUME_FREQUENCY, &Engine::m_nFrequency),
    Copy(RIVALUME_HUMIDIFICATIONLOAD, &Engine::m_dLoad),
    Copy(RIVALUME_IECHUMIDIFICATIONLOAD, &Engine::m_dLoad2),
    Special(RIVALUME_PRESSUREMETER, ReadAccessory<0>),
    Special(RIVALUME_FLEXTUBE5M, ReadAccessory<1>),
    Special(RIVALUME_FLEXTUBE10M, ReadAccessory<2>),
    Special(RIVALUME_NIPPLE, ReadAccessory<3>),
    Special(RIVALUME_INOXTUBE1M, ReadAccessory<4>),
    Special(RIVALUME_INOXTUBE2M, ReadAccessory<5>),
    Special(RIVALUME_INOXTUBE10M, ReadAccessory<6>),
    Special(RIVALUME_GASKETKIT, ReadAccessory<7>),
    Short(RIVALUME_REVERSEOSMOSIS, &Engine::m_nReverseOsmosis),
};

// Ultrasonic record; module spacing, side margin and row spacing are kept as 16-bit options.
constexpr FieldRule kVibraluneFields[] = {
    Copy(VIBRALUNE_WIDTH, &Engine::m_dWidth),
    Copy(VIBRALUNE_HEIGHT, &Engine::m_dHeight),
    Metres(VIBRALUNE_LENGTH, &Engine::m_dLength),
    Copy(VIBRALUNE_PRESSURE, &Engine::m_dPressure),
    Copy(VIBRALUNE_AIRVOLUME, &Engine::m_dAirFlow),
    Copy(VIBRALUNE_INTEMPERATURE, &Engine::m_dInletTemp),
    Copy(VIBRALUNE_INRELHUMIDITY, &Engine::m_dInletRH),
    Copy(VIBRALUNE_OUTTEMPERATURE, &Engine::m_dOutletTemp),
    Copy(VIBRALUNE_OUTRELHUMIDITY, &Engine::m_dOutletRH),
    Short(VIBRALUNE_VOLTAGE, &Engine::m_nVoltage),
    Short(VIBRALUNE_SUPPORTSTRUCTURE, &Engine::m_nSupportStructure),
    Short(VIBRALUNE_DROPSEPARATOR, &Engine::m_nSeparatorMaterial),
    Copy(VIBRALUNE_HUMIDIFICATIONLOAD, &Engine::m_dLoad),
    Short(VIBRALUNE_REVERSEOSMOSIS, &Engine::m_nReverseOsmosis),
    Short(VIBRALUNE_MODULESPACING, &Engine::m_nModuleSpacing),
    Short(VIBRALUNE_SIDEMARGIN, &Engine::m_nSideMargin),
    Short(VIBRALUNE_ROWSPACING, &Engine::m_nRowSpacing),
};

}  // namespace

// Unlike the member InitVar functions, this one sets no trace flag; StartJobHum sets them from the
// edition field before calling it. It always returns 0.
int InitVarJobHum(CSelectionEngine& e, const double* in) {
    e.Trace("init in");
    ConvertFields(e, in, kJobHumFields);
    e.Trace("init out");
    return 0;
}

int CSelectionEngine::InitVarIsotherm(const double* in) {
    // The flag is set before conversion so that the run is traced from its start. Unlike the rack
    // and ultrasonic readers, this one leaves g_bTraceLog untouched.
    m_bTrace = in[ISOTHERM_LOG] == 1.0;
    ConvertFields(*this, in, kIsothermFields);
    // Electric units of average precision on mains water cannot run the
    // simple on/off controls: they get the proportional one.
    if (m_nPowerSource == 0 && m_nPrecision == 0 && m_nWaterType != 1 && m_nSteamControl < 2) m_nSteamControl = 1;
    return 0;
}

int CSelectionEngine::InitVarRivalume(const double* in) {
    // Log 1 turns on the engine trace and 21 turns on the global trace log, and any other value
    // clears both; g_bTraceLog is shared, so each call resets it.
    m_bTrace = in[RIVALUME_LOG] == 1.0;
    g_bTraceLog = in[RIVALUME_LOG] == 21.0;
    ConvertFields(*this, in, kRivalumeFields);
    return 0;
}

int CSelectionEngine::InitVarVibralune(const double* in) {
    // Same flag handling as the rack reader: 1 for the engine trace, 21 for the shared trace log.
    m_bTrace = in[VIBRALUNE_LOG] == 1.0;
    g_bTraceLog = in[VIBRALUNE_LOG] == 21.0;
    ConvertFields(*this, in, kVibraluneFields);
    return 0;
}
