// Helpers shared by the workbench tests.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "workbench/app/message_box.h"

namespace brumora {
class CGridWnd;
}

namespace brumora::test {

// Records the message boxes shown while it lives (none is shown on screen).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList texts;
    QStringList captions;
};

// Answers every question asked while it lives with answer (none is shown
// on screen), and records the texts asked.
class QuestionRecorder {
public:
    explicit QuestionRecorder(Answer answer);
    ~QuestionRecorder();
    Answer answer;
    QStringList texts;

private:
    QuestionHook m_previous;
};

// A realistic duct for the form: 2000 x 1500 mm, 20000 m3/h, 2 m long, at
// 1.013 bar; 2.8 kg/h nozzles on three circuits, pump 400; air from 30 °C /
// 30 % to 22 °C / 60 %; drop separator type 0; non-USA; load computed.
inline const char* const kSampleRequest[21] = {"2000", "1500", "20000", "2000", "1.013", "0", "1", "3", "0", "400", "0",
                                               "30",   "30",   "22",    "60",   "0",     "0", "0", "0", "0", "0"};

// Points the program's settings at a fresh folder and sets the sample
// price-list password when the environment has none.  A question that no
// QuestionRecorder answers fails the test and is answered Annulla, instead
// of waiting for a click that never comes.
void PrepareEnvironment(QTemporaryDir& settingsDir);

// Runs call; when it still waits on the FIFO after two seconds, a writer
// opens and closes the FIFO to let it go on.  True when that was needed.
bool NeededAWriter(const QString& fifo, const std::function<void()>& call);
// The same for a call that must not wait for a reader of the FIFO.
bool NeededAReader(const QString& fifo, const std::function<void()>& call);

// Runs call; the first visible top-level widget of class W that shows
// meanwhile is handed to handle.  False when none showed.
template <class W>
bool WhileShown(const std::function<void(W&)>& handle, const std::function<void()>& call) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<W*>(w);
            if (!shown || !shown->isVisible() || seen) continue;
            seen = true;
            poll.stop();
            handle(*shown);
            return;
        }
    });
    poll.start();
    call();
    poll.stop();
    return seen;
}

// Scrolls column col of grid into view and asks its header for the tool
// tip, as a mouse resting on the caption does; the text shown, or an empty
// text when none is shown.
QString HeaderToolTipOf(CGridWnd* grid, int col);

}  // namespace brumora::test
