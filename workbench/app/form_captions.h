// Captions of the form view's grids.
#pragma once

#include <QString>

#include "quorvel.h"

namespace brumora {

// The grids show the atomiser job's records, a row per field.
constexpr int kInputRows = QUORVEL_JOBHUM_INPUT_SIZE;
constexpr int kResultRows = QUORVEL_JOBHUM_RESULT_SIZE;

// Caption of input row 1..kInputRows (empty for the rows without one).
QString InputCaption(int row);
// Caption of result row 1..kResultRows (empty for the rows without one).
QString ResultCaption(int row);

}  // namespace brumora
