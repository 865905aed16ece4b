/*
 * Shows the workbench's message box and its Sì/No/Annulla question box. Each call first goes to a
 * replaceable hook kept in a function-local static. Without a hook and without a QApplication, the
 * text is written to stderr. Otherwise a modal QMessageBox is shown over the active window. An
 * empty caption becomes the program's name.
 */
#include "workbench/app/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

#include "workbench/app/commands.h"

namespace brumora {
namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
QuestionHook& AskHook() {
    static QuestionHook hook;
    return hook;
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    // Moving the stored hook out returns it to the caller, and assigning an empty hook restores
    // the real box.
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowMessage(const QString& text, const QString& caption) {
    const QString title = caption.isEmpty() ? AppName() : caption;
    if (Hook()) {
        Hook()(text, title);
        return;
    }
    // qobject_cast fails when only a QCoreApplication exists or there is none, so no widget is
    // created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QuestionHook SetQuestionHook(QuestionHook hook) {
    QuestionHook previous = std::move(AskHook());
    AskHook() = std::move(hook);
    return previous;
}

Answer AskYesNoCancel(const QString& text, const QString& caption) {
    const QString title = caption.isEmpty() ? AppName() : caption;
    if (AskHook()) return AskHook()(text, title);
    // Without a window system nobody can answer: nothing is done.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return Answer::Cancel;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // The standard buttons are relabelled in Italian. Annulla is also the escape button, and the
    // default branch maps any other result, such as the close box, to Cancel.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

}  // namespace brumora
