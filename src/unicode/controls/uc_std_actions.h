#pragma once
// The wide standard actions: each is the platform's ready-made action of the
// same name, marked IUcAction. Assigning one action to another copies, after
// the platform's copy (texts, shortcut, states, execute, update and hint
// handlers), what the platform leaves out: the caption and hint of a control
// source, the dialog handlers between dialog actions, the file name between
// open-with actions and the find action between find-next actions. The file
// open, open-with and save-as actions make wide file dialogs; the delete
// action is always enabled and deletes the character after the caret when
// nothing is selected.
#include <utility>

#include "platform/ui/controls/std_actions.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_file_dialogs.h"

// The action and the source, both of class T; both null when either is not.
template <class T>
std::pair<T*, const T*> UcBothActions(TAction& action, const TPersistent* source) {
    auto* to = dynamic_cast<T*>(&action);
    const auto* from = dynamic_cast<const T*>(source);
    if (to && from) return {to, from};
    return {nullptr, nullptr};
}

// After the platform's copy: the wide texts (uc_actions.h), then each field
// that both actions have and the platform does not copy.
void UcStdActn_AfterInherited_Assign(TAction& action, const TPersistent* source);

// A wide action over its platform action: the platform's copy, then the
// wide one.
template <class Base> class TUcStdActionOf : public Base, public IUcAction {
public:
    using Base::Base;
    void Assign(const TPersistent* source) override {
        Base::Assign(source);
        UcStdActn_AfterInherited_Assign(*this, source);
    }
};

// A wide action that adds nothing but its name (class names cannot be
// parenthesised).
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LUMENO_UC_ACTION(Name, Base, Over)                                                         \
    class Name : public Over<Base> {                                                               \
    public:                                                                                        \
        using Over<Base>::Over;                                                                    \
        WideString ClassName() const override { return u"" #Name; }                                \
    }
#define LUMENO_UC_STD_ACTION(Name, Base) LUMENO_UC_ACTION(Name, Base, TUcStdActionOf)
// NOLINTEND(bugprone-macro-parentheses)

LUMENO_UC_STD_ACTION(TUcHintAction, THintAction);
LUMENO_UC_STD_ACTION(TUcEditAction, TEditAction);
LUMENO_UC_STD_ACTION(TUcEditCut, TEditCut);
LUMENO_UC_STD_ACTION(TUcEditCopy, TEditCopy);
LUMENO_UC_STD_ACTION(TUcEditPaste, TEditPaste);
LUMENO_UC_STD_ACTION(TUcEditSelectAll, TEditSelectAll);
LUMENO_UC_STD_ACTION(TUcEditUndo, TEditUndo);

// Enabled whatever the edit's state; with nothing selected it selects the
// character after the caret (a memo's line break whole), then deletes the
// selection, which a read-only edit refuses.
class TUcEditDelete : public TUcStdActionOf<TEditDelete> {
public:
    using TUcStdActionOf<TEditDelete>::TUcStdActionOf;
    WideString ClassName() const override { return u"TUcEditDelete"; }
    void UpdateTarget(TObject* target) override;
    void ExecuteTarget(TObject* target) override;
};

LUMENO_UC_STD_ACTION(TUcWindowAction, TWindowAction);
LUMENO_UC_STD_ACTION(TUcWindowClose, TWindowClose);
LUMENO_UC_STD_ACTION(TUcWindowCascade, TWindowCascade);
LUMENO_UC_STD_ACTION(TUcWindowTileHorizontal, TWindowTileHorizontal);
LUMENO_UC_STD_ACTION(TUcWindowTileVertical, TWindowTileVertical);
LUMENO_UC_STD_ACTION(TUcWindowMinimizeAll, TWindowMinimizeAll);
LUMENO_UC_STD_ACTION(TUcWindowArrange, TWindowArrange);
LUMENO_UC_STD_ACTION(TUcHelpAction, THelpAction);
LUMENO_UC_STD_ACTION(TUcHelpContents, THelpContents);
LUMENO_UC_STD_ACTION(TUcHelpTopicSearch, THelpTopicSearch);
LUMENO_UC_STD_ACTION(TUcHelpOnHelp, THelpOnHelp);
LUMENO_UC_STD_ACTION(TUcHelpContextAction, THelpContextAction);
LUMENO_UC_STD_ACTION(TUcCommonDialogAction, TCommonDialogAction);
LUMENO_UC_STD_ACTION(TUcFileAction, TFileAction);

// The file actions' dialogs are the wide ones, run as such (ExecuteWide):
// the chosen names in the wide Files, DefaultExt and the returned options.
class TUcFileOpen : public TUcStdActionOf<TFileOpen> {
public:
    using TUcStdActionOf<TFileOpen>::TUcStdActionOf;
    WideString ClassName() const override { return u"TUcFileOpen"; }
    TUcOpenDialog* Dialog() { return static_cast<TUcOpenDialog*>(TFileOpen::Dialog()); }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TUcOpenDialog>; }
    bool ExecuteDialog() override { return Dialog()->ExecuteWide(); }
};
class TUcFileOpenWith : public TUcStdActionOf<TFileOpenWith> {
public:
    using TUcStdActionOf<TFileOpenWith>::TUcStdActionOf;
    WideString ClassName() const override { return u"TUcFileOpenWith"; }
    TUcOpenDialog* Dialog() { return static_cast<TUcOpenDialog*>(TFileOpenWith::Dialog()); }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TUcOpenDialog>; }
    bool ExecuteDialog() override { return Dialog()->ExecuteWide(); }
};
class TUcFileSaveAs : public TUcStdActionOf<TFileSaveAs> {
public:
    using TUcStdActionOf<TFileSaveAs>::TUcStdActionOf;
    WideString ClassName() const override { return u"TUcFileSaveAs"; }
    TUcSaveDialog* Dialog() { return static_cast<TUcSaveDialog*>(TFileSaveAs::Dialog()); }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TUcSaveDialog>; }
    bool ExecuteDialog() override { return Dialog()->ExecuteWide(); }
};

LUMENO_UC_STD_ACTION(TUcFilePrintSetup, TFilePrintSetup);
LUMENO_UC_STD_ACTION(TUcFileExit, TFileExit);
LUMENO_UC_STD_ACTION(TUcSearchAction, TSearchAction);
LUMENO_UC_STD_ACTION(TUcSearchFind, TSearchFind);
LUMENO_UC_STD_ACTION(TUcSearchReplace, TSearchReplace);
LUMENO_UC_STD_ACTION(TUcSearchFindFirst, TSearchFindFirst);
LUMENO_UC_STD_ACTION(TUcSearchFindNext, TSearchFindNext);
LUMENO_UC_STD_ACTION(TUcFontEdit, TFontEdit);
LUMENO_UC_STD_ACTION(TUcColorSelect, TColorSelect);
LUMENO_UC_STD_ACTION(TUcPrintDlg, TPrintDlg);
