/*
 * Carries out the standard actions of menus and buttons. A hint action offers itself to the
 * controls of the active form, then of the main form. An edit action looks for a text box through
 * Target, sets its own enabled state from it in UpdateTarget and changes it in ExecuteTarget, with
 * OnEdit hiding whether the box is a TEdit or a TMemo. The help, dialog and exit actions need no
 * text box and work through Application or a dialog of their own.
 */
#include "platform/ui/std_actions.h"

#include "platform/ui/application.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form.h"
#include "platform/ui/memo.h"
#include "platform/ui/std_controls.h"
#include "platform/ui/web_address.h"

namespace {

// Offers the action to the control and the controls inside it.
bool OfferAction(TControl& control, TAction& action) {
    // A hidden control ends the search for its whole branch. Otherwise the control itself is asked
    // before its children, and the first taker stops the search.
    if (!control.Visible()) return false;
    if (control.ExecuteAction(action)) return true;
    if (const auto* parent = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (OfferAction(*parent->Controls(i), action)) return true;
    return false;
}

// Calls work with the box as its real type, so one generic lambda serves both classes and must
// return the same type for each. The cast to TEdit is unchecked: the caller must pass a TMemo or a
// TEdit, as GetControl ensures.
template <class Work> auto OnEdit(TWinControl& edit, Work work) {
    if (auto* memo = dynamic_cast<TMemo*>(&edit)) return work(*memo);
    return work(static_cast<TEdit&>(edit));
}

} // namespace

bool THintAction::Execute() {
    if (TAction::Execute()) return true;
    for (TForm* form : {Screen->ActiveForm(), Application->MainForm})
        if (form && OfferAction(*form, *this)) return true;
    return false;
}

// --- Edit actions

namespace ui {

int EditSelLength(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.SelLength(); });
}

void EditSetSelLength(TWinControl& edit, int length) {
    OnEdit(edit, [length](auto& e) { e.SetSelLength(length); });
}

bool EditReadOnly(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.ReadOnly(); });
}

// Leaves a read-only box and an empty selection alone, so callers need not test for either.
void EditClearSelection(TWinControl& edit) {
    OnEdit(edit, [](auto& e) {
        if (!e.ReadOnly() && e.SelLength() > 0) e.SetSelText(u"");
    });
}

} // namespace ui

void TEditAction::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    // FControl refers to a component that can go before the action does, so it has to hear of the
    // removal.
    if (operation == TOperation::opRemove) FControl.Removed(component);
}

// The gate for the unchecked casts in this code: null, or an object that is neither class, gives
// null.
TWinControl* TEditAction::GetControl(TObject* target) {
    if (dynamic_cast<TEdit*>(target) || dynamic_cast<TMemo*>(target))
        return static_cast<TWinControl*>(target);
    return nullptr;
}

bool TEditAction::HandlesTarget(TObject* target) const { return GetControl(target) != nullptr; }

// The active form, else the form holding the action (its list's owner).
TForm* TEditAction::TargetForm() const {
    if (TForm* form = Screen->ActiveForm()) return form;
    // Without a list the climb starts at the action's own owner. It goes up owner by owner to the
    // nearest form.
    for (const TComponent* c = ActionList() ? ActionList() : Owner(); c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(const_cast<TComponent*>(c))) return form;
    return nullptr;
}

TWinControl* TEditAction::Target() const {
    // A control set explicitly decides alone: if it is no text box there is no target, even when
    // the focused control would do.
    if (TWinControl* control = FControl.Get()) return HandlesTarget(control) ? control : nullptr;
    TForm* form = TargetForm();
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    return focused && HandlesTarget(focused) ? focused : nullptr;
}

void TEditAction::UpdateTarget(TObject* target) { SetEnabled(GetControl(target) != nullptr); }

// A handler replaces the built-in work and gets no check of target or enabled state here. Without
// one, false tells the caller that nothing was done.
bool TEditAction::Execute() {
    if (OnExecute) return TAction::Execute();
    TWinControl* target = Target();
    if (!Enabled() || !target) return false;
    ExecuteTarget(target);
    return true;
}

// When TAction::Update has dealt with the state, the target is not consulted. Otherwise a missing
// target disables the action, so an enabled state does not outlast its text box.
bool TEditAction::Update() {
    if (TAction::Update()) return true;
    if (TWinControl* target = Target()) {
        UpdateTarget(target);
    } else {
        SetEnabled(false);
    }
    return true;
}

void TEditCut::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && ui::EditSelLength(*edit) > 0 && !ui::EditReadOnly(*edit));
}

void TEditCut::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (!edit || ui::EditReadOnly(*edit)) return;
    // The copy must come before the clearing, which removes the selected text.
    OnEdit(*edit, [](auto& e) { Clipboard().SetAsText(e.SelText()); });
    ui::EditClearSelection(*edit);
}

// Unlike cutting, copying is open to a read-only box, since it leaves the text unchanged.
void TEditCopy::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && ui::EditSelLength(*edit) > 0);
}

void TEditCopy::ExecuteTarget(TObject* target) {
    if (TWinControl* edit = GetControl(target))
        OnEdit(*edit, [](auto& e) { Clipboard().SetAsText(e.SelText()); });
}

void TEditPaste::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && !ui::EditReadOnly(*edit) && Clipboard().HasText());
}

void TEditPaste::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    // Checked again because the enabled state dates from the last update, and the box may have
    // become read-only since.
    if (!edit || ui::EditReadOnly(*edit)) return;
    OnEdit(*edit, [](auto& e) { e.SetSelText(Clipboard().AsText()); });
}

void TEditSelectAll::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && OnEdit(*edit, [](auto& e) { return !e.Text().empty(); }));
}

void TEditSelectAll::ExecuteTarget(TObject* target) {
    if (TWinControl* edit = GetControl(target))
        OnEdit(*edit, [](auto& e) {
            e.SetSelStart(0);
            e.SetSelLength(static_cast<int>(e.Text().size()));
        });
}

void TEditUndo::UpdateTarget(TObject*) { SetEnabled(false); }

void TEditDelete::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && ui::EditSelLength(*edit) > 0 && !ui::EditReadOnly(*edit));
}

void TEditDelete::ExecuteTarget(TObject* target) {
    if (TWinControl* edit = GetControl(target)) ui::EditClearSelection(*edit);
}

// --- Window, help and dialog actions

bool THelpAction::Update() {
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    SetEnabled(Application && !Application->HelpFile.empty());
    return true;
}

bool THelpAction::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || !Application || Application->HelpFile.empty()) return false;
    ui::OpenWebAddress(Application->HelpFile);
    return true;
}

// Only an OnUpdate handler can enable such an action; without one it is disabled on each update.
bool UpdateWithoutTarget(TAction& action) {
    if (action.OnUpdate) {
        action.OnUpdate(&action);
    } else {
        action.SetEnabled(false);
    }
    return true;
}

// The dialog is made at the first call and kept, so later runs reuse it with its settings. With no
// dialog class the result is null.
TCommonDialog* TCommonDialogAction::Dialog() {
    if (!FDialog)
        if (TDialogClass make = GetDialogClass()) FDialog = make(this);
    return FDialog;
}

// The dialog exists before BeforeExecute runs, so that handler can set it up. The result is stored
// before OnAccept or OnCancel is called, and a cancelled dialog still returns true because the
// action was carried out.
bool TCommonDialogAction::Execute() {
    if (!Enabled() || !Dialog()) return false;
    if (BeforeExecute) BeforeExecute(this);
    FExecuteResult = Dialog()->Execute();
    const TNotifyEvent& after = FExecuteResult ? OnAccept : OnCancel;
    if (after) after(this);
    return true;
}

bool TFileExit::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || !Application->MainForm) return false;
    Application->MainForm->Close();
    return true;
}

// Passes on the removal for the linked find action, as TEditAction does for its control.
void TSearchFindNext::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FSearchFind.Removed(component);
}
