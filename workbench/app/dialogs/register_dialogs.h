// The four selection dialogs opened from the toolbar.
#pragma once

namespace brumora {

class CMainFrame;

// Gives each dialog command of the frame its opener.
void RegisterDialogs(CMainFrame& frame);

}  // namespace brumora
