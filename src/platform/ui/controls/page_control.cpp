/*
 * Keeps a list of pages and the tabs drawn for them in step. A page joins or leaves through its
 * own SetPageControl, which calls RemovePage on the old control and InsertPage on the new one.
 * These, like a change of caption, tab visibility or active page, end in UpdateTabs, which derives
 * the tabs from the pages. A tab chosen by the user comes back the other way, through Change into
 * SetActivePage. Docking makes a sheet, adds it as a page and puts the control on it.
 */
#include "platform/ui/controls/page_control.h"

#include <algorithm>

#include "platform/ui/form.h"

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) { SetVisible(false); }

// Leaves the page control first, so that its list keeps no pointer to a destroyed page.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (pageControl == FPageControl) return;
    // Comes before either page list is touched, so an exception here leaves the page where it was.
    CheckParent(pageControl);
    // FPageControl must still name the old control during RemovePage, which asks the page for its
    // PageIndex, and must name the new one before InsertPage, whose UpdateTabs may ask for
    // TabIndex.
    if (FPageControl) FPageControl->RemovePage(*this);
    FPageControl = pageControl;
    if (FPageControl) FPageControl->InsertPage(*this);
}

void TTabSheet::SetTabVisible(bool visible) {
    if (visible == FTabVisible) return;
    FTabVisible = visible;
    if (FPageControl) FPageControl->UpdateTabs();
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Counts only the pages before it whose tabs show: with pages A, B (tab hidden) and C, C has page
// index 2 but tab index 1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int index = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return index;
        if (page->FTabVisible) ++index;
    }
    return -1;
}

void TTabSheet::CaptionChanged() {
    TCustomControl::CaptionChanged();
    if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::ControlCaptionChanged(TControl& control) {
    // Captions of other controls on the page do not reach the tab; only the docked one's does.
    if (FPageControl && &control == FDockClient)
        FPageControl->DockClientCaptionChanged(*this, control);
}

void TTabSheet::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // The docked control is going away. DoAddDockClient asked for this notice so that the pointer
    // does not outlive it.
    if (operation == TOperation::opRemove && component == FDockClient) FDockClient = nullptr;
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl() {
    // Each call takes the page out of FPages through RemovePage, which is what ends the loop. The
    // pages are detached here, not deleted.
    while (!FPages.empty())
        FPages.back()->SetPageControl(nullptr);
}

void TPageControl::InsertPage(TTabSheet& page) {
    FPages.push_back(&page);
    page.SetParent(this);
    page.SetVisible(false);
    PlacePages();
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet& page) {
    // Taken before the erase, since afterwards the page is no longer in the list. Of three pages,
    // removing the active one at 1 selects the page that moves into 1; removing it at 2 gives
    // min(2, 1) = 1, the one before.
    const int index = page.PageIndex();
    FPages.erase(std::remove(FPages.begin(), FPages.end(), &page), FPages.end());
    page.SetVisible(false);
    page.SetParent(nullptr);
    if (FActivePage == &page) {
        // Cleared first, so that SetActivePage does not deal with the leaving page as the one to
        // hide.
        FActivePage = nullptr;
        // The page after it, else the one before, takes its place.
        if (!FPages.empty())
            SetActivePage(FPages[static_cast<size_t>(std::min(index, PageCount() - 1))]);
    }
    UpdateTabs();
}

void TPageControl::UpdateTabs() {
    std::vector<TTabSheet*> shown;
    for (TTabSheet* page : FPages)
        if (page->TabVisible()) shown.push_back(page);
    // The tabs are made again only when their number, pages or texts differ; otherwise just the
    // selection is renewed.
    bool same = static_cast<int>(shown.size()) == TabCount();
    for (int i = 0; same && i < TabCount(); ++i)
        same = TabObject(i) == shown[static_cast<size_t>(i)] &&
               TabText(i) == shown[static_cast<size_t>(i)]->Caption();
    if (!same) {
        ClearTabs();
        for (TTabSheet* page : shown)
            InsertTab(TabCount(), page->Caption(), page);
    }
    // An active page whose tab is hidden stays active, but no tab is selected, as its TabIndex is
    // -1.
    SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
    TabsChanged();
}

void TPageControl::PlacePages() {
    const TRect area = DisplayRect();
    // Hidden pages are sized too, not just the active one.
    for (TTabSheet* page : FPages)
        page->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TPageControl::BoundsChanged() {
    TCustomTabControl::BoundsChanged();
    PlacePages();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another control is ignored without an error, and the active page stays.
    if (page && page->PageControl() != this) return;
    if (page == FActivePage) return;
    if (FActivePage) FActivePage->SetVisible(false);
    FActivePage = page;
    if (FActivePage) {
        // Placed before it is shown, so it appears at the size of the present display area.
        PlacePages();
        FActivePage->SetVisible(true);
    }
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    // An index out of range does not throw: it leaves no page active.
    SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

bool TPageControl::CanShowTab(int tabIndex) {
    auto* page = dynamic_cast<TTabSheet*>(TabObject(tabIndex));
    return page && page->Enabled();
}

void TPageControl::Change() {
    // With no tab selected the active page stays as it is.
    if (TabIndex() >= 0) SetActivePage(dynamic_cast<TTabSheet*>(TabObject(TabIndex())));
    TCustomTabControl::Change();
}

WideString TPageControl::DockCaption(TControl& client) {
    return dynamic_cast<TForm*>(&client) ? client.Caption() : WideString();
}

void TPageControl::DoAddDockClient(TControl& client, const TRect&) {
    // FNewDockSheet is set only while DockClient runs; a call at another time does nothing.
    if (!FNewDockSheet) return;
    client.SetParent(FNewDockSheet);
    FNewDockSheet->FDockClient = &client;
    client.FreeNotification(FNewDockSheet);
}

void TPageControl::DockClient(TControl& client, const TRect& dockRect) {
    TTabSheet* sheet = NewDockSheet();
    // The sheet reaches the overridable DoAddDockClient through this field, so it is set before
    // the call and cleared on both ways out.
    FNewDockSheet = sheet;
    try {
        sheet->SetCaption(DockCaption(client));
        sheet->SetPageControl(this);
        DoAddDockClient(client, dockRect);
    } catch (...) {
        FNewDockSheet = nullptr;
        // The sheet's destructor also takes it out of the page list if it had already joined.
        delete sheet;
        throw;
    }
    FNewDockSheet = nullptr;
    // Tab visibility is settled before the page is activated, so that UpdateTabs finds a tab to
    // select. A hidden control's page gets no tab and leaves the active page alone.
    sheet->SetTabVisible(client.Visible());
    if (client.Visible()) SetActivePage(sheet);
    client.SetAlign(TAlign::alClient);
}

void TPageControl::DockClientCaptionChanged(TTabSheet& page, TControl& client) {
    const WideString& text = client.Caption();
    // "Report\r\nDraft" gives "Report"; without a line break the search gives npos and substr
    // keeps the whole text.
    page.SetCaption(text.substr(0, text.find_first_of(u"\r\n")));
}
