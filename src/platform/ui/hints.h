#pragma once
// Hints: a control's Hint is "short|long"; the short part shows in the hint
// window when the mouse rests on the control (after the application's
// HintPause, when the control's ShowHint is on), the long part becomes the
// application's Hint (for a status line) while the mouse is over it.
//
// THintWindow: the small window of the short part, painted by our code:
// clInfoBk with a frame, the text in clInfoText at (2, 2), broken into words.
#include "platform/ui/control.h"

// The text before the first "|" (all of it without one), and the text after.
WideString GetShortHint(const WideString& hint);
WideString GetLongHint(const WideString& hint);
// The hint of the control, else of its nearest parent that has one.
WideString GetHint(const TControl* control);

class THintWindow;
// Makes a hint window of a kind.
using THintWindowClass = THintWindow* (*)();

// What is about to show, for the control and the application to change.
struct THintInfo {
    TControl* HintControl = nullptr;
    THintWindowClass HintWindowClass = nullptr;
    TPoint HintPos; // the window's top left on the screen
    int HintMaxWidth = 0;
    WideString HintStr;
    const void* HintData = nullptr;
};

class THintWindow : public TWinControl {
public:
    explicit THintWindow(TComponent* owner);
    WideString ClassName() const override { return u"THintWindow"; }
    static THintWindow* Create() { return new THintWindow(nullptr); }

    // The rectangle the hint takes, at (0, 0): its text broken to the width,
    // plus 6 pixels across and 2 down.
    virtual TRect CalcHintRect(int maxWidth, const WideString& hint, const void* data);
    // Shows the hint in the rectangle (screen coordinates).
    virtual void ActivateHint(const TRect& rect, const WideString& hint);
    virtual void ActivateHintData(const TRect& rect, const WideString& hint, const void* data);
    // Hides the window.
    void ReleaseHandle();
    bool Active() const;

protected:
    void Paint(TCanvas& canvas) override;
    // Measures or draws the hint text with the window's font.
    int DrawHintText(TCanvas& canvas, const WideString& text, TRect& rect, uint32_t flags);
};
