#include "workbench/app/brumora_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <span>

#include "workbench/app/grid_wnd.h"
#include "workbench/gridkit/archive.h"

namespace brumora {

// Largest document file that Open reads; a document of the form is a few
// kilobytes.
constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;

CBrumoraDoc::CBrumoraDoc(QObject* parent) : QObject(parent), m_title(DefaultTitle()) {}

CBrumoraDoc::~CBrumoraDoc() {
    // The grid must not keep showing an object that goes away.
    if (m_pGridWnd && m_pGridWnd->GetParam() == m_pParam.get()) m_pGridWnd->SetParam(nullptr, false);
}

QString CBrumoraDoc::DefaultTitle() { return QStringLiteral("Senza nome"); }

bool CBrumoraDoc::OnNewDocument() {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.size() > kMaxDocumentBytes) {
        error = QStringLiteral("il file è troppo grande per essere un documento");
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    std::string reason;
    std::unique_ptr<gridkit::CGXGridParam> loaded = gridkit::ReadDocument(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
        reason);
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
    return true;
}

bool CBrumoraDoc::OnSaveDocument(const QString& path, QString& error) const {
    const std::vector<uint8_t> bytes = gridkit::WriteDocument(m_pParam.get());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace brumora
