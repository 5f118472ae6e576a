/*
 * Hands caption and shortcut work straight to the platform's functions, so wide controls follow
 * the same rules as platform ones.
 */
#include "unicode/controls/uc_hotkeys.h"

#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/shortcuts.h"

WideString WideGetHotkey(const WideString& caption) {
    // A result of 0 means no hot key and becomes an empty text, not a single null character.
    const char16_t hotkey = ui::GetHotkey(caption);
    return hotkey == 0 ? WideString() : WideString(1, hotkey);
}

WideString WideStripHotkey(const WideString& caption) { return ui::StripHotkey(caption); }

bool WideSameCaption(const WideString& a, const WideString& b) { return ui::SameCaption(a, b); }

TShortCut MessageToShortCut(const TWMKey& message) {
    return ShortCut(message.CharCode, message.Shift);
}

WideString WideShortCutToText(TShortCut shortCut) { return ShortCutToText(shortCut); }

TShortCut WideTextToShortCut(const WideString& text) { return TextToShortCut(text); }
