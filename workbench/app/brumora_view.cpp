#include "workbench/app/brumora_view.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "workbench/app/brumora_doc.h"
#include "workbench/app/dialog_units.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/form_captions.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/message_box.h"

namespace brumora {

QSize FormSize() { return {DluX(635), DluY(381)}; }
QRect ResultControlRect() { return {DluX(27), DluY(7), DluX(294), DluY(367)}; }
QRect InputControlRect() { return {DluX(346), DluY(7), DluX(282), DluY(367)}; }

namespace {

// An error number read from a double slot: truncated toward zero and held at
// the int range; NaN reads as QUORVEL_ERR_EXCEPTION.
int ErrorNumberOf(double d) {
    if (std::isnan(d)) return QUORVEL_ERR_EXCEPTION;
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return int(d);
}

double RawDouble(const VARIANT& v) {
    double d;
    std::memcpy(&d, &v.llVal, sizeof d);
    return d;
}

}  // namespace

int JobErrorNumber(const VARIANT* results) {
    const VARIANT& error = results[JOBHUM_RIS_ERRORNUMBER];
    if (error.vt == VT_R8) return ErrorNumberOf(error.dblVal);
    if (error.vt == VT_I2) return error.iVal;
    // Slot 25 was never written: the job was stopped by an exception (slot 24
    // holds the frame code) or before it started (slot 24 holds the status).
    const int code = ErrorNumberOf(RawDouble(results[JOBHUM_RIS_STATUS]));
    return code != 0 ? code : QUORVEL_ERR_EXCEPTION;
}

CBrumoraView::CBrumoraView(CBrumoraDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
    setObjectName(QStringLiteral("CBrumoraView"));
}

CBrumoraView::~CBrumoraView() {
    if (m_pDocument && m_pDocument->m_pGridWnd == m_wndInputGrid) m_pDocument->m_pGridWnd = nullptr;
    // The input grid only shows the document's object.
    if (m_wndInputGrid) m_wndInputGrid->SetParam(nullptr, false);
}

QSize CBrumoraView::sizeHint() const { return DefaultSize(); }

QSize CBrumoraView::DefaultSize() const {
    const QSize form = FormSize();
    if (!m_wndInputGrid) return form;
    const CGridWnd& grid = *m_wndInputGrid;
    // Room the input grid needs besides its two columns: its frame, the
    // header column and the vertical scroll bar (always shown).
    const int chrome = 2 * grid.frameWidth() + std::max(0, grid.GetColWidth(0)) +
                       grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.verticalScrollBar());
    const int value = std::max(0, grid.GetColWidth(2));
    // The layout gives column 1 trunc(2w / 3) of a grid w wide, leaving
    // ceil(w / 3): the smallest w that leaves chrome + value.
    const int w = std::max(0, 3 * (chrome + value) - 2);
    // The layout's w is half the width less 10.
    return {std::max(form.width(), 2 * (w + 10)), form.height()};
}

void CBrumoraView::OnInitialUpdate() {
    if (!m_bInitialized) {
        m_wndResultGrid = new CGridWnd(this);
        m_wndResultGrid->setObjectName(QStringLiteral("grid1000"));
        m_wndResultGrid->SubclassDlgItem(ResultControlRect());
        m_wndResultGrid->Initialize();
        m_wndResultGrid->SetRowCount(kResultRows);
        m_wndResultGrid->SetColCount(2);
        m_wndResultGrid->LockUpdate(true);
        m_wndResultGrid->SetColWidth(1, 1, 150);
        m_wndResultGrid->SetColWidth(2, 2, 200);
        m_wndResultGrid->SetColWidth(0, 0, 30);
        for (int r = 1; r <= kResultRows; ++r) {
            const QString caption = ResultCaption(r);
            if (!caption.isEmpty()) m_wndResultGrid->SetValueRange(r, 1, caption, CellKind::Text);
        }
        m_wndResultGrid->LockUpdate(false);
        m_wndResultGrid->Redraw();

        m_wndInputGrid = new CGridWnd(this);
        m_wndInputGrid->setObjectName(QStringLiteral("grid1001"));
        m_wndInputGrid->SubclassDlgItem(InputControlRect());
        if (!m_pDocument->m_pParam) m_pDocument->m_pParam = std::make_unique<gridkit::CGXGridParam>();
        m_wndInputGrid->SetParam(m_pDocument->m_pParam.get(), false);
        // What the user types is the document's: it is then modified.
        connect(m_wndInputGrid, &CGridWnd::cellEdited, this, [this] { m_pDocument->SetModifiedFlag(); });
        m_wndInputGrid->Initialize();
        m_wndInputGrid->SetRowCount(kInputRows);
        m_wndInputGrid->SetColCount(2);
        m_wndInputGrid->LockUpdate(true);
        m_wndInputGrid->SetColWidth(0, 0, 20);
        for (int r = 1; r <= kInputRows; ++r) {
            const QString caption = InputCaption(r);
            if (!caption.isEmpty()) m_wndInputGrid->SetValueRange(r, 1, caption, CellKind::Text);
        }
        m_wndInputGrid->LockUpdate(false);
        m_wndInputGrid->Redraw();

        ResizeParentToFit();
        m_bInitialized = true;
    }
    m_pDocument->m_pGridWnd = m_wndInputGrid;
    ResizeParentToFit();
}

void CBrumoraView::RestoreInputGrid() {
    if (!m_bInitialized) return;
    CGridWnd& grid = *m_wndInputGrid;
    const bool wasLocked = grid.LockUpdate(true);
    if (grid.GetRowCount() != kInputRows) grid.SetRowCount(kInputRows);
    if (grid.GetColCount() != 2) grid.SetColCount(2);
    grid.SetColWidth(0, 0, 20);
    // The value column gets the width that a new form gives it.
    const int valueWidth = gridkit::CGXGridParam().GetColWidthPixels(2);
    if (grid.GetColWidth(2) != valueWidth) grid.SetColWidth(2, 2, valueWidth);
    for (int r = 1; r <= kInputRows; ++r) {
        const QString caption = InputCaption(r);
        if (!caption.isEmpty() && grid.GetValueRowCol(r, 1) != caption)
            grid.SetValueRange(r, 1, caption, CellKind::Text);
    }
    grid.LockUpdate(wasLocked);
    grid.Redraw();
    // The window gets the width it starts with, which shows both columns.
    ResizeParentToFit(true);
    // Column 1 follows the window again.
    if (isVisible()) OnSize(width(), height());
}

void CBrumoraView::ResizeParentToFit(bool startWidth) {
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (!frame || static_cast<QWidget*>(frame) == this) return;
    if (frame->layout()) frame->layout()->activate();
    const QSize want = frame->size() - size() + DefaultSize();
    const QSize now = frame->size();
    QSize target(std::min(now.width(), want.width()), std::min(now.height(), want.height()));
    // The width the window starts with: the form's, as far as the screen
    // allows (the frame starts as large as the screen's available area).
    // A maximised or full-screen window keeps its size.
    if (startWidth && !(frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
        target.setWidth(screen ? std::min(want.width(), screen->availableGeometry().width()) : want.width());
    }
    if (target != now) frame->resize(target);
}

JobHumInput CBrumoraView::ReadInputs() const {
    JobHumInput input{};
    for (int r = 1; r <= kInputRows; ++r)
        input[std::size_t(r - 1)] = m_wndInputGrid ? ReadNumber(m_wndInputGrid->GetValueRowCol(r, 2)) : 0.0;
    return input;
}

void CBrumoraView::OnCompute() {
    if (!m_bInitialized) return;
    m_wndInputGrid->TransferCurrentCell();
    const JobHumInput input = ReadInputs();
    VARIANT results[QUORVEL_JOBHUM_RESULT_SIZE];
    std::memset(results, 0, sizeof results);
    for (VARIANT& v : results) VariantInit(&v);
    const int ok = StartJobHum(input.data(), results, nullptr);
    ShowJobOutcome(ok != 0, results);
}

void CBrumoraView::ShowJobOutcome(bool ok, VARIANT* results) {
    if (ok) ShowResults(results);
    else ShowMessage(QString::asprintf("Errore N. %d", JobErrorNumber(results)));
    // The texts of the result sheet belong to the view.
    for (int k = 0; k < QUORVEL_JOBHUM_RESULT_SIZE; ++k) VariantClear(&results[k]);
}

void CBrumoraView::ShowResults(const VARIANT* results) {
    if (!m_wndResultGrid) return;
    const bool wasLocked = m_wndResultGrid->LockUpdate(true);
    for (int k = 0; k < QUORVEL_JOBHUM_RESULT_SIZE; ++k) ShowResultValue(*m_wndResultGrid, k + 1, 2, results[k]);
    m_wndResultGrid->LockUpdate(wasLocked);
    m_wndResultGrid->Redraw();
}

void CBrumoraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void CBrumoraView::OnSize(int cx, int cy) {
    if (!m_wndInputGrid || !m_wndResultGrid) return;
    const int top = m_wndInputGrid->geometry().top();
    const int h = cy - top - 13;
    const int half = cx / 2;
    const int w = half - 10;
    m_wndInputGrid->setGeometry(5, 0, std::max(0, w), std::max(0, h));
    m_wndInputGrid->SetColWidth(1, 1, int(2.0 * w / 3.0));
    m_wndResultGrid->setGeometry(half + 5, 0, std::max(0, w), std::max(0, h));
    m_wndResultGrid->SetColWidth(1, 1, int(2.0 * w / 5.0));
}

void CBrumoraView::PrintPages(QPrinter& printer) {
    // The form prints nothing: one empty page.
    QPainter painter;
    if (painter.begin(&printer)) painter.end();
}

void CBrumoraView::OnFilePrint(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintPages(printer);
}

void CBrumoraView::OnFilePrintDirect(QPrinter& printer) { PrintPages(printer); }

void CBrumoraView::OnFilePrintPreview(QPrinter& printer) {
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [](QPrinter* p) { PrintPages(*p); });
    preview.exec();
}

}  // namespace brumora
