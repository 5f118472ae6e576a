// The application's hints: the hint window over the control under the mouse,
// and the application's hint.
#include <QTimer>
#include <algorithm>

#include "platform/ui/actions.h"
#include "platform/ui/application.h"

namespace {

// The pause before a hint shows, and the time it stays.
QTimer& ShowTimer() {
    // Built at the first call, so no QTimer exists before a hint needs one.
    static QTimer* timer = [] {
        auto* t = new QTimer(); // lives as long as the process, like the application
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] {
            // Both coordinates are negative, so ActivateHint keeps the position HintMouseMessage
            // last recorded.
            ui::Guarded(Application, [] { Application->ActivateHint(TPoint{-1, -1}); });
        });
        return t;
    }();
    return *timer;
}

QTimer& HideTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer();
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout,
                         [] { ui::Guarded(Application, [] { Application->CancelHint(); }); });
        return t;
    }();
    return *timer;
}

// Where the hint window goes under the cursor.
constexpr int kCursorHeight = 20;

} // namespace

void TApplication::SetHint(const WideString& hint) {
    if (hint == FHint) return;
    // Stored before OnHint fires: the handler reads the new text from Hint(), and setting the same
    // text again from there returns at once.
    FHint = hint;
    if (OnHint) {
        OnHint(this);
        return;
    }
    // Nobody takes the hint: a hint action looks for a control showing it.
    THintAction action(nullptr);
    action.SetHint(hint);
    action.Execute();
}

void TApplication::SetMouseControl(TControl* control) {
    // The request on the old control is withdrawn before the new one is made, so Notification
    // hears only of the control now held.
    if (FMouseControl) FMouseControl->RemoveFreeNotification(this);
    FMouseControl = control;
    if (FMouseControl) FMouseControl->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FMouseControl) {
        // Cleared before anything else can use the dying control; CancelHint then stops a pending
        // show and takes down a hint already up.
        FMouseControl = nullptr;
        CancelHint();
    }
}

void TApplication::HintMouseMessage(TControl* control, TPoint screenPoint) {
    FHintCursor = screenPoint;
    // Moves within one control only update the position; the running pause is not restarted.
    if (control == FMouseControl) return;
    TControl* left = FMouseControl;
    // Done before MouseLeave, so a handler there already sees the new control in MouseControl().
    SetMouseControl(control);
    if (left) left->MouseLeave();
    CancelHint();
    if (ShowHint && control && control->ShowHint() && !GetHint(control).empty())
        ShowTimer().start(std::max(0, HintPause));
}

void TApplication::ActivateHint(TPoint screenPoint) {
    ShowTimer().stop();
    // One coordinate of 0 or more is enough: {-300, 40} is taken, {-1, -1} is not.
    if (screenPoint.X >= 0 || screenPoint.Y >= 0) FHintCursor = screenPoint;
    TControl* control = FMouseControl;
    if (!control) return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = HintWindowClass;
    info.HintPos = TPoint{FHintCursor.X, FHintCursor.Y + kCursorHeight};
    info.HintMaxWidth = Screen->Width() > 0 ? Screen->Width() : 1920;
    info.HintStr = GetShortHint(GetHint(control));
    // The control decides first, then OnShowHint may alter the text, position or window class;
    // everything below therefore reads info again.
    bool canShow = control->HintShow(info);
    if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
    if (!canShow || info.HintStr.empty() || !info.HintWindowClass) return CancelHint();
    // The window is reused until another class is asked for.
    if (!FHintWindow || FHintWindowClass != info.HintWindowClass) {
        delete FHintWindow;
        FHintWindow = info.HintWindowClass();
        FHintWindowClass = info.HintWindowClass;
    }
    TRect rect = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    // Only the size of the calculated rectangle counts: 80 by 18 at HintPos (300, 120) gives 300,
    // 120, 380, 138.
    rect = TRect{info.HintPos.X, info.HintPos.Y, info.HintPos.X + rect.Width(),
                 info.HintPos.Y + rect.Height()};
    FHintWindow->ActivateHintData(rect, info.HintStr, info.HintData);
    HideTimer().start(std::max(0, HintHidePause));
}

void TApplication::CancelHint() {
    ShowTimer().stop();
    HideTimer().stop();
    // The window object is kept for the next hint, and HintWindow() still returns it.
    if (FHintWindow) FHintWindow->ReleaseHandle();
}
