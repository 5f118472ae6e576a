/*
 * Carries out ready-made actions on edits and memos, on help, on dialogs and on the main form, and
 * runs text searches. An action's Update sets whether it is enabled, and Execute checks that state
 * again before it works, except where an OnExecute handler takes over. Edit actions find their
 * target anew at each call, while search actions remember the edit they were started from, since
 * their dialog reports back later. The small helpers hide whether the target is a TEdit or a
 * TMemo.
 */
#include "platform/ui/controls/std_actions.h"

#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls/clipboard.h"
#include "platform/ui/controls/memo.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/controls/text_search.h"
#include "platform/ui/controls/web_address.h"
#include "platform/ui/form.h"

namespace {

// Runs the same generic lambda on whichever of the two classes the control is. The caller must
// pass a TEdit or a TMemo, as whatever is not a memo is cast to TEdit unchecked. Both calls must
// return the same type, or the auto return does not compile.
template <class Work> auto OnEdit(TWinControl& edit, Work work) {
    if (auto* memo = dynamic_cast<TMemo*>(&edit)) return work(*memo);
    return work(static_cast<TEdit&>(edit));
}

} // namespace

// --- Edit actions

namespace ui {

// The active form wins. With none active, the owners are climbed from the action list, or from the
// action's own owner when it has no list, until a form turns up; null when the chain has none.
TForm* ActionForm(const TAction& action) {
    if (TForm* form = Screen->ActiveForm()) return form;
    for (const TComponent* c = action.ActionList() ? action.ActionList() : action.Owner(); c;
         c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(const_cast<TComponent*>(c))) return form;
    return nullptr;
}

TWinControl* FocusedEdit(const TAction& action) {
    TForm* form = ActionForm(action);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    return dynamic_cast<TEdit*>(focused) || dynamic_cast<TMemo*>(focused) ? focused : nullptr;
}

int EditSelLength(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.SelLength(); });
}

void EditSetSelLength(TWinControl& edit, int length) {
    OnEdit(edit, [length](auto& e) { e.SetSelLength(length); });
}

bool EditReadOnly(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.ReadOnly(); });
}

void EditClearSelection(TWinControl& edit) {
    OnEdit(edit, [](auto& e) {
        // A read-only edit or an empty selection is left alone, so callers need not test for
        // either.
        if (!e.ReadOnly() && e.SelLength() > 0) e.SetSelText(u"");
    });
}

} // namespace ui

void TEditAction::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FControl.Removed(component);
}

TWinControl* TEditAction::GetControl(TObject* target) {
    if (dynamic_cast<TEdit*>(target) || dynamic_cast<TMemo*>(target))
        return static_cast<TWinControl*>(target);
    return nullptr;
}

bool TEditAction::HandlesTarget(TObject* target) const { return GetControl(target) != nullptr; }

TForm* TEditAction::TargetForm() const { return ui::ActionForm(*this); }

TWinControl* TEditAction::Target() const {
    // An assigned control settles the matter: if this action cannot handle it the result is null,
    // and the focused control is not tried instead.
    if (TWinControl* control = FControl.Get()) return HandlesTarget(control) ? control : nullptr;
    TForm* form = TargetForm();
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    return focused && HandlesTarget(focused) ? focused : nullptr;
}

void TEditAction::UpdateTarget(TObject* target) { SetEnabled(GetControl(target) != nullptr); }

bool TEditAction::Execute() {
    // A handler replaces the built-in work entirely, so neither a target nor the enabled state is
    // looked at here.
    if (OnExecute) return TAction::Execute();
    TWinControl* target = Target();
    if (!Enabled() || !target) return false;
    ExecuteTarget(target);
    return true;
}

bool TEditAction::Update() {
    // When the base class reports the update as handled, the enabled state is left as it stands.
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
    // Tested again because the edit may have become read-only since the last UpdateTarget.
    if (!edit || ui::EditReadOnly(*edit)) return;
    if (auto* memo = dynamic_cast<TMemo*>(edit)) return memo->CutToClipboard();
    // The text must reach the clipboard before the next line removes it from the edit.
    Clipboard().SetAsText(static_cast<TEdit*>(edit)->SelText());
    ui::EditClearSelection(*edit);
}

void TEditCopy::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && ui::EditSelLength(*edit) > 0);
}

void TEditCopy::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (auto* memo = dynamic_cast<TMemo*>(edit)) return memo->CopyToClipboard();
    if (edit) Clipboard().SetAsText(static_cast<TEdit*>(edit)->SelText());
}

void TEditPaste::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    // The clipboard is asked last, and so not at all when there is no edit or it is read-only.
    SetEnabled(edit && !ui::EditReadOnly(*edit) && Clipboard().HasText());
}

void TEditPaste::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (!edit || ui::EditReadOnly(*edit)) return;
    if (auto* memo = dynamic_cast<TMemo*>(edit)) {
        memo->PasteFromClipboard();
        return;
    }
    // Takes the place of the selection in the edit.
    static_cast<TEdit*>(edit)->SetSelText(Clipboard().AsText());
}

void TEditSelectAll::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && OnEdit(*edit, [](auto& e) { return !e.Text().empty(); }));
}

void TEditSelectAll::ExecuteTarget(TObject* target) {
    if (TWinControl* edit = GetControl(target))
        OnEdit(*edit, [](auto& e) {
            // The start is set before the length, as in EditSelect, because the length is counted
            // from the start.
            e.SetSelStart(0);
            e.SetSelLength(static_cast<int>(e.Text().size()));
        });
}

void TEditUndo::UpdateTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    SetEnabled(edit && !ui::EditReadOnly(*edit) &&
               OnEdit(*edit, [](auto& e) { return e.CanUndo(); }));
}

void TEditUndo::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (edit && !ui::EditReadOnly(*edit)) OnEdit(*edit, [](auto& e) { e.Undo(); });
}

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
    // Without a help file the action is disabled, matching the test in Execute.
    SetEnabled(Application && !Application->HelpFile.empty());
    return true;
}

bool THelpAction::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || !Application || Application->HelpFile.empty()) return false;
    ui::OpenWebAddress(Application->HelpFile);
    return true;
}

// For actions that have no target to inspect: a handler decides the enabled state, and without one
// the action is disabled.
bool UpdateWithoutTarget(TAction& action) {
    if (action.OnUpdate) {
        action.OnUpdate(&action);
    } else {
        action.SetEnabled(false);
    }
    return true;
}

TCommonDialog* TCommonDialogAction::Dialog() {
    // The dialog is made at the first call and then kept, so its settings last from one run to the
    // next. A null dialog class leaves the result null, and Execute then returns false.
    if (!FDialog)
        if (TDialogClass make = GetDialogClass()) FDialog = make(this);
    return FDialog;
}

bool TCommonDialogAction::Execute() {
    if (!Enabled() || !Dialog()) return false;
    if (BeforeExecute) BeforeExecute(this);
    // Stored before the handlers run, so that they can already read the result.
    FExecuteResult = ExecuteDialog();
    const TNotifyEvent& after = FExecuteResult ? OnAccept : OnCancel;
    if (after) after(this);
    // True also after a cancel: it tells that the action ran, not that the dialog was accepted.
    return true;
}

bool TFileExit::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || !Application->MainForm) return false;
    Application->MainForm->Close();
    return true;
}

// --- Search actions

namespace {

WideString EditText(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.Text(); });
}

int EditSelStart(TWinControl& edit) {
    return OnEdit(edit, [](auto& e) { return e.SelStart(); });
}

void EditSelect(TWinControl& edit, int start, int length) {
    OnEdit(edit, [=](auto& e) {
        e.SetSelStart(start);
        e.SetSelLength(length);
    });
}

ui::TTextSearch SearchOptions(uint32_t options) {
    return {.MatchCase = (options & frMatchCase) != 0,
            .WholeWord = (options & frWholeWord) != 0,
            .Up = (options & frDown) == 0};
}

// The match of the dialog's text from the selection (or from the start);
// -1 for none.
int NextMatch(TWinControl& edit, const TFindDialog& dialog, bool fromStart) {
    const WideString text = EditText(edit);
    const ui::TTextSearch search = SearchOptions(dialog.Options);
    const int start = fromStart ? 0 : EditSelStart(edit);
    // Going up, the selection's start is the limit; going down, the search begins at its end. With
    // a match selected at 4 and 2 long, the limit is 4 upwards and the start is 6 downwards, so
    // the same match is not found again.
    if (search.Up) return ui::FindInText(text, dialog.FindText, 0, fromStart ? -1 : start, search);
    return ui::FindInText(text, dialog.FindText, fromStart ? 0 : start + ui::EditSelLength(edit),
                          -1, search);
}

void NotFound(const WideString& what) {
    ui::MessageBox(u"Texte non trouvé : \"" + what + u"\"", Application->Title,
                   TMsgDlgType::mtInformation, TMsgButtons::mbOK);
}

} // namespace

void TSearchAction::Notification(TComponent* component, TOperation operation) {
    TCommonDialogAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FControl.Removed(component);
}

bool TSearchAction::Update() {
    if (TAction::Update()) return true;
    // A remembered edit is enough, so the action stays enabled when the focus has moved elsewhere.
    SetEnabled(ui::FocusedEdit(*this) || FControl.Get());
    return true;
}

bool TSearchAction::Execute() {
    if (OnExecute) {
        if (!Enabled()) return false;
        OnExecute(this);
        return true;
    }
    // Remembered now, because the dialog's Find comes later, when the focus may be in the dialog.
    // With no edit focused, the one from the previous run stays in use.
    if (TWinControl* edit = ui::FocusedEdit(*this)) FControl.Set(edit);
    if (!FControl.Get() || !FindDialog()) return false;
    // Must be set before the base class shows the dialog, or its Find button would reach nothing
    // here.
    FindDialog()->OnFind = [this](TObject*) { Find(); };
    return TCommonDialogAction::Execute();
}

bool TSearchAction::Search(bool fromStart) {
    TWinControl* edit = FControl.Get();
    TFindDialog* dialog = FindDialog();
    if (!edit || !dialog) return false;
    const int found = NextMatch(*edit, *dialog, fromStart);
    if (found < 0) {
        NotFound(dialog->FindText);
        return false;
    }
    // Selecting the match also marks the place from which the next search goes on.
    EditSelect(*edit, found, static_cast<int>(dialog->FindText.size()));
    return true;
}

bool TSearchReplace::Execute() {
    // Hooked up before the inherited Execute, which sets OnFind in the same way and opens the
    // dialog.
    if (TReplaceDialog* dialog = ReplaceDialog())
        dialog->OnReplace = [this](TObject*) { Replace(); };
    return TSearchFind::Execute();
}

void TSearchReplace::Replace() {
    TWinControl* edit = SearchControl();
    TReplaceDialog* dialog = ReplaceDialog();
    // An empty search text must stop here: ReplaceAll steps on by its length and would not advance
    // with 0.
    if (!edit || !dialog || dialog->FindText.empty()) return;
    // Nothing can be replaced in a read-only edit, so the button acts as a plain search.
    if (ui::EditReadOnly(*edit)) return (void)Search();
    auto put = [&] { OnEdit(*edit, [&](auto& e) { e.SetSelText(dialog->ReplaceText); }); };
    if (!(dialog->Options & frReplaceAll)) {
        const WideString selected = OnEdit(*edit, [](auto& e) { return e.SelText(); });
        ui::TTextSearch exact = SearchOptions(dialog->Options);
        // The selection is compared by itself, so neighbouring letters and direction have no part
        // in it; the case setting still counts. Equal length and a match at 0 together mean that
        // the whole selection is the searched text.
        exact.WholeWord = exact.Up = false;
        if (selected.size() == dialog->FindText.size() &&
            ui::FindInText(selected, dialog->FindText, 0, -1, exact) == 0)
            put();
        // Runs whether or not something was replaced: the first press may just find a match, and
        // the next one replaces it and moves on.
        Search();
        return;
    }
    ReplaceAll(*edit, *dialog);
}

// Every match from the start, found in the text as it was, replaced in one
// change: a memo's view replaces them in place, an edit takes its new text.
void TSearchReplace::ReplaceAll(TWinControl& edit, const TReplaceDialog& dialog) {
    const WideString text = EditText(edit);
    ui::TTextSearch search = SearchOptions(dialog.Options);
    // The starts must be in rising order for the joining below, whatever direction the dialog has.
    search.Up = false;
    const int length = static_cast<int>(dialog.FindText.size());
    std::vector<int> starts;
    // Going on at found + length keeps matches from overlapping: "aa" in "aaaa" is found at 0 and
    // 2, not at 1.
    for (int found = ui::FindInText(text, dialog.FindText, 0, -1, search); found >= 0;
         found = ui::FindInText(text, dialog.FindText, found + length, -1, search))
        starts.push_back(found);
    if (starts.empty()) return NotFound(dialog.FindText);
    if (auto* memo = dynamic_cast<TMemo*>(&edit))
        return memo->ReplaceRanges(starts, length, dialog.ReplaceText);
    WideString replaced;
    int from = 0;
    for (const int start : starts) {
        // Copies the stretch since the last match, then the replacement. For "a-b-c" with "-"
        // replaced by "++", the starts 1 and 3 give "a++" and then "a++b++".
        replaced.append(text, from, start - from).append(dialog.ReplaceText);
        from = start + length;
    }
    // Taken before the tail is added, so the caret lands right after the last replacement: at 6 in
    // "a++b++c".
    const int caret = static_cast<int>(replaced.size());
    replaced.append(text, from);
    // The whole text is selected so that one SetSelText exchanges it all.
    EditSelect(edit, 0, static_cast<int>(text.size()));
    OnEdit(edit, [&](auto& e) { e.SetSelText(replaced); });
    EditSelect(edit, caret, 0);
}

bool TSearchFindFirst::Execute() {
    // Set at each run, so reopening the action begins at the top again.
    FFromStart = true;
    return TSearchFind::Execute();
}

// The exchange clears the flag as it reads it: the first Find after Execute starts at the
// beginning, and later ones go on from the selection.
void TSearchFindFirst::Find() { Search(std::exchange(FFromStart, false)); }

bool TSearchFindNext::Update() {
    if (TAction::Update()) return true;
    TSearchFind* find = FSearchFind.Get();
    // An edit with the focus will do, since Execute can then start the linked find action on it.
    SetEnabled(find && (find->SearchControl() || ui::FocusedEdit(*find)));
    return true;
}

bool TSearchFindNext::Execute() {
    if (OnExecute) return TAction::Execute();
    TSearchFind* find = FSearchFind.Get();
    if (!Enabled() || !find) return false;
    TFindDialog* dialog = find->FindDialog();
    // With no edit, dialog or search text to repeat, the linked action runs in full and its dialog
    // asks for them.
    if (!find->SearchControl() || !dialog || dialog->FindText.empty()) return find->Execute();
    find->Search();
    // True even if nothing was found, as Search has already told the user.
    return true;
}

void TSearchFindNext::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FSearchFind.Removed(component);
}
