/*
 * Drives OnTimer from a Qt timer. The constructor and both setters end in Update, which starts the
 * timer or stops it, so setting even an unchanged value begins the interval again.
 */
#include "platform/ui/timer.h"

#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

struct TTimer::TImpl {
    QTimer Timer;
    bool Running = false;
    // Cleared when the timer goes, so a handler may free its own timer.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), FImpl(std::make_unique<TImpl>()) {
    EnsureWidgetApplication();
    FImpl->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] {
        // A handler that runs an event loop, such as a modal form's, can meet further timeouts;
        // they are dropped.
        if (FImpl->Running || !OnTimer) return;
        FImpl->Running = true;
        // These copies outlive the timer: the handler may free it or replace OnTimer while
        // running, and FImpl may be read afterwards only if the flag still holds.
        const std::shared_ptr<bool> alive = FImpl->Alive;
        const TNotifyEvent handler = OnTimer;
        ui::Guarded(this, [&] { handler(this); });
        if (*alive) FImpl->Running = false;
    });
    Update();
}

TTimer::~TTimer() {
    *FImpl->Alive = false;
    FImpl->Timer.stop();
}

void TTimer::SetEnabled(bool enabled) {
    FEnabled = enabled;
    Update();
}

void TTimer::SetInterval(unsigned interval) {
    FInterval = interval;
    Update();
}

void TTimer::Update() {
    if (FEnabled && FInterval > 0)
        FImpl->Timer.start(static_cast<int>(FInterval));
    else
        FImpl->Timer.stop();
}
