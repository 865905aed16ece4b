// Captions of the form view's grids.
#pragma once

#include <QString>

namespace brumora {

constexpr int kInputRows = 30;
constexpr int kResultRows = 400;

// Caption of input row 1..30 (empty for the rows without one).
QString InputCaption(int row);
// Caption of result row 1..400 (empty for the rows without one).
QString ResultCaption(int row);

}  // namespace brumora
