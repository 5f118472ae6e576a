#pragma once
// Wide menus: items whose caption and hint are wide, and whose link keeps
// them on a wide action's texts: an item stays linked while its caption is
// the action's whatever its "&" and case ("&Ouvrir" follows "Ouvrir").
// The platform's menus show wide texts already, so the wide refresh of the
// platform items has nothing to do here.
#include <initializer_list>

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
