// The steam distributor dialog: its controls, the rules between them, the
// record it sends, the record compute and the JSON test path through the
// library, error numbers, and the result template as the dialog reads it.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dlg_common_test.h"
#include "test_support.h"
#include "tests/support/records.h"
#include "workbench/app/dialogs/dlg_qven.h"
#include "workbench/app/dialogs/qven_json.h"
#include "workbench/app/grid_wnd.h"

using namespace brumora;
using namespace brumora::qven_ids;

namespace {

// Library calls replaced by a test; the real ones come back when it ends.
struct FakeLibrary {
    // Static so that the captureless lambdas installed below can reach the fields. The constructor
    // resets each one, so no test sees values left by an earlier test.
    static inline QVENInput lastInput{};
    static inline int clQvenResult = 0;
    static inline std::vector<int> fetched;     // indexes asked for
    static inline std::vector<int> filled;      // indexes that give a row
    static inline std::string response;         // what COMPUTE_QVEN writes
    static inline int fitsFrom = 0;             // smallest capacity that takes it
    static inline std::vector<int> capacities;  // capacities asked with
    // Defaults to 1, so a response that fits counts as a success.
    static inline int computeResult = 1;

    // Copies the live calls before the constructor body replaces them, because member initialisers
    // run first. The destructor writes the copy back.
    QvenLibrary saved = QvenLibraryCalls();
    FakeLibrary() {
        lastInput = {};
        clQvenResult = 0;
        fetched.clear();
        filled.clear();
        response.clear();
        fitsFrom = 0;
        capacities.clear();
        computeResult = 1;
        QvenLibrary& calls = QvenLibraryCalls();
        // Copies the whole record so that a test can compare any slot, not only the ones it set.
        calls.clQven = [](const double* in) {
            std::memcpy(lastInput.data(), in, sizeof(double) * lastInput.size());
            return clQvenResult;
        };
        calls.getRisQven = &GetRis;
        // Logs each capacity offered. It fails with the forced error, or with the buffer error
        // when the capacity is below fitsFrom or cannot hold the text plus its nul; a 10-character
        // response needs a capacity of 11.
        calls.computeQven = [](const char*, char* out, int capacity) {
            capacities.push_back(capacity);
            if (computeResult < 0) return computeResult;
            if (capacity < fitsFrom || int(response.size()) >= capacity) return int(QVEN_ERR_BUFFER_TOO_SMALL);
            // The copy includes the terminating nul, which the size check above left room for.
            std::memcpy(out, response.c_str(), response.size() + 1);
            return computeResult;
        };
        // initDll always reports 0 and does nothing else.
        calls.initDll = [](const char*) { return 0; };
    }
    ~FakeLibrary() { QvenLibraryCalls() = saved; }

    // Fills a row as the library does: every slot set; a text in slot 0,
    // numbers in slots 1 and 106, a 16-bit integer in slot 3, slot 2 empty.
    static int GetRis(VARIANT* row) {
        // The dialog is expected to pass the index as a 16-bit integer in slot 0. Any other type
        // is logged as -1000, so a comparison of fetched shows it.
        const int index = row[0].iVal;
        fetched.push_back(row[0].vt == VT_I2 ? index : -1000);
        // Every slot is cleared before the index check, so an unfilled index returns an all-empty
        // row.
        for (int k = 0; k < QUORVEL_ROW_RESULT_SIZE; ++k) VariantInit(&row[k]);
        if (std::find(filled.begin(), filled.end(), index) == filled.end()) return 0;
        // The code is QV followed by the index, for example QV2 for index 2.
        const std::u16string code = u"QV" + QString::number(index).toStdU16String();
        row[0].vt = VT_BSTR;
        row[0].bstrVal = SysAllocStringLen(code.data(), uint32_t(code.size()));
        row[1].vt = VT_R8;
        // 600 + index, for example 602 for index 2, which shows in column 2.
        row[1].dblVal = 600 + index;
        row[3].vt = VT_I2;
        row[3].iVal = 7;
        row[106].vt = VT_R8;
        row[106].dblVal = 1.0 / 3.0;
        row[16].vt = VT_BSTR;  // a text the dialog must release as well
        row[16].bstrVal = SysAllocStringLen(u"VALVE", 5);
        return 1;
    }
};

// Runs in a fresh folder (for the result template); the previous current
// folder comes back at the end.
struct InTempFolder {
    // Declaration order matters. dir exists before previous reads the current path, and the
    // destructor body restores the path before dir and its folder are removed.
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    InTempFolder() { QDir::setCurrent(dir.path()); }
    ~InTempFolder() { QDir::setCurrent(previous); }
    void WriteTemplate(const QByteArray& text) {
        QFile f(dir.filePath(QStringLiteral("JSONTemplate.txt")));
        // A failed QVERIFY here returns only from this helper; the calling test is already marked
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void RemoveTemplate() { QFile::remove(dir.filePath(QStringLiteral("JSONTemplate.txt"))); }
};

// Maps code, depth and steamflow to slots 0, 1 and 5, which show in grid columns 1, 2 and 6.
const char kSmallTemplate[] =
    "{\"results\":{\"solution\":{\"commoninfo\":{\"code\":0,\"depth\":1},\"performance\":{\"steamflow\":5}}}}";

// Two groups: the first with two solutions, the second with one.
const char kResponse[] =
    "{\"results\":[{\"group1\":[{\"solution1\":{\"commoninfo\":{\"code\":\"QVF1\",\"depth\":599.0},"
    "\"performance\":{\"steamflow\":150.0}},\"solution2\":{\"commoninfo\":{\"code\":\"QVD2\",\"depth\":450.0},"
    "\"performance\":{\"steamflow\":90.5}}}]},{\"group2\":[{\"solution1\":{\"commoninfo\":{\"code\":\"QV73\","
    "\"depth\":370.0},\"performance\":{\"steamflow\":12.25}}}]}]}";

// Reads a cell's text; row 0 holds the captions, so data starts at row 1.
QString Cell(CGridWnd* g, int r, int c) { return g->GetValueRowCol(r, c); }

}  // namespace

class TestDlgQVEN : public test::DialogTest<CDlgQVEN> {
    Q_OBJECT
    // A user's selection in a combo box (the rules run on it).
    void Choose(int id, int index) {
        QComboBox* box = m_dlg->Combo(id);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // click() emits clicked, so the button's handler runs as if it had been pressed.
    void Click(int id) { static_cast<QPushButton*>(m_dlg->Control(id))->click(); }

private slots:
    void init() { NewDialog(); }
    void cleanup() { m_dlg.reset(); }

    void editBoxesAndCheckBoxes();
    void comboBoxes();
    void resultGridCaptions();
    void cutCaptionsShowAsToolTips();
    void defaultRecordAndRequest();
    void rules();
    void invalidNumberKeepsLaterMembers();
    void recordErrorLeavesGrid();
    void recordSolutionsFetchedByIndex();
    void jsonPathThroughTemplate();
    void jsonPathTemplateFaults_data();
    void jsonPathTemplateFaults();
    void responseBufferGrowsWithinLimit();
    void templateWalks();
    void wideToUtf8();
    void throughLibrary();
    void errorsThroughLibrary();
};

void TestDlgQVEN::editBoxesAndCheckBoxes() {
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Prime QVEN selection"));
    QCOMPARE(m_dlg->size(), QvenDialogSize());
    const struct {
        int id;
        const char* text;
    } edits[] = {{IDC_IN_TEMPERATURE, "22"},   {IDC_IN_RELHUMIDITY, "20"},    {IDC_OUT_TEMPERATURE, "23.35"},
                 {IDC_OUT_RELHUMIDITY, "75"},  {IDC_AIR_VOLUME, "5000"},      {IDC_WIDTH, "700"},
                 {IDC_HEIGHT, "800"},          {IDC_LENGTH, "1000"},          {IDC_STEAM_PRESSURE, "0"},
                 {IDC_STEAM_HOSE_LENGTH, "4"}, {IDC_BENDS_NUMBER, "0"},       {IDC_STEAM_HOSE_LENGTH_80, "4"},
                 {IDC_STEAM_LOAD, "0"},        {IDC_HUMIDIFIER_DISTANCE, "0"}};
    for (const auto& e : edits) {
        // Checked first, so a missing control reports its id instead of failing on a null pointer.
        QVERIFY2(m_dlg->Edit(e.id), qPrintable(QString::number(e.id)));
        QCOMPARE(m_dlg->Edit(e.id)->text(), QString::fromUtf8(e.text));
    }
    const struct {
        int id;
        const char* text;
    } checks[] = {{IDC_OPTIMIZE, "Ottimizza selezione"},
                  {IDC_DUCT_COVER, "Kit copertura (solo con QV7)"},
                  {IDC_DRAIN_TEMPERING_KIT, "Drain tempering kit"}};
    for (const auto& c : checks) {
        QCOMPARE(m_dlg->Check(c.id)->text(), QString::fromUtf8(c.text));
        QVERIFY(!m_dlg->Check(c.id)->isChecked());
    }
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDOK, "OK"},
                   {IDCANCEL, "Annulla"},
                   {IDC_NO_INLET_KIT1, "No"},
                   {IDC_NO_INLET_KIT2, "No"},
                   {IDC_TEST_WEB, "Test WEB"}};
    for (const auto& b : buttons)
        QCOMPARE(static_cast<QPushButton*>(m_dlg->Control(b.id))->text(), QString::fromUtf8(b.text));
    // The labels beside the boxes.
    QStringList labels;
    // Any label's text counts. Neither order nor which box a label sits beside is checked.
    for (const QLabel* l : m_dlg->findChildren<QLabel*>()) labels << l->text();
    for (const char* text : {"Condizioni di ingresso",
                             "Condizioni di uscita",
                             "Portata aria",
                             "Dimensioni camera (mm)",
                             "Pressione vapore:  0 = pressione atmosferica)",
                             "bar g",
                             "Lung. tubi vapore diam 40 (se atmosferico)",
                             "Numero curve (se atmosferico)",
                             "Lung. tubi vapore  diam 80 (se atmosferico)",
                             "Humidification load",
                             "kg/h",
                             "Humidifier distance",
                             "°C",
                             "%",
                             "m3/h",
                             "B",
                             "H",
                             "L",
                             "Disposizione tubi",
                             "Valvola vapore ",
                             "Sifone condensa",
                             "Isolamento tubi",
                             "Assembly",
                             "Inlet kit",
                             "Mercato riferimento ",
                             "Accessories Material",
                             "Drain kit for multipipe",
                             "Y filter + discharger F&T",
                             "Seismic kit",
                             "Steam traps",
                             "Humidifier producer (only when atmospheric)",
                             "Air proving switch",
                             "Inlet kit type"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
}

void TestDlgQVEN::comboBoxes() {
    const QStringList kits1 = {"01 - Kit steam inlet 1inch 180°",     "02 - Kit steam inlet 1inch 180°",
                               "03-Kit steam inlet 1½inch 180°",      "04-Kit steam inlet 1½inch 90°",
                               "05-Kit steam inlet 2inch 180°",       "06-Kit steam inlet 2inch 90°",
                               "07-Kit steam inlet 2½inch 180°",      "08-Kit steam inlet 2½inch 90°",
                               "09-Kit steam inlet Ø40mm 180°",       "10-Kit steam inlet Ø 40mmX2 90°",
                               "11-Kit steam inlet Ø 40mmX4 90°",     "12-Kit steam inlet Ø80mm 180°",
                               "13-Kit steam inlet Ø PROLUNGA 150",   "14-Kit steam inlet Ø 40mmX8 90°",
                               "15-Kit steam inlet 1½inch x Ø 40 mm", "16-Kit steam inlet 1½ inch Ø 30 mm FOR QV7"};
    // The two kit lists differ only in the text of the last item.
    QStringList kits2 = kits1;
    kits2.last() = QStringLiteral("16-Kit steam inlet 1½ inch × Ø 30 mm FOR QV7");
    // Items in index order (sorted boxes in their sorted order), initial index.
    const struct {
        int id;
        QStringList items;
        int initial;
    } boxes[] = {
        {IDC_ARRANGEMENT,
         {"QV7 (Orizzontale)", "QVD+QVF (Verticale)", "QVD+QVD Zento", "QVF", "QV7+QVD+QVD Zento", "QV7+QVF",
          "QV7+QVF+QVD+QVD Zento"},
         1},
        {IDC_VALVE_POSITION, {"Esterno", "Interno", "Nessuna"}, 0},
        {IDC_SIPHON, {"Esterno", "Interno"}, 0},
        {IDC_INSULATION, {"No", "Si"}, 1},
        {IDC_ASSEMBLY,
         {"Senza telaio e non assemblato", "Senza telaio e assemblato", "Con telaio e non assemblato",
          "Con telaio e assemblato", "Con telaio e assemblato con staffe 1xOD 40",
          "Con telaio e assemblato con staffe 1xOD 80", "Con telaio e assemblato con staffe 2xOD 40",
          "Con telaio e assemblato con staffe 4xOD 40"},
         2},
        {IDC_INLET_KIT_SHAPE, {"180°", "90°"}, 0},
        // The type box starts cleared by the inlet kit rule.
        {IDC_INLET_KIT_TYPE, {"40 mm x 2", "40 mm x 4", "40 mm x 8", "40mmx1 1/2\" (ORIZ.VERSION)"}, -1},
        {IDC_INLET_KIT1, kits1, -1},
        {IDC_INLET_KIT2, kits2, -1},
        {IDC_MARKET, {"NO US", "US", "CHINA"}, 0},
        {IDC_ACCESSORIES_MATERIAL, {"Cast Iron", "AISI304"}, 0},
        {IDC_DRAIN_KIT, {"None", "drain kit for QVD*", "Drain kit for QVF*"}, 0},
        {IDC_Y_FILTER, {"Y filter+discharger F&T", "Y filter+discharger F&T+drop sep", "None"}, 0},
        {IDC_SEISMIC_KIT, {"Si Condotto", "Si AHU", "No"}, 2},
        {IDC_STEAM_TRAP, {"Float & thermostatic", "Inverted bucket"}, 0},
        {IDC_AIR_PROVING_SWITCH, {"No", "Si sensore di pressione"}, 0},
        {IDC_INLET_KIT_CONNECTION, {"Elbow connection", "Straight connection"}, 0},
    };
    // Items are read by index, so a sorted box is compared in its sorted order.
    for (const auto& b : boxes) {
        QComboBox* box = m_dlg->Combo(b.id);
        QVERIFY2(box, qPrintable(QString::number(b.id)));
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        QCOMPARE(items, b.items);
        QCOMPARE(box->currentIndex(), b.initial);
    }
    QComboBox* producer = m_dlg->Combo(IDC_HUMIDIFIER_PRODUCER);
    // The producer list has 34 items, but only the first text, None, is fixed here.
    QCOMPARE(producer->count(), 34);
    QCOMPARE(producer->itemText(0), QStringLiteral("None"));
    QCOMPARE(producer->currentIndex(), 0);
    // Enabled states at start.
    QVERIFY(m_dlg->Combo(IDC_INLET_KIT_SHAPE)->isEnabled());
    QVERIFY(!m_dlg->Combo(IDC_INLET_KIT_TYPE)->isEnabled());
    // A disabled seismic kit at start matches the market rule for NO US, the initial market.
    QVERIFY(!m_dlg->Combo(IDC_SEISMIC_KIT)->isEnabled());
    QVERIFY(m_dlg->Combo(IDC_AIR_PROVING_SWITCH)->isEnabled());
}

void TestDlgQVEN::resultGridCaptions() {
    QCOMPARE(grid()->GetRowCount(), 0);
    // 107 columns, with row 0 holding their captions.
    QCOMPARE(grid()->GetColCount(), 107);
    QCOMPARE(grid()->GetColWidth(1), 150);
    QCOMPARE(grid()->GetColWidth(0), 30);
    const struct {
        int col;
        const char* caption;
    } cases[] = {{1, "Code"},
                 {5, "Warning "},
                 {23, "Qty "},
                 {25, "Qty"},
                 {47, "Total steam flow"},
                 {52, "AHU Hole Kit "},
                 {63, "Valve Cv"},
                 {64, "Price totale"},
                 {66, "Price Kit di ingresso sistema di distribuzione"},
                 {67, "Price Valvola vapore "},
                 {77, "Price Connessione valvola-distributore"},
                 {78, ""},
                 {79, "Seismic Kit code"},
                 {96, "Body Backpressure"},
                 {106, "Result type"},
                 {107, "IK Qty"}};
    for (const auto& c : cases) QCOMPARE(Cell(grid(), 0, c.col), QString::fromUtf8(c.caption));
    int captions = 0;
    // Counts the non-empty captions: every column except 78.
    for (int c = 1; c <= 107; ++c) captions += Cell(grid(), 0, c).isEmpty() ? 0 : 1;
    QCOMPARE(captions, 106);
    // What the header row shows is the caption written there; column 78,
    // whose caption is empty, shows nothing (not the grid's own letters).
    for (int c = 1; c <= 107; ++c)
        QCOMPARE(grid()->model()->headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString(), Cell(grid(), 0, c));
}

// A caption wider than its 150-pixel column shows whole as the header's
// tool tip; a caption that fits, or an empty one, shows none.
void TestDlgQVEN::cutCaptionsShowAsToolTips() {
    // Tool tips need the window shown and exposed.
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    for (int col : {66, 76, 77}) {
        // The length is checked first, so a caption shortened below 31 characters fails here
        // rather than in the tool-tip comparison.
        QVERIFY(Cell(grid(), 0, col).size() > 30);
        QCOMPARE(test::HeaderToolTipOf(grid(), col), Cell(grid(), 0, col));
    }
    // Column 78's caption is empty. The captions of 1, 64 and 107 fit their columns, so none of
    // them gives a tip.
    for (int col : {1, 64, 78, 107}) QCOMPARE(test::HeaderToolTipOf(grid(), col), QString());
}

// OnOK goes through the fake clQven, so lastInput holds the record sent.
void TestDlgQVEN::defaultRecordAndRequest() {
    FakeLibrary fake;
    m_dlg->OnOK();
    // The record as the defaults give it; every other field 0.
    const QVENInput want = quorvel_test::MakeRecord<QUORVEL_QVEN_INPUT_SIZE>({
        {QVEN_DEPTH, 700},
        {QVEN_HEIGHT, 800},
        {QVEN_LENGTH, 1000},
        {QVEN_AIRVOLUME, 5000},
        {QVEN_TUBESORIENTATION, 1},
        {QVEN_INSULATION, 1},
        {QVEN_ASSEMBLYTYPE, 2},
        {QVEN_INLETKITTYPE, -1},
        {QVEN_STEAMHOSELENGTH, 4},
        {QVEN_INTEMPERATURE, 22},
        {QVEN_INRELHUMIDITY, 20},
        {QVEN_OUTTEMPERATURE, 23.35},
        {QVEN_OUTRELHUMIDITY, 75},
        {QVEN_STEAMHOSELENGTH80, 4},
        {QVEN_SEISMICKIT, 2},
    });
    // QVEN_INLETKITTYPE is -1 because the type box starts with nothing chosen.
    QCOMPARE(FakeLibrary::lastInput, want);
    // Integer fields appear without a decimal point and double fields with one. For example, depth
    // is 700.0 but tubesorientation is 1, and steamhoselength is 4 while steamhoselength80 is 4.0.
    QCOMPARE(QString::fromStdString(m_dlg->BuildJsonRequest()),
             QStringLiteral(
                 "{\"inputdata\":[{\"input1\":{\"depth\":700.0,\"height\":800.0,\"length\":1000.0,\"pressure\":0.0,"
                 "\"airvolume\":5000.0,\"tubesorientation\":1,\"valveposition\":0,\"siphon\":0,\"insulation\":1,"
                 "\"assemblytype\":2,\"inletkitshape\":0,\"inletkittype\":-1,\"inletkittype1\":0,\"inletkittype2\":0,"
                 "\"steamhoselength\":4,\"bendsnumber\":0,\"market\":0,\"intemperature\":22.0,\"inrelhumidity\":20.0,"
                 "\"outtemperature\":23.35,\"outrelhumidity\":75.0,\"optimize\":0,\"steamhoselength80\":4.0,"
                 "\"accessoriesmaterial\":0,\"drainkit\":0,\"steamload\":0.0,\"yfilter\":0,\"log\":0,\"ductcover\":0,"
                 "\"humidifierdistance\":0.0,\"seismickit\":2,\"steamtrap\":0,\"draintemperingkit\":0,"
                 "\"humidifierproducer\":0,\"airprovingswitch\":0,\"inletkittype3\":0}}]}"));
    // Ticked boxes and chosen kits travel as 1 and as kit numbers.
    m_dlg->Check(IDC_OPTIMIZE)->setChecked(true);
    m_dlg->Check(IDC_DRAIN_TEMPERING_KIT)->setChecked(true);
    // Kits travel as index + 1: index 4 sends 5 and index 15 sends 16. The producer is sent as its
    // index, 3.
    Choose(IDC_INLET_KIT1, 4);
    Choose(IDC_INLET_KIT2, 15);
    Choose(IDC_HUMIDIFIER_PRODUCER, 3);
    m_dlg->OnOK();
    QCOMPARE(FakeLibrary::lastInput[QVEN_OPTIMIZE], 1.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_DRAINTEMPERINGKIT], 1.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_INLETKITTYPE1], 5.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_INLETKITTYPE2], 16.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_HUMIDIFIERPRODUCER], 3.0);
    const std::string request = m_dlg->BuildJsonRequest();
    for (const char* part : {"\"inletkittype1\":5,\"inletkittype2\":16", "\"optimize\":1,",
                             "\"draintemperingkit\":1,\"humidifierproducer\":3"})
        QVERIFY2(request.find(part) != std::string::npos, part);
}

void TestDlgQVEN::rules() {
    FakeLibrary fake;
    QComboBox* shape = m_dlg->Combo(IDC_INLET_KIT_SHAPE);
    QComboBox* type = m_dlg->Combo(IDC_INLET_KIT_TYPE);
    QCheckBox* cover = m_dlg->Check(IDC_DUCT_COVER);
    // "90°" with arrangement 1 enables the type box with nothing chosen.
    Choose(IDC_INLET_KIT_SHAPE, 1);
    QVERIFY(type->isEnabled());
    QCOMPARE(type->currentIndex(), -1);
    // Type 3 matters below: it is the one type the horizontal arrangement keeps.
    Choose(IDC_INLET_KIT_TYPE, 3);
    // Horizontal only: shape "180°" and disabled, cover kit ticked, only the
    // fourth type survives.
    Choose(IDC_ARRANGEMENT, 0);
    QCOMPARE(shape->currentIndex(), 0);
    QVERIFY(!shape->isEnabled());
    QVERIFY(cover->isChecked());
    QVERIFY(type->isEnabled());
    QCOMPARE(type->currentIndex(), 3);
    // Type 1 is not allowed with arrangement 0, so the rule clears the box back to -1.
    Choose(IDC_INLET_KIT_TYPE, 1);
    QCOMPARE(type->currentIndex(), -1);
    // Cover kit by arrangement: 0, 4, 5 tick it; 6 does not.
    const struct {
        int arrangement;
        bool cover;
    } covers[] = {{4, true}, {6, false}, {5, true}, {3, false}, {0, true}, {2, false}};
    // Each case starts from the previous arrangement, so both ticking and unticking are exercised.
    // The last one, 2, leaves a vertical arrangement for the checks after the loop.
    for (const auto& c : covers) {
        Choose(IDC_ARRANGEMENT, c.arrangement);
        QCOMPARE(cover->isChecked(), c.cover);
        QCOMPARE(shape->isEnabled(), c.arrangement != 0);
    }
    // Shape "180°" with a vertical arrangement clears and disables the type.
    QCOMPARE(shape->currentIndex(), 0);
    QVERIFY(!type->isEnabled());
    QCOMPARE(type->currentIndex(), -1);
    // Market: "US" enables seismic kit and air proving switch, others
    // disable both; the seismic kit always goes back to "No".
    m_dlg->Combo(IDC_AIR_PROVING_SWITCH)->setCurrentIndex(1);
    for (int market : {1, 2, 1, 0}) {
        // The seismic kit is moved off "No" each time, so the reset to index 2 is seen for every
        // market.
        m_dlg->Combo(IDC_SEISMIC_KIT)->setCurrentIndex(0);
        Choose(IDC_MARKET, market);
        QCOMPARE(m_dlg->Combo(IDC_SEISMIC_KIT)->currentIndex(), 2);
        QCOMPARE(m_dlg->Combo(IDC_SEISMIC_KIT)->isEnabled(), market == 1);
        QCOMPARE(m_dlg->Combo(IDC_AIR_PROVING_SWITCH)->isEnabled(), market == 1);
        QCOMPARE(m_dlg->Combo(IDC_AIR_PROVING_SWITCH)->currentIndex(), 1);
    }
    // "No" buttons clear the kits; a disabled box still gives its index.
    Choose(IDC_INLET_KIT1, 4);
    Choose(IDC_INLET_KIT2, 2);
    // Only kit 1 is cleared, so kit 2 still sends 2 + 1 = 3. With market 0 left by the loop, the
    // disabled seismic kit and air switch still send 2 and 1.
    Click(IDC_NO_INLET_KIT1);
    m_dlg->OnOK();
    QCOMPARE(FakeLibrary::lastInput[QVEN_INLETKITTYPE1], 0.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_INLETKITTYPE2], 3.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_SEISMICKIT], 2.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_AIRPROVINGSWITCH], 1.0);
    Click(IDC_NO_INLET_KIT2);
    m_dlg->OnOK();
    QCOMPARE(FakeLibrary::lastInput[QVEN_INLETKITTYPE2], 0.0);
}

// Fields exchanged before the bad air volume take their new values, for example " 30.5 " trimmed
// to 30.5. Those after it keep theirs, so the depth stays 700 despite the 900 typed. The job runs
// anyway, so lastInput is set.
void TestDlgQVEN::invalidNumberKeepsLaterMembers() {
    FakeLibrary fake;
    test::MessageRecorder messages;
    m_dlg->Edit(IDC_IN_TEMPERATURE)->setText(QStringLiteral(" 30.5 "));
    m_dlg->Edit(IDC_AIR_VOLUME)->setText(QStringLiteral("5000 m3"));
    m_dlg->Edit(IDC_WIDTH)->setText(QStringLiteral("900"));
    m_dlg->OnOK();
    QCOMPARE(messages.texts, QStringList({"Immettere un numero."}));
    QCOMPARE(FakeLibrary::lastInput[QVEN_INTEMPERATURE], 30.5);
    QCOMPARE(FakeLibrary::lastInput[QVEN_AIRVOLUME], 5000.0);
    QCOMPARE(FakeLibrary::lastInput[QVEN_DEPTH], 700.0);
    // Whole numbers only in the int fields; no infinite or NaN values.
    const struct {
        int id;
        const char* text;
        const char* message;
    } refused[] = {
        {IDC_WIDTH, "700.5", "Immettere un numero intero."}, {IDC_WIDTH, "99999999999", "Immettere un numero intero."},
        {IDC_STEAM_PRESSURE, "inf", "Immettere un numero."}, {IDC_STEAM_PRESSURE, "1e999", "Immettere un numero."},
        {IDC_STEAM_LOAD, "nan", "Immettere un numero."},     {IDC_HUMIDIFIER_DISTANCE, "", "Immettere un numero."}};
    // Air volume is made valid again so that each case below fails only on its own field.
    m_dlg->Edit(IDC_AIR_VOLUME)->setText(QStringLiteral("5000"));
    // Each bad text is replaced by 1 after its check. The last UpdateData then succeeds and reads
    // the width 1 into m_nDepth.
    for (const auto& r : refused) {
        m_dlg->Edit(r.id)->setText(QString::fromUtf8(r.text));
        messages.texts.clear();
        QVERIFY(!m_dlg->UpdateData(true));
        QCOMPARE(messages.texts, QStringList({QString::fromUtf8(r.message)}));
        m_dlg->Edit(r.id)->setText(QStringLiteral("1"));
    }
    QVERIFY(m_dlg->UpdateData(true));
    QCOMPARE(m_dlg->m_nDepth, 1);
}

void TestDlgQVEN::recordErrorLeavesGrid() {
    FakeLibrary fake;
    test::MessageRecorder messages;
    FakeLibrary::clQvenResult = 1;
    FakeLibrary::filled = {0};
    m_dlg->OnOK();
    QCOMPARE(grid()->GetRowCount(), 1);
    FakeLibrary::clQvenResult = -4;
    // Cleared so that the check below shows that no row was fetched after the error.
    FakeLibrary::fetched.clear();
    m_dlg->OnOK();
    QCOMPARE(messages.texts, QStringList({"Errore N. -4"}));
    QVERIFY(FakeLibrary::fetched.empty());
    QCOMPARE(grid()->GetRowCount(), 1);
    // The row from the earlier call is still there, untouched by the failed one.
    QCOMPARE(Cell(grid(), 1, 1), QStringLiteral("QV0"));
    // No solutions: an empty grid and no message.
    FakeLibrary::clQvenResult = 0;
    m_dlg->OnOK();
    QCOMPARE(grid()->GetRowCount(), 0);
    QCOMPARE(messages.texts.size(), 1);
}

void TestDlgQVEN::recordSolutionsFetchedByIndex() {
    FakeLibrary fake;
    test::MessageRecorder messages;
    FakeLibrary::clQvenResult = 3;
    FakeLibrary::filled = {0, 2};
    m_dlg->OnOK();
    // Index 1 is asked for but not filled, so only 0 and 2 become rows.
    QCOMPARE(FakeLibrary::fetched, std::vector<int>({0, 1, 2}));
    QCOMPARE(grid()->GetRowCount(), 2);
    // Texts, numbers, 16-bit integers with "%d", empty slots as numbers.
    const struct {
        int row, col;
        const char* text;
        CellKind kind;
    } cells[] = {
        {1, 1, "QV0", CellKind::Text}, {1, 2, "600", CellKind::Number},  {1, 3, "0", CellKind::Number},
        {1, 4, "7", CellKind::Number}, {1, 17, "VALVE", CellKind::Text}, {1, 107, "0.3333333333333", CellKind::Number},
        {2, 1, "QV2", CellKind::Text}, {2, 2, "602", CellKind::Number},  {2, 50, "0", CellKind::Number}};
    // Slot k lands in column k + 1. Slot 3's 16-bit 7 shows as 7, the empty slot 2 as the number
    // 0, slot 106's third as 0.3333333333333, and slot 16's text in column 17.
    for (const auto& c : cells) {
        QCOMPARE(Cell(grid(), c.row, c.col), QString::fromUtf8(c.text));
        QCOMPARE(grid()->GetValueKind(c.row, c.col), c.kind);
    }
    // The frame code 11300 counts as solutions: every index up to 11299 is
    // asked for, and only filled ones give rows.
    FakeLibrary::clQvenResult = QUORVEL_ERR_MOD_NOT_FOUND;
    FakeLibrary::fetched.clear();
    FakeLibrary::filled = {11299};
    m_dlg->OnOK();
    // 11300 fetches, for indexes 0 to 11299. Only the last one is filled, so it alone becomes a
    // row.
    QCOMPARE(int(FakeLibrary::fetched.size()), 11300);
    QCOMPARE(FakeLibrary::fetched.back(), 11299);
    QCOMPARE(grid()->GetRowCount(), 1);
    QCOMPARE(Cell(grid(), 1, 1), QStringLiteral("QV11299"));
    // A count beyond the 16-bit index range stops at the last index.
    FakeLibrary::clQvenResult = 40000;
    FakeLibrary::fetched.clear();
    FakeLibrary::filled = {};
    m_dlg->OnOK();
    // Indexes 0 to 32767, the largest value a signed 16-bit integer holds. No message comes with
    // the cut.
    QCOMPARE(int(FakeLibrary::fetched.size()), 32768);
    QCOMPARE(FakeLibrary::fetched.back(), 32767);
    QVERIFY(messages.texts.isEmpty());
}

void TestDlgQVEN::jsonPathThroughTemplate() {
    FakeLibrary fake;
    InTempFolder folder;
    test::MessageRecorder messages;
    FakeLibrary::response = kResponse;
    folder.WriteTemplate(kSmallTemplate);
    // OnTestWeb goes through the fake computeQven and reads the template from the current folder.
    m_dlg->OnTestWeb();
    QCOMPARE(grid()->GetRowCount(), 3);
    // Three rows: two from group1 and one from group2, in response order, with depth and steam
    // flow shown without trailing zeros.
    const char* const expected[3][3] = {{"QVF1", "599", "150"}, {"QVD2", "450", "90.5"}, {"QV73", "370", "12.25"}};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(Cell(grid(), r + 1, 1), QString::fromUtf8(expected[r][0]));
        QCOMPARE(Cell(grid(), r + 1, 2), QString::fromUtf8(expected[r][1]));
        QCOMPARE(Cell(grid(), r + 1, 6), QString::fromUtf8(expected[r][2]));
        // Slots no leaf filled stay empty.
        QCOMPARE(Cell(grid(), r + 1, 3), QString());
        QCOMPARE(Cell(grid(), r + 1, 64), QString());
    }
    // The template is read on every click: a changed file changes the
    // columns at once.
    folder.WriteTemplate(
        "{\"results\":{\"solution\":{\"commoninfo\":{\"code\":-2},\"performance\":{\"steamflow\":9}}}}");
    m_dlg->OnTestWeb();
    QCOMPARE(grid()->GetRowCount(), 3);
    QCOMPARE(Cell(grid(), 1, 1), QString());
    QCOMPARE(Cell(grid(), 1, 3), QStringLiteral("QVF1"));
    QCOMPARE(Cell(grid(), 3, 10), QStringLiteral("12.25"));
    // A failed calculation shows its number and leaves the rows.
    FakeLibrary::computeResult = -31;
    m_dlg->OnTestWeb();
    QCOMPARE(messages.texts, QStringList({"Errore N. -31"}));
    QCOMPARE(grid()->GetRowCount(), 3);
}

void TestDlgQVEN::jsonPathTemplateFaults_data() {
    QTest::addColumn<QByteArray>("templateText");  // empty: no file
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("rows");      // -1: grid unchanged
    QTest::addColumn<QString>("code");  // column 1 of row 1
    const QByteArray ok = kResponse;
    // Rows with -1 expect the earlier rows untouched; the others must refill the grid from the
    // response.
    QTest::newRow("no template") << QByteArray() << ok << -1 << QString();
    QTest::newRow("not JSON") << QByteArray("{\"results\":{\"solution\":{\"commoninfo\":{\"code\":0}}}") << ok << -1
                              << QString();
    QTest::newRow("root is an array") << QByteArray("[1,2]") << ok << -1 << QString();
    QTest::newRow("results is an array") << QByteArray("{\"results\":[{\"solution\":{}}]}") << ok << -1 << QString();
    QTest::newRow("no solution") << QByteArray("{\"results\":{\"solutions\":{}}}") << ok << -1 << QString();
    // CR LF line ends are read as plain line ends, so the template parses and the code maps to
    // column 1.
    QTest::newRow("CR LF lines, no final line end")
        << QByteArray("{\r\n \"results\": {\r\n  \"solution\": {\"commoninfo\": {\"code\": 0}}\r\n }\r\n}") << ok << 3
        << QStringLiteral("QVF1");
    // The nul byte and the text after it do not stop the template from parsing: the code still
    // maps.
    QTest::newRow("nul byte in a line") << (QByteArray(kSmallTemplate) + '\n' + '\0' + "garbage") << ok << 3
                                        << QStringLiteral("QVF1");
    // 200000 nested arrays as the solution: the response still gives 3 rows, but nothing maps, so
    // column 1 is empty.
    QTest::newRow("deeply nested") << (QByteArray("{\"results\":{\"solution\":") + QByteArray(200000, '[') +
                                       QByteArray(200000, ']') + "}}")
                                   << ok << 3 << QString();
    // 100000 nested objects beside the code entry: the code still maps despite the depth of the
    // other member.
    QByteArray deep = "{\"results\":{\"solution\":{\"commoninfo\":{\"code\":0},\"x\":";
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "1";
    deep += QByteArray(100000, '}');
    deep += "}}}";
    QTest::newRow("deep objects") << deep << ok << 3 << QStringLiteral("QVF1");
    // Code 200 and depth -200 give nothing in column 1, yet the response still yields three rows.
    QTest::newRow("slots out of range and wrong kinds")
        << QByteArray(
               "{\"results\":{\"solution\":{\"commoninfo\":{\"code\":200,\"depth\":-200},"
               "\"performance\":{\"steamflow\":-1}}}}")
        << ok << 3 << QString();
    // Padding the file with kQvenMaxTemplateBytes spaces takes it past the limit, so it is refused
    // like a missing template.
    QTest::newRow("too large") << (QByteArray(kSmallTemplate) + QByteArray(int(kQvenMaxTemplateBytes), ' ')) << ok << -1
                               << QString();
    // A results object instead of an array gives no rows, and the grid keeps its earlier ones.
    QTest::newRow("response without results array")
        << QByteArray(kSmallTemplate) << QByteArray("{\"results\":{\"group1\":[]}}") << -1 << QString();
    // Values of the wrong kind are passed over without a message. The one object element of group2
    // has two members, so two rows result, the first with the code QX.
    QTest::newRow("response of odd kinds")
        << QByteArray(kSmallTemplate)
        << QByteArray(
               "{\"results\":[1,{\"group1\":5},{\"group2\":[7,{\"solution1\":{\"commoninfo\":{\"code\":\"QX\"}},"
               "\"solution2\":3}]}]}")
        << 2 << QStringLiteral("QX");
}

void TestDlgQVEN::jsonPathTemplateFaults() {
    QFETCH(QByteArray, templateText);
    QFETCH(QByteArray, response);
    QFETCH(int, rows);
    QFETCH(QString, code);
    FakeLibrary fake;
    InTempFolder folder;
    test::MessageRecorder messages;
    // Rows of an earlier click.
    FakeLibrary::response = "{\"results\":[{\"group1\":[{\"solution1\":{}}]}]}";
    folder.WriteTemplate(kSmallTemplate);
    m_dlg->OnTestWeb();
    QCOMPARE(grid()->GetRowCount(), 1);
    // Marks the earlier row so that an untouched grid can be told apart from a refilled one.
    grid()->SetValueRange(1, 1, QStringLiteral("earlier"));

    FakeLibrary::response = response.toStdString();
    if (templateText.isEmpty()) folder.RemoveTemplate();
    else folder.WriteTemplate(templateText);
    m_dlg->OnTestWeb();
    // No case shows a message: template and response faults are all silent.
    QVERIFY(messages.texts.isEmpty());
    if (rows < 0) {
        QCOMPARE(grid()->GetRowCount(), 1);
        QCOMPARE(Cell(grid(), 1, 1), QStringLiteral("earlier"));
    } else {
        QCOMPARE(grid()->GetRowCount(), rows);
        QCOMPARE(Cell(grid(), 1, 1), code);
    }
}

// With fitsFrom at 3 * base, the capacities base and 2 * base fail. Doubling reaches 4 * base on
// the third call, and that one fits.
void TestDlgQVEN::responseBufferGrowsWithinLimit() {
    FakeLibrary fake;
    InTempFolder folder;
    test::MessageRecorder messages;
    folder.WriteTemplate(kSmallTemplate);
    FakeLibrary::response = kResponse;
    FakeLibrary::fitsFrom = 3 * kQvenResponseBytes;
    m_dlg->OnTestWeb();
    QCOMPARE(FakeLibrary::capacities,
             std::vector<int>({kQvenResponseBytes, 2 * kQvenResponseBytes, 4 * kQvenResponseBytes}));
    QCOMPARE(grid()->GetRowCount(), 3);
    // A response that never fits: the growth stops at the limit and the
    // error shows.
    FakeLibrary::capacities.clear();
    // INT32_MAX makes every capacity fail. Six tries, doubling from kQvenResponseBytes, end at
    // kQvenMaxResponseBytes. The fake's buffer error then shows as -18, and the grid keeps its
    // three rows.
    FakeLibrary::fitsFrom = INT32_MAX;
    m_dlg->OnTestWeb();
    QCOMPARE(FakeLibrary::capacities.back(), kQvenMaxResponseBytes);
    QCOMPARE(int(FakeLibrary::capacities.size()), 6);
    QCOMPARE(messages.texts, QStringList({"Errore N. -18"}));
    QCOMPARE(grid()->GetRowCount(), 3);
}

void TestDlgQVEN::templateWalks() {
    // Only integer leaves of 32 bits map; the later of two entries wins.
    bool found = false;
    // Nested keys are joined with '-', so a then b gives a-b. The entries 5.0, "5", [1], true and
    // 4294967296 (2^32) are dropped, and of the two h entries, 4 is kept.
    const QvenTemplateMap map = ParseTemplate(
        "{\"results\":{\"solution\":{\"a\":{\"b\":-7,\"c\":5.0,\"d\":\"5\",\"e\":[1],\"f\":true,\"g\":4294967296},"
        "\"h\":3,\"h\":4}}}",
        &found);
    QVERIFY(found);
    QCOMPARE(map, QvenTemplateMap({{"a-b", -7}, {"h", 4}}));
    // Leaves fill their slots; two leaves for one slot: the later wins.
    rapidjson::Document solution;
    solution.Parse("{\"a\":{\"b\":\"Ø 40\",\"n\":12},\"h\":5,\"x\":9,\"m\":\"late\",\"h2\":[1]}");
    VARIANT row[kQvenSlotCount];
    // Zeroed, so every slot starts as VT_EMPTY before the fill.
    std::memset(row, 0, sizeof row);
    // With the empty prefix, keys are read from the solution's top level. a-b, a-n and m all map
    // to slot 7 (-7 and 7 reach the same slot), and m, coming last, wins. h2's array leaves slot 2
    // empty, and x reaches slot 199.
    FillSlotsFromJson(solution, std::string(), {{"a-b", -7}, {"a-n", 7}, {"h", 1}, {"m", -7}, {"h2", 2}, {"x", 199}},
                      row);
    QCOMPARE(row[7].vt, VARTYPE(VT_BSTR));
    QCOMPARE(QString::fromUtf16(row[7].bstrVal, SysStringLen(row[7].bstrVal)), QStringLiteral("late"));
    QCOMPARE(row[1].vt, VARTYPE(VT_R8));
    QCOMPARE(row[1].dblVal, 5.0);
    QCOMPARE(row[2].vt, VARTYPE(VT_EMPTY));
    QCOMPARE(row[199].dblVal, 9.0);
    // Clears every slot, releasing the BSTR left in slot 7.
    for (VARIANT& v : row) VariantClear(&v);
    // Template lines: CR LF ends and a missing last line end.
    InTempFolder folder;
    folder.WriteTemplate("{\r\n\"a\": 1\r\n}");
    // CR LF becomes LF, and a missing final line end is added.
    QCOMPARE(ReadTemplateText(), std::string("{\n\"a\": 1\n}\n"));
    folder.RemoveTemplate();
    QCOMPARE(ReadTemplateText(), std::string());
    // A FIFO without a writer and a link to a device read as no template, at
    // once.
    const QString templatePath = folder.dir.filePath(QStringLiteral("JSONTemplate.txt"));
    // A FIFO under the template's name. NeededAWriter returning false means the read did not block
    // on it.
    QCOMPARE(::mkfifo(QFile::encodeName(templatePath).constData(), 0600), 0);
    std::string text = "left over";
    QVERIFY2(!test::NeededAWriter(templatePath, [&] { text = ReadTemplateText(); }), "the read waited for a writer");
    QCOMPARE(text, std::string());
    folder.RemoveTemplate();
    // A link to /dev/zero under the template's name also reads as no template.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), templatePath));
    QCOMPARE(ReadTemplateText(), std::string());
}

void TestDlgQVEN::wideToUtf8() {
    // Empty input gives an empty string, é gives its two UTF-8 bytes and ASCII passes through
    // unchanged, while a null pointer throws.
    QCOMPARE(WideToUtf8(u""), std::string());
    QCOMPARE(WideToUtf8(u"é"), std::string("\xC3\xA9"));
    QCOMPARE(WideToUtf8(u"input12"), std::string("input12"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WideToUtf8(nullptr));
}

namespace {

// The solutions of a COMPUTE_QVEN response: code and depth of each, in
// response order.
std::vector<std::pair<QString, double>> SolutionsOf(const std::string& request) {
    // One call with a buffer of kQvenResponseBytes; a negative result gives an empty list, which
    // the caller's non-empty check catches.
    std::vector<char> buffer(kQvenResponseBytes, '\0');
    std::vector<std::pair<QString, double>> out;
    if (COMPUTE_QVEN(request.c_str(), buffer.data(), int(buffer.size())) < 0) return out;
    rapidjson::Document doc;
    doc.Parse(buffer.data());
    // Walks the results array, each group object, its arrays and their solution members, the same
    // layout kResponse has.
    for (const auto& group : doc["results"].GetArray())
        for (const auto& member : group.GetObject())
            for (const auto& element : member.value.GetArray())
                for (const auto& solution : element.GetObject())
                    out.emplace_back(QString::fromUtf8(solution.value["commoninfo"]["code"].GetString()),
                                     solution.value["commoninfo"]["depth"].GetDouble());
    return out;
}

}  // namespace

void TestDlgQVEN::throughLibrary() {
    test::MessageRecorder messages;
    // A 700 x 800 mm chamber, 5000 m3/h from 22 °C / 20 % to 23.35 °C /
    // 75 %, vertical distributors with atmospheric steam: the defaults.
    const auto solutions = SolutionsOf(m_dlg->BuildJsonRequest());
    QVERIFY(!solutions.empty());
    m_dlg->OnTestWeb();
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(grid()->GetRowCount(), int(solutions.size()));
    for (int r = 1; r <= grid()->GetRowCount(); ++r) {
        QCOMPARE(Cell(grid(), r, 1), solutions[std::size_t(r - 1)].first);
        QCOMPARE(grid()->GetValueRowCol(r, 2).toDouble(), solutions[std::size_t(r - 1)].second);
        QVERIFY(!Cell(grid(), r, 6).isEmpty());    // steam flow
        QCOMPARE(Cell(grid(), r, 64), QString());  // no prices asked for
    }

    // The record path shows the same solutions, with prices.
    grid()->SetRowCount(0);
    m_dlg->OnOK();
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(grid()->GetRowCount(), int(solutions.size()));
    for (int r = 1; r <= grid()->GetRowCount(); ++r) {
        QCOMPARE(Cell(grid(), r, 1), solutions[std::size_t(r - 1)].first);
        // The record path fills price column 64 with a number, where the JSON path left it empty.
        QCOMPARE(grid()->GetValueKind(r, 64), CellKind::Number);
    }
}

void TestDlgQVEN::errorsThroughLibrary() {
    test::MessageRecorder messages;
    // A negative air volume is refused by the calculation's checks.
    m_dlg->Edit(IDC_AIR_VOLUME)->setText(QStringLiteral("-1"));
    m_dlg->OnTestWeb();
    QCOMPARE(messages.texts, QStringList({"Errore N. -31"}));
    messages.texts.clear();
    m_dlg->OnOK();
    QCOMPARE(messages.texts, QStringList({"Errore N. -31"}));
    QCOMPARE(grid()->GetRowCount(), 0);
}

QTEST_MAIN(TestDlgQVEN)
#include "tst_dlg_qven.moc"
