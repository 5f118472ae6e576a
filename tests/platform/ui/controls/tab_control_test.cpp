/*
 * Checks how a strip of tabs keeps its chosen index, its pages and its scroll position in step.
 * The fixture builds a page control with three sheets and counts the changes reported, while a
 * flag decides whether OnChanging lets a change through. Its tests choose tabs by mouse, by arrow
 * keys and from code, then hide a tab and delete a page. The last test uses a bare tab control
 * with one very wide tab, so that choosing a tab has to move the strip.
 */
#include <gtest/gtest.h>

#include "platform/ui/controls/page_control.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

struct TabStripTest : ::testing::Test {
    TabStripTest() {
        form.SetBounds(0, 0, 400, 300);
        pages.SetParent(&form);
        pages.SetBounds(10, 10, 300, 200);
        for (const char16_t* caption : {u"Slalom", u"Géant", u"Super-G"}) {
            auto* sheet = new TTabSheet(&form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(&pages);
        }
        // Chosen before the handlers are attached, so setting up leaves the count of changes at 0.
        pages.SetActivePageIndex(0);
        pages.OnChange = [this](TObject*) { ++changes; };
        // Reads the flag at the time of the change, so a test can switch from allowing to refusing
        // midway.
        pages.OnChanging = [this](TObject*, bool& allow) { allow = allowed; };
        form.Show();
    }
    // Aims at the middle of the tab's current rectangle, in the page control's own coordinates, so
    // it depends on the tab being in view.
    void ClickTab(int index) {
        const TRect tab = pages.TabRect(index);
        ui::SimulateClick(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    }
    // Declared before the page control, so it is built first and destroyed last.
    TForm form{nullptr};
    TPageControl pages{&form};
    int changes = 0;
    bool allowed = true;
};

TEST_F(TabStripTest, AClickOrAnArrowChoosesATabWhenTheChangeIsAllowed) {
    ClickTab(2);
    EXPECT_EQ(pages.TabIndex(), 2);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_TRUE(pages.Pages(2)->Visible());
    EXPECT_FALSE(pages.Pages(0)->Visible());
    EXPECT_EQ(changes, 1);
    ui::SimulateKey(pages, VK_LEFT);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(changes, 2);
    // Refused, neither the click nor the key moves the page, and OnChange stays silent: the count
    // remains 2.
    allowed = false;
    ClickTab(0);
    ui::SimulateKey(pages, VK_RIGHT);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(TabStripTest, TheIndexSetInCodeReportsNothingAndStaysInsideTheTabs) {
    // The order matters, as a refused index keeps the one before it. 3 is past the last tab and -2
    // is below the "none" value -1, so both leave the 2 set first; -1 itself is accepted.
    const struct { int Given, Kept; } cases[] = {{2, 2}, {3, 2}, {-2, 2}, {-1, -1}, {0, 0}};
    for (const auto& c : cases) {
        pages.SetTabIndex(c.Given);
        EXPECT_EQ(pages.TabIndex(), c.Kept) << c.Given;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(TabStripTest, PagesWithoutTabAndPagesThatGo) {
    // From here page and tab indices differ: page 2 becomes tab 1, and page 1 has no tab.
    pages.Pages(1)->SetTabVisible(false);
    EXPECT_EQ(pages.TabCount(), 2);
    EXPECT_EQ(pages.TabText(1), u"Super-G");
    EXPECT_EQ(pages.Pages(2)->TabIndex(), 1);
    EXPECT_EQ(pages.Pages(1)->TabIndex(), -1);
    pages.SetActivePageIndex(1); // a page without tab shows, no tab selected
    EXPECT_TRUE(pages.Pages(1)->Visible());
    EXPECT_EQ(pages.TabIndex(), -1);
    // The page deleted is the active one. The sheet after it moves down to index 1 and becomes
    // active, and since it has a tab, a tab is selected again.
    delete pages.Pages(1);
    EXPECT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(pages.TabIndex(), 1);
    const TRect area = pages.DisplayRect();
    EXPECT_EQ(pages.Pages(1)->BoundsRect(), area);
    pages.Pages(0)->SetCaption(u"Descente");
    EXPECT_EQ(pages.TabText(0), u"Descente");
}

// Tabs wider together than the strip: the strip moves so that the tab
// chosen shows whole from its left edge (or from the strip's left when it
// is wider than the strip); the tabs moved out are neither drawn nor hit.
TEST(TabStrip, TheTabChosenPastTheRightEdgeComesIntoView) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    TTabControl tabs(&form);
    tabs.SetParent(&form);
    tabs.SetBounds(10, 10, 300, 100);
    // Sixty W's make the middle tab wider than the 300 pixel strip, which pushes the third out of
    // view.
    for (const WideString& text : {WideString(u"&Un"), WideString(60, u'W'), WideString(u"&Trois")})
        tabs.InsertTab(tabs.TabCount(), text);
    tabs.SetTabIndex(0);
    form.Show();
    // Whole within the strip's width; an empty rectangle does not count as in view.
    const auto inView = [&](int index) {
        const TRect tab = tabs.TabRect(index);
        return tab.Left >= 0 && tab.Right <= tabs.Width() && tab.Right > tab.Left;
    };
    EXPECT_FALSE(inView(2));
    ui::SimulateKey(form, 'T', TShiftState{.Alt = true});
    ASSERT_EQ(tabs.TabIndex(), 2);
    EXPECT_TRUE(inView(2));
    const TRect third = tabs.TabRect(2);
    // Clicked where it is drawn after the move: hit testing has to follow the moved strip, or
    // another tab would be chosen.
    ui::SimulateClick(tabs, (third.Left + third.Right) / 2, (third.Top + third.Bottom) / 2);
    EXPECT_EQ(tabs.TabIndex(), 2);
    ui::SimulateKey(tabs, VK_LEFT); // the wide tab, from the strip's left
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_LE(tabs.TabRect(1).Left, 2);
    EXPECT_FALSE(inView(0));
    ui::SimulateClick(tabs, 5, 10); // where the first tab was: the wide one
    EXPECT_EQ(tabs.TabIndex(), 1);
    ui::SimulateKey(tabs, VK_LEFT);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_TRUE(inView(0));
    tabs.SetTabIndex(2);
    tabs.SetWidth(2000); // room for all: back to the first
    EXPECT_TRUE(inView(0));
    EXPECT_TRUE(inView(2));
}

} // namespace
