#pragma once
// The further ready-made actions: running a file, the rich edit's
// formatting, moving through tabs, opening and saving pictures, browsing
// and downloading a URL, sending mail, and acting on a list control's
// selection.
//
// A file run starts the file (a program with its parameters in its
// directory; any other file with the desktop's program for it) and raises
// EFOpenError for a file that is not there. A download fetches URL into
// Filename (net/download.h), raising EDownloadError when it fails and
// EAbort when OnDownloadProgress cancels it; the file is replaced only by a
// complete download. The rich edit's format actions work on the focused
// rich edit: their update enables them there and checks them when the
// selection has their format; executing one toggles it (the alignments set
// theirs). The mail action hands its text to the desktop's mail program
// (xdg-email). Pointers to other components (controls, dialogs) become null
// when those go.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/controls/list_selection.h"
#include "platform/ui/controls/rich_edit.h"
#include "platform/ui/controls/std_actions.h"
#include "platform/ui/controls/tab_control.h"

class TControl;

class EDownloadError : public Exception {
public:
    using Exception::Exception;
};

enum class TShowCmd { scHide, scShowNormal, scShowMinimized, scShowMaximized, scShow };

class TCustomFileRun : public TAction {
public:
    explicit TCustomFileRun(TComponent* owner) : TAction(owner) {}
    WideString ClassName() const override { return u"TCustomFileRun"; }

    // The person chooses the file first, in BrowseDlg (one of the action's
    // own when none is given).
    bool Browse = false;
    TOpenDialog* BrowseDlg() const { return FBrowseDlg.Get(); }
    void SetBrowseDlg(TOpenDialog* dialog) { FBrowseDlg.Set(dialog); }
    // Whether BrowseDlg is the action's own.
    bool OwnsBrowseDlg() const { return FBrowseDlg.Get() && FBrowseDlg.Get()->Owner() == this; }
    WideString Directory;
    WideString FileName;
    WideString Operation = u"open";
    TWinControl* ParentControl() const { return FParentControl.Get(); }
    void SetParentControl(TWinControl* control) { FParentControl.Set(control); }
    WideString Parameters;
    TShowCmd ShowCmd = TShowCmd::scShowNormal;

    // OnExecute when set; else browses (a cancel ends it) and runs the
    // file; raises EFOpenError when the file is not there.
    bool Execute() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponentRef<TOpenDialog> FBrowseDlg{*this};
    TComponentRef<TWinControl> FParentControl{*this};
};
LUMENO_ACTION(TFileRun, TCustomFileRun);

// The format actions of a rich edit: the focused control of the active form
// (or of the form holding the action) when it is a rich edit.
class TRichEditAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TRichEditAction"; }
    // OnUpdate when set; else enabled with a target, checked when the
    // selection has the action's format.
    bool Update() override;
    // OnExecute when set; else the format put on or taken off.
    bool Execute() override;
    TRichEdit* Target() const;

protected:
    virtual bool HasFormat(TRichEdit& /*edit*/) const { return false; }
    virtual void ToggleFormat(TRichEdit& /*edit*/) {}
};

// Puts the style on the selection of the edit or takes it off.
void ToggleStyle(TRichEdit& edit, TFontStyle style, bool on);

// Bold, italic, underline or struck out.
template <TFontStyle Style> class TRichEditStyleAction : public TRichEditAction {
public:
    using TRichEditAction::TRichEditAction;

protected:
    bool HasFormat(TRichEdit& edit) const override {
        return edit.SelAttributes().Style().Contains(Style);
    }
    // Only this style: the selection's others stay as they are.
    void ToggleFormat(TRichEdit& edit) override { ToggleStyle(edit, Style, !HasFormat(edit)); }
};

template <TAlignment Alignment> class TRichEditAlignAction : public TRichEditAction {
public:
    using TRichEditAction::TRichEditAction;

protected:
    bool HasFormat(TRichEdit& edit) const override {
        return edit.Paragraph().Alignment() == Alignment;
    }
    void ToggleFormat(TRichEdit& edit) override { edit.Paragraph().SetAlignment(Alignment); }
};

using TRichEditBoldBase = TRichEditStyleAction<TFontStyle::fsBold>;
LUMENO_ACTION(TRichEditBold, TRichEditBoldBase);
using TRichEditItalicBase = TRichEditStyleAction<TFontStyle::fsItalic>;
LUMENO_ACTION(TRichEditItalic, TRichEditItalicBase);
using TRichEditUnderlineBase = TRichEditStyleAction<TFontStyle::fsUnderline>;
LUMENO_ACTION(TRichEditUnderline, TRichEditUnderlineBase);
using TRichEditStrikeOutBase = TRichEditStyleAction<TFontStyle::fsStrikeOut>;
LUMENO_ACTION(TRichEditStrikeOut, TRichEditStrikeOutBase);
class TRichEditBullets : public TRichEditAction {
public:
    using TRichEditAction::TRichEditAction;
    WideString ClassName() const override { return u"TRichEditBullets"; }

protected:
    bool HasFormat(TRichEdit& edit) const override {
        return edit.Paragraph().Numbering() == TNumberingStyle::nsBullet;
    }
    void ToggleFormat(TRichEdit& edit) override {
        edit.Paragraph().SetNumbering(HasFormat(edit) ? TNumberingStyle::nsNone
                                                      : TNumberingStyle::nsBullet);
    }
};
using TRichEditAlignLeftBase = TRichEditAlignAction<TAlignment::taLeftJustify>;
LUMENO_ACTION(TRichEditAlignLeft, TRichEditAlignLeftBase);
using TRichEditAlignRightBase = TRichEditAlignAction<TAlignment::taRightJustify>;
LUMENO_ACTION(TRichEditAlignRight, TRichEditAlignRightBase);
using TRichEditAlignCenterBase = TRichEditAlignAction<TAlignment::taCenter>;
LUMENO_ACTION(TRichEditAlignCenter, TRichEditAlignCenterBase);

using TBeforeTabChangeEvent = std::function<void(TObject* sender, int newIndex, bool& allowChange)>;
using TValidateTabEvent =
    std::function<void(TObject* sender, TWinControl* tabControl, bool& continueChange)>;

// Moves through the tabs of a tab control, or the pages of a page control
// (a page whose tab is hidden among them).
class TTabAction : public TAction {
public:
    explicit TTabAction(TComponent* owner) : TAction(owner) {}
    WideString ClassName() const override { return u"TTabAction"; }
    TCustomTabControl* TabControl() const { return FTabControl.Get(); }
    void SetTabControl(TCustomTabControl* control) { FTabControl.Set(control); }
    bool SkipHiddenTabs = true;
    // Past the last tab comes the first (before the first, the last).
    bool Wrap = false;
    TBeforeTabChangeEvent BeforeTabChange;
    TNotifyEvent AfterTabChange;
    TValidateTabEvent OnValidateTab;

    // OnExecute when set; else OnValidateTab, then BeforeTabChange (either
    // may stop it), the tab after (before) the current one, then
    // AfterTabChange. False without a tab control.
    bool Execute() override;
    // Enabled while there is a tab to go to.
    bool Update() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // +1 for the next tab, -1 for the one before.
    virtual int Direction() const = 0;
    // The tab the action goes to from the current one (wrapping round when
    // wrap); -1 for none.
    int TargetTab(bool wrap) const;

private:
    TComponentRef<TCustomTabControl> FTabControl{*this};
};

class TPreviousTab : public TTabAction {
public:
    using TTabAction::TTabAction;
    WideString ClassName() const override { return u"TPreviousTab"; }

protected:
    int Direction() const override { return -1; }
};

// On the last tab, OnFinish runs instead of a move (when set), and the
// caption is LastTabCaption (when set).
class TNextTab : public TTabAction {
public:
    using TTabAction::TTabAction;
    WideString ClassName() const override { return u"TNextTab"; }
    WideString LastTabCaption;
    TNotifyEvent OnFinish;
    bool Execute() override;
    bool Update() override;

protected:
    int Direction() const override { return 1; }

private:
    bool OnLastTab() const { return TabControl() && TargetTab(false) < 0; }
    WideString FCaption;
    bool FShowsLastCaption = false;
};

// Pictures are chosen in the open and save dialogs.
class TOpenPicture : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TOpenPicture"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TOpenDialog>; }
};
class TSavePicture : public TCommonDialogAction {
public:
    using TCommonDialogAction::TCommonDialogAction;
    WideString ClassName() const override { return u"TSavePicture"; }

protected:
    TDialogClass GetDialogClass() const override { return &MakeDialog<TSaveDialog>; }
};

class TURLAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TURLAction"; }
    WideString URL;
};
// Opens URL in the desktop's browser; false when there is none or no URL.
class TBrowseURL : public TURLAction {
public:
    using TURLAction::TURLAction;
    WideString ClassName() const override { return u"TBrowseURL"; }
    bool Execute() override;
};

using TDownloadProgressEvent =
    std::function<void(TObject* sender, int64_t progress, int64_t progressMax, int statusCode,
                       const WideString& statusText, bool& cancel)>;

class TDownLoadURL : public TURLAction {
public:
    using TURLAction::TURLAction;
    WideString ClassName() const override { return u"TDownLoadURL"; }
    WideString Filename;
    TDownloadProgressEvent OnDownloadProgress;
    TDownLoadURL(const TDownLoadURL&) = delete;
    TDownLoadURL& operator=(const TDownLoadURL&) = delete;
    ~TDownLoadURL() override { *FAlive = false; }
    // OnExecute when set; else the download (false without URL or file, and
    // false while a download of this action is still going on: the events that
    // run during it may ask for it again). An action freed by those events
    // stops its download, which then answers false.
    bool Execute() override;

private:
    bool FDownloading = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Hands a message of its text (the lines joined by line feeds) to the
// desktop's mail program through xdg-email, which opens it for the person
// to address and send. Execute is false when xdg-email cannot start.
class TSendMail : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TSendMail"; }
    const std::vector<WideString>& Text() const { return FText; }
    void SetText(const std::vector<WideString>& lines) { FText = lines; }
    bool Execute() override;

private:
    std::vector<WideString> FText;
};

class TListControlAction : public TAction {
public:
    explicit TListControlAction(TComponent* owner) : TAction(owner) {}
    WideString ClassName() const override { return u"TListControlAction"; }
    TControl* ListControl() const { return FListControl.Get(); }
    void SetListControl(TControl* control) { FListControl.Set(control); }
    // OnExecute when set; else the action on the list's selection; false
    // without a list control that answers IListSelection.
    bool Execute() override;
    // Enabled while the list has what the action needs.
    bool Update() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    IListSelection* List() const { return dynamic_cast<IListSelection*>(ListControl()); }
    virtual bool CanAct(const IListSelection& list) const;
    virtual void Act(IListSelection& list) { (void)list; }

private:
    TComponentRef<TControl> FListControl{*this};
};

class TListControlCopySelection : public TListControlAction {
public:
    explicit TListControlCopySelection(TComponent* owner) : TListControlAction(owner) {}
    WideString ClassName() const override { return u"TListControlCopySelection"; }
    TControl* Destination() const { return FDestination.Get(); }
    void SetDestination(TControl* control) { FDestination.Set(control); }

protected:
    void Notification(TComponent* component, TOperation operation) override;
    bool CanAct(const IListSelection& list) const override;
    void Act(IListSelection& list) override;

private:
    TComponentRef<TControl> FDestination{*this};
};
class TListControlDeleteSelection : public TListControlAction {
public:
    using TListControlAction::TListControlAction;
    WideString ClassName() const override { return u"TListControlDeleteSelection"; }

protected:
    void Act(IListSelection& list) override;
};
class TListControlSelectAll : public TListControlAction {
public:
    using TListControlAction::TListControlAction;
    WideString ClassName() const override { return u"TListControlSelectAll"; }

protected:
    bool CanAct(const IListSelection& list) const override;
    void Act(IListSelection& list) override;
};
class TListControlClearSelection : public TListControlAction {
public:
    using TListControlAction::TListControlAction;
    WideString ClassName() const override { return u"TListControlClearSelection"; }

protected:
    void Act(IListSelection& list) override;
};
// Copies the selection to Destination, then deletes it from the list.
class TListControlMoveSelection : public TListControlCopySelection {
public:
    using TListControlCopySelection::TListControlCopySelection;
    WideString ClassName() const override { return u"TListControlMoveSelection"; }

protected:
    void Act(IListSelection& list) override;
};
