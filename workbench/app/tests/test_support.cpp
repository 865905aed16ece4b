#include "test_support.h"

#include <QFile>
#include <QSettings>

#include <cstdlib>

#include "workbench/app/message_box.h"

namespace brumora::test {

MessageRecorder::MessageRecorder() {
    SetMessageBoxHook([this](const QString& text, const QString& caption) {
        texts.append(text);
        captions.append(caption);
    });
}

MessageRecorder::~MessageRecorder() { SetMessageBoxHook(nullptr); }

void PrepareEnvironment(QTemporaryDir& settingsDir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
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

}  // namespace brumora::test
