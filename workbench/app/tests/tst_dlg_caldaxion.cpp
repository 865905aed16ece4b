// The steam humidifier dialog: its controls and grid, the record it builds
// with the control fix-up, the data exchange in the C locale, how it shows
// errors and solutions (releasing their texts), and the steam humidifier
// job through the library.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "dlg_common_test.h"
#include "test_support.h"
#include "tests/support/records.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/commands.h"
#include "workbench/app/dialogs/dlg_caldaxion.h"
#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"

using namespace brumora;
using namespace brumora::caldaxion_ids;

namespace {

// g_log collects what the fakes see: the inputs, the fetched indexes, the call counts and the
// library result. init resets it, so counts such as computeCalls start at zero in each test.
test::EngineLog<QUORVEL_ISOTHERM_INPUT_SIZE> g_log;
// The value FakeCompute returns, which the dialog reads as a solution count or, when negative, as
// an error number.
int g_answer = 0;
// The fetch indexes that yield a row. Any other index returns 0, and the dialog skips it.
std::vector<int> g_rows;

int FakeCompute(const double* input) {
    g_log.Record(input);
    return g_answer;
}

// Filled rows carry new texts that the dialog owns, as the library's
// fetch does; one past the shown slots too.
int FakeFetch(VARIANT* row) {
    // s is the index the dialog asked for. Only indexes listed in g_rows fill the row; the rest
    // report nothing.
    const int s = g_log.Fetch(row, QUORVEL_ROW_RESULT_SIZE);
    if (!test::Contains(g_rows, s)) return 0;
    // Slot k shows in grid column k + 1. Index 0 gives UE005 and any other index UE010. Slot 95
    // gives column 96: for index 2 it is 0.25 * 3 = 0.75, which rowsAndErrors reads.
    row[0] = test::Text(s == 0 ? u"UE005" : u"UE010");
    row[1] = test::Number(1);
    row[29] = test::Number(-3);
    row[95] = test::Number(0.25 * (s + 1));
    // Slot 120 lies beyond the grid's 96 columns, so its text must never reach the grid.
    row[120] = test::Text(u"not shown");
    return 1;
}

// Runs the real ClIsotherm through g_log, which keeps the input and the result for the test to
// compare.
int LibraryCompute(const double* input) { return g_log.Library(&ClIsotherm, input); }

}  // namespace

class TestDlgCaldaxion : public test::DialogTest<CCaldaxionDlg> {
    Q_OBJECT

private slots:
    // Each test starts from a fresh dialog wired to the fakes, with a compute result of 0 and rows
    // available at indexes 0 and 1.
    void init() {
        g_log.Reset();
        g_answer = 0;
        g_rows = {0, 1};
        NewDialog();
        m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    }
    void cleanup() { m_dlg.reset(); }

    void controls();
    void resultGrid();
    void recordFromDefaults();
    void controlFixUp_data();
    void controlFixUp();
    void checkBoxesAndCLocale();
    void rowsAndErrors();
    void steamJobThroughLibrary();
    void openedFromToolbar();
};

void TestDlgCaldaxion::controls() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("TAVEX Caldaxion selection"));
    const struct {
        int id;
        QStringList items;
        int selected;
    } combos[] = {
        {IDC_POWER_SOURCE, {"Electricity", "Gas"}, 0},
        {IDC_VOLTAGE,
         {"208 VAC 1-phase", "230 VAC 1-phase EU", "230 VAC 1 phase USA", "208 VAC 3-phase", "230 VAC 3-phase EU",
          "230 VAC 3-phase USA", "400 VAC 3-phase EU", "460 VAC 3-phase EU", "460 VAC 3-phase USA",
          "575 VAC 3-phase EU", "575 VAC 3-phase USA", "400 VAC 3-phase USA", "115 VAC 1-phase USA",
          "690 VAC 3-phase EU"},
         3},
        {IDC_STEAM_CONTROL,
         {"Sensor", "BMS", "Val=2 nDistrib1", "Val=3 nDistrib5", "Val=4 nDistrib1-5", "Val=5 nDistrib3",
          "Val=6 nDistrib1-3", "Val=7 nDistrib2-3", "Val=8 nDistrib2"},
         0},
        {IDC_PRECISION, {"AVERAGE", " HIGH"}, 0},
        {IDC_WATER_TYPE, {"From Piping", "Demineralized"}, 0},
    };
    // The selected index is compared along with the items, so the initial choice of each combo is
    // fixed as well as its list.
    for (const auto& c : combos) {
        QCOMPARE(test::ComboItems(combo(c.id)), c.items);
        QCOMPARE(SelectedIndex(*combo(c.id)), c.selected);
    }
    // Index 3 of the voltage list is checked once more by its text, so a reordered list fails even
    // if the index stays.
    QCOMPARE(combo(IDC_VOLTAGE)->currentText(), QStringLiteral("208 VAC 3-phase"));
    const struct {
        int id;
        const char* text;
    } edits[] = {
        {IDC_IN_TEMPERATURE, "22"},   {IDC_IN_RELHUMIDITY, "20"}, {IDC_OUT_TEMPERATURE, "23.35"},
        {IDC_OUT_RELHUMIDITY, "75"},  {IDC_AIR_VOLUME, "5000"},   {IDC_WIDTH, "700"},
        {IDC_HEIGHT, "800"},          {IDC_LENGTH, "1000"},       {IDC_LOAD, "0"},
        {IDC_STEAM_TUBE_LENGTH, "4"},
    };
    for (const auto& e : edits) QCOMPARE(test::EditText(*m_dlg, e.id), QString::fromUtf8(e.text));
    // The chamber length is there but not shown.
    QVERIFY(DlgItemAs<QLineEdit>(*m_dlg, IDC_LENGTH)->isHidden());
    QVERIFY(!DlgItemAs<QLineEdit>(*m_dlg, IDC_HEIGHT)->isHidden());
    const struct {
        int id;
        const char* text;
    } checks[] = {{IDC_REVERSE_OSMOSIS, "Reverse osmosis system"},
                  {IDC_ONLY_DISTRIBUTOR, "Only steam distributor"},
                  {IDC_REDUCED_LENGTH, "Reduced length of steam distributor"}};
    for (const auto& c : checks) QCOMPARE(DlgItemAs<QCheckBox>(*m_dlg, c.id)->text(), QString::fromUtf8(c.text));
    // OK must be the default button, so that Return runs the job.
    QVERIFY(DlgItemAs<QPushButton>(*m_dlg, IDOK)->isDefault());
    QCOMPARE(DlgItemAs<QPushButton>(*m_dlg, IDCANCEL)->text(), QStringLiteral("Annulla"));
}

// Row 0 of the grid holds the captions, so data rows start at 1. Column 0 is the narrow 30-pixel
// one before the first caption.
void TestDlgCaldaxion::resultGrid() {
    QCOMPARE(grid()->GetRowCount(), 0);
    QCOMPARE(grid()->GetColCount(), 96);
    QCOMPARE(grid()->GetColWidth(1), 150);
    QCOMPARE(grid()->GetColWidth(0), 30);
    const struct {
        int col;
        const char* caption;
    } cols[] = {
        {1, "Code"},
        {4, "Distributor Code"},
        {7, "Qty "},
        {8, "Length (m)"},
        {15, "Max capacity (kg/h)"},
        {18, "Humidification load l/h"},
        {19, "Warning code"},
        {20, "Note"},
        {27, "Note"},
        {28, "Steam hose total length"},
        {30, "Price Total"},
        {31, "Price Humidificator"},
        {36, "Price Y Connection"},
        {37, "InletKit1 code"},
        {42, "Price Y InletKit1"},
        {44, "Price Electric Heater"},
        {47, "Depth"},
        {50, "Absorption"},
        {51, "Os. prod code"},
        {95, "Osmosis UV price"},
        {96, "Air temperature increase"},
    };
    // The captions are compared exactly, trailing spaces included, as in "Qty ".
    for (const auto& c : cols) QCOMPARE(grid()->GetValueRowCol(0, c.col), QString::fromUtf8(c.caption));
}

// One click must send exactly one record. The full record is then compared slot by slot, so a
// stray nonzero slot fails as well.
void TestDlgCaldaxion::recordFromDefaults() {
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.computeCalls, 1);
    // Electricity, average precision, mains water and "Sensor": sent as BMS.
    const auto expected = quorvel_test::MakeRecord<QUORVEL_ISOTHERM_INPUT_SIZE>({
        {ISOTHERM_WIDTH, 700},
        {ISOTHERM_HEIGHT, 800},
        {ISOTHERM_LENGTH, 1000},
        {ISOTHERM_AIRVOLUME, 5000},
        {ISOTHERM_VOLTAGE, 3},
        {ISOTHERM_STEAMCONTROL, 1},
        {ISOTHERM_STEAMTUBELENGTH, 4},
        {ISOTHERM_INTEMPERATURE, 22},
        {ISOTHERM_INRELHUMIDITY, 20},
        {ISOTHERM_OUTTEMPERATURE, 23.35},
        {ISOTHERM_OUTRELHUMIDITY, 75},
    });
    for (std::size_t k = 0; k < expected.size(); ++k) QCOMPARE(g_log.input[k], expected[k]);
    // The fix-up also writes the value it sent back into the combo, so after the click the user
    // sees BMS in place of Sensor.
    QCOMPARE(combo(IDC_STEAM_CONTROL)->currentText(), QStringLiteral("BMS"));
}

// Each row gives the combo to change, its index or -1 for typed text, the steam control value that
// must be sent, and the steam control text shown afterwards. Gas, high precision or demineralised
// water force 0 (Sensor). Typed text in the control or water type boxes sends 1 (BMS), while a
// typed power source sends 0.
void TestDlgCaldaxion::controlFixUp_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("index");  // -1: a text of the user's own
    QTest::addColumn<double>("sent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("gas") << int(IDC_POWER_SOURCE) << 1 << 0.0 << "Sensor";
    QTest::newRow("high precision") << int(IDC_PRECISION) << 1 << 0.0 << "Sensor";
    QTest::newRow("demineralised") << int(IDC_WATER_TYPE) << 1 << 0.0 << "Sensor";
    QTest::newRow("control 2") << int(IDC_STEAM_CONTROL) << 2 << 2.0 << "Val=2 nDistrib1";
    QTest::newRow("control 8") << int(IDC_STEAM_CONTROL) << 8 << 8.0 << "Val=8 nDistrib2";
    QTest::newRow("BMS") << int(IDC_STEAM_CONTROL) << 1 << 1.0 << "BMS";
    QTest::newRow("typed control") << int(IDC_STEAM_CONTROL) << -1 << 1.0 << "BMS";
    QTest::newRow("typed water type") << int(IDC_WATER_TYPE) << -1 << 1.0 << "BMS";
    QTest::newRow("typed power source") << int(IDC_POWER_SOURCE) << -1 << 0.0 << "Sensor";
}

void TestDlgCaldaxion::controlFixUp() {
    QFETCH(int, control);
    QFETCH(int, index);
    QFETCH(double, sent);
    QFETCH(QString, shown);
    // setEditText leaves a text that matches no item, which tests how the dialog handles a value
    // that is not in the list.
    if (index >= 0) combo(control)->setCurrentIndex(index);
    else combo(control)->setEditText(QStringLiteral("something else"));
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.input[ISOTHERM_STEAMCONTROL], sent);
    QCOMPARE(combo(IDC_STEAM_CONTROL)->currentText(), shown);
}

void TestDlgCaldaxion::checkBoxesAndCLocale() {
    // With the Italian locale in force, the dot-decimal numbers below must still parse, because
    // the exchange uses the C locale.
    test::MessageRecorder messages;
    test::ItalianLocale italian;
    for (const int id : {IDC_REVERSE_OSMOSIS, IDC_ONLY_DISTRIBUTOR, IDC_REDUCED_LENGTH})
        DlgItemAs<QCheckBox>(*m_dlg, id)->setChecked(true);
    // Index 13 is the last voltage item and travels as 13.
    combo(IDC_VOLTAGE)->setCurrentIndex(13);
    test::SetEditText(*m_dlg, IDC_LOAD, QStringLiteral("12.75"));
    test::SetEditText(*m_dlg, IDC_STEAM_TUBE_LENGTH, QStringLiteral("7"));
    test::SetEditText(*m_dlg, IDC_LENGTH, QStringLiteral("2500"));
    m_dlg->OnBnClickedOk();
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(g_log.input[ISOTHERM_REVERSEOSMOSIS], 1.0);
    QCOMPARE(g_log.input[ISOTHERM_ONLYDISTRIBUTOR], 1.0);
    QCOMPARE(g_log.input[ISOTHERM_REDUCEDLENGTH], 1.0);
    QCOMPARE(g_log.input[ISOTHERM_VOLTAGE], 13.0);
    QCOMPARE(g_log.input[ISOTHERM_HUMIDIFICATIONLOAD], 12.75);
    QCOMPARE(g_log.input[ISOTHERM_STEAMTUBELENGTH], 7.0);
    // The pressure slot has no control in this dialog, so it stays 0.
    QCOMPARE(g_log.input[ISOTHERM_PRESSURE], 0.0);
    // The decimal comma is no number: the exchange stops there (the inlet
    // humidity comes before the air volume and the load in its order), and
    // the job runs all the same.
    test::SetEditText(*m_dlg, IDC_IN_RELHUMIDITY, QStringLiteral("20,5"));
    test::SetEditText(*m_dlg, IDC_AIR_VOLUME, QStringLiteral("6000"));
    m_dlg->OnBnClickedOk();
    // One message, for the bad inlet humidity. That field keeps 20, and the air volume, exchanged
    // after it, keeps 5000 from the first click despite the 6000 typed.
    QCOMPARE(messages.texts, QStringList({NumberRequiredMessage()}));
    QCOMPARE(g_log.input[ISOTHERM_INRELHUMIDITY], 20.0);
    QCOMPARE(g_log.input[ISOTHERM_AIRVOLUME], 5000.0);
    // computeCalls reaches 2: a failed exchange does not stop the job.
    QCOMPARE(g_log.computeCalls, 2);
    // Steam tube length is a whole number.
    test::SetEditText(*m_dlg, IDC_IN_RELHUMIDITY, QStringLiteral("20.5"));
    test::SetEditText(*m_dlg, IDC_STEAM_TUBE_LENGTH, QStringLiteral("2.5"));
    // UpdateData alone, without the job, returns false on 2.5. The humidity before it takes 20.5,
    // and the steam tube length keeps its last good value, 7.
    QVERIFY(!m_dlg->UpdateData(true));
    QCOMPARE(messages.texts.last(), IntegerRequiredMessage());
    QCOMPARE(m_dlg->m_dInRelHumidity, 20.5);
    QCOMPARE(m_dlg->m_nSteamTubeLength, 7);
}

void TestDlgCaldaxion::rowsAndErrors() {
    test::MessageRecorder messages;
    // A count of 3 with rows at 0 and 2: all three indexes are fetched, index 1 gives nothing, and
    // the grid gets two rows.
    g_answer = 3;
    g_rows = {0, 2};
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.fetched, std::vector<int>({0, 1, 2}));
    QCOMPARE(grid()->GetRowCount(), 2);
    QCOMPARE(grid()->GetValueRowCol(1, 1), QStringLiteral("UE005"));
    QCOMPARE(grid()->GetValueKind(1, 1), CellKind::Text);
    QCOMPARE(grid()->GetValueRowCol(2, 1), QStringLiteral("UE010"));
    // Slot 29's value -3 shows in column 30, one column to the right, as every slot does.
    QCOMPARE(grid()->GetValueRowCol(1, 30), QStringLiteral("-3"));
    QCOMPARE(grid()->GetValueKind(1, 30), CellKind::Number);
    QCOMPARE(grid()->GetValueRowCol(2, 96), QStringLiteral("0.75"));
    // No fake fills slot 2, so column 3 stays empty rather than holding a leftover.
    QCOMPARE(grid()->GetValueRowCol(1, 3), QString());
    // An error keeps the rows; a result of 0 empties the grid silently.
    g_answer = -31;
    m_dlg->OnBnClickedOk();
    // A negative result shows as "Errore N." followed by the number as returned.
    QCOMPARE(messages.texts, QStringList({"Errore N. -31"}));
    QCOMPARE(grid()->GetRowCount(), 2);
    g_answer = 1;
    m_dlg->OnBnClickedOk();
    // A count of 1 refills the grid from index 0 alone, so column 96 holds 0.25 * 1.
    QCOMPARE(grid()->GetRowCount(), 1);
    QCOMPARE(grid()->GetValueRowCol(1, 96), QStringLiteral("0.25"));
    g_answer = 0;
    m_dlg->OnBnClickedOk();
    QCOMPARE(grid()->GetRowCount(), 0);
    // The zero result adds no message; only the one for -31 remains.
    QCOMPARE(messages.texts.size(), 1);
}

// The real library decides the result here, so both an error and a solution count are accepted,
// each with its own checks. The steam control sent is still 1, as with the fakes.
void TestDlgCaldaxion::steamJobThroughLibrary() {
    test::MessageRecorder messages;
    m_dlg->SetEngine({&LibraryCompute, &GetRisIsotherm});
    m_dlg->OnBnClickedOk();
    const int n = g_log.result;
    qInfo("steam humidifier job with the dialog's defaults: %d", n);
    QCOMPARE(g_log.input[ISOTHERM_STEAMCONTROL], 1.0);
    if (n < 0) {
        QCOMPARE(messages.texts, QStringList({QStringLiteral("Errore N. %1").arg(n)}));
        QCOMPARE(grid()->GetRowCount(), 0);
    } else {
        QVERIFY(messages.texts.isEmpty());
        int shown = 0;
        test::CheckFetchedRows(*grid(), n, &GetRisIsotherm, CCaldaxionDlg::kResultCols, shown);
        // Stops after a failed row check so that the second part does not add unrelated failures.
        if (QTest::currentTestFailed()) return;
    }
    // A negative chamber width: when the job refuses it, the message shows
    // the negated error and the grid keeps the solutions shown before.
    const int rowsBefore = grid()->GetRowCount();
    messages.texts.clear();
    test::SetEditText(*m_dlg, IDC_WIDTH, QStringLiteral("-700"));
    m_dlg->OnBnClickedOk();
    if (g_log.result < 0) {
        QCOMPARE(messages.texts, QStringList({QStringLiteral("Errore N. %1").arg(g_log.result)}));
        QCOMPARE(grid()->GetRowCount(), rowsBefore);
    } else {
        QVERIFY(messages.texts.isEmpty());
    }
}

// A dialog opened from the toolbar command must be built in the same way: 96 result columns and
// voltage index 3.
void TestDlgCaldaxion::openedFromToolbar() {
    test::CheckOpenedFromToolbar<CCaldaxionDlg>(ID_DLG_CALDAXION, [](CCaldaxionDlg& dlg) {
        return dlg.ResultGrid()->GetColCount() == 96 && SelectedIndex(*dlg.m_cbVoltage) == 3;
    });
}

QTEST_MAIN(TestDlgCaldaxion)
#include "tst_dlg_caldaxion.moc"
