// Result records of the ultrasonic selection.
#pragma once

#include <vector>

#include "engine/core/records.h"

// One row group of equal ultrasonic units with its parts, dimensions and
// prices.
struct VibraluneCombination {
};

// One ultrasonic result: its rows plus result-wide values.
struct resultVibralune {
    std::vector<VibraluneCombination> rows;
};
