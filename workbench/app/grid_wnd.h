// A grid window over a grid parameter object: the operations that the
// workbench's form and dialogs call on a grid (take over a control, attach
// a parameter object, initialise, row and column counts and widths, cell
// values as text or number, locked updates and redraw), shown in a table
// view.  Row 0 and column 0 are the header row and column, as in the
// parameter object; data rows and columns start at 1.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <memory>

#include "workbench/app/display_rule.h"
#include "workbench/gridkit/grid_param.h"

namespace brumora {

class CGridDelegate;
class CGridModel;

class CGridWnd : public QTableView {
    Q_OBJECT
public:
    explicit CGridWnd(QWidget* parent = nullptr);
    ~CGridWnd() override;

    // Takes the place and size of a control of a form (in pixels).
    void SubclassDlgItem(const QRect& controlGeometry);

    // Uses param without owning it (mustDelete false) or takes it over.
    void SetParam(gridkit::CGXGridParam* param, bool mustDelete);
    gridkit::CGXGridParam* GetParam() const { return m_param; }

    // Ready to draw; without an attached object the grid creates and owns one.
    void Initialize();

    void SetRowCount(int rows);
    void SetColCount(int cols);
    int GetRowCount() const;
    int GetColCount() const;
    // Widths in pixels; column 0 is the header column.
    void SetColWidth(int firstCol, int lastCol, int width);
    int GetColWidth(int col) const;

    // Replaces the value of cell (row, col) and its kind; the rest of the
    // cell's style stays.
    void SetValueRange(int row, int col, const QString& text, CellKind kind = CellKind::Text);
    // The cell's value as text; empty for an empty cell.
    QString GetValueRowCol(int row, int col) const;
    // The kind of the cell's value.
    CellKind GetValueKind(int row, int col) const;

    // Stores what the user is typing into the current cell, and ends the
    // editing.
    void TransferCurrentCell();

    // Nothing is drawn while the grid is locked; returns the previous state.
    bool LockUpdate(bool lock = true);
    bool IsLockUpdate() const { return m_locked; }
    void Redraw();

signals:
    // The user changed the value of cell (row, col) by editing it (values
    // set through SetValueRange do not count).
    void cellEdited(int row, int col);

protected:
    // A header section whose caption is cut shows the whole caption as its
    // tool tip, as a cut cell does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySizes();

    std::unique_ptr<gridkit::CGXGridParam> m_owned;
    gridkit::CGXGridParam* m_param = nullptr;
    CGridModel* m_model = nullptr;
    CGridDelegate* m_delegate = nullptr;
    bool m_locked = false;
    bool m_pendingRedraw = false;
    bool m_applyingSizes = false;
    friend class CGridModel;
};

}  // namespace brumora
