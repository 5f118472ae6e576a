/*
 * Routes text and hint access for any control to the property that holds it. The text functions
 * pick the property by the control's run-time class, the stored checks ask the control's action
 * link, and the hint functions pass straight through to the platform.
 */
#include "unicode/controls/uc_control_text.h"

#include "platform/ui/action_links.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/hints.h"

WideString UcControl_GetText(const TControl& control) {
    // The cast also matches descendants of TEdit. UcControl_SetText tests the same classes in the
    // same order, so its comparison reads the very property it then writes; a class added here
    // must be added there too.
    if (const auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->Text();
    if (const auto* combo = dynamic_cast<const TComboBox*>(&control)) return combo->Text();
    return control.Caption();
}

void UcControl_SetText(TControl& control, const WideString& text) {
    if (UcControl_GetText(control) == text) return;
    if (auto* edit = dynamic_cast<TEdit*>(&control))
        edit->SetText(text);
    else if (auto* combo = dynamic_cast<TComboBox*>(&control))
        combo->SetText(text);
    else
        control.SetCaption(text);
}

WideString UcControl_GetHint(const TControl& control) { return control.Hint; }

void UcControl_SetHint(TControl& control, const WideString& hint) { control.Hint = hint; }

bool UcControl_IsCaptionStored(const TControl& control) {
    const TActionLink* link = control.ActionLink();
    // A control without an action link has nothing else to supply its caption, so it is stored.
    return !link || !link->IsCaptionLinked();
}

bool UcControl_IsHintStored(const TControl& control) {
    const TActionLink* link = control.ActionLink();
    return !link || !link->IsHintLinked();
}

WideString WideGetHint(const TControl* control) { return GetHint(control); }

WideString WideGetShortHint(const WideString& hint) { return GetShortHint(hint); }

WideString WideGetLongHint(const WideString& hint) { return GetLongHint(hint); }
