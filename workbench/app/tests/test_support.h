// Helpers shared by the workbench tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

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

// Points the program's settings at a fresh folder and sets the sample
// price-list password when the environment has none.
void PrepareEnvironment(QTemporaryDir& settingsDir);

// Runs call; when it still waits on the FIFO after two seconds, a writer
// opens and closes the FIFO to let it go on.  True when that was needed.
bool NeededAWriter(const QString& fifo, const std::function<void()>& call);

// Scrolls column col of grid into view and asks its header for the tool
// tip, as a mouse resting on the caption does; the text shown, or an empty
// text when none is shown.
QString HeaderToolTipOf(CGridWnd* grid, int col);

}  // namespace brumora::test
