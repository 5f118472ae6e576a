#pragma once
// Hot keys and shortcuts as text, for menus and every control with a caption.
// "&" marks the hot key, the character after it; "&&" is a literal "&".
// Shortcut texts come from the platform's one fixed table ("Maj+", "Ctrl+",
// "Alt+", then the key's name), the same on every machine.
#include "platform/rtl/string_types.h"
#include "platform/ui/ui_types.h"

struct TWMKey;

// The character after the last single "&" ("&&" is skipped whole); empty
// when there is none.
WideString WideGetHotkey(const WideString& caption);
// Every single "&" removed, every "&&" made one "&".
WideString WideStripHotkey(const WideString& caption);
// Both stripped, compared without regard to case.
bool WideSameCaption(const WideString& a, const WideString& b);

// The shortcut of a key message: its key and shift state.
TShortCut MessageToShortCut(const TWMKey& message);
// "Maj+Ctrl+A"; empty for a key without name.
WideString WideShortCutToText(TShortCut shortCut);
// "Maj+", "Ctrl+" or "^", "Alt+" (exact, repeated), then a key's name in
// any case; 0 when nothing or no name follows.
TShortCut WideTextToShortCut(const WideString& text);
