// The main window: menu, accelerators, toolbar and status bar built from
// the command tables, the recent-file entries of the File menu, and the
// toolbar commands that open the selection dialogs.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace brumora {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command (menu entry, toolbar button or accelerator);
    // nullptr for a command that the frame does not know.
    QAction* Action(int command) const;
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QMenu* Menu(int index) const;

    // Connects a command to its handler and enables it.  A command without a
    // handler stays disabled.
    void SetHandler(int command, std::function<void()> handler);

    // The recent files shown in the File menu, most recent first; choosing
    // one calls the handler with its path.
    void SetRecentFiles(const QStringList& paths);
    void SetRecentFileHandler(std::function<void(const QString&)> handler);

    // Opens the dialog of a selection command (32772, 32773, 32776, 32777):
    // the opener builds the dialog, runs it modally and destroys it.
    void SetDialogOpener(int command, std::function<void(QWidget* parent)> opener);

    // Status-bar indicator labels ("MA", "NUM", "BS").
    QList<QLabel*> Indicators() const { return m_indicators; }

    // Asked before the window closes (Esci, the window's close box): the
    // window stays open when it returns false.
    void SetCloseQuery(std::function<bool()> query);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RebuildRecentFiles();

    QToolBar* m_wndToolBar = nullptr;
    QList<QLabel*> m_indicators;
    std::map<int, QAction*> m_actions;
    QList<QMenu*> m_menus;
    QMenu* m_fileMenu = nullptr;
    QList<QAction*> m_recentActions;
    QStringList m_recentFiles;
    std::function<void(const QString&)> m_recentHandler;
    std::function<bool()> m_closeQuery;
};

}  // namespace brumora
