// The ultrasonic dialog: its controls and grid, the record it builds, the
// data exchange in the C locale, how it shows errors and result rows
// (releasing their texts), and the ultrasonic job through the library.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "dlg_common_test.h"
#include "test_support.h"
#include "tests/support/records.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/commands.h"
#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/dialogs/dlg_vibralune.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"

using namespace brumora;
using namespace brumora::vibralune_ids;

namespace {

// Collects what the engine receives: each compute record in input, the number of compute calls,
// and each row index asked of the fetch; init resets it, so every test starts from zero calls.
test::EngineLog<QUORVEL_VIBRALUNE_INPUT_SIZE> g_log;
// The count FakeCompute returns. Tests read it as a row count when positive, an error code when
// negative, and no rows at zero.
int g_answer = 0;
// Rows that the stand-in fetch fills; the others it refuses.
std::vector<int> g_rows;

// Logs the record the dialog passes, so tests can compare g_log.input field by field, then answers
// g_answer.
int FakeCompute(const double* input) {
    g_log.Record(input);
    return g_answer;
}

// Every filled row carries new texts that the dialog owns, as the
// library's fetch does; a text past the shown slots too.
int FakeFetch(VARIANT* row) {
    // s is the row index the dialog asks for. An index not in g_rows returns 0 and gets no grid
    // row: with g_rows {0, 2}, index 1 is skipped.
    const int s = g_log.Fetch(row, QUORVEL_ROW_RESULT_SIZE);
    if (!test::Contains(g_rows, s)) return 0;
    // Slot 0 gets 12.5 + s, so index 2 shows 14.5 in grid column 1; slot 3 is a numeric zero that
    // shows "0".
    row[0] = test::Number(12.5 + s);
    row[3] = test::Number(0);
    row[23] = test::Text(s == 0 ? u"UV-A" : u"UV-B");
    // Slot 120 is the last one shown, in column 121. Slot 150 lies past the 121 columns and must
    // never appear.
    row[120] = test::Text(u"last");
    row[150] = test::Text(u"not shown");
    return 1;
}

int LibraryCompute(const double* input) { return g_log.Library(&ClVibralune, input); }

}  // namespace

class TestDlgVibralune : public test::DialogTest<CVibraluneDlg> {
    Q_OBJECT

private slots:
    // Each test gets a new dialog with default controls; the engine set after it answers zero rows
    // and fills rows 0 to 2 until a test changes g_answer or g_rows.
    void init() {
        g_log.Reset();
        g_answer = 0;
        g_rows = {0, 1, 2};
        NewDialog();
        m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    }
    // Destroying the dialog makes the next init start again from the defaults.
    void cleanup() { m_dlg.reset(); }

    void controls();
    void resultGrid();
    void cutCaptionsShowAsToolTips();
    void recordFromDefaults();
    void recordFromChoices_data();
    void recordFromChoices();
    void exchangeReadsCLocaleAndWholeDimensions();
    void rowsAndErrors();
    void ultrasonicJobThroughLibrary();
    void openedFromToolbar();
};

// The defaults checked here (first combo items, edit texts such as 23.35 and 700) are the values
// recordFromDefaults expects in the record.
void TestDlgVibralune::controls() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("TAVEX Vibralune selection"));
    const struct {
        int id;
        QStringList items;
    } combos[] = {
        {IDC_VOLTAGE, {"230 VAC 1-phase", "110 VAC 1-phase"}},
        {IDC_DROP_SEPARATOR, {"None", "glass fibre double tickness", "AISI 304"}},
        {IDC_SUPPORT_STRUCTURE, {"Without structure", "With structure"}},
    };
    for (const auto& c : combos) {
        QCOMPARE(test::ComboItems(combo(c.id)), c.items);
        QCOMPARE(SelectedIndex(*combo(c.id)), 0);
    }
    const struct {
        int id;
        const char* text;
    } edits[] = {
        {IDC_IN_TEMPERATURE, "22"},  {IDC_IN_RELHUMIDITY, "20"}, {IDC_OUT_TEMPERATURE, "23.35"},
        {IDC_OUT_RELHUMIDITY, "75"}, {IDC_PRESSURE, "0"},        {IDC_WIDTH, "700"},
        {IDC_HEIGHT, "800"},         {IDC_LENGTH, "1000"},       {IDC_LOAD, "0"},
        {IDC_AIR_VOLUME, "5000"},
    };
    // Edit texts are compared as written, so "23.35" must not be reformatted by the locale.
    for (const auto& e : edits) QCOMPARE(test::EditText(*m_dlg, e.id), QString::fromUtf8(e.text));
    QCOMPARE(DlgItemAs<QCheckBox>(*m_dlg, IDC_REVERSE_OSMOSIS)->text(), QStringLiteral("Reverse osmosis system"));
    QVERIFY(DlgItemAs<QPushButton>(*m_dlg, IDOK)->isDefault());
    QCOMPARE(DlgItemAs<QPushButton>(*m_dlg, IDCANCEL)->text(), QStringLiteral("Annulla"));
}

// Before any computation the grid holds only header row 0; 121 columns show slots 0 to 120 in
// columns 1 to 121, and column 0 is 40 pixels wide.
void TestDlgVibralune::resultGrid() {
    QCOMPARE(grid()->GetRowCount(), 0);
    QCOMPARE(grid()->GetColCount(), 121);
    QCOMPARE(grid()->GetColWidth(0), 40);
    QCOMPARE(grid()->GetColWidth(41), 30);
    QCOMPARE(grid()->GetColWidth(49), 30);
    // Column 50 is the first after the narrow 30-pixel block 41 to 49.
    QVERIFY(grid()->GetColWidth(50) != 30);
    const struct {
        int col;
        const char* caption;
    } cols[] = {
        {1, "Hum. load[kg/h]"},
        {3, "Water to be sprayed[kg/h]"},
        {9, "Weight[kg]"},
        {10, "\u201CMarvet\u201D qty"},
        {14, "\u201CMarvet\u201D weight[kg]"},
        {15, "\u201COrvan\u201D qty"},
        {19, "\u201COrvan\u201D weight[kg]"},
        {22, "[V/ph/Hz]"},
        {23, "Drop eliminator DP[Pa]"},
        {26, "\u201COrvan\u201D code"},
        {27, "Master/slave board code = UVCTRLB001"},
        {28, "Master/slave board qty"},
        {36, "Double brackets qty"},
        {40, "DE H[mm]"},
        {41, "3x3 module qty"},
        {45, "4x4 module qty"},
        {49, "5x5 module qty"},
        {50, "3x3 module code"},
        {58, "5x5 module code"},
        {59, "Error code"},
        {66, "priceUmidificatore"},
        {67, "priceDE_3X3"},
        {75, "priceDE_5X5"},
        {76, "price KWPM"},
        {77, "Os. prod code"},
        {121, "Osmosis UV price"},
    };
    // Captions sit in header row 0, one column to the right of their slot.
    for (const auto& c : cols) QCOMPARE(grid()->GetValueRowCol(0, c.col), QString::fromUtf8(c.caption));
}

// The module columns are 30 pixels wide: their captions are cut, and the
// header shows each whole caption as its tool tip; a caption that fits
// shows none.
void TestDlgVibralune::cutCaptionsShowAsToolTips() {
    // The header must be exposed before the cut captions can be measured.
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Each module column cuts its caption, so its tool tip equals the whole caption.
    for (int col = 41; col <= 49; ++col) QCOMPARE(test::HeaderToolTipOf(grid(), col), grid()->GetValueRowCol(0, col));
    QCOMPARE(test::HeaderToolTipOf(grid(), 45), QStringLiteral("4x4 module qty"));
    // A long caption of a wide column is cut too; short ones are not.
    QCOMPARE(test::HeaderToolTipOf(grid(), 27), QStringLiteral("Master/slave board code = UVCTRLB001"));
    // Captions that fit give an empty tool tip.
    for (int col : {1, 9, 59, 121}) QCOMPARE(test::HeaderToolTipOf(grid(), col), QString());
}

void TestDlgVibralune::recordFromDefaults() {
    // A single OK with untouched controls must compute exactly once.
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.computeCalls, 1);
    const auto expected = quorvel_test::MakeRecord<QUORVEL_VIBRALUNE_INPUT_SIZE>({
        {VIBRALUNE_WIDTH, 700},
        {VIBRALUNE_HEIGHT, 800},
        {VIBRALUNE_LENGTH, 1000},
        {VIBRALUNE_AIRVOLUME, 5000},
        {VIBRALUNE_INTEMPERATURE, 22},
        {VIBRALUNE_INRELHUMIDITY, 20},
        {VIBRALUNE_OUTTEMPERATURE, 23.35},
        {VIBRALUNE_OUTRELHUMIDITY, 75},
        {VIBRALUNE_DROPSEPARATOR, -1},
    });
    // Every field of the record is compared. The first drop separator item, "None", is sent as -1,
    // while glass fibre is sent as 0.
    for (std::size_t k = 0; k < expected.size(); ++k) QCOMPARE(g_log.input[k], expected[k]);
}

void TestDlgVibralune::recordFromChoices_data() {
    // Values map from combo position. A typed drop separator gives 0, like glass fibre; a typed
    // voltage gives -1.
    QTest::addColumn<int>("control");  // IDC_REVERSE_OSMOSIS: the check box
    QTest::addColumn<int>("index");    // -1: a text of the user's own
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("glass fibre") << int(IDC_DROP_SEPARATOR) << 1 << int(VIBRALUNE_DROPSEPARATOR) << 0.0;
    QTest::newRow("AISI 304") << int(IDC_DROP_SEPARATOR) << 2 << int(VIBRALUNE_DROPSEPARATOR) << 1.0;
    QTest::newRow("typed drop separator") << int(IDC_DROP_SEPARATOR) << -1 << int(VIBRALUNE_DROPSEPARATOR) << 0.0;
    QTest::newRow("with structure") << int(IDC_SUPPORT_STRUCTURE) << 1 << int(VIBRALUNE_SUPPORTSTRUCTURE) << 1.0;
    QTest::newRow("110 V") << int(IDC_VOLTAGE) << 1 << int(VIBRALUNE_VOLTAGE) << 1.0;
    QTest::newRow("typed voltage") << int(IDC_VOLTAGE) << -1 << int(VIBRALUNE_VOLTAGE) << -1.0;
    QTest::newRow("reverse osmosis") << int(IDC_REVERSE_OSMOSIS) << 1 << int(VIBRALUNE_REVERSEOSMOSIS) << 1.0;
}

void TestDlgVibralune::recordFromChoices() {
    QFETCH(int, control);
    QFETCH(int, index);
    QFETCH(int, field);
    QFETCH(double, value);
    // For the check box the index is ignored; it is only checked.
    if (control == IDC_REVERSE_OSMOSIS) DlgItemAs<QCheckBox>(*m_dlg, control)->setChecked(true);
    else if (index >= 0) combo(control)->setCurrentIndex(index);
    else combo(control)->setEditText(QStringLiteral("something else"));
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.input[std::size_t(field)], value);
    // Fields 14 to 19 stay zero whichever control is changed.
    for (int k = 14; k < 20; ++k) QCOMPARE(g_log.input[std::size_t(k)], 0.0);
}

void TestDlgVibralune::exchangeReadsCLocaleAndWholeDimensions() {
    // Messages are recorded rather than shown. The Italian locale stays active for the whole test,
    // so the C-locale reading is checked under a comma locale.
    test::MessageRecorder messages;
    test::ItalianLocale italian;
    test::SetEditText(*m_dlg, IDC_IN_TEMPERATURE, QStringLiteral("24.5"));
    test::SetEditText(*m_dlg, IDC_PRESSURE, QStringLiteral("0.98"));
    test::SetEditText(*m_dlg, IDC_WIDTH, QStringLiteral("1200"));
    m_dlg->OnBnClickedOk();
    // Valid point-decimal numbers raise no message even though the locale uses commas.
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(g_log.input[VIBRALUNE_INTEMPERATURE], 24.5);
    QCOMPARE(g_log.input[VIBRALUNE_PRESSURE], 0.98);
    QCOMPARE(g_log.input[VIBRALUNE_WIDTH], 1200.0);
    // A decimal chamber width is refused; the fields after it in the
    // exchange order (height, length, load, air volume) keep their values.
    test::SetEditText(*m_dlg, IDC_WIDTH, QStringLiteral("1200.5"));
    test::SetEditText(*m_dlg, IDC_HEIGHT, QStringLiteral("900"));
    test::SetEditText(*m_dlg, IDC_AIR_VOLUME, QStringLiteral("6000"));
    // The decimal width stops the exchange at width, so height 900 and air volume 6000 are never
    // read.
    m_dlg->OnBnClickedOk();
    QCOMPARE(messages.texts, QStringList({IntegerRequiredMessage()}));
    // The second OK still computes, with width 1200 kept from the first exchange, height 800 and
    // air volume 5000 from the defaults.
    QCOMPARE(g_log.computeCalls, 2);
    QCOMPARE(g_log.input[VIBRALUNE_WIDTH], 1200.0);
    QCOMPARE(g_log.input[VIBRALUNE_HEIGHT], 800.0);
    QCOMPARE(g_log.input[VIBRALUNE_AIRVOLUME], 5000.0);
    // The decimal comma of the user's locale is no number either.
    test::SetEditText(*m_dlg, IDC_WIDTH, QStringLiteral("1200"));
    test::SetEditText(*m_dlg, IDC_OUT_RELHUMIDITY, QStringLiteral("75,5"));
    // UpdateData(true) fails on "75,5" and leaves m_dOutRelHumidity at its earlier 75.
    QVERIFY(!m_dlg->UpdateData(true));
    QCOMPARE(messages.texts.last(), NumberRequiredMessage());
    QCOMPARE(m_dlg->m_dOutRelHumidity, 75.0);
}

void TestDlgVibralune::rowsAndErrors() {
    test::MessageRecorder messages;
    // Three rows, of which the second cannot be fetched: two grid rows.
    g_answer = 3;
    g_rows = {0, 2};
    m_dlg->OnBnClickedOk();
    // Every index below the answer is asked for, even after index 1 is refused.
    QCOMPARE(g_log.fetched, std::vector<int>({0, 1, 2}));
    // Filled rows are packed without a gap: grid row 1 holds index 0 (12.5) and row 2 holds index
    // 2 (14.5).
    QCOMPARE(grid()->GetRowCount(), 2);
    const struct {
        int row, col;
        const char* shown;
        CellKind kind;
    } cells[] = {
        {1, 1, "12.5", CellKind::Number}, {2, 1, "14.5", CellKind::Number}, {1, 4, "0", CellKind::Number},
        {1, 24, "UV-A", CellKind::Text},  {2, 24, "UV-B", CellKind::Text},  {1, 121, "last", CellKind::Text},
        {1, 2, "", CellKind::Text},
    };
    // Slot 1, which the fetch leaves unset, shows an empty text in column 2.
    for (const auto& c : cells) {
        QCOMPARE(grid()->GetValueRowCol(c.row, c.col), QString::fromUtf8(c.shown));
        QCOMPARE(grid()->GetValueKind(c.row, c.col), c.kind);
    }
    // A second computation replaces the rows; an error keeps them.
    g_answer = 1;
    // An answer of 1 replaces the two rows with one, so row 2 reads empty.
    m_dlg->OnBnClickedOk();
    QCOMPARE(grid()->GetRowCount(), 1);
    QCOMPARE(grid()->GetValueRowCol(1, 24), QStringLiteral("UV-A"));
    QCOMPARE(grid()->GetValueRowCol(2, 24), QString());
    // A negative answer shows "Errore N. -99" (or -31) and leaves the rows from the last success.
    for (const int error : {-99, -31}) {
        g_answer = error;
        m_dlg->OnBnClickedOk();
        QCOMPARE(messages.texts.last(), QStringLiteral("Errore N. %1").arg(error));
        QCOMPARE(grid()->GetRowCount(), 1);
        QCOMPARE(grid()->GetValueRowCol(1, 24), QStringLiteral("UV-A"));
    }
    // Exactly one message was raised for each of the two errors.
    QCOMPARE(messages.texts.size(), 2);
    // No row: the grid is emptied without a message.
    g_answer = 0;
    // A zero answer empties the grid without adding a message.
    m_dlg->OnBnClickedOk();
    QCOMPARE(grid()->GetRowCount(), 0);
    QCOMPARE(messages.texts.size(), 2);
    // The frame's status 11300 counts as rows: every index below it is
    // asked for, and the rows filled are shown.
    g_log.fetched.clear();
    g_rows = {0, 11299};
    g_answer = QUORVEL_ERR_MOD_NOT_FOUND;
    m_dlg->OnBnClickedOk();
    // The constant is taken as a row count: one fetch per index from 0 up to it.
    QCOMPARE(int(g_log.fetched.size()), QUORVEL_ERR_MOD_NOT_FOUND);
    QCOMPARE(g_log.fetched.back(), 11299);
    QCOMPARE(grid()->GetRowCount(), 2);
    // The row from index 11299 shows 12.5 + 11299 = 11311.5, formatted as the dialog formats
    // numbers.
    QCOMPARE(grid()->GetValueRowCol(2, 1), FormatNumber(12.5 + 11299));
}

// Runs the real library on the defaults. Its answer is not fixed, so both outcomes are accepted: a
// negative answer gives one error message and an empty grid.
void TestDlgVibralune::ultrasonicJobThroughLibrary() {
    test::MessageRecorder messages;
    m_dlg->SetEngine({&LibraryCompute, &GetRisVibralune});
    m_dlg->OnBnClickedOk();
    const int n = g_log.result;
    qInfo("ultrasonic job with the dialog's defaults: %d", n);
    if (n < 0) {
        QCOMPARE(messages.texts, QStringList({QStringLiteral("Errore N. %1").arg(n)}));
        QCOMPARE(grid()->GetRowCount(), 0);
        return;
    }
    QVERIFY(messages.texts.isEmpty());
    // The grid shows exactly the rows the fetch fills, slot k in column k + 1.
    int shown = 0;
    // Compares the grid with GetRisVibralune over n rows and kResultCols slots, counting the rows
    // the fetch fills in shown.
    test::CheckFetchedRows(*grid(), n, &GetRisVibralune, CVibraluneDlg::kResultCols, shown);
    // Stops here so a mismatch is not followed by a misleading count check.
    if (QTest::currentTestFailed()) return;
    // A positive row count must show at least one filled row.
    QVERIFY(n == 0 || shown > 0);
}

void TestDlgVibralune::openedFromToolbar() {
    // The toolbar command must open this dialog with its 121 result columns and the voltage at its
    // first item.
    test::CheckOpenedFromToolbar<CVibraluneDlg>(ID_DLG_VIBRALUNE, [](CVibraluneDlg& dlg) {
        return dlg.ResultGrid()->GetColCount() == 121 && SelectedIndex(*dlg.m_cbVoltage) == 0;
    });
}

QTEST_MAIN(TestDlgVibralune)
#include "tst_dlg_vibralune.moc"
