#pragma once
// The ready-made actions (the hint action is the core's, actions.h): the edit actions (cut, copy,
// paste, select all, undo, delete on an edit or a memo), the window and help
// actions, the common-dialog actions (file open, open with, save as, print
// set-up, the font and colour dialogs, print) and the search actions.
//
// An edit action works on its Control when set, else on the focused control
// of the active form when that is an edit or a memo; without one it does
// nothing, and its update leaves it disabled. A dialog action makes its
// dialog at the first use (GetDialogClass), owned by the action, and runs
// BeforeExecute, the dialog, then OnAccept or OnCancel. This system has no
// MDI forms and no help engine: the window and help actions find no target
// (disabled by their update). The print set-up and print actions choose
// Printer()'s printer or PDF file (printer.h).
#include "platform/rtl/component_ref.h"
#include "platform/ui/actions.h"
#include "platform/ui/control.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/controls/find_dialog.h"
#include "platform/ui/controls/printer.h"

class TForm;

class TEditAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TEditAction"; }
    TWinControl* Control() const { return FControl.Get(); }
    void SetControl(TWinControl* control) { FControl.Set(control); }

    // An edit or a memo.
    virtual bool HandlesTarget(TObject* target) const;
    // Enables the action from the target's state.
    virtual void UpdateTarget(TObject* target);
    virtual void ExecuteTarget(TObject* target) { (void)target; }
    // OnExecute when set, else ExecuteTarget on the target; false without.
    bool Execute() override;
    // OnUpdate when set, else UpdateTarget; disabled without a target.
    bool Update() override;
    // Control, else the focused control of the active form (of the form
    // holding the action when no form of the program is active) when it
    // handles it; null.
    TWinControl* Target() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The target as a control (an edit or a memo), null otherwise.
    static TWinControl* GetControl(TObject* target);

private:
    TForm* TargetForm() const;
    TComponentRef<TWinControl> FControl{*this};
};

// Cut and copy need a selection (cut a writable edit), paste a text on the
// clipboard and a writable edit, select all a text.
class TEditCut : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditCut"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};
class TEditCopy : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditCopy"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};
class TEditPaste : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditPaste"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};
class TEditSelectAll : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditSelectAll"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};
// Takes back what was last typed; enabled while there is something to take
// back in a writable edit.
class TEditUndo : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditUndo"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};
// Deletes the selection; enabled while there is one in a writable edit.
class TEditDelete : public TEditAction {
public:
    using TEditAction::TEditAction;
    WideString ClassName() const override { return u"TEditDelete"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};

// The selection of an edit or a memo, for the edit actions.
namespace ui {
int EditSelLength(TWinControl& edit);
void EditSetSelLength(TWinControl& edit, int length);
bool EditReadOnly(TWinControl& edit);
// Deletes the selection; a read-only edit refuses.
void EditClearSelection(TWinControl& edit);
// The active form, else the form holding the action (its list's owner).
TForm* ActionForm(const TAction& action);
// The focused control of that form when it is an edit or a memo; null.
TWinControl* FocusedEdit(const TAction& action);
} // namespace ui

// The update of an action that finds no target here: OnUpdate when set,
// else the action is disabled.
bool UpdateWithoutTarget(TAction& action);

// Window actions work on MDI children, which this system has none of.
class TWindowAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TWindowAction"; }
    bool Update() override { return UpdateWithoutTarget(*this); }
};
// An action class that adds nothing but its name (class names cannot be
// parenthesised).
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LUMENO_ACTION(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        WideString ClassName() const override { return u"" #Name; }                                \
    }
// NOLINTEND(bugprone-macro-parentheses)
LUMENO_ACTION(TWindowClose, TWindowAction);
LUMENO_ACTION(TWindowCascade, TWindowAction);
LUMENO_ACTION(TWindowTileHorizontal, TWindowAction);
LUMENO_ACTION(TWindowTileVertical, TWindowAction);
LUMENO_ACTION(TWindowMinimizeAll, TWindowAction);
LUMENO_ACTION(TWindowArrange, TWindowAction);

// Help actions open the application's help file (TApplication::HelpFile)
// with the desktop's viewer for it (through the web-address opener,
// xdg-open): there is no help engine to ask for a topic, so each opens the
// whole file. Enabled while there is a help file.
class THelpAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"THelpAction"; }
    bool Update() override;
    bool Execute() override;
};
LUMENO_ACTION(THelpContents, THelpAction);
LUMENO_ACTION(THelpTopicSearch, THelpAction);
LUMENO_ACTION(THelpOnHelp, THelpAction);
LUMENO_ACTION(THelpContextAction, THelpAction);

// Makes the dialog of a dialog action, owned by the action.
using TDialogClass = TCommonDialog* (*)(TComponent* owner);
template <class Dialog> TCommonDialog* MakeDialog(TComponent* owner) { return new Dialog(owner); }

class TCommonDialogAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TCommonDialogAction"; }
    // Made at the first call; null when the action has no dialog.
    TCommonDialog* Dialog();
    TNotifyEvent BeforeExecute;
    TNotifyEvent OnAccept;
    TNotifyEvent OnCancel;
    // Whether the last dialog was accepted.
    bool ExecuteResult() const { return FExecuteResult; }
    // Enabled and with a dialog: BeforeExecute, the dialog, then OnAccept
    // or OnCancel; true then.
    bool Execute() override;

protected:
    virtual TDialogClass GetDialogClass() const { return nullptr; }
    // Shows the dialog; true when accepted. A dialog with a run of its own
    // (the wide file dialogs) is run that way by its action.
    virtual bool ExecuteDialog() { return Dialog()->Execute(); }

private:
    TCommonDialog* FDialog = nullptr;
    bool FExecuteResult = false;
};

LUMENO_ACTION(TFileAction, TCommonDialogAction);
class TFileOpen : public TFileAction {
public:
    using TFileAction::TFileAction;
    WideString ClassName() const override { return u"TFileOpen"; }
    TOpenDialog* Dialog() { return static_cast<TOpenDialog*>(TCommonDialogAction::Dialog()); }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TOpenDialog>; }
};
// The file chosen to open with a program of the person's choice.
class TFileOpenWith : public TFileOpen {
public:
    using TFileOpen::TFileOpen;
    WideString ClassName() const override { return u"TFileOpenWith"; }
    WideString FileName;
};
class TFileSaveAs : public TFileAction {
public:
    using TFileAction::TFileAction;
    WideString ClassName() const override { return u"TFileSaveAs"; }
    // A saving dialog (a TSaveDialog here, a wide one in the wide action).
    TOpenDialog* Dialog() { return static_cast<TOpenDialog*>(TCommonDialogAction::Dialog()); }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TSaveDialog>; }
};
class TFilePrintSetup : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TFilePrintSetup"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TPrinterSetupDialog>; }
};
// Closes the main form (which ends the program).
class TFileExit : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TFileExit"; }
    bool Execute() override;
};

// The search actions search an edit or a memo (a rich edit too): the one
// that had the focus when the action ran, kept while the dialog stays open.
// A search goes from the selection's end (up: back from its start), in
// FindText with the dialog's case and whole-word options; a match is
// selected, a miss says so in a message box. Enabled while an edit or a
// memo has the focus, or one is being searched.
class TSearchAction : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TSearchAction"; }
    TFindDialog* FindDialog() { return dynamic_cast<TFindDialog*>(Dialog()); }
    // The edit being searched; null before the action ran.
    TWinControl* SearchControl() const { return FControl.Get(); }
    // Searches once more with the dialog's text and options (from the start
    // of the text when fromStart); true when found.
    bool Search(bool fromStart = false);
    bool Update() override;
    // Takes the focused edit as the one to search, then shows the dialog.
    bool Execute() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The dialog's find button.
    virtual void Find() { Search(); }

private:
    TComponentRef<TWinControl> FControl{*this};
};
class TSearchFind : public TSearchAction {
public:
    using TSearchAction::TSearchAction;
    WideString ClassName() const override { return u"TSearchFind"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TFindDialog>; }
};
// Replace puts ReplaceText for the selection when that is a match, then
// finds the next; replace all puts it for every match from the start of the
// text on (a read-only edit is searched, never changed).
class TSearchReplace : public TSearchFind {
public:
    using TSearchFind::TSearchFind;
    WideString ClassName() const override { return u"TSearchReplace"; }
    TReplaceDialog* ReplaceDialog() { return dynamic_cast<TReplaceDialog*>(Dialog()); }
    bool Execute() override;

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TReplaceDialog>; }

private:
    void Replace();
    void ReplaceAll(TWinControl& edit, const TReplaceDialog& dialog);
};
// The first search after the dialog shows starts at the text's start.
class TSearchFindFirst : public TSearchFind {
public:
    using TSearchFind::TSearchFind;
    WideString ClassName() const override { return u"TSearchFindFirst"; }
    bool Execute() override;

protected:
    void Find() override;

private:
    bool FFromStart = false;
};
// Repeats the search of its find action (shows that action's dialog when it
// has no text to find yet).
class TSearchFindNext : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TSearchFindNext"; }
    TSearchFind* SearchFind() const { return FSearchFind.Get(); }
    void SetSearchFind(TSearchFind* searchFind) { FSearchFind.Set(searchFind); }
    bool Update() override;
    bool Execute() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponentRef<TSearchFind> FSearchFind{*this};
};

class TFontEdit : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TFontEdit"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TFontDialog>; }
};
class TColorSelect : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TColorSelect"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TColorDialog>; }
};
class TPrintDlg : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TPrintDlg"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TPrintDialog>; }
};
