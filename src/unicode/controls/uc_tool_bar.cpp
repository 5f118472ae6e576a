/*
 * Lets a tool button take its caption and hint from a wide menu item.
 */
#include "unicode/controls/uc_tool_bar.h"

#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_menus.h"

void TUcToolButton::SetMenuItem(TMenuItem* item) {
    // Both are read before the inherited call, which may replace them, so that they can be put
    // back.
    const WideString caption = UcControl_GetText(*this);
    const WideString hint = UcControl_GetHint(*this);
    TUcWideControl<TToolButton>::SetMenuItem(item);
    const auto* wide = dynamic_cast<const TUcMenuItem*>(item);
    UcControl_SetText(*this, wide ? wide->Caption() : caption);
    UcControl_SetHint(*this, wide ? wide->Hint() : hint);
}
