// The keys a control gets as a person types them: KeyDown, KeyPress and
// KeyUp for every windowed control, the keypad's codes, the form's preview,
// and accelerators from "&" in captions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/accelerators.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// Writes the key events of several controls into one list, so their order across controls can be
// compared as well as their content. The handlers keep a pointer to the log, which must therefore
// stay alive and in place as long as the watched controls can receive keys.
struct KeyLog {
    void Watch(TWinControl& control, const std::string& who) {
        control.OnKeyDown = [this, who](TObject*, uint16_t& key, TShiftState) {
            Seen.push_back(who + " down " + std::to_string(key));
            // Setting the key to 0 marks it as handled. With ClearDown left at 0 nothing real is
            // cleared, as a key of 0 would only be set to 0 again.
            if (key == ClearDown) key = 0;
        };
        control.OnKeyPress = [this, who](TObject*, char16_t& key) {
            // Narrowed to one byte, which is enough for the plain letters typed here but not for
            // wider characters.
            Seen.push_back(who + " press " + std::string(1, static_cast<char>(key)));
        };
        control.OnKeyUp = [this, who](TObject*, uint16_t& key, TShiftState) {
            Seen.push_back(who + " up " + std::to_string(key));
        };
    }
    uint16_t ClearDown = 0;
    std::vector<std::string> Seen;
};

TEST(KeyPath, EveryWindowedControlGetsKeyDownKeyPressAndKeyUp) {
    // Factories rather than objects, so each kind is made anew inside the loop, with its own form
    // and an empty log.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TWinControl>()>>> kinds{
        {"edit", [] { return std::make_unique<TEdit>(nullptr); }},
        {"button", [] { return std::make_unique<TButton>(nullptr); }},
        {"check box", [] { return std::make_unique<TCheckBox>(nullptr); }},
        {"combo box", [] { return std::make_unique<TComboBox>(nullptr); }},
        {"custom control", [] { return std::make_unique<TCustomControl>(nullptr); }},
    };
    for (const auto& [name, make] : kinds) {
        KeyLog log;
        TForm form(nullptr);
        std::unique_ptr<TWinControl> control = make();
        control->SetParent(&form);
        form.Show();
        log.Watch(*control, "c");
        ui::SimulateKey(*control, 'K');
        // The down and up events carry the key code, 75 for 'K', while the press carries the
        // character, a small k since no Shift is held.
        EXPECT_EQ(log.Seen, (std::vector<std::string>{"c down 75", "c press k", "c up 75"}))
            << name;
    }
}

TEST(KeyPath, TheFormPreviewsKeysAndMayClearThem) {
    KeyLog log;
    TForm form(nullptr);
    TEdit edit(nullptr);
    edit.SetParent(&form);
    form.Show();
    log.Watch(form, "form");
    log.Watch(edit, "edit");
    ui::SimulateKey(edit, 'K'); // without KeyPreview the form sees nothing
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"edit down 75", "edit press k", "edit up 75"}));
    EXPECT_EQ(edit.Text(), u"k");
    log.Seen.clear();
    form.KeyPreview = true;
    // Both controls write to this log with the same rule, but the form sees the key first, so it
    // is the form's handler that clears it.
    log.ClearDown = 'K';
    ui::SimulateKey(edit, 'K');
    // Cleared by the form: the edit gets no KeyDown, the character is still typed.
    EXPECT_EQ(log.Seen, (std::vector<std::string>{"form down 75", "form press k", "edit press k",
                                                  "form up 75", "edit up 75"}));
    EXPECT_EQ(edit.Text(), u"kk");
}

TEST(KeyPath, KeypadKeysHaveTheirOwnCodes) {
    TForm form(nullptr);
    TCustomControl box(nullptr);
    box.SetParent(&form);
    form.Show();
    std::vector<uint16_t> downs;
    box.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { downs.push_back(key); };
    // The keypad's 7 and the main row's '7' are both in the list: they must arrive as different
    // codes though they stand for the same digit.
    const uint16_t keys[] = {VK_NUMPAD0, VK_NUMPAD0 + 7, VK_MULTIPLY, VK_ADD,   VK_SUBTRACT,
                             VK_DECIMAL, VK_DIVIDE,      '7',         VK_RETURN};
    for (uint16_t key : keys)
        ui::SimulateKey(box, key);
    // Comparing the whole sequence also catches a key reported twice, lost or out of order.
    EXPECT_EQ(downs, std::vector<uint16_t>(std::begin(keys), std::end(keys)));
}

// While a combo box's list is open its keys stay there: Return chooses the
// item and does not press the default button, Esc closes the list and does
// not press the cancel button.
TEST(KeyPath, AnOpenListKeepsReturnAndEsc) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TComboBox combo(nullptr);
    combo.SetParent(&form);
    for (const char16_t* item : {u"un", u"deux", u"trois"})
        combo.AddItem(item);
    // Set before OnSelect is attached, so the count below starts from the keyboard's choice alone.
    combo.SetItemIndex(0);
    int selected = 0;
    combo.OnSelect = [&selected](TObject*) { ++selected; };
    // Collects the names of the buttons clicked; it must stay empty until the list is closed.
    std::string pressed;
    TButton ok(nullptr), cancel(nullptr);
    for (auto [button, name] : {std::pair{&ok, "ok"}, std::pair{&cancel, "cancel"}}) {
        button->SetParent(&form);
        // The name is copied into the handler, which lives on after the loop variable is gone,
        // while the string is shared by reference.
        button->OnClick = [&pressed, name = name](TObject*) { pressed += name; };
    }
    ok.Default = true;
    cancel.Cancel = true;
    form.Show();
    combo.SetFocus(); // as the click that opens the list gives it
    combo.SetDroppedDown(true);
    ASSERT_TRUE(combo.DroppedDown());
    // Down moves from item 0 to item 1, and Return accepts it and closes the list, with one
    // OnSelect for the two keys.
    ui::SimulateKey(combo, VK_DOWN);
    ui::SimulateKey(combo, VK_RETURN);
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(selected, 1);
    combo.SetDroppedDown(true);
    // Opened again first, since Esc on a closed list would be free to reach the cancel button.
    ui::SimulateKey(combo, VK_ESCAPE);
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(pressed, "");
    // Closed, the list leaves Return to the default button.
    ui::SimulateKey(combo, VK_RETURN);
    EXPECT_EQ(pressed, "ok");
}

TEST(Accelerators, TheCharacterAfterTheLastSingleAmpersand) {
    // A doubled ampersand is a literal one, so in "Save && &Quit" only the one before Q counts.
    // With two single ones, as in "&a&b", the last wins, and one with no character after it gives
    // 0.
    const struct {
        const char16_t* Caption;
        char16_t Hotkey;
    } cases[] = {{u"&OK", u'O'},  {u"Save && &Quit", u'Q'}, {u"&&", 0},
                 {u"&", 0},       {u"Trailing&", 0},        {u"A&&B", 0},
                 {u"&a&b", u'b'}, {u"No accelerator", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::GetHotkey(c.Caption), c.Hotkey) << static_cast<int>(c.Hotkey);
    // The letter matches whatever its case: 'o' answers to "&OK".
    EXPECT_TRUE(ui::IsAccel(u'o', u"&OK"));
    // The literal ampersand is not itself an accelerator.
    EXPECT_FALSE(ui::IsAccel(u'&', u"A&&B"));
}

TEST(Accelerators, AltAndTheLetterClickTheButtonOnceFromAnyControl) {
    TForm form(nullptr);
    TEdit edit(nullptr);
    TButton ok(nullptr);
    TCheckBox box(nullptr);
    TLabel label(nullptr);
    TEdit named(nullptr);
    int clicks = 0;
    ok.OnClick = [&](TObject*) { ++clicks; };
    ok.SetCaption(u"&OK");
    box.SetCaption(u"&Border");
    label.SetCaption(u"&Name");
    // A label cannot be focused, so its accelerator passes the focus to this edit.
    label.SetFocusControl(&named);
    int top = 0;
    for (TControl* control : std::initializer_list<TControl*>{&edit, &ok, &box, &label, &named}) {
        control->SetParent(&form);
        control->SetTop(top += 30);
    }
    form.Show();
    ui::SimulateKey(form, 'O', TShiftState{.Alt = true});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit.Focused()) << "a click by accelerator leaves the focus";
    // Without Alt, the letter goes into the text and the count of clicks stays at 1.
    ui::SimulateKey(edit, 'O'); // the edit takes characters: it types
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit.Text(), u"o");
    // Unlike the button, the check box takes the focus as well as the click, which the next step
    // relies on.
    ui::SimulateKey(form, 'B', TShiftState{.Alt = true});
    EXPECT_TRUE(box.Focused());
    EXPECT_TRUE(box.Checked());
    ui::SimulateKey(box, 'O'); // a check box takes none: the letter alone is the accelerator
    EXPECT_EQ(clicks, 2);
    ui::SimulateKey(form, 'N', TShiftState{.Alt = true});
    EXPECT_TRUE(named.Focused());
    ok.SetEnabled(false);
    ui::SimulateKey(form, 'O', TShiftState{.Alt = true});
    EXPECT_EQ(clicks, 2) << "a disabled button takes no accelerator";
}

// Return clicks the focused button, else the default one; Esc the cancel
// button.
TEST(DialogKeys, ReturnClicksTheFocusedButtonElseTheDefaultOne) {
    TForm form(nullptr);
    TEdit edit(nullptr);
    TCheckBox box(nullptr);
    TButton ok(nullptr), cancel(nullptr);
    std::vector<std::string> seen;
    // The button for Return when no other button has the focus; Cancel below marks the one for
    // Esc.
    ok.Default = true;
    cancel.Cancel = true;
    ok.OnClick = [&](TObject*) { seen.push_back("ok"); };
    cancel.OnClick = [&](TObject*) { seen.push_back("cancel"); };
    int top = 0;
    for (TWinControl* control : std::initializer_list<TWinControl*>{&edit, &box, &ok, &cancel}) {
        control->SetParent(&form);
        control->SetTop(top += 30);
    }
    form.Show();
    // Return on the cancel button clicks that button, although the other is the default. Esc goes
    // to the cancel button even from the default one.
    const struct {
        TWinControl* Focused;
        uint16_t Key;
        const char* Clicked;
    } cases[] = {
        {&edit, VK_RETURN, "ok"}, {&box, VK_RETURN, "ok"},      {&cancel, VK_RETURN, "cancel"},
        {&ok, VK_RETURN, "ok"},   {&edit, VK_ESCAPE, "cancel"}, {&ok, VK_ESCAPE, "cancel"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison demands exactly one click and not merely the
        // right one among several.
        seen.clear();
        ui::SimulateKey(*c.Focused, c.Key);
        EXPECT_EQ(seen, std::vector<std::string>{c.Clicked}) << c.Clicked << " " << c.Key;
    }
    seen.clear();
    // Focused first so that disabling it takes the focus away: Return must then fall to the
    // default button, not to the disabled one.
    cancel.SetFocus();
    cancel.SetEnabled(false); // the focus goes back to the form
    ui::SimulateKey(form, VK_RETURN);
    EXPECT_EQ(seen, std::vector<std::string>{"ok"});
}

// A disabled form (the caller of a long operation, while a box shows its
// progress) takes no keys: no default or cancel button, no accelerator.
TEST(DialogKeys, ADisabledFormTakesNoKeys) {
    TForm form(nullptr);
    TEdit edit(nullptr);
    TButton ok(nullptr), cancel(nullptr);
    std::vector<std::string> seen;
    ok.Default = true;
    ok.SetCaption(u"&OK");
    cancel.Cancel = true;
    ok.OnClick = [&](TObject*) { seen.push_back("ok"); };
    cancel.OnClick = [&](TObject*) { seen.push_back("cancel"); };
    int top = 0;
    for (TWinControl* control : std::initializer_list<TWinControl*>{&edit, &ok, &cancel}) {
        control->SetParent(&form);
        control->SetTop(top += 30);
    }
    form.Show();
    edit.SetFocus();
    // Only the form is disabled; its buttons keep their own enabled state, so the silence has to
    // come from the form.
    form.SetEnabled(false);
    ui::SimulateKey(form, VK_RETURN);
    ui::SimulateKey(form, VK_ESCAPE);
    ui::SimulateKey(form, 'O', TShiftState{.Alt = true});
    EXPECT_TRUE(seen.empty());
    form.SetEnabled(true);
    ui::SimulateKey(form, VK_RETURN);
    // A single "ok" also shows that the keys sent while the form was disabled were dropped, not
    // kept for later.
    EXPECT_EQ(seen, std::vector<std::string>{"ok"}) << "enabled again, it answers";
}

} // namespace
