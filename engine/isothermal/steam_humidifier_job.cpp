// The steam humidifier selection (not part of this build yet: it stores no
// solutions).
#include "engine/core/engine.h"

void CSelectionEngine::CalcIsotherm() { m_nError = 0; }
