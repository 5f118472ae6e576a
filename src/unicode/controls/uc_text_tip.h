#pragma once
// The tip over a label cut at a view's edge: the whole text in a hint window
// laid over the label, shown while the mouse is on that label and gone when
// it moves off, presses, or leaves the view.
#include <memory>

#include "platform/ui/hints.h"

class TUcTextTip {
public:
    TUcTextTip() = default;
    TUcTextTip(const TUcTextTip&) = delete;
    TUcTextTip& operator=(const TUcTextTip&) = delete;
    ~TUcTextTip();
    // The mouse over a label of the view (its rectangle in client
    // coordinates): the tip shows the text when cut, else hides.
    void Follow(TControl& view, const TRect& label, const WideString& text, bool cut);
    void Hide();
    // The window while it shows, else none; its text.
    THintWindow* Window() const;
    const WideString& Text() const { return FText; }

private:
    THintWindow* FWindow = nullptr;
    WideString FText;
    TRect FLabel;
};
