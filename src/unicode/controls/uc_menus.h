#pragma once
// Wide menus: items whose caption and hint are wide, and whose link keeps
// them on a wide action's texts: an item stays linked while its caption is
// the action's whatever its "&" and case ("&Ouvrir" follows "Ouvrir").
// The platform's menus show wide texts already, so the wide refresh of the
// platform items has nothing to do here.
#include <cstdint>
#include <initializer_list>

#include "platform/graphics/bitmap.h"
#include "platform/ui/menus.h"

class TUcMenuActionLink : public TMenuActionLink {
public:
    using TMenuActionLink::TMenuActionLink;
    // The captions compared without "&" and case; the hints exactly.
    bool IsCaptionLinked() const override;
    bool IsHintLinked() const override;
};

class TUcMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    WideString ClassName() const override { return u"TUcMenuItem"; }
    // Whether a form stores the caption (hint): not while the action supplies it.
    bool IsCaptionStored() const;
    bool IsHintStored() const;

protected:
    // A wide action gives its caption and hint first (when not checking
    // defaults, or the item has none), then the platform's own.
    void ActionChange(TAction* action, bool checkDefaults) override;
    std::unique_ptr<TActionLink> CreateActionLink() override;
};

class TUcMainMenu : public TMainMenu {
public:
    using TMainMenu::TMainMenu;
    WideString ClassName() const override { return u"TUcMainMenu"; }
};

class TUcPopupMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    WideString ClassName() const override { return u"TUcPopupMenu"; }
};

// The wide caption (hint) of any menu item.
WideString WideGetMenuItemCaption(const TMenuItem& item);
WideString WideGetMenuItemHint(const TMenuItem& item);
// A wide item without owner (its parent item frees it).
TUcMenuItem* WideNewItem(const WideString& caption, TShortCut shortCut, bool checked, bool enabled,
                         TNotifyEvent onClick, int helpContext, const WideString& name);
// A wide item without owner holding the items, in order.
TUcMenuItem* WideNewSubMenu(const WideString& caption, int helpContext, const WideString& name,
                            std::initializer_list<TMenuItem*> items, bool enabled = true);

// A menu as the platform's menu calls take it: the item whose items it
// shows (a menu's Items(), or an item with a sub-menu).
using HMENU = TMenuItem*;

struct MENUITEMINFOW {
    uint32_t cbSize = sizeof(MENUITEMINFOW);
    uint32_t fMask = 0;
    uint32_t fType = 0;
    uint32_t fState = 0;
    uint32_t wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    uintptr_t dwItemData = 0;
    char16_t* dwTypeData = nullptr; // a bitmap item's HBITMAP; an owner-drawn one's value
    uint32_t cch = 0;
    HBITMAP hbmpItem = nullptr;
};

inline constexpr uint32_t MIIM_STATE = 0x1;
inline constexpr uint32_t MIIM_ID = 0x2;
inline constexpr uint32_t MIIM_SUBMENU = 0x4;
inline constexpr uint32_t MIIM_CHECKMARKS = 0x8;
inline constexpr uint32_t MIIM_TYPE = 0x10;
inline constexpr uint32_t MIIM_DATA = 0x20;
inline constexpr uint32_t MIIM_STRING = 0x40;
inline constexpr uint32_t MIIM_BITMAP = 0x80;
inline constexpr uint32_t MIIM_FTYPE = 0x100;
inline constexpr uint32_t MFT_BITMAP = 0x4;
inline constexpr uint32_t MFT_OWNERDRAW = 0x100;
inline constexpr uint32_t MFT_RADIOCHECK = 0x200;
inline constexpr uint32_t MFT_SEPARATOR = 0x800;
inline constexpr uint32_t MFS_DISABLED = 0x3;
inline constexpr uint32_t MFS_CHECKED = 0x8;
inline constexpr uint32_t MFS_DEFAULT = 0x1000;

// A new wide item in the menu, before the item at that position (byPosition;
// a position past the end appends) or before the item whose identifier (its
// Tag) is item, searched in the sub-menus too. It takes the text
// (MIIM_STRING, or MIIM_TYPE for a text item), a separator, the state
// (disabled, checked, default), the identifier as its Tag, the item's data
// (ItemData), a copy of its bitmap (MIIM_BITMAP, or the bitmap of an
// MFT_BITMAP item) and of its check-mark bitmaps (MIIM_CHECKMARKS), owner
// drawing (MFT_OWNERDRAW: the item's OnAdvancedDrawItem or OnDrawItem and
// OnMeasureItem draw and measure it), and a sub-menu: an item without
// parent, in no menu and not above the menu, whose items move under the new
// one (the holder is freed). False, and nothing inserted, without a menu or
// the item, and for the platform's own menu bitmaps (HBMMENU_CALLBACK and
// the system's), which have no meaning here.
bool Uc_InsertMenuItemW(HMENU menu, uint32_t item, bool byPosition, const MENUITEMINFOW* info);
