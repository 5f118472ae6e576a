#include "unicode/controls/uc_actions.h"

#include "platform/ui/controls/std_controls.h"
#include "unicode/controls/uc_control_text.h"

namespace {

bool IsWide(const TAction& action) { return dynamic_cast<const IUcAction*>(&action) != nullptr; }

} // namespace

void TUcCustomAction::Assign(const TPersistent* source) {
    TAction::Assign(source);
    UcAction_AfterInherited_Assign(*this, source);
}

WideString UcAction_GetCaption(const TAction& action) { return action.Caption(); }

void UcAction_SetCaption(TAction& action, const WideString& text) { action.SetCaption(text); }

WideString UcAction_GetNewCaption(const TAction&, const WideString& value) { return value; }

WideString UcAction_GetHint(const TAction& action) { return action.Hint(); }

void UcAction_SetHint(TAction& action, const WideString& text) { action.SetHint(text); }

WideString UcAction_GetNewHint(const TAction&, const WideString& value) { return value; }

void UcAction_AfterInherited_Assign(TAction& action, const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TAction*>(source)) {
        action.SetCaption(UcAction_GetCaption(*other));
        action.SetHint(UcAction_GetHint(*other));
    } else if (const auto* control = dynamic_cast<const TControl*>(source)) {
        action.SetCaption(UcControl_GetText(*control));
        action.SetHint(UcControl_GetHint(*control));
    }
}

bool TUcControlActionLink::IsCaptionLinked() const {
    return Action() != nullptr && UcAction_GetCaption(*Action()) == UcControl_GetText(*Client());
}

bool TUcControlActionLink::IsHintLinked() const {
    return Action() != nullptr && UcAction_GetHint(*Action()) == UcControl_GetHint(*Client());
}

void TUcControlActionLink::SetCaption(const WideString& value) {
    if (IsCaptionLinked()) UcControl_SetText(*Client(), UcAction_GetNewCaption(*Action(), value));
}

void TUcControlActionLink::SetHint(const WideString& value) {
    if (IsHintLinked()) UcControl_SetHint(*Client(), UcAction_GetNewHint(*Action(), value));
}

std::unique_ptr<TActionLink> UcControl_GetActionLinkClass(TControl& control) {
    if (dynamic_cast<TButton*>(&control) || dynamic_cast<TCheckBox*>(&control))
        return std::make_unique<TUcButtonActionLink>(&control);
    if (control.IsWindowed()) return std::make_unique<TUcWinControlActionLink>(&control);
    return std::make_unique<TUcControlActionLink>(&control);
}

void UcControl_BeforeInherited_ActionChange(TControl& control, TAction& action,
                                            bool checkDefaults) {
    if (!IsWide(action)) return;
    const WideString text = UcControl_GetText(control);
    if (!checkDefaults || text.empty() || text == control.Name())
        UcControl_SetText(control, UcAction_GetCaption(action));
    if (!checkDefaults || UcControl_GetHint(control).empty())
        UcControl_SetHint(control, UcAction_GetHint(action));
}
