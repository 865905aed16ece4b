// The file dialogs of Open and Save As.  Where the platform offers no
// dialog of its own, Qt's dialog lists the folder; it names each file's type
// and icon from the file's name alone and never opens a listed file: some
// files block the first read for good (/proc/kmsg, a file of a mount whose
// server hangs), and a read in the listing would freeze the window with it.
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>

class QWidget;

namespace brumora {

// Types and icons of files by their names: a name that says nothing gives
// the type of unknown data and the plain file icon.  Folders and drives get
// the style's icons; whatever is not a file (a folder, a device, a link to
// nothing) gets the type Qt's own provider gives it, which reads nothing.
// The icon theme is asked once per type, when the first file of the type is
// listed; a dialog lists with a provider of its own.
class CFileTypesByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    // The icon of each type met so far, by the type's MIME name.  Qt 6.4
    // looks a name that the theme lacks up again at each call, in every size
    // folder of each theme folder that has no icon cache: once per file, that
    // froze the window for minutes in a folder of thousands of files.
    // QFileSystemModel asks for icons and types from its own thread only
    // (its gathering thread hands it the files' information and never calls
    // the provider), so the cache needs no lock.
    mutable QHash<QString, QIcon> m_icons;
};

// The name of an existing file to open, chosen from the folder start (the
// current one when empty); empty when the dialog is cancelled.
QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

// The name to save under, the file suggested (or a folder to start in);
// empty when the dialog is cancelled.  A file that exists is replaced only
// once the user agrees.
QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);

}  // namespace brumora
