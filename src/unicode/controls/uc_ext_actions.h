#pragma once
// The wide extended actions: each is the platform's action of the same
// name, marked IUcAction. Assigning one action to another copies, after the
// platform's copy and the standard actions' (uc_std_actions.h), the fields
// of the file-run, tab, next-tab, URL, download, mail, list-control and
// copy-selection actions that both have.
#include "platform/ui/controls/ext_actions.h"
#include "unicode/controls/uc_std_actions.h"

// After the platform's copy, in this order: the standard actions' copy, then
// each family both actions belong to. A file run passes its browse dialog
// on only when it is not its own.
void UcExtActn_CopyProperties(TAction& action, const TPersistent* source);

template <class Base> class TUcExtActionOf : public Base, public IUcAction {
public:
    using Base::Base;
    void Assign(const TPersistent* source) override {
        Base::Assign(source);
        UcExtActn_CopyProperties(*this, source);
    }
};

#define LUMENO_UC_EXT_ACTION(Name, Base) LUMENO_UC_ACTION(Name, Base, TUcExtActionOf)

LUMENO_UC_EXT_ACTION(TUcCustomFileRun, TCustomFileRun);
LUMENO_UC_EXT_ACTION(TUcFileRun, TFileRun);
LUMENO_UC_EXT_ACTION(TUcRichEditAction, TRichEditAction);
LUMENO_UC_EXT_ACTION(TUcRichEditBold, TRichEditBold);
LUMENO_UC_EXT_ACTION(TUcRichEditItalic, TRichEditItalic);
LUMENO_UC_EXT_ACTION(TUcRichEditUnderline, TRichEditUnderline);
LUMENO_UC_EXT_ACTION(TUcRichEditStrikeOut, TRichEditStrikeOut);
LUMENO_UC_EXT_ACTION(TUcRichEditBullets, TRichEditBullets);
LUMENO_UC_EXT_ACTION(TUcRichEditAlignLeft, TRichEditAlignLeft);
LUMENO_UC_EXT_ACTION(TUcRichEditAlignRight, TRichEditAlignRight);
LUMENO_UC_EXT_ACTION(TUcRichEditAlignCenter, TRichEditAlignCenter);
LUMENO_UC_EXT_ACTION(TUcPreviousTab, TPreviousTab);
LUMENO_UC_EXT_ACTION(TUcNextTab, TNextTab);
LUMENO_UC_EXT_ACTION(TUcOpenPicture, TOpenPicture);
LUMENO_UC_EXT_ACTION(TUcSavePicture, TSavePicture);
LUMENO_UC_EXT_ACTION(TUcURLAction, TURLAction);
LUMENO_UC_EXT_ACTION(TUcBrowseURL, TBrowseURL);
LUMENO_UC_EXT_ACTION(TUcDownLoadURL, TDownLoadURL);
LUMENO_UC_EXT_ACTION(TUcSendMail, TSendMail);
LUMENO_UC_EXT_ACTION(TUcListControlAction, TListControlAction);
LUMENO_UC_EXT_ACTION(TUcListControlCopySelection, TListControlCopySelection);
LUMENO_UC_EXT_ACTION(TUcListControlDeleteSelection, TListControlDeleteSelection);
LUMENO_UC_EXT_ACTION(TUcListControlSelectAll, TListControlSelectAll);
LUMENO_UC_EXT_ACTION(TUcListControlClearSelection, TListControlClearSelection);
LUMENO_UC_EXT_ACTION(TUcListControlMoveSelection, TListControlMoveSelection);
