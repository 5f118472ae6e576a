#pragma once
// Shortcuts as text, from one fixed table in the system's own words, so a
// text is the same on every machine whatever its keyboard layout: the
// modifiers "Maj+", "Ctrl+" and "Alt+" in that order, then the key's name.
// Letters and digits (of the main block and of the keypad) are named by
// their character, the function keys "F1" to "F24", the special keys by a
// French word ("Entrée", "Échap", "Suppr"...); the keypad's operators are
// "Num *", "Num +"...; other keys have no name.
#include "platform/rtl/string_types.h"
#include "platform/ui/ui_types.h"

// The name of a virtual-key code (the low byte of a shortcut); empty for a
// key without one.
WideString KeyName(uint16_t key);
// "Maj+Ctrl+A"; empty when the key has no name.
WideString ShortCutToText(TShortCut shortCut);
// The other way: leading modifiers, each an exact "Maj+", "Ctrl+" (or
// "^"), "Alt+", then a key's name in any case ("^K" and "Ctrl+k" are one
// shortcut). 0 when no key follows the modifiers or none has that name.
TShortCut TextToShortCut(const WideString& text);
void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift);
