// The form view: the input grid of the atomising-system job and the grid of
// its 400 result values, the compute command and the printing hooks.
#pragma once

#include <QWidget>

#include <array>

#include "quorvel.h"

class QPrinter;

namespace brumora {

class CBrumoraDoc;
class CGridWnd;

// Form 101 in pixels, and the places of its two grid controls.
QSize FormSize();
QRect ResultControlRect();  // control 1000
QRect InputControlRect();   // control 1001

using JobHumInput = std::array<double, QUORVEL_JOBHUM_INPUT_SIZE>;

// The error number that a failed job reports: slot 25 when the job stored a
// number there; after an exception that left slot 25 unset, the frame code
// of slot 24 (11300 or -99).
int JobErrorNumber(const VARIANT* results);

class CBrumoraView : public QWidget {
    Q_OBJECT
public:
    explicit CBrumoraView(CBrumoraDoc* doc, QWidget* parent = nullptr);
    ~CBrumoraView() override;

    CBrumoraDoc* GetDocument() const { return m_pDocument; }
    CGridWnd* ResultGrid() const { return m_wndResultGrid; }
    CGridWnd* InputGrid() const { return m_wndInputGrid; }
    bool IsInitialized() const { return m_bInitialized; }

    // Called after a document was created or opened.
    void OnInitialUpdate();
    // New: the input grid gets the form's shape back (30 rows, 2 columns,
    // the captions, the header column's width and the layout's column
    // width) whatever document was open; the values typed stay.  The window
    // gets its start-up width back.
    void RestoreInputGrid();

    // Command 32771: reads the inputs, runs the job, shows the results or
    // the error number.
    void OnCompute();
    JobHumInput ReadInputs() const;
    // Shows what the job left in results: the results by the display rule
    // when it succeeded (ok), else the message with the error number.  The
    // texts in results are released afterwards.
    void ShowJobOutcome(bool ok, VARIANT* results);
    void ShowResults(const VARIANT* results);

    // Layout for a client area of cx by cy pixels.
    void OnSize(int cx, int cy);

    // Printing: the dialogs of the framework; the pages are empty.
    void OnFilePrint(QPrinter& printer);
    void OnFilePrintDirect(QPrinter& printer);
    void OnFilePrintPreview(QPrinter& printer);

    // The size the form starts with: the form's size, made wide enough for
    // the input grid to show its header column and both columns whole with
    // the widths the layout gives them.
    QSize DefaultSize() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shrinks the window to the form's size; with startWidth it also gives
    // the window the width it starts with.
    void ResizeParentToFit(bool startWidth = false);
    static void PrintPages(QPrinter& printer);

    bool m_bInitialized = false;
    CGridWnd* m_wndResultGrid = nullptr;
    CGridWnd* m_wndInputGrid = nullptr;
    CBrumoraDoc* m_pDocument;
};

}  // namespace brumora
