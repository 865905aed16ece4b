// Command numbers of the Brumora workbench and the tables built from them:
// status-bar prompts, menu, toolbar and accelerators.  The frame builds its
// actions from these tables, and the tests read the same tables back from
// the widgets.
#pragma once

#include <QKeySequence>
#include <QString>

#include <span>

namespace brumora {

// Command numbers (the framework's standard ones and the program's own).
enum Command : int {
    ID_NONE = 0,  // separator in the tables below
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,  // up to 57631
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_CALCOLA = 32771,        // compute the atomising system from the form
    ID_DLG_QVEN = 32772,       // steam distributor dialog
    ID_DLG_CALDAXION = 32773,  // steam humidifier dialog
    ID_DLG_RIVALUME = 32776,   // rack dialog
    ID_DLG_VIBRALUNE = 32777,  // ultrasonic dialog
};

constexpr int kRecentFileCount = 4;
constexpr int kIdleStringId = 57345;

// The program's name (string 57344) and the idle prompt of the status bar.
QString AppName();
QString IdlePrompt();

// Prompt string of a command: "status prompt\ntool tip"; empty when the
// command has no string.
QString CommandString(int id);
// The part before the first "\n" (status prompt) and the part after it
// (tool tip; empty when there is no "\n").
QString StatusPrompt(int id);
QString ToolTipText(int id);

struct MenuEntry {
    const char* text;  // nullptr = separator
    int id;
};
struct MenuDef {
    const char* title;
    std::span<const MenuEntry> entries;
};
std::span<const MenuDef> MainMenu();

// Toolbar buttons from left to right; ID_NONE marks a separator.
std::span<const int> ToolbarButtons();

struct Accelerator {
    QKeySequence key;
    int id;
};
// Every accelerator of the main frame.
std::span<const Accelerator> Accelerators();

// Status-bar indicators after the message pane.
std::span<const char* const> StatusIndicators();

}  // namespace brumora
