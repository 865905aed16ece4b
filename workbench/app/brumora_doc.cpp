#include "workbench/app/brumora_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

#include <new>
#include <span>

#include "platform/system.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/gridkit/archive.h"

namespace brumora {

// Largest document file that Open reads; a document of the form is a few
// kilobytes.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024 * 1024;

namespace {

// Why a file cannot be read or written, in the workbench's language (the
// system's own texts follow the system's language).

// Why path, when it exists, is no document: a folder, or anything else that
// is not a regular file (links followed); empty when path is a regular file
// or does not exist.
QString NotRegularReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return {};
    if (info.isDir()) return QStringLiteral("il percorso indica una cartella");
    return QStringLiteral("il percorso non indica un file ordinario (è un dispositivo, una FIFO o un socket)");
}

QString OpenReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("il file non esiste");
    if (const QString why = NotRegularReason(path); !why.isEmpty()) return why;
    if (!info.isReadable()) return QStringLiteral("accesso negato");
    return QStringLiteral("il file non si può aprire");
}

QString CreateReason(const QString& path) {
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (info.isDir()) return QStringLiteral("il percorso indica una cartella");
    if (!folder.isDir()) return QStringLiteral("la cartella non esiste");
    if (!folder.isWritable() || (info.exists() && !info.isWritable())) return QStringLiteral("accesso negato");
    return QStringLiteral("il file non si può creare");
}

// Gives the open file fd the owner and group of the file old, else its
// group alone; false when neither may be set.
bool TakeOwnerAndGroup(int fd, const QFileInfo& old) {
    return ::fchown(fd, old.ownerId(), old.groupId()) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.groupId()) == 0;
}

}  // namespace

CBrumoraDoc::CBrumoraDoc(QObject* parent) : QObject(parent), m_title(DefaultTitle()) {}

CBrumoraDoc::~CBrumoraDoc() {
    // The grid must not keep showing an object that goes away.
    if (m_pGridWnd && m_pGridWnd->GetParam() == m_pParam.get()) m_pGridWnd->SetParam(nullptr, false);
}

QString CBrumoraDoc::DefaultTitle() { return QStringLiteral("Senza nome"); }

bool CBrumoraDoc::OnNewDocument() {
    m_bModified = false;
    m_path.clear();
    m_title = DefaultTitle();
    emit titleChanged(m_title);
    return true;
}

void CBrumoraDoc::SetPathName(const QString& path) {
    m_path = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
    emit titleChanged(m_title);
}

bool CBrumoraDoc::OnOpenDocument(const QString& path, QString& error) {
    // Only a regular file is a document: a device or a FIFO is neither read
    // nor waited for, and no more than the limit and one byte is read.
    std::string bytes;
    switch (platform::ReadRegularFile(QFile::encodeName(path).constData(), kMaxDocumentBytes, bytes)) {
    case platform::FileReadResult::kRead: break;
    case platform::FileReadResult::kCannotOpen:
    case platform::FileReadResult::kNotRegular: error = OpenReason(path); return false;
    case platform::FileReadResult::kTooLarge:
        error = QStringLiteral("il file è troppo grande per essere un documento");
        return false;
    case platform::FileReadResult::kReadError: error = QStringLiteral("errore di lettura del file"); return false;
    }
    std::string reason;
    std::unique_ptr<gridkit::CGXGridParam> loaded = gridkit::ReadDocument(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), reason);
    if (!loaded) {
        error = QString::fromStdString(reason);
        return false;
    }
    // The whole file was read: the new object takes the place of the old one.
    std::unique_ptr<gridkit::CGXGridParam> previous = std::move(m_pParam);
    m_pParam = std::move(loaded);
    if (m_pGridWnd) {
        m_pGridWnd->SetParam(m_pParam.get(), false);
        m_pGridWnd->Initialize();
    }
    m_bModified = false;
    return true;
}

bool CBrumoraDoc::OnSaveDocument(const QString& path, QString& error) {
    // Only a regular file is replaced: a folder, a device, a FIFO or a socket
    // keeps its place.  The file is written beside it and renamed over it,
    // so the path itself is never opened.
    if (const QString why = NotRegularReason(path); !why.isEmpty()) {
        error = why;
        return false;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = gridkit::WriteDocument(m_pParam.get());
    } catch (const gridkit::ArchiveError& e) {
        // A grid beyond what the file format can hold.
        error = QString::fromStdString(e.what());
        return false;
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("memoria insufficiente per scrivere il documento");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = CreateReason(path);
        return false;
    }
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        error = QStringLiteral("errore di scrittura del file");
        file.cancelWriting();
        return false;
    }
    // Meanwhile the path may have become something other than a regular file.
    if (const QString why = NotRegularReason(path); !why.isEmpty()) {
        file.cancelWriting();
        error = why;
        return false;
    }
    // The replacement takes the owner and group of the file it replaces where
    // the saver may set them (root may, another user his own groups); else
    // it is the saver's, as any new file.  Before the permissions: a change
    // of owner may clear some of them.
    const QFileInfo existing(path);
    if (existing.exists()) TakeOwnerAndGroup(file.handle(), existing);
    // The replacement takes the permissions of the file it replaces exactly;
    // QSaveFile alone counts the saver's own rights among them, which adds
    // the owner's write bit to a read-only document that root saves over.
    const QFileDevice::Permissions saversOwn = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    if ((existing.exists() && !file.setPermissions(existing.permissions() & ~saversOwn)) || !file.commit()) {
        error = QStringLiteral("il file non si può sostituire");
        return false;
    }
    m_bModified = false;
    return true;
}

}  // namespace brumora
