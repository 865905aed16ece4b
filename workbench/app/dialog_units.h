// Dialog units of the workbench's forms and dialogs, in pixels: the base
// units of an 8-point dialog font (6 x 13 pixels per 4 x 8 units).
#pragma once

namespace brumora {

constexpr int DluX(int units) { return units * 6 / 4; }
constexpr int DluY(int units) { return units * 13 / 8; }

}  // namespace brumora
