/*
 * Drives a tab control through its list of strings, and a page control through docking, page
 * changes and accelerator keys. Each fixture puts a 300 by 200 control on a 400 by 300 form that
 * it leaves unshown, so a test that sends keys calls Show first. The event handlers capture locals
 * by reference, which lets a test count their calls or change their answers between steps. The
 * page tests hold PageCount, which takes in pages without a visible tab, against TabCount, which
 * leaves them out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_tab_controls.h"

namespace {

struct TabControlTest : ::testing::Test {
    TabControlTest() {
        form.SetBounds(0, 0, 400, 300);
        tabs.SetParent(&form);
        tabs.SetBounds(10, 10, 300, 200);
        for (const char16_t* text : {u"&Slalom", u"&Géant", u"&Super-G"})
            tabs.Tabs().Add(text);
        tabs.SetTabIndex(0);
    }
    // The form comes before the tabs it owns: members are built in this order and destroyed in
    // reverse, so the tabs go while their owner still exists.
    TUcForm form{nullptr};
    TUcTabControl tabs{&form};
};

TEST_F(TabControlTest, SettingATabsTextAsksItsImageForThatTab) {
    std::vector<int> asked;
    // The index arrives preset to the tab's own number and the handler replaces it, so tabs 0, 1
    // and 2 end with images 1, 11 and 21.
    tabs.OnGetImageIndex = [&](TObject*, int tabIndex, int& imageIndex) {
        asked.push_back(tabIndex);
        EXPECT_EQ(imageIndex, tabIndex);
        imageIndex = 10 * tabIndex + 1;
    };
    tabs.Tabs().Put(2, u"Super-Géant");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 2);
    EXPECT_EQ(tabs.Tabs().Get(2), u"Super-Géant");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs.TabImage(i), 10 * i + 1);
}

TEST_F(TabControlTest, ALongTabTextReadsBackCutToTheBuffer) {
    // é is one UTF-16 unit, so this string is 5000 units long and the added one 5001; both read
    // back cut at 4095.
    const WideString text(5000, u'é');
    tabs.Tabs().Put(1, text);
    tabs.Tabs().Add(text + u"x");
    EXPECT_EQ(tabs.Tabs().Get(1), text.substr(0, 4095));
    EXPECT_EQ(tabs.Tabs().Get(3).size(), 4095u);
    EXPECT_EQ(tabs.TabText(1), text); // the control shows it whole
    tabs.SetTabIndex(1);
    form.Show();
    EXPECT_EQ(ui::GrabImage(tabs)->Width(), 300);
}

TEST_F(TabControlTest, TabsThatAreNotThereRaiseAndChangeNothing) {
    const struct {
        std::function<void()> Call;
        const char16_t* Message;
    } cases[] = {
        {[&] { tabs.Tabs().Get(3); }, u"Echec à la récupération de l'onglet d'indice 3"},
        {[&] { tabs.Tabs().Get(-1); }, u"Echec à la récupération de l'onglet d'indice -1"},
        {[&] { tabs.Tabs().Put(5, u"Descente"); },
         u"Echec pour mettre l'onglet \"Descente\" à l'indice 5"},
        {[&] { tabs.Tabs().Insert(-2, u"Descente"); },
         u"Echec pour mettre l'onglet \"Descente\" à l'indice -2"},
        {[&] { tabs.Tabs().Delete(3); }, u"Indice de liste hors limites (3)"},
    };
    // The cases share one control, so the count of 3 after each one also shows that the failures
    // before it left nothing behind.
    for (const auto& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(tabs.Tabs().GetCount(), 3);
    }
    // An index past the end is no error for Insert, unlike -2 above: 9 appends, and the text lands
    // at 3.
    tabs.Tabs().Insert(9, u"Descente");
    EXPECT_EQ(tabs.Tabs().Get(3), u"Descente");
}

TEST_F(TabControlTest, ObjectsStayWithTheirTabsAndTheSelectionWithItsTab) {
    TObject first, last;
    tabs.Tabs().PutObject(0, &first);
    tabs.Tabs().PutObject(2, &last);
    tabs.SetTabIndex(2);
    // Inserting at 0 moves the objects from 0 and 2 to 1 and 3, and the selection from 2 to 3.
    tabs.Tabs().Insert(0, u"Descente");
    EXPECT_EQ(tabs.Tabs().GetObject(1), &first);
    EXPECT_EQ(tabs.Tabs().GetObject(3), &last);
    EXPECT_EQ(tabs.TabIndex(), 3);
    // Deleting the selected tab leaves no selection; a neighbour does not take it over.
    tabs.Tabs().Delete(3);
    EXPECT_EQ(tabs.TabIndex(), -1);
    tabs.RecreateWnd();
    EXPECT_EQ(tabs.Tabs().GetTextStr(), u"Descente\r\n&Slalom\r\n&Géant\r\n");
    tabs.Tabs().Clear();
    EXPECT_EQ(tabs.Tabs().GetCount(), 0);
}

TEST_F(TabControlTest, AcceleratorsChooseTheirTabOrGoToTheChildren) {
    auto* check = new TUcCheckBox(&form);
    check->SetParent(&tabs);
    check->SetCaption(u"&Tous");
    int changes = 0;
    bool allow = true;
    tabs.OnChange = [&](TObject*) { ++changes; };
    // allow is read at each attempt, so setting it to false later refuses the next change. A
    // refused change must not raise OnChange either.
    tabs.OnChanging = [&](TObject*, bool& allowChange) { allowChange = allow; };
    form.Show();
    ui::SimulateKey(form, 'G', TShiftState{.Alt = true});
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(changes, 1);
    allow = false;
    ui::SimulateKey(form, 'S', TShiftState{.Alt = true});
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(check->Checked());
    // No tab marks T, so the key goes on to the check box, even while tab changes are refused.
    ui::SimulateKey(form, 'T', TShiftState{.Alt = true});
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(tabs.TabIndex(), 1);
}

struct PageControlTest : ::testing::Test {
    PageControlTest() {
        form.SetBounds(0, 0, 400, 300);
        pages.SetParent(&form);
        pages.SetBounds(10, 10, 300, 200);
        first->SetCaption(u"&Alpha");
        first->SetPageControl(&pages);
        pages.SetActivePage(first);
    }
    TUcForm form{nullptr};
    TUcPageControl pages{&form};
    TUcTabSheet* first = new TUcTabSheet(&form);
};

TEST_F(PageControlTest, DockingAHiddenFormAddsAnInvisibleTab) {
    TUcForm docked(nullptr);
    docked.SetCaption(u"Résultats – 結果");
    pages.DockClient(docked);
    // The docked form was not shown, so it counts as a page but not as a tab, and the active page
    // stays.
    ASSERT_EQ(pages.PageCount(), 2);
    TTabSheet* sheet = pages.Pages(1);
    EXPECT_EQ(sheet->ClassName(), u"TUcTabSheet");
    EXPECT_EQ(sheet->Caption(), u"Résultats – 結果");
    EXPECT_FALSE(sheet->TabVisible());
    EXPECT_EQ(pages.TabCount(), 1);
    EXPECT_EQ(pages.ActivePage(), first);
    EXPECT_EQ(docked.Parent(), sheet);
    EXPECT_EQ(docked.Align(), TAlign::alClient);
}

TEST_F(PageControlTest, DockingAVisibleFormShowsItsPageAndFollowsItsCaption) {
    form.Show();
    TUcForm docked(nullptr);
    docked.SetCaption(u"Départ");
    docked.Show();
    pages.DockClient(docked);
    TTabSheet* sheet = pages.Pages(1);
    EXPECT_TRUE(sheet->TabVisible());
    EXPECT_EQ(pages.TabCount(), 2);
    EXPECT_EQ(pages.ActivePage(), sheet);
    EXPECT_EQ(pages.TabIndex(), 1);
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(docked.Width(), sheet->Width());
    // The page takes the caption up to its first CR or LF: a leading CR gives an empty caption,
    // and a text without a break is taken whole.
    const struct {
        const char16_t* Caption;
        const char16_t* Page;
    } captions[] = {{u"Arrivée\r\nManche 2", u"Arrivée"},
                    {u"Ligne\nsuite", u"Ligne"},
                    {u"\rVide", u""},
                    {u"Ωmega", u"Ωmega"}};
    for (const auto& c : captions) {
        docked.SetCaption(c.Caption);
        EXPECT_EQ(sheet->Caption(), c.Page);
        EXPECT_EQ(pages.TabText(1), c.Page);
    }
}

TEST_F(PageControlTest, ADockedControlThatIsNoFormGivesNoCaption) {
    TUcEdit edit(nullptr);
    pages.DockClient(edit);
    EXPECT_EQ(pages.Pages(1)->Caption(), u"");
    EXPECT_EQ(pages.ActivePage(), pages.Pages(1));
}

// A page control whose docking fails after the new page joined it.
class TFailingDockPages : public TUcPageControl {
public:
    using TUcPageControl::TUcPageControl;

protected:
    void DoAddDockClient(TControl&, const TRect&) override { throw EInvalidOperation(u"refused"); }
};

TEST(UcPageControlDocking, AFailureFreesTheNewPageAndPassesOn) {
    TUcForm form(nullptr);
    TFailingDockPages pages(&form);
    pages.SetParent(&form);
    TUcForm docked(nullptr);
    docked.SetCaption(u"Résultats");
    EXPECT_THROW(pages.DockClient(docked), EInvalidOperation);
    EXPECT_EQ(pages.PageCount(), 0);
    EXPECT_EQ(pages.TabCount(), 0);
    // ComponentCount looks at ownership: a page taken off the lists but still owned by the control
    // would be counted here.
    EXPECT_EQ(pages.ComponentCount(), 0);
    EXPECT_EQ(docked.Parent(), nullptr);
}

// The form or control that holds the pages, or the pages themselves, cannot
// go onto one of their pages: the docking fails and the pages stay.
TEST_F(PageControlTest, DockingWhatHoldsThePagesFailsAndLeavesThem) {
    form.Show();
    for (TControl* client : std::initializer_list<TControl*>{&form, &pages}) {
        EXPECT_THROW(pages.DockClient(*client), EInvalidOperation);
        EXPECT_EQ(pages.PageCount(), 1);
        EXPECT_EQ(pages.TabCount(), 1);
        EXPECT_EQ(pages.ActivePage(), first);
    }
    EXPECT_EQ(form.Parent(), nullptr);
    EXPECT_EQ(pages.Parent(), &form);
    // A page cannot go onto a page control that it holds either.
    TUcPageControl inner(&form);
    // first holds inner, so moving first onto inner would close a ring of parents.
    inner.SetParent(first);
    EXPECT_THROW(first->SetPageControl(&inner), EInvalidOperation);
    EXPECT_EQ(inner.PageCount(), 0);
    EXPECT_EQ(first->PageControl(), &pages);
    EXPECT_EQ(pages.ActivePage(), first);
}

TEST_F(PageControlTest, AnAcceleratorSkipsAPageThatCannotShow) {
    auto* second = new TUcTabSheet(&form);
    second->SetCaption(u"&Autre");
    second->SetPageControl(&pages);
    first->SetEnabled(false);
    pages.SetActivePage(second);
    auto* third = new TUcTabSheet(&form);
    third->SetCaption(u"&Avant");
    third->SetPageControl(&pages);
    form.Show();
    // Alpha, Autre and Avant mark the same letter. The disabled Alpha is passed over and Autre is
    // chosen, both when it is active already and when Avant is: the search does not step on to the
    // next match.
    ui::SimulateKey(form, 'A', TShiftState{.Alt = true});
    EXPECT_EQ(pages.ActivePage(), second);
    pages.SetActivePage(third);
    ui::SimulateKey(form, 'A', TShiftState{.Alt = true});
    EXPECT_EQ(pages.ActivePage(), second);
}

} // namespace
