// Modal message boxes of the workbench: a message with one OK button, and a
// question answered with Sì, No or Annulla.  Tests replace either box with a
// recorder so that nothing waits for a click.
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

enum class Answer { Yes, No, Cancel };
using QuestionHook = std::function<Answer(const QString& text, const QString& caption)>;

// Asks text in a modal box with the buttons "Sì", "No" and "Annulla" (Sì
// the default; Esc and the window's close box answer Annulla); an empty
// caption means the program's name.
Answer AskYesNoCancel(const QString& text, const QString& caption = QString());

// Replaces the question box (an empty hook restores it); returns the
// previous hook.
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace brumora

// The engine library looks this function up in the process to show its
// message boxes; the executable exports it.
extern "C" __attribute__((visibility("default"))) void QuorvelShowMessageBox(const char* utf8Text,
                                                                             const char* utf8Caption);
