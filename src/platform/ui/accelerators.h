#pragma once
// Accelerators in captions: "&" marks the character after it ("&OK": O),
// "&&" stands for one "&" and marks nothing.
#include "platform/rtl/string_types.h"

class TWinControl;

namespace ui {

// The character after the last single "&"; 0 when there is none (no "&",
// only "&&", or a "&" that ends the caption).
char16_t GetHotkey(const WideString& caption);
// The hot key that a key code stands for: the letter or digit itself (the
// codes of A to Z and 0 to 9 are their characters); 0 for any other key,
// whose code may share its number with a lower-case letter (F4 with "s",
// the numeric pad's 1 with "a").
char16_t HotkeyOfKey(uint16_t key);
// True when the key is the caption's accelerator, whatever the case.
bool IsAccel(char16_t key, const WideString& caption);
// The caption as it shows: each single "&" removed, each "&&" made one "&".
WideString StripHotkey(const WideString& caption);
// Both stripped, compared without regard to case ("&Ouvrir" and "ouvrir").
bool SameCaption(const WideString& a, const WideString& b);
// A caption's accelerator that sends the focus to another control (a label's,
// a static text's): true when the key is it and the control took the focus.
bool FocusByAccelerator(char16_t key, const WideString& caption, TWinControl* focusControl);

} // namespace ui
