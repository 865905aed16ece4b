/*
 * Builds a caldaxion selection dialog from a template in dialog units and binds its edit fields to
 * numeric members. It turns the fields, combos and check boxes into an input record for the engine
 * and shows the rows the engine returns in a result grid. The controls are made in the
 * constructor. DoModal then runs OnInitDialog, which fills the fields, sets the combo defaults and
 * captions the grid, before the dialog is shown. OK reads the fields back, builds the record,
 * adjusts the steam control, computes and shows the result. The column captions are built once and
 * shared by every dialog.
 */
#include "workbench/app/dialogs/dlg_caldaxion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"

namespace brumora {

using namespace caldaxion_ids;

namespace {

// Index in the voltage combo's list: entry 3 is "208 VAC 3-phase".
constexpr int kVoltage208Vac3Phase = 3;
// Index in the steam-control combo's list: entry 1 is "BMS".
constexpr int kSteamControlBms = 1;

// Index 0 is the empty header caption, so caption k belongs to grid column k. Columns 1–19 are the
// first group. Columns 20–27 are the eight "Note" columns, 28–50 are the second group, and the
// osmosis captions start at column 51. "Air temperature increase" comes last.
std::vector<QString> BuildColumnCaptions() {
    std::vector<QString> cols;
    cols.reserve(CCaldaxionDlg::kResultCols + 1);
    cols.emplace_back();  // the header column
    auto add = [&cols](std::initializer_list<const char*> texts) { AppendCaptions(cols, texts); };
    add({"Code", "Qty", "Electric power (kW)", "Distributor Code", "Qty", "Steam tube code", "Qty ", "Length (m)",
         "Condensate tube code", "Qty", "Length (m)", "Water load tube code", "Qty", "Length (m)",
         "Max capacity (kg/h)", "Y Connection", "Qty", "Humidification load l/h", "Warning code"});
    for (int i = 0; i < 8; ++i) add({"Note"});
    add({"Steam hose total length",
         "Condensate drain hose total length",
         "Price Total",
         "Price Humidificator",
         "Price Distributor",
         "Price Steam tube",
         "Price Condensate tube",
         "Price Water load tube",
         "Price Y Connection",
         "InletKit1 code",
         "InletKit1 qty",
         "InletKit2 code",
         "InletKit2 qty",
         "Weight",
         "Price Y InletKit1",
         "Price Y InletKit2",
         "Price Electric Heater",
         "Length",
         "Height",
         "Depth",
         "Electric heater code",
         "Electric heater qty",
         "Absorption"});
    for (int i = 0; i < kOsmosisCaptions; ++i) cols.push_back(OsmosisCaption(i));
    add({"Air temperature increase"});
    return cols;
}

}  // namespace

// Built on first use and then reused. The lookup of a single column is left to CaptionAt.
QString CaldaxionColumnCaption(int col) {
    static const std::vector<QString> cols = BuildColumnCaptions();
    return CaptionAt(cols, col);
}

// The controls are created here so that every later lookup by control id, in the data exchange and
// in BuildInput, finds them.
CCaldaxionDlg::CCaldaxionDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(kDialogId));
    CreateControls();
}

CCaldaxionDlg::~CCaldaxionDlg() = default;

// Rows sit 16 units apart starting at y = 7. The left column is laid out by kRow, and the
// right-hand labels and combos are laid out by the kRight constants.
void CCaldaxionDlg::CreateControls() {
    CDialogTemplate t(*this, 429, 341, QStringLiteral("TAVEX Caldaxion selection"));
    constexpr EditRowLayout kRow{7, 95, 105, 78, 28};
    constexpr int kLabelX = kRow.labelX, kLabelW = kRow.labelW;
    constexpr int kRightLabelX = 212, kRightLabelW = 68, kRightFieldX = 282;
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
    edits(y, "Chamber dimensions", {{IDC_WIDTH, "B (mm)"}, {IDC_HEIGHT, "H (mm)"}});
    // The chamber length exists but is not shown: it always travels as 1000 mm.
    t.Edit(IDC_LENGTH, fieldX(2), y, 40)->hide();
    t.Label(QStringLiteral("L (mm)"), fieldX(2) + 43, y + 2, 28)->hide();
    y += 16;
    edits(y, "Humidification load", {{IDC_LOAD, "kg/h"}});
    y += 16;
    t.Label(QStringLiteral("Power source"), kLabelX, y + 2, kLabelW);
    t.Combo(IDC_POWER_SOURCE, {"Electricity", "Gas"}, fieldX(0), y, 100);
    t.Label(QStringLiteral("Electric voltage"), kRightLabelX, y + 2, kRightLabelW);
    t.Combo(
        IDC_VOLTAGE,
        {"208 VAC 1-phase", "230 VAC 1-phase EU", "230 VAC 1 phase USA", "208 VAC 3-phase", "230 VAC 3-phase EU",
         "230 VAC 3-phase USA", "400 VAC 3-phase EU", "460 VAC 3-phase EU", "460 VAC 3-phase USA", "575 VAC 3-phase EU",
         "575 VAC 3-phase USA", "400 VAC 3-phase USA", "115 VAC 1-phase USA", "690 VAC 3-phase EU"},
        kRightFieldX, y, 85);
    y += 16;
    t.Label(QStringLiteral("Steam production control"), kLabelX, y + 2, kLabelW);
    t.Combo(IDC_STEAM_CONTROL,
            {"Sensor", "BMS", "Val=2 nDistrib1", "Val=3 nDistrib5", "Val=4 nDistrib1-5", "Val=5 nDistrib3",
             "Val=6 nDistrib1-3", "Val=7 nDistrib2-3", "Val=8 nDistrib2"},
            fieldX(0), y, 100);
    t.Label(QStringLiteral("Control precision"), kRightLabelX, y + 2, kRightLabelW);
    t.Combo(IDC_PRECISION, {"AVERAGE", " HIGH"}, kRightFieldX, y, 85);
    y += 16;
    t.Label(QStringLiteral("Water type"), kLabelX, y + 2, kLabelW);
    t.Combo(IDC_WATER_TYPE, {"From Piping", "Demineralized"}, fieldX(0), y, 100);
    t.Check(IDC_REVERSE_OSMOSIS, QStringLiteral("Reverse osmosis system"), kRightLabelX, y + 1, 120);
    y += 16;
    edits(y, "Steam tubes length", {{IDC_STEAM_TUBE_LENGTH, "m"}});
    y += 16;
    t.Check(IDC_ONLY_DISTRIBUTOR, QStringLiteral("Only steam distributor"), kLabelX, y + 1, 150);
    t.Check(IDC_REDUCED_LENGTH, QStringLiteral("Reduced length of steam distributor"), kRightLabelX, y + 1, 150);

    // The OK button is wired to OnBnClickedOk.
    t.OkCancel(372, 7, 372, 24, &CCaldaxionDlg::OnBnClickedOk);
    // Tracing y through the rows gives 151 after the last check-box row. The grid then starts at
    // 169 and is 341 − 169 − 7 = 165 units high, ending 7 units above the bottom edge.
    m_wndResultGrid = t.ResultGrid(7, y + 18, 415, 341 - (y + 18) - 7, true);
}

// The combo pointers are looked up again on every call. OnInitDialog depends on this: its
// UpdateData(false) must run before it sets any combo's index.
bool CCaldaxionDlg::DoDataExchange(bool save) {
    m_cbPowerSource = DlgItemAs<QComboBox>(*this, IDC_POWER_SOURCE);
    m_cbVoltage = DlgItemAs<QComboBox>(*this, IDC_VOLTAGE);
    m_cbSteamControl = DlgItemAs<QComboBox>(*this, IDC_STEAM_CONTROL);
    m_cbPrecision = DlgItemAs<QComboBox>(*this, IDC_PRECISION);
    m_cbWaterType = DlgItemAs<QComboBox>(*this, IDC_WATER_TYPE);
    // Binds each edit control to its member. The save flag passed on chooses the direction: read
    // the fields into the members, or write the members into the fields.
    const DataField fields[] = {
        {IDC_IN_TEMPERATURE, &m_dInTemperature},
        {IDC_IN_RELHUMIDITY, &m_dInRelHumidity},
        {IDC_OUT_TEMPERATURE, &m_dOutTemperature},
        {IDC_OUT_RELHUMIDITY, &m_dOutRelHumidity},
        {IDC_AIR_VOLUME, &m_dAirVolume},
        {IDC_WIDTH, &m_nWidth},
        {IDC_HEIGHT, &m_nHeight},
        {IDC_LENGTH, &m_nLength},
        {IDC_STEAM_TUBE_LENGTH, &m_nSteamTubeLength},
        {IDC_LOAD, &m_dLoad},
    };
    return ExchangeFields(*this, fields, save);
}

bool CCaldaxionDlg::UpdateData(bool save) { return DoDataExchange(save); }

bool CCaldaxionDlg::OnInitDialog() {
    UpdateData(false);
    m_cbSteamControl->setCurrentIndex(0);
    m_cbPrecision->setCurrentIndex(0);
    m_cbPowerSource->setCurrentIndex(0);
    m_cbVoltage->setCurrentIndex(kVoltage208Vac3Phase);
    m_cbWaterType->setCurrentIndex(0);

    // The grid starts with no rows and kResultCols columns. The lambda sets the header and
    // first-column widths and the captions.
    InitResultGrid(*m_wndResultGrid, 0, kResultCols, [](CGridWnd& grid) {
        grid.SetColWidth(1, 1, 150);
        grid.SetColWidth(0, 0, 30);
        SetColumnCaptions(grid, kResultCols, &CaldaxionColumnCaption);
    });
    return true;
}

int CCaldaxionDlg::DoModal() {
    // Runs before exec, so the fields, combos and grid are filled before the dialog appears.
    OnInitDialog();
    return exec();
}

// Each combo goes into the record as its selected index, and each check box as 1 or 0. The
// remaining slots are copied from members.
IsothermRecord CCaldaxionDlg::BuildInput() const {
    IsothermRecord in{};
    in[ISOTHERM_WIDTH] = m_nWidth;
    in[ISOTHERM_HEIGHT] = m_nHeight;
    in[ISOTHERM_LENGTH] = m_nLength;
    in[ISOTHERM_PRESSURE] = m_dPressure;
    in[ISOTHERM_AIRVOLUME] = m_dAirVolume;
    in[ISOTHERM_POWERSOURCE] = SelectedIndex(*m_cbPowerSource);
    in[ISOTHERM_VOLTAGE] = SelectedIndex(*m_cbVoltage);
    in[ISOTHERM_STEAMCONTROL] = SelectedIndex(*m_cbSteamControl);
    in[ISOTHERM_PRECISION] = SelectedIndex(*m_cbPrecision);
    in[ISOTHERM_WATERTYPE] = SelectedIndex(*m_cbWaterType);
    in[ISOTHERM_STEAMTUBELENGTH] = m_nSteamTubeLength;
    in[ISOTHERM_REVERSEOSMOSIS] = IsDlgButtonChecked(*this, IDC_REVERSE_OSMOSIS) ? 1 : 0;
    in[ISOTHERM_ONLYDISTRIBUTOR] = IsDlgButtonChecked(*this, IDC_ONLY_DISTRIBUTOR) ? 1 : 0;
    in[ISOTHERM_REDUCEDLENGTH] = IsDlgButtonChecked(*this, IDC_REDUCED_LENGTH) ? 1 : 0;
    in[ISOTHERM_INTEMPERATURE] = m_dInTemperature;
    in[ISOTHERM_INRELHUMIDITY] = m_dInRelHumidity;
    in[ISOTHERM_OUTTEMPERATURE] = m_dOutTemperature;
    in[ISOTHERM_OUTRELHUMIDITY] = m_dOutRelHumidity;
    in[ISOTHERM_HUMIDIFICATIONLOAD] = m_dLoad;
    in[ISOTHERM_LOG] = 0;  // no trace boxes
    return in;
}

void CCaldaxionDlg::ApplyControlFixUp(IsothermRecord& in) {
    // Applies only with electricity (0), AVERAGE precision (0), water other than Demineralized
    // (index 1), and steam control Sensor or BMS. In that case the control is forced to BMS. For
    // example, Sensor with electricity, AVERAGE and From Piping becomes BMS.
    if (in[ISOTHERM_POWERSOURCE] == 0 && in[ISOTHERM_PRECISION] == 0 && in[ISOTHERM_WATERTYPE] != 1 &&
        in[ISOTHERM_STEAMCONTROL] < 2) {
        in[ISOTHERM_STEAMCONTROL] = kSteamControlBms;
        // The combo is updated too, so the dialog shows the value that was actually computed.
        m_cbSteamControl->setCurrentIndex(kSteamControlBms);
    }
}

void CCaldaxionDlg::OnBnClickedOk() {
    // The computation goes on with whatever the members hold afterwards.
    UpdateData(true);
    // The fix-up must run after BuildInput and before compute, because it edits the built record.
    IsothermRecord input = BuildInput();
    ApplyControlFixUp(input);
    ShowComputation(m_engine.compute(input.data()));
}

void CCaldaxionDlg::ShowComputation(int n) {
    // If ReportEngineError handles n, the grid is left untouched. Otherwise ShowFetchedRows fills
    // the grid using n and the engine's fetch function.
    if (ReportEngineError(n)) return;
    ShowFetchedRows(*m_wndResultGrid, n, m_engine.fetch);
}

}  // namespace brumora
