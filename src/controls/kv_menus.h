#pragma once
// The wide menus under the library's names; they add nothing of their own.
#include "unicode/controls/uc_menus.h"

class TKVMainMenu : public TUcMainMenu {
public:
    using TUcMainMenu::TUcMainMenu;
    WideString ClassName() const override { return u"TKVMainMenu"; }
};

class TKVPopupMenu : public TUcPopupMenu {
public:
    using TUcPopupMenu::TUcPopupMenu;
    WideString ClassName() const override { return u"TKVPopupMenu"; }
};
