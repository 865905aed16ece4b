// The application: start-up and end, the single document with its frame and
// view, the file commands, the recent-file list and the about box.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QPrinter;

namespace brumora {

class CBrumoraDoc;
class CBrumoraView;
class CMainFrame;

class CBrumoraApp : public QObject {
    Q_OBJECT
public:
    CBrumoraApp();
    ~CBrumoraApp() override;

    // Start-up: settings, the document with its frame and view, then the
    // command line (arguments after the program's name): no argument gives
    // a new document, a file name opens it.  False when start-up failed.
    bool InitInstance(const QStringList& arguments);
    // Shows the main window.
    void ShowMainWindow();
    int ExitInstance(int result);

    CMainFrame* Frame() const { return m_pMainWnd.get(); }
    CBrumoraDoc* Document() const { return m_pDocument.get(); }
    CBrumoraView* View() const { return m_pView; }

    // File commands (the dialogs' parts are in the On... handlers).  New,
    // Open and the end of the program first ask whether to save a modified
    // document (SaveModified).
    void OnFileNew();
    void OnFileOpen();
    bool OpenDocumentFile(const QString& path);
    // Save and Save As: true when the document was saved.
    bool OnFileSave();
    bool OnFileSaveAs();
    bool DoSave(const QString& path);
    // A modified document: asks whether to save it.  Sì saves it (Save
    // As when it has no file yet), No leaves it unsaved; true then, when
    // the command may go on.  False for Annulla, and when the save did not
    // happen: the document stays as it is.  An unmodified document: true
    // at once.
    bool SaveModified();
    void OnFilePrintSetup();
    void OnAppAbout();

    // Recent files, most recent first (at most four).
    QStringList RecentFiles() const { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);

    // Settings organisation and application name.
    static QString RegistryKey();

private:
    void LoadStdProfileSettings();
    void SaveStdProfileSettings() const;
    void RemoveFromRecentFileList(const QString& path);
    void UpdateFrameTitle();
    void ConnectCommands();

    std::unique_ptr<CBrumoraDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    CBrumoraView* m_pView = nullptr;  // owned by the frame
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_recentFiles;
};

}  // namespace brumora
