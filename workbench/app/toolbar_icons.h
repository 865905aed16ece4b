// Toolbar images of the main frame, drawn at run time (16 x 15 pixels).
#pragma once

#include <QIcon>

namespace brumora {

// Image of a toolbar command; a null icon for a command without one.
QIcon ToolbarIcon(int command);
// The program icon (main window and about box).
QIcon ProgramIcon();

}  // namespace brumora
