#pragma once
// The clipboard: its text, wide both ways, and its pictures
// (TPictureClipboard).
#include "platform/graphics/clipboard_pictures.h"
#include "platform/rtl/string_types.h"

class TClipboard : public TPictureClipboard {
public:
    WideString AsText() const;
    void SetAsText(const WideString& text);
    bool HasText() const;
};

// The program's one clipboard.
TClipboard& Clipboard();
