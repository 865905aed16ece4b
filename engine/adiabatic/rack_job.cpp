// The rack job (not part of this build yet: it stores no solutions).
#include "engine/core/engine.h"

void CSelectionEngine::CalcRivalume() { m_nError = 0; }
