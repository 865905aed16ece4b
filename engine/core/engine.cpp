#include "engine/core/engine.h"

CSelectionEngine::CSelectionEngine() {
    ResetDistributorTables();
    m_nMarket = 0;
    m_nManifoldLayout = 0;
    m_nEdition = 0;
}
