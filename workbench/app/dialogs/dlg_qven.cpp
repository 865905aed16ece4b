/*
 * Builds and runs the steam distributor selection dialog. Its controls are placed by hand in
 * dialog units and recorded by id in m_controls, which Control, Combo, Edit and Check look up;
 * their object names do not follow the shared "ctl<id>" form. UpdateData moves the numeric members
 * to and from the edit fields with this file's own C-locale number reading. The arrangement,
 * inlet-kit and market rules adjust other combos when the user picks an entry. OK saves the
 * fields, builds a QVENInput from the members and combo indexes, and calls clQven through
 * QvenLibraryCalls; for a count of solutions it fetches each with getRisQven and appends its row
 * to the result grid.
 */
#include "workbench/app/dialogs/dlg_qven.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/c_locale.h"
#include "workbench/app/dialog_units.h"
#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/message_box.h"

namespace brumora {

using namespace qven_ids;

namespace {

// Result grid headers: QvenResultCaption gives entry col - 1 for column col, which is also where
// ShowRecordSolutions puts slot col - 1 of a fetched row. Trailing blanks belong to some captions
// and show in the header.
const char16_t* const kCaptions[kQvenResultColumns] = {u"Code",
                                                       u"Depth (mm)",
                                                       u"Height (mm)",
                                                       u"Qty model",
                                                       u"Warning ",
                                                       u"Volume",
                                                       u"N. of tubes",
                                                       u"Inlet kit",
                                                       u"IK Diameter",
                                                       u"IK Max volume",
                                                       u"Inlet kit 1",
                                                       u"IK1 Diameter",
                                                       u"IK1 Max volume",
                                                       u"Inlet kit 2",
                                                       u"IK2 Diameter",
                                                       u"IK2 Max volume",
                                                       u"Valve",
                                                       u"Valve qty",
                                                       u"Valve diameter",
                                                       u"Valve max volume",
                                                       u"Valve range",
                                                       u"Electric actuator",
                                                       u"Qty ",
                                                       u"Pneumatic actuator",
                                                       u"Qty",
                                                       u"Filter Y+F&T",
                                                       u"Qty",
                                                       u"Filter Y+Inv bck",
                                                       u"Qty",
                                                       u"Filter Y+Sep+F&T",
                                                       u"Qty",
                                                       u"Filter Y+Sep+Inv bck",
                                                       u"Qty",
                                                       u"Interc. valve",
                                                       u"Qty",
                                                       u"Interc. thermostate",
                                                       u"Qty",
                                                       u"Tube 40 code",
                                                       u"Tube 80 code",
                                                       u"Condensate Tube",
                                                       u"Qty",
                                                       u"Absorption length",
                                                       u"Condensate",
                                                       u"Heat gain",
                                                       u"Count. pressure",
                                                       u"Static pressure",
                                                       u"Total steam flow",
                                                       u"Air velocity",
                                                       u"Air mass (kg)",
                                                       u"Thermost. discharge",
                                                       u"Qty",
                                                       u"AHU Hole Kit ",
                                                       u"Qty",
                                                       u"T Connection ",
                                                       u"Qty",
                                                       u"2 Tubes connection ",
                                                       u"Qty",
                                                       u"Multipipe drain kit",
                                                       u"Qty",
                                                       u"Connection with Valve",
                                                       u"Qty",
                                                       u"Valve Kv",
                                                       u"Valve Cv",
                                                       u"Price totale",
                                                       u"Price distribuzione",
                                                       u"Price Kit di ingresso sistema di distribuzione",
                                                       u"Price Valvola vapore ",
                                                       u"Price Attuatore elettrico",
                                                       u"Price Filtro Y + scaricatore F&T",
                                                       u"Price Filtro Y + separatore + scaricatore F&T",
                                                       u"Price Kit scarico condensa per QV7",
                                                       u"Price Scaricatore di condensa per QV7",
                                                       u"Price Kit copri foro QV7",
                                                       u"Price Giunzione a T per scarichi condensa QV7",
                                                       u"Price Kit connessione per 2 tubi QV7",
                                                       u"Price Kit scarico condensa per QVF/QVD",
                                                       u"Price Connessione valvola-distributore",
                                                       u"",
                                                       u"Seismic Kit code",
                                                       u"Seismic Kit qty",
                                                       u"Seismic Kit price",
                                                       u"Siphon height",
                                                       u"Condense pipe 1.5m",
                                                       u"Condense pipe 1.5m qty",
                                                       u"Condense pipe 1.5m price",
                                                       u"Condense pipe 2.0m",
                                                       u"Condense pipe 2.0m qty",
                                                       u"Condense pipe 2.0m price",
                                                       u"Condense fast connection joint",
                                                       u"Condense fast connection joint qty",
                                                       u"Condense fast connection joint price",
                                                       u"Drain tempering kit",
                                                       u"Drain tempering kit qty",
                                                       u"Drain tempering kit price",
                                                       u"Inlet Backpressure",
                                                       u"Body Backpressure",
                                                       u"Strainer valve connection kit",
                                                       u"Strainer valve connection kit qty",
                                                       u"Strainer valve connection kit price",
                                                       u"Air proving switch",
                                                       u"Air proving switch qty",
                                                       u"Air proving switch price",
                                                       u"Inlet kit type",
                                                       u"Inlet kit type qty",
                                                       u"Inlet kit type price",
                                                       u"Result type",
                                                       u"IK Qty"};

// Entries of a combo box as the dialog resource lists them.
using Entries = std::vector<QString>;

// Two lists that differ only in the last entry's text. Each kit box sorts its copy, and every
// entry starts with a distinct two-digit number, so the sorted order follows that number: "05-Kit
// steam inlet 2inch 180°" lands at index 4, which CollectValues sends as 5.
const Entries& KitEntries(bool second) {
    static const Entries first = {
        QStringLiteral("01 - Kit steam inlet 1inch 180°"),
        QStringLiteral("02 - Kit steam inlet 1inch 180°"),
        QStringLiteral("03-Kit steam inlet 1½inch 180°"),
        QStringLiteral("04-Kit steam inlet 1½inch 90°"),
        QStringLiteral("05-Kit steam inlet 2inch 180°"),
        QStringLiteral("06-Kit steam inlet 2inch 90°"),
        QStringLiteral("07-Kit steam inlet 2½inch 180°"),
        QStringLiteral("08-Kit steam inlet 2½inch 90°"),
        QStringLiteral("09-Kit steam inlet Ø40mm 180°"),
        QStringLiteral("10-Kit steam inlet Ø 40mmX2 90°"),
        QStringLiteral("11-Kit steam inlet Ø 40mmX4 90°"),
        QStringLiteral("12-Kit steam inlet Ø80mm 180°"),
        QStringLiteral("13-Kit steam inlet Ø PROLUNGA 150"),
        QStringLiteral("14-Kit steam inlet Ø 40mmX8 90°"),
        QStringLiteral("15-Kit steam inlet 1½inch x Ø 40 mm"),
        QStringLiteral("16-Kit steam inlet 1½ inch Ø 30 mm FOR QV7"),
    };
    // Built once from the first list, so only the last text is written here.
    static const Entries other = [] {
        Entries e = first;
        e.back() = QStringLiteral("16-Kit steam inlet 1½ inch × Ø 30 mm FOR QV7");
        return e;
    }();
    return second ? other : first;
}

// "None" and the model codes of the steam humidifier families: electrode
// (UE), heater (UR), gas (UG) and large heater (URL) units by capacity.
const Entries& ProducerEntries() {
    // Not sorted in its box: index 0 is "None", and index 1 is UE001.
    static const Entries entries = {
        QStringLiteral("None"),   QStringLiteral("UE001"),  QStringLiteral("UE003"), QStringLiteral("UE005"),
        QStringLiteral("UE008"),  QStringLiteral("UE009"),  QStringLiteral("UE010"), QStringLiteral("UE015"),
        QStringLiteral("UE018"),  QStringLiteral("UE025"),  QStringLiteral("UE035"), QStringLiteral("UE045"),
        QStringLiteral("UE065"),  QStringLiteral("UE090"),  QStringLiteral("UE130"), QStringLiteral("UR002"),
        QStringLiteral("UR004"),  QStringLiteral("UR006"),  QStringLiteral("UR010"), QStringLiteral("UR013"),
        QStringLiteral("UR020"),  QStringLiteral("UR027"),  QStringLiteral("UR040"), QStringLiteral("UR053"),
        QStringLiteral("UR060"),  QStringLiteral("UR080"),  QStringLiteral("UG045"), QStringLiteral("UG090"),
        QStringLiteral("UG150"),  QStringLiteral("UG180"),  QStringLiteral("UG300"), QStringLiteral("UG450"),
        QStringLiteral("URL120"), QStringLiteral("URL160"),
    };
    return entries;
}

// The number check of this dialog's data exchange: blanks around the number
// allowed, nothing else.  Numbers use '.' whatever the user's locale.  It
// is the C library's reading (hexadecimal numbers are taken, for one), not
// the stricter ParseDouble/ParseInteger of the other selection dialogs, and
// its "%.15g" texts can differ from FormatDouble's in the last digit, so it
// stays this dialog's own; the messages are the shared ones.
const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Example: "12,5" converts "12" and stops at the comma, so the text is refused, while " 7.25 " is
// read as 7.25.
bool ParseNumberField(const QString& text, double& out) {
    const QByteArray bytes = text.toUtf8();
    const char* p = SkipBlanks(bytes.constData());
    char* end = nullptr;
    const double d = platform::StrtodC(p, &end);
    // end == p means nothing was converted; only blanks may follow the number.
    if (end == p || *SkipBlanks(end) != '\0') return false;
    // A number without a finite value (inf, nan, out of range) is refused.
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ParseIntegerField(const QString& text, int& out) {
    const QByteArray bytes = text.toUtf8();
    const char* p = SkipBlanks(bytes.constData());
    char* end = nullptr;
    // errno is reset so that an ERANGE below can come only from this conversion.
    errno = 0;
    const long v = platform::StrtolC(p, &end, 10);
    // A decimal point stops the conversion, so "3.5" is refused as an integer.
    if (end == p || *SkipBlanks(end) != '\0') return false;
    // Values beyond the range of long or of int are refused rather than cut down.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Up to 15 significant digits: 23.35 shows as "23.35", 5000 as "5000".
QString FormatNumberField(double d) { return QString::asprintf("%.15g", d); }

// The combos of this dialog are not editable, so the current index alone is the selection, -1 when
// there is none.
int CurSel(const QComboBox* box) { return box->currentIndex(); }

}  // namespace

// One instance for the whole program, made on the first call; OnOK and ShowRecordSolutions both
// call through it.
QvenLibrary& QvenLibraryCalls() {
    static QvenLibrary calls;
    return calls;
}

QString QvenResultCaption(int col) {
    // Columns outside 1..kQvenResultColumns get an empty caption.
    if (col < 1 || col > kQvenResultColumns) return {};
    return QString::fromUtf16(kCaptions[col - 1]);
}

// 591 x 440 dialog units, converted to pixels.
QSize QvenDialogSize() { return {DluX(591), DluY(440)}; }

CDlgQVEN::CDlgQVEN(QWidget* parent) : QDialog(parent) {
    // The dialog's own object name; its controls get "edit", "combo", "check", "button" or "grid"
    // followed by their id.
    setObjectName(QStringLiteral("CDlgQVEN"));
    setWindowTitle(QStringLiteral("Prime QVEN selection"));
    setModal(true);
    setFixedSize(QvenDialogSize());
    // The dialog units above are those of an 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // Every control must exist before OnInitDialog, which fills the edits, sets the selections,
    // attaches the grid and runs both rules.
    CreateControls();
    OnInitDialog();
}

CDlgQVEN::~CDlgQVEN() = default;

// The controls in the order of the dialog template, which is also their tab
// order: the air and steam inputs, the distributor options, then the kits and
// market options with the buttons and the result grid.
void CDlgQVEN::CreateControls() {
    CreateAirControls();
    CreateDistributorControls();
    CreateKitControls();
}

// Dialog units to pixels: x and w scale horizontally, y and h vertically.
QRect CDlgQVEN::rect(int x, int y, int w, int h) { return QRect(DluX(x), DluY(y), DluX(w), DluY(h)); }

QLabel* CDlgQVEN::label(const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, this);
    // Labels sit 2 units below the given y and are 8 high, so they line up with a 12-unit edit on
    // the same y.
    l->setGeometry(rect(x, y + 2, w, 8));
    return l;
}

QLineEdit* CDlgQVEN::edit(int id, int x, int y, int w) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("edit%1").arg(id));
    e->setGeometry(rect(x, y, w, 12));
    // Registered by id; every later lookup of this edit goes through m_controls.
    m_controls[id] = e;
    return e;
}

// Sorted boxes keep their entries in the order of a case-insensitive
// comparison; the index is the position in that order.
QComboBox* CDlgQVEN::combo(int id, int x, int y, int w, const Entries& entries, bool sorted) {
    auto* c = new QComboBox(this);
    c->setObjectName(QStringLiteral("combo%1").arg(id));
    c->setGeometry(rect(x, y, w, 12));
    // The copy is sorted, not the caller's list, and stable_sort keeps equal entries in their
    // given order. Example: {"Si", "No"} becomes "No", "Si", so index 1 is "Si"; {"90°", "180°"}
    // becomes "180°", "90°".
    Entries items = entries;
    if (sorted)
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    for (const QString& item : items) c->addItem(item);
    // Starts with no selection; OnInitDialog picks the entries.
    c->setCurrentIndex(-1);
    // The open list is as wide as its longest entry.
    c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + DluX(8));
    m_controls[id] = c;
    return c;
}

QCheckBox* CDlgQVEN::check(int id, const QString& text, int x, int y, int w) {
    auto* b = new QCheckBox(text, this);
    b->setObjectName(QStringLiteral("check%1").arg(id));
    b->setGeometry(rect(x, y, w, 10));
    m_controls[id] = b;
    return b;
}

QPushButton* CDlgQVEN::button(int id, const QString& text, int x, int y, int w) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    // Only the OK button, set up later, answers Enter; the others never become default through the
    // focus.
    b->setAutoDefault(false);
    b->setGeometry(rect(x, y, w, 14));
    m_controls[id] = b;
    return b;
}

void CDlgQVEN::CreateAirControls() {
    // Air states, air flow, chamber and steam supply.
    const QString degrees = QStringLiteral("°C");
    label(QStringLiteral("Condizioni di ingresso"), 7, 10, 97);
    edit(IDC_IN_TEMPERATURE, 105, 10, 32);
    label(degrees, 140, 10, 14);
    edit(IDC_IN_RELHUMIDITY, 156, 10, 32);
    label(QStringLiteral("%"), 191, 10, 10);
    label(QStringLiteral("Condizioni di uscita"), 7, 27, 97);
    edit(IDC_OUT_TEMPERATURE, 105, 27, 32);
    label(degrees, 140, 27, 14);
    edit(IDC_OUT_RELHUMIDITY, 156, 27, 32);
    label(QStringLiteral("%"), 191, 27, 10);
    label(QStringLiteral("Portata aria"), 7, 44, 97);
    edit(IDC_AIR_VOLUME, 105, 44, 48);
    label(QStringLiteral("m3/h"), 156, 44, 24);
    label(QStringLiteral("Dimensioni camera (mm)"), 7, 61, 100);
    label(QStringLiteral("B"), 108, 61, 8);
    // The B control fills m_nDepth through UpdateData, and the record sends that value as the
    // depth.
    edit(IDC_WIDTH, 116, 61, 30);
    label(QStringLiteral("H"), 150, 61, 8);
    edit(IDC_HEIGHT, 158, 61, 30);
    label(QStringLiteral("L"), 192, 61, 8);
    edit(IDC_LENGTH, 200, 61, 30);
    // Shared columns of the lower rows: edits at 184, 28 wide, and unit labels at 215, three units
    // to the right of each edit.
    const int ex = 184, ew = 28, ux = ex + ew + 3, lw = 176;
    label(QStringLiteral("Pressione vapore:  0 = pressione atmosferica)"), 7, 78, lw);
    edit(IDC_STEAM_PRESSURE, ex, 78, ew);
    label(QStringLiteral("bar g"), ux, 78, 22);
    label(QStringLiteral("Lung. tubi vapore diam 40 (se atmosferico)"), 7, 95, lw);
    edit(IDC_STEAM_HOSE_LENGTH, ex, 95, ew);
    label(QStringLiteral("m"), ux, 95, 10);
    label(QStringLiteral("Lung. tubi vapore  diam 80 (se atmosferico)"), 7, 112, lw);
    edit(IDC_STEAM_HOSE_LENGTH_80, ex, 112, ew);
    label(QStringLiteral("m"), ux, 112, 10);
    label(QStringLiteral("Numero curve (se atmosferico)"), 7, 129, lw);
    edit(IDC_BENDS_NUMBER, ex, 129, ew);
    label(QStringLiteral("Humidification load"), 7, 146, lw);
    edit(IDC_STEAM_LOAD, ex, 146, ew);
    label(QStringLiteral("kg/h"), ux, 146, 20);
    label(QStringLiteral("Humidifier distance"), 7, 163, lw);
    edit(IDC_HUMIDIFIER_DISTANCE, ex, 163, ew);
    label(QStringLiteral("m"), ux, 163, 10);
    // CollectValues reads these three check boxes directly; ArrangementRule also sets the duct
    // cover box.
    check(IDC_OPTIMIZE, QStringLiteral("Ottimizza selezione"), 7, 182, 150);
    check(IDC_DUCT_COVER, QStringLiteral("Kit copertura (solo con QV7)"), 7, 195, 150);
    check(IDC_DRAIN_TEMPERING_KIT, QStringLiteral("Drain tempering kit"), 7, 208, 150);
}

void CDlgQVEN::CreateDistributorControls() {
    // Distributor options.
    const int lx = 237, cx = 338, cw = 100, lcw = 100;
    label(QStringLiteral("Disposizione tubi"), lx, 10, lcw);
    // Unsorted: the index is the list position, from 0 for "QV7 (Orizzontale)" to 6.
    // ArrangementRule tests 0, 4 and 5.
    m_cbArrangement =
        combo(IDC_ARRANGEMENT, cx, 10, cw,
              {QStringLiteral("QV7 (Orizzontale)"), QStringLiteral("QVD+QVF (Verticale)"),
               QStringLiteral("QVD+QVD Zento"), QStringLiteral("QVF"), QStringLiteral("QV7+QVD+QVD Zento"),
               QStringLiteral("QV7+QVF"), QStringLiteral("QV7+QVF+QVD+QVD Zento")},
              false);
    label(QStringLiteral("Valvola vapore "), lx, 27, lcw);
    m_cbValve = combo(IDC_VALVE_POSITION, cx, 27, cw,
                      {QStringLiteral("Esterno"), QStringLiteral("Interno"), QStringLiteral("Nessuna")}, false);
    label(QStringLiteral("Sifone condensa"), lx, 44, lcw);
    // Sorted, but "Esterno" already comes before "Interno", so the indexes match the list.
    m_cbSiphon = combo(IDC_SIPHON, cx, 44, cw, {QStringLiteral("Esterno"), QStringLiteral("Interno")}, true);
    label(QStringLiteral("Isolamento tubi"), lx, 61, lcw);
    // Sorted to "No", "Si": index 1 is "Si", the entry OnInitDialog selects.
    m_cbInsulation = combo(IDC_INSULATION, cx, 61, cw, {QStringLiteral("Si"), QStringLiteral("No")}, true);
    label(QStringLiteral("Assembly"), lx, 78, lcw);
    m_cbAssembly = combo(IDC_ASSEMBLY, cx, 78, cw,
                         {QStringLiteral("Senza telaio e non assemblato"), QStringLiteral("Senza telaio e assemblato"),
                          QStringLiteral("Con telaio e non assemblato"), QStringLiteral("Con telaio e assemblato"),
                          QStringLiteral("Con telaio e assemblato con staffe 1xOD 40"),
                          QStringLiteral("Con telaio e assemblato con staffe 1xOD 80"),
                          QStringLiteral("Con telaio e assemblato con staffe 2xOD 40"),
                          QStringLiteral("Con telaio e assemblato con staffe 4xOD 40")},
                         false);
    label(QStringLiteral("Inlet kit"), lx, 95, lcw);
    // Sorted to "180°", "90°": index 0 is "180°", the shape ArrangementRule forces for arrangement
    // 0.
    m_cbInletKitShape = combo(IDC_INLET_KIT_SHAPE, cx, 95, 40, {QStringLiteral("90°"), QStringLiteral("180°")}, true);
    // Sorting keeps this list's order, because a blank sorts before 'm'. Index 3 is the horizontal
    // version, the only type InletKitRule keeps under arrangement 0.
    m_cbInletKitType = combo(IDC_INLET_KIT_TYPE, cx + 43, 95, cw - 43,
                             {QStringLiteral("40 mm x 2"), QStringLiteral("40 mm x 4"), QStringLiteral("40 mm x 8"),
                              QStringLiteral("40mmx1 1/2\" (ORIZ.VERSION)")},
                             true);
    label(QStringLiteral("Mercato riferimento "), lx, 112, lcw);
    // Unsorted: index 1 is "US", the entry OnSelchangeMarket tests.
    m_cbMarket =
        combo(IDC_MARKET, cx, 112, cw, {QStringLiteral("NO US"), QStringLiteral("US"), QStringLiteral("CHINA")}, false);
    label(QStringLiteral("Accessories Material"), lx, 129, lcw);
    m_cbMaterial =
        combo(IDC_ACCESSORIES_MATERIAL, cx, 129, cw, {QStringLiteral("Cast Iron"), QStringLiteral("AISI304")}, false);
    label(QStringLiteral("Drain kit for multipipe"), lx, 146, lcw);
    m_cbDrainKit = combo(
        IDC_DRAIN_KIT, cx, 146, cw,
        {QStringLiteral("None"), QStringLiteral("drain kit for QVD*"), QStringLiteral("Drain kit for QVF*")}, false);
    label(QStringLiteral("Y filter + discharger F&T"), lx, 163, lcw);
    m_cbYFilter = combo(IDC_Y_FILTER, cx, 163, cw,
                        {QStringLiteral("Y filter+discharger F&T"), QStringLiteral("Y filter+discharger F&T+drop sep"),
                         QStringLiteral("None")},
                        false);
    label(QStringLiteral("Steam traps"), lx, 180, lcw);
    m_cbSteamTrap = combo(IDC_STEAM_TRAP, cx, 180, cw,
                          {QStringLiteral("Float & thermostatic"), QStringLiteral("Inverted bucket")}, false);
}

void CDlgQVEN::CreateKitControls() {
    // Kits, market options and the buttons.
    const int rx = 442, rw = 142;
    label(QStringLiteral("Seismic kit"), rx, 8, rw);
    // Index 2 is "No". The box starts disabled, and only OnSelchangeMarket enables it, for the US
    // market.
    m_cbSeismicKit = combo(IDC_SEISMIC_KIT, rx, 19, rw,
                           {QStringLiteral("Si Condotto"), QStringLiteral("Si AHU"), QStringLiteral("No")}, false);
    m_cbSeismicKit->setEnabled(false);
    QLabel* producer = label(QStringLiteral("Humidifier producer (only when atmospheric)"), rx, 34, rw);
    producer->setWordWrap(true);
    // Wrapped on two lines: 18 units high instead of the label's 8.
    producer->setGeometry(rect(rx, 34, rw, 18));
    // Unsorted, so "None" stays at index 0.
    m_cbProducer = combo(IDC_HUMIDIFIER_PRODUCER, rx, 54, rw, ProducerEntries(), false);
    label(QStringLiteral("Air proving switch"), rx, 69, rw);
    // Sorted to "No", "Si sensore di pressione". Its enabled state follows the market once the
    // user picks one.
    m_cbAirProving = combo(IDC_AIR_PROVING_SWITCH, rx, 80, rw,
                           {QStringLiteral("Si sensore di pressione"), QStringLiteral("No")}, true);
    label(QStringLiteral("Inlet kit type"), rx, 95, rw);
    // Sorted: "Elbow connection" is index 0 and "Straight connection" index 1. CollectValues sends
    // the index as inletkittype3.
    m_cbConnection = combo(IDC_INLET_KIT_CONNECTION, rx, 106, rw,
                           {QStringLiteral("Straight connection"), QStringLiteral("Elbow connection")}, true);
    // Each "No" button clears its kit box, which CollectValues then sends as 0.
    m_cbInletKit1 = combo(IDC_INLET_KIT1, rx, 125, 110, KitEntries(false), true);
    button(IDC_NO_INLET_KIT1, QStringLiteral("No"), rx + 113, 124, 29);
    m_cbInletKit2 = combo(IDC_INLET_KIT2, rx, 142, 110, KitEntries(true), true);
    button(IDC_NO_INLET_KIT2, QStringLiteral("No"), rx + 113, 141, 29);

    QPushButton* ok = button(IDOK, QStringLiteral("OK"), rx, 165, 45);
    ok->setDefault(true);
    // OK is the default button, so Enter in any edit runs OnOK.
    ok->setAutoDefault(true);
    QPushButton* cancel = button(IDCANCEL, QStringLiteral("Annulla"), rx + 48, 165, 45);
    QPushButton* web = button(IDC_TEST_WEB, QStringLiteral("Test WEB"), rx + 97, 165, 45);

    // Created without geometry; OnInitDialog gives it its place when it attaches it.
    m_wndGrid = new CGridWnd(this);
    m_wndGrid->setObjectName(QStringLiteral("grid%1").arg(IDC_RESULT_GRID));
    m_controls[IDC_RESULT_GRID] = m_wndGrid;

    ConnectMessageMap(ok, cancel, web);
}

void CDlgQVEN::ConnectMessageMap(QPushButton* ok, QPushButton* cancel, QPushButton* web) {
    // Message map.
    connect(ok, &QPushButton::clicked, this, &CDlgQVEN::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(web, &QPushButton::clicked, this, &CDlgQVEN::OnTestWeb);
    // CreateKitControls registered both "No" buttons in m_controls before this runs.
    connect(static_cast<QPushButton*>(m_controls[IDC_NO_INLET_KIT1]), &QPushButton::clicked, this, &CDlgQVEN::OnNoKit1);
    connect(static_cast<QPushButton*>(m_controls[IDC_NO_INLET_KIT2]), &QPushButton::clicked, this, &CDlgQVEN::OnNoKit2);
    // Only a selection the user makes runs a rule (as a selection-change
    // notification does); selections the rules make run none.
    connect(m_cbArrangement, &QComboBox::activated, this, &CDlgQVEN::OnSelchangeArrangement);
    // The market rule runs only when the user picks an entry. OnInitDialog's index 0 ("NO US")
    // therefore leaves the seismic kit disabled and the air proving switch enabled.
    connect(m_cbMarket, &QComboBox::activated, this, &CDlgQVEN::OnSelchangeMarket);
    // Both inlet kit boxes share the same rule.
    connect(m_cbInletKitShape, &QComboBox::activated, this, &CDlgQVEN::OnSelchangeInletKit);
    connect(m_cbInletKitType, &QComboBox::activated, this, &CDlgQVEN::OnSelchangeInletKit);
}

QWidget* CDlgQVEN::Control(int id) const {
    // An unknown id gives nullptr; the typed getters also give nullptr when the control is of
    // another class.
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}
QComboBox* CDlgQVEN::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }
QLineEdit* CDlgQVEN::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }
QCheckBox* CDlgQVEN::Check(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

bool CDlgQVEN::UpdateData(bool saveAndValidate) {
    // Exchange order of the fields.
    struct Field {
        int id;
        double CDlgQVEN::*d;
        int CDlgQVEN::*i;
    };
    static const Field fields[] = {
        {IDC_IN_TEMPERATURE, &CDlgQVEN::m_dInTemperature, nullptr},
        {IDC_IN_RELHUMIDITY, &CDlgQVEN::m_dInRelHumidity, nullptr},
        {IDC_OUT_TEMPERATURE, &CDlgQVEN::m_dOutTemperature, nullptr},
        {IDC_OUT_RELHUMIDITY, &CDlgQVEN::m_dOutRelHumidity, nullptr},
        {IDC_AIR_VOLUME, &CDlgQVEN::m_dAirVolume, nullptr},
        {IDC_WIDTH, nullptr, &CDlgQVEN::m_nDepth},
        {IDC_HEIGHT, nullptr, &CDlgQVEN::m_nHeight},
        {IDC_LENGTH, nullptr, &CDlgQVEN::m_nLength},
        {IDC_STEAM_PRESSURE, &CDlgQVEN::m_dPressure, nullptr},
        {IDC_STEAM_HOSE_LENGTH, nullptr, &CDlgQVEN::m_nSteamHoseLength},
        {IDC_STEAM_HOSE_LENGTH_80, nullptr, &CDlgQVEN::m_nSteamHoseLength80},
        {IDC_BENDS_NUMBER, nullptr, &CDlgQVEN::m_nBendsNumber},
        {IDC_STEAM_LOAD, &CDlgQVEN::m_dSteamLoad, nullptr},
        {IDC_HUMIDIFIER_DISTANCE, &CDlgQVEN::m_dHumidifierDistance, nullptr},
    };
    for (const Field& f : fields) {
        QLineEdit* e = Edit(f.id);
        if (!saveAndValidate) {
            // Loading: doubles as "%.15g", integers in decimal.
            e->setText(f.d ? FormatNumberField(this->*f.d) : QString::number(this->*f.i));
            continue;
        }
        bool ok;
        if (f.d) {
            double v = 0;
            // Saving: a field that parses is stored at once, so the fields before a failing one
            // keep their new values.
            ok = ParseNumberField(e->text(), v);
            if (ok) this->*f.d = v;
        } else {
            int v = 0;
            ok = ParseIntegerField(e->text(), v);
            if (ok) this->*f.i = v;
        }
        // The first bad field stops the exchange, and the fields after it are not read. Its
        // message, the focus and its selected text let the user correct it.
        if (!ok) {
            ShowMessage(f.d ? NumberRequiredMessage() : IntegerRequiredMessage());
            e->setFocus();
            e->selectAll();
            return false;
        }
    }
    return true;
}

void CDlgQVEN::OnInitDialog() {
    // The framework's initialisation: the defaults into the controls.
    UpdateData(false);
    // Initial selections; the two inlet kits start without one.
    for (QComboBox* box : {m_cbArrangement, m_cbValve, m_cbSiphon, m_cbInsulation, m_cbAssembly, m_cbInletKitShape,
                           m_cbInletKitType, m_cbMarket, m_cbMaterial, m_cbDrainKit, m_cbYFilter, m_cbSeismicKit,
                           m_cbSteamTrap, m_cbProducer, m_cbAirProving, m_cbConnection})
        box->setCurrentIndex(0);
    // Every box first gets entry 0, then these four differ: arrangement "QVD+QVF (Verticale)",
    // insulation "Si" after sorting, assembly "Con telaio e non assemblato", seismic kit "No". The
    // two inlet kit boxes are left out and keep no selection.
    m_cbArrangement->setCurrentIndex(1);
    m_cbInsulation->setCurrentIndex(1);
    m_cbAssembly->setCurrentIndex(2);
    m_cbSeismicKit->setCurrentIndex(2);

    // Attached at 7, 225, 577 x 208 dialog units, below the inputs. It starts with no rows and
    // gains one for each filled solution.
    m_wndGrid->SubclassDlgItem(QRect(DluX(7), DluY(225), DluX(577), DluY(208)));
    m_wndGrid->Initialize();
    m_wndGrid->SetRowCount(0);
    m_wndGrid->SetColCount(kQvenResultColumns);
    m_wndGrid->LockUpdate(true);
    // Column 1 gets width 150 and the row header column 0 width 30.
    m_wndGrid->SetColWidth(1, 1, 150);
    m_wndGrid->SetColWidth(0, 0, 30);
    // Column 78's caption is empty: the header shows nothing there.
    for (int c = 1; c <= kQvenResultColumns; ++c) m_wndGrid->SetValueRange(0, c, QvenResultCaption(c), CellKind::Text);
    m_wndGrid->LockUpdate(false);
    m_wndGrid->Redraw();

    // InletKitRule runs again inside ArrangementRule. With the initial arrangement 1 and shape 0
    // ("180°"), the inlet kit type ends cleared and disabled.
    InletKitRule();
    ArrangementRule();
}

void CDlgQVEN::OnSelchangeArrangement() { ArrangementRule(); }

void CDlgQVEN::ArrangementRule() {
    // Arrangement 0, "QV7 (Orizzontale)", fixes the shape at index 0, "180°", and locks it. Any
    // other arrangement frees the shape and keeps its selection.
    const int arrangement = CurSel(m_cbArrangement);
    if (arrangement == 0) {
        m_cbInletKitShape->setCurrentIndex(0);
        m_cbInletKitShape->setEnabled(false);
    } else {
        m_cbInletKitShape->setEnabled(true);
    }
    // The duct cover is checked for arrangements 0, 4 and 5 (QV7, QV7+QVD+QVD Zento, QV7+QVF) and
    // unchecked for the others, replacing whatever the user ticked.
    Check(IDC_DUCT_COVER)->setChecked(arrangement == 0 || arrangement == 4 || arrangement == 5);
    // The shape may have just changed, so the type rule runs next.
    InletKitRule();
}

void CDlgQVEN::OnSelchangeInletKit() { InletKitRule(); }

void CDlgQVEN::InletKitRule() {
    (void)UpdateData(true);
    // The edits have just been saved to the members; a field that does not parse shows its message
    // there.
    const int arrangement = CurSel(m_cbArrangement);
    const int shape = CurSel(m_cbInletKitShape);
    const int type = CurSel(m_cbInletKitType);
    // Three cases. Any shape other than index 0 ("180°") enables the type and, under arrangement
    // 0, keeps only index 3. "180°" with another arrangement clears and disables the type. "180°"
    // with arrangement 0 enables it and keeps only index 3.
    if (shape != 0) {
        m_cbInletKitType->setEnabled(true);
        if (arrangement == 0 && type != 3) m_cbInletKitType->setCurrentIndex(-1);
    } else if (arrangement != 0) {
        m_cbInletKitType->setCurrentIndex(-1);
        m_cbInletKitType->setEnabled(false);
    } else {
        m_cbInletKitType->setEnabled(true);
        if (type != 3) m_cbInletKitType->setCurrentIndex(-1);
    }
}

void CDlgQVEN::OnSelchangeMarket() {
    // Every market change resets the seismic kit to "No". The seismic kit and the air proving
    // switch are enabled only for "US" (index 1).
    m_cbSeismicKit->setCurrentIndex(2);
    const bool us = CurSel(m_cbMarket) == 1;
    m_cbSeismicKit->setEnabled(us);
    m_cbAirProving->setEnabled(us);
}

// Clearing the selection makes CollectValues send 0 for that kit.
void CDlgQVEN::OnNoKit1() { m_cbInletKit1->setCurrentIndex(-1); }
void CDlgQVEN::OnNoKit2() { m_cbInletKit2->setCurrentIndex(-1); }

CDlgQVEN::RequestValues CDlgQVEN::CollectValues() const {
    // Reads the members as the last UpdateData left them and the combos' current indexes. An empty
    // box gives -1, except the two kit boxes, whose index is shifted by one so that no selection
    // gives 0 and the first sorted entry gives 1.
    RequestValues v{};
    v.depth = m_nDepth;
    v.height = m_nHeight;
    v.length = m_nLength;
    v.pressure = m_dPressure;
    v.airvolume = m_dAirVolume;
    v.tubesorientation = CurSel(m_cbArrangement);
    v.valveposition = CurSel(m_cbValve);
    v.siphon = CurSel(m_cbSiphon);
    v.insulation = CurSel(m_cbInsulation);
    v.assemblytype = CurSel(m_cbAssembly);
    v.inletkitshape = CurSel(m_cbInletKitShape);
    v.inletkittype = CurSel(m_cbInletKitType);
    v.inletkittype1 = CurSel(m_cbInletKit1) + 1;
    v.inletkittype2 = CurSel(m_cbInletKit2) + 1;
    v.steamhoselength = m_nSteamHoseLength;
    v.bendsnumber = m_nBendsNumber;
    v.market = CurSel(m_cbMarket);
    v.intemperature = m_dInTemperature;
    v.inrelhumidity = m_dInRelHumidity;
    v.outtemperature = m_dOutTemperature;
    v.outrelhumidity = m_dOutRelHumidity;
    // The check boxes become bools here and 1 or 0 in the record.
    v.optimize = Check(IDC_OPTIMIZE)->isChecked();
    v.steamhoselength80 = m_nSteamHoseLength80;
    v.accessoriesmaterial = CurSel(m_cbMaterial);
    v.drainkit = CurSel(m_cbDrainKit);
    v.steamload = m_dSteamLoad;
    v.yfilter = CurSel(m_cbYFilter);
    v.ductcover = Check(IDC_DUCT_COVER)->isChecked();
    v.humidifierdistance = m_dHumidifierDistance;
    v.seismickit = CurSel(m_cbSeismicKit);
    v.steamtrap = CurSel(m_cbSteamTrap);
    v.draintemperingkit = Check(IDC_DRAIN_TEMPERING_KIT)->isChecked();
    v.humidifierproducer = CurSel(m_cbProducer);
    v.airprovingswitch = CurSel(m_cbAirProving);
    v.inletkittype3 = CurSel(m_cbConnection);
    return v;
}

QVENInput CDlgQVEN::BuildInput() const {
    const RequestValues v = CollectValues();
    // Value-initialized: every slot starts at 0.
    QVENInput in{};
    in[QVEN_DEPTH] = v.depth;
    in[QVEN_HEIGHT] = v.height;
    in[QVEN_LENGTH] = v.length;
    in[QVEN_PRESSURE] = v.pressure;
    in[QVEN_AIRVOLUME] = v.airvolume;
    in[QVEN_TUBESORIENTATION] = v.tubesorientation;
    in[QVEN_VALVEPOSITION] = v.valveposition;
    in[QVEN_SIPHON] = v.siphon;
    in[QVEN_INSULATION] = v.insulation;
    in[QVEN_ASSEMBLYTYPE] = v.assemblytype;
    in[QVEN_INLETKITSHAPE] = v.inletkitshape;
    in[QVEN_INLETKITTYPE] = v.inletkittype;
    in[QVEN_INLETKITTYPE1] = v.inletkittype1;
    in[QVEN_INLETKITTYPE2] = v.inletkittype2;
    in[QVEN_STEAMHOSELENGTH] = v.steamhoselength;
    in[QVEN_BENDSNUMBER] = v.bendsnumber;
    in[QVEN_MARKET] = v.market;
    in[QVEN_INTEMPERATURE] = v.intemperature;
    in[QVEN_INRELHUMIDITY] = v.inrelhumidity;
    in[QVEN_OUTTEMPERATURE] = v.outtemperature;
    in[QVEN_OUTRELHUMIDITY] = v.outrelhumidity;
    // Bools go in as 1 or 0, as do the duct cover and the drain tempering kit below.
    in[QVEN_OPTIMIZE] = v.optimize ? 1 : 0;
    in[QVEN_STEAMHOSELENGTH80] = v.steamhoselength80;
    in[QVEN_ACCESSORIESMATERIAL] = v.accessoriesmaterial;
    in[QVEN_DRAINKIT] = v.drainkit;
    in[QVEN_STEAMLOAD] = v.steamload;
    // 26 to 28 are not used; QVEN_LOG stays 0.
    in[QVEN_YFILTER] = v.yfilter;
    in[QVEN_DUCTCOVER] = v.ductcover ? 1 : 0;
    in[QVEN_HUMIDIFIERDISTANCE] = v.humidifierdistance;
    in[QVEN_SEISMICKIT] = v.seismickit;
    in[QVEN_STEAMTRAP] = v.steamtrap;
    in[QVEN_DRAINTEMPERINGKIT] = v.draintemperingkit ? 1 : 0;
    in[QVEN_HUMIDIFIERPRODUCER] = v.humidifierproducer;
    in[QVEN_AIRPROVINGSWITCH] = v.airprovingswitch;
    in[QVEN_INLETKITTYPE3] = v.inletkittype3;
    return in;
}

void CDlgQVEN::OnOK() {
    (void)UpdateData(true);
    // The record takes the members just saved from the edits and the current selections.
    const QVENInput input = BuildInput();
    // clQven takes the record's data as an array. A negative result is an error code; any other is
    // used as the number of solutions to fetch.
    const int n = QvenLibraryCalls().clQven(input.data());
    if (n < 0) {
        // The same "Errore N." text that ShowEngineError shows.
        ShowMessage(QString::asprintf("Errore N. %d", n));
        return;
    }
    ShowRecordSolutions(n);
}

void CDlgQVEN::ShowRecordSolutions(int n) {
    const DisplayOptions display{.shortAsInteger = true, .showEmpty = true};
    // The earlier lock state is restored at the end, so an outer lock stays in force.
    const bool wasLocked = m_wndGrid->LockUpdate(true);
    m_wndGrid->SetRowCount(0);
    VARIANT row[QUORVEL_ROW_RESULT_SIZE];
    // Every slot starts empty. After each index the row is cleared and zeroed again, which is why
    // slot 0 is rewritten on every pass.
    std::memset(row, 0, sizeof row);
    // The solution index travels as a 16-bit integer, so no index above
    // 32767 can be asked for.
    const int last = std::min(n, int(INT16_MAX) + 1);
    // Example: n = 4 with solution 1 not filled gives grid rows 1 to 3, for solutions 0, 2 and 3.
    for (int i = 0; i < last; ++i) {
        row[0].vt = VT_I2;
        row[0].iVal = int16_t(i);
        // Only a return of exactly 1 counts as a filled row.
        if (QvenLibraryCalls().getRisQven(row) == 1) {
            // Rows follow each other without gaps: a solution that the
            // library does not fill leaves no row behind.
            const int r = m_wndGrid->GetRowCount() + 1;
            m_wndGrid->SetRowCount(r);
            // Slot c - 1 goes to column c, the column whose caption is kCaptions[c - 1].
            for (int c = 1; c <= kQvenResultColumns; ++c) ShowResultValue(*m_wndGrid, r, c, row[c - 1], display);
        }
        // The texts of the row belong to the dialog.
        for (VARIANT& v : row) VariantClear(&v);
        std::memset(row, 0, sizeof row);
    }
    m_wndGrid->LockUpdate(wasLocked);
    // One redraw, after all the rows are in.
    m_wndGrid->Redraw();
}

}  // namespace brumora
