/*
 * A dialog that collects the ultrasonic humidifier job's inputs, runs the job and lists the rows
 * it returns in a grid of 121 captioned columns. The constructor builds every control, and DoModal
 * runs OnInitDialog and then the modal loop. OnInitDialog fills the controls from the members,
 * selects the first entry of each combo and sets up the grid's column widths and captions. On OK
 * the controls are read into the members, BuildInput packs them with the combo and check states
 * into the record, and the engine's compute result decides whether an error is reported or rows
 * are fetched into the grid.
 */
#include "workbench/app/dialogs/dlg_vibralune.h"

#include <QComboBox>

#include <vector>

#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"

namespace brumora {

using namespace vibralune_ids;

namespace {

// Drop separator codes of the record: "None", glass fibre, AISI 304.
double DropSeparatorCode(int selected) { return SelectionCode(selected, {-1, 0, 1}); }

// Index i of the vector is the caption of grid column i. The fixed lists fill columns 1 to 76, and
// the osmosis captions follow from column 77.
std::vector<QString> BuildColumnCaptions() {
    std::vector<QString> cols;
    cols.reserve(CVibraluneDlg::kResultCols + 1);
    cols.emplace_back();  // the header column
    auto add = [&cols](std::initializer_list<const char*> texts) { AppendCaptions(cols, texts); };
    add({"Hum. load[kg/h]", "Evap. eff.[%]", "Water to be sprayed[kg/h]", "Nominal capacity[kg/h]", "Qty", "L[mm]",
         "H[mm]", "W[mm]", "Weight[kg]"});
    // Two editions times five items give ten columns, e.g. "“Marvet” qty" through "“Orvan”
    // weight[kg]".
    for (const char* edition : {"\u201CMarvet\u201D", "\u201COrvan\u201D"})
        for (const char* item : {" qty", " L[mm]", " H[mm]", " W[mm]", " weight[kg]"})
            cols.push_back(QString::fromUtf8(edition) + QLatin1String(item));
    add({"Absorbed power[kW]", "Absorbed current[A]", "[V/ph/Hz]", "Drop eliminator DP[Pa]", "Humidifier code",
         "\u201CMarvet\u201D code", "\u201COrvan\u201D code"});
    cols.push_back(QStringLiteral("Master/slave board code = ") + QLatin1String(kMasterSlaveBoardCode));
    add({"Master/slave board qty", "Structure code", "Structure qty", "Structure L[mm]", "Structure H[mm]",
         "Structure W[mm]", "Structure weight[kg]", "Double brackets code", "Double brackets qty", "DE code", "DE qty",
         "DE L[mm]", "DE H[mm]"});
    // Columns 41 to 49 hold the module quantities, 50 to 58 the module codes and 67 to 75 the
    // module prices, all in this order.
    static const char* const kModules[9] = {"3x3", "3x4", "3x5", "4x3", "4x4", "4x5", "5x3", "5x4", "5x5"};
    for (const char* m : kModules) cols.push_back(QStringLiteral("%1 module qty").arg(QLatin1String(m)));
    for (const char* m : kModules) cols.push_back(QStringLiteral("%1 module code").arg(QLatin1String(m)));
    add({"Error code", "Total price", "priceStruttura", "priceQMarvet", "priceQOrvan", "priceStaffe", "priceSchedaMS",
         "priceUmidificatore"});
    // The size is upper-cased, so "3x3" yields "priceDE_3X3".
    for (const char* m : kModules) cols.push_back(QStringLiteral("priceDE_%1").arg(QString::fromLatin1(m).toUpper()));
    add({"price KWPM"});
    for (int i = 0; i < kOsmosisCaptions; ++i) cols.push_back(OsmosisCaption(i));
    return cols;
}

}  // namespace

QString VibraluneColumnCaption(int col) {
    // Built on the first call and reused by every later one; the language makes that first
    // initialisation happen once even with concurrent callers.
    static const std::vector<QString> cols = BuildColumnCaptions();
    return CaptionAt(cols, col);
}

CVibraluneDlg::CVibraluneDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(kDialogId));
    CreateControls();
}

CVibraluneDlg::~CVibraluneDlg() = default;

void CVibraluneDlg::CreateControls() {
    // Controls stack in rows 16 apart from y = 7, ending with the support structure row at y =
    // 119. The grid then starts at 139 with height 308 - 139 - 7 = 162 and width 413, leaving a 7
    // margin on each side.
    CDialogTemplate t(*this, 427, 308, QStringLiteral("TAVEX Vibralune selection"));
    constexpr EditRowLayout kRow{7, 90, 100, 78, 28};
    constexpr int kLabelX = kRow.labelX, kLabelW = kRow.labelW;
    auto fieldX = [&](int column) { return kRow.FieldX(column); };
    auto edits = [&](int y, const char* label, std::initializer_list<std::pair<int, const char*>> fields) {
        t.EditRow(kRow, y, label, fields);
    };

    int y = 7;
    edits(y, "Air inlet conditions", {{IDC_IN_TEMPERATURE, "\u00B0C"}, {IDC_IN_RELHUMIDITY, "%"}});
    y += 16;
    edits(y, "Air outlet conditions", {{IDC_OUT_TEMPERATURE, "\u00B0C"}, {IDC_OUT_RELHUMIDITY, "%"}});
    y += 16;
    edits(y, "Air volume", {{IDC_AIR_VOLUME, "m3/h"}});
    y += 16;
    edits(y, "Atmospheric pressure", {{IDC_PRESSURE, "bar"}});
    y += 16;
    edits(y, "Chamber dimensions", {{IDC_WIDTH, "B (mm)"}, {IDC_HEIGHT, "H (mm)"}, {IDC_LENGTH, "L (mm)"}});
    y += 16;
    edits(y, "Humidification load", {{IDC_LOAD, "kg/h"}});
    // Placed on the humidification load row, one below the row's top to line up with its edit
    // fields.
    t.Check(IDC_REVERSE_OSMOSIS, QStringLiteral("Reverse osmosis system"), 250, y + 1, 110);
    y += 16;
    t.Label(QStringLiteral("Electric voltage"), kLabelX, y + 2, kLabelW);
    t.Combo(IDC_VOLTAGE, {"230 VAC 1-phase", "110 VAC 1-phase"}, fieldX(0), y, 110);
    t.Label(QStringLiteral("Drop separator"), 220, y + 2, 55);
    t.Combo(IDC_DROP_SEPARATOR, {"None", "glass fibre double tickness", "AISI 304"}, 278, y, 110);
    y += 16;
    t.Label(QStringLiteral("Support structure"), kLabelX, y + 2, kLabelW);
    t.Combo(IDC_SUPPORT_STRUCTURE, {"Without structure", "With structure"}, fieldX(0), y, 110);

    t.OkCancel(370, 7, 370, 24, &CVibraluneDlg::OnBnClickedOk);
    m_wndResultGrid = t.ResultGrid(7, y + 20, 413, 308 - (y + 20) - 7, true);
}

bool CVibraluneDlg::DoDataExchange(bool save) {
    // The combo pointers are looked up on every exchange. Until the first exchange they are null,
    // and OnInitDialog and BuildInput dereference them.
    m_cbSupportStructure = DlgItemAs<QComboBox>(*this, IDC_SUPPORT_STRUCTURE);
    m_cbVoltage = DlgItemAs<QComboBox>(*this, IDC_VOLTAGE);
    m_cbDropSeparator = DlgItemAs<QComboBox>(*this, IDC_DROP_SEPARATOR);
    const DataField fields[] = {
        {IDC_IN_TEMPERATURE, &m_dInTemperature},
        {IDC_IN_RELHUMIDITY, &m_dInRelHumidity},
        {IDC_OUT_TEMPERATURE, &m_dOutTemperature},
        {IDC_OUT_RELHUMIDITY, &m_dOutRelHumidity},
        {IDC_PRESSURE, &m_dPressure},
        {IDC_WIDTH, &m_nWidth},
        {IDC_HEIGHT, &m_nHeight},
        {IDC_LENGTH, &m_nLength},
        {IDC_LOAD, &m_dLoad},
        {IDC_AIR_VOLUME, &m_dAirVolume},
    };
    return ExchangeFields(*this, fields, save);
}

bool CVibraluneDlg::UpdateData(bool save) { return DoDataExchange(save); }

bool CVibraluneDlg::OnInitDialog() {
    // Besides filling the controls, this first exchange sets the combo pointers that the next
    // three lines use.
    UpdateData(false);
    m_cbSupportStructure->setCurrentIndex(0);
    m_cbDropSeparator->setCurrentIndex(0);
    m_cbVoltage->setCurrentIndex(0);

    InitResultGrid(*m_wndResultGrid, 0, kResultCols, [](CGridWnd& grid) {
        grid.SetColWidth(0, 0, 40);
        // Narrows the nine module quantity columns, 41 to 49.
        grid.SetColWidth(41, 49, 30);
        SetColumnCaptions(grid, kResultCols, &VibraluneColumnCaption);
    });
    return true;
}

int CVibraluneDlg::DoModal() {
    OnInitDialog();
    return exec();
}

VibraluneRecord CVibraluneDlg::BuildInput() const {
    // The braces zero every entry, which leaves the spacings and the log entry at 0.
    VibraluneRecord in{};
    in[VIBRALUNE_WIDTH] = m_nWidth;
    in[VIBRALUNE_HEIGHT] = m_nHeight;
    in[VIBRALUNE_LENGTH] = m_nLength;
    in[VIBRALUNE_PRESSURE] = m_dPressure;
    in[VIBRALUNE_AIRVOLUME] = m_dAirVolume;
    in[VIBRALUNE_INTEMPERATURE] = m_dInTemperature;
    in[VIBRALUNE_INRELHUMIDITY] = m_dInRelHumidity;
    in[VIBRALUNE_OUTTEMPERATURE] = m_dOutTemperature;
    in[VIBRALUNE_OUTRELHUMIDITY] = m_dOutRelHumidity;
    // Combo indexes go in unchanged: voltage 0 is 230 VAC and 1 is 110 VAC; support structure 0 is
    // without and 1 is with.
    in[VIBRALUNE_VOLTAGE] = SelectedIndex(*m_cbVoltage);
    in[VIBRALUNE_SUPPORTSTRUCTURE] = SelectedIndex(*m_cbSupportStructure);
    // Unlike the other two combos, the index is mapped to a code, so "None" at index 0 becomes -1.
    in[VIBRALUNE_DROPSEPARATOR] = DropSeparatorCode(SelectedIndex(*m_cbDropSeparator));
    in[VIBRALUNE_HUMIDIFICATIONLOAD] = m_dLoad;
    in[VIBRALUNE_REVERSEOSMOSIS] = IsDlgButtonChecked(*this, IDC_REVERSE_OSMOSIS) ? 1 : 0;
    // VIBRALUNE_MODULESPACING, _SIDEMARGIN and _ROWSPACING at 0: the job's
    // own spacings; VIBRALUNE_LOG at 0: no trace.
    return in;
}

void CVibraluneDlg::OnBnClickedOk() {
    // The computation goes on with whatever the members hold afterwards.
    UpdateData(true);
    const VibraluneRecord input = BuildInput();
    // The engine receives a pointer to the record's contiguous doubles, and its return value n is
    // handed to ShowComputation as it is.
    ShowComputation(m_engine.compute(input.data()));
}

void CVibraluneDlg::ShowComputation(int n) {
    // When the error is reported, the method returns early and leaves the grid's rows untouched.
    if (ReportEngineError(n)) return;
    ShowFetchedRows(*m_wndResultGrid, n, m_engine.fetch);
}

}  // namespace brumora
