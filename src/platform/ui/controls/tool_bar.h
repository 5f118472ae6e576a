#pragma once
// TToolBar: a row of tool buttons along a form's top, each as wide as its
// caption (AutoSize) or ButtonWidth, in the bar's order from the left.
// Menu makes the bar a menu bar: one button per item of the main menu, in
// the menu's order; a click on a button runs its item (its OnClick or
// action). A menu set again changes nothing; another one replaces every
// button.
#include <memory>
#include <vector>

#include "platform/ui/action_links.h"
#include "platform/ui/control.h"

class TMenuItem;
class TMainMenu;
class TToolBar;

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* owner);
    TToolButton(const TToolButton&) = delete;
    TToolButton& operator=(const TToolButton&) = delete;
    ~TToolButton() override;
    WideString ClassName() const override { return u"TToolButton"; }

    // The item the button stands for: its caption and hint become the
    // button's; a click runs it.
    TMenuItem* MenuItem() const { return FMenuItem; }
    virtual void SetMenuItem(TMenuItem* item);
    // As wide as the caption, else the bar's ButtonWidth.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    // Kept with the buttons beside it as one group (a menu bar's buttons).
    bool Grouped = false;
    // Shown pressed in (an action's Checked, through its link).
    bool Down() const { return FDown; }
    void SetDown(bool down);
    void SetParent(TWinControl* parent) override;
    void Click() override;

protected:
    // The control's values, then Down from the action's Checked (unless
    // checking defaults and the button is down already).
    void ActionChange(TAction* action, bool checkDefaults) override;
    std::unique_ptr<TActionLink> CreateActionLink() override;
    void Notification(TComponent* component, TOperation operation) override;
    // The caption, on a sunken face while Down.
    void Paint(TCanvas& canvas) override;
    void CaptionChanged() override;
    void VisibleChanged() override;
    // The bar lays its buttons out again.
    void RefreshControl();

private:
    TToolBar* Bar() const;
    TMenuItem* FMenuItem = nullptr;
    bool FAutoSize = false;
    bool FDown = false;
};

// The link of a tool button: Down follows the action's Checked.
class TToolButtonActionLink : public TDownActionLink<TToolButton> {
public:
    using TDownActionLink<TToolButton>::TDownActionLink;
};

class TToolBar : public TCustomControl {
public:
    explicit TToolBar(TComponent* owner);
    TToolBar(const TToolBar&) = delete;
    TToolBar& operator=(const TToolBar&) = delete;
    ~TToolBar() override;
    WideString ClassName() const override { return u"TToolBar"; }

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    // The buttons from the left.
    TToolButton* Buttons(int index) const { return FButtons.at(static_cast<size_t>(index)); }
    TMainMenu* Menu() const { return FMenu; }
    // If making a button fails, the button is freed and the error passes on.
    void SetMenu(TMainMenu* menu);
    int ButtonWidth = 23;
    int ButtonHeight = 22;
    // Places the buttons from the left, each in its width.
    void ArrangeButtons();

protected:
    // The button made for a menu item.
    virtual TToolButton* NewMenuButton() { return new TToolButton(this); }
    void Notification(TComponent* component, TOperation operation) override;
    void PaintControl() override;

private:
    friend class TToolButton;
    void ButtonAdded(TToolButton* button);
    void ButtonGone(TToolButton* button);
    std::vector<TToolButton*> FButtons;
    TMainMenu* FMenu = nullptr;
};
