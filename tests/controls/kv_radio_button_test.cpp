// The radio buttons of a group: one checked at a time, by code, a click or
// an accelerator, OnClick only for the one that becomes checked, the focus
// to the one clicked, Tab only to the checked one; the library's defaults.
#include "controls/kv_radio_button.h"
#include "controls/kv_std_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/show_message.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

struct RadioGroup {
    RadioGroup() {
        Form.SetBounds(0, 0, 300, 200);
        Box.SetParent(&Form);
        Box.SetBounds(150, 10, 120, 60);
        Other.SetParent(&Box);
        Other.SetBounds(10, 20, 100, 18);
        for (int i = 0; i < 3; ++i) {
            TKVRadioButton& button = Buttons[i];
            button.SetParent(&Form);
            button.SetBounds(10, 10 + 24 * i, 120, 18);
            button.SetCaption(i == 2 ? u"&Trois" : u"Choix");
            button.OnClick = [this, i](TObject*) { Clicks += std::to_string(i); };
        }
        Form.Show();
    }
    std::string Checked() const {
        std::string marks;
        for (const TKVRadioButton& button : Buttons)
            marks += button.Checked() ? "x" : "-";
        return marks + (Other.Checked() ? "x" : "-");
    }
    TForm Form{nullptr};
    TKVRadioButton Buttons[3]{TKVRadioButton(nullptr), TKVRadioButton(nullptr),
                              TKVRadioButton(nullptr)};
    TKVGroupBox Box{nullptr};
    TKVRadioButton Other{nullptr}; // another parent: a group of its own
    std::string Clicks;
};

TEST(KVRadioButton, LibraryDefaults) {
    TKVRadioButton button(nullptr);
    EXPECT_EQ(button.Font().Name(), u"Microsoft Sans Serif");
    EXPECT_EQ(button.Font().Height(), -11);
    EXPECT_EQ(button.DBValue, 0);
    EXPECT_FALSE(button.AutoLoadMessage);
    EXPECT_EQ(button.DBIndex(), "");
    EXPECT_FALSE(button.Checked());
    EXPECT_FALSE(button.TabStop);
}

// The key the dialog binds the group to, and the value it takes with this
// button; a key of 33 characters is refused with the library's message.
TEST(KVRadioButton, BindingKeyAndItsValue) {
    std::vector<WideString> shown;
    const rtl::TScopedShowMessageHandler capture(
        [&](const WideString& text) { shown.push_back(text); });
    TKVRadioButton button(nullptr);
    button.SetDBIndex(std::string(32, 'k'));
    button.DBValue = -7;
    button.SetDBIndex(std::string(33, 'x'));
    EXPECT_EQ(button.DBIndex(), std::string(32, 'k'));
    EXPECT_EQ(button.DBValue, -7);
    EXPECT_EQ(shown, std::vector<WideString>{u"setdbindex : value not permit"});
    button.SetDBIndex("");
    EXPECT_EQ(button.DBIndex(), "");
}

TEST(KVRadioButton, OneCheckedInItsGroup) {
    RadioGroup g;
    g.Buttons[0].SetChecked(true);
    EXPECT_EQ(g.Checked(), "x---");
    // A person's click checks another and clears the first; clicking the
    // checked one again changes nothing and fires nothing.
    ui::SimulateClick(g.Buttons[1], 5, 9);
    EXPECT_EQ(g.Checked(), "-x--");
    ui::SimulateClick(g.Buttons[1], 5, 9);
    EXPECT_EQ(g.Checked(), "-x--");
    // Alt and the accelerator check the third; clearing in code fires nothing.
    ui::SimulateKey(g.Buttons[1], 'T', TShiftState{.Alt = true});
    EXPECT_EQ(g.Checked(), "--x-");
    EXPECT_TRUE(g.Buttons[2].Focused());
    g.Buttons[2].SetChecked(false);
    EXPECT_EQ(g.Checked(), "----");
    EXPECT_EQ(g.Clicks, "012");
    // Another parent's button is a group of its own.
    g.Other.SetChecked(true);
    g.Buttons[0].SetChecked(true);
    EXPECT_EQ(g.Checked(), "x--x");
}

// A click on a button that was not checked gives it the keys too: the arrow
// a person presses next must not change the edit they had left.
TEST(KVRadioButton, AClickTakesTheFocus) {
    RadioGroup g;
    g.Buttons[0].SetChecked(true);
    g.Buttons[0].SetFocus();
    ui::SimulateClick(g.Buttons[1], 5, 9);
    EXPECT_EQ(g.Checked(), "-x--");
    EXPECT_EQ(g.Form.ActiveControl(), &g.Buttons[1]);
}

TEST(KVRadioButton, TabReachesOnlyTheCheckedOne) {
    RadioGroup g;
    g.Buttons[1].SetChecked(true);
    EXPECT_FALSE(g.Buttons[0].TabStop);
    EXPECT_TRUE(g.Buttons[1].TabStop);
    g.Form.SetActiveControl(nullptr);
    ui::SimulateKey(g.Form, VK_TAB);
    EXPECT_EQ(g.Form.ActiveControl(), &g.Buttons[1]);
}

} // namespace
