// The ultrasonic selection (not part of this build yet: it stores nothing).
#include "engine/core/engine.h"

void CSelectionEngine::CalcVibralune() { m_nError = 0; }
