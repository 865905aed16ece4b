/*
 * Shows a gridkit parameter object as a Qt table view: CGridModel maps model cell (r, c) to grid
 * cell (r + 1, c + 1) and row and column 0 to the headers, CGridDelegate tracks the open editor
 * and shows cut text as a tool tip, and the event filter does the same for header captions. The
 * grid either owns its parameter object through m_owned or only points at one. Writes through
 * SetValueRange notify the model at once, or, while LockUpdate holds the grid, only mark a pending
 * redraw that Redraw turns into one change for all cells. Sizes go from the parameter object to
 * the headers in ApplySizes, and back when the user drags a column.
 */
#include "workbench/app/grid_wnd.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace brumora {
namespace {

// The length comes from the text's size, so embedded null units are kept.
QString ToQString(const gridkit::Text& t) { return QString::fromUtf16(t.data(), qsizetype(t.size())); }

gridkit::Text ToText(const QString& s) {
    return gridkit::Text(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// Letters count in base 26 with no zero digit: 28 gives (27 % 26) = 'B', then n = 27 / 26 = 1
// gives 'A', so "AB".
QString ColumnName(int col) {
    // 1 -> A, 26 -> Z, 27 -> AA, ...
    QString name;
    for (int n = col; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// Shows text whole as the tool tip of widget over rect when it is wider than
// room, the width the style draws it in, and hides any tool tip otherwise.
// True when the tool tip shows.
bool ShowToolTipIfCut(const QHelpEvent* event, const QString& text, const QFontMetrics& metrics, int room,
                      QWidget* widget, const QRect& rect) {
    // An empty or fitting text also hides a tip already shown, so one from another cell does not
    // linger.
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= room) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), text, widget, rect);
    return true;
}

}  // namespace

// The table model over the grid's parameter object: model cell (r, c) is
// grid cell (r + 1, c + 1).
class CGridModel : public QAbstractTableModel {
public:
    explicit CGridModel(CGridWnd* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: a valid parent has no rows, and with no parameter object the table is
        // empty.
        return parent.isValid() || !m_grid->m_param ? 0 : int(m_grid->m_param->GetRowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !m_grid->m_param ? 0 : int(m_grid->m_param->GetColCount());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !m_grid->m_param) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQString(m_grid->m_param->GetValue(uint32_t(index.row() + 1), uint32_t(index.column() + 1)));
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole || !m_grid->m_param) return false;
        const uint32_t row = uint32_t(index.row() + 1), col = uint32_t(index.column() + 1);
        const gridkit::Text typed = ToText(value.toString());
        // Compared before the write, so cellEdited fires only when the text really changes, while
        // dataChanged is sent either way.
        const bool changed = m_grid->m_param->GetValue(row, col) != typed;
        // Typed values are kept as text, exactly as typed.
        m_grid->m_param->SetValue(row, col, typed, gridkit::ValueKind::Text);
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        if (changed) emit m_grid->cellEdited(int(row), int(col));
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // A value written into the header row (or column) is shown there,
        // an empty one too; otherwise the kit's default: column letters and
        // row numbers.
        if (m_grid->m_param) {
            const bool vertical = orientation == Qt::Vertical;
            // The header of row section + 1 is grid cell (section + 1, 0); that of column section
            // + 1 is cell (0, section + 1).
            const gridkit::CGXStyle* style = vertical ? m_grid->m_param->GetCellStyle(uint32_t(section + 1), 0)
                                                      : m_grid->m_param->GetCellStyle(0, uint32_t(section + 1));
            if (style && style->Has(gridkit::style_bit::kValue)) return ToQString(style->value);
        }
        return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant(ColumnName(section + 1));
    }

    // A reset tells the view that counts and contents may all have changed, as after a new
    // parameter object or a new row or column count.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // Row 0 and column 0 are the headers: a write to (0, 3) refreshes horizontal section 2, a
    // write to (5, 0) vertical section 4, and one to (0, 0) neither.
    void CellChanged(int row, int col) {
        if (row == 0 && col >= 1) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        if (col == 0 && row >= 1) emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        if (row < 1 || col < 1) return;
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
    // Refreshes both headers and every cell with one signal each; used by Redraw after writes made
    // while locked.
    void AllChanged() {
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        if (rowCount() == 0 || columnCount() == 0) return;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    }

private:
    CGridWnd* m_grid;
};

// The cell editor of a grid; it knows the editor that is open.
class CGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Remembers the latest editor; destroyEditor forgets it only when it is that same editor,
        // and the QPointer clears itself if the editor is deleted another way.
        m_editor = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (m_editor == editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    QWidget* OpenEditor() const { return m_editor; }

    // A cell whose text does not fit shows the whole text as its tool tip;
    // a cell whose text fits shows none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (!event || event->type() != QEvent::ToolTip || !view || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // When the text fits, the event is ignored and false returned, so no tool tip shows.
        if (ShowToolTipIfCut(event, opt.text, opt.fontMetrics, TextRoom(opt, view), view->viewport(), opt.rect))
            return true;
        event->ignore();
        return false;
    }

private:
    // The width the style draws the cell's text in: the cell's text area, as
    // far as the grid's window shows it, less the margins.
    static int TextRoom(const QStyleOptionViewItem& opt, const QAbstractItemView* view) {
        const QStyle* style = view->style();
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).intersected(view->viewport()->rect());
        // One side's margin is the focus frame margin plus one pixel; the room loses it on both
        // sides.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        return textRect.width() - 2 * margin;
    }

    mutable QPointer<QWidget> m_editor;
};

CGridWnd::CGridWnd(QWidget* parent)
    : QTableView(parent), m_model(new CGridModel(this)), m_delegate(new CGridDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // The filters let tool tip events over the headers reach eventFilter.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // Column widths follow the parameter object when the user drags them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        // m_applyingSizes keeps widths set by ApplySizes itself from being written back; section s
        // is grid column s + 1.
        if (m_param && !m_applyingSizes) m_param->SetColWidthPixels(uint32_t(section + 1), newSize);
    });
}

bool CGridWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::eventFilter(watched, event);
    QHeaderView* header = nullptr;
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()})
        if (watched == h->viewport()) header = h;
    if (!header) return QTableView::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // A point past the last section gives -1 and so an empty caption, which hides the tip.
    const int section = header->logicalIndexAt(help->pos());
    const QString caption =
        section < 0 ? QString() : model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
    // The room the style draws the caption in: the section as far as the
    // header shows it, less the header's margins.
    const bool horizontal = header->orientation() == Qt::Horizontal;
    const QRect sectionRect =
        horizontal ? QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height())
                   : QRect(0, header->sectionViewportPosition(section), header->width(), header->sectionSize(section));
    const QRect shown = sectionRect.intersected(header->viewport()->rect());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    ShowToolTipIfCut(help, caption, header->fontMetrics(), shown.width() - 2 * margin, header->viewport(), shown);
    // Tool tip events of the headers are always consumed here.
    return true;
}

CGridWnd::~CGridWnd() {
    // The view goes before the object it shows.
    setModel(nullptr);
}

void CGridWnd::SubclassDlgItem(const QRect& controlGeometry) {
    setGeometry(controlGeometry);
    show();
}

void CGridWnd::SetParam(gridkit::CGXGridParam* param, bool mustDelete) {
    // The same pointer again changes no object: it only gives up ownership of it when mustDelete
    // is false, leaving the caller to delete it.
    if (param == m_param) {
        if (!mustDelete && m_owned.get() == param) (void)m_owned.release();
        return;
    }
    // The old owned object is held until the model has been reset below.
    std::unique_ptr<gridkit::CGXGridParam> previous = std::move(m_owned);
    m_param = param;
    if (mustDelete) m_owned.reset(param);
    m_model->Reset();
    // previous (owned by this grid only) is deleted here, after the model no
    // longer shows it.
}

// Without a parameter object set, the grid makes and owns one.
void CGridWnd::Initialize() {
    if (!m_param) {
        m_owned = std::make_unique<gridkit::CGXGridParam>();
        m_param = m_owned.get();
    }
    m_param->InitGridObjects();
    m_model->Reset();
    ApplySizes();
}

void CGridWnd::ApplySizes() {
    if (!m_param) return;
    m_applyingSizes = true;
    // Row 1's height is the default for all rows; column 0's width sizes the row header and row
    // 0's height the column header; sizes are clamped to at least 1 or 0.
    verticalHeader()->setDefaultSectionSize(std::max(1, m_param->GetRowHeightPixels(1)));
    verticalHeader()->setFixedWidth(std::max(0, m_param->GetColWidthPixels(0)));
    horizontalHeader()->setFixedHeight(std::max(0, m_param->GetRowHeightPixels(0)));
    const int cols = GetColCount();
    for (int c = 1; c <= cols; ++c) setColumnWidth(c - 1, std::max(0, m_param->GetColWidthPixels(uint32_t(c))));
    m_applyingSizes = false;
}

void CGridWnd::SetRowCount(int rows) {
    if (!m_param) return;
    // A negative count is taken as 0.
    m_param->SetRowCount(uint32_t(std::max(0, rows)));
    m_model->Reset();
    ApplySizes();
}

void CGridWnd::SetColCount(int cols) {
    if (!m_param) return;
    m_param->SetColCount(uint32_t(std::max(0, cols)));
    m_model->Reset();
    ApplySizes();
}

int CGridWnd::GetRowCount() const { return m_param ? int(m_param->GetRowCount()) : 0; }
int CGridWnd::GetColCount() const { return m_param ? int(m_param->GetColCount()) : 0; }

void CGridWnd::SetColWidth(int firstCol, int lastCol, int width) {
    if (!m_param) return;
    // A first column below 0 starts at 0; column 0 is the row header width, applied by ApplySizes.
    for (int c = std::max(0, firstCol); c <= lastCol; ++c) m_param->SetColWidthPixels(uint32_t(c), width);
    ApplySizes();
}

int CGridWnd::GetColWidth(int col) const { return m_param ? m_param->GetColWidthPixels(uint32_t(col)) : 0; }

void CGridWnd::SetValueRange(int row, int col, const QString& text, CellKind kind) {
    if (!m_param || row < 0 || col < 0) return;
    m_param->SetValue(uint32_t(row), uint32_t(col), ToText(text),
                      kind == CellKind::Number ? gridkit::ValueKind::Number : gridkit::ValueKind::Text);
    // While locked, only a redraw is marked; Redraw refreshes everything once.
    if (m_locked) m_pendingRedraw = true;
    else m_model->CellChanged(row, col);
}

QString CGridWnd::GetValueRowCol(int row, int col) const {
    if (!m_param || row < 0 || col < 0) return {};
    return ToQString(m_param->GetValue(uint32_t(row), uint32_t(col)));
}

CellKind CGridWnd::GetValueKind(int row, int col) const {
    if (!m_param || row < 0 || col < 0) return CellKind::Text;
    const gridkit::CGXStyle* style = m_param->GetCellStyle(uint32_t(row), uint32_t(col));
    // A cell with no style reads as Text.
    return style && style->IsNumber() ? CellKind::Number : CellKind::Text;
}

void CGridWnd::TransferCurrentCell() {
    QWidget* editor = m_delegate->OpenEditor();
    // Acts only while an editor is open; committing writes the typed text through setData, which
    // may emit cellEdited.
    if (!editor || state() != QAbstractItemView::EditingState) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool CGridWnd::LockUpdate(bool lock) {
    const bool previous = m_locked;
    m_locked = lock;
    // The previous state is returned so that a caller can restore it and nested locks keep
    // working.
    viewport()->setUpdatesEnabled(!lock);
    return previous;
}

void CGridWnd::Redraw() {
    if (m_pendingRedraw) {
        m_pendingRedraw = false;
        m_model->AllChanged();
    }
    viewport()->update();
}

}  // namespace brumora
