// Result records of the rack job: the 400 values of one rack solution (the
// engine stores two per job), and the rack choice that the model selection
// hands on to the solutions.
#pragma once

#include <array>

#include "engine/core/slot_value.h"

// One rack solution ("Cheaper" or "Efficient"): numbers and code texts in
// the slot order of the rack result list; every other slot is empty.
struct RIVALUMERis {
    SlotArray<400> slot;
};

// Rack choice of one job, indexed by section i (0, 1):
// [0 + i] model index of the first winner, [2 + i] of the second winner
// (-1 when none); [4 + i], [6 + i] their capped nozzles; [8] kind of
// section 1's first winner, [9] kind of section 2's second winner;
// [10 + i], [12 + i] their orientations (2 upright, 1 turned).
using RackChoice = std::array<int, 14>;
