#pragma once
// TMenuWindow: the window of an open menu, painted by the items themselves
// (TMenuItem::AdvancedDrawItem), one under the other with a one-pixel frame.
// The mouse and the keys select an item (its hint becomes the application's
// hint); a click or Return chooses it, or opens the window of its sub-menu;
// Esc closes the window (the menu when it is the first), and so does Left in
// a sub-menu; a letter chooses the item whose "&" marks it. In a menu of a
// form's bar, Left in the first window and Right on an item without items go
// to the menu beside it. A click outside closes every window.
#include <vector>

#include "platform/ui/control.h"

class TMenu;
class TMenuItem;

class TMenuWindow : public TWinControl {
public:
    // The items under parentItem; a sub-menu's window has the window it
    // opened from.
    TMenuWindow(TMenu* menu, TMenuItem* parentItem, TMenuWindow* opener);
    TMenuWindow(const TMenuWindow&) = delete;
    TMenuWindow& operator=(const TMenuWindow&) = delete;
    ~TMenuWindow() override;
    WideString ClassName() const override { return u"TMenuWindow"; }

    // Shows the window with its top left at the screen point (kept on screen).
    void ShowAt(int x, int y);
    // The items shown, and the one selected (-1 for none).
    const std::vector<TMenuItem*>& Shown() const { return FShown; }
    // The item whose items the window shows (null once it is freed).
    TMenuItem* ParentItem() const { return FParentItem; }
    int Selected() const { return FSelected; }
    void Select(int index);
    // The item's place in the window.
    TRect ItemRect(int index) const;
    // An item of the menu changed or was freed: the windows show what is left.
    void ItemsChanged(const TMenuItem* gone);

    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // The window was closed from outside (a click elsewhere).
    void Dismissed();

protected:
    void Paint(TCanvas& canvas) override;

private:
    // Lays out the visible items but the one going.
    void Layout(const TMenuItem* gone = nullptr);
    int ItemAt(int y) const;
    void Activate(int index);
    void OpenSubMenu(int index);
    void CloseSubMenu();
    void Step(int direction);
    void LeaveForNeighbour(int direction);

    TMenu* FMenu;
    TMenuItem* FParentItem;
    TMenuWindow* FOpener;
    TMenuWindow* FSubMenu = nullptr;
    std::vector<TMenuItem*> FShown;
    std::vector<int> FTops; // each item's top, and the bottom after the last
    int FSelected = -1;
};
