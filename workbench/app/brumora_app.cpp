/*
 * The application object owns the single document and the main frame, and the view is created as
 * the frame's central widget. InitInstance loads the recent files, builds document, frame and
 * view, binds the frame's commands to the handlers here, then opens the first argument or starts a
 * new document. Each command that replaces or closes the document first passes through
 * SaveModified. A successful open or save records the path in the recent list, which is written to
 * QSettings under "Recent File List" as keys File1, File2 and so on whenever it changes and at
 * exit.
 */
#include "workbench/app/brumora_app.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>

#include "workbench/app/about_dlg.h"
#include "workbench/app/brumora_doc.h"
#include "workbench/app/brumora_view.h"
#include "workbench/app/commands.h"
#include "workbench/app/dialogs/register_dialogs.h"
#include "workbench/app/file_dialogs.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"
#include "workbench/app/message_box.h"

namespace brumora {
namespace {

const QString kRecentSection = QStringLiteral("Recent File List");
const QString kFileFilter = QStringLiteral("Tutti i file (*)");

// An empty path never matches, so an unsaved document is never taken for a file. Canonical paths
// resolve links and are empty for a missing file; only when both files exist are they compared,
// else the absolute paths are.
bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

CBrumoraApp::CBrumoraApp() = default;

CBrumoraApp::~CBrumoraApp() {
    // The frame (and the view in it) goes before the document.
    m_pView = nullptr;
    m_pMainWnd.reset();
    m_pDocument.reset();
}

QString CBrumoraApp::RegistryKey() { return QStringLiteral("Local AppWizard-Generated Applications"); }

bool CBrumoraApp::InitInstance(const QStringList& arguments) {
    LoadStdProfileSettings();

    m_pDocument = std::make_unique<CBrumoraDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>();
    m_pView = new CBrumoraView(m_pDocument.get(), m_pMainWnd.get());
    m_pMainWnd->setCentralWidget(m_pView);
    // The document emits titleChanged on New and on each SetPathName, so the frame's title follows
    // it.
    connect(m_pDocument.get(), &CBrumoraDoc::titleChanged, this, [this] { UpdateFrameTitle(); });
    ConnectCommands();
    RegisterDialogs(*m_pMainWnd);
    m_pMainWnd->SetRecentFiles(m_recentFiles);

    // The frame starts as large as the screen allows; the view shrinks it to
    // the form (widened so that both columns of the input grid show).
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_pMainWnd->resize(screen->availableGeometry().size());

    // A new document always counts as success; a file that cannot be opened makes start-up report
    // failure, though the title is still set.
    bool ok;
    if (arguments.isEmpty()) {
        OnFileNew();
        ok = true;
    } else {
        ok = OpenDocumentFile(arguments.first());
    }
    UpdateFrameTitle();
    return ok;
}

void CBrumoraApp::ShowMainWindow() {
    if (!m_pMainWnd) return;
    m_pMainWnd->show();
    m_pMainWnd->raise();
}

int CBrumoraApp::ExitInstance(int result) {
    SaveStdProfileSettings();
    return result;
}

void CBrumoraApp::ConnectCommands() {
    CMainFrame* f = m_pMainWnd.get();
    f->SetHandler(ID_FILE_NEW, [this] { OnFileNew(); });
    f->SetHandler(ID_FILE_OPEN, [this] { OnFileOpen(); });
    f->SetHandler(ID_FILE_SAVE, [this] { OnFileSave(); });
    f->SetHandler(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    f->SetHandler(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    f->SetHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
    f->SetHandler(ID_CALCOLA, [this] { m_pView->OnCompute(); });
    // One printer is made on first use and shared by Print, Preview and Print Setup, so the
    // choices made in setup carry over to printing.
    f->SetHandler(ID_FILE_PRINT, [this] {
        if (!m_printer) m_printer = std::make_unique<QPrinter>();
        m_pView->OnFilePrint(*m_printer);
    });
    f->SetHandler(ID_FILE_PRINT_PREVIEW, [this] {
        if (!m_printer) m_printer = std::make_unique<QPrinter>();
        m_pView->OnFilePrintPreview(*m_printer);
    });
    // A failed open from this menu drops the entry from the list inside OpenDocumentFile.
    f->SetRecentFileHandler([this](const QString& path) { OpenDocumentFile(path); });
    // The frame closes only when SaveModified returns true.
    f->SetCloseQuery([this] { return SaveModified(); });
}

void CBrumoraApp::UpdateFrameTitle() {
    if (m_pMainWnd && m_pDocument)
        m_pMainWnd->setWindowTitle(QStringLiteral("%1 - %2").arg(m_pDocument->GetTitle(), AppName()));
}

bool CBrumoraApp::SaveModified() {
    // What is being typed counts as typed.
    if (m_pView && m_pView->InputGrid()) m_pView->InputGrid()->TransferCurrentCell();
    if (!m_pDocument->IsModified()) return true;
    // Yes returns the result of the save, so a cancelled Save As or a failed write stops the
    // command that asked.
    switch (AskYesNoCancel(QStringLiteral("Salvare le modifiche apportate a %1?").arg(m_pDocument->GetTitle()))) {
    case Answer::Yes: return OnFileSave();
    case Answer::No: return true;
    case Answer::Cancel: break;
    }
    return false;
}

void CBrumoraApp::OnFileNew() {
    if (!SaveModified()) return;
    m_pDocument->OnNewDocument();
    // A document of another shape may have been open.
    m_pView->RestoreInputGrid();
    m_pView->OnInitialUpdate();
}

void CBrumoraApp::OnFileOpen() {
    // The start folder is offered only when the document has a file; otherwise the dialog chooses
    // its own.
    const QString start = QFileInfo(m_pDocument->GetPathName()).absolutePath();
    const QString path = AskFileToOpen(m_pMainWnd.get(), QStringLiteral("Apri"),
                                       m_pDocument->GetPathName().isEmpty() ? QString() : start, kFileFilter);
    if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CBrumoraApp::OpenDocumentFile(const QString& path) {
    // The document that is already open is not read again.
    if (SameFile(path, m_pDocument->GetPathName())) return true;
    if (!SaveModified()) return false;
    QString error;
    if (!m_pDocument->OnOpenDocument(path, error)) {
        ShowMessage(
            QStringLiteral("Impossibile aprire il documento \"%1\".\n%2").arg(QDir::toNativeSeparators(path), error));
        // The removal matches only the exact absolute path, unlike AddToRecentFileList, which also
        // matches through SameFile.
        RemoveFromRecentFileList(path);
        return false;
    }
    // The path is taken and recorded only after the document has read the file.
    m_pDocument->SetPathName(path);
    AddToRecentFileList(m_pDocument->GetPathName());
    m_pView->OnInitialUpdate();
    return true;
}

bool CBrumoraApp::OnFileSave() {
    if (m_pDocument->GetPathName().isEmpty()) return OnFileSaveAs();
    return DoSave(m_pDocument->GetPathName());
}

bool CBrumoraApp::OnFileSaveAs() {
    const QString suggested =
        m_pDocument->GetPathName().isEmpty() ? m_pDocument->GetTitle() : m_pDocument->GetPathName();
    const QString path = AskFileToSave(m_pMainWnd.get(), QStringLiteral("Salva con nome"), suggested, kFileFilter);
    // An empty path means the dialog was cancelled, and then false is returned.
    return !path.isEmpty() && DoSave(path);
}

bool CBrumoraApp::DoSave(const QString& path) {
    // Save reaches here without SaveModified, so the cell being edited is committed here too
    // before writing.
    if (m_pView && m_pView->InputGrid()) m_pView->InputGrid()->TransferCurrentCell();
    QString error;
    if (!m_pDocument->OnSaveDocument(path, error)) {
        ShowMessage(
            QStringLiteral("Impossibile salvare il documento \"%1\".\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_pDocument->SetPathName(path);
    AddToRecentFileList(m_pDocument->GetPathName());
    return true;
}

void CBrumoraApp::OnFilePrintSetup() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(m_printer.get(), m_pMainWnd.get());
    dialog.setWindowTitle(QStringLiteral("Imposta stampante"));
    dialog.exec();
}

void CBrumoraApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainWnd.get());
    dialog.exec();
}

void CBrumoraApp::AddToRecentFileList(const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    // Walking backwards keeps removeAt from shifting entries not yet checked. Example: with A, B,
    // C, D listed, saving C gives C, A, B, D; then opening E gives E, C, A, B.
    for (qsizetype i = m_recentFiles.size() - 1; i >= 0; --i)
        if (SameFile(m_recentFiles[i], abs) || m_recentFiles[i] == abs) m_recentFiles.removeAt(i);
    m_recentFiles.prepend(abs);
    while (m_recentFiles.size() > kRecentFileCount) m_recentFiles.removeLast();
    if (m_pMainWnd) m_pMainWnd->SetRecentFiles(m_recentFiles);
    SaveStdProfileSettings();
}

void CBrumoraApp::RemoveFromRecentFileList(const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (m_recentFiles.removeAll(abs) == 0) return;
    if (m_pMainWnd) m_pMainWnd->SetRecentFiles(m_recentFiles);
    SaveStdProfileSettings();
}

void CBrumoraApp::LoadStdProfileSettings() {
    QSettings settings(RegistryKey(), AppName());
    settings.beginGroup(kRecentSection);
    m_recentFiles.clear();
    // Empty and repeated values are skipped; stored paths are not checked for existence.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty() && !m_recentFiles.contains(path)) m_recentFiles.append(path);
    }
}

void CBrumoraApp::SaveStdProfileSettings() const {
    QSettings settings(RegistryKey(), AppName());
    settings.beginGroup(kRecentSection);
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Keys past the list's length are removed, so a shorter list leaves no stale entries
        // behind.
        if (i <= m_recentFiles.size()) settings.setValue(key, m_recentFiles[i - 1]);
        else settings.remove(key);
    }
}

}  // namespace brumora
