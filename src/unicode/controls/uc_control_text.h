#pragma once
// The text and hint of any control, one door for the wide controls and the
// layers above. The platform's controls keep their wide texts in their own
// objects, which outlive their Qt views, so a text is never kept anywhere
// else and survives any re-creation of a view whole, whatever its characters.
//
// A hint reads "short|long": the part before the first "|" for the hint
// window, the part after it for the application's hint line; a hint without
// "|" is both. A control whose hint is empty shows its parent's, and so on up.
#include "platform/rtl/string_types.h"

class TControl;

// An edit's or combo box's Text; any other control's Caption.
WideString UcControl_GetText(const TControl& control);
// A text equal to the current one, unit by unit, changes nothing and fires
// nothing; another fires what the control's own setter fires.
void UcControl_SetText(TControl& control, const WideString& text);
WideString UcControl_GetHint(const TControl& control);
// Sets the hint, with no notification.
void UcControl_SetHint(TControl& control, const WideString& hint);
// Whether a form stores the caption (hint): not while an action link
// supplies it (the control shows the action's).
bool UcControl_IsCaptionStored(const TControl& control);
bool UcControl_IsHintStored(const TControl& control);

// The first hint that is not empty of the control and its parents, up to the
// form; empty when there is none (or no control).
WideString WideGetHint(const TControl* control);
WideString WideGetShortHint(const WideString& hint);
WideString WideGetLongHint(const WideString& hint);
