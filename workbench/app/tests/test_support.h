// Helpers shared by the workbench tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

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

}  // namespace brumora::test
