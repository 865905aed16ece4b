#include "engine/core/input_converters.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/globals.h"

int32_t TruncateToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

short LowShort(int32_t value) {
    return static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

namespace {
double Metres(double mm) { return mm / 1000.0; }
}  // namespace

int InitVarJobHum(CSelectionEngine& e, const double* in) {
    e.Trace("init in");
    e.m_dWidth = in[0];
    e.m_dHeight = in[1];
    e.m_dAirFlow = in[2];
    e.m_dLength = Metres(in[3]);
    e.m_dPressure = in[4];
    e.m_dOverlap = in[5];
    e.m_nNozzleType = TruncateToShort(in[6]);
    e.m_nCircuits = TruncateToShort(in[7]);
    e.m_nFrameType = TruncateToShort(in[8]);
    e.m_nPumpType = TruncateToShort(in[9]);
    e.m_nConnectionSide = TruncateToShort(in[10]);
    e.m_dInletTemp = in[11];
    e.m_dInletRH = in[12];
    e.m_dOutletTemp = in[13];
    e.m_dOutletRH = in[14];
    e.m_nEliminatorType = TruncateToShort(in[15]);
    const int32_t market = TruncateToInt(in[16]);
    e.m_nMarket = (market == 0 || market == 1) ? market : 0;
    e.m_dLoad = in[17];
    const int32_t layout = TruncateToInt(in[18]);
    e.m_nManifoldLayout = (layout == 1 || layout == 2) ? layout : 0;
    e.m_nEdition = TruncateToInt(in[19]);
    e.m_nReverseOsmosis = TruncateToShort(in[20]);
    e.Trace("init out");
    return 0;
}

int CSelectionEngine::InitVarIsotherm(const double* in) {
    m_bTrace = in[29] == 1.0;
    m_dWidth = in[0];
    m_dHeight = in[1];
    m_dLength = Metres(in[2]);
    m_dPressure = in[3];
    m_dAirFlow = in[4];
    m_nPowerSource = TruncateToShort(in[5]);
    m_nVoltage = TruncateToShort(in[6]);
    m_nSteamControl = TruncateToShort(in[7]);
    m_nPrecision = TruncateToShort(in[8]);
    m_nWaterType = TruncateToShort(in[9]);
    m_nSteamTubeLength = TruncateToShort(in[10]);
    m_nReverseOsmosis = TruncateToShort(in[11]);
    m_nOnlyDistributor = TruncateToShort(in[12]);
    m_nReducedLength = TruncateToShort(in[13]);
    m_dInletTemp = in[17];
    m_dInletRH = in[18];
    m_dOutletTemp = in[19];
    m_dOutletRH = in[20];
    m_dLoad = in[21];
    // Electric units of average precision on mains water cannot run the
    // simple on/off controls: they get the proportional one.
    if (m_nPowerSource == 0 && m_nPrecision == 0 && m_nWaterType != 1 && m_nSteamControl < 2)
        m_nSteamControl = 1;
    return 0;
}

int CSelectionEngine::InitVarRivalume(const double* in) {
    m_bTrace = in[29] == 1.0;
    g_bTraceLog = in[29] == 21.0;
    m_dWidth = in[0];
    m_dHeight = in[1];
    m_dLength = Metres(in[2]);
    m_dAirFlow = in[3];
    m_dInletTemp = in[4];
    m_dInletRH = in[5];
    m_dOutletTemp = in[6];
    m_dOutletRH = in[7];
    m_nRackEliminator = TruncateToShort(in[8]);
    m_nRackValveType = TruncateToShort(in[9]);
    m_dWidth2 = in[10];
    m_nSteamTubeLength = TruncateToShort(in[10]);
    m_dHeight2 = in[11];
    m_dLength2 = Metres(in[12]);
    m_dAirFlow2 = in[13];
    m_dInletTemp2 = in[14];
    m_dInletRH2 = in[15];
    m_dOutletTemp2 = in[16];
    m_dOutletRH2 = in[17];
    m_nRackEliminator2 = TruncateToShort(in[18]);
    m_nRackValveType2 = TruncateToShort(in[19]);
    m_dPressure = in[20];
    m_nRackType = TruncateToShort(in[21]);
    m_nFrequency = TruncateToShort(in[22]);
    m_dLoad = in[23];
    m_dLoad2 = in[24];
    for (int k = 0; k < 8; ++k) m_nAccessories[k] = TruncateToShort(in[30 + k]);
    m_nReverseOsmosis = TruncateToShort(in[38]);
    return 0;
}

int CSelectionEngine::InitVarVibralune(const double* in) {
    m_bTrace = in[19] == 1.0;
    g_bTraceLog = in[19] == 21.0;
    m_dWidth = in[0];
    m_dHeight = in[1];
    m_dLength = Metres(in[2]);
    m_dPressure = in[3];
    m_dAirFlow = in[4];
    m_dInletTemp = in[5];
    m_dInletRH = in[6];
    m_dOutletTemp = in[7];
    m_dOutletRH = in[8];
    m_nVoltage = TruncateToShort(in[9]);
    m_nSupportStructure = TruncateToShort(in[10]);
    m_nSeparatorMaterial = TruncateToShort(in[11]);
    m_dLoad = in[12];
    m_nReverseOsmosis = TruncateToShort(in[13]);
    m_nModuleSpacing = TruncateToShort(in[14]);
    m_nSideMargin = TruncateToShort(in[15]);
    m_nRowSpacing = TruncateToShort(in[16]);
    return 0;
}
