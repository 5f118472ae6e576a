#pragma once
// The wide hint window: a wide control's hint about to show is marked as
// the wide layer's (ProcessCMHintShowMsg) and the window shows the short
// part of the control's wide hint, with the action's shortcut after it
// when the application shows shortcuts in hints ("Ouvrir (Ctrl+O)").
// TUcHintWindow is the window given its wide text directly.
#include "platform/ui/hints.h"

class TUcCustomHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    WideString ClassName() const override { return u"TUcCustomHintWindow"; }
    static THintWindow* Create() { return new TUcCustomHintWindow(nullptr); }

    void ActivateHint(const TRect& rect, const WideString& hint) override;
    // With a marked record: the record's wide hint, measured and drawn wide.
    void ActivateHintData(const TRect& rect, const WideString& hint, const void* data) override;
    TRect CalcHintRect(int maxWidth, const WideString& hint, const void* data) override;

protected:
    void Paint(TCanvas& canvas) override;
    // A text set outside an activation sizes the window to it, plus 6
    // pixels each way.
    void CaptionChanged() override;

    bool FActivating = false;
    bool FPaintBlocked = false;
};

class TUcHintWindow : public TUcCustomHintWindow {
public:
    using TUcCustomHintWindow::TUcCustomHintWindow;
    WideString ClassName() const override { return u"TUcHintWindow"; }
    static THintWindow* Create() { return new TUcHintWindow(nullptr); }

    void ActivateHint(const TRect& rect, const WideString& hint) override;
    void ActivateHintData(const TRect& rect, const WideString& hint, const void* data) override;
    TRect CalcHintRect(int maxWidth, const WideString& hint, const void* data) override;
};

// For a wide control's hint about to show: the platform's plain window
// becomes the wide one, the record is marked (its data refers to itself)
// and its text is the short part of the control's wide hint. Nothing for
// another kind of window.
void ProcessCMHintShowMsg(THintInfo& info);
// A marked record's wide hint: the short hint, or it with the action's
// shortcut when the record's text is that.
WideString WideHintOfRecord(const THintInfo& info);
// The rectangle of a wide hint broken to the width: + 6 across, + 2 down.
TRect WideHintRect(TCanvas& canvas, const WideString& hint, int maxWidth);
