/*
 * Fills the distributor tables and zeroes market, manifold layout and edition at construction, and
 * derives the humidity ratio gain from the job's stored air states.
 */
#include "engine/core/engine.h"

#include "engine/core/humid_air.h"

CSelectionEngine::CSelectionEngine() {
    ResetDistributorTables();
    m_nMarket = 0;
    m_nManifoldLayout = 0;
    m_nEdition = 0;
}

double CSelectionEngine::GetHumidityRatioGain() const {
    return HumidityRatioGain(m_dInletTemp, m_dInletRH, m_dOutletTemp, m_dOutletRH);
}
