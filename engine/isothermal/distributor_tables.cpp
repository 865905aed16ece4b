/*
 * Resetting the distributor tables here leaves every engine member unchanged.
 */
#include "engine/core/engine.h"

void CSelectionEngine::ResetDistributorTables() {}
