#include "engine/core/globals.h"

// Inlet-kit article codes of the catalogue, in pairs: standard kit, then the
// variant of market 1 (16 kit types).  Kits 9 to 14 have one code for every
// market.
const std::array<const char*, 32> kInletKitCodes = {"QKIN018001", "QKIN018101",   // kit 1
                                                    "QKIN022001", "QKIN022101",   // kit 2
                                                    "QKIN028001", "QKIN028101",   // kit 3
                                                    "QKIN035001", "QKIN035101",   // kit 4
                                                    "QKIN042001", "QKIN042101",   // kit 5
                                                    "QKIN054001", "QKIN054101",   // kit 6
                                                    "QKIN064001", "QKIN064101",   // kit 7
                                                    "QKIN076001", "QKIN076101",   // kit 8
                                                    "QKIN089001", "QKIN089001",   // kit 9
                                                    "QKIN108001", "QKIN108001",   // kit 10
                                                    "QKIN133001", "QKIN133001",   // kit 11
                                                    "QKIN159001", "QKIN159001",   // kit 12
                                                    "QKIN168001", "QKIN168001",   // kit 13
                                                    "QKIN219001", "QKIN219001",   // kit 14
                                                    "QKIN273001", "QKIN273101",   // kit 15
                                                    "QKIN323001", "QKIN323101"};  // kit 16
