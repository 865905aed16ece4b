#include "test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolTip>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "workbench/app/grid_wnd.h"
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

bool NeededAWriter(const QString& fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    const QByteArray name = QFile::encodeName(fifo);
    std::thread releaser([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline) continue;
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released = true;
            }
        }
    });
    struct Join {
        std::atomic<bool>& done;
        std::thread& thread;
        ~Join() {
            done = true;
            thread.join();
        }
    } join{done, releaser};
    call();
    return released;
}

QString HeaderToolTipOf(CGridWnd* grid, int col) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(a tool tip stays)");
    QHeaderView* header = grid->horizontalHeader();
    const int section = col - 1;
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem
                                              ? header->visualIndex(section)
                                              : header->sectionPosition(section));
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace brumora::test
