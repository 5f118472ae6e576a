/*
 * Carries a control's wide hint through the platform's hint machinery. ProcessCMHintShowMsg must
 * run first: it marks the hint record, and the window's measuring and activation then recognise
 * the mark and take their text from the record. Two flags shared by the activation methods hold
 * back resizing and painting while the caption is being set.
 */
#include "unicode/controls/uc_hint_window.h"

#include "platform/graphics/colors.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_hotkeys.h"

namespace {

constexpr uint32_t kHintFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

bool IsWideKind(THintWindowClass kind) {
    // Window kinds are told apart by the address of their factory function, so a class with a
    // factory of its own is not matched and its record stays as it was.
    return kind == &THintWindow::Create || kind == &TUcCustomHintWindow::Create ||
           kind == &TUcHintWindow::Create;
}

// The record, when the data is one marked by the wide layer.
const THintInfo* MarkedRecord(const void* data) {
    const auto* info = static_cast<const THintInfo*>(data);
    // A copy of a marked record fails this test, because its HintData still points to the
    // original.
    if (!info || info->HintData != info) return nullptr;
    return info->HintWindowClass == &TUcCustomHintWindow::Create ||
                   info->HintWindowClass == &TUcHintWindow::Create
               ? info
               : nullptr;
}

} // namespace

void ProcessCMHintShowMsg(THintInfo& info) {
    if (!IsWideKind(info.HintWindowClass)) return;
    if (info.HintWindowClass == &THintWindow::Create)
        info.HintWindowClass = &TUcCustomHintWindow::Create;
    info.HintData = &info;
    info.HintStr = WideGetShortHint(WideGetHint(info.HintControl));
}

WideString WideHintOfRecord(const THintInfo& info) {
    const WideString& shown = info.HintStr;
    if (shown.empty()) return shown;
    // Each path returns a text equal to HintStr, so one changed after marking is shown as changed.
    // For a short hint "Ouvrir" with Ctrl+O, the shown text may be "Ouvrir", "Ouvrir (Ctrl+O)" or
    // something else set since.
    WideString hint = WideGetShortHint(WideGetHint(info.HintControl));
    if (hint == shown) return hint;
    const TAction* action = info.HintControl ? info.HintControl->Action() : nullptr;
    if (Application->HintShortCuts && action && action->ShortCut() != 0) {
        WideString withShortCut = hint + u" (" + WideShortCutToText(action->ShortCut()) + u")";
        if (withShortCut == shown) return withShortCut;
    }
    return shown;
}

TRect WideHintRect(TCanvas& canvas, const WideString& hint, int maxWidth) {
    TRect rect{0, 0, maxWidth, 0};
    // DT_CALCRECT only measures and draws nothing. A text measured at 80 by 16 gives 86 by 18.
    canvas.DrawText(hint, rect, kHintFlags | DT_CALCRECT);
    rect.Right += 6;
    rect.Bottom += 2;
    return rect;
}

// ---- TUcCustomHintWindow

void TUcCustomHintWindow::ActivateHint(const TRect& rect, const WideString& hint) {
    // Keeps CaptionChanged from replacing the given rectangle with its own size. The catch lowers
    // the flag too, or later captions would no longer size the window.
    FActivating = true;
    try {
        THintWindow::ActivateHint(rect, hint);
    } catch (...) {
        FActivating = false;
        throw;
    }
    FActivating = false;
}

void TUcCustomHintWindow::ActivateHintData(const TRect& rect, const WideString& hint,
                                           const void* data) {
    const THintInfo* record = MarkedRecord(data);
    if (!record) return THintWindow::ActivateHintData(rect, hint, data);
    // Painting is held until the record's text has replaced the one from the base activation;
    // Invalidate then asks for the paint that was skipped.
    FPaintBlocked = FActivating = true;
    try {
        THintWindow::ActivateHintData(rect, hint, data);
        SetCaption(WideHintOfRecord(*record));
    } catch (...) {
        FPaintBlocked = FActivating = false;
        throw;
    }
    FPaintBlocked = FActivating = false;
    Invalidate();
}

TRect TUcCustomHintWindow::CalcHintRect(int maxWidth, const WideString& hint, const void* data) {
    const THintInfo* record = MarkedRecord(data);
    if (!record) return THintWindow::CalcHintRect(maxWidth, hint, data);
    TPainterCanvas canvas(nullptr);
    // The canvas serves only to measure, and needs the window's font for the line breaks and size
    // to suit the text.
    canvas.Font().Assign(&Font());
    return WideHintRect(canvas, WideHintOfRecord(*record), maxWidth);
}

void TUcCustomHintWindow::Paint(TCanvas& canvas) {
    if (!FPaintBlocked) THintWindow::Paint(canvas);
}

void TUcCustomHintWindow::CaptionChanged() {
    THintWindow::CaptionChanged();
    if (FActivating) return;
    TPainterCanvas canvas(nullptr);
    canvas.Font().Assign(&Font());
    const TSize size = canvas.TextExtent(Caption());
    // The top left corner stays put; a text of 80 by 16 gives a window of 86 by 22.
    SetBounds(Left(), Top(), size.cx + 6, size.cy + 6);
}

// ---- TUcHintWindow

void TUcHintWindow::ActivateHint(const TRect& rect, const WideString& hint) {
    FActivating = true;
    SetCaption(hint);
    TUcCustomHintWindow::ActivateHint(rect, hint);
    FActivating = false;
}

void TUcHintWindow::ActivateHintData(const TRect& rect, const WideString& hint, const void* data) {
    FPaintBlocked = FActivating = true;
    SetCaption(hint);
    TUcCustomHintWindow::ActivateHintData(rect, hint, data);
    FPaintBlocked = FActivating = false;
    Invalidate();
}

// The data is ignored, so even a marked record is measured by the hint passed in.
TRect TUcHintWindow::CalcHintRect(int maxWidth, const WideString& hint, const void*) {
    TPainterCanvas canvas(nullptr);
    canvas.Font().Assign(&Font());
    return WideHintRect(canvas, hint, maxWidth);
}
