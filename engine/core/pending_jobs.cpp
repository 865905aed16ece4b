// Jobs whose selection algorithms are not part of this build yet: they check
// nothing and store no solutions.
#include "engine/core/engine.h"

void CSelectionEngine::CalcRivalume() { m_nError = 0; }
void CSelectionEngine::CalcVibralune() { m_nError = 0; }
void CSelectionEngine::CalcIsotherm() { m_nError = 0; }
