// Actions and the controls linked to them: what a change reaches, what a
// click runs, and what stays when the action goes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/ui/action_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// The member order matters: members are destroyed in reverse, so the buttons go before the action
// they are linked to and the form they sit on. The default initializers have all run when the
// constructor body starts, so it may use members declared below it.
struct Linked {
    Linked() {
        Form.SetBounds(0, 0, 300, 200);
        // Caption and hint are set before the buttons are linked, so linking itself has to hand
        // them over.
        Action->SetCaption(u"Ouvrir");
        Action->SetHint(u"Ouvrir|Ouvre un modèle");
        // The handler holds this, so the fixture has to stay where it was built.
        Action->OnExecute = [this](TObject*) { ++Runs; };
        for (TButton* button : {&First, &Second}) {
            button->SetParent(&Form);
            button->SetAction(Action.get());
        }
        // Without this the buttons would lie on top of each other, and a click meant for one could
        // reach the other.
        Second.SetTop(40);
        Form.Show();
    }
    TForm Form{nullptr};
    std::unique_ptr<TAction> Action = std::make_unique<TAction>(nullptr);
    TButton First{nullptr};
    TButton Second{nullptr};
    int Runs = 0;
};

TEST(ActionLinks, AClientTakesTheActionsValuesAndFollowsThemUnlessChangedByHand) {
    Linked f;
    EXPECT_EQ(f.First.Caption(), u"Ouvrir");
    EXPECT_EQ(f.First.Hint, u"Ouvrir|Ouvre un modèle");
    EXPECT_EQ(f.Action->ClientCount(), 2);
    f.Second.SetCaption(u"Charger"); // by hand
    f.Second.Hint = u"Le sien";
    f.Action->SetCaption(u"Открыть");
    f.Action->SetHint(u"Открыть|Файл");
    // Following is decided property by property: Second has its own caption and hint by now, yet
    // still takes this change.
    f.Action->SetEnabled(false);
    EXPECT_EQ(f.First.Caption(), u"Открыть");
    EXPECT_EQ(f.First.Hint, u"Открыть|Файл");
    EXPECT_EQ(f.Second.Caption(), u"Charger");
    EXPECT_EQ(f.Second.Hint, u"Le sien");
    EXPECT_FALSE(f.First.Enabled());
    EXPECT_FALSE(f.Second.Enabled()) << "its state was still the action's";
    // Second is now true against the action's false, so it has left the action. The next line
    // makes both true, and that equality alone is enough for the following false to reach it.
    f.Second.SetEnabled(true);  // by hand
    f.Action->SetEnabled(true); // equal again: the button follows again
    f.Action->SetEnabled(false);
    EXPECT_FALSE(f.Second.Enabled());
    f.Action->SetVisible(false);
    EXPECT_FALSE(f.First.Visible());
}

TEST(ActionLinks, AClickRunsTheActionUnlessTheControlHasItsOwnOnClick) {
    Linked f;
    ui::SimulateClick(f.First, 5, 5);
    EXPECT_EQ(f.Runs, 1);
    int own = 0;
    f.Second.OnClick = [&](TObject*) { ++own; };
    ui::SimulateClick(f.Second, 5, 5);
    EXPECT_EQ(f.Runs, 1);
    EXPECT_EQ(own, 1);
    // This disables First as well, which is why it is enabled again by hand: otherwise the click
    // would stop at the button and prove nothing about the action.
    f.Action->SetEnabled(false);
    f.First.SetEnabled(true); // a disabled action runs nothing, even from an enabled client
    ui::SimulateClick(f.First, 5, 5);
    EXPECT_EQ(f.Runs, 1);
}

TEST(ActionLinks, AnActionFreedWhileLinkedLeavesItsClientsAsTheyAre) {
    Linked f;
    f.Action.reset();
    EXPECT_EQ(f.First.Action(), nullptr);
    EXPECT_EQ(f.First.Caption(), u"Ouvrir");
    ui::SimulateClick(f.First, 5, 5); // nothing to run
    EXPECT_EQ(f.Runs, 0);
    f.First.SetAction(nullptr);
    // Declared after the fixture, so it is destroyed while Second is still linked to it, the same
    // case as the reset above.
    TAction other(nullptr);
    other.SetCaption(u"Autre");
    f.Second.SetAction(&other);
    EXPECT_EQ(f.Second.Caption(), u"Autre");
}

TEST(ActionLinks, AClientFreedOrUnlinkedLeavesTheAction) {
    Linked f;
    auto third = std::make_unique<TButton>(nullptr);
    third->SetAction(f.Action.get());
    EXPECT_EQ(f.Action->ClientCount(), 3);
    // Three clients, less the freed one and the unlinked one, leave First.
    third.reset();
    f.Second.SetAction(nullptr);
    EXPECT_EQ(f.Action->ClientCount(), 1);
    f.Action->SetCaption(u"Fermer");
    // Unlinking keeps the values already taken; it does not bring back those from before the link.
    EXPECT_EQ(f.Second.Caption(), u"Ouvrir");
    EXPECT_EQ(f.First.Caption(), u"Fermer");
}

TEST(ActionLinks, AssignCopiesAnActionOrAControl) {
    TAction source(nullptr);
    source.SetCaption(u"Copier");
    source.SetHint(u"Copie|Copie la ligne");
    source.SetShortCut(ShortCut('C', TShiftState{false, true, false}));
    source.SetChecked(true);
    TAction copy(nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.Caption(), u"Copier");
    EXPECT_EQ(copy.Hint(), u"Copie|Copie la ligne");
    EXPECT_EQ(copy.ShortCut(), source.ShortCut());
    EXPECT_TRUE(copy.Checked());
    TButton button(nullptr);
    button.SetCaption(u"Coller");
    button.SetEnabled(false);
    // A second Assign overwrites what the first one copied, here from a control instead of an
    // action.
    copy.Assign(&button);
    EXPECT_EQ(copy.Caption(), u"Coller");
    EXPECT_FALSE(copy.Enabled());
    // A plain component is neither an action nor a control, so there is nothing to copy and Assign
    // throws.
    TComponent other(nullptr);
    EXPECT_THROW(copy.Assign(&other), EConvertError);
}

} // namespace
