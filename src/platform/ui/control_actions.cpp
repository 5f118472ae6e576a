// What a control takes from its action; its hint; its popup menu.
#include "platform/ui/action_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/control.h"
#include "platform/ui/hints.h"
#include "platform/ui/menus.h"

TAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Both callbacks go through virtual methods, so a derived control supplies its own link type and
// takes its own extra values. The false makes ActionChange overwrite values already set.
void TControl::SetAction(TAction* action) {
    LinkAction(
        FActionLink, action, [this] { return CreateActionLink(); },
        [&] { ActionChange(action, false); });
}

std::unique_ptr<TActionLink> TControl::CreateActionLink() {
    return std::make_unique<TControlActionLink>(this);
}

// With checkDefaults a value is taken only while the control's own still looks untouched: on a
// control named Button1 the caption "Button1" is replaced, "Save" is kept.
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

// Without a link the hint may show; with one, the link decides and can rewrite HintStr.
bool TControl::HintShow(THintInfo& info) {
    return !FActionLink || FActionLink->DoShowHint(info.HintStr);
}

// The old menu is unregistered before the pointer changes. The registration lets Notification
// clear FPopupMenu when the menu is removed, so it never dangles.
void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}
