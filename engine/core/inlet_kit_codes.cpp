#include "engine/core/globals.h"

// Inlet-kit article codes of the catalogue, in pairs: standard kit, then the
// variant with the alternative inlet (16 kit types).
const std::array<const char*, 32> kInletKitCodes = {
    "QKIN018001", "QKIN018101", "QKIN022001", "QKIN022101",
    "QKIN028001", "QKIN028101", "QKIN035001", "QKIN035101",
    "QKIN042001", "QKIN042101", "QKIN054001", "QKIN054101",
    "QKIN064001", "QKIN064101", "QKIN076001", "QKIN076101",
    "QKIN089001", "QKIN089101", "QKIN108001", "QKIN108101",
    "QKIN133001", "QKIN133101", "QKIN159001", "QKIN159101",
    "QKIN168001", "QKIN168101", "QKIN219001", "QKIN219101",
    "QKIN273001", "QKIN273101", "QKIN323001", "QKIN323101"};
