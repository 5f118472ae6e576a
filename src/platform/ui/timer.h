#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled and an
// event loop runs (the main one or a modal form's). A handler that is still
// running is not entered again by its own timer.
#include <memory>

#include "platform/rtl/component.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;
    ~TTimer() override;
    WideString ClassName() const override { return u"TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return FInterval; }
    // 0 stops the timer as Enabled false does.
    void SetInterval(unsigned interval);
    TNotifyEvent OnTimer;

private:
    void Update();
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    bool FEnabled = true;
    unsigned FInterval = 1000;
};
