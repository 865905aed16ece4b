#include "workbench/app/dialogs/register_dialogs.h"

#include "workbench/app/commands.h"
#include "workbench/app/main_frame.h"

namespace brumora {

void RegisterDialogs(CMainFrame& frame) {
    // One line per dialog:
    //   frame.SetDialogOpener(ID_DLG_..., [](QWidget* parent) { ... });
    (void)frame;
}

}  // namespace brumora
