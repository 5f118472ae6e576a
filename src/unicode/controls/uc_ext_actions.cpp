/*
 * Copies the extra fields of extended actions from one action to another. TUcExtActionOf::Assign
 * calls UcExtActn_CopyProperties after the platform's own Assign; it runs the standard actions'
 * copy and then tests the pair against one family after another, copying only where both actions
 * belong.
 */
#include "unicode/controls/uc_ext_actions.h"

namespace {

// When the source has no browse dialog, or owns the one it has, the target's dialog is left as it
// was; the other fields are overwritten regardless.
void CopyFileRun(TCustomFileRun& to, const TCustomFileRun& from) {
    to.Browse = from.Browse;
    // A dialog the source owns stays the source's.
    if (from.BrowseDlg() && !from.OwnsBrowseDlg()) to.SetBrowseDlg(from.BrowseDlg());
    to.Directory = from.Directory;
    to.FileName = from.FileName;
    to.Operation = from.Operation;
    to.SetParentControl(from.ParentControl());
    to.Parameters = from.Parameters;
    to.ShowCmd = from.ShowCmd;
}

void CopyTabs(TTabAction& to, const TTabAction& from) {
    to.SkipHiddenTabs = from.SkipHiddenTabs;
    to.SetTabControl(from.TabControl());
    to.Wrap = from.Wrap;
    to.BeforeTabChange = from.BeforeTabChange;
    to.AfterTabChange = from.AfterTabChange;
    to.OnValidateTab = from.OnValidateTab;
}

} // namespace

void UcExtActn_CopyProperties(TAction& action, const TPersistent* source) {
    UcStdActn_AfterInherited_Assign(action, source);
    // The tests are separate ifs, not an else chain, so a pair that belongs to several families
    // gets the fields of each. A null to means the pair does not share the family, and from is
    // then not read.
    if (auto [to, from] = UcBothActions<TCustomFileRun>(action, source); to)
        CopyFileRun(*to, *from);
    if (auto [to, from] = UcBothActions<TTabAction>(action, source); to) CopyTabs(*to, *from);
    if (auto [to, from] = UcBothActions<TNextTab>(action, source); to) {
        to->LastTabCaption = from->LastTabCaption;
        to->OnFinish = from->OnFinish;
    }
    if (auto [to, from] = UcBothActions<TURLAction>(action, source); to) to->URL = from->URL;
    if (auto [to, from] = UcBothActions<TDownLoadURL>(action, source); to) {
        to->Filename = from->Filename;
        to->OnDownloadProgress = from->OnDownloadProgress;
    }
    if (auto [to, from] = UcBothActions<TSendMail>(action, source); to) to->SetText(from->Text());
    if (auto [to, from] = UcBothActions<TListControlAction>(action, source); to)
        to->SetListControl(from->ListControl());
    if (auto [to, from] = UcBothActions<TListControlCopySelection>(action, source); to)
        to->SetDestination(from->Destination());
}
