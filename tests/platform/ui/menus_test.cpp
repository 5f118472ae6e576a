// Menus: a popup opened by a right click and answered by the script, items
// freed while their menu is open, shortcuts through the key path, how an
// item draws itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/menu_window.h"
#include "platform/ui/menus.h"
#include "support/modal_script.h"

namespace {

constexpr TShiftState kMenuCtrl{false, true, false};

// A form with a list's popup menu: insert, a line, delete (with its hint),
// and a sub-menu of two sorts.
struct OptionsMenu {
    // Fills Items in creation order, which the tests index: 0 insert, 1 the line, 2 delete, 3 the
    // sub-menu, 4 and 5 its two sorts. A new entry placed earlier shifts them.
    OptionsMenu() {
        Form.SetBounds(0, 0, 300, 200);
        Box.SetParent(&Form);
        Box.SetBounds(20, 20, 200, 100);
        Box.SetPopupMenu(&Menu);
        for (const char16_t* caption : {u"&Insérer une ligne", u"-", u"&Supprimer une ligne"})
            Add(Menu.Items(), caption);
        Items[2]->SetHint(u"Supprimer|Supprime la ligne choisie");
        TMenuItem* sort = Add(Menu.Items(), u"&Trier");
        Add(sort, u"Par &dossard");
        Add(sort, u"Par &nom");
    }
    // The handler keeps the pointer it is given, so callers must pass string literals or other
    // text that outlives the item; Ran gets the caption as first written, with its "&". The form
    // owns the item, and Items holds plain pointers that stay behind when an item is deleted.
    TMenuItem* Add(TMenuItem* parent, const char16_t* caption) {
        auto* item = new TMenuItem(&Form);
        item->SetCaption(caption);
        item->OnClick = [this, caption](TObject*) { Ran.push_back(caption); };
        parent->Add(item);
        Items.push_back(item);
        return item;
    }
    // The click opens the popup and returns once it has closed, so a script step must be queued
    // before the call, and the results can be read right after it.
    void RightClick() {
        ui::SimulateMouseDown(Box, TMouseButton::mbRight, 30, 40);
        ui::SimulateMouseUp(Box, TMouseButton::mbRight, 30, 40);
    }
    TForm Form{nullptr};
    TPaintBox Box{nullptr};
    TPopupMenu Menu{&Form};
    std::vector<TMenuItem*> Items;
    std::vector<WideString> Ran;
};

TEST(Menus, ARightClickInAModalFormOpensThePopupThatTheScriptAnswers) {
    OptionsMenu f;
    testsupport::ModalScript script;
    // The first step runs when the form goes modal; the right click inside it opens the menu,
    // which the second step answers before RightClick returns.
    script
        .Form([&](TForm& form) {
            f.RightClick();
            form.SetModalResult(mrOk);
        })
        .Menu([&](TMenu& menu) {
            ASSERT_TRUE(menu.IsOpen());
            auto* window = dynamic_cast<TMenuWindow*>(menu.Window());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->Shown().size(), 4u) << "the three items and the sub-menu";
            const TPoint corner = window->ClientToScreen(TPoint{0, 0});
            EXPECT_EQ(corner, f.Box.ClientToScreen(TPoint{30, 40})) << "opens at the mouse";
            // The mouse over an item selects it: its long hint is the application's.
            const TRect third = window->ItemRect(2);
            ui::SimulateMouseMove(*window, 10, third.Top + 2);
            EXPECT_EQ(window->Selected(), 2);
            EXPECT_EQ(Application->Hint(), u"Supprime la ligne choisie");
            // ChooseItem compares without the "&" and without regard to case, and tells whether
            // the choice was taken: false for a sub-menu, an unknown caption or a menu already
            // closing.
            EXPECT_FALSE(menu.ChooseItem(u"Trier")) << "a sub-menu is not a command";
            EXPECT_FALSE(menu.ChooseItem(u"Effacer la liste"));
            EXPECT_TRUE(menu.ChooseItem(u"supprimer UNE ligne"));
            EXPECT_FALSE(menu.ChooseItem(u"Insérer une ligne")) << "the menu is closing";
        });
    EXPECT_EQ(f.Form.ShowModal(), mrOk);
    EXPECT_EQ(f.Ran, std::vector<WideString>{u"&Supprimer une ligne"});
    EXPECT_EQ(f.Menu.PopupComponent(), &f.Box);
    EXPECT_FALSE(f.Menu.IsOpen());
    EXPECT_EQ(Application->Hint(), u"");

    // An item of a sub-menu; a menu left without a choice runs nothing.
    script.Choose(u"Par nom").Menu([](TMenu&) {});
    // The first opening is answered by Choose, the second by the empty step. Only the first adds
    // to Ran, making 2 with the earlier deletion.
    f.Menu.Popup(10, 10);
    f.Menu.Popup(10, 10);
    EXPECT_EQ(f.Ran.back(), u"Par &nom");
    EXPECT_EQ(f.Ran.size(), 2u);
}

TEST(Menus, AnItemFreedWhileItsMenuIsOpenIsNeverRun) {
    // A choice made in a step runs its command after the step has returned, which leaves a gap
    // where the chosen item can be freed. That is why ChooseItem answers true in the second and
    // third cases and Ran must still be empty.
    const struct {
        const char* Name;
        std::function<void(OptionsMenu&, TMenu&)> Step;
        std::vector<WideString> Ran;
    } cases[] = {
        {"freed, then asked for",
         [](OptionsMenu& f, TMenu& menu) {
             delete f.Items[2];
             EXPECT_EQ(dynamic_cast<TMenuWindow*>(menu.Window())->Shown().size(), 3u);
             EXPECT_FALSE(menu.ChooseItem(u"Supprimer une ligne"));
             EXPECT_TRUE(menu.ChooseItem(u"Insérer une ligne"));
         },
         {u"&Insérer une ligne"}},
        {"chosen, then freed",
         [](OptionsMenu& f, TMenu& menu) {
             EXPECT_TRUE(menu.ChooseItem(u"Supprimer une ligne"));
             delete f.Items[2];
         },
         {}},
        {"its sub-menu freed with it",
         [](OptionsMenu& f, TMenu& menu) {
             EXPECT_TRUE(menu.ChooseItem(u"Par dossard"));
             // "Par dossard" is freed along with its parent, so the pending choice must be dropped
             // even though the item deleted here is another one.
             delete f.Items[3];
         },
         {}},
        {"the whole menu freed", [](OptionsMenu& f, TMenu&) { f.Menu.Items()->Clear(); }, {}},
    };
    for (const auto& c : cases) {
        OptionsMenu f;
        f.Form.Show();
        testsupport::ModalScript script;
        script.Menu([&](TMenu& menu) { c.Step(f, menu); });
        f.RightClick();
        EXPECT_EQ(f.Ran, c.Ran) << c.Name;
        EXPECT_FALSE(f.Menu.IsOpen()) << c.Name;
    }
    // A menu freed while it is open ends its run; the click that opened it returns.
    OptionsMenu f;
    f.Form.Show();
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    // The menu has no owner, so the reset in the script step is what frees it, together with this
    // item, while the menu is still open.
    menu->Items()->Add(new TMenuItem(menu.get()));
    menu->Items()->Items(0)->SetCaption(u"Seul");
    f.Box.SetPopupMenu(menu.get());
    testsupport::ModalScript script;
    script.Menu([&](TMenu&) { menu.reset(); });
    f.RightClick();
    EXPECT_EQ(f.Box.PopupMenu(), nullptr);
}

// Items hidden between lines leave no line first, last or next to another:
// each case lists the menu ("-" a line, "~" a hidden item) and what shows.
TEST(Menus, AnOpenMenuShowsNoLineFirstLastOrNextToAnother) {
    // In the first case the hidden item leaves two lines side by side, and one goes. In the third
    // the leading line has nothing above it and the last two nothing below, so "A" stands alone.
    const struct {
        std::vector<const char16_t*> Items;
        std::vector<WideString> Shown;
    } cases[] = {
        {{u"A", u"-", u"~", u"-", u"B"}, {u"A", u"-", u"B"}},
        {{u"A", u"-", u"~", u"-", u"~", u"-", u"B"}, {u"A", u"-", u"B"}},
        {{u"-", u"A", u"-", u"~", u"-"}, {u"A"}},
        {{u"~", u"-", u"A", u"-", u"B", u"-", u"~"}, {u"A", u"-", u"B"}},
        {{u"A", u"-", u"B"}, {u"A", u"-", u"B"}},
    };
    for (const auto& c : cases) {
        OptionsMenu f;
        // This frees the fixture's own entries, so the first six pointers in f.Items must not be
        // used from here on; the test goes through the menu and the result of Add.
        f.Menu.Items()->Clear();
        for (const char16_t* caption : c.Items) {
            const bool hidden = WideString(caption) == u"~";
            // The hidden item gets a text of its own, so it would turn up in the compared list if
            // the window did not skip it.
            f.Add(f.Menu.Items(), hidden ? u"hidden" : caption)->SetVisible(!hidden);
        }
        f.Form.Show();
        std::vector<WideString> shown;
        testsupport::ModalScript script;
        script.Menu([&](TMenu& menu) {
            for (const TMenuItem* item : dynamic_cast<TMenuWindow*>(menu.Window())->Shown())
                shown.push_back(item->Caption());
        });
        f.RightClick();
        EXPECT_EQ(shown, c.Shown) << c.Items.size() << " items";
    }
}

TEST(Menus, ShortcutsOfTheFormsMenuAndOfTheFocusedControlsPopupRunOnce) {
    TForm form(nullptr);
    TEdit edit(&form);
    edit.SetParent(&form);
    TMainMenu mainMenu(&form);
    TPopupMenu popup(&form);
    form.SetMenu(&mainMenu);
    edit.SetPopupMenu(&popup);
    std::vector<std::string> ran;
    TActionList actions(&form);
    TAction open(&actions);
    open.SetCaption(u"Ouvrir");
    open.SetShortCut(ShortCut('O', kMenuCtrl));
    open.OnExecute = [&](TObject*) { ran.push_back("open"); };
    auto* file = new TMenuItem(&form);
    file->SetCaption(u"&Fichier");
    mainMenu.Items()->Add(file);
    auto* openItem = new TMenuItem(&form);
    // The item takes its caption and shortcut from the action, so Ctrl+O now matches both the
    // form's action list and its main menu; the checks below expect one run, not two.
    openItem->SetAction(&open);
    file->Add(openItem);
    auto* copy = new TMenuItem(&form);
    copy->SetCaption(u"Copier");
    copy->SetShortCut(ShortCut('C', kMenuCtrl));
    copy->OnClick = [&](TObject*) { ran.push_back("copy"); };
    popup.Items()->Add(copy);
    form.Show();

    EXPECT_EQ(openItem->Caption(), u"Ouvrir");
    EXPECT_EQ(openItem->ShortCut(), ShortCut('O', kMenuCtrl));
    ui::SimulateKey(edit, 'O', kMenuCtrl);
    // Ctrl+C belongs to the popup, which is not open: its shortcut is found through the control
    // that gets the key.
    ui::SimulateKey(edit, 'C', kMenuCtrl);
    EXPECT_EQ(ran, (std::vector<std::string>{"open", "copy"})) << "each key runs one command once";
    copy->SetEnabled(false);
    ui::SimulateKey(edit, 'C', kMenuCtrl);
    EXPECT_EQ(ran.size(), 2u);
    open.SetCaption(u"Ouvrir un modèle");
    EXPECT_EQ(openItem->Caption(), u"Ouvrir un modèle");
    // Find skips the "&" and ignores case, accented letters included, and gives null when nothing
    // matches.
    EXPECT_EQ(mainMenu.Items()->Find(u"fichier"), file);
    EXPECT_EQ(file->Find(u"Ouvrir un MODÈLE"), openItem);
    EXPECT_EQ(file->Find(u"Fermer"), nullptr);
}

// A form with a main menu: Fichier (Ouvrir, Quitter), Édition (Copier), and
// Aide, a command of its own. Only Fichier and Ouvrir carry a hot key.
struct MainMenuForm {
    // The edit fills the form before the menu is set, so the bar has to push it down. The menu is
    // complete before SetMenu; a test that adds a top-level item later relies on the bar picking
    // it up.
    MainMenuForm() {
        Form.SetBounds(0, 0, 400, 200);
        Edit.SetParent(&Form);
        Edit.SetAlign(TAlign::alClient);
        TMenuItem* file = Add(Menu.Items(), u"&Fichier");
        Add(file, u"&Ouvrir");
        Add(file, u"Quitter");
        Add(Add(Menu.Items(), u"Édition"), u"Copier");
        Add(Menu.Items(), u"Aide");
        Form.SetMenu(&Menu);
        Form.Show();
    }
    TMenuItem* Add(TMenuItem* parent, const char16_t* caption) {
        auto* item = new TMenuItem(&Form);
        item->SetCaption(caption);
        // Reads the caption when the item runs, not when it is added, since a hot key may have
        // been given in between: "Quitter" is recorded as "&Quitter".
        item->OnClick = [this, item](TObject*) { Ran.push_back(item->Caption()); };
        parent->Add(item);
        return item;
    }
    TForm Form{nullptr};
    TEdit Edit{&Form};
    TMainMenu Menu{&Form};
    std::vector<WideString> Ran;
};

// A fourth top-level item, Outils, after Aide.
TMenuItem* AddToolsMenu(MainMenuForm& f) { return f.Add(f.Menu.Items(), u"Outils"); }

TEST(Menus, TheFormsMenuBarShowsTheItemsWithHotKeysGivenWhereNoneWas) {
    MainMenuForm f;
    TMenuBar* bar = f.Form.MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Width(), f.Form.ClientWidth());
    EXPECT_EQ(f.Edit.Top(), bar->Height()) << "the other controls lie below the bar";
    ASSERT_EQ(bar->Shown().size(), 3u);
    EXPECT_EQ(bar->Shown()[0]->Caption(), u"&Fichier");
    // "É" is passed over for the next letter, and the mark is written into the item's own caption,
    // not just into what the bar draws.
    EXPECT_EQ(bar->Shown()[1]->Caption(), u"É&dition") << "a letter of every keyboard";
    EXPECT_EQ(bar->Shown()[2]->Caption(), u"&Aide");
    EXPECT_LT(bar->ItemRect(0).Right, bar->ItemRect(1).Right);

    // A wider caption: the bar lays its items out again.
    const int before = bar->ItemRect(1).Width();
    bar->Shown()[1]->SetCaption(u"É&dition des résultats");
    EXPECT_GT(bar->ItemRect(1).Width(), before);
    bar->Shown()[2]->SetVisible(false);
    EXPECT_EQ(bar->Shown().size(), 2u);

    // Taking the menu away ends the bar as well, so the pointer bar must not be read past this
    // point; the edit gets the room back.
    f.Form.SetMenu(nullptr);
    EXPECT_EQ(f.Form.MenuBar(), nullptr);
    EXPECT_EQ(f.Edit.Top(), 0);
}

TEST(Menus, AltAndAHotKeyOpenTheMenuAndKeysChooseAnItem) {
    MainMenuForm f;
    testsupport::ModalScript script;
    std::vector<WideString> shown;
    // Replaces shown with the captions of the open window and hands that window back, so a step
    // can record the list and then send it keys.
    auto look = [&](TMenu& menu) {
        auto* window = dynamic_cast<TMenuWindow*>(menu.Window());
        shown.clear();
        for (TMenuItem* item : window->Shown())
            shown.push_back(item->Caption());
        return window;
    };
    script.Menu([&](TMenu& menu) {
        TMenuWindow* window = look(menu);
        EXPECT_EQ(window->ClientToScreen(TPoint{0, 0}).Y,
                  f.Form.MenuBar()->ClientToScreen(TPoint{0, f.Form.MenuBar()->Height()}).Y)
            << "the items open below the bar";
        // "Quitter" was added without a mark; the letter works because the item has been given a
        // hot key by the time its menu is open.
        ui::SimulateKey(*window, 'Q');
    });
    ui::SimulateKey(f.Edit, 'F', TShiftState{.Alt = true});
    EXPECT_EQ(shown, (std::vector<WideString>{u"&Ouvrir", u"&Quitter"}));
    EXPECT_EQ(f.Ran, std::vector<WideString>{u"&Quitter"});
    EXPECT_FALSE(f.Menu.IsOpen());

    script.Menu([&](TMenu& menu) {
        TMenuWindow* window = look(menu);
        ui::SimulateKey(*window, VK_DOWN);
        ui::SimulateKey(*window, VK_RETURN);
    });
    // D is the letter marked in "É&dition". Down then goes from the freshly opened menu to its one
    // item, and Return runs it.
    ui::SimulateKey(f.Edit, 'D', TShiftState{.Alt = true});
    EXPECT_EQ(f.Ran.back(), u"&Copier");

    // A top-level command runs at once; a letter no item has goes on.
    ui::SimulateKey(f.Edit, 'A', TShiftState{.Alt = true});
    // "Aide" has no items, so no step was queued for it: the command must run without opening a
    // menu.
    EXPECT_EQ(f.Ran.back(), u"&Aide");
    EXPECT_EQ(f.Ran.size(), 3u);
    ui::SimulateKey(f.Edit, 'Z', TShiftState{.Alt = true});
    EXPECT_EQ(f.Ran.size(), 3u);
}

// Only a letter or a digit with Alt is a hot key: the key codes of the
// numeric pad and of F1 to F12 share their numbers with lower-case letters
// ("a" is the pad's 1, "s" is F4), and Alt+F4 opened the menu of S; in an
// open menu they chose items.
TEST(Menus, AltWithAKeyThatIsNoLetterOrDigitOpensNoMenu) {
    MainMenuForm f;
    // The range 0x60 to 0x7B takes in the codes of the lower-case letters, 'a' 0x61 to 'z' 0x7A,
    // so a match that merely ignored case would open a menu: 0x66 is both the pad's 6 and 'f', the
    // letter of Fichier.
    for (uint16_t key = VK_NUMPAD0; key <= VK_F12; ++key)
        ui::SimulateKey(f.Edit, key, TShiftState{.Alt = true});
    EXPECT_EQ(f.Ran, std::vector<WideString>{});
    EXPECT_FALSE(f.Menu.IsOpen());

    // In an open menu the same keys choose nothing (F2 is "q": Quitter).
    testsupport::ModalScript script;
    script.Menu([&](TMenu& menu) {
        auto* window = dynamic_cast<TMenuWindow*>(menu.Window());
        ASSERT_NE(window, nullptr);
        for (uint16_t key = VK_NUMPAD0; key <= VK_F12; ++key)
            ui::SimulateKey(*window, key);
        ui::SimulateKey(*window, VK_ESCAPE);
    });
    ui::SimulateKey(f.Edit, 'F', TShiftState{.Alt = true});
    EXPECT_EQ(f.Ran, std::vector<WideString>{});
}

TEST(Menus, LeftAndRightMoveAlongTheBarF10OpensItAndEscClosesIt) {
    MainMenuForm f;
    f.Add(AddToolsMenu(f), u"Coller"); // a second menu with items after Édition
    testsupport::ModalScript script;
    std::vector<WideString> opened;
    // Queues the answer to one opened menu: note which top-level item it belongs to, then send it
    // the key. The key is captured by value because the step runs after this call has returned;
    // the objects held by reference live to the end of the test.
    const auto step = [&](uint16_t key) {
        script.Menu([&, key](TMenu& menu) {
            auto* window = dynamic_cast<TMenuWindow*>(menu.Window());
            opened.push_back(window->ParentItem()->Caption());
            ui::SimulateKey(*window, key);
        });
    };
    // Right goes past Aide (a command without items), round the end.
    for (uint16_t key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_ESCAPE})
        step(key);
    // Five steps answer five openings: Right goes from Fichier to Édition, past Aide to Outils and
    // round to Fichier, then Left goes round to Outils, where Esc ends the run.
    ui::SimulateKey(f.Edit, 'F', TShiftState{.Alt = true});
    EXPECT_EQ(opened, (std::vector<WideString>{u"&Fichier", u"É&dition", u"&Outils", u"&Fichier",
                                               u"&Outils"}));
    EXPECT_FALSE(f.Menu.IsOpen());
    EXPECT_TRUE(f.Ran.empty()) << "nothing chosen";

    // F10 opens the first menu; Left from it goes round to the last; a
    // sub-menu's Left closes only that one; keys then choose.
    opened.clear();
    // Left from Fichier wraps to Outils, which the next step answers: Down reaches "Coller" and
    // Return runs it.
    step(VK_LEFT);
    script.Menu([&](TMenu& menu) {
        auto* window = dynamic_cast<TMenuWindow*>(menu.Window());
        opened.push_back(window->ParentItem()->Caption());
        ui::SimulateKey(*window, VK_DOWN);
        ui::SimulateKey(*window, VK_RETURN);
    });
    ui::SimulateKey(f.Edit, VK_F10);
    EXPECT_EQ(opened, (std::vector<WideString>{u"&Fichier", u"&Outils"}));
    EXPECT_EQ(f.Ran, std::vector<WideString>{u"&Coller"});

    // F10 again closes the menu.
    script.Menu(
        [&](TMenu& menu) { ui::SimulateKey(*dynamic_cast<TMenuWindow*>(menu.Window()), VK_F10); });
    ui::SimulateKey(f.Edit, VK_F10);
    EXPECT_FALSE(f.Menu.IsOpen());
    EXPECT_EQ(f.Ran.size(), 1u);
}

TEST(Menus, AClickOnTheBarOpensTheItemsThatTheScriptAnswers) {
    MainMenuForm f;
    testsupport::ModalScript script;
    script.Choose(u"Ouvrir");
    const TRect first = f.Form.MenuBar()->ItemRect(0);
    ui::SimulateMouseDown(*f.Form.MenuBar(), TMouseButton::mbLeft, first.Left + 3, 5);
    ui::SimulateMouseUp(*f.Form.MenuBar(), TMouseButton::mbLeft, first.Left + 3, 5);
    EXPECT_EQ(f.Ran, std::vector<WideString>{u"&Ouvrir"});
}

// Captions whose "&" marks no hot key ("&&" a literal one, a final "&")
// get one as any other; a caption with several marks keeps its last.
TEST(Menus, TheBarGivesHotKeysToCaptionsWithLiteralAmpersands) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    TMainMenu menu(&form);
    // "&&" is text and a final "&" has no letter after it, so neither counts as a mark. The first
    // two captions therefore get one in front, "&&&&" has no letter to mark, and the last two both
    // claim B.
    for (const char16_t* caption : {u"Copier && coller", u"Fin&", u"&&&&", u"&A&b&&c", u"&Bilan"}) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        menu.Items()->Add(item);
    }
    form.SetMenu(&menu);
    const std::vector<TMenuItem*>& shown = form.MenuBar()->Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0]->Caption(), u"&Copier && coller");
    EXPECT_EQ(shown[1]->Caption(), u"&Fin&");
    EXPECT_EQ(shown[2]->Caption(), u"&&&&") << "no letter to give";
    EXPECT_EQ(shown[3]->Caption(), u"&A&b&&c") << "b, its last mark, is its hot key";
    EXPECT_EQ(form.MenuBar()->ItemOfHotkey(u'B'), shown[3]) << "B is taken twice: the first";
    // The "c" behind "&&" in the fourth caption is not marked, so C finds the first item through
    // the mark it was given.
    EXPECT_EQ(form.MenuBar()->ItemOfHotkey(u'C'), shown[0]);
}

// The bar lies along the form's very top, above a control aligned to the top
// before the form had its menu; a menu freed hides its bar.
TEST(Menus, TheBarLiesAboveTheTopControlsAndGoesWithItsMenu) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    TEdit strip(&form);
    strip.SetParent(&form);
    strip.SetAlign(TAlign::alTop);
    // The form owns the menu and the unique_ptr holds it too, so the reset below must also take it
    // off the form's list, or the form would free it a second time.
    auto menu = std::make_unique<TMainMenu>(&form);
    auto* item = new TMenuItem(&form);
    item->SetCaption(u"&Fichier");
    menu->Items()->Add(item);
    form.SetMenu(menu.get());
    form.Show();
    ASSERT_NE(form.MenuBar(), nullptr);
    EXPECT_EQ(form.MenuBar()->Top(), 0);
    EXPECT_EQ(strip.Top(), form.MenuBar()->Height());

    menu.reset();
    EXPECT_EQ(form.Menu(), nullptr);
    EXPECT_FALSE(form.MenuBar() && form.MenuBar()->Visible());
    EXPECT_EQ(strip.Top(), 0) << "the room of the bar is given back";
}

TEST(Menus, AnItemDrawsItsCaptionShortcutAndStates) {
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    menu.Items()->Add(item);
    item->SetCaption(u"&Ouvrir");
    item->SetShortCut(ShortCut('O', kMenuCtrl));
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    int width = 0;
    int height = 0;
    item->MeasureItem(canvas, width, height);
    // 19 + 1 + 2 puts the caption at 22, the left edge it is drawn at below. "Ouvrir" and "Ctrl+O"
    // are 6 characters of 6 pixels, 36 each, and the "&" takes no width. The sum is 121.
    EXPECT_EQ(width, 19 + 1 + 2 + 36 + 1 + 16 + 36 + 10);
    EXPECT_EQ(height, 19);
    const TRect rect{0, 0, 150, 19};
    item->AdvancedDrawItem(canvas, rect, TOwnerDrawState{}, false);
    std::vector<AnsiString> expected{
        "FillRect (0,0,150,19) brush=clMenu",
        "DrawText (22,3,149,16) \"&Ouvrir\" flags=60 font=MS Sans Serif,8,clMenuText brush=clear",
        "DrawText (22,3,139,16) \"Ctrl+O\" flags=822 font=MS Sans Serif,8,clMenuText brush=clear",
    };
    EXPECT_EQ(canvas.Lines(), expected);

    // Selected, default and checked; disabled and embossed; owner-drawn.
    canvas.Clear();
    item->SetDefault(true);
    item->SetChecked(true);
    item->AdvancedDrawItem(canvas, rect, TOwnerDrawState{.Selected = true}, false);
    EXPECT_EQ(canvas.Lines().front(), "FillRect (0,0,150,19) brush=clHighlight");
    // The order of the lines matters: the background first, then the check mark, and the caption
    // at index 3, bold because the item is the default.
    EXPECT_NE(canvas.Lines()[1].find("Polyline"), AnsiString::npos) << "the check mark";
    EXPECT_NE(canvas.Lines()[3].find("font=MS Sans Serif,8,b,clHighlightText"), AnsiString::npos)
        << canvas.Lines()[3];
    canvas.Clear();
    // Default and checked are undone first, or the bold font and the check mark would show up in
    // the exact lines compared below.
    item->SetDefault(false);
    item->SetChecked(false);
    item->SetEnabled(false);
    item->AdvancedDrawItem(canvas, rect, TOwnerDrawState{}, false);
    // For each text the light copy comes before the dark one, so the text at (22,3) lies over its
    // copy at (23,4).
    expected = {
        "FillRect (0,0,150,19) brush=clMenu",
        "DrawText (23,4,150,17) \"&Ouvrir\" flags=60 font=MS Sans Serif,8,clBtnHighlight "
        "brush=clear",
        "DrawText (22,3,149,16) \"&Ouvrir\" flags=60 font=MS Sans Serif,8,clBtnShadow brush=clear",
        "DrawText (23,4,140,17) \"Ctrl+O\" flags=822 font=MS Sans Serif,8,clBtnHighlight "
        "brush=clear",
        "DrawText (22,3,139,16) \"Ctrl+O\" flags=822 font=MS Sans Serif,8,clBtnShadow brush=clear",
    };
    EXPECT_EQ(canvas.Lines(), expected) << "embossed: a light copy a pixel down and right";
    canvas.Clear();
    int drawn = 0;
    item->OnAdvancedDrawItem = [&](TObject*, TCanvas&, const TRect&, TOwnerDrawState) { ++drawn; };
    item->AdvancedDrawItem(canvas, rect, TOwnerDrawState{}, false);
    EXPECT_EQ(drawn, 0) << "only an owner-drawn menu asks its items' events";
    menu.OwnerDraw = true;
    item->AdvancedDrawItem(canvas, rect, TOwnerDrawState{}, false);
    EXPECT_EQ(drawn, 1);
    // The 5 lines come from the first of the two calls, made while OwnerDraw was off; the second
    // left the drawing to the handler, which puts nothing on the canvas.
    EXPECT_EQ(canvas.Lines().size(), 5u) << "the owner's drawing only";
}

} // namespace
