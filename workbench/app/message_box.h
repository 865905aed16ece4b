// Modal message boxes of the workbench (one OK button).  Tests replace the
// box with a recorder so that nothing waits for a click.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace brumora {

using MessageBoxHook = std::function<void(const QString& text, const QString& caption)>;

// Shows text in a modal box; an empty caption means the program's name.
void ShowMessage(const QString& text, const QString& caption = QString());

// Replaces the box (an empty hook restores it); returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace brumora

// The engine library looks this function up in the process to show its
// message boxes; the executable exports it.
extern "C" __attribute__((visibility("default"))) void QuorvelShowMessageBox(const char* utf8Text,
                                                                             const char* utf8Caption);
