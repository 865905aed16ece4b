// Result record of the rack job: the 400 values of one rack solution.
#pragma once

#include "engine/core/slot_value.h"

struct RIVALUMERis {
    SlotArray<400> slot;
};
