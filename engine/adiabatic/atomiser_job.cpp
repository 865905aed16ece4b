#include "engine/core/engine.h"

void CSelectionEngine::CalcJobHum(JobHumRis&) {}
