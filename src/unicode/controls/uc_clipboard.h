#pragma once
// Wide text on the clipboard. The clipboard carries one text type, UTF-8,
// on X11 and Wayland alike, so every reader gets the whole text and there is
// no 8-bit copy beside it to keep in step.
#include "platform/ui/controls/clipboard.h"

class TUcClipboard : public TClipboard {
public:
    // The clipboard's text up to its first NUL; empty when it holds none.
    WideString GetAsWideText() const;
    void SetAsWideText(const WideString& text);
};

// The program's one wide clipboard.
TUcClipboard& UcClipboard();
