/*
 * Holds a command's state and spreads each change to the clients linked to it. Setters go through
 * Propagate, which tells the links first and stores the value last. Actions and lists point at
 * each other without owning, as do actions and links, so each destructor clears the pointers the
 * other side holds. A list registers with the nearest form above it, which passes it shortcuts
 * through IsShortCut; Execute's result tells the caller whether to go on looking for a taker.
 */
#include "platform/ui/actions.h"

#include <algorithm>
#include <utility>

#include "platform/ui/action_links.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace {

// Offers the action to the control and the controls inside it.
bool OfferAction(TControl& control, TAction& action) {
    // A hidden control hides its whole branch: the children of a hidden panel are not asked
    // either.
    if (!control.Visible()) return false;
    if (control.ExecuteAction(action)) return true;
    if (const auto* parent = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (OfferAction(*parent->Controls(i), action)) return true;
    return false;
}

} // namespace

TAction::TAction(TComponent* owner) : TComponent(owner) {
    // An action created with a list as its owner joins that list at once.
    if (auto* list = dynamic_cast<TActionList*>(owner)) SetActionList(list);
}

TAction::~TAction() {
    // Leaves the list first, so the list keeps no pointer to a dead action. The links then lose
    // theirs, or their destructors would unregister from it.
    SetActionList(nullptr);
    // The clients stay as they are, without action.
    for (TActionLink* link : std::exchange(FLinks, {}))
        link->FAction = nullptr;
}

void TAction::SetActionList(TActionList* list) {
    // Leaving the old list first also makes a repeated call with the same list harmless: the
    // action moves to the end and is not entered twice.
    if (FList) std::erase(FList->FActions, this);
    FList = list;
    if (FList) FList->FActions.push_back(this);
}

void TAction::RegisterChanges(TActionLink* link) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TAction::UnRegisterChanges(TActionLink* link) { std::erase(FLinks, link); }

// The field must change last, since links compare their client with the old value. Equality is the
// sole test: a button disabled by hand ignores an enabled action's change to disabled, but then
// equals it again and follows the next change to enabled.
template <typename Value, typename Setter>
void TAction::Propagate(Value& field, const Value& value, Setter toLink) {
    if (field == value) return;
    // A client may go, or drop the action, while it takes the value.
    for (TActionLink* link : std::vector<TActionLink*>(FLinks))
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) toLink(*link, value);
    field = value;
}

void TAction::SetCaption(const WideString& caption) {
    Propagate(FCaption, caption, [](TActionLink& l, const WideString& v) { l.SetCaption(v); });
}

void TAction::SetHint(const WideString& hint) {
    Propagate(FHint, hint, [](TActionLink& l, const WideString& v) { l.SetHint(v); });
}

void TAction::SetShortCut(TShortCut shortCut) {
    Propagate(FShortCut, shortCut, [](TActionLink& l, TShortCut v) { l.SetShortCut(v); });
}

void TAction::SetEnabled(bool enabled) {
    Propagate(FEnabled, enabled, [](TActionLink& l, bool v) { l.SetEnabled(v); });
}

void TAction::SetChecked(bool checked) {
    Propagate(FChecked, checked, [](TActionLink& l, bool v) { l.SetChecked(v); });
}

void TAction::SetVisible(bool visible) {
    Propagate(FVisible, visible, [](TActionLink& l, bool v) { l.SetVisible(v); });
}

void TAction::SetImageIndex(int index) {
    Propagate(FImageIndex, index, [](TActionLink& l, int v) { l.SetImageIndex(v); });
}

bool TAction::Execute() {
    // False tells the caller that nothing ran, so a shortcut or a hint may go on to another taker.
    if (!FEnabled || !OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

bool TAction::DoHint(WideString& hint) {
    bool canShow = true;
    if (OnHint) OnHint(hint, canShow);
    return canShow;
}

void TAction::Assign(const TPersistent* source) {
    // A control gives only these four values; shortcut, checked state, image and handlers stay as
    // they were. The setters are used so that this action's clients follow.
    if (const auto* control = dynamic_cast<const TControl*>(source)) {
        SetCaption(control->Caption());
        SetHint(control->Hint);
        SetEnabled(control->Enabled());
        SetVisible(control->Visible());
        return;
    }
    TComponent::Assign(source);
}

void TAction::AssignTo(TPersistent* dest) const {
    auto* action = dynamic_cast<TAction*>(dest);
    // Values go through the setters of the destination, whose clients follow; its list and its
    // links stay its own. The handlers are plain fields with no link to tell.
    if (!action) return TComponent::AssignTo(dest);
    action->SetCaption(FCaption);
    action->SetHint(FHint);
    action->SetShortCut(FShortCut);
    action->SetEnabled(FEnabled);
    action->SetChecked(FChecked);
    action->SetVisible(FVisible);
    action->SetImageIndex(FImageIndex);
    action->OnExecute = OnExecute;
    action->OnUpdate = OnUpdate;
    action->OnHint = OnHint;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {
    // The walk starts at the owner itself and stops at the first form, so a list inside nested
    // owners serves the nearest one.
    for (TComponent* c = owner; c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c)) {
            FForm = form;
            form->AddActionList(this);
            break;
        }
}

TActionList::~TActionList() {
    if (FForm) FForm->RemoveActionList(this);
    // An action may outlive its list; with FList cleared, its destructor does not reach into the
    // destroyed FActions.
    for (TAction* action : std::vector<TAction*>(FActions))
        action->FList = nullptr;
}

void TActionList::FormGone(TForm* form) {
    // Once the form is forgotten, the list's destructor no longer calls it.
    if (FForm == form) FForm = nullptr;
}

bool TActionList::IsShortCut(TShortCut shortCut) {
    // 0 is the value of an action without a shortcut, so it would otherwise match the first such
    // action. Past this test the first enabled match decides: if it has no OnExecute the answer is
    // false, and later actions with the same shortcut are not tried.
    if (shortCut == 0) return false;
    for (TAction* action : std::vector<TAction*>(FActions))
        if (action->ShortCut() == shortCut && action->Enabled()) return action->Execute();
    return false;
}

bool THintAction::Execute() {
    // An OnHint-style handler set on the action wins; the forms are asked only when the base ran
    // nothing. Either form may be null.
    if (TAction::Execute()) return true;
    for (TForm* form : {Screen->ActiveForm(), Application->MainForm})
        if (form && OfferAction(*form, *this)) return true;
    return false;
}
