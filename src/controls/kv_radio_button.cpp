/*
 * Applies the library's font to the button's own font on construction.
 */
#include "controls/kv_radio_button.h"

TKVRadioButton::TKVRadioButton(TComponent* owner) : TUcRadioButton(owner) { SetKVFont(Font()); }
