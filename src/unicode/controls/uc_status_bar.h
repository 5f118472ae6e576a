#pragma once
// The wide status bar and its panels. The bar shows a hint action's wide
// hint with AutoHint (the platform bar takes every hint action, the wide
// one among them). SyncLeadingTabs is the rule that keeps a wide status
// text's alignment marks (its leading tabs) equal to those of its 8-bit
// form.
#include "platform/ui/controls/status_bar.h"
#include "unicode/controls/uc_wide_control.h"

class TUcStatusPanel : public TStatusPanel {
public:
    using TStatusPanel::TStatusPanel;
    WideString ClassName() const override { return u"TUcStatusPanel"; }
};

// The panels, typed as wide panels.
class TUcStatusPanels : public TStatusPanels {
public:
    using TStatusPanels::TStatusPanels;
    TUcStatusPanel* Add() { return Wide(TStatusPanels::Add()); }
    // A new panel at index (at the end for a negative one), a copy of item
    // when one is given.
    TUcStatusPanel* AddItem(const TUcStatusPanel* item, int index);
    TUcStatusPanel* Insert(int index) { return Wide(TStatusPanels::Insert(index)); }
    TUcStatusPanel* Items(int index) const { return Wide(TStatusPanels::Items(index)); }
    void SetItems(int index, const TUcStatusPanel& panel) { Items(index)->Assign(&panel); }

private:
    static TUcStatusPanel* Wide(TStatusPanel* panel) { return static_cast<TUcStatusPanel*>(panel); }
};

class TUcCustomStatusBar : public TUcWideControl<TStatusBar> {
public:
    using TUcWideControl<TStatusBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomStatusBar"; }
    TUcStatusPanels& Panels() { return static_cast<TUcStatusPanels&>(TStatusBar::Panels()); }

protected:
    std::unique_ptr<TStatusPanels> CreatePanels() override {
        return std::make_unique<TUcStatusPanels>(*this);
    }
    std::unique_ptr<TStatusPanel> NewPanel() override {
        return std::make_unique<TUcStatusPanel>(*this);
    }
};

class TUcStatusBar : public TUcCustomStatusBar {
public:
    using TUcCustomStatusBar::TUcCustomStatusBar;
    WideString ClassName() const override { return u"TUcStatusBar"; }
};

// The tabs (9) at the front of a text.
int CountLeadingTabs(const WideString& text);
// The wide value with as many leading tabs as the 8-bit one: tabs added at
// its front, or removed from it, one at a time.
WideString SyncLeadingTabs(const WideString& wideValue, const WideString& ansiValue);
