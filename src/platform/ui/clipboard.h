#pragma once
// The clipboard's text, wide both ways.
#include "platform/rtl/string_types.h"

class TClipboard {
public:
    WideString AsText() const;
    void SetAsText(const WideString& text);
    bool HasText() const;
};

// The program's one clipboard.
TClipboard& Clipboard();
