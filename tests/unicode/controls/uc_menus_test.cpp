// Wide menu items linked to wide actions; a shortcut through the key path;
// the helpers that make and read items.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_window.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_menus.h"

namespace {

TEST(UcMenus, AnItemFollowsTheActionsCaptionWhateverItsHotKeyButNotOneSetByHand) {
    TUcAction action(nullptr);
    action.SetCaption(u"Ouvrir");
    action.SetHint(u"Ouvrir|Ouvre un modèle");
    TUcPopupMenu menu(nullptr);
    std::vector<TMenuItem*> items{new TUcMenuItem(&menu), new TUcMenuItem(&menu),
                                  new TMenuItem(&menu)};
    for (TMenuItem* item : items) {
        menu.Items()->Add(item);
        item->SetAction(&action);
    }
    auto& marked = static_cast<TUcMenuItem&>(*items[0]);
    auto& byHand = static_cast<TUcMenuItem&>(*items[1]);
    TMenuItem& plain = *items[2];
    EXPECT_EQ(marked.Caption(), u"Ouvrir");
    EXPECT_EQ(WideGetMenuItemHint(marked), u"Ouvrir|Ouvre un modèle");
    marked.SetCaption(u"&Ouvrir");
    plain.SetCaption(u"&Ouvrir");
    byHand.SetCaption(u"Charger");
    EXPECT_FALSE(marked.IsCaptionStored()) << "still the action's caption";
    EXPECT_TRUE(byHand.IsCaptionStored());
    EXPECT_FALSE(marked.IsHintStored());

    action.SetCaption(u"Открыть файл");
    action.SetHint(u"Открыть|Файл");
    EXPECT_EQ(WideGetMenuItemCaption(marked), u"Открыть файл");
    EXPECT_EQ(byHand.Caption(), u"Charger");
    EXPECT_EQ(plain.Caption(), u"&Ouvrir") << "the platform's link compares exactly";
    EXPECT_EQ(marked.Hint(), u"Открыть|Файл");
    EXPECT_EQ(menu.Items()->Find(u"открыть ФАЙЛ"), &marked);
}

TEST(UcMenus, AShortcutRunsItsActionOnceThroughTheKeyPath) {
    TUcForm form(nullptr);
    TUcEdit edit(&form);
    edit.SetParent(&form);
    TUcActionList actions(&form);
    auto* open = new TUcAction(&actions);
    open->SetCaption(u"Ouvrir");
    open->SetShortCut(ShortCut('O', TShiftState{false, true, false}));
    int runs = 0;
    open->OnExecute = [&](TObject*) { ++runs; };
    TUcPopupMenu popup(&form);
    edit.SetPopupMenu(&popup);
    auto* item = new TUcMenuItem(&form);
    popup.Items()->Add(item);
    item->SetAction(open);
    form.Show();
    ui::SimulateKey(edit, 'O', TShiftState{false, true, false});
    EXPECT_EQ(runs, 1) << "the menu item's shortcut and the action list's are one command";

    // An action freed while linked leaves the item as it is, running nothing.
    delete open;
    EXPECT_EQ(item->Action(), nullptr);
    EXPECT_EQ(item->Caption(), u"Ouvrir");
    item->Click();
    ui::SimulateKey(edit, 'O', TShiftState{false, true, false});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(item->IsCaptionStored());
}

TEST(UcMenus, NewItemsAndSubMenus) {
    int clicks = 0;
    std::unique_ptr<TUcMenuItem> sort(WideNewSubMenu(
        u"&Trier", 0, u"MenuSort",
        {WideNewItem(
             u"Par &dossard", 0, true, true, [&](TObject*) { ++clicks; }, 0, u"ByBib"),
         WideNewItem(u"Par &nom", ShortCut('N', TShiftState{false, true, false}), false, false,
                     nullptr, 0, u"ByName")}));
    ASSERT_EQ(sort->Count(), 2);
    EXPECT_EQ(sort->Name(), u"MenuSort");
    EXPECT_TRUE(sort->Items(0)->Checked());
    EXPECT_FALSE(sort->Items(1)->Enabled());
    EXPECT_EQ(sort->Find(u"par dossard"), sort->Items(0));
    EXPECT_EQ(sort->Find(u"Par d"), nullptr);
    sort->Items(0)->Click();
    sort->Items(1)->Click(); // disabled
    EXPECT_EQ(clicks, 1);
}

TEST(UcMenus, InsertMenuItemByPositionAndByIdentifier) {
    TUcPopupMenu popup(nullptr);
    HMENU menu = popup.Items();
    char16_t open[] = u"&Ouvrir…";
    MENUITEMINFOW info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
    info.dwTypeData = open;
    info.wID = 10;
    info.fState = MFS_CHECKED | MFS_DEFAULT;
    ASSERT_TRUE(Uc_InsertMenuItemW(menu, 0, true, &info));
    MENUITEMINFOW line;
    line.fMask = MIIM_FTYPE;
    line.fType = MFT_SEPARATOR;
    ASSERT_TRUE(Uc_InsertMenuItemW(menu, 99, true, &line)) << "past the end appends";

    // A sub-menu before the item of identifier 10, its holder consumed.
    TUcMenuItem* holder =
        WideNewSubMenu(u"", 0, u"", {WideNewItem(u"Łódź", 0, false, true, nullptr, 0, u"")});
    char16_t recent[] = u"Récents";
    MENUITEMINFOW sub;
    sub.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID | MIIM_STATE;
    sub.dwTypeData = recent;
    sub.hSubMenu = holder;
    sub.wID = 20;
    sub.fState = MFS_DISABLED;
    ASSERT_TRUE(Uc_InsertMenuItemW(menu, 10, false, &sub));

    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Items(0)->Caption(), u"Récents");
    EXPECT_FALSE(menu->Items(0)->Enabled());
    ASSERT_EQ(menu->Items(0)->Count(), 1);
    EXPECT_EQ(menu->Items(0)->Items(0)->Caption(), u"Łódź");
    EXPECT_EQ(menu->Items(1)->Caption(), u"&Ouvrir…");
    EXPECT_EQ(menu->Items(1)->Tag, 10);
    EXPECT_TRUE(menu->Items(1)->Checked());
    EXPECT_TRUE(menu->Items(1)->Default());
    EXPECT_TRUE(menu->Items(2)->IsLine());
    EXPECT_NE(dynamic_cast<TUcMenuItem*>(menu->Items(2)), nullptr);

    // Inside a sub-menu by identifier; nothing for an unknown one or what
    // the menus do not keep.
    MENUITEMINFOW inner;
    inner.fMask = MIIM_STRING | MIIM_ID;
    inner.dwTypeData = open;
    inner.wID = 30;
    menu->Items(0)->Items(0)->Tag = 21;
    ASSERT_TRUE(Uc_InsertMenuItemW(menu, 21, false, &inner));
    EXPECT_EQ(menu->Items(0)->Count(), 2);
    EXPECT_EQ(menu->Items(0)->Items(0)->Tag, 30);
    EXPECT_FALSE(Uc_InsertMenuItemW(menu, 77, false, &inner));
    // The platform's own menu bitmaps are numbers that name nothing here.
    MENUITEMINFOW picture = inner;
    picture.fMask |= MIIM_BITMAP;
    picture.hbmpItem = reinterpret_cast<HBITMAP>(intptr_t{-1}); // HBMMENU_CALLBACK
    EXPECT_FALSE(Uc_InsertMenuItemW(menu, 0, true, &picture));
    MENUITEMINFOW marks = inner;
    marks.fMask |= MIIM_CHECKMARKS;
    marks.hbmpChecked = reinterpret_cast<HBITMAP>(intptr_t{8}); // a system bitmap
    EXPECT_FALSE(Uc_InsertMenuItemW(menu, 0, true, &marks));
    EXPECT_FALSE(Uc_InsertMenuItemW(nullptr, 0, true, &inner));
    EXPECT_EQ(menu->Count(), 3);

    // A sub-menu that is a menu's own, or the menu it would go into: refused,
    // both menus kept whole.
    TUcPopupMenu other(nullptr);
    other.Items()->Add(WideNewItem(u"Autre", 0, false, true, nullptr, 0, u""));
    for (HMENU taken : {other.Items(), menu, menu->Items(0)}) {
        MENUITEMINFOW owned = inner;
        owned.fMask |= MIIM_SUBMENU;
        owned.hSubMenu = taken;
        EXPECT_FALSE(Uc_InsertMenuItemW(menu->Items(0), 0, true, &owned));
    }
    EXPECT_EQ(other.Items()->Count(), 1);
    EXPECT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Items(0)->Count(), 2);
}

// A bitmap of one colour.
std::unique_ptr<TBitmap> Plain(int width, int height, TColor color) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Canvas().Brush().SetColor(color);
    bitmap->SetSize(width, height);
    return bitmap;
}

TEST(UcMenus, InsertedItemsKeepTheirDataBitmapsAndOwnerDrawingInTheShownMenu) {
    TUcPopupMenu popup(nullptr);
    HMENU menu = popup.Items();
    const auto red = Plain(16, 16, clRed), blue = Plain(12, 12, clBlue);
    const auto yellow = Plain(12, 12, clYellow), aqua = Plain(24, 10, clAqua);
    char16_t texts[3][12] = {u"Rouge", u"Coché", u"Pas coché"};
    MENUITEMINFOW items[5];
    items[0].fMask = MIIM_STRING | MIIM_BITMAP | MIIM_DATA;
    items[0].dwTypeData = texts[0];
    items[0].hbmpItem = red.get();
    items[0].dwItemData = 0x1234;
    for (int i : {1, 2}) {
        items[i].fMask = MIIM_STRING | MIIM_CHECKMARKS | MIIM_STATE;
        items[i].dwTypeData = texts[i];
        items[i].hbmpChecked = blue.get();
        items[i].hbmpUnchecked = yellow.get();
        items[i].fState = i == 1 ? MFS_CHECKED : 0;
    }
    // An owner-drawn item's dwTypeData is the program's value, never read.
    items[3].fMask = MIIM_TYPE | MIIM_DATA | MIIM_ID;
    items[3].fType = MFT_OWNERDRAW;
    items[3].dwTypeData = reinterpret_cast<char16_t*>(uintptr_t{0x42});
    items[3].dwItemData = 0xBEEF;
    items[3].wID = 40;
    items[4].fMask = MIIM_FTYPE;
    items[4].fType = MFT_BITMAP;
    items[4].dwTypeData = reinterpret_cast<char16_t*>(aqua.get());
    for (MENUITEMINFOW& info : items)
        ASSERT_TRUE(Uc_InsertMenuItemW(menu, 99, true, &info));
    EXPECT_EQ(menu->Items(0)->ItemData, 0x1234u);
    TMenuItem* drawn = menu->Items(3);
    EXPECT_TRUE(drawn->OwnerDraw());
    EXPECT_EQ(drawn->Caption(), u"");
    EXPECT_FALSE(popup.OwnerDraw) << "the item alone is owner-drawn";
    uintptr_t drawnData = 0;
    drawn->OnMeasureItem = [](TObject*, TCanvas&, int& width, int& height) {
        width = 120;
        height = 30;
    };
    drawn->OnAdvancedDrawItem = [&](TObject* sender, TCanvas& canvas, const TRect& rect,
                                    TOwnerDrawState) {
        drawnData = static_cast<TMenuItem*>(sender)->ItemData;
        canvas.Brush().SetColor(clLime);
        canvas.FillRect(rect);
    };

    testsupport::ModalScript script;
    script.Menu([&](TMenu& shown) {
        auto* window = dynamic_cast<TMenuWindow*>(shown.Window());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Shown().size(), 5u);
        const auto shot = ui::GrabImage(*window);
        // The colour in the middle of an item's bitmap room: 24 pixels wide
        // for all, from the widest bitmap.
        auto glyph = [&](int index) {
            const TRect rect = window->ItemRect(index);
            return shot->ScanLine(rect.Top + rect.Height() / 2)[rect.Left + 1 + 12] | 0xFF000000;
        };
        EXPECT_EQ(glyph(0), 0xFFFF0000u) << "the item's bitmap";
        EXPECT_EQ(glyph(1), 0xFF0000FFu) << "checked";
        EXPECT_EQ(glyph(2), 0xFFFFFF00u) << "not checked";
        EXPECT_EQ(glyph(4), 0xFF00FFFFu) << "a bitmap item";
        const TRect owned = window->ItemRect(3);
        EXPECT_EQ(owned.Height(), 30) << "its measure event";
        EXPECT_EQ(shot->ScanLine(owned.Top + 15)[owned.Left + 60] | 0xFF000000, 0xFF00FF00u);
        EXPECT_EQ(drawnData, 0xBEEFu) << "the draw event's item data";
        shown.CloseMenu(nullptr);
    });
    popup.Popup(10, 10);
}

} // namespace
