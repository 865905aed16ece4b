// The main frame: toolbar, menus, accelerators, status bar, title, recent
// files and the about box.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "test_support.h"
#include "workbench/app/about_dlg.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/commands.h"
#include "workbench/app/main_frame.h"

using namespace brumora;

// Checks the main window that CBrumoraApp builds: each test function gets a freshly initialised
// application whose stored settings were wiped first, so every test starts with no recent files
// and both bars shown. Toolbar and menu checks are table driven: the _data functions list the
// expected position, command id, text and enabled state, and the test looks the action up by
// position and compares it, with the command id read from the action's data. Status prompts and
// tool tips are checked against StatusPrompt and ToolTipText, so the per-command strings and the
// actions have to agree.
class TestMainFrame : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    // Owns the application under test; recreated in init and destroyed in cleanup, so nothing
    // leaks from one test function to the next.
    std::unique_ptr<CBrumoraApp> m_app;
    CMainFrame* frame() { return m_app->Frame(); }

private slots:
    void initTestCase() { test::PrepareEnvironment(m_settings); }
    void init() {
        // Clears the stored settings before the application reads them, which is why the
        // recent-file list starts empty and File shows its disabled placeholder.
        QSettings(CBrumoraApp::RegistryKey(), AppName()).clear();
        m_app = std::make_unique<CBrumoraApp>();
        QVERIFY(m_app->InitInstance({}));
    }
    void cleanup() { m_app.reset(); }

    void toolbar_data();
    void toolbar();
    void toolbarGroups();
    void menu_data();
    void menu();
    void accelerators();
    void statusBarAndTitle();
    void barToggles();
    void recentFilesKeepFour();
    void aboutBox();
};

void TestMainFrame::toolbar_data() {
    // Positions 3 and 5 are separators, so the compute button is at 4 and the about button at 6.
    QTest::addColumn<int>("position");  // index among the toolbar's actions, separators included
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("new") << 0 << 57600 << "Crea un nuovo documento"
                         << "Nuovo" << true;
    QTest::newRow("open") << 1 << 57601 << "Apre un documento esistente"
                          << "Apri" << true;
    QTest::newRow("save") << 2 << 57603 << "Salva il documento attivo"
                          << "Salva" << true;
    // An empty tool tip still checks that ToolTipText(id) is empty, but skips the action's own
    // tool tip.
    QTest::newRow("compute") << 4 << 32771 << "Calcola sistema BRUMORA"
                             << "" << true;
    // Null strings skip both string checks; toolbarGroups checks instead that this id's tool tip
    // is not empty.
    QTest::newRow("about") << 6 << 57664 << QString() << QString() << true;
    // The dialog buttons have no string; each opens its selection dialog.
    QTest::newRow("distributor") << 7 << 32772 << ""
                                 << "" << true;
    QTest::newRow("steam") << 8 << 32773 << ""
                           << "" << true;
    QTest::newRow("rack") << 9 << 32776 << ""
                          << "" << true;
    QTest::newRow("ultrasonic") << 10 << 32777 << ""
                                << "" << true;
}

void TestMainFrame::toolbar() {
    QFETCH(int, position);
    QFETCH(int, id);
    QFETCH(QString, statusTip);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);
    const QList<QAction*> actions = frame()->ToolBar()->actions();
    QCOMPARE(actions.size(), 11);
    QAction* a = actions[position];
    QVERIFY(!a->isSeparator());
    QCOMPARE(a->data().toInt(), id);
    // A null status tip in the table means no check; an empty one demands an empty status tip.
    if (!statusTip.isNull()) QCOMPARE(a->statusTip(), statusTip);
    if (!toolTip.isNull()) {
        QCOMPARE(ToolTipText(id), toolTip);
        if (!toolTip.isEmpty()) QCOMPARE(a->toolTip(), toolTip);
    }
    QCOMPARE(a->isEnabled(), enabled);
    QVERIFY(!a->icon().isNull());
    // The toolbar's icon size is checked in every row although it does not depend on the row.
    QCOMPARE(frame()->ToolBar()->iconSize(), QSize(16, 15));
}

void TestMainFrame::toolbarGroups() {
    const QList<QAction*> actions = frame()->ToolBar()->actions();
    QList<int> layout;
    for (QAction* a : actions) layout.append(a->isSeparator() ? 0 : a->data().toInt());
    // Zero stands for a separator, so this list encodes both the order of the commands and where
    // the groups split.
    const QList<int> expected = {57600, 57601, 57603, 0, 32771, 0, 57664, 32772, 32773, 32776, 32777};
    QCOMPARE(layout, expected);
    QVERIFY(frame()->ToolBar()->isMovable());
    QCOMPARE(frame()->toolBarArea(frame()->ToolBar()), Qt::TopToolBarArea);
    // The about button's string is the framework's own (with a tool tip).
    QVERIFY(!ToolTipText(57664).isEmpty());
}

void TestMainFrame::menu_data() {
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");  // empty: separator
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("enabled");
    // Names each row "menu.entry", for example "0.9" for the recent-file placeholder, so a failure
    // points to the entry.
    auto row = [](int m, int e, const char* text, int id, bool enabled) {
        QTest::addRow("%d.%d", m, e) << m << e << QString::fromUtf8(text) << id << enabled;
    };
    row(0, 0, "&Nuovo\tCtrl+N", 57600, true);
    row(0, 1, "&Apri...\tCtrl+A", 57601, true);
    row(0, 2, "&Salva\tCtrl+S", 57603, true);
    row(0, 3, "Sa&lva con nome...", 57604, true);
    row(0, 4, "", 0, true);
    row(0, 5, "Stam&pa...\tCtrl+P", 57607, true);
    row(0, 6, "Antepri&ma di stampa", 57609, true);
    row(0, 7, "Imposta s&tampante...", 57606, true);
    row(0, 8, "", 0, true);
    // With no recent files this single disabled entry holds the place where the recent files
    // appear.
    row(0, 9, "Ultimo file usato", 57616, false);
    row(0, 10, "", 0, true);
    row(0, 11, "&Esci", 57665, true);
    row(1, 0, "&Annulla\tCtrl+Z", 57643, false);
    row(1, 1, "", 0, true);
    row(1, 2, "Tag&lia\tCtrl+X", 57635, false);
    row(1, 3, "&Copia\tCtrl+C", 57634, false);
    row(1, 4, "&Incolla\tCtrl+V", 57637, false);
    row(2, 0, "Barra degli st&rumenti", 59392, true);
    row(2, 1, "Barra di st&ato", 59393, true);
    row(3, 0, "Infor&mazioni su Brumora...", 57664, true);
}

void TestMainFrame::menu() {
    QFETCH(int, menu);
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(int, id);
    QFETCH(bool, enabled);
    const QStringList titles = {"&File", "&Modifica", "&Visualizza", "&?"};
    QList<QAction*> top = frame()->menuBar()->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[menu]->text(), titles[menu]);
    const QList<QAction*> entries = top[menu]->menu()->actions();
    // Entry counts of File, Modifica, Visualizza and ? in that order; File's 12 assumes the empty
    // recent list left by init.
    const int sizes[] = {12, 5, 2, 1};
    QCOMPARE(entries.size(), sizes[menu]);
    QAction* a = entries[entry];
    if (text.isEmpty()) {
        QVERIFY(a->isSeparator());
        return;
    }
    QCOMPARE(a->text(), text);
    QCOMPARE(a->data().toInt(), id);
    QCOMPARE(a->isEnabled(), enabled);
    // Status prompt: the part of the command's string before "\n".
    QCOMPARE(a->statusTip(), StatusPrompt(id));
    // Guards that only the part before the newline reached the status tip.
    QVERIFY(!a->statusTip().contains(QLatin1Char('\n')));
}

void TestMainFrame::accelerators() {
    // Returns the id of the one frame action bound to the key, 0 when no action has it and -1 as
    // soon as a second one does, so a duplicate binding fails the comparison.
    auto owner = [this](const QKeySequence& key) -> int {
        int found = 0;
        for (QAction* a : frame()->findChildren<QAction*>())
            if (a->shortcuts().contains(key)) {
                if (found) return -1;  // two actions on one key
                found = a->data().toInt();
            }
        return found;
    };
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_N)), 57600);
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_O)), 57601);
    // Open answers Ctrl+O, so Ctrl+A must stay unbound despite the menu text.
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_A)), 0);  // only the menu label says Ctrl+A
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_S)), 57603);
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_P)), 57607);
    QCOMPARE(owner(QKeySequence(Qt::ALT | Qt::Key_Backspace)), 57643);
    QCOMPARE(owner(QKeySequence(Qt::SHIFT | Qt::Key_Delete)), 57635);
    QCOMPARE(owner(QKeySequence(Qt::CTRL | Qt::Key_Insert)), 57634);
    QCOMPARE(owner(QKeySequence(Qt::SHIFT | Qt::Key_Insert)), 57637);
    QCOMPARE(owner(QKeySequence(Qt::Key_F6)), 57680);
    QCOMPARE(owner(QKeySequence(Qt::SHIFT | Qt::Key_F6)), 57681);
    // Commands that nobody handles are disabled, accelerators included.
    QVERIFY(!frame()->Action(57680)->isEnabled());
    // The compute and dialog commands have no accelerator.
    for (int id : {32771, 32772, 32773, 32776, 32777}) QVERIFY(frame()->Action(id)->shortcuts().isEmpty());
}

void TestMainFrame::statusBarAndTitle() {
    QStringList panes;
    for (QLabel* l : frame()->Indicators()) panes << l->text();
    QCOMPARE(panes, QStringList({"MA", "NUM", "BS"}));
    QCOMPARE(frame()->statusBar()->currentMessage(), QStringLiteral("Pronto"));
    frame()->statusBar()->showMessage(QStringLiteral("Crea un nuovo documento"));
    // Clearing a temporary message must bring the idle text back, not leave the bar blank.
    frame()->statusBar()->clearMessage();
    QCOMPARE(frame()->statusBar()->currentMessage(), QStringLiteral("Pronto"));
    QCOMPARE(frame()->windowTitle(), QStringLiteral("Senza nome - Brumora"));
}

void TestMainFrame::barToggles() {
    // Visibility can only turn true on a shown window, so the frame is shown and exposed before
    // the toggles are tried.
    frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame()));
    QAction* toolbar = frame()->Action(59392);
    QVERIFY(toolbar->isChecked());
    toolbar->trigger();
    QVERIFY(!frame()->ToolBar()->isVisible());
    QVERIFY(!toolbar->isChecked());
    toolbar->trigger();
    QVERIFY(frame()->ToolBar()->isVisible());
    QAction* status = frame()->Action(59393);
    status->trigger();
    QVERIFY(!frame()->statusBar()->isVisible());
    status->trigger();
    QVERIFY(frame()->statusBar()->isVisible());
}

void TestMainFrame::recentFilesKeepFour() {
    // Five additions into a list of four: doc1, the oldest, drops off and the newest, doc5, comes
    // first.
    for (int i = 1; i <= 5; ++i) m_app->AddToRecentFileList(QStringLiteral("/tmp/doc%1").arg(i));
    QCOMPARE(m_app->RecentFiles(), QStringList({"/tmp/doc5", "/tmp/doc4", "/tmp/doc3", "/tmp/doc2"}));
    // Adding one that is on the list moves it to the top.
    m_app->AddToRecentFileList(QStringLiteral("/tmp/doc3"));
    QCOMPARE(m_app->RecentFiles(), QStringList({"/tmp/doc3", "/tmp/doc5", "/tmp/doc4", "/tmp/doc2"}));

    const QList<QAction*> file = frame()->Menu(0)->actions();
    // Four recent entries replace the single placeholder: 12 - 1 + 4 gives 15, with the files at 9
    // to 12 and Exit still last.
    QCOMPARE(file.size(), 15);
    QCOMPARE(file[9]->text(), QStringLiteral("&1 /tmp/doc3"));
    QCOMPARE(file[12]->text(), QStringLiteral("&4 /tmp/doc2"));
    QCOMPARE(file[12]->statusTip(), QStringLiteral("Apre questo documento"));
    QVERIFY(file[13]->isSeparator());
    QCOMPARE(file[14]->data().toInt(), 57665);

    // The list is stored under "Recent File List" as File1 to File4 in display order; no fifth key
    // may remain.
    QSettings settings(CBrumoraApp::RegistryKey(), QStringLiteral("Brumora"));
    QCOMPARE(settings.value("Recent File List/File1").toString(), QStringLiteral("/tmp/doc3"));
    QCOMPARE(settings.value("Recent File List/File4").toString(), QStringLiteral("/tmp/doc2"));
    QVERIFY(!settings.contains("Recent File List/File5"));

    // A new start reads the list back.
    m_app = std::make_unique<CBrumoraApp>();
    QVERIFY(m_app->InitInstance({}));
    QCOMPARE(m_app->RecentFiles().size(), 4);
    QCOMPARE(m_app->RecentFiles().first(), QStringLiteral("/tmp/doc3"));
}

void TestMainFrame::aboutBox() {
    CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Informazioni su Brumora"));
    QCOMPARE(about.findChild<QLabel*>("version")->text(), QStringLiteral("Brumora Versione 1.0"));
    QVERIFY(about.findChild<QLabel*>("icon")->pixmap().width() > 0);
    // With base units of 6 by 13 pixels, 235 * 6 / 4 gives 352 and 55 * 13 / 8 gives 89 after
    // truncation.
    QCOMPARE(about.size(), QSize(352, 89));  // 235 x 55 dialog units
}

QTEST_MAIN(TestMainFrame)
#include "tst_frame.moc"
