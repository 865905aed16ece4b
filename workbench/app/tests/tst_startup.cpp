// The window at start-up on a 1280 x 1024 screen (the size the virtual X
// server gives): both columns of the input grid are in view with the widths
// of the layout rule, clicking a value does not scroll the captions away,
// and a cell whose text is cut shows the whole text as its tool tip.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/brumora_view.h"
#include "workbench/app/form_captions.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"
#include "workbench/gridkit/grid_param.h"

using namespace brumora;

namespace {

// The grid's columns (header column included) fit in its viewport.
bool AllColumnsInView(CGridWnd* grid) {
    return grid->verticalHeader()->width() + grid->horizontalHeader()->length() <=
               grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->width() &&
           grid->horizontalScrollBar()->maximum() == 0;
}

// Asks the grid for the tool tip of cell (row, col), as a mouse resting on
// it does; the text shown, or an empty text when none is shown.
QString ToolTipOf(CGridWnd* grid, int row, int col) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(a tool tip stays)");
    const QModelIndex index = grid->model()->index(row - 1, col - 1);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<CBrumoraApp> m_app;
    CBrumoraView* view() { return m_app->View(); }
    CGridWnd* input() { return view()->InputGrid(); }
    CGridWnd* result() { return view()->ResultGrid(); }

private slots:
    void initTestCase() {
        test::PrepareEnvironment(m_settings);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    }
    void init() {
        m_app = std::make_unique<CBrumoraApp>();
        QVERIFY(m_app->InitInstance({}));
        m_app->ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_app->Frame()));
        m_app->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app->Frame()));
    }
    void cleanup() {
        QToolTip::hideText();
        m_app.reset();
    }

    void bothInputColumnsInView();
    void clickingAValueKeepsCaptionsInView();
    void cutTextShowsAsToolTip();
    void newGivesTheStartWidthBack();
};

void TestStartup::bothInputColumnsInView() {
    // The window fits on the screen.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(m_app->Frame()->geometry()));
    // The layout rule's widths: column 1 two thirds of the grid's width,
    // the value column the grid's default, the header column 20.
    const int w = input()->width();
    QCOMPARE(input()->pos(), QPoint(5, 0));
    QCOMPARE(w, view()->width() / 2 - 10);
    QCOMPARE(input()->GetColWidth(1), int(2.0 * w / 3.0));
    QCOMPARE(input()->GetColWidth(2), gridkit::CGXGridParam().GetColWidthPixels(2));
    QCOMPARE(input()->GetColWidth(0), 20);
    QCOMPARE(input()->columnWidth(1), input()->GetColWidth(2));
    QVERIFY2(AllColumnsInView(input()), qPrintable(QStringLiteral("grid %1 wide, columns %2 + %3 + %4")
                                                       .arg(w)
                                                       .arg(input()->verticalHeader()->width())
                                                       .arg(input()->columnWidth(0))
                                                       .arg(input()->columnWidth(1))));
    QVERIFY(AllColumnsInView(result()));
}

void TestStartup::clickingAValueKeepsCaptionsInView() {
    for (int row : {1, 5, 21}) {
        const QRect cell = input()->visualRect(input()->model()->index(row - 1, 1));
        QTest::mouseClick(input()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(input()->currentIndex(), input()->model()->index(row - 1, 1));
        // The grid brings a clicked cell into view once it is sure that no
        // double click follows.  A busy machine may run that later than the
        // wait, so it is also asked for here: the view scrolls to the
        // clicked cell, as it does then.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        input()->scrollTo(input()->currentIndex());
        QCOMPARE(input()->horizontalScrollBar()->value(), 0);
        // Typing into it opens the editor in place.
        QTest::keyClick(input(), Qt::Key_4);
        QVERIFY(input()->viewport()->findChild<QLineEdit*>());
        QCOMPARE(input()->horizontalScrollBar()->value(), 0);
        QCOMPARE(input()->columnViewportPosition(0), 0);
        input()->TransferCurrentCell();
        QCOMPARE(input()->GetValueRowCol(row, 2), QStringLiteral("4"));
    }
}

void TestStartup::cutTextShowsAsToolTip() {
    // Row 19's caption is longer than two thirds of any window that fits on
    // the screen; row 1's is short.
    const QString arrangement = InputCaption(19);
    QVERIFY(input()->fontMetrics().horizontalAdvance(arrangement) > input()->columnWidth(0));
    QCOMPARE(ToolTipOf(input(), 19, 1), arrangement);
    QCOMPARE(ToolTipOf(input(), 1, 1), QString());
    QCOMPARE(ToolTipOf(input(), 1, 2), QString());

    // In a narrow window the nine drop-separator price captions are cut
    // where they differ; each tool tip names its own module.
    view()->OnSize(800, 600);
    QCOMPARE(result()->GetColWidth(1), 156);
    const char* const modules[9] = {"5x5", "5x4", "5x3", "4x5", "4x4", "4x3", "3x5", "3x4", "3x3"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(ToolTipOf(result(), 229 + i, 1),
                 QStringLiteral("Prezzo separatore di gocce modulo %1").arg(QLatin1String(modules[i])));
    // A long value is cut too.
    result()->SetValueRange(1, 2, QStringLiteral("0.123456789012345678901234567890123456789"), CellKind::Text);
    result()->SetColWidth(2, 2, 60);
    QCOMPARE(ToolTipOf(result(), 1, 2), QStringLiteral("0.123456789012345678901234567890123456789"));
}

// A document whose value column was made narrow starts a narrower window;
// New gives the window its start-up width back, with the value column, so
// that a click on a value keeps the captions in view.
void TestStartup::newGivesTheStartWidthBack() {
    const int startWidth = m_app->Frame()->width();
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString path = files.filePath(QStringLiteral("narrow"));
    input()->SetColWidth(2, 2, 20);
    QVERIFY(m_app->DoSave(path));

    m_app = std::make_unique<CBrumoraApp>();
    QVERIFY(m_app->InitInstance({path}));
    m_app->ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->Frame()));
    QCOMPARE(input()->GetColWidth(2), 20);
    QVERIFY2(m_app->Frame()->width() < startWidth, qPrintable(QString::number(m_app->Frame()->width())));

    m_app->OnFileNew();
    QTRY_COMPARE(m_app->Frame()->width(), startWidth);
    QCOMPARE(input()->GetColWidth(2), gridkit::CGXGridParam().GetColWidthPixels(2));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(m_app->Frame()->geometry()));
    QTRY_VERIFY(AllColumnsInView(input()));
    m_app->Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->Frame()));
    clickingAValueKeepsCaptionsInView();
}

int main(int argc, char* argv[]) {
    // An offscreen screen of the virtual X server's size.
    QTemporaryFile config;
    if (!config.open()) return 1;
    config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
