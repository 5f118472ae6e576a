#pragma once
// Menus: TMenuItem, a command (or a sub-menu) with a caption, a hint, a
// shortcut, its states and the items under it; TMenu, a tree of items;
// TMainMenu, the menu whose shortcuts reach the form that holds it;
// TPopupMenu, a menu that pops up at a point (a right click on a control
// with that PopupMenu) and runs the item chosen.
//
// A popup is our own painted window (menu_window.h); it runs until an item
// is chosen or the menu is left, with timers and sockets going on. With a
// modal hook installed (tests), the hook is asked instead, with the menu
// showing, and chooses an item by its caption (ChooseItem).
//
// An item frees the items under it; one freed while its menu is open leaves
// the window, and is never run.
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/rtl/component.h"
#include "platform/ui/action_links.h"
#include "platform/ui/ui_types.h"

class TAction;
class TBitmap;
class TMenu;
class TMenuBar;
class TMenuWindow;

enum class TPopupAlignment { paLeft, paRight, paCenter };

// The states an item is drawn in.
struct TOwnerDrawState {
    bool Selected = false;
    bool Disabled = false;
    bool Checked = false;
    bool Default = false;
    bool NoAccel = false;
    bool ComboBoxEdit = false; // a combo box's face, not a row of its list
};

class TMenuItem;
using TMenuDrawItemEvent =
    std::function<void(TObject* sender, TCanvas& canvas, const TRect& rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* sender, TCanvas& canvas, const TRect& rect, TOwnerDrawState state)>;
using TMenuMeasureItemEvent =
    std::function<void(TObject* sender, TCanvas& canvas, int& width, int& height)>;

// The link of a menu item: caption, hint, shortcut and states.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* client) : FClient(client) {}
    TMenuItem* Client() const { return FClient; }

    bool IsCaptionLinked() const override;
    bool IsHintLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const WideString& value) override;
    void SetHint(const WideString& value) override;
    void SetShortCut(TShortCut value) override;
    void SetEnabled(bool value) override;
    void SetChecked(bool value) override;
    void SetVisible(bool value) override;

private:
    TMenuItem* FClient;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    ~TMenuItem() override;
    WideString ClassName() const override { return u"TMenuItem"; }

    // A caption of "-" is a separator line.
    const WideString& Caption() const { return FCaption; }
    virtual void SetCaption(const WideString& caption);
    bool IsLine() const { return FCaption == u"-"; }
    const WideString& Hint() const { return FHint; }
    virtual void SetHint(const WideString& hint);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // The default item is drawn bold.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    int Tag = 0;
    // A value the program keeps with the item.
    uintptr_t ItemData = 0;

    // A picture in the check mark's room, before the caption (framed sunken
    // while the item is checked); null for none. The item keeps a copy.
    const TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(const TBitmap* bitmap);
    // The pictures that stand for the check mark when the item is checked
    // and when it is not (null: the drawn mark, and nothing). Copies.
    const TBitmap* CheckedBitmap() const { return FCheckedBitmap.get(); }
    const TBitmap* UncheckedBitmap() const { return FUncheckedBitmap.get(); }
    void SetCheckMarks(const TBitmap* checked, const TBitmap* unchecked);
    // The item is drawn and measured by its own events whatever its menu's
    // OwnerDraw (the owner-drawn items of the platform's menus).
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value);

    // The items under this one (a sub-menu when there are any).
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return FParent; }
    // Takes the item from where it was; this item frees it.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out; the caller frees it.
    void Remove(TMenuItem* item);
    // Frees every item under this one.
    void Clear();
    // The first item under this one whose caption without its "&" is the
    // caption's, whatever the case; null for none.
    virtual TMenuItem* Find(const WideString& caption) const;
    // The menu this item lies in, or null.
    TMenu* GetParentMenu() const;

    // The action the item uses: its texts, shortcut and states follow the
    // action's while they are equal to them; a click runs it unless
    // OnClick is set.
    TAction* Action() const;
    void SetAction(TAction* action);
    TActionLink* ActionLink() const { return FActionLink.get(); }

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;
    // Runs OnClick, else the action.
    virtual void Click();

    // Draws the item in the rectangle: the owner's drawing when the menu or
    // the item is OwnerDraw and the item has a drawing event, else the
    // item's own look: the background (clHighlight when selected), the
    // bitmap or the check mark, the caption (bold for the default item,
    // embossed when disabled) and the shortcut's text right-aligned.
    virtual void AdvancedDrawItem(TCanvas& canvas, const TRect& rect, TOwnerDrawState state,
                                  bool topLevel);
    // The item's size in the window: its caption, its shortcut's text and
    // the room of the check mark (as wide as the widest bitmap of the items
    // beside it); then OnMeasureItem of an OwnerDraw menu or item.
    virtual void MeasureItem(TCanvas& canvas, int& width, int& height);

protected:
    // The item's captions, hints or states changed: the open window shows them.
    virtual void MenuChanged(bool rebuild);
    virtual void ActionChange(TAction* action, bool checkDefaults);
    virtual std::unique_ptr<TActionLink> CreateActionLink();
    // The text drawn or measured (DT_CALCRECT in flags) for the item.
    virtual void DoDrawText(TCanvas& canvas, const WideString& text, TRect& rect, bool selected,
                            uint32_t flags);
    // The alignment flag of the caption (the popup menu's alignment).
    uint32_t GetAlignmentDrawStyle() const;

private:
    friend class TMenu;
    void DrawOwnLook(TCanvas& canvas, const TRect& rect, TOwnerDrawState state, bool topLevel);
    void DrawGlyph(TCanvas& canvas, const TRect& glyph, TColor markColor);
    // The room of the check mark and bitmaps of the items beside this one.
    int GlyphWidth() const;
    bool DrawnByOwner() const;

    WideString FCaption;
    WideString FHint;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    bool FOwnerDraw = false;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TBitmap> FCheckedBitmap;
    std::unique_ptr<TBitmap> FUncheckedBitmap;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on a menu's root item
    std::unique_ptr<TActionLink> FActionLink;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;
    ~TMenu() override;
    WideString ClassName() const override { return u"TMenu"; }

    // The root item, whose items are the menu's.
    TMenuItem* Items() const { return FItems; }
    // Items drawn and measured by their events.
    bool OwnerDraw = false;
    // The enabled, visible item of that shortcut (in sub-menus too), or null.
    TMenuItem* FindItem(TShortCut shortCut) const;
    // Runs the item of that shortcut; true when there was one.
    bool IsShortCut(TShortCut shortCut);
    TNotifyEvent OnChange;

    // While open: the item of that caption (without its "&", whatever the
    // case; in sub-menus too) is the one chosen, and the menu closes. False
    // when no visible, enabled item has it.
    bool ChooseItem(const WideString& caption);
    // Ends the open menu with that item chosen (null: none); nothing when
    // it is not open or already ending.
    void CloseMenu(TMenuItem* chosen);
    // The open window (to look at), or null.
    TControl* Window() const;
    bool IsOpen() const { return FWindow != nullptr; }

protected:
    // Shows the items under parent in a window at the screen point until
    // one is chosen (it runs then) or the window is left; with a modal hook
    // installed, the hook is asked instead. Nothing when the menu is open
    // already or parent has no visible item. Returns the menu beside it
    // that the person asked for when leaving (CloseMenuMoving), else 0.
    int RunWindow(TMenuItem* parent, int x, int y, TPopupAlignment alignment);
    // Ends the open menu without a choice, asking for the menu beside it
    // (-1 left, 1 right).
    void CloseMenuMoving(int direction);
    // An item of the menu changed.
    virtual void DoChange(TMenuItem* source, bool rebuild);
    virtual void MakeItems();

private:
    friend class TMenuItem;
    friend class TPopupMenu;
    void ItemGone(TMenuItem* item);
    // The menu is freed: an open run ends, its window goes.
    void EndRunAtFree();

    // An open popup: the item chosen, and how its loop ends.
    struct TRun {
        TMenuItem* Chosen = nullptr;
        bool Gone = false;  // the menu was freed inside its loop
        bool Ended = false; // an item was chosen, or the menu left
        int Move = 0;       // left for the menu beside it: -1 left, 1 right
        std::function<void()> End;
    };
    TMenuItem* FItems = nullptr;
    TMenuWindow* FWindow = nullptr; // while open
    TRun* FRun = nullptr;
};

enum class TMenuAutoFlag { maAutomatic, maManual };

// A form's menu (Menu of the form): its items' shortcuts reach the form,
// and its items show in the form's menu bar (menu_bar.h).
class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    WideString ClassName() const override { return u"TMainMenu"; }
    // maAutomatic: an item without a hot key gets one ("&" before the first
    // letter that no other item beside it has) when its menu shows.
    TMenuAutoFlag AutoHotkeys = TMenuAutoFlag::maAutomatic;
    // Opens the items under the top-level item below it, at the screen point.
    // Returns the menu beside it that the person asked for with Left or
    // Right (-1 or 1; 0 when the menu closed otherwise).
    int DropDown(TMenuItem* item, int x, int y);
    // Closes the open menu for the one beside it on the bar (-1 left, 1 right).
    void LeaveForNeighbour(int direction) { CloseMenuMoving(direction); }
    // The bar that shows the menu (it tells the menu), or null.
    void SetBar(TMenuBar* bar) { FBar = bar; }
    TMenuBar* Bar() const { return FBar; }

protected:
    // The bar shows the change at once.
    void DoChange(TMenuItem* source, bool rebuild) override;

private:
    TMenuBar* FBar = nullptr;
};

// Gives each visible item under parent without a hot key the first letter
// of its caption that no other item there has as its hot key.
void RethinkHotkeys(TMenuItem& parent);

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;
    ~TPopupMenu() override;
    WideString ClassName() const override { return u"TPopupMenu"; }

    // The point is the menu's top left (paLeft), top right (paRight) or top
    // middle (paCenter), in screen coordinates; the window stays on screen.
    TPopupAlignment Alignment = TPopupAlignment::paLeft;
    // A right click on a control with this PopupMenu pops it up.
    bool AutoPopup = true;
    // The control the menu popped up for, or null.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* component);
    TNotifyEvent OnPopup;

    // Shows the menu until an item is chosen (it runs then) or the menu is
    // left. Nothing when it is open already or has no visible item.
    virtual void Popup(int x, int y);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* FPopupComponent = nullptr;
};
