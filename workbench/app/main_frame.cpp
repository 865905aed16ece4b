/*
 * Builds the main window from the command tables. One action is made per command first; the menus,
 * toolbar and status bar then reuse those actions, so a command has one shared action wherever it
 * appears. Each action starts disabled until SetHandler or SetDialogOpener connects it. The File
 * menu holds a list of recent-file actions whose first entry is a placeholder that
 * RebuildRecentFiles rewrites in place. Closing asks the installed close query, and an event
 * filter on the toolbar buttons holds back tool tips for commands whose string has no tool-tip
 * part.
 */
#include "workbench/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "workbench/app/commands.h"
#include "workbench/app/toolbar_icons.h"

namespace brumora {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(ProgramIcon());
    // CreateActions must run first, because the builders below look up the actions made there by
    // command id.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::Menu(int index) const { return index >= 0 && index < m_menus.size() ? m_menus[index] : nullptr; }

void CMainFrame::CreateActions() {
    auto make = [this](int id) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("ID_%1").arg(id));
        a->setData(id);
        a->setStatusTip(StatusPrompt(id));
        a->setToolTip(ToolTipText(id));
        a->setEnabled(false);  // until a handler is connected
        m_actions[id] = a;
        return a;
    };
    // Menu entries are made first, so a command that also sits on the toolbar or has an
    // accelerator gets one action carrying the menu text. The recent-file entry is skipped because
    // CreateMenus makes its own placeholder for it, and entries without text are separators.
    for (const MenuDef& menu : MainMenu())
        for (const MenuEntry& e : menu.entries)
            if (e.text && e.id != ID_FILE_MRU_FILE1) make(e.id)->setText(QString::fromUtf8(e.text));
    for (int id : ToolbarButtons())
        if (id != ID_NONE && !m_actions.count(id)) make(id);
    // An accelerator whose command is in no menu or toolbar is added to the window itself, so its
    // shortcut still fires.
    for (const Accelerator& acc : Accelerators())
        if (!m_actions.count(acc.id)) {
            QAction* a = make(acc.id);
            addAction(a);  // accelerator only: no menu entry
        }
    // A second pass over all accelerators appends keys rather than replacing them, so a command
    // listed twice keeps both shortcuts.
    for (const Accelerator& acc : Accelerators()) {
        QAction* a = m_actions[acc.id];
        QList<QKeySequence> keys = a->shortcuts();
        keys.append(acc.key);
        a->setShortcuts(keys);
    }

    // The framework's own commands: exit and the two bar toggles.
    SetHandler(ID_APP_EXIT, [this] { close(); });
    // Both bars are visible at start, so both toggles start checked and enabled. They need no
    // SetHandler: CreateToolBar and CreateStatusBar connect them to their bars.
    QAction* toolbar = m_actions[ID_VIEW_TOOLBAR];
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    toolbar->setEnabled(true);
    QAction* status = m_actions[ID_VIEW_STATUS_BAR];
    status->setCheckable(true);
    status->setChecked(true);
    status->setEnabled(true);
}

void CMainFrame::CreateMenus() {
    for (const MenuDef& def : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.title));
        menu->setToolTipsVisible(false);
        m_menus.append(menu);
        for (const MenuEntry& e : def.entries) {
            if (!e.text) {
                menu->addSeparator();
                continue;
            }
            // Only this entry records m_fileMenu, which RebuildRecentFiles needs before it can do
            // anything.
            if (e.id == ID_FILE_MRU_FILE1) {
                m_fileMenu = menu;
                // The place of the recent files; shown disabled while the list
                // is empty.
                auto* placeholder = new QAction(QString::fromUtf8(e.text), this);
                placeholder->setObjectName(QStringLiteral("ID_%1").arg(ID_FILE_MRU_FILE1));
                placeholder->setData(int(ID_FILE_MRU_FILE1));
                placeholder->setStatusTip(StatusPrompt(ID_FILE_MRU_FILE1));
                placeholder->setEnabled(false);
                menu->addAction(placeholder);
                m_recentActions.append(placeholder);
                continue;
            }
            menu->addAction(m_actions[e.id]);
        }
    }
}

void CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar_%1").arg(int(ID_VIEW_TOOLBAR)));
    m_wndToolBar->setWindowTitle(QStringLiteral("Standard"));
    m_wndToolBar->setIconSize(QSize(16, 15));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : ToolbarButtons()) {
        // ID_NONE in the button list marks a separator, not a command.
        if (id == ID_NONE) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* a = m_actions[id];
        a->setIcon(ToolbarIcon(id));
        a->setIconVisibleInMenu(false);  // the menus show texts only
        m_wndToolBar->addAction(a);
        // The button gets the event filter so that eventFilter can hold back empty tool tips.
        if (QWidget* button = m_wndToolBar->widgetForAction(a)) {
            button->setObjectName(QStringLiteral("button_%1").arg(id));
            button->installEventFilter(this);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    QAction* toggle = m_actions[ID_VIEW_TOOLBAR];
    // The toggle and the toolbar stay in step both ways: the action shows or hides the bar, and a
    // bar hidden by other means unchecks the action.
    connect(toggle, &QAction::triggered, m_wndToolBar, &QToolBar::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusbar_%1").arg(int(ID_VIEW_STATUS_BAR)));
    for (const char* text : StatusIndicators()) {
        // The lock states are not known to the window system here: the panes
        // keep their size and show their names greyed out.
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setObjectName(QStringLiteral("indicator_%1").arg(QString::fromLatin1(text)));
        pane->setAlignment(Qt::AlignCenter);
        // The width fits the caption "NUM" plus 12 pixels of margin, so the panes keep their size
        // whatever the lock state.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_indicators.append(pane);
    }
    // Whenever a status tip or timeout clears the message, the idle prompt is shown again, so the
    // bar does not stay blank.
    connect(bar, &QStatusBar::messageChanged, this, [bar](const QString& message) {
        if (message.isEmpty()) bar->showMessage(IdlePrompt());
    });
    bar->showMessage(IdlePrompt());
    QAction* toggle = m_actions[ID_VIEW_STATUS_BAR];
    connect(toggle, &QAction::triggered, bar, &QStatusBar::setVisible);
}

void CMainFrame::SetHandler(int command, std::function<void()> handler) {
    QAction* a = Action(command);
    if (!a) return;
    // The old handler is dropped first, so a second call replaces the handler instead of adding to
    // it, and a null handler leaves the command disabled.
    disconnect(a, &QAction::triggered, this, nullptr);
    a->setEnabled(bool(handler));
    if (handler) connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
}

void CMainFrame::SetDialogOpener(int command, std::function<void(QWidget*)> opener) {
    if (!opener) {
        SetHandler(command, nullptr);
        return;
    }
    SetHandler(command, [this, opener = std::move(opener)] { opener(this); });
}

void CMainFrame::SetRecentFileHandler(std::function<void(const QString&)> handler) {
    m_recentHandler = std::move(handler);
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    // Paths beyond kRecentFileCount are dropped.
    m_recentFiles = paths.mid(0, kRecentFileCount);
    RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles() {
    // Nothing can be rebuilt until CreateMenus has found the recent-file entry.
    if (!m_fileMenu || m_recentActions.isEmpty()) return;
    QAction* before = m_recentActions.first();
    // Everything after the first recent-file action up to the next separator
    // is rebuilt.
    for (int i = 1; i < m_recentActions.size(); ++i) {
        m_fileMenu->removeAction(m_recentActions[i]);
        m_recentActions[i]->deleteLater();
    }
    m_recentActions.resize(1);
    // With no files, the placeholder reverts to its disabled text and loses its old path's
    // handler.
    if (m_recentFiles.isEmpty()) {
        before->setText(QStringLiteral("Ultimo file usato"));
        before->setEnabled(false);
        disconnect(before, &QAction::triggered, this, nullptr);
        return;
    }
    const QList<QAction*> all = m_fileMenu->actions();
    const qsizetype pos = all.indexOf(before);
    // New entries go in before the action that followed the placeholder, or at the menu's end when
    // it was last. For example, with three paths the placeholder becomes "&1 path", and the
    // entries "&2" and "&3" with ids ID_FILE_MRU_FILE1+1 and +2 are inserted in order right after
    // it.
    QAction* next = pos + 1 < all.size() ? all[pos + 1] : nullptr;
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        QAction* a = i == 0 ? before : new QAction(this);
        const QString path = m_recentFiles[i];
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        a->setObjectName(QStringLiteral("ID_%1").arg(ID_FILE_MRU_FILE1 + i));
        a->setData(ID_FILE_MRU_FILE1 + i);
        a->setStatusTip(StatusPrompt(ID_FILE_MRU_FILE1 + i));
        a->setEnabled(true);
        // The placeholder is reused from one rebuild to the next, so its previous connection is
        // cut before the new path is bound.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, [this, path] {
            if (m_recentHandler) m_recentHandler(path);
        });
        if (i > 0) {
            m_fileMenu->insertAction(next, a);
            m_recentActions.append(a);
        }
    }
}

void CMainFrame::SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A close query that answers false keeps the window open; without a query the window always
    // closes.
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A toolbar button shows a tool tip only when its command's string has
    // a tool-tip part.
    if (event->type() == QEvent::ToolTip) {
        if (auto* button = qobject_cast<QToolButton*>(watched)) {
            QAction* a = button->defaultAction();
            // Returning true consumes the tool-tip event, so no tip appears for a command whose
            // ToolTipText is empty.
            if (a && ToolTipText(a->data().toInt()).isEmpty()) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace brumora
