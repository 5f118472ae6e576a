/*
 * Carries out the ready-made actions. An Execute gives way to OnExecute when that is set, then
 * answers false when the action is disabled or lacks its target, and only then does its own work.
 * The tab, list and rich edit actions set Enabled in Update, and Execute reads it later, so their
 * Execute looks up the target again. Notification passes a removed component on to the references
 * that may point at it.
 */
#include "platform/ui/controls/ext_actions.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/net/download.h"
#include "platform/ui/controls/page_control.h"
#include "platform/ui/qt_view.h"

namespace {

// The file's path, in the directory when it is relative.
QString RunPath(const WideString& directory, const WideString& fileName) {
    // With directory "/data", "a.txt" becomes "/data/a.txt" while "/tmp/a.txt" stays as it is.
    // Without a directory a relative name is resolved against the process's current directory.
    QString name = ToQ(fileName);
    if (directory.empty() || QFileInfo(name).isAbsolute()) return name;
    return ToQ(directory) + u'/' + name;
}

} // namespace

// --- File run

void TCustomFileRun::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    FBrowseDlg.Removed(component);
    FParentControl.Removed(component);
}

bool TCustomFileRun::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled()) return false;
    if (Browse) {
        // Made once and kept for later runs; this action is its owner, which is what OwnsBrowseDlg
        // tests.
        if (!BrowseDlg()) SetBrowseDlg(new TOpenDialog(this));
        BrowseDlg()->FileName = FileName;
        // A cancelled dialog counts as handled, and FileName keeps its old value.
        if (!BrowseDlg()->Execute()) return true;
        FileName = BrowseDlg()->FileName;
    }
    const QString path = RunPath(Directory, FileName);
    const QFileInfo file(path);
    // The empty name needs its own test: with Directory "/data" the path would be "/data/", which
    // exists.
    if (FileName.empty() || !file.exists()) throw EFOpenError::ForFile(FromQ(path));
    // Directories usually carry the execute permission too, so isFile keeps them out of this
    // branch and they go to the desktop instead.
    if (file.isFile() && file.isExecutable()) {
        const QString directory = Directory.empty() ? file.absolutePath() : ToQ(Directory);
        // splitCommand cuts at spaces but keeps quoted text together: -n "a b" gives the two
        // arguments -n and a b.
        if (!QProcess::startDetached(file.absoluteFilePath(),
                                     QProcess::splitCommand(ToQ(Parameters)), directory))
            throw EFOpenError::ForFile(FromQ(path));
        return true;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        throw EFOpenError::ForFile(FromQ(path));
    return true;
}

// --- Tabs

namespace {

// A tab control's tabs, or a page control's pages.
struct TTabView {
    // Pages is null for a plain tab control, and each method picks its side by that. Only a
    // reference to the control is held, so a view must not outlive it.
    explicit TTabView(TCustomTabControl& control)
        : Control(control), Pages(dynamic_cast<TPageControl*>(&control)) {}
    int Count() const { return Pages ? Pages->PageCount() : Control.TabCount(); }
    int Index() const { return Pages ? Pages->ActivePageIndex() : Control.TabIndex(); }
    bool Visible(int index) const { return !Pages || Pages->Pages(index)->TabVisible(); }
    void Select(int index) {
        if (Pages) {
            Pages->SetActivePageIndex(index);
        } else {
            Control.SetTabIndex(index);
        }
    }
    TCustomTabControl& Control;
    TPageControl* Pages;
};

} // namespace

void TTabAction::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FTabControl.Removed(component);
}

// Steps from the current tab until one qualifies. Of 4 tabs with the last current, a step of +1
// gives 4: -1 without wrap, else 0, or 1 when page 0 is hidden. At most count steps are tried, so
// the loop ends even when every page is hidden.
int TTabAction::TargetTab(bool wrap) const {
    if (!TabControl()) return -1;
    const TTabView tabs(*TabControl());
    const int count = tabs.Count();
    int index = tabs.Index();
    for (int tried = 0; tried < count; ++tried) {
        index += Direction();
        if (index < 0 || index >= count) {
            if (!wrap) return -1;
            index = index < 0 ? count - 1 : 0;
        }
        // Coming back round to the current tab means there is nowhere else to go, as with a single
        // tab and wrap.
        if (!SkipHiddenTabs || tabs.Visible(index)) return index == tabs.Index() ? -1 : index;
    }
    return -1;
}

bool TTabAction::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || !TabControl()) return false;
    const int target = TargetTab(Wrap);
    if (target < 0) return true;
    bool go = true;
    if (OnValidateTab) OnValidateTab(this, TabControl(), go);
    if (go && BeforeTabChange) BeforeTabChange(this, target, go);
    // The handlers above may have removed the tab control, so it is asked for again.
    if (!go || !TabControl()) return true;
    TTabView(*TabControl()).Select(target);
    if (AfterTabChange) AfterTabChange(this);
    return true;
}

bool TTabAction::Update() {
    if (TAction::Update()) return true;
    SetEnabled(TargetTab(Wrap) >= 0);
    return true;
}

bool TNextTab::Execute() {
    // OnLastTab looks without wrapping, so OnFinish takes precedence over Wrap. With
    // SkipHiddenTabs the last visible page counts as the last one.
    if (!OnExecute && Enabled() && OnFinish && OnLastTab()) {
        OnFinish(this);
        return true;
    }
    return TTabAction::Execute();
}

bool TNextTab::Update() {
    // Must come first: without Wrap it disables the action on the last tab, and OnFinish then
    // needs it enabled again.
    const bool ran = TTabAction::Update();
    const bool last = OnLastTab();
    if (last && OnFinish) SetEnabled(true);
    // The caption of the last tab, and the action's own again after it.
    const bool showLast = last && !LastTabCaption.empty();
    // Saved only on the change to the last tab; on a later update Caption() would already be
    // LastTabCaption.
    if (showLast && !FShowsLastCaption) FCaption = Caption();
    if (showLast != FShowsLastCaption) SetCaption(showLast ? LastTabCaption : FCaption);
    FShowsLastCaption = showLast;
    return ran;
}

// --- URLs

bool TBrowseURL::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || URL.empty()) return false;
    return QDesktopServices::openUrl(QUrl(ToQ(URL)));
}

bool TSendMail::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled()) return false;
    QStringList lines;
    for (const WideString& line : FText)
        lines << ToQ(line);
    // The body is one argument: nothing in it reaches a shell.
    return QProcess::startDetached(QStringLiteral("xdg-email"),
                                   {QStringLiteral("--body"), lines.join(u'\n')});
}

bool TDownLoadURL::Execute() {
    if (OnExecute) return TAction::Execute();
    if (!Enabled() || URL.empty() || Filename.empty() || FDownloading) return false;
    FDownloading = true;
    // This copy keeps the flag readable after the action is destroyed; the destructor sets it to
    // false.
    const std::shared_ptr<bool> alive = FAlive;
    // Copied because progress handlers may change the properties while the download runs.
    const WideString url = URL, fileName = Filename;
    const net::TDownloadResult result = net::DownloadToFile(
        url, fileName,
        [this, alive](int64_t received, int64_t total, int status, const WideString& text) {
            // Tested before any member is touched; true cancels the download.
            if (!*alive) return true;
            bool cancel = false;
            if (OnDownloadProgress) OnDownloadProgress(this, received, total, status, text, cancel);
            return cancel;
        });
    if (!*alive) return false;
    // Cleared before the throws below, so a cancelled or failed download can be started again.
    FDownloading = false;
    if (result.Cancelled) throw EAbort();
    if (!result.Ok)
        throw EDownloadError(u"Le téléchargement de " + url + u" a échoué : " + result.Error);
    return true;
}

// --- List controls

void TListControlAction::Notification(TComponent* component, TOperation operation) {
    TAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FListControl.Removed(component);
}

bool TListControlAction::CanAct(const IListSelection& list) const {
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.ItemSelected(i)) return true;
    return false;
}

bool TListControlAction::Execute() {
    if (OnExecute) return TAction::Execute();
    IListSelection* list = List();
    if (!Enabled() || !list) return false;
    // The selection may have changed since Update, so it is tested again; with nothing to act on
    // the answer is still true.
    if (CanAct(*list)) Act(*list);
    return true;
}

bool TListControlAction::Update() {
    if (TAction::Update()) return true;
    const IListSelection* list = List();
    SetEnabled(list && CanAct(*list));
    return true;
}

void TListControlCopySelection::Notification(TComponent* component, TOperation operation) {
    TListControlAction::Notification(component, operation);
    if (operation == TOperation::opRemove) FDestination.Removed(component);
}

// Act dereferences Destination without a test and relies on this check having passed.
bool TListControlCopySelection::CanAct(const IListSelection& list) const {
    return Destination() && TListControlAction::CanAct(list);
}

void TListControlCopySelection::Act(IListSelection& list) { list.CopySelectionTo(*Destination()); }

void TListControlDeleteSelection::Act(IListSelection& list) {
    // Runs backwards because a deletion moves later items down: with 1 and 2 selected, deleting 1
    // first would put the other at 1, and the loop would pass it by.
    for (int i = list.ItemCount() - 1; i >= 0; --i)
        if (list.ItemSelected(i)) list.DeleteItem(i);
}

// Needs no existing selection, unlike the inherited test, only a list that allows several selected
// items.
bool TListControlSelectAll::CanAct(const IListSelection& list) const {
    return list.SelectsMany() && list.ItemCount() > 0;
}

void TListControlSelectAll::Act(IListSelection& list) {
    for (int i = 0; i < list.ItemCount(); ++i)
        list.SelectItem(i, true);
}

void TListControlClearSelection::Act(IListSelection& list) {
    for (int i = 0; i < list.ItemCount(); ++i)
        list.SelectItem(i, false);
}

void TListControlMoveSelection::Act(IListSelection& list) {
    // The copy has to come first, since the loop removes the very items it reads.
    TListControlCopySelection::Act(list);
    for (int i = list.ItemCount() - 1; i >= 0; --i)
        if (list.ItemSelected(i)) list.DeleteItem(i);
}

// --- Rich edit format actions

void ToggleStyle(TRichEdit& edit, TFontStyle style, bool on) {
    // The format carries one flag, and part names that flag alone, so the defaults of the others
    // are not applied to the selection.
    TRichCharFormat format;
    uint32_t part = rcpBold;
    switch (style) {
    case TFontStyle::fsBold:
        format.Bold = on;
        break;
    case TFontStyle::fsItalic:
        format.Italic = on;
        part = rcpItalic;
        break;
    case TFontStyle::fsUnderline:
        format.Underline = on;
        part = rcpUnderline;
        break;
    case TFontStyle::fsStrikeOut:
        format.StrikeOut = on;
        part = rcpStrikeOut;
        break;
    }
    edit.SelAttributes().SetFormat(format, part);
}

TRichEdit* TRichEditAction::Target() const {
    return dynamic_cast<TRichEdit*>(ui::FocusedEdit(*this));
}

bool TRichEditAction::Update() {
    if (TAction::Update()) return true;
    TRichEdit* edit = Target();
    SetEnabled(edit != nullptr);
    SetChecked(edit && HasFormat(*edit));
    return true;
}

bool TRichEditAction::Execute() {
    if (OnExecute) return TAction::Execute();
    TRichEdit* edit = Target();
    if (!Enabled() || !edit) return false;
    ToggleFormat(*edit);
    // Read back from the edit, so an alignment executed twice stays checked where a style goes
    // off.
    SetChecked(HasFormat(*edit));
    return true;
}
