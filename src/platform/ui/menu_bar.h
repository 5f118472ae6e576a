#pragma once
// TMenuBar: the bar of a form's main menu, along the top of the form (the
// form makes it when it is given a Menu). It shows the top-level items'
// captions, the hot key underlined; a click on one, or Alt and its hot key
// through the form's keys, opens its items below it (an item without items
// runs at once). It shows each change of the menu's items at once.
#include <vector>

#include "platform/ui/control.h"

class TForm;
class TMainMenu;
class TMenuItem;

class TMenuBar : public TCustomControl {
public:
    TMenuBar(TForm* form, TMainMenu* menu);
    TMenuBar(const TMenuBar&) = delete;
    TMenuBar& operator=(const TMenuBar&) = delete;
    ~TMenuBar() override;
    WideString ClassName() const override { return u"TMenuBar"; }

    TMainMenu* Menu() const { return FMenu; }
    // The top-level items shown, left to right, and each one's place.
    const std::vector<TMenuItem*>& Shown() const { return FShown; }
    TRect ItemRect(int index) const;
    // The item of the hot key among those shown that are enabled, or null.
    TMenuItem* ItemOfHotkey(char16_t key) const;
    // Opens the item's items below it, or runs an item without items. Left
    // and Right in the open menu go on to the menus beside it (past those
    // without items or disabled, round the ends).
    void OpenItem(TMenuItem* item);
    // F10: opens the first menu that has items; false when none has.
    bool OpenFirstMenu();
    // The menu's items changed: the bar lays them out and draws them again.
    void MenuChanged();
    // The menu goes: the bar shows nothing more, and hides.
    void MenuGone();

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void PaintControl() override;

private:
    void Layout();
    // The next item with items that is enabled, that way from the item
    // (round the ends; the item itself when it is the only one).
    TMenuItem* NeighbourMenu(const TMenuItem* item, int direction) const;

    TMainMenu* FMenu;
    std::vector<TMenuItem*> FShown;
    std::vector<int> FLefts; // each item's left, and the right after the last
};
