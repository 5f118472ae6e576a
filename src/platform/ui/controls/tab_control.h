#pragma once
// TCustomTabControl: a strip of tabs along the top, each with its text, an
// object reference the control never owns and an image index, one of them
// selected (TabIndex, -1 for none), above a raised display area. Tabs wider
// together than the control move aside to show the selected one whole (the
// tabs moved out past the left edge are neither drawn nor hit). A click on
// a tab, the arrow keys or a tab's "&" accelerator select it when the
// control allows the change (OnChanging), then report it (OnChange);
// TabIndex set in code reports nothing.
// TTabControl publishes it.
#include <functional>
#include <vector>

#include "platform/ui/control.h"

// Asked for a tab's image index; imageIndex comes in as the tab's index.
using TTabGetImageEvent = std::function<void(TObject* sender, int tabIndex, int& imageIndex)>;
using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

class TCustomTabControl : public TCustomControl {
public:
    explicit TCustomTabControl(TComponent* owner);
    WideString ClassName() const override { return u"TCustomTabControl"; }

    // The tabs; an index outside them raises EListError
    // "Indice de liste hors limites (%d)".
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    const WideString& TabText(int index) const;
    // Its image index is asked again, then every tab's.
    void SetTabText(int index, const WideString& text);
    // At a negative index raises EListError; past the last tab adds it at
    // the end. The selection stays on its tab.
    void InsertTab(int index, const WideString& text, TObject* object = nullptr);
    // Deleting the selected tab leaves none selected.
    void DeleteTab(int index);
    void ClearTabs();
    TObject* TabObject(int index) const;
    void SetTabObject(int index, TObject* object);
    int TabImage(int index) const;

    int TabIndex() const { return FTabIndex; }
    // -1 .. the last tab; another value leaves the selection as it is.
    void SetTabIndex(int index);

    // The tab's place in the strip (the selected one stands out by 2
    // pixels; a tab moved out of the strip has an empty place); the area
    // inside the frame below it.
    TRect TabRect(int index);
    TRect DisplayRect();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TTabGetImageEvent OnGetImageIndex;

    // A tab whose text has the key as accelerator and that can show is
    // selected (when the change is allowed); no tab: the children are asked.
    bool DialogChar(char16_t key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool WantsChars() const override { return false; }

protected:
    // The tab's index unless OnGetImageIndex changes it.
    virtual int GetImageIndex(int tabIndex);
    void UpdateTabImages();
    virtual bool CanShowTab(int) { return true; }
    virtual bool CanChange();
    virtual void Change();
    // Selects the tab as a person does: allowed, selected, reported.
    void ChooseTab(int index);
    // The tab list changed (texts, count or selection): repaint.
    virtual void TabsChanged() { Invalidate(); }
    void BoundsChanged() override;
    void PaintControl() override;

private:
    struct TTab {
        WideString Text;
        TObject* Object = nullptr;
        int ImageIndex = -1;
    };
    void CheckIndex(int index) const;
    int StripHeight();
    std::vector<int> TabWidths();
    std::vector<TRect> TabRects();
    // Moves the strip so that the selected tab shows.
    void ShowSelectedTab();
    std::vector<TTab> FTabs;
    int FTabIndex = -1;
    int FFirstTab = 0; // the first tab the strip shows
};

class TTabControl : public TCustomTabControl {
public:
    using TCustomTabControl::TCustomTabControl;
    WideString ClassName() const override { return u"TTabControl"; }
};
