/*
 * Ties a menu item's caption and hint to the action behind it, and builds wide items in code. The
 * link an item creates compares the item's texts with the action's; the item reports a text as its
 * own, to be stored, when there is no link or the comparison fails.
 */
#include "unicode/controls/uc_menus.h"

#include "platform/ui/actions.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_hotkeys.h"

bool TUcMenuActionLink::IsCaptionLinked() const {
    return Action() != nullptr &&
           WideSameCaption(UcAction_GetCaption(*Action()), Client()->Caption());
}

bool TUcMenuActionLink::IsHintLinked() const {
    return Action() != nullptr && UcAction_GetHint(*Action()) == Client()->Hint();
}

bool TUcMenuItem::IsCaptionStored() const {
    return !ActionLink() || !ActionLink()->IsCaptionLinked();
}

bool TUcMenuItem::IsHintStored() const { return !ActionLink() || !ActionLink()->IsHintLinked(); }

void TUcMenuItem::ActionChange(TAction* action, bool checkDefaults) {
    // A null action, or one that is not a wide action, fails the cast and goes straight to the
    // base class.
    if (dynamic_cast<IUcAction*>(action)) {
        if (!checkDefaults || Caption().empty()) SetCaption(UcAction_GetCaption(*action));
        if (!checkDefaults || Hint().empty()) SetHint(UcAction_GetHint(*action));
    }
    TMenuItem::ActionChange(action, checkDefaults);
}

std::unique_ptr<TActionLink> TUcMenuItem::CreateActionLink() {
    return std::make_unique<TUcMenuActionLink>(this);
}

WideString WideGetMenuItemCaption(const TMenuItem& item) { return item.Caption(); }

WideString WideGetMenuItemHint(const TMenuItem& item) { return item.Hint(); }

TUcMenuItem* WideNewItem(const WideString& caption, TShortCut shortCut, bool checked, bool enabled,
                         TNotifyEvent onClick, int, const WideString& name) {
    // Belongs to the caller until it is added to a parent item.
    auto* item = new TUcMenuItem(nullptr);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    item->SetChecked(checked);
    item->SetEnabled(enabled);
    item->OnClick = std::move(onClick);
    item->SetName(name);
    return item;
}

TUcMenuItem* WideNewSubMenu(const WideString& caption, int, const WideString& name,
                            std::initializer_list<TMenuItem*> items, bool enabled) {
    // A sub-menu's own item gets no shortcut, check mark or click handler.
    TUcMenuItem* menu = WideNewItem(caption, 0, false, enabled, nullptr, 0, name);
    for (TMenuItem* item : items)
        menu->Add(item);
    return menu;
}
