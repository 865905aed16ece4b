#include "workbench/app/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "workbench/app/commands.h"

namespace brumora {
namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace brumora
