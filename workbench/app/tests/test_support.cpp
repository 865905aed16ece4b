/*
 * Implements the shared test helpers. The two recorders install hooks in the message-box layer for
 * as long as they live, so the texts are captured instead of being shown. PrepareEnvironment
 * installs a question hook that fails the test, sends the user settings to a temporary folder and
 * fills in the price-list password when it is absent. The FIFO wrappers pass the path to the
 * quorvel_test helpers in the file-system encoding. HeaderToolTipOf produces a header tool tip by
 * sending a synthetic help event.
 */
#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolTip>

#include <cstdlib>

#include "tests/support/fifo_writer.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/message_box.h"

namespace brumora::test {

MessageRecorder::MessageRecorder() {
    // The lambda captures this, so the hook must be removed before the recorder is destroyed; the
    // destructor does that.
    SetMessageBoxHook([this](const QString& text, const QString& caption) {
        texts.append(text);
        captions.append(caption);
    });
}

// Clears the hook rather than putting back an earlier one, unlike QuestionRecorder; when one
// MessageRecorder outlives another, the inner one's end leaves no hook at all.
MessageRecorder::~MessageRecorder() { SetMessageBoxHook(nullptr); }

QuestionRecorder::QuestionRecorder(Answer a) : answer(a) {
    // Keeps the hook it replaces so that the destructor can restore it. With PrepareEnvironment's
    // hook in place, a question asked after the recorder ends fails the test again.
    m_previous = SetQuestionHook([this](const QString& text, const QString&) {
        texts.append(text);
        return answer;
    });
}

QuestionRecorder::~QuestionRecorder() { SetQuestionHook(std::move(m_previous)); }

void PrepareEnvironment(QTemporaryDir& settingsDir) {
    SetQuestionHook([](const QString& text, const QString&) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
        return Answer::Cancel;
    });
    // Both the native and the INI user-scope settings point into the temporary folder, so a test
    // neither reads nor writes settings left by earlier runs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // Only when the variable is unset or empty. The first README line that starts with the prefix
    // supplies the value. A missing file, or no such line, leaves the variable unset.
    if (qEnvironmentVariableIsEmpty("QUORVEL_PRICE_PASSWORD")) {
        QFile readme(QStringLiteral(BRUMORA_DATA_DIR "/README.md"));
        if (readme.open(QIODevice::ReadOnly)) {
            const QByteArray prefix = "QUORVEL_PRICE_PASSWORD=";
            while (!readme.atEnd()) {
                const QByteArray line = readme.readLine().trimmed();
                if (line.startsWith(prefix)) {
                    qputenv("QUORVEL_PRICE_PASSWORD", line.mid(prefix.size()));
                    break;
                }
            }
        }
    }
}

bool NeededAWriter(const QString& fifo, const std::function<void()>& call) {
    return quorvel_test::NeededAWriter(QFile::encodeName(fifo).constData(), call);
}

bool NeededAReader(const QString& fifo, const std::function<void()>& call) {
    return quorvel_test::NeededAReader(QFile::encodeName(fifo).constData(), call);
}

QString HeaderToolTipOf(CGridWnd* grid, int col) {
    QToolTip::hideText();
    // A tip that is still visible would be read as this header's tip. If it does not go, a marker
    // text is returned instead of a wrong caption.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(a tool tip stays)");
    QHeaderView* header = grid->horizontalHeader();
    // col counts from 1, as the grid's columns do; header sections count from 0.
    const int section = col - 1;
    // In per-item mode the scroll bar counts sections, and otherwise pixels. The value is
    // therefore the visual index or the section's pixel position.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem
                                              ? header->visualIndex(section)
                                              : header->sectionPosition(section));
    // The event point is the middle of the section in viewport coordinates. For example, a section
    // at x 0 that is 150 wide gives x 75, at half the header height.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace brumora::test
