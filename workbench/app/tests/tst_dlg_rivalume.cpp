// The rack dialog: its controls and grid, the record it builds, the data
// exchange in the C locale, how it shows errors and solutions (whose texts
// stay the engine's), and the rack job through the library.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "dlg_common_test.h"
#include "test_support.h"
#include "tests/support/records.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/commands.h"
#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/dialogs/dlg_rivalume.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"

using namespace brumora;
using namespace brumora::rivalume_ids;

namespace {

// Shared by the fakes and by the library wrapper: it keeps the last input record, the count of
// compute calls, the indices asked for by each fetch and the library's answer. init resets it
// before every test.
test::EngineLog<QUORVEL_RIVALUME_INPUT_SIZE> g_log;
// What FakeCompute returns: a count of solutions, zero for none, or a negative error such as -4.
// init sets it back to 0.
int g_answer = 0;

// Two stored rack solutions whose texts belong to this "engine": the
// dialog must show them and leave them alone.
struct FakeSolutions {
    // Two solutions with one VARIANT per result slot. Slot k is shown in grid row k+1, so slot 270
    // lands on row 271, "Total price".
    VARIANT slot[2][QUORVEL_RIVALUME_RESULT_SIZE];
    FakeSolutions() {
        // Zeroing leaves every slot that is not set below as VT_EMPTY, which the grid shows as an
        // empty text cell (for example row 3 and row 399).
        std::memset(slot, 0, sizeof slot);
        for (int s = 0; s < 2; ++s) {
            slot[s][0] = test::Text(s == 0 ? u"RVL-C" : u"RVL-E");
            slot[s][1] = test::Number(s == 0 ? 12.5 : 7.25);
            // Slot 3 holds a numeric zero, not an empty value, so row 4 must show "0" as a number.
            slot[s][3] = test::Number(0);
            slot[s][270] = test::Number(-2);
            slot[s][399] = test::Text(u"LAST");
        }
    }
    // The store owns the texts and releases them here. That is why the dialog may be destroyed
    // first and the strings can still be read afterwards.
    ~FakeSolutions() {
        for (auto& solution : slot)
            for (VARIANT& v : solution) VariantClear(&v);
    }
};
// While this is null, FakeFetch answers 0 for every index. Each test that sets it points it at a
// local store and puts it back to null before that store goes out of scope.
FakeSolutions* g_store = nullptr;
// How many of the store's two slots can be fetched. With 1, index 1 is refused and its column
// stays blank.
int g_storedSolutions = 2;

// Initialises every result slot and records the input. It writes no results, because the grid is
// filled only through the fetch.
int FakeCompute(const double* input, VARIANT* results) {
    for (int k = 0; k < QUORVEL_RIVALUME_RESULT_SIZE; ++k) VariantInit(&results[k]);
    g_log.Record(input);
    return g_answer;
}

// g_log.Fetch returns the index the dialog asked for and appends it to g_log.fetched. An
// out-of-range index, or a missing store, returns 0, meaning "not fetched".
int FakeFetch(VARIANT* row) {
    const int s = g_log.Fetch(row, QUORVEL_RIVALUME_RESULT_SIZE);
    // Example: with g_storedSolutions = 1, a request for index 1 fails here.
    if (!g_store || s < 0 || s >= g_storedSolutions) return 0;
    // Byte for byte: the texts are shared, as the library's rack fetch does.
    std::memcpy(row, g_store->slot[s], sizeof g_store->slot[s]);
    // A nonzero return tells the dialog the row is valid.
    return 1;
}

// The real library, with the job's answer and record kept for the test.
int LibraryCompute(const double* input, VARIANT* results) { return g_log.Library(&ClRivalume, input, results); }

}  // namespace

// The DialogTest base provides m_dlg, NewDialog and the combo and grid lookups used below.
class TestDlgRivalume : public test::DialogTest<CDlgRivalume> {
    Q_OBJECT

private slots:
    // Every global is reset here so that each test starts with an empty log, answer 0 and both
    // solutions fetchable. Only then is a fresh dialog built.
    void init() {
        g_log.Reset();
        g_answer = 0;
        g_storedSolutions = 2;
        NewDialog();
    }
    // Destroying the dialog after each test keeps one test's grid from leaking into the next.
    void cleanup() { m_dlg.reset(); }

    void controls();
    void resultGrid();
    void recordFromDefaults();
    void recordFromChoices_data();
    void recordFromChoices();
    void exchangeReadsCLocaleAndStopsAtBadField();
    void errorIsShownAsNegativeNumber();
    void solutionsFillTheirColumns();
    void rackJobThroughLibrary();
    void enterComputesEscapeCloses();
    void openedFromToolbar();
};

// Checks the initial state of the dialog: the title, six editable combos on their first item,
// default edit texts, an unchecked osmosis box and the button setup.
void TestDlgRivalume::controls() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("TAVEX Rivalume selection"));
    const struct {
        int id;
        QStringList items;
    } combos[] = {
        {IDC_RACK_TYPE, {"DEC + HUM", "IEC", "DEC + HUM + IEC"}},
        {IDC_FREQUENCY, {"50 Hz", " 60Hz"}},
        {IDC_VALVE_TYPE, {"None", "Mechanical valve", " 24 VAC 50-60 Hz"}},
        {IDC_IEC_VALVE_TYPE, {"None", "Mechanical valve", " 24 VAC 50-60 Hz"}},
        {IDC_DROP_ELIMINATOR, {"None", "glass fibre with support frame", "INOX304 with support frame"}},
        {IDC_IEC_DROP_ELIMINATOR, {"None", "glass fibre with support frame", "INOX304 with support frame"}},
    };
    // Editability matters because a typed text that matches no item reaches the record with its
    // own value (see recordFromChoices).
    for (const auto& c : combos) {
        QCOMPARE(test::ComboItems(combo(c.id)), c.items);
        QCOMPARE(SelectedIndex(*combo(c.id)), 0);
        QVERIFY(combo(c.id)->isEditable());
    }
    const struct {
        int id;
        const char* text;
    } edits[] = {
        {IDC_IN_TEMPERATURE, "35"},
        {IDC_IN_RELHUMIDITY, "20"},
        {IDC_OUT_TEMPERATURE, "27.1"},
        {IDC_OUT_RELHUMIDITY, "45"},
        {IDC_IEC_IN_TEMPERATURE, "25"},
        {IDC_IEC_IN_RELHUMIDITY, "30"},
        {IDC_IEC_OUT_TEMPERATURE, "14.8"},
        {IDC_IEC_OUT_RELHUMIDITY, "85"},
        {IDC_AIR_VOLUME, "30000"},
        {IDC_IEC_AIR_VOLUME, "10000"},
        {IDC_WIDTH, "3600"},
        {IDC_HEIGHT, "3800"},
        {IDC_LENGTH, "1000"},
        {IDC_IEC_WIDTH, "2990"},
        {IDC_IEC_HEIGHT, "4100"},
        {IDC_IEC_LENGTH, "700"},
        {IDC_PRESSURE, "1.013"},
        {IDC_LOAD, "0"},
        {IDC_IEC_LOAD, "0"},
        {IDC_PRESSURE_METER, "0"},
        {IDC_GASKET_KIT, "0"},
    };
    // These defaults are exactly the numbers recordFromDefaults expects in the record.
    for (const auto& e : edits) QCOMPARE(test::EditText(*m_dlg, e.id), QString::fromUtf8(e.text));
    auto* osmosis = DlgItemAs<QCheckBox>(*m_dlg, IDC_REVERSE_OSMOSIS);
    QVERIFY(osmosis);
    QCOMPARE(osmosis->text(), QStringLiteral("Reverse osmosis system"));
    QVERIFY(!osmosis->isChecked());
    QCOMPARE(DlgItemAs<QPushButton>(*m_dlg, IDCANCEL)->text(), QStringLiteral("Annulla"));
    // Because OK is the default button, Return in any edit runs the job (see
    // enterComputesEscapeCloses).
    QVERIFY(DlgItemAs<QPushButton>(*m_dlg, IDOK)->isDefault());
}

// The grid has one row per result slot (400) and three data columns: captions, then the cheaper
// and the efficient solution. Column 0 holds the row headers.
void TestDlgRivalume::resultGrid() {
    QCOMPARE(grid()->GetRowCount(), 400);
    QCOMPARE(grid()->GetColCount(), 3);
    QCOMPARE(grid()->GetColWidth(1), 200);
    QCOMPARE(grid()->GetColWidth(2), 100);
    QCOMPARE(grid()->GetColWidth(3), 100);
    QCOMPARE(grid()->GetValueRowCol(0, 1), QStringLiteral("Data"));
    QCOMPARE(grid()->GetValueRowCol(0, 2), QStringLiteral("Cheaper"));
    QCOMPARE(grid()->GetValueRowCol(0, 3), QStringLiteral("Efficient"));
    // Row headers: the slot numbers 0 to 399.
    QCOMPARE(grid()->GetValueRowCol(1, 0), QStringLiteral("0"));
    // Row headers are numeric cells, not text.
    QCOMPARE(grid()->GetValueKind(1, 0), CellKind::Number);
    QCOMPARE(grid()->GetValueRowCol(400, 0), QStringLiteral("399"));
    // A sample of the captions. The empty ones are separator rows between groups.
    const struct {
        int row;
        const char* caption;
    } rows[] = {
        {1, "Humidifier code"},
        {2, "Humidifier electric power (kW)"},
        {3, "DEC+HUM rack code"},
        {12, "DEC+HUM Air quantity (kg/h)"},
        {17, "DEC+HUM Junction kit qty"},
        {18, ""},
        {21, "IEC rack code"},
        {35, "IEC Junction kit qty"},
        {43, "Temperature sensor qty"},
        {53, "IEC Single caps qty"},
        {63, "DEC+HUM Drop eliminator\u2019s structure qty"},
        {72, "DEC+HUM drop el.5x5 qty"},
        {76, "DEC+HUM drop el.4x4 qty"},
        {80, "DEC+HUM drop el.3x3 qty"},
        {81, ""},
        {83, "DEC+HUM Drop eliminator height"},
        {101, "Pressure switch"},
        {102, ""},
        {107, "Nipple for corrugate"},
        {119, "Valve 2"},
        {130, "DEC+HUM Drop eliminator\u2019s manual code"},
        {140, "DEC+HUM drop el.3x3 code"},
        {143, "DEC+HUM drop el. pressure drop"},
        {147, "IEC Drop eliminator qty"},
        {157, "IEC drop el.5x5 qty"},
        {168, "IEC Drop eliminator height"},
        {208, "IEC Drop eliminator\u2019s structure code"},
        {225, "IEC drop el.3x3 code"},
        {228, "IEC drop el. pressure drop"},
        {231, "Humidifier price"},
        {241, "DEC+HUM drop el.3x3 price"},
        {242, "DEC+HUM drop el.struct price"},
        {244, "IEC drop el.5x5 price"},
        {253, "IEC drop el.struct price"},
        {254, "DEC+HUM valve price"},
        {262, "Nipple for corrugate price"},
        {266, "Gasket kit price"},
        {267, ""},
        {271, "Total price"},
        {301, "Os. prod code"},
        {345, "Osmosis UV price"},
        {346, ""},
    };
    for (const auto& r : rows) QCOMPARE(grid()->GetValueRowCol(r.row, 1), QString::fromUtf8(r.caption));
    // Before any job runs, the solution columns are empty.
    QCOMPARE(grid()->GetValueRowCol(1, 2), QString());
}

// Runs the job once with untouched controls and compares the whole input record field by field.
void TestDlgRivalume::recordFromDefaults() {
    // The fakes answer 0 solutions, so this run computes without fetching.
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    m_dlg->OnBnClickedOk();
    // One OK press means exactly one compute call.
    QCOMPARE(g_log.computeCalls, 1);
    // "DEC + HUM": only the first valve type switches to " 24 VAC 50-60 Hz".
    QCOMPARE(SelectedIndex(*combo(IDC_VALVE_TYPE)), 2);
    QCOMPARE(SelectedIndex(*combo(IDC_IEC_VALVE_TYPE)), 0);
    // Section 1, section 2 (IEC) and the pressure; every other field 0.
    const auto expected = quorvel_test::MakeRecord<QUORVEL_RIVALUME_INPUT_SIZE>({
        {RIVALUME_WIDTH, 3600},
        {RIVALUME_HEIGHT, 3800},
        {RIVALUME_LENGTH, 1000},
        {RIVALUME_AIRVOLUME, 30000},
        {RIVALUME_INTEMPERATURE, 35},
        {RIVALUME_INRELHUMIDITY, 20},
        {RIVALUME_OUTTEMPERATURE, 27.1},
        {RIVALUME_OUTRELHUMIDITY, 45},
        {RIVALUME_DROPELIMINATOR, -1},
        {RIVALUME_VALVETYPE, 2},
        {RIVALUME_IECWIDTH, 2990},
        {RIVALUME_IECHEIGHT, 4100},
        {RIVALUME_IECLENGTH, 700},
        {RIVALUME_IECAIRVOLUME, 10000},
        {RIVALUME_IECINTEMPERATURE, 25},
        {RIVALUME_IECINRELHUMIDITY, 30},
        {RIVALUME_IECOUTTEMPERATURE, 14.8},
        {RIVALUME_IECOUTRELHUMIDITY, 85},
        {RIVALUME_IECDROPELIMINATOR, -1},
        {RIVALUME_PRESSURE, 1.013},
    });
    // The comparison covers every field, so a stray nonzero value anywhere fails the test. Note
    // that a drop eliminator of "None" becomes -1, not 0.
    for (std::size_t k = 0; k < expected.size(); ++k) QCOMPARE(g_log.input[k], expected[k]);
}

// Each row changes one combo and names the record field and the value it must get.
void TestDlgRivalume::recordFromChoices_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("index");  // -1: a text of the user's own
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("rack type IEC") << int(IDC_RACK_TYPE) << 1 << int(RIVALUME_RACKTYPE) << 1.0;
    QTest::newRow("both sections") << int(IDC_RACK_TYPE) << 2 << int(RIVALUME_RACKTYPE) << 2.0;
    // A typed rack type reaches the record as -1.
    QTest::newRow("typed rack type") << int(IDC_RACK_TYPE) << -1 << int(RIVALUME_RACKTYPE) << -1.0;
    QTest::newRow("60 Hz") << int(IDC_FREQUENCY) << 1 << int(RIVALUME_FREQUENCY) << 1.0;
    // Drop eliminator fields are not the plain index. Index 1 gives 2 and index 2 gives 3, while a
    // typed text gives 0 and "None" gives -1.
    QTest::newRow("glass fibre") << int(IDC_DROP_ELIMINATOR) << 1 << int(RIVALUME_DROPELIMINATOR) << 2.0;
    QTest::newRow("INOX304") << int(IDC_DROP_ELIMINATOR) << 2 << int(RIVALUME_DROPELIMINATOR) << 3.0;
    QTest::newRow("typed drop eliminator") << int(IDC_DROP_ELIMINATOR) << -1 << int(RIVALUME_DROPELIMINATOR) << 0.0;
    QTest::newRow("IEC glass fibre") << int(IDC_IEC_DROP_ELIMINATOR) << 1 << int(RIVALUME_IECDROPELIMINATOR) << 2.0;
    QTest::newRow("IEC INOX304") << int(IDC_IEC_DROP_ELIMINATOR) << 2 << int(RIVALUME_IECDROPELIMINATOR) << 3.0;
    QTest::newRow("IEC mechanical valve") << int(IDC_IEC_VALVE_TYPE) << 1 << int(RIVALUME_IECVALVETYPE) << 1.0;
}

// Changes one combo, runs the job and checks both the chosen field and the two valve types, which
// the dialog may rewrite.
void TestDlgRivalume::recordFromChoices() {
    QFETCH(int, control);
    QFETCH(int, index);
    QFETCH(int, field);
    QFETCH(double, value);
    // With index -1 the test types a text that matches no item.
    if (index >= 0) combo(control)->setCurrentIndex(index);
    else combo(control)->setEditText(QStringLiteral("something else"));
    // The engine is set after the choice, so nothing is computed before the combo changes.
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.input[std::size_t(field)], value);
    // A rack type with an IEC section switches the IEC valve type too.
    const bool iec = control == IDC_RACK_TYPE && index >= 1;
    // Example: rack type index 2 ("DEC + HUM + IEC") gives 2. The IEC mechanical-valve row keeps
    // its 1, and every other row gives 0.
    QCOMPARE(g_log.input[RIVALUME_IECVALVETYPE], iec ? 2.0 : control == IDC_IEC_VALVE_TYPE ? 1.0 : 0.0);
    // The first valve type is 2 in every row, including the IEC-only rack type.
    QCOMPARE(g_log.input[RIVALUME_VALVETYPE], 2.0);
}

void TestDlgRivalume::exchangeReadsCLocaleAndStopsAtBadField() {
    test::MessageRecorder messages;
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    // Even under a locale with a decimal comma, the dialog parses in the C locale: "36.5" is
    // accepted and "30,5" is refused below.
    test::ItalianLocale italian;
    // Accessories and the reverse-osmosis option travel as whole numbers.
    for (int id = IDC_PRESSURE_METER; id <= IDC_GASKET_KIT; ++id)
        test::SetEditText(*m_dlg, id, QString::number(id - IDC_PRESSURE_METER - 4));
    // The loop above gives the first accessory edit -4, the next -3, and so on. The check further
    // down assumes the edits and the record fields run in the same order.
    DlgItemAs<QCheckBox>(*m_dlg, IDC_REVERSE_OSMOSIS)->setChecked(true);
    // Surrounding spaces are trimmed before parsing.
    test::SetEditText(*m_dlg, IDC_IN_TEMPERATURE, QStringLiteral(" 36.5 "));
    // Exponent notation is accepted: "1e1" becomes 10.
    test::SetEditText(*m_dlg, IDC_OUT_TEMPERATURE, QStringLiteral("1e1"));
    m_dlg->OnBnClickedOk();
    // No message at all, so every field parsed, negative accessory counts included.
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
    QCOMPARE(g_log.input[RIVALUME_INTEMPERATURE], 36.5);
    QCOMPARE(g_log.input[RIVALUME_OUTTEMPERATURE], 10.0);
    // RIVALUME_PRESSUREMETER to RIVALUME_GASKETKIT, from the edits
    // IDC_PRESSURE_METER to IDC_GASKET_KIT.
    for (int k = RIVALUME_PRESSUREMETER; k <= RIVALUME_GASKETKIT; ++k)
        QCOMPARE(g_log.input[std::size_t(k)], double(k - RIVALUME_PRESSUREMETER - 4));
    // A checked box travels as 1.
    QCOMPARE(g_log.input[RIVALUME_REVERSEOSMOSIS], 1.0);
    // No control feeds this field, so it stays 0.
    QCOMPARE(g_log.input[RIVALUME_LOG], 0.0);

    // The user's decimal comma is no number: the exchange stops at the IEC
    // inlet humidity (fourth in its order); the inlet temperature before it
    // is taken, the outlet temperature after it is not, and the job runs all
    // the same.
    test::SetEditText(*m_dlg, IDC_IN_TEMPERATURE, QStringLiteral("40"));
    // A comma is not a decimal separator here, so this field stops the exchange.
    test::SetEditText(*m_dlg, IDC_IEC_IN_RELHUMIDITY, QStringLiteral("30,5"));
    test::SetEditText(*m_dlg, IDC_OUT_TEMPERATURE, QStringLiteral("28"));
    m_dlg->OnBnClickedOk();
    // One message is shown for the first bad field only.
    QCOMPARE(messages.texts, QStringList({NumberRequiredMessage()}));
    // The job still runs after the failed exchange.
    QCOMPARE(g_log.computeCalls, 2);
    QCOMPARE(g_log.input[RIVALUME_INTEMPERATURE], 40.0);
    // The field keeps its earlier value, 30, rather than anything parsed from "30,5".
    QCOMPARE(g_log.input[RIVALUME_IECINRELHUMIDITY], 30.0);
    // This value is left from the first run, because the exchange stopped before reaching it.
    QCOMPARE(g_log.input[RIVALUME_OUTTEMPERATURE], 10.0);

    // Texts that are no plain decimal number, and 16-bit overflow.
    const struct {
        int id;
        const char* text;
        QString message;
    } refused[] = {
        {IDC_IN_TEMPERATURE, "", NumberRequiredMessage()},
        {IDC_IN_TEMPERATURE, "inf", NumberRequiredMessage()},
        {IDC_IN_TEMPERATURE, "nan", NumberRequiredMessage()},
        {IDC_IN_TEMPERATURE, "0x10", NumberRequiredMessage()},
        {IDC_IN_TEMPERATURE, "1e999", NumberRequiredMessage()},
        {IDC_IN_TEMPERATURE, "12 kg", NumberRequiredMessage()},
        {IDC_PRESSURE_METER, "1.5", IntegerRequiredMessage()},
        {IDC_PRESSURE_METER, "32768", IntegerRequiredMessage()},
        {IDC_PRESSURE_METER, "-32769", IntegerRequiredMessage()},
    };
    // Restores a valid humidity so that only the field under test fails.
    test::SetEditText(*m_dlg, IDC_IEC_IN_RELHUMIDITY, QStringLiteral("30"));
    for (const auto& r : refused) {
        messages.texts.clear();
        // The old text is saved so each case starts from valid fields.
        const QString before = test::EditText(*m_dlg, r.id);
        test::SetEditText(*m_dlg, r.id, QString::fromUtf8(r.text));
        // UpdateData(true) reports failure, and shows the message, at the first bad field.
        QVERIFY(!m_dlg->UpdateData(true));
        // Exactly one message per refused text: empty input, inf, nan, hex, 1e999 overflowing a
        // double, or a trailing unit. The integer fields refuse a fraction and values beyond the
        // 16-bit range of -32768 to 32767.
        QCOMPARE(messages.texts, QStringList({r.message}));
        test::SetEditText(*m_dlg, r.id, before);
    }
    // -32768, the smallest 16-bit value, is the edge that must pass.
    test::SetEditText(*m_dlg, IDC_PRESSURE_METER, QStringLiteral("-32768"));
    QVERIFY(m_dlg->UpdateData(true));
    // The accessory member is a 16-bit integer, so the value fits exactly.
    QCOMPARE(m_dlg->m_nPressureMeter, int16_t(-32768));
}

// Error answers must show "Errore N." with the error as given, and leave the solutions already in
// the grid untouched.
void TestDlgRivalume::errorIsShownAsNegativeNumber() {
    test::MessageRecorder messages;
    FakeSolutions store;
    g_store = &store;
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    // A two-solution run first, so there is something in the grid to keep.
    g_answer = 2;
    m_dlg->OnBnClickedOk();
    const QString shown = grid()->GetValueRowCol(1, 2);
    QCOMPARE(shown, QStringLiteral("RVL-C"));
    for (const int error : {-4, -99}) {
        g_answer = error;
        m_dlg->OnBnClickedOk();
        QCOMPARE(messages.texts.last(), QStringLiteral("Errore N. %1").arg(error));
        // The grid still shows the earlier solution after each error.
        QCOMPARE(grid()->GetValueRowCol(1, 2), shown);
    }
    // Two messages, one per error. The successful run showed none.
    QCOMPARE(messages.texts.size(), 2);
    // No solution: no message and the columns as they were.
    g_answer = 0;
    // The fetch log is cleared so the next run can be checked for fetches on its own.
    g_log.fetched.clear();
    m_dlg->OnBnClickedOk();
    QCOMPARE(messages.texts.size(), 2);
    // A zero answer fetches nothing and shows nothing.
    QVERIFY(g_log.fetched.empty());
    QCOMPARE(grid()->GetValueRowCol(1, 2), shown);
    // Reset before the local store is destroyed, so no later fetch sees a dangling pointer.
    g_store = nullptr;
}

// Solutions fill their columns from the fetched rows, the engine's texts survive, and partial or
// failed fetches clear what they should.
void TestDlgRivalume::solutionsFillTheirColumns() {
    test::MessageRecorder messages;
    FakeSolutions store;
    g_store = &store;
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    g_answer = 2;
    m_dlg->OnBnClickedOk();
    // Two solutions are fetched in order: index 0, then index 1.
    QCOMPARE(g_log.fetched, std::vector<int>({0, 1}));
    const struct {
        int row, col;
        const char* shown;
        CellKind kind;
    } cells[] = {
        {1, 2, "RVL-C", CellKind::Text},  {1, 3, "RVL-E", CellKind::Text}, {2, 2, "12.5", CellKind::Number},
        {2, 3, "7.25", CellKind::Number}, {4, 2, "0", CellKind::Number},   {271, 3, "-2", CellKind::Number},
        {400, 3, "LAST", CellKind::Text}, {3, 2, "", CellKind::Text},      {399, 3, "", CellKind::Text},
    };
    // Solution s goes to column s+2 and slot k to row k+1. For example, slot 399 of solution 1 is
    // the "LAST" text in row 400, column 3. Empty slots become empty text cells.
    for (const auto& c : cells) {
        QCOMPARE(grid()->GetValueRowCol(c.row, c.col), QString::fromUtf8(c.shown));
        QCOMPARE(grid()->GetValueKind(c.row, c.col), c.kind);
    }
    // The captions stay; the texts are still the engine's, untouched.
    QCOMPARE(grid()->GetValueRowCol(1, 1), QStringLiteral("Humidifier code"));
    // "RVL-C" still has its five characters after being displayed, so the dialog did not free or
    // change it.
    QCOMPARE(SysStringLen(store.slot[0][0].bstrVal), 5u);
    QCOMPARE(QString::fromUtf16(store.slot[1][399].bstrVal), QStringLiteral("LAST"));

    // One solution: column 2 is cleared and refilled, column 3 keeps what
    // it showed.  A solution that cannot be fetched leaves its column blank.
    grid()->SetValueRange(3, 2, QStringLiteral("old"));
    g_answer = 1;
    m_dlg->OnBnClickedOk();
    // The stale "old" is gone, because column 2 was cleared and slot 2 is empty.
    QCOMPARE(grid()->GetValueRowCol(3, 2), QString());
    QCOMPARE(grid()->GetValueRowCol(1, 2), QStringLiteral("RVL-C"));
    // Only one column was asked for, so column 3 still shows the earlier efficient solution.
    QCOMPARE(grid()->GetValueRowCol(1, 3), QStringLiteral("RVL-E"));
    // Index 1 now fails to fetch. Its column is still cleared, so both the first and the last row
    // come out blank.
    g_storedSolutions = 1;
    g_answer = 2;
    m_dlg->OnBnClickedOk();
    QCOMPARE(grid()->GetValueRowCol(1, 3), QString());
    QCOMPARE(grid()->GetValueRowCol(400, 3), QString());
    // The frame's status 11300 counts as solutions: only the two columns
    // the grid has are asked for.
    g_storedSolutions = 2;
    g_log.fetched.clear();
    // This status is a large positive number, yet only indices 0 and 1 are fetched.
    g_answer = QUORVEL_ERR_MOD_NOT_FOUND;
    m_dlg->OnBnClickedOk();
    QCOMPARE(g_log.fetched, std::vector<int>({0, 1}));
    QCOMPARE(grid()->GetValueRowCol(1, 3), QStringLiteral("RVL-E"));
    // This status raises no error message.
    QVERIFY(messages.texts.isEmpty());
    m_dlg.reset();  // the dialog goes; the engine's texts stay valid
    // The text is still readable, because only the store releases it.
    QCOMPARE(QString::fromUtf16(store.slot[0][0].bstrVal), QStringLiteral("RVL-C"));
    g_store = nullptr;
}

// Runs the real library with the dialog's defaults. The answer is not known in advance, so both
// outcomes are checked.
void TestDlgRivalume::rackJobThroughLibrary() {
    test::MessageRecorder messages;
    m_dlg->SetEngine({&LibraryCompute, &GetRisRivalume});
    m_dlg->OnBnClickedOk();
    // The library's answer as recorded by LibraryCompute.
    const int n = g_log.result;
    qInfo("rack job with the dialog's defaults: %d", n);
    if (n < 0) {
        QCOMPARE(messages.texts, QStringList({QStringLiteral("Errore N. %1").arg(n)}));
    } else {
        QVERIFY(messages.texts.isEmpty());
        // Each shown column is what the fetch gives for its index.
        for (int s = 0; s < std::min(n, 2); ++s) {
            // A fresh row for each index, zeroed before the index goes in.
            VARIANT row[QUORVEL_RIVALUME_RESULT_SIZE];
            std::memset(row, 0, sizeof row);
            // The index goes into the first slot, which is where the fetch reads which solution to
            // return.
            SetIndexSlot(row[0], s);
            // If the fetch fails, the test skips that column rather than guessing what the dialog
            // showed.
            if (GetRisRivalume(row) == 0) continue;
            for (int k = 0; k < QUORVEL_RIVALUME_RESULT_SIZE; ++k) {
                // An empty cell value means the grid must show an empty text.
                const auto cell = ResultCellValue(row[k]);
                QCOMPARE(grid()->GetValueRowCol(k + 1, s + 2), cell ? cell->text : QString());
            }
            // The fetched texts are the engine's: not released here either.
        }
    }
    // A negative accessory quantity goes to the engine unchanged; when the
    // job refuses it, the message shows the negated error and the grid
    // keeps the solutions shown before.
    const QString before = grid()->GetValueRowCol(1, 2);
    messages.texts.clear();
    // A negative accessory count parses as a valid 16-bit integer and passes through to the
    // record.
    test::SetEditText(*m_dlg, IDC_PRESSURE_METER, QStringLiteral("-1"));
    m_dlg->OnBnClickedOk();
    // The value reaches the engine unchanged, with no clamping by the dialog.
    QCOMPARE(g_log.input[RIVALUME_PRESSUREMETER], -1.0);
    // Whether the library refuses -1 is up to the library, so both outcomes are accepted.
    if (g_log.result < 0) {
        QCOMPARE(messages.texts, QStringList({QStringLiteral("Errore N. %1").arg(g_log.result)}));
        QCOMPARE(grid()->GetValueRowCol(1, 2), before);
    } else {
        QVERIFY(messages.texts.isEmpty());
    }
}

// Drives the dialog through real key presses on a shown window.
void TestDlgRivalume::enterComputesEscapeCloses() {
    m_dlg->SetEngine({&FakeCompute, &FakeFetch});
    m_dlg->show();
    // Key events need the window exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    auto* edit = DlgItemAs<QLineEdit>(*m_dlg, IDC_AIR_VOLUME);
    edit->setFocus();
    edit->setText(QStringLiteral("25000"));
    // Return in the edit triggers the default OK button, which reads the typed 25000.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(g_log.computeCalls, 1);
    QCOMPARE(g_log.input[RIVALUME_AIRVOLUME], 25000.0);
    QVERIFY(m_dlg->isVisible());  // OK never closes the dialog
    // Escape rejects and hides the dialog.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
}

// Opening through the toolbar command must yield a dialog with the full 400-row grid and the first
// rack type selected.
void TestDlgRivalume::openedFromToolbar() {
    test::CheckOpenedFromToolbar<CDlgRivalume>(ID_DLG_RIVALUME, [](CDlgRivalume& dlg) {
        return dlg.ResultGrid()->GetRowCount() == 400 && SelectedIndex(*dlg.m_cbRackType) == 0;
    });
}

// Creates the application object and runs every private slot as a test, calling init and cleanup
// around each one.
QTEST_MAIN(TestDlgRivalume)
#include "tst_dlg_rivalume.moc"
