// The platform's menu-item insertion over the platform's menus.
#include "unicode/controls/uc_menus.h"
#include "unicode/text/wide_pchar.h"

namespace {

// The menu holding the item of that identifier, and its index there.
bool FindIdentifier(TMenuItem* menu, uint32_t identifier, TMenuItem*& holder, int& index) {
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        if (static_cast<uint32_t>(item->Tag) == identifier) {
            holder = menu;
            index = i;
            return true;
        }
        if (FindIdentifier(item, identifier, holder, index)) return true;
    }
    return false;
}

// A sub-menu's holder is freed once its items moved: it must be a holder of
// its own, neither an item of a menu, a menu's own items, nor the menu the
// new item goes into or one above it.
bool IsFreeHolder(HMENU holder, HMENU menu) {
    if (holder->Parent() || holder->GetParentMenu()) return false;
    for (HMENU above = menu; above; above = above->Parent())
        if (above == holder) return false;
    return true;
}

// The platform's own bitmaps of menus (HBMMENU_CALLBACK, -1, and the
// system's 1 to 11) are numbers, not bitmaps: they have no meaning here.
bool IsSpecialBitmap(HBITMAP bitmap) {
    const auto value = reinterpret_cast<intptr_t>(bitmap);
    return value == -1 || (value >= 1 && value <= 11);
}

uint32_t TypeOf(const MENUITEMINFOW& info) {
    return (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) != 0 ? info.fType : 0;
}

// A bitmap item keeps its bitmap where a text item keeps its text.
HBITMAP TypeBitmap(const MENUITEMINFOW& info) {
    return (TypeOf(info) & MFT_BITMAP) != 0 ? reinterpret_cast<HBITMAP>(info.dwTypeData) : nullptr;
}

bool Refused(HMENU menu, const MENUITEMINFOW& info) {
    const bool bitmap = (info.fMask & MIIM_BITMAP) != 0;
    const bool checkMarks = (info.fMask & MIIM_CHECKMARKS) != 0;
    return (bitmap && IsSpecialBitmap(info.hbmpItem)) ||
           (checkMarks &&
            (IsSpecialBitmap(info.hbmpChecked) || IsSpecialBitmap(info.hbmpUnchecked))) ||
           IsSpecialBitmap(TypeBitmap(info)) ||
           ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu &&
            !IsFreeHolder(info.hSubMenu, menu));
}

// The text: MIIM_STRING's, or MIIM_TYPE's when the type is text (an
// owner-drawn item's dwTypeData is the program's value, a bitmap item's its
// bitmap).
bool HasText(const MENUITEMINFOW& info) {
    if ((info.fMask & MIIM_STRING) != 0) return (TypeOf(info) & MFT_BITMAP) == 0;
    return (info.fMask & MIIM_TYPE) != 0 && (info.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0;
}

void Describe(TUcMenuItem& item, const MENUITEMINFOW& info) {
    const uint32_t type = TypeOf(info);
    if ((type & MFT_SEPARATOR) != 0)
        item.SetCaption(u"-");
    else if (HasText(info))
        item.SetCaption(WStrPas(info.dwTypeData));
    if ((type & MFT_OWNERDRAW) != 0) item.SetOwnerDraw(true);
    if ((type & MFT_BITMAP) != 0) item.SetBitmap(TypeBitmap(info));
    if ((info.fMask & MIIM_BITMAP) != 0) item.SetBitmap(info.hbmpItem);
    if ((info.fMask & MIIM_CHECKMARKS) != 0)
        item.SetCheckMarks(info.hbmpChecked, info.hbmpUnchecked);
    if ((info.fMask & MIIM_DATA) != 0) item.ItemData = info.dwItemData;
    if ((info.fMask & MIIM_STATE) != 0) {
        item.SetEnabled((info.fState & MFS_DISABLED) == 0);
        item.SetChecked((info.fState & MFS_CHECKED) != 0);
        item.SetDefault((info.fState & MFS_DEFAULT) != 0);
    }
    if ((info.fMask & MIIM_ID) != 0) item.Tag = static_cast<int>(info.wID);
    if ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu) {
        while (info.hSubMenu->Count() > 0)
            item.Add(info.hSubMenu->Items(0));
        delete info.hSubMenu;
    }
}

} // namespace

bool Uc_InsertMenuItemW(HMENU menu, uint32_t item, bool byPosition, const MENUITEMINFOW* info) {
    if (!menu || !info || Refused(menu, *info)) return false;
    TMenuItem* holder = menu;
    int index = 0;
    if (byPosition)
        index =
            item >= static_cast<uint32_t>(menu->Count()) ? menu->Count() : static_cast<int>(item);
    else if (!FindIdentifier(menu, item, holder, index))
        return false;
    auto* added = new TUcMenuItem(nullptr);
    Describe(*added, *info);
    holder->Insert(index, added);
    return true;
}
