#include "platform/net/event_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace net {

void EnsureEventLoop() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "lumeno";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives as long as the process
}

void ProcessMessages() {
    EnsureEventLoop();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs) {
    EnsureEventLoop();
    QDeadlineTimer deadline(static_cast<qint64>(timeoutMs));
    QTimer wake; // wakes the wait so that changes made by other threads are seen
    wake.start(2);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace net
