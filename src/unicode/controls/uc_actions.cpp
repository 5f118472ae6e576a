/*
 * Copies captions and hints between actions and the controls that use them.
 * UcControl_BeforeInherited_ActionChange fills a control when a wide action is put on it; from
 * then on the link made by UcControl_GetActionLinkClass passes on later changes. Each link setter
 * first compares the action's present text with the client's, so it has to run while the action
 * still holds the old text: with the new one already stored, a client showing the old text would
 * count as unlinked.
 */
#include "unicode/controls/uc_actions.h"

#include "unicode/controls/uc_control_text.h"

namespace {

// IUcAction is no base of TAction, so the cast looks sideways through the object's real type; a
// plain TAction gives null.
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
    // A null source fails both casts and leaves the action's texts as they are.
    if (const auto* other = dynamic_cast<const TAction*>(source)) {
        action.SetCaption(UcAction_GetCaption(*other));
        action.SetHint(UcAction_GetHint(*other));
    } else if (const auto* control = dynamic_cast<const TControl*>(source)) {
        action.SetCaption(UcControl_GetText(*control));
        action.SetHint(UcControl_GetHint(*control));
    }
}

bool UcLink_IsCaptionLinked(const TControlActionLink& link) {
    // The null test must come first, since the comparison dereferences the action. The client is
    // not tested and has to exist.
    return link.Action() != nullptr &&
           UcAction_GetCaption(*link.Action()) == UcControl_GetText(*link.Client());
}

bool UcLink_IsHintLinked(const TControlActionLink& link) {
    return link.Action() != nullptr &&
           UcAction_GetHint(*link.Action()) == UcControl_GetHint(*link.Client());
}

void UcLink_SetCaption(const TControlActionLink& link, const WideString& value) {
    // Asked through the link's virtual method, so a derived link's own rule counts. With the rule
    // above, true also means that the action is not null.
    if (link.IsCaptionLinked())
        UcControl_SetText(*link.Client(), UcAction_GetNewCaption(*link.Action(), value));
}

void UcLink_SetHint(const TControlActionLink& link, const WideString& value) {
    if (link.IsHintLinked())
        UcControl_SetHint(*link.Client(), UcAction_GetNewHint(*link.Action(), value));
}

std::unique_ptr<TActionLink> UcControl_GetActionLinkClass(TControl& control) {
    if (auto* speedButton = dynamic_cast<TSpeedButton*>(&control))
        return std::make_unique<TUcSpeedButtonActionLink>(speedButton);
    if (auto* button = dynamic_cast<TButtonControl*>(&control))
        return std::make_unique<TUcButtonActionLink>(button);
    if (control.IsWindowed()) return std::make_unique<TUcWinControlActionLink>(&control);
    return std::make_unique<TUcControlActionLink>(&control);
}

void UcControl_BeforeInherited_ActionChange(TControl& control, TAction& action,
                                            bool checkDefaults) {
    if (!IsWide(action)) return;
    const WideString text = UcControl_GetText(control);
    // When checking defaults, a control named Button1 whose text is empty or "Button1" takes the
    // action's caption, while one that reads "Store" keeps its text.
    if (!checkDefaults || text.empty() || text == control.Name())
        UcControl_SetText(control, UcAction_GetCaption(action));
    if (!checkDefaults || UcControl_GetHint(control).empty())
        UcControl_SetHint(control, UcAction_GetHint(action));
}
