// What a control takes from its action; whether it shows its hint.
#include "platform/ui/action_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/control.h"

TAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TAction* action) {
    if (!action) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = CreateActionLink();
    FActionLink->SetAction(action);
    ActionChange(action, false);
}

std::unique_ptr<TActionLink> TControl::CreateActionLink() {
    return std::make_unique<TControlActionLink>(this);
}

void TControl::ActionChange(TAction* action, bool checkDefaults) {
    if (!checkDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
    if (!checkDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!checkDefaults || Hint.empty()) Hint = action->Hint();
    if (!checkDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

bool TControl::ShowHint() const {
    if (ParentShowHint && FParent) return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool showHint) {
    FShowHint = showHint;
    ParentShowHint = false;
}
