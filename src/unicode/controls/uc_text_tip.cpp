/*
 * Shows a cut label's full text in one hint window, created on first need, reused afterwards and
 * freed with the tip.
 */
#include "unicode/controls/uc_text_tip.h"

#include <algorithm>

TUcTextTip::~TUcTextTip() { delete FWindow; }

void TUcTextTip::Follow(TControl& view, const TRect& label, const WideString& text, bool cut) {
    if (!cut || text.empty()) return Hide();
    // Repeated mouse moves over the same label stop here, so the window is not activated again.
    if (Window() && FText == text && FLabel == label) return; // shows already
    if (!FWindow) FWindow = new THintWindow(nullptr);
    FText = text;
    FLabel = label;
    const TPoint at = view.ClientToScreen(TPoint{label.Left, label.Top});
    TRect rect = FWindow->CalcHintRect(100000, text, nullptr); // one line, whatever its width
    // At least as tall as the label, so the label is covered.
    rect = TRect{at.X, at.Y, at.X + rect.Width(), at.Y + std::max(rect.Height(), label.Height())};
    FWindow->ActivateHint(rect, text);
}

void TUcTextTip::Hide() {
    if (FWindow && FWindow->Active()) FWindow->ReleaseHandle();
    FText.clear();
    FLabel = TRect{};
}

THintWindow* TUcTextTip::Window() const { return FWindow && FWindow->Active() ? FWindow : nullptr; }
