/*
 * Reads and writes clipboard text, cutting what is read at the first NUL; UcClipboard creates its
 * one object when first called.
 */
#include "unicode/controls/uc_clipboard.h"

WideString TUcClipboard::GetAsWideText() const {
    WideString text = AsText();
    const size_t nul = text.find(u'\0');
    if (nul != WideString::npos) text.resize(nul);
    return text;
}

void TUcClipboard::SetAsWideText(const WideString& text) { SetAsText(text); }

TUcClipboard& UcClipboard() {
    static TUcClipboard clipboard;
    return clipboard;
}
