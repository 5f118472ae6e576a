#pragma once
// TPageControl: a tab control whose tabs are its pages (TTabSheet), one
// tab for each page whose TabVisible is set, in page order, the page as
// the tab's object. The active page fills the display area; the others are
// hidden. A control docked onto it (DockClient) gets a page of its own.
// TTabSheet: one page, its Caption the tab's text.
#include <vector>

#include "platform/ui/controls/tab_control.h"

class TPageControl;

class TTabSheet : public TCustomControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TTabSheet(const TTabSheet&) = delete;
    TTabSheet& operator=(const TTabSheet&) = delete;
    WideString ClassName() const override { return u"TTabSheet"; }

    TPageControl* PageControl() const { return FPageControl; }
    // Moves the page to the end of another page control (null: none).
    void SetPageControl(TPageControl* pageControl);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    // Its place among the pages, -1 without page control.
    int PageIndex() const;
    // Its place among the tabs, -1 when it has none.
    int TabIndex() const;
    // The control docked onto the page control that this page holds.
    TControl* DockClient() const { return FDockClient; }

protected:
    void CaptionChanged() override;
    void ControlCaptionChanged(TControl& control) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    TControl* FDockClient = nullptr;
    bool FTabVisible = true;
};

class TPageControl : public TCustomTabControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    TPageControl(const TPageControl&) = delete;
    TPageControl& operator=(const TPageControl&) = delete;
    WideString ClassName() const override { return u"TPageControl"; }

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows the page (one of this control's, or null for none) and
    // selects its tab.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    // Docks the control onto a new page: the page's caption is the form's
    // caption (none for other controls), its tab shows exactly when the
    // control is visible, a visible control's page becomes the active one,
    // and the control fills its page. A failure frees the new page and
    // passes on; the pages stay as they were.
    void DockClient(TControl& client, const TRect& dockRect = {});

protected:
    // The page a docked control gets.
    virtual TTabSheet* NewDockSheet() { return new TTabSheet(this); }
    // The page's caption for a docked control.
    virtual WideString DockCaption(TControl& client);
    // The docked control goes onto the page being made for it.
    virtual void DoAddDockClient(TControl& client, const TRect& rect);
    // A docked control's caption changed: its page's caption becomes the
    // text up to its first line break.
    virtual void DockClientCaptionChanged(TTabSheet& page, TControl& client);
    // A page's tab shows when the page is enabled.
    bool CanShowTab(int tabIndex) override;
    // The tab chosen shows its page.
    void Change() override;
    void BoundsChanged() override;
    TTabSheet* NewDockSheetInUse() const { return FNewDockSheet; }

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet& page);
    void RemovePage(TTabSheet& page);
    // The tab list made again from the pages, the active page's selected.
    void UpdateTabs();
    void PlacePages();
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    TTabSheet* FNewDockSheet = nullptr;
};
