// Helpers shared by the workbench tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

}  // namespace brumora::test
