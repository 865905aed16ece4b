#include "workbench/app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace brumora {
namespace {

// The type of a file by its name alone: without MatchExtension the database
// reads the start of a file whose name matches no type.
QMimeType MimeTypeByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QString AskFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                    QFileDialog::AcceptMode mode) {
    // The dialog's model keeps a pointer to the provider until the dialog is
    // gone: declared first, the provider outlives it.
    CFileTypesByName types;
    // The folder alone at first: a file named at the start is selected at
    // once, and its type asked of Qt's own provider, which reads the file.
    const QFileInfo at(start);
    const bool file = !start.isEmpty() && !at.isDir();
    QFileDialog dialog(parent, caption, file ? at.absolutePath() : start, filter);
    dialog.setIconProvider(&types);
    if (file) dialog.selectFile(at.fileName());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace

QIcon CFileTypesByName::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType mime = MimeTypeByName(info);
    auto known = m_icons.constFind(mime.name());
    if (known == m_icons.cend()) {
        known = m_icons.insert(mime.name(),
                               QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File))));
    }
    return *known;
}

QString CFileTypesByName::type(const QFileInfo& info) const {
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = MimeTypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
    return AskFileName(parent, caption, start, filter, QFileDialog::AcceptOpen);
}

QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    return AskFileName(parent, caption, suggested, filter, QFileDialog::AcceptSave);
}

}  // namespace brumora
