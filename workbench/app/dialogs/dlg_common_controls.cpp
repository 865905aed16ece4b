/*
 * Gives the selection dialogs their shared plumbing. CDialogTemplate creates controls at positions
 * in dialog units and names each "ctl<id>", so DlgItem and the data exchange can find them again
 * by id. ExchangeFields fills each bound edit from its member with FormatDouble or
 * QString::number, and reads it back with the strict ParseDouble or ParseInteger, stopping at the
 * first bad field. The template places the result grid hidden, InitResultGrid attaches and
 * captions it, and ShowFetchedRows refills it by asking the fetch function for each solution index
 * in turn and appending a row for each one it fills.
 */
#include "workbench/app/dialogs/dlg_common_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/c_locale.h"
#include "workbench/app/dialog_units.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/form_captions.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/message_box.h"

namespace brumora {

// Shown by ExchangeFields when a double field fails ParseDouble; the integer message goes with
// every ParseInteger failure, out-of-range values included.
QString NumberRequiredMessage() { return QStringLiteral("Immettere un numero."); }
QString IntegerRequiredMessage() { return QStringLiteral("Immettere un numero intero."); }

namespace {

// Only space and tab count as blanks; a newline or other white space stays in the text and makes
// both parsers refuse it.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field's text without the blanks around it, as 8-bit characters; a
// character outside Latin-1 can be part of no number.
std::optional<std::string> Trimmed(const QString& text) {
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        // Any character above 0x7F makes the whole text unreadable, so the scans below only ever
        // see ASCII bytes.
        if (ch.unicode() > 0x7F) return std::nullopt;
        s.push_back(char(ch.unicode()));
    }
    // Strips blanks from both ends; an all-blank text becomes an empty string, which both parsers
    // refuse.
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::optional<double> ParseDouble(const QString& text) {
    const auto s = Trimmed(text);
    if (!s) return std::nullopt;
    const char* p = s->c_str();
    const char* const end = p + s->size();
    // Grammar: optional sign, digits, optional '.' with digits, optional exponent. The count
    // covers digits on both sides of the point, so "5." and ".5" pass but "." alone does not.
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int digits = 0;
    while (p < end && IsDigit(*p)) ++p, ++digits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return std::nullopt;
    // An exponent needs at least one digit: "2e" and "2e+" are refused, "2e3" passes.
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        int expDigits = 0;
        while (p < end && IsDigit(*p)) ++p, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over refuses the whole text: "1,5" stops at the comma, "0x10" at the x. Trace:
    // " -1.5e3 " trims to "-1.5e3", scans to the end and converts to -1500.
    if (p != end) return std::nullopt;
    // Converted in the C locale: '.' is the decimal point whatever the
    // user's settings.
    const double d = platform::StrtodC(s->c_str(), nullptr);
    // A text that passes the scan can still overflow: "1e400" converts to infinity and is refused
    // here.
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int64_t> ParseInteger(const QString& text, int64_t lo, int64_t hi) {
    const auto s = Trimmed(text);
    // Empty text, all-blank text or text with a character above 0x7F is not an integer.
    if (!s || s->empty()) return std::nullopt;
    const char* first = s->c_str();
    const char* const last = first + s->size();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    // A bare "+" or "-" is refused before conversion.
    if (first == last || (*first == '-' && first + 1 == last)) return std::nullopt;
    int64_t value = 0;
    const auto res = std::from_chars(first, last, value, 10);
    // from_chars reports an overflow of int64_t as an error. A stop before the end, as at the '.'
    // of "3.5", also refuses the text.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    // ExchangeFields passes the member type's limits, so "40000" fails for an int16_t member even
    // though it is a valid int64_t.
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

QString FormatDouble(double value) {
    char buf[64];
    // General format with 15 significant digits: 23.35 gives "23.35" and 1e20 gives "1e+20".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return QString::fromLatin1(buf, res.ptr - buf);
}

double SelectionCode(int selected, std::initializer_list<double> codes) {
    // Example: selected 2 with codes {1, 2, 4} gives 4; -1 (no selection) or 3 gives 0.
    if (selected < 0 || std::size_t(selected) >= codes.size()) return 0;
    return codes.begin()[selected];
}

int SelectedIndex(const QComboBox& combo) {
    const int index = combo.currentIndex();
    if (index < 0) return -1;
    // An editable box keeps its last index while the user types over the text. A text that no
    // longer matches the item at that index therefore counts as no selection.
    if (combo.isEditable() && combo.currentText() != combo.itemText(index)) return -1;
    return index;
}

// findChild searches all descendants for the object name the template gave, "ctl1005" for id 1005.
// Controls named any other way are not found.
QWidget* DlgItem(const QWidget& dialog, int id) { return dialog.findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); }

bool IsDlgButtonChecked(const QWidget& dialog, int id) {
    const auto* box = DlgItemAs<QCheckBox>(dialog, id);
    return box && box->isChecked();
}

bool ExchangeFields(QDialog& dialog, std::span<const DataField> fields, bool save) {
    for (const DataField& field : fields) {
        auto* edit = DlgItemAs<QLineEdit>(dialog, field.id);
        // Ids that have no edit control in this dialog are skipped, both when loading and when
        // saving.
        if (!edit) continue;
        if (!save) {
            std::visit(
                [edit](auto* member) {
                    // Loading: double members through FormatDouble, integer members through
                    // QString::number.
                    if constexpr (std::is_same_v<decltype(member), double*>) edit->setText(FormatDouble(*member));
                    else edit->setText(QString::number(*member));
                },
                field.member);
            continue;
        }
        bool ok = true;
        QString message;
        std::visit(
            [&](auto* member) {
                using T = std::remove_pointer_t<decltype(member)>;
                if constexpr (std::is_same_v<T, double>) {
                    if (const auto d = ParseDouble(edit->text())) *member = *d;
                    else ok = false, message = NumberRequiredMessage();
                } else {
                    // The bounds come from the member's own type, int32_t or int16_t, so the value
                    // fits before the narrowing cast.
                    if (const auto i =
                            ParseInteger(edit->text(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
                        *member = T(*i);
                    else ok = false, message = IntegerRequiredMessage();
                }
            },
            field.member);
        if (!ok) {
            ShowMessage(message);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

CDialogTemplate::CDialogTemplate(QDialog& dialog, int widthDlu, int heightDlu, const QString& caption)
    : m_dialog(dialog) {
    dialog.setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    dialog.setFixedSize(DluX(widthDlu), DluY(heightDlu));
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    // A modal frame with caption and system menu: no sizing, no help button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
}

QRect CDialogTemplate::Rect(int x, int y, int w, int h) { return {DluX(x), DluY(y), DluX(w), DluY(h)}; }

QLabel* CDialogTemplate::Label(const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, &m_dialog);
    label->setGeometry(Rect(x, y, w, h));
    return label;
}

QLineEdit* CDialogTemplate::Edit(int id, int x, int y, int w, int h) {
    auto* edit = new QLineEdit(&m_dialog);
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    edit->setGeometry(Rect(x, y, w, h));
    return edit;
}

QComboBox* CDialogTemplate::Combo(int id, std::initializer_list<const char*> entries, int x, int y, int w, int h) {
    auto* combo = new QComboBox(&m_dialog);
    combo->setObjectName(QStringLiteral("ctl%1").arg(id));
    combo->setEditable(true);
    // NoInsert keeps typed text out of the list, so the entries and their indexes stay the ones
    // given.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* entry : entries) combo->addItem(QString::fromUtf8(entry));
    // The list comes with no selection; the dialog selects its entry.
    combo->setCurrentIndex(-1);
    combo->setGeometry(Rect(x, y, w, h));
    return combo;
}

QCheckBox* CDialogTemplate::Check(int id, const QString& text, int x, int y, int w, int h, bool textLeft) {
    auto* box = new QCheckBox(text, &m_dialog);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    // The right-to-left layout puts the text to the left of the box.
    if (textLeft) box->setLayoutDirection(Qt::RightToLeft);
    box->setGeometry(Rect(x, y, w, h));
    return box;
}

QPushButton* CDialogTemplate::Button(int id, const QString& text, int x, int y, int w, int h, bool isDefault) {
    auto* button = new QPushButton(text, &m_dialog);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    button->setGeometry(Rect(x, y, w, h));
    // No button becomes the default just by getting the focus; only the one built with isDefault
    // answers Enter.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QGroupBox* CDialogTemplate::Group(const QString& text, int x, int y, int w, int h) {
    auto* group = new QGroupBox(text, &m_dialog);
    group->setGeometry(Rect(x, y, w, h));
    // The box is lowered behind its sibling controls, so its frame does not cover the controls
    // created before it.
    group->lower();
    return group;
}

void CDialogTemplate::EditRow(const EditRowLayout& layout, int y, const char* label,
                              std::initializer_list<std::pair<int, const char*>> fields) {
    // The label sits 2 units below the 12-unit edit so its text lines up. Example: with fieldX 100
    // and fieldStep 80, the second edit starts at 180 and its unit label at 223.
    Label(QString::fromUtf8(label), layout.labelX, y + 2, layout.labelW);
    int column = 0;
    for (const auto& [id, unit] : fields) {
        Edit(id, layout.FieldX(column), y, 40);
        Label(QString::fromUtf8(unit), layout.FieldX(column) + 43, y + 2, layout.unitW);
        ++column;
    }
}

CGridWnd* CDialogTemplate::ResultGrid(int x, int y, int w, int h, bool horizontalScrollBar) {
    auto* grid = new CGridWnd(&m_dialog);
    // Named with the shared IDC_RESULT_GRID id, so DlgItem finds it like any other control.
    grid->setObjectName(QStringLiteral("ctl%1").arg(chamber_ids::IDC_RESULT_GRID));
    if (horizontalScrollBar) grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->hide();
    grid->setGeometry(Rect(x, y, w, h));
    return grid;
}

void AppendCaptions(std::vector<QString>& captions, std::initializer_list<const char*> texts) {
    for (const char* text : texts) captions.push_back(QString::fromUtf8(text));
}

QString CaptionAt(const std::vector<QString>& captions, int i) {
    // Index 0 is the header cell's caption and is never returned. With 4 captions, 1 to 3 give
    // text and 4 gives an empty string.
    if (i < 1 || i >= int(captions.size())) return {};
    return captions[std::size_t(i)];
}

QString OsmosisCaption(int i) {
    // The same 45 captions as the form's result rows 301 to 345.
    return ResultCaption(301 + i);
}

void SetIndexSlot(VARIANT& slot, int index) {
    VariantInit(&slot);
    // The whole 8-byte value is zeroed before the 16-bit index is written, so no stale bytes
    // remain past iVal.
    slot.llVal = 0;
    slot.vt = VT_I2;
    slot.iVal = int16_t(index);
}

void ShowEngineError(int result) { ShowMessage(QString::asprintf("Errore N. %d", result)); }

bool ReportEngineError(int result) {
    // Zero and positive results are not errors; only a negative one is shown.
    if (result >= 0) return false;
    ShowEngineError(result);
    return true;
}

void InitResultGrid(CGridWnd& grid, int rows, int cols, const std::function<void(CGridWnd&)>& fill) {
    // The grid is attached at the template's geometry and sized before the locked fill, so fill
    // can write row 0 of columns 1..cols. The single Redraw comes after the lock is released.
    grid.SubclassDlgItem(grid.geometry());
    grid.Initialize();
    grid.SetRowCount(rows);
    grid.SetColCount(cols);
    grid.LockUpdate(true);
    fill(grid);
    grid.LockUpdate(false);
    grid.Redraw();
}

void SetColumnCaptions(CGridWnd& grid, int cols, QString (*caption)(int)) {
    for (int col = 1; col <= cols; ++col) grid.SetValueRange(0, col, caption(col));
}

void ShowFetchedRows(CGridWnd& grid, int n, int (*fetch)(VARIANT* row)) {
    // LockUpdate returns the earlier lock state, which is restored at the end so a caller's own
    // lock survives.
    const bool wasLocked = grid.LockUpdate(true);
    grid.SetRowCount(0);
    // Never more columns than a fetched row has slots, nor more than the grid has.
    const int shown = std::min(grid.GetColCount(), int(QUORVEL_ROW_RESULT_SIZE));
    // Slot 0 carries the index as a 16-bit integer: no further index can
    // be asked for.
    const int count = std::min(n, int(std::numeric_limits<int16_t>::max()) + 1);
    // Example: for n = 3 where fetch fills solutions 0 and 2, the grid gets rows 1 and 2, with no
    // gap for solution 1.
    for (int s = 0; s < count; ++s) {
        VARIANT row[QUORVEL_ROW_RESULT_SIZE];
        // Each index starts from a zeroed row, so any slot that fetch leaves alone is empty.
        std::memset(row, 0, sizeof row);
        SetIndexSlot(row[0], s);
        if (fetch(row) != 0) {
            const int r = grid.GetRowCount() + 1;
            grid.SetRowCount(r);
            for (int k = 0; k < shown; ++k) ShowResultValue(grid, r, k + 1, row[k]);
        }
        // Every slot is cleared after each index, whether or not fetch filled the row.
        for (VARIANT& v : row) VariantClear(&v);
    }
    grid.LockUpdate(wasLocked);
    grid.Redraw();
}

}  // namespace brumora
