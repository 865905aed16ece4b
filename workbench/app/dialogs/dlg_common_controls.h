// What the selection dialogs share: controls placed in dialog units and
// found by their control id, the data exchange between edit controls and
// members (numbers read and written in the C locale), combo selections, the
// captions of the reverse-osmosis set, and the parts of the chamber dialogs
// (rack, ultrasonic, steam humidifier) that are the same in each: shared
// control ids, edit rows, OK/"Annulla", the result grid and its set-up.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "quorvel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace brumora {

class CGridWnd;

// Ids of the dialogs' OK and "Annulla" buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Control ids that the chamber dialogs (rack, ultrasonic, steam humidifier)
// and the steam distributor dialog give the same controls: the air states,
// the chamber's B x H x L and the result grid.  Each dialog's header names
// its other ids in a namespace of its own that brings these in.
namespace chamber_ids {
enum : int {
    IDC_IN_TEMPERATURE = 1000,
    IDC_IN_RELHUMIDITY = 1001,
    IDC_OUT_TEMPERATURE = 1002,
    IDC_OUT_RELHUMIDITY = 1003,
    IDC_WIDTH = 1005,
    IDC_HEIGHT = 1006,
    IDC_LENGTH = 1007,
    IDC_RESULT_GRID = 1022,
};
}  // namespace chamber_ids

// The engine functions a dialog calls, the library's by default.
template <auto Compute, auto Fetch>
struct DialogEngine {
    decltype(Compute) compute = Compute;
    decltype(Fetch) fetch = Fetch;
};

// The air and chamber members of the ultrasonic and steam humidifier
// dialogs, with the defaults both start from.
struct ChamberInputs {
    double m_dInTemperature = 22.0;
    double m_dInRelHumidity = 20.0;
    double m_dOutTemperature = 23.35;
    double m_dOutRelHumidity = 75.0;
    double m_dLoad = 0;
    double m_dAirVolume = 5000;
    double m_dPressure = 0;
    int32_t m_nWidth = 700;
    int32_t m_nHeight = 800;
    int32_t m_nLength = 1000;
};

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

// The record's code of the selected entry: codes[selected], 0 when nothing
// (or an entry past the codes) is selected.
double SelectionCode(int selected, std::initializer_list<double> codes);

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

// Where a row of edit controls goes: its label, then each edit (40 dialog
// units wide) with its unit label 43 units to the right of the edit.
struct EditRowLayout {
    int labelX;
    int labelW;
    int fieldX;     // left of the first edit
    int fieldStep;  // from one edit to the next
    int unitW;
    int FieldX(int column) const { return fieldX + column * fieldStep; }
};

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
    // One row: a label, then edits with their unit labels in columns.
    void EditRow(const EditRowLayout& layout, int y, const char* label,
                 std::initializer_list<std::pair<int, const char*>> fields);
    // The default "OK" button, which calls onOk, and "Annulla", which
    // rejects the dialog; 50 x 14 dialog units each.
    template <class Dlg>
    void OkCancel(int okX, int okY, int cancelX, int cancelY, void (Dlg::*onOk)()) {
        QPushButton* ok = Button(IDOK, QStringLiteral("OK"), okX, okY, 50, 14, true);
        QPushButton* cancel = Button(IDCANCEL, QStringLiteral("Annulla"), cancelX, cancelY, 50, 14, false);
        QObject::connect(ok, &QPushButton::clicked, static_cast<Dlg*>(&m_dialog), onOk);
        QObject::connect(cancel, &QPushButton::clicked, &m_dialog, &QDialog::reject);
    }
    // The result grid control, hidden until the dialog attaches it.
    CGridWnd* ResultGrid(int x, int y, int w, int h, bool horizontalScrollBar);
    // A control's rectangle in pixels.
    static QRect Rect(int x, int y, int w, int h);

private:
    QDialog& m_dialog;
};

// The captions of a result grid, index 0 being the header cell's.
void AppendCaptions(std::vector<QString>& captions, std::initializer_list<const char*> texts);
// Caption i of the list; empty for 0 and past the end.
QString CaptionAt(const std::vector<QString>& captions, int i);

// Caption i (0 to 44) of the 45 values of a reverse-osmosis set, as every
// result grid shows them.
QString OsmosisCaption(int i);
constexpr int kOsmosisCaptions = 45;

// The 16-bit signed value that carries a solution index in slot 0.
void SetIndexSlot(VARIANT& slot, int index);

// "Errore N. %d" with the compute function's own (negative) result.
void ShowEngineError(int result);
// Shows the error of a negative result; true when it did.
bool ReportEngineError(int result);

// Attaches the result grid where the template placed it, with the given
// rows and columns; fill sets its captions while updates are locked, then
// the grid is shown redrawn.
void InitResultGrid(CGridWnd& grid, int rows, int cols, const std::function<void(CGridWnd&)>& fill);
// Row 0 of columns 1..cols: caption(col).
void SetColumnCaptions(CGridWnd& grid, int cols, QString (*caption)(int));

// Empties the grid's rows and shows each of the first n results that
// fetch fills as a new row: slot k in column k + 1, for the grid's columns,
// by the display rule.  The texts of every fetched row belong to the
// dialog and are released once the row is shown.
void ShowFetchedRows(CGridWnd& grid, int n, int (*fetch)(VARIANT* row));

}  // namespace brumora
