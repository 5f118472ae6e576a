// Focus of our own: OnExit and OnEnter at once (offscreen windows are never
// active), Tab and Shift+Tab in tab order, clicks, and the focus given back
// to the form when its control goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// A form of named controls in a row, each logging its enter and exit.
struct FocusForm {
    explicit FocusForm(int count) {
        Form.SetBounds(0, 0, 600, 100);
        for (int i = 0; i < count; ++i) {
            auto control = std::make_unique<TEdit>(nullptr);
            const std::string name(1, static_cast<char>('a' + i));
            control->SetBounds(10 + 60 * i, 10, 50, 20);
            control->SetParent(&Form);
            control->OnEnter = [this, name](TObject*) { Seen.push_back("enter " + name); };
            control->OnExit = [this, name](TObject*) { Seen.push_back("exit " + name); };
            Controls.push_back(std::move(control));
        }
    }
    TEdit& operator[](char name) { return *Controls[static_cast<size_t>(name - 'a')]; }
    std::string Active() {
        for (size_t i = 0; i < Controls.size(); ++i)
            if (Controls[i].get() == Form.ActiveControl())
                return std::string(1, static_cast<char>('a' + i));
        return "-";
    }
    std::vector<std::string> Take() { return std::exchange(Seen, {}); }
    std::vector<std::string> Seen;
    TForm Form{nullptr};
    std::vector<std::unique_ptr<TEdit>> Controls;
};

TEST(Focus, ShowingEntersTheFirstControlAndSetFocusExitsThenEnters) {
    FocusForm f(3);
    f.Form.Show();
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"enter a"}));
    f['c'].SetFocus();
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"exit a", "enter c"}));
    EXPECT_TRUE(f['c'].Focused());
    f['c'].SetFocus(); // already there
    EXPECT_TRUE(f.Take().empty());
    ui::SimulateClick(f['b'], 5, 5);
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"exit c", "enter b"}));
}

TEST(Focus, ActiveControlSetBeforeShowingIsEnteredThen) {
    FocusForm f(3);
    f.Form.SetActiveControl(&f['b']);
    EXPECT_TRUE(f.Take().empty());
    f.Form.Show();
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"enter b"}));
}

TEST(Focus, TabAndShiftTabFollowTheTabOrderPastWhatCannotTakeTheFocus) {
    FocusForm f(6);
    f['e'].SetTabOrder(0); // e a b c d f
    f['b'].SetEnabled(false);
    f['c'].Hide();
    f['d'].TabStop = false;
    f.Form.Show();
    std::string path = f.Active();
    for (int i = 0; i < 4; ++i) {
        ui::SimulateKey(f.Form, VK_TAB);
        path += f.Active();
    }
    EXPECT_EQ(path, "eafea");
    for (int i = 0; i < 3; ++i) {
        ui::SimulateKey(f.Form, VK_TAB, TShiftState{.Shift = true});
        path += f.Active();
    }
    EXPECT_EQ(path, "eafeaefa");
    EXPECT_EQ(f['e'].TabOrder(), 0);
    EXPECT_EQ(f['a'].TabOrder(), 1);
}

TEST(Focus, ChildrenFollowTheirParentInTheTabOrder) {
    TForm form(nullptr);
    TEdit first(nullptr), inner(nullptr), last(nullptr);
    TGroupBox group(nullptr);
    first.SetParent(&form);
    group.SetParent(&form);
    inner.SetParent(&group);
    last.SetParent(&form);
    form.Show();
    std::vector<TWinControl*> order;
    for (int i = 0; i < 4; ++i) {
        order.push_back(form.ActiveControl());
        ui::SimulateKey(form, VK_TAB);
    }
    EXPECT_EQ(order, (std::vector<TWinControl*>{&first, &inner, &last, &first}));
}

// An edit entered by the keyboard or by code selects its text, so what is
// typed replaces it (a value offered to be changed); one entered by a click
// takes the caret where it was clicked; one without AutoSelect keeps its caret.
TEST(Focus, AnEditEnteredByTabOrByCodeSelectsItsTextOneClickedTakesTheCaret) {
    FocusForm f(4);
    for (char name : {'a', 'b', 'c', 'd'})
        f[name].SetText(u"12");
    f['d'].AutoSelect = false;
    f.Form.Show();
    ui::SimulateText(f['a'], u"7"); // entered as the form showed
    ui::SimulateKey(f.Form, VK_TAB);
    ui::SimulateText(f['b'], u"5");
    ui::SimulateClick(f['c'], 45, 10); // past the text's end
    ui::SimulateText(f['c'], u"3");
    f['d'].SetFocus();
    ui::SimulateText(f['d'], u"9");
    EXPECT_EQ(f['a'].Text(), u"7");
    EXPECT_EQ(f['b'].Text(), u"5");
    EXPECT_EQ(f['c'].Text(), u"123");
    EXPECT_EQ(f['d'].Text(), u"129");
}

TEST(Focus, AFocusedControlFreedHiddenOrDisabledGivesTheFocusBackToTheForm) {
    for (const char* how : {"freed", "hidden", "disabled"}) {
        FocusForm f(3);
        f.Form.Show();
        f['b'].SetFocus();
        f.Take();
        const std::string way = how;
        if (way == "freed") f.Controls[1].reset();
        if (way == "hidden") f['b'].Hide();
        if (way == "disabled") f['b'].SetEnabled(false);
        EXPECT_EQ(f.Form.ActiveControl(), nullptr) << how;
        EXPECT_EQ(f.Take(),
                  way == "freed" ? std::vector<std::string>{} : std::vector<std::string>{"exit b"})
            << how;
        ui::SimulateKey(f.Form, VK_TAB); // from the first control again
        EXPECT_EQ(f.Active(), "a") << how;
    }
}

} // namespace
