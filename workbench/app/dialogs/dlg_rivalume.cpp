/*
 * Runs a Rivalume selection: builds the controls in dialog units, binds the edit boxes to the
 * members, labels the result grid with row captions and, on OK, sends one record to the engine and
 * shows the solutions it returns. The constructor only creates the controls; DoModal runs
 * OnInitDialog, which fills the edits from the members, selects the first entry of each combo box
 * and labels the grid, before the dialog opens. OnBnClickedOk then forces the valve types, reads
 * the edits back, builds the record from members and combo selections, computes, and hands the
 * solution count to ShowComputation, which fetches each solution into its own grid column. The row
 * captions are built once and shared by every dialog.
 */
#include "workbench/app/dialogs/dlg_rivalume.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>

#include <algorithm>
#include <cstring>
#include <vector>

#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"

namespace brumora {

using namespace rivalume_ids;

namespace {

// Valve type index that every computation uses for a section it sizes.
constexpr int kValve24Vac = 2;

// Drop eliminator codes of the record: "None", glass fibre, INOX304.
double DropEliminatorCode(int selected) { return SelectionCode(selected, {-1, 2, 3}); }

// Builds the caption of every result row, indexed by the 1-based grid row, so the vector has
// kResultRows + 1 entries and entry 0 stays empty. Rows that are never put stay empty strings, and
// OnInitDialog writes no caption for them. Every row passed to put must not exceed kResultRows,
// because the vector is indexed without a check.
std::vector<QString> BuildRowCaptions() {
    std::vector<QString> rows(CDlgRivalume::kResultRows + 1);
    auto put = [&rows](int row, const QString& text) { rows[std::size_t(row)] = text; };
    static const char* const kModules[9] = {"5x5", "5x4", "5x3", "4x5", "4x4", "4x3", "3x5", "3x4", "3x3"};

    put(1, QStringLiteral("Humidifier code"));
    put(2, QStringLiteral("Humidifier electric power (kW)"));
    static const char* const kRack[15] = {"rack code",         "qty",
                                          "Rack width",        "Rack height",
                                          "Rack max flow",     "Humidifier efficiency",
                                          "Water required",    "Sprayed water",
                                          "Air velocity",      "Air quantity (kg/h)",
                                          "Number of nozzles", "Teflon code",
                                          "Teflon qty",        "Junction kit code",
                                          "Junction kit qty"};
    // The same fifteen rack captions fill two blocks: DEC+HUM at rows 3 to 17 and IEC at rows 21
    // to 35, so i = 0 gives row 3 "DEC+HUM rack code" and row 21 "IEC rack code".
    for (int i = 0; i < 15; ++i) {
        put(3 + i, QStringLiteral("DEC+HUM %1").arg(QLatin1String(kRack[i])));
        put(21 + i, QStringLiteral("IEC %1").arg(QLatin1String(kRack[i])));
    }
    put(42, QStringLiteral("Temperature sensor code"));
    put(43, QStringLiteral("Temperature sensor qty"));
    static const char* const kCaps[8] = {
        "DEC+HUM 10 Caps kit code", "DEC+HUM 10 Caps kit qty", "DEC+HUM Single caps code", "DEC+HUM Single caps qty",
        "IEC 10 Caps kit code",     "IEC 10 Caps kit qty",     "IEC Single caps code",     "IEC Single caps qty"};
    // Caps rows 46 to 53: four DEC+HUM rows, then four IEC rows.
    for (int i = 0; i < 8; ++i) put(46 + i, QLatin1String(kCaps[i]));

    // Drop eliminator rows of a section; those of section 2 lie 85 rows
    // after those of section 1.
    for (int section = 0; section < 2; ++section) {
        // With o = 85, section 2 repeats section 1's layout: its drop eliminator qty lands on row
        // 147, its module quantities on 157 to 165, its module codes on 217 to 225 and its
        // pressure drop on 228.
        const int o = section * 85;
        const QString p = section == 0 ? QStringLiteral("DEC+HUM") : QStringLiteral("IEC");
        put(62 + o, p + QStringLiteral(" Drop eliminator qty"));
        put(63 + o, p + QStringLiteral(" Drop eliminator\u2019s structure qty"));
        put(70 + o, p + QStringLiteral(" Drop eliminator\u2019s manual qty"));
        put(71 + o, p + QStringLiteral(" Hygienic label qty"));
        // Each of the nine modules has a qty row and a code row 60 rows further on, for example
        // "5x5" at rows 72 and 132 in section 1.
        for (int m = 0; m < 9; ++m) {
            put(72 + o + m, QStringLiteral("%1 drop el.%2 qty").arg(p, QLatin1String(kModules[m])));
            put(132 + o + m, QStringLiteral("%1 drop el.%2 code").arg(p, QLatin1String(kModules[m])));
        }
        put(82 + o, p + QStringLiteral(" Drop eliminator width"));
        put(83 + o, p + QStringLiteral(" Drop eliminator height"));
        put(122 + o, p + QStringLiteral(" Drop eliminator code"));
        put(123 + o, p + QStringLiteral(" Drop eliminator\u2019s structure code"));
        put(130 + o, p + QStringLiteral(" Drop eliminator\u2019s manual code"));
        put(131 + o, p + QStringLiteral(" Hygienic label code"));
        put(143 + o, p + QStringLiteral(" drop el. pressure drop"));
    }

    static const char* const kAccessories[10] = {
        "Pressure switch", "Flex tube 5m", "Flex tube 10m", "Nipple for corrugate",
        "Inox tube 1m",    "Inox tube 2m", "Inox tube 10m", "Gasket kit",
        "Valve 1",         "Valve 2"};
    // Accessories sit on odd rows only, 101, 103, and so on up to 119; the even rows between them
    // keep no caption.
    for (int i = 0; i < 10; ++i) put(101 + 2 * i, QLatin1String(kAccessories[i]));

    put(231, QStringLiteral("Humidifier price"));
    put(232, QStringLiteral("DEC+HUM rack price"));
    put(243, QStringLiteral("IEC rack price"));
    // Module prices: DEC+HUM at rows 233 to 241, IEC at 244 to 252, each block followed by its
    // structure price at 242 and 253.
    for (int m = 0; m < 9; ++m) {
        put(233 + m, QStringLiteral("DEC+HUM drop el.%1 price").arg(QLatin1String(kModules[m])));
        put(244 + m, QStringLiteral("IEC drop el.%1 price").arg(QLatin1String(kModules[m])));
    }
    put(242, QStringLiteral("DEC+HUM drop el.struct price"));
    put(253, QStringLiteral("IEC drop el.struct price"));
    static const char* const kPrices[13] = {
        "DEC+HUM valve price",      "IEC valve price",         "Teflon price",
        "Temperature sensor price", "Junction kit rack price", "Pressure switch price",
        "Flex tube 5m price",       "Flex tube 10m price",     "Nipple for corrugate price",
        "Inox tube 1m price",       "Inox tube 2m price",      "Inox tube 10m price",
        "Gasket kit price"};
    // Rows 254 to 266, in the order of the kPrices table; rows 267 to 270 stay empty.
    for (int i = 0; i < 13; ++i) put(254 + i, QLatin1String(kPrices[i]));
    put(271, QStringLiteral("Total price"));

    // The osmosis captions start at row 301, one per index below kOsmosisCaptions.
    for (int i = 0; i < kOsmosisCaptions; ++i) put(301 + i, OsmosisCaption(i));
    return rows;
}

}  // namespace

// Builds the caption table on the first call and reuses it afterwards; CaptionAt picks the entry
// for the row.
QString RivalumeRowCaption(int row) {
    static const std::vector<QString> rows = BuildRowCaptions();
    return CaptionAt(rows, row);
}

CDlgRivalume::CDlgRivalume(QWidget* parent) : QDialog(parent) {
    // Names the dialog object after its dialog id, for example "dlg" followed by kDialogId.
    setObjectName(QStringLiteral("dlg%1").arg(kDialogId));
    CreateControls();
}

CDlgRivalume::~CDlgRivalume() = default;

void CDlgRivalume::CreateControls() {
    // The dialog is 781 x 453 dialog units; every position below is in those units.
    CDialogTemplate t(*this, 781, 453, QStringLiteral("TAVEX Rivalume selection"));
    // One layout serves all edit rows, and the combo lambda uses its label column and field column
    // 0, so combo boxes line up with the first edit of each row.
    constexpr EditRowLayout kRow{7, 95, 105, 75, 30};
    constexpr int kLabelX = kRow.labelX, kLabelW = kRow.labelW;
    auto fieldX = [&](int column) { return kRow.FieldX(column); };
    auto edits = [&](int y, const char* label, std::initializer_list<std::pair<int, const char*>> fields) {
        t.EditRow(kRow, y, label, fields);
    };
    auto combo = [&](int y, const char* label, int id, std::initializer_list<const char*> entries, int w = 150) {
        // The label sits 2 units below the control's top so that its text lines up with the text
        // inside the control.
        t.Label(QString::fromUtf8(label), kLabelX, y + 2, kLabelW);
        return t.Combo(id, entries, fieldX(0), y, w);
    };
    const std::initializer_list<const char*> kValveTypes = {"None", "Mechanical valve", " 24 VAC 50-60 Hz"};
    const std::initializer_list<const char*> kDropEliminators = {"None", "glass fibre with support frame",
                                                                 "INOX304 with support frame"};

    // Rows advance by 16 units, with 18 before each heading and 12 after it.
    int y = 7;
    combo(y, "Rack type", IDC_RACK_TYPE, {"DEC + HUM", "IEC", "DEC + HUM + IEC"}, 115);
    t.Label(QStringLiteral("Atmospheric pressure"), 230, y + 2, 100);
    t.Edit(IDC_PRESSURE, 332, y, 35);
    t.Label(QStringLiteral("bar"), 370, y + 2, 18);
    y += 16;
    combo(y, "Frequency", IDC_FREQUENCY, {"50 Hz", " 60Hz"});

    // The two sections, each under its heading.
    struct Section {
        const char* heading;
        int inT, inRh, outT, outRh, air, w, h, l, valve, drop, load;
    };
    // Both sections share one layout; only the control ids differ, so the loop below creates each
    // block from one table entry.
    static const Section kSections[2] = {
        {"DEC + HUM", IDC_IN_TEMPERATURE, IDC_IN_RELHUMIDITY, IDC_OUT_TEMPERATURE, IDC_OUT_RELHUMIDITY, IDC_AIR_VOLUME,
         IDC_WIDTH, IDC_HEIGHT, IDC_LENGTH, IDC_VALVE_TYPE, IDC_DROP_ELIMINATOR, IDC_LOAD},
        {"IEC", IDC_IEC_IN_TEMPERATURE, IDC_IEC_IN_RELHUMIDITY, IDC_IEC_OUT_TEMPERATURE, IDC_IEC_OUT_RELHUMIDITY,
         IDC_IEC_AIR_VOLUME, IDC_IEC_WIDTH, IDC_IEC_HEIGHT, IDC_IEC_LENGTH, IDC_IEC_VALVE_TYPE, IDC_IEC_DROP_ELIMINATOR,
         IDC_IEC_LOAD},
    };
    // Each pass adds a bold heading, then the inlet, outlet, air volume, dimension, valve, drop
    // eliminator and load rows of that section.
    for (const Section& s : kSections) {
        y += 18;
        QLabel* heading = t.Label(QString::fromUtf8(s.heading), kLabelX, y, 200);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        y += 12;
        edits(y, "Air inlet conditions", {{s.inT, "\u00B0C"}, {s.inRh, "%"}});
        y += 16;
        edits(y, "Air outlet conditions", {{s.outT, "\u00B0C"}, {s.outRh, "%"}});
        y += 16;
        edits(y, "Air volume", {{s.air, "m3/h"}});
        y += 16;
        edits(y, "Chamber dimensions", {{s.w, "B (mm)"}, {s.h, "H (mm)"}, {s.l, "L (mm)"}});
        y += 16;
        combo(y, "Valve type", s.valve, kValveTypes);
        y += 16;
        combo(y, "Drop eliminator", s.drop, kDropEliminators);
        y += 16;
        edits(y, "Humidification load", {{s.load, "kg/h"}});
    }

    y += 18;
    QLabel* accessories = t.Label(QStringLiteral("ACCESSORIES: enter quantity"), kLabelX, y, 200);
    QFont bold = accessories->font();
    bold.setBold(true);
    accessories->setFont(bold);
    // Two columns: the first four accessories on the left, the others on
    // the right.
    static const struct {
        const char* label;
        int id;
    } kAccessories[8] = {{"Pressure meter", IDC_PRESSURE_METER},
                         {"Flexible tube 5 m", IDC_FLEX_TUBE_5M},
                         {"Flexible tube 10 m", IDC_FLEX_TUBE_10M},
                         {"Nipple for corrugated tube 1/2\"", IDC_NIPPLE},
                         {"SS AISI 304 tube D 1/2\" L = 1 m", IDC_INOX_TUBE_1M},
                         {"SS AISI 304 tube D 1/2\" L = 2 m", IDC_INOX_TUBE_2M},
                         {"SS AISI 304 tube D 1/2\" L = 10 m", IDC_INOX_TUBE_10M},
                         {"Gasket kit 1/2\" fittings", IDC_GASKET_KIT}};
    y += 12;
    // Each row pairs accessory i on the left with accessory 4 + i on the right, so four rows show
    // all eight; y advances 16 units per row.
    for (int i = 0; i < 4; ++i, y += 16) {
        t.Label(QString::fromUtf8(kAccessories[i].label), kLabelX, y + 2, 130);
        t.Edit(kAccessories[i].id, 140, y, 35);
        t.Label(QString::fromUtf8(kAccessories[4 + i].label), 195, y + 2, 140);
        t.Edit(kAccessories[4 + i].id, 340, y, 35);
    }
    y += 2;
    t.Check(IDC_REVERSE_OSMOSIS, QStringLiteral("Reverse osmosis system"), kLabelX, y, 110, 10, true);
    y += 18;
    // The OK button is wired to OnBnClickedOk, which runs the computation.
    t.OkCancel(kLabelX, y, kLabelX + 58, y, &CDlgRivalume::OnBnClickedOk);

    // The result group and its grid fill the right side of the dialog, to the right of the input
    // column, which ends near x = 390.
    t.Group(QStringLiteral("Results"), 392, 7, 382, 439);
    m_wndResultGrid = t.ResultGrid(399, 19, 368, 420, false);
}

// The combo box members are looked up again by id on every exchange, so they are set after the
// first UpdateData; the table binds each edit id to its member and ExchangeFields moves the values
// in the direction save chooses.
bool CDlgRivalume::DoDataExchange(bool save) {
    // The combo boxes are bound as controls.
    m_cbRackType = DlgItemAs<QComboBox>(*this, IDC_RACK_TYPE);
    m_cbIecValveType = DlgItemAs<QComboBox>(*this, IDC_IEC_VALVE_TYPE);
    m_cbIecDropEliminator = DlgItemAs<QComboBox>(*this, IDC_IEC_DROP_ELIMINATOR);
    m_cbDropEliminator = DlgItemAs<QComboBox>(*this, IDC_DROP_ELIMINATOR);
    m_cbFrequency = DlgItemAs<QComboBox>(*this, IDC_FREQUENCY);
    m_cbValveType = DlgItemAs<QComboBox>(*this, IDC_VALVE_TYPE);
    const DataField fields[] = {
        {IDC_IN_TEMPERATURE, &m_dInTemperature},
        {IDC_IN_RELHUMIDITY, &m_dInRelHumidity},
        {IDC_IEC_IN_TEMPERATURE, &m_dIecInTemperature},
        {IDC_IEC_IN_RELHUMIDITY, &m_dIecInRelHumidity},
        {IDC_OUT_TEMPERATURE, &m_dOutTemperature},
        {IDC_OUT_RELHUMIDITY, &m_dOutRelHumidity},
        {IDC_IEC_OUT_TEMPERATURE, &m_dIecOutTemperature},
        {IDC_IEC_OUT_RELHUMIDITY, &m_dIecOutRelHumidity},
        {IDC_AIR_VOLUME, &m_dAirVolume},
        {IDC_IEC_AIR_VOLUME, &m_dIecAirVolume},
        {IDC_WIDTH, &m_dWidth},
        {IDC_HEIGHT, &m_dHeight},
        {IDC_LENGTH, &m_dLength},
        {IDC_IEC_WIDTH, &m_dIecWidth},
        {IDC_IEC_HEIGHT, &m_dIecHeight},
        {IDC_IEC_LENGTH, &m_dIecLength},
        {IDC_PRESSURE, &m_dPressure},
        {IDC_PRESSURE_METER, &m_nPressureMeter},
        {IDC_FLEX_TUBE_5M, &m_nFlexTube5m},
        {IDC_FLEX_TUBE_10M, &m_nFlexTube10m},
        {IDC_NIPPLE, &m_nNipple},
        {IDC_INOX_TUBE_1M, &m_nInoxTube1m},
        {IDC_INOX_TUBE_2M, &m_nInoxTube2m},
        {IDC_INOX_TUBE_10M, &m_nInoxTube10m},
        {IDC_GASKET_KIT, &m_nGasketKit},
        {IDC_LOAD, &m_dLoad},
        {IDC_IEC_LOAD, &m_dIecLoad},
    };
    return ExchangeFields(*this, fields, save);
}

bool CDlgRivalume::UpdateData(bool save) { return DoDataExchange(save); }

bool CDlgRivalume::OnInitDialog() {
    // Pushes the member defaults into the edit boxes before the combo boxes are reset.
    UpdateData(false);
    for (QComboBox* combo :
         {m_cbRackType, m_cbIecValveType, m_cbIecDropEliminator, m_cbDropEliminator, m_cbFrequency, m_cbValveType})
        combo->setCurrentIndex(0);

    // Column 0 holds row numbers, column 1 the captions, and columns 2 and 3 the "Cheaper" and
    // "Efficient" solutions.
    InitResultGrid(*m_wndResultGrid, kResultRows, kResultCols, [](CGridWnd& grid) {
        grid.SetColWidth(1, 1, 200);
        grid.SetColWidth(2, 3, 100);
        grid.SetValueRange(0, 1, QStringLiteral("Data"));
        grid.SetValueRange(0, 2, QStringLiteral("Cheaper"));
        grid.SetValueRange(0, 3, QStringLiteral("Efficient"));
        for (int row = 1; row <= kResultRows; ++row) {
            const QString caption = RivalumeRowCaption(row);
            if (!caption.isEmpty()) grid.SetValueRange(row, 1, caption, CellKind::Text);
        }
        // Grid row r + 1 shows the number r, so row 1 reads 0; ShowComputation puts result slot k
        // into row k + 1, so the shown number is the slot index.
        for (int r = 0; r < kResultRows; ++r) grid.SetValueRange(r + 1, 0, QString::number(r), CellKind::Number);
    });
    return true;
}

int CDlgRivalume::DoModal() {
    // OnInitDialog runs again before each exec, so every opening shows the current members and
    // first combo entries and relabels the grid.
    OnInitDialog();
    return exec();
}

// Forces the 24 VAC valve type before each computation. The DEC+HUM valve is always set; the IEC
// valve is set only for rack types 1 and 2, the entries whose text includes IEC.
void CDlgRivalume::SelectValveTypes() {
    m_cbValveType->setCurrentIndex(kValve24Vac);
    const int rackType = SelectedIndex(*m_cbRackType);
    if (rackType == 1 || rackType == 2) m_cbIecValveType->setCurrentIndex(kValve24Vac);
}

RivalumeRecord CDlgRivalume::BuildInput() const {
    RivalumeRecord in{};
    in[RIVALUME_WIDTH] = m_dWidth;
    in[RIVALUME_HEIGHT] = m_dHeight;
    in[RIVALUME_LENGTH] = m_dLength;
    in[RIVALUME_AIRVOLUME] = m_dAirVolume;
    in[RIVALUME_INTEMPERATURE] = m_dInTemperature;
    in[RIVALUME_INRELHUMIDITY] = m_dInRelHumidity;
    in[RIVALUME_OUTTEMPERATURE] = m_dOutTemperature;
    in[RIVALUME_OUTRELHUMIDITY] = m_dOutRelHumidity;
    in[RIVALUME_DROPELIMINATOR] = DropEliminatorCode(SelectedIndex(*m_cbDropEliminator));
    in[RIVALUME_VALVETYPE] = SelectedIndex(*m_cbValveType);
    in[RIVALUME_IECWIDTH] = m_dIecWidth;
    in[RIVALUME_IECHEIGHT] = m_dIecHeight;
    in[RIVALUME_IECLENGTH] = m_dIecLength;
    in[RIVALUME_IECAIRVOLUME] = m_dIecAirVolume;
    in[RIVALUME_IECINTEMPERATURE] = m_dIecInTemperature;
    in[RIVALUME_IECINRELHUMIDITY] = m_dIecInRelHumidity;
    in[RIVALUME_IECOUTTEMPERATURE] = m_dIecOutTemperature;
    in[RIVALUME_IECOUTRELHUMIDITY] = m_dIecOutRelHumidity;
    in[RIVALUME_IECDROPELIMINATOR] = DropEliminatorCode(SelectedIndex(*m_cbIecDropEliminator));
    in[RIVALUME_IECVALVETYPE] = SelectedIndex(*m_cbIecValveType);
    in[RIVALUME_PRESSURE] = m_dPressure;
    in[RIVALUME_RACKTYPE] = SelectedIndex(*m_cbRackType);
    in[RIVALUME_FREQUENCY] = SelectedIndex(*m_cbFrequency);
    in[RIVALUME_HUMIDIFICATIONLOAD] = m_dLoad;
    in[RIVALUME_IECHUMIDIFICATIONLOAD] = m_dIecLoad;
    in[RIVALUME_LOG] = 0;  // no trace boxes, no evaporation log
    in[RIVALUME_PRESSUREMETER] = m_nPressureMeter;
    in[RIVALUME_FLEXTUBE5M] = m_nFlexTube5m;
    in[RIVALUME_FLEXTUBE10M] = m_nFlexTube10m;
    in[RIVALUME_NIPPLE] = m_nNipple;
    in[RIVALUME_INOXTUBE1M] = m_nInoxTube1m;
    in[RIVALUME_INOXTUBE2M] = m_nInoxTube2m;
    in[RIVALUME_INOXTUBE10M] = m_nInoxTube10m;
    in[RIVALUME_GASKETKIT] = m_nGasketKit;
    // The reverse osmosis check box is not bound as a member, so its state is read straight from
    // the control.
    in[RIVALUME_REVERSEOSMOSIS] = IsDlgButtonChecked(*this, IDC_REVERSE_OSMOSIS) ? 1 : 0;
    return in;
}

void CDlgRivalume::OnBnClickedOk() {
    // This must come before BuildInput, which reads the valve type combo boxes directly.
    SelectValveTypes();
    // The computation goes on with whatever the members hold afterwards.
    UpdateData(true);
    const RivalumeRecord input = BuildInput();
    VARIANT results[QUORVEL_RIVALUME_RESULT_SIZE];
    std::memset(results, 0, sizeof results);
    for (VARIANT& v : results) VariantInit(&v);
    // The job only initialises this array; it is never read.
    const int n = m_engine.compute(input.data(), results);
    ShowComputation(n);
}

// When ReportEngineError handles n, the grid is left as it was.
void CDlgRivalume::ShowComputation(int n) {
    if (ReportEngineError(n)) return;
    CGridWnd& grid = *m_wndResultGrid;
    // One column per solution, as far as the grid has solution columns.
    const int solutions = std::min(n, std::max(0, grid.GetColCount() - 1));
    // Clears the solution columns first, so a solution whose fetch fails shows an empty column
    // rather than old values.
    for (int s = 0; s < solutions; ++s)
        for (int row = 1; row <= kResultRows; ++row) grid.SetValueRange(row, s + 2, QString(), CellKind::Text);
    // LockUpdate returns the previous lock state, which is restored afterwards, so one Redraw at
    // the end shows all the new values.
    const bool wasLocked = grid.LockUpdate(true);
    for (int s = 0; s < solutions; ++s) {
        VARIANT row[QUORVEL_RIVALUME_RESULT_SIZE];
        std::memset(row, 0, sizeof row);
        // Slot 0 of the row tells the engine which solution to fetch; a fetch result of 0 leaves
        // that column empty.
        SetIndexSlot(row[0], s);
        if (m_engine.fetch(row) == 0) continue;
        // The texts of a rack solution stay the engine's: shown, never freed.
        for (int k = 0; k < QUORVEL_RIVALUME_RESULT_SIZE; ++k) ShowResultValue(grid, k + 1, s + 2, row[k]);
    }
    grid.LockUpdate(wasLocked);
    grid.Redraw();
}

}  // namespace brumora
