/*
 * Binds each dialog command of the main frame to an opener that builds its dialog over the given
 * parent and runs it modally. The dialog object lives only for that call, so each command opens a
 * fresh dialog with fresh state.
 */
#include "workbench/app/dialogs/register_dialogs.h"

#include "workbench/app/commands.h"
#include "workbench/app/dialogs/dlg_caldaxion.h"
#include "workbench/app/dialogs/dlg_qven.h"
#include "workbench/app/dialogs/dlg_rivalume.h"
#include "workbench/app/dialogs/dlg_vibralune.h"
#include "workbench/app/main_frame.h"

namespace brumora {

void RegisterDialogs(CMainFrame& frame) {
    // One line per dialog:
    //   frame.SetDialogOpener(ID_DLG_..., [](QWidget* parent) { ... });
    frame.SetDialogOpener(ID_DLG_CALDAXION, [](QWidget* parent) { CCaldaxionDlg(parent).DoModal(); });
    frame.SetDialogOpener(ID_DLG_RIVALUME, [](QWidget* parent) { CDlgRivalume(parent).DoModal(); });
    frame.SetDialogOpener(ID_DLG_VIBRALUNE, [](QWidget* parent) { CVibraluneDlg(parent).DoModal(); });
    // This dialog is run through exec() instead of DoModal.
    frame.SetDialogOpener(ID_DLG_QVEN, [](QWidget* parent) { CDlgQVEN(parent).exec(); });
    (void)frame;
}

}  // namespace brumora
