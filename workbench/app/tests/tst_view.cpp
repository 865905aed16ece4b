// The form view: captions, reading the inputs, the display rule, the
// atomiser job through the library, the error message and the layout.
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstring>
#include <memory>

#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/brumora_doc.h"
#include "workbench/app/brumora_view.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/form_captions.h"
#include "workbench/app/grid_wnd.h"

using namespace brumora;

namespace {

// Builds a double VARIANT. The memset zeroes the whole struct first, so the union bytes and
// reserved words beside dblVal are all zero.
VARIANT Number(double d) {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

// A 16-bit integer VARIANT (VT_I2). displayRule uses it with -7 to check the shortAsInteger
// option.
VARIANT Short(int16_t i) {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_I2;
    v.iVal = i;
    return v;
}

// Keeps raw in dblVal but tags the VARIANT VT_EMPTY. The tests can then see whether code reads the
// type tag or the stored number: displayRule shows 5 only when showEmpty is set, and errorNumber
// reads the raw value of slot 24.
VARIANT Empty(double raw = 0) {
    VARIANT v = Number(raw);
    v.vt = VT_EMPTY;
    return v;
}

// A text value; the caller clears it.
VARIANT Text(const char16_t* s, uint32_t len) {
    // SysAllocStringLen copies exactly len code units, embedded nulls included. So u"BRU\0XX" with
    // 6 keeps its null and the text after it, which lets ShowJobOutcome be checked cutting at the
    // first null.
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(s, len);
    return v;
}

}  // namespace

// Each test gets a fresh application from init, with an unshown window, so values typed or shown
// by one test never reach the next. The settings directory is prepared once for the whole class.
class TestFormView : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<CBrumoraApp> m_app;
    CBrumoraView* view() { return m_app->View(); }
    CGridWnd* input() { return view()->InputGrid(); }
    CGridWnd* result() { return view()->ResultGrid(); }
    // Writes values[0..n-1] into rows 1..n, column 2, which is model column 1. n must not exceed
    // the array's length.
    void TypeInputs(const char* const* values, int n) {
        for (int r = 1; r <= n; ++r) {
            // As the user types: through the table's model, as text.
            const QModelIndex cell = input()->model()->index(r - 1, 1);
            QVERIFY(input()->model()->setData(cell, QString::fromUtf8(values[r - 1])));
        }
    }

private slots:
    void initTestCase() { test::PrepareEnvironment(m_settings); }
    void init() {
        m_app = std::make_unique<CBrumoraApp>();
        QVERIFY(m_app->InitInstance({}));
    }
    void cleanup() { m_app.reset(); }

    void gridsAndCaptions();
    void displayRule_data();
    void displayRule();
    void readNumber_data();
    void readNumber();
    void readNumberUnderItalianLocale();
    void inputsReachAllThirtyFields();
    void valueBeingTypedIsRead();
    void errorNumber_data();
    void errorNumber();
    void failedJobShowsMessageAndKeepsResults();
    void invalidRequestThroughLibrary();
    void sampleRequestThroughLibrary();
    void layout();
};

void TestFormView::gridsAndCaptions() {
    QCOMPARE(input()->GetRowCount(), 30);
    QCOMPARE(input()->GetColCount(), 2);
    QCOMPARE(result()->GetRowCount(), 400);
    QCOMPARE(result()->GetColCount(), 2);
    QCOMPARE(result()->GetColWidth(2), 200);
    QCOMPARE(result()->GetColWidth(0), 30);
    QCOMPARE(input()->GetColWidth(0), 20);
    // The input grid shows the document's object.
    QCOMPARE(input()->GetParam(), m_app->Document()->m_pParam.get());
    // Column 1 captions checked row by row. An empty expected caption marks the first row past the
    // captions: row 22 in the input grid and row 346 in the result grid.
    struct {
        CGridWnd* grid;
        int row;
        const char* caption;
    } const cases[] = {
        {input(), 1, "Duct width (mm)"},
        {input(), 7, "Nozzle type (0: 1.45 kg/h 1: 2.8 kg/h 2:4 kg/h"},
        {input(), 12, "Air inlet temperature \u00B0C"},
        {input(), 21, "Inverse osmosis system (0: No - 1: Yes)"},
        {input(), 22, ""},
        {result(), 1, "Efficienza"},
        {result(), 15, "N\u00B0 ugelli circuito 1"},
        {result(), 22, "N\u00B0 collettori circuito 4"},
        {result(), 23, "Temperatura uscita "},
        {result(), 24, "Umidit\u00E0 relativa uscita"},
        {result(), 26, "//"},
        {result(), 30, ""},
        {result(), 229, "Prezzo separatore di gocce modulo 5x5"},
        {result(), 237, "Prezzo separatore di gocce modulo 3x3"},
        {result(), 284, "Tubo 7"},
        {result(), 331, "Os. storage 2 width"},
        {result(), 345, "Osmosis UV price"},
        {result(), 346, ""},
    };
    for (const auto& c : cases) QCOMPARE(c.grid->GetValueRowCol(c.row, 1), QString::fromUtf8(c.caption));
    // Value cells start empty.
    QCOMPARE(input()->GetValueRowCol(1, 2), QString());
    QCOMPARE(result()->GetValueRowCol(26, 2), QString());
}

// kind picks the helper. value is the number for kind 0 and the raw dblVal for kind 2; the short
// row ignores it and uses -7. The expected texts follow 13 significant digits: 1/3 gives
// "0.3333333333333", 1234567.891234567 rounds to "1234567.891235", and 123456789012345.0 has 15
// digits so it turns into exponent form.
void TestFormView::displayRule_data() {
    QTest::addColumn<int>("kind");  // 0 number, 1 short, 2 empty
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("shortAsInteger");
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<QString>("shown");  // null: the cell keeps what it showed
    QTest::newRow("zero") << 0 << 0.0 << false << false << "0";
    QTest::newRow("whole") << 0 << 1200.0 << false << false << "1200";
    QTest::newRow("fraction") << 0 << 1.5 << false << false << "1.5";
    QTest::newRow("third") << 0 << 1.0 / 3 << false << false << "0.3333333333333";
    QTest::newRow("13 digits") << 0 << 1234567.891234567 << false << false << "1234567.891235";
    QTest::newRow("large") << 0 << 123456789012345.0 << false << false << "1.234567890123e+14";
    QTest::newRow("small") << 0 << 0.00001 << false << false << "1e-05";
    QTest::newRow("negative") << 0 << -2.0 << false << false << "-2";
    QTest::newRow("price sentinel") << 0 << -3.0 << false << false << "-3";
    QTest::newRow("empty kept") << 2 << 5.0 << false << false << QString();
    QTest::newRow("empty shown") << 2 << 5.0 << false << true << "5";
    QTest::newRow("short as integer") << 1 << 0.0 << true << false << "-7";
}

void TestFormView::displayRule() {
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(bool, shortAsInteger);
    QFETCH(bool, showEmpty);
    QFETCH(QString, shown);
    const VARIANT v = kind == 0 ? Number(value) : kind == 1 ? Short(-7) : Empty(value);
    // Pre-fills the cell with the text "before". A cell the rule leaves alone then still reads
    // "before" with kind Text, while a shown value reads as kind Number.
    result()->SetValueRange(5, 2, QStringLiteral("before"));
    ShowResultValue(*result(), 5, 2, v, {shortAsInteger, showEmpty});
    if (shown.isNull()) {
        QCOMPARE(result()->GetValueRowCol(5, 2), QStringLiteral("before"));
        QCOMPARE(result()->GetValueKind(5, 2), CellKind::Text);
    } else {
        QCOMPARE(result()->GetValueRowCol(5, 2), shown);
        QCOMPARE(result()->GetValueKind(5, 2), CellKind::Number);
    }
    // The caption beside it is untouched.
    QCOMPARE(result()->GetValueRowCol(5, 1), QStringLiteral("Frequenza pompa"));
}

// ReadNumber reads only a leading decimal number and stops at the first character that cannot
// continue it, giving 0 when nothing is read. Examples: "1,5" stops at the comma and gives 1; "1e"
// gives 1 because an exponent without digits is not taken; "0x1A" and "inf" give 0.
void TestFormView::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plain") << "2000" << 2000.0;
    QTest::newRow("comma") << "1,5" << 1.0;
    QTest::newRow("unit") << "2.5 mm" << 2.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("blanks and exponent") << "  -3e2x" << -300.0;
    QTest::newRow("plus and point") << "+.5" << 0.5;
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("hex is no decimal number") << "0x1A" << 0.0;
    QTest::newRow("inf is no decimal number") << "inf" << 0.0;
}

void TestFormView::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(ReadNumber(text), number);
}

void TestFormView::readNumberUnderItalianLocale() {
    // Switches both the Qt default locale and the C library locale to Italian. The point must stay
    // the decimal separator and the comma must still end the number. The old C locale is copied
    // into a std::string because a later setlocale call may overwrite the text it returns.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // The C library's Italian locale, where the system has it.
    const bool haveItalian = std::setlocale(LC_ALL, "it_IT.UTF-8") || std::setlocale(LC_ALL, "it_IT");
    input()->SetValueRange(1, 2, QStringLiteral("1,5"));
    input()->SetValueRange(2, 2, QStringLiteral("1.5"));
    // ReadInputs maps row r of the value column to in[r - 1], so "1,5" in row 1 lands in in[0] as
    // 1.
    const JobHumInput in = view()->ReadInputs();
    QCOMPARE(in[0], 1.0);
    QCOMPARE(in[1], 1.5);
    QCOMPARE(FormatNumber(1234.5), QStringLiteral("1234.5"));
    std::setlocale(LC_ALL, oldC.c_str());
    QLocale::setDefault(previous);
    if (!haveItalian) qInfo("no Italian C locale on this system: checked with the Italian Qt locale only");
}

void TestFormView::inputsReachAllThirtyFields() {
    // Row r gets r*10 + 0.25, so row 3 holds "30.25" and must arrive in in[2]. Distinct values
    // show that all 30 rows reach their own field, in order.
    for (int r = 1; r <= 30; ++r) input()->SetValueRange(r, 2, QString::number(r * 10 + 0.25));
    const JobHumInput in = view()->ReadInputs();
    for (int k = 0; k < 30; ++k) QCOMPARE(in[std::size_t(k)], (k + 1) * 10 + 0.25);
}

// Overlap is row 6, model row 5. The 50 sits only in the open editor when OnCompute runs. The
// job's "Errore N. 6" and row 6 reading "50" afterwards show that OnCompute takes the editor's
// text into the cell before reading the inputs, and closes or hides the editor.
void TestFormView::valueBeingTypedIsRead() {
    test::MessageRecorder messages;
    TypeInputs(test::kSampleRequest, 21);
    // The user is still typing an overlap of 50 when compute is pressed.
    const QModelIndex overlap = input()->model()->index(5, 1);
    input()->setCurrentIndex(overlap);
    input()->edit(overlap);
    QPointer<QLineEdit> editor = input()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("50"));
    view()->OnCompute();
    QCOMPARE(messages.texts, QStringList({"Errore N. 6"}));
    QCOMPARE(input()->GetValueRowCol(6, 2), QStringLiteral("50"));
    QVERIFY(editor.isNull() || editor->isHidden());
}

// Slots are 0-based indexes into the result array. The expected numbers show the rule: a set slot
// 25 wins, truncated toward zero (31.9 gives 31). When slot 25 is unset, slot 24's stored number
// is used even when it is tagged empty, as in the raw 4.
void TestFormView::errorNumber_data() {
    QTest::addColumn<int>("slot24Kind");  // 0 number, 2 empty with its raw value
    QTest::addColumn<double>("slot24");
    QTest::addColumn<bool>("slot25Set");
    QTest::addColumn<double>("slot25");
    QTest::addColumn<int>("expected");
    QTest::newRow("engine error") << 2 << 0.0 << true << 6.0 << 6;
    QTest::newRow("truncated") << 2 << 0.0 << true << 31.9 << 31;
    QTest::newRow("exception after the job began") << 0 << -99.0 << true << -1.0 << -1;
    QTest::newRow("exception, slot 25 unset") << 0 << -99.0 << false << 0.0 << -99;
    QTest::newRow("module not found, slot 25 unset") << 0 << 11300.0 << false << 0.0 << 11300;
    QTest::newRow("converter status") << 2 << 4.0 << false << 0.0 << 4;
}

void TestFormView::errorNumber() {
    QFETCH(int, slot24Kind);
    QFETCH(double, slot24);
    QFETCH(bool, slot25Set);
    QFETCH(double, slot25);
    QFETCH(int, expected);
    VARIANT ris[400];
    // Zeroing sets every vt to VT_EMPTY, which is 0. Slots not assigned below therefore count as
    // unset.
    std::memset(ris, 0, sizeof ris);
    ris[24] = slot24Kind == 0 ? Number(slot24) : Empty(slot24);
    if (slot25Set) ris[25] = Number(slot25);
    QCOMPARE(JobErrorNumber(ris), expected);
}

void TestFormView::failedJobShowsMessageAndKeepsResults() {
    test::MessageRecorder messages;
    result()->SetValueRange(1, 2, QStringLiteral("0.8"), CellKind::Number);
    // What an exception leaves: a text the job had written, slot 24 the frame
    // code, slot 25 unset.
    VARIANT ris[400];
    std::memset(ris, 0, sizeof ris);
    // Slot 120 feeds result row 121 (slot + 1). After a failed job it must not appear, and the
    // BSTR must still be freed, which the loop checking VT_EMPTY confirms.
    ris[120] = Text(u"BRU-1", 5);
    ris[24] = Number(-99);
    view()->ShowJobOutcome(false, ris);
    QCOMPARE(messages.texts, QStringList({"Errore N. -99"}));
    QCOMPARE(result()->GetValueRowCol(1, 2), QStringLiteral("0.8"));
    QCOMPARE(result()->GetValueRowCol(121, 2), QString());
    // Every slot was released.
    for (const VARIANT& v : ris) QCOMPARE(int(v.vt), int(VT_EMPTY));

    // A successful sheet: texts up to their first null, numbers by "%.13g",
    // unset slots keep what the row showed.
    VARIANT ok[400];
    // Success case: slot 0 goes to row 1 as "0.875", slot 25 goes to row 26 as "0", and the text
    // is cut at its null to "BRU". Slot 1 stays unset, so row 2 keeps its empty text.
    std::memset(ok, 0, sizeof ok);
    ok[0] = Number(0.875);
    ok[25] = Number(0);
    ok[120] = Text(u"BRU\0XX", 6);
    view()->ShowJobOutcome(true, ok);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(result()->GetValueRowCol(1, 2), QStringLiteral("0.875"));
    QCOMPARE(result()->GetValueRowCol(26, 2), QStringLiteral("0"));
    QCOMPARE(result()->GetValueRowCol(121, 2), QStringLiteral("BRU"));
    QCOMPARE(result()->GetValueKind(121, 2), CellKind::Text);
    QCOMPARE(result()->GetValueRowCol(2, 2), QString());
    for (const VARIANT& v : ok) QCOMPARE(int(v.vt), int(VT_EMPTY));
}

// With every cell empty, all 30 inputs read as 0. Exactly one non-zero error message must appear,
// and no result value may be written in any of the 400 rows.
void TestFormView::invalidRequestThroughLibrary() {
    test::MessageRecorder messages;
    // Every cell empty: all 30 fields are 0, which the job rejects (a duct
    // length of 0 m at the latest).
    view()->OnCompute();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(QStringLiteral("Errore N. ")), qPrintable(messages.texts[0]));
    QVERIFY(messages.texts[0] != QStringLiteral("Errore N. 0"));
    for (int r = 1; r <= 400; ++r) QCOMPARE(result()->GetValueRowCol(r, 2), QString());
}

void TestFormView::sampleRequestThroughLibrary() {
    test::MessageRecorder messages;
    // Only rows 1 to 21 are typed. Rows 22 to 30 stay empty and are read as 0.
    TypeInputs(test::kSampleRequest, 21);
    view()->OnCompute();
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('|'))));
    // Row 26 shows the error number 0.
    QCOMPARE(result()->GetValueRowCol(26, 2), QStringLiteral("0"));
    int filled = 0;
    for (int r = 1; r <= 400; ++r)
        if (!result()->GetValueRowCol(r, 2).isEmpty()) ++filled;
    QVERIFY2(filled > 100, qPrintable(QString::number(filled)));
    // The efficiency is a number between 0 and 1.
    QCOMPARE(result()->GetValueKind(1, 2), CellKind::Number);
    const double efficiency = ReadNumber(result()->GetValueRowCol(1, 2));
    QVERIFY(efficiency > 0 && efficiency <= 1);

    // A second job with an invalid overlap leaves these results on screen.
    const QString model = result()->GetValueRowCol(121, 2);
    input()->SetValueRange(6, 2, QStringLiteral("50"));
    view()->OnCompute();
    QCOMPARE(messages.texts, QStringList({"Errore N. 6"}));
    QCOMPARE(result()->GetValueRowCol(121, 2), model);
    QCOMPARE(result()->GetValueRowCol(26, 2), QStringLiteral("0"));
}

void TestFormView::layout() {
    // The first layout places the grids at InputControlRect's top. Later layouts use top 0, which
    // is why the 800 x 600 case expects a height of 587.
    const int top = input()->geometry().top();
    QCOMPARE(top, InputControlRect().top());
    QCOMPARE(result()->geometry(), ResultControlRect());
    // half = 1001 / 2 = 500 in integer division. Each grid is half - 10 = 490 wide, at x = 5 and x
    // = half + 5 = 505. Column 1 is 2w/3 truncated in the input grid and 2w/5 in the result grid;
    // the result value column stays at 200.
    view()->OnSize(1001, 700);
    // half = 500, w = 490, h = 700 - top - 13.
    QCOMPARE(input()->geometry(), QRect(5, 0, 490, 700 - top - 13));
    QCOMPARE(result()->geometry(), QRect(505, 0, 490, 700 - top - 13));
    QCOMPARE(input()->GetColWidth(1), 326);   // 2 * 490 / 3 = 326.67
    QCOMPARE(result()->GetColWidth(1), 196);  // 2 * 490 / 5
    QCOMPARE(result()->GetColWidth(2), 200);
    // From the second layout on the grids start at the top.
    view()->OnSize(800, 600);
    QCOMPARE(input()->geometry(), QRect(5, 0, 390, 587));
    QCOMPARE(result()->geometry(), QRect(405, 0, 390, 587));
    QCOMPARE(input()->GetColWidth(1), 260);
    QCOMPARE(result()->GetColWidth(1), 156);
}

QTEST_MAIN(TestFormView)
#include "tst_view.moc"
