// What the selection dialogs share: controls placed in dialog units and
// found by their control id, the data exchange between edit controls and
// members (numbers read and written in the C locale), combo selections, and
// the captions of the reverse-osmosis set.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <variant>

#include "quorvel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumora {

// Ids of the dialogs' OK and "Annulla" buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Messages of the data exchange for a field that is not a valid number.
QString NumberRequiredMessage();   // double fields
QString IntegerRequiredMessage();  // integer fields

// A whole field's text as a decimal number, '.' as the decimal point,
// whatever the user's locale: blanks around the number are allowed, nothing
// else.  Texts such as "inf", "nan", hexadecimal or out-of-range values are
// not numbers.
std::optional<double> ParseDouble(const QString& text);
// A whole field's text as a decimal integer within [lo, hi].
std::optional<int64_t> ParseInteger(const QString& text, int64_t lo, int64_t hi);
// How a member shows in its edit control: up to 15 significant digits, '.'
// as the decimal point.
QString FormatDouble(double value);

// The selected entry of a combo box, -1 when none is selected (also when the
// user typed a text of his own into its edit field).
int SelectedIndex(const QComboBox& combo);

// The control of a dialog with the given control id.
QWidget* DlgItem(const QWidget& dialog, int id);
template <class T>
T* DlgItemAs(const QWidget& dialog, int id) {
    return qobject_cast<T*>(DlgItem(dialog, id));
}
// The checked state of a check box control (false when there is none).
bool IsDlgButtonChecked(const QWidget& dialog, int id);

// One edit control bound to a member of the dialog.
struct DataField {
    int id;
    std::variant<double*, int32_t*, int16_t*> member;
};

// Exchanges the fields in the order given.  Saving stops at the first
// field that is not a valid number: the framework's box names the problem,
// the field gets the focus, and it and the fields after it keep their
// previous member values.  Returns false then.
bool ExchangeFields(QDialog& dialog, std::span<const DataField> fields, bool save);

// Builds the controls of a dialog from its template: positions and sizes
// in dialog units, control ids as object names ("ctl<id>").
class CDialogTemplate {
public:
    CDialogTemplate(QDialog& dialog, int widthDlu, int heightDlu, const QString& caption);

    QLabel* Label(const QString& text, int x, int y, int w, int h = 8);
    QLineEdit* Edit(int id, int x, int y, int w, int h = 12);
    // A drop-down combo box with an edit field, its list in this order.
    QComboBox* Combo(int id, std::initializer_list<const char*> entries, int x, int y, int w, int h = 12);
    QCheckBox* Check(int id, const QString& text, int x, int y, int w, int h = 10, bool textLeft = false);
    QPushButton* Button(int id, const QString& text, int x, int y, int w, int h, bool isDefault);
    QGroupBox* Group(const QString& text, int x, int y, int w, int h);
    // A control's rectangle in pixels.
    static QRect Rect(int x, int y, int w, int h);

private:
    QDialog& m_dialog;
};

// Caption i (0 to 44) of the 45 values of a reverse-osmosis set, as every
// result grid shows them.
QString OsmosisCaption(int i);
constexpr int kOsmosisCaptions = 45;

// The 16-bit signed value that carries a solution index in slot 0.
void SetIndexSlot(VARIANT& slot, int index);

// "Errore N. %d" with the compute function's own (negative) result.
void ShowEngineError(int result);

class CGridWnd;

// Empties the grid's rows and shows each of the first n results that
// fetch fills as a new row: slot k in column k + 1, for the grid's columns,
// by the display rule.  The texts of every fetched row belong to the
// dialog and are released once the row is shown.
void ShowFetchedRows(CGridWnd& grid, int n, int (*fetch)(VARIANT* row));

}  // namespace brumora
