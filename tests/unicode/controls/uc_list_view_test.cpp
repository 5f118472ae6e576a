/*
 * Drives a list view through its calls and through simulated mouse and keyboard input, then checks
 * its state, the events it raises and the pixels of a grabbed image. Tests of searching, copying
 * and sorting use a bare view, while those that need focus, layout or painting place it on a shown
 * form, in the later tests by way of ShownView. Handlers are lambdas that record into locals of
 * the test, and the recorded order is often part of what is expected. Mouse points are client
 * pixels worked out from row heights, column widths and the scroll bar size, so a change to the
 * layout shifts many of them. Steps within a test build on each other: selection, focus and scroll
 * position carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/scroll_bar_steps.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/text/uc_exceptions.h"

namespace {

// Instances are told apart by address alone; the copy test compares the pointers that travel with
// the rows.
struct TRowTag : TObject {};

// Reading in index order lets a test compare the whole order of the view in one expectation.
std::vector<WideString> Captions(TUcListView& view) {
    std::vector<WideString> captions;
    for (int i = 0; i < view.Items().Count(); ++i)
        captions.push_back(view.Items().Item(i)->Caption());
    return captions;
}

// The rows get null as their data, in the order of the list, so the first caption of an empty view
// is row 0.
void Fill(TUcListView& view, std::initializer_list<const char16_t*> captions) {
    for (const char16_t* caption : captions)
        view.AddItem(caption, nullptr);
}

// The pixels of a grab that differ from a colour, within a rectangle.
int InkIn(TBitmap& image, const TRect& rect, TColor background = clWindow) {
    // Right and Bottom are exclusive, so an empty rectangle counts 0. The background passes
    // through ColorToRGB because the pixels are plain RGB values, while clWindow and its like are
    // system colours that must be resolved first.
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (image.Canvas().Pixels(x, y) != ColorToRGB(background)) ++count;
    return count;
}

// The halves are whole numbers: edges 2 and 15 give 8.
TPoint Middle(const TRect& rect) {
    return TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

// A press and release of the left button with keys held.
void ClickWith(TControl& target, TPoint at, TShiftState shift) {
    // Both halves get the same point and the same keys, so the view sees a click and no movement
    // between them.
    ui::SimulateMouseDown(target, TMouseButton::mbLeft, at.X, at.Y, shift);
    ui::SimulateMouseUp(target, TMouseButton::mbLeft, at.X, at.Y, shift);
}

// The stop halfway gives the view two moves while the button is down: a drag from 60 to 80 passes
// 70. The release comes where the last move ended.
void Drag(TControl& target, TPoint from, TPoint to) {
    ui::SimulateMouseDown(target, TMouseButton::mbLeft, from.X, from.Y);
    ui::SimulateMouseMove(target, (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    ui::SimulateMouseMove(target, to.X, to.Y);
    ui::SimulateMouseUp(target, TMouseButton::mbLeft, to.X, to.Y);
}

// A shown form with a report view of one column per caption, 60 pixels
// wide each, and the items.
struct ShownView {
    // Form stands before View because members are initialised in order of declaration and View's
    // initialiser passes the form's address. The form is the view's owner, so the plain pointer is
    // not deleted here.
    TUcForm Form{nullptr};
    TUcListView* View = new TUcListView(&Form);
    // Columns and items are in place before the form shows. Handlers are attached by the tests
    // afterwards, so they hear nothing of this filling.
    ShownView(std::initializer_list<const char16_t*> columns,
              std::initializer_list<const char16_t*> items, int width = 300) {
        // The form is 40 pixels wider and 100 higher than the view, which leaves room below it for
        // another control, as the tip test needs.
        Form.SetBounds(0, 0, width + 40, 300);
        View->SetParent(&Form);
        View->SetBounds(0, 0, width, 200);
        for (const char16_t* caption : columns) {
            TUcListColumn* column = View->Columns().Add();
            column->SetCaption(caption);
            column->SetWidth(60);
        }
        Fill(*View, items);
        Form.Show();
    }
    // The middle of an item's row, in the first column.
    TPoint Row(int index) const {
        // A row out of sight has an empty rectangle, which would put the point at the very top of
        // the view, so the row asked for has to be showing.
        const TRect rect = View->ItemRect(index);
        return TPoint{30, (rect.Top + rect.Bottom) / 2};
    }
};

TEST(UcListView, FindCaptionIsPartialOrWholeInclusiveOrAfterAndWrapsRound) {
    TUcListView view(nullptr);
    Fill(view, {u"Adelboden", u"Wengen", u"Adelboden 2", u"wengen", u"Zermatt"});
    // An exclusive search begins one row after Start, an inclusive one at Start itself, and Found
    // is an index or -1 for no item. From row 2 a partial, wrapping search for "Adelboden" passes
    // rows 3 and 4 and finds row 0 before it gets back to row 2. The extreme starts check that
    // stepping one row on or back does not overflow an int.
    const struct {
        int Start;
        const char16_t* Value;
        bool Partial, Inclusive, Wrap;
        int Found;
    } cases[] = {
        {-1, u"wengen", false, false, false, 1}, // case ignored
        {1, u"WENGEN", false, false, false, 3},  // after the start
        {1, u"Wengen", false, true, false, 1},   // from the start
        {3, u"wengen", false, false, false, -1},
        {3, u"wengen", false, false, true, 1}, // round from the top
        {0, u"adel", true, false, false, 2},
        {0, u"adel", false, false, false, -1}, // a part is no whole caption
        {2, u"Adelboden", true, false, true, 0},
        {-1, u"Saas-Fee", true, true, true, -1},
        {4, u"zermatt", false, true, true, 4},
        {4, u"", true, false, true, 0}, // every caption starts with nothing
        {40, u"Zermatt", false, false, true, 4},
        {INT_MAX, u"Zermatt", false, false, false, -1}, // nothing after the last
        {INT_MAX, u"Zermatt", false, true, true, 4},
        {INT_MIN, u"Adelboden", false, true, false, 0}, // from the top
        {INT_MIN, u"wengen", false, false, true, 1},
    };
    for (const auto& c : cases) {
        // The start and the expected index tell which row of the table failed.
        SCOPED_TRACE(std::to_string(c.Start) + " " + std::to_string(c.Found));
        TUcListItem* found = view.FindCaption(c.Start, c.Value, c.Partial, c.Inclusive, c.Wrap);
        EXPECT_EQ(found ? found->Index() : -1, c.Found);
    }
}

TEST(UcListView, CopySelectionAddsTheSelectedCaptionsAndDataInOrderToAListBox) {
    TUcListView view(nullptr);
    TRowTag a, b, c;
    view.SetMultiSelect(true);
    view.AddItem(u"Grindelwald", &a);
    view.AddItem(u"Mürren", &b);
    // The explicit length of 13 keeps the null and the six characters after it in the caption;
    // without it the string would end at "Wengen". The list box is expected to show the part
    // before the null.
    view.AddItem(WideString(u"Wengen\0hidden", 13), &c);
    // Row 2 is selected before row 0, so the copy can give Grindelwald first only by following the
    // order of the items and not the order of selection.
    view.Items().Item(2)->SetSelected(true);
    view.Items().Item(0)->SetSelected(true);
    TUcListBox box(nullptr);
    view.CopySelection(box);
    ASSERT_EQ(box.GetItems().GetCount(), 2);
    EXPECT_EQ(box.GetItems().Get(0), u"Grindelwald");
    EXPECT_EQ(box.GetItems().Get(1), u"Wengen");
    EXPECT_EQ(box.GetItems().GetObject(0), &a);
    EXPECT_EQ(box.GetItems().GetObject(1), &c);
    view.SetMultiSelect(false); // keeps the first only
    EXPECT_EQ(view.SelCount(), 1);
    // The view is source and target at once, so the copy must cope with a list that grows while it
    // is read. The one selected row comes back as row 3, with its data pointer.
    view.CopySelection(view);
    EXPECT_EQ(Captions(view).back(), u"Grindelwald");
    EXPECT_EQ(view.Items().Item(3)->Data, &a);
}

TEST(UcListView, SortingUsesOnCompareElseTheCollationOfTheCaptions) {
    TUcListView view(nullptr);
    Fill(view, {u"zèbre", u"Äpfel", u"abricot", u"Bœuf"});
    view.Items().Item(1)->SubItems().Add(u"sub");
    view.SetSelected(view.Items().Item(1));
    // With no OnCompare set, the collation puts "Ä" with "A" and "œ" with "oe", so Äpfel lands
    // between abricot and Bœuf. By code unit it would come after zèbre.
    view.AlphaSort();
    EXPECT_EQ(Captions(view), (std::vector<WideString>{u"abricot", u"Äpfel", u"Bœuf", u"zèbre"}));
    EXPECT_EQ(view.Items().Item(1)->SubItems().Get(0), u"sub");
    EXPECT_EQ(view.ItemFocused(), view.Items().Item(1));
    TUcListItem* focused = view.ItemFocused(); // stays on its item as others come and go
    // The insertion at the top moves Äpfel from index 1 to 2. A focus kept as a bare number would
    // now name abricot.
    view.Items().Insert(0)->SetCaption(u"0");
    EXPECT_EQ(view.ItemFocused(), focused);
    view.Items().Delete(0);
    EXPECT_EQ(view.ItemFocused(), focused);
    int seenData = -1;
    // Sorts by length: Bœuf has 4 units, Äpfel and zèbre have 5, abricot has 7. The tie has to
    // keep the order of the sort before, Äpfel first, so the expected result relies on a stable
    // sort.
    view.OnCompare = [&](TObject*, TUcListItem* a, TUcListItem* b, int data, int& compare) {
        seenData = data;
        compare = static_cast<int>(a->Caption().size()) - static_cast<int>(b->Caption().size());
    };
    // A null compare function falls back to OnCompare, and the 7 is handed through to it as data.
    view.CustomSort(nullptr, 7);
    EXPECT_EQ(seenData, 7);
    EXPECT_EQ(Captions(view), (std::vector<WideString>{u"Bœuf", u"Äpfel", u"zèbre", u"abricot"}));
    // A compare of the caller's: UTF-16 unit order.
    view.CustomSort(
        [](TUcListItem* a, TUcListItem* b) { return a->Caption().compare(b->Caption()); }, 0);
    // The units run B (0x42), a (0x61), z (0x7A), Ä (0xC4). OnCompare is still set here, so a
    // function passed in takes precedence over it.
    EXPECT_EQ(Captions(view), (std::vector<WideString>{u"Bœuf", u"abricot", u"zèbre", u"Äpfel"}));
}

TEST(UcListView, LabelEditEndsWithTheTextOnEditedGivesAndEscKeepsTheCaption) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    view->Columns().Add()->SetCaption(u"Station");
    Fill(*view, {u"Verbier", u"Nendaz"});
    std::vector<WideString> edited;
    // The item still has its old caption when this runs, and the text is passed by reference: what
    // the handler leaves in it becomes the caption. Hence one string can record both the old and
    // the new text.
    view->OnEdited = [&](TObject*, TUcListItem* item, WideString& text) {
        edited.push_back(item->Caption() + u">" + text);
        text = u"« " + text + u" »";
    };
    // Row 0 may be edited and the others not, which the last step uses to have an edit refused.
    view->OnEditing = [](TObject*, TUcListItem* item, bool& allow) { allow = item->Index() == 0; };
    form.Show();
    // The header is RowHeight + 2 pixels high, so this point lies 3 pixels into the first row.
    ui::SimulateClick(*view, 10, view->RowHeight + 2 + 3);
    ASSERT_EQ(view->Selected(), view->Items().Item(0));
    ui::SimulateKey(*view, VK_F2);
    // While a caption is edited the editor has the focus, so the form's active control leads to
    // it.
    auto* editor = dynamic_cast<TUcLabelEditor*>(form.ActiveControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text(), u"Verbier");
    EXPECT_EQ(editor->Top(), view->RowHeight + 2);
    // The typed text replaces the old caption instead of being added to it, so the caption has to
    // be selected when the editor opens.
    ui::SimulateText(*editor, u"Vèrbier");
    ui::SimulateKey(*editor, VK_RETURN);
    EXPECT_EQ(edited, std::vector<WideString>{u"Verbier>Vèrbier"});
    EXPECT_EQ(view->Items().Item(0)->Caption(), u"« Vèrbier »");
    EXPECT_FALSE(view->IsEditing());

    // The pointer from the first edit is used again, so the view has to keep its editor alive
    // between edits and open the same one.
    ui::SimulateKey(*view, VK_F2);
    ui::SimulateText(*editor, u"x");
    ui::SimulateKey(*editor, VK_ESCAPE);
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_EQ(view->Items().Item(0)->Caption(), u"« Vèrbier »");

    // The focus moves to row 1, for which OnEditing answers false, and F2 then opens nothing.
    ui::SimulateKey(*view, VK_DOWN);
    ui::SimulateKey(*view, VK_F2); // refused
    EXPECT_FALSE(view->IsEditing());
}

TEST(UcListView, OwnerDataRowsComeFromOnDataAndFindsFromTheWideOnDataFind) {
    TUcListView view(nullptr);
    Fill(view, {u"dropped"});
    // Stored rows do not survive the switch: from here the view holds a count, and the contents of
    // a row come from OnData when it is asked for.
    view.SetOwnerData(true);
    EXPECT_EQ(view.Items().Count(), 0);
    view.Items().SetCount(100000);
    // Counts the calls of OnData. Setting the count to 100000 fetches nothing, and an index past
    // the end gives null without a call, so one read of row 99999 leaves the count at 1.
    int fetched = 0;
    view.OnData = [&](TObject*, TUcListItem* item) {
        ++fetched;
        EXPECT_EQ(item->SubItems().GetCount(), 0); // emptied before each fetch
        // The last digit of the index ends the caption: 99999 % 10 is 9, which gives "Dossard 9".
        item->SetCaption(u"Dossard " +
                         WideString(1, static_cast<char16_t>(u'0' + item->Index() % 10)));
        // If the sub-items were not emptied between fetches, this line would pile them up and the
        // check above would fail on the second fetch.
        item->SubItems().Add(u"x");
    };
    EXPECT_EQ(view.Items().Item(99999)->Caption(), u"Dossard 9");
    EXPECT_EQ(view.Items().Item(100000), nullptr);
    EXPECT_EQ(fetched, 1);
    // The captions do start with "Dossard", but the view does not walk 100000 rows to find out.
    // Without an OnDataFind handler the answer is null.
    EXPECT_EQ(view.FindCaption(0, u"Dossard", true, false, true), nullptr); // nobody answers
    std::vector<std::string> asked;
    view.OnDataFind = [&](TObject*, TItemFind find, const WideString& text, const TPoint&, void*,
                          int start, TSearchDirection, bool wrap, int& index) {
        // The index comes in as -1, and a handler that leaves it so has found nothing.
        EXPECT_EQ(index, -1);
        asked.push_back(std::to_string(static_cast<int>(find)) + " " + std::to_string(start) +
                        (wrap ? " wrap" : ""));
        if (text == u"Dossard 7") index = 7;
    };
    // The row is found by the handler's index alone, and its caption is then fetched through
    // OnData.
    TUcListItem* found = view.FindCaption(5, u"Dossard 7", false, true, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Index(), 7);
    EXPECT_EQ(found->Caption(), u"Dossard 7");
    EXPECT_EQ(view.FindCaption(5, u"Doss", true, false, false), nullptr);
    // An inclusive search from 5 hands the handler 4, the row before the first candidate, and an
    // exclusive one hands it 5 as it stands. The first number tells a whole match, 2, from a
    // partial one, 1.
    EXPECT_EQ(asked, (std::vector<std::string>{"2 4 wrap", "1 5"}));
    TUcListBox box(nullptr);
    view.CopySelection(box);
    EXPECT_EQ(box.GetItems().GetCount(), 0);
}

TEST(UcListView, AShownOwnerDataViewPaintsItsRowsOnceAndThenRests) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 200, 100);
    view->SetOwnerData(true);
    view->Items().SetCount(1000);
    int fetched = 0;
    view->OnData = [&](TObject*, TUcListItem* item) {
        ++fetched;
        item->SetCaption(u"Dossard");
        item->SubItems().Add(u"SUI");
    };
    form.Show();
    // Painting comes some time after Show, so the test waits up to five seconds for the first
    // fetch. Messages still pending are then handled before the count is taken.
    ASSERT_TRUE(net::PumpUntil([&] { return fetched > 0; }, 5000));
    Application->ProcessMessages();
    // Filling the rows while painting them asks for no new painting.
    const int painted = fetched;
    for (int i = 0; i < 5; ++i)
        Application->ProcessMessages();
    // SetCaption and the sub-items change during painting. If that invalidated the view, each
    // painting would cause another and the count would go on rising in these five rounds.
    EXPECT_EQ(fetched, painted);
}

TEST(UcListView, OwnerDrawnRowsGoToOnDrawItemAndColumnsShowTheSubItems) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    // With a header of 19 pixels and rows of 17 the view is 61 high, so row 2 begins at 53 and
    // shows 8 of its pixels.
    view->SetBounds(0, 0, 200, 19 + 17 * 2 + 8); // a header, two rows and a half
    view->Columns().Add()->SetWidth(100);
    view->Columns().Add()->SetWidth(80); // the columns fit beside the scroll bar
    for (int i = 0; i < 4; ++i) {
        view->AddItem(u"Ω", nullptr);
        view->Items().Item(i)->SubItems().Add(u"Ω");
    }
    view->SetSelected(view->Items().Item(1));
    form.Show();
    // Taken while OwnerDraw is off, as the view's own drawing of the rows.
    const auto plain = ui::GrabImage(*view);
    // Looks at a block 30 pixels wide and one row high. The background has to be passed as a
    // resolved RGB value, since it is compared with the pixels directly.
    const auto inkIn = [&](int left, int top, TColor background) {
        int ink = 0;
        for (int y = top; y < top + 17; ++y)
            for (int x = left; x < left + 30; ++x)
                if (plain->Canvas().Pixels(x, y) != background) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(0, 19, ColorToRGB(clWindow)), 5);
    EXPECT_GT(inkIn(100, 19, ColorToRGB(clWindow)), 5); // the sub-item's column
    // The rows overflow: they end at the scroll bar.
    const int rowsRight = 200 - ui::kScrollBarSize;
    // The point is 2 pixels into row 1, the selected one, and 10 pixels left of the scroll bar.
    // The highlight has to run across the row and not just behind its text.
    EXPECT_EQ(plain->Canvas().Pixels(rowsRight - 10, 19 + 17 + 2), ColorToRGB(clHighlight));

    std::vector<std::pair<int, TRect>> drawn;
    std::vector<bool> selected;
    // Index, rectangle and selected state are kept for each call, so the grab below can show which
    // rows were drawn and in which order. Two whole rows and the partial one make three; row 3 is
    // out of sight and gets no call.
    view->OnDrawItem = [&](TObject*, TUcListItem* item, const TRect& rect, TOwnerDrawState state) {
        drawn.emplace_back(item->Index(), rect);
        selected.push_back(state.Selected);
    };
    view->OwnerDraw = true;
    ui::GrabImage(*view);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].first, 2);
    EXPECT_EQ(drawn[1].second, (TRect{0, 19 + 17, rowsRight, 19 + 34}));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(view->ItemRect(2), (TRect{0, 19 + 34, rowsRight, 19 + 51})); // shown in part
    // At a height of 53 row 2 would begin exactly at the lower edge. No pixel of it shows, and its
    // rectangle is empty.
    view->SetBounds(0, 0, 200, 19 + 17 * 2);
    EXPECT_EQ(view->ItemRect(2), TRect{});
}

TEST(UcListView, TypedCharactersSearchTheCaptionsAndJoinWithin1250Ms) {
    // The clock and its scope stand before the form, so they are destroyed after it and the view
    // runs on the fake time for its whole life.
    rtl::TFakeClock clock;
    const rtl::TScopedClock scoped(clock);
    // The wrap is 256 ms away and falls within the third step, at 100 + 1249 ms. The elapsed time
    // has to be an unsigned difference, or the pause would look enormous and "sam" would start
    // again as "m".
    clock.SetTick(0xFFFFFF00u); // the 32-bit tick wraps during the search
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    Fill(*view, {u"Saas-Fee", u"Sion", u"Samnaun", u"Scuol", u"Arosa"});
    form.Show();
    // "sa" still fits the focused Saas-Fee and stays there, while "sam" moves on to Samnaun, row
    // 2. After exactly 1250 ms the next "s" starts a new search after row 2 and finds Scuol. The
    // "S" after it passes Arosa and comes round to row 0. Characters without a match still join
    // the search text.
    const struct {
        uint32_t Pause;
        const char16_t* Typed;
        int Selected;
        const char16_t* Search;
    } steps[] = {
        {0, u"s", 0, u"s"},    {100, u"a", 0, u"sa"}, {1249, u"m", 2, u"sam"},
        {1250, u"s", 3, u"s"}, {2000, u"S", 0, u"S"}, // after the focused one, round
        {5000, u"x", 0, u"x"}, {10, u"y", 0, u"xy"},  // nothing found: nothing changes
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Pause);
        clock.Advance(step.Pause);
        ui::SimulateText(*view, step.Typed);
        ASSERT_NE(view->Selected(), nullptr);
        EXPECT_EQ(view->Selected()->Index(), step.Selected);
        EXPECT_EQ(view->GetSearchString(), step.Search);
    }
    // No key is typed here: reading the text is enough to notice that its time is over.
    clock.Advance(1250);
    EXPECT_EQ(view->GetSearchString(), u"");
}

TEST(UcListView, PageKeysMoveTheFocusAndRowsGoneFromTheEndTakeTheTopRowAndFocusBack) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    view->SetBounds(0, 0, 200, 5 * view->RowHeight); // five rows, no header
    for (int i = 0; i < 40; ++i)
        view->AddItem(u"row", nullptr);
    form.Show();
    // A page is five rows, but a page key moves the focus by at most four, so one row stays in
    // sight. From 39 the first Page Up goes to the top row, 35, and the second to 31. From 0, Page
    // Down goes to the last row showing, 4, then to 8 with row 4 on top.
    const struct {
        uint16_t Key;
        int Focused, Top;
    } cases[] = {
        {VK_END, 39, 35}, {VK_PRIOR, 35, 35}, {VK_PRIOR, 31, 31}, {VK_HOME, 0, 0},
        {VK_PRIOR, 0, 0}, {VK_NEXT, 4, 0},    {VK_NEXT, 8, 4},    {VK_DOWN, 9, 5},
    };
    // The same table runs for stored rows and then for owner data, so both kinds have to answer
    // the keys alike.
    for (const bool ownerData : {false, true}) {
        if (ownerData) {
            view->SetOwnerData(true);
            view->Items().SetCount(40);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.Key) + (ownerData ? " owner data" : ""));
            ui::SimulateKey(*view, c.Key);
            ASSERT_NE(view->ItemFocused(), nullptr);
            EXPECT_EQ(view->ItemFocused()->Index(), c.Focused);
            EXPECT_EQ(view->Selected()->Index(), c.Focused);
            EXPECT_EQ(view->TopIndex(), c.Top);
        }
        ui::SimulateKey(*view, VK_END);
        // Row 39 has the focus and row 35 is on top, so both lie past the end once the count has
        // shrunk.
        view->Items().SetCount(3);
        if (!ownerData) {
            view->Items().Clear();
            view->AddItem(u"first", nullptr);
            view->AddItem(u"second", nullptr);
        }
        // The few rows left fit the view, so the top row has to go back to 0. With the old value
        // the view would show nothing.
        EXPECT_EQ(view->TopIndex(), 0);
        EXPECT_NE(view->GetItemAt(5, 2), nullptr); // the rows show again
        EXPECT_EQ(view->ItemFocused(), nullptr);
        // With no row focused, Down begins at the first row instead of moving on from an old
        // index.
        ui::SimulateKey(*view, VK_DOWN);
        ASSERT_NE(view->ItemFocused(), nullptr);
        EXPECT_EQ(view->ItemFocused()->Index(), 0);
    }
}

// An item of the caller's kind.
struct TBibItem : TUcListItem {
    using TUcListItem::TUcListItem;
    int Bib = 0;
};

TEST(UcListView, ItemsAreOfTheKindOnCreateItemClassChoosesAndAnyOtherKindIsRefused) {
    TUcListView view(nullptr);
    // The handler puts a factory in place of the default one. The view uses it for stored rows and
    // also for the row it fills for owner data, as the check after SetCount shows.
    view.OnCreateItemClass = [](TObject*, TListItemClass& itemClass) {
        itemClass = [](TUcListItems* owner) { return std::make_unique<TBibItem>(owner); };
    };
    auto* item = dynamic_cast<TBibItem*>(view.Items().Add());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ListView(), &view);
    EXPECT_TRUE(view.AreItemsStored());
    // Owner data rows are not kept in the view, so there is nothing to store.
    view.SetOwnerData(true);
    EXPECT_FALSE(view.AreItemsStored());
    view.Items().SetCount(1);
    EXPECT_NE(dynamic_cast<TBibItem*>(view.Items().Item(0)), nullptr);

    TUcListView other(nullptr);
    // The factory's return type admits a plain TObject, so the compiler accepts this one, and the
    // wrong kind can be refused only when the item is made.
    other.OnCreateItemClass = [](TObject*, TListItemClass& itemClass) {
        itemClass = [](TUcListItems*) { return std::make_unique<TObject>(); };
    };
    // FAIL leaves the test at once, so the count below is checked after an exception was caught.
    // It has to be 0: the refused item leaves no row behind.
    try {
        other.AddItem(u"x", nullptr);
        FAIL() << "made";
    } catch (const EUcInternalError& error) {
        EXPECT_EQ(error.Message(),
                  u"Internal Error: OnCreateItemClass.ItemClass must inherit from TUcListItem.");
    }
    EXPECT_EQ(other.Items().Count(), 0);
}

TEST(UcListView, KeysInTheLabelEditorGoToTheViewsKeyHandlersFirst) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    Fill(*view, {u"Davos"});
    std::vector<TObject*> senders;
    // The sender is the view although the key went to the editor. A handler that sets the key to 0
    // uses it up, so the editor does not see Return and the edit goes on.
    view->OnKeyDown = [&](TObject* sender, uint16_t& key, TShiftState) {
        senders.push_back(sender);
        if (key == VK_RETURN) key = 0; // the view keeps Return
    };
    view->OnKeyPress = [](TObject*, char16_t& key) {
        // The changed character is what reaches the editor, so the "a" at the end of the typed
        // text arrives as "â".
        if (key == u'a') key = u'â';
    };
    form.Show();
    TUcLabelEditor* editor = view->EditItem(view->Items().Item(0));
    ASSERT_NE(editor, nullptr);
    ui::SimulateText(*editor, u"Klosters a");
    ui::SimulateKey(*editor, VK_RETURN);
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(editor->Text(), u"Klosters â");
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.front(), view);
    // With the handler gone nothing takes Return away, and the same key now ends the edit and sets
    // the caption.
    view->OnKeyDown = nullptr;
    ui::SimulateKey(*editor, VK_RETURN);
    EXPECT_EQ(view->Items().Item(0)->Caption(), u"Klosters â");
}

// 40 rows in a view of five: a bar at the right, drawn beside the rows,
// reaches every row by its arrows, its track and its thumb, as the wheel and
// the keys do, and selects nothing; rows that fit show no bar.
TEST(UcListView, AScrollBarShowsWhileTheRowsOverflowAndReachesEveryRow) {
    TUcForm form(nullptr);
    auto* view = new TUcListView(&form);
    view->SetParent(&form);
    const int width = 200, height = 5 * view->RowHeight;
    view->SetBounds(0, 0, width, height);
    // Each caption ends in a different character, from "A" up to "h" for row 39.
    for (int i = 0; i < 40; ++i)
        view->AddItem(u"ligne " + WideString(1, static_cast<char16_t>(u'A' + i)), nullptr);
    int clicks = 0;
    view->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    // The middle of the bar's band, used for each point on the bar below.
    const int bar = width - ui::kScrollBarSize / 2;
    // Counts as InkIn does, but takes both horizontal edges first and has clWindow as its fixed
    // background.
    const auto ink = [](TBitmap& image, int left, int right, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (image.Canvas().Pixels(x, y) != ColorToRGB(clWindow)) ++count;
        return count;
    };
    {
        const auto image = ui::GrabImage(*view);
        // More than half of the band has to differ from the window colour, so a thin line at the
        // edge would not pass for a bar.
        EXPECT_GT(ink(*image, width - ui::kScrollBarSize, width, 0, height),
                  ui::kScrollBarSize * height / 2)
            << "the bar in its band";
        EXPECT_GT(ink(*image, 0, 60, 0, view->RowHeight), 5) << "the first row";
    }
    EXPECT_EQ(view->GetItemAt(bar, 5), nullptr);
    EXPECT_EQ(view->ItemRect(0), (TRect{0, 0, width - ui::kScrollBarSize, view->RowHeight}));
    // The last top row is 35, as 40 rows less the five in sight. The helper reads the position
    // through the callback after moving the bar.
    testsupport::ExpectScrollBarReachesEveryRow(*view, bar, height, 35,
                                                [&] { return view->TopIndex(); });
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(clicks, 0);
    // The keys move the rows with the selection, and the thumb with them.
    ui::SimulateKey(*view, VK_END);
    EXPECT_EQ(view->TopIndex(), 35);
    {
        const auto image = ui::GrabImage(*view);
        // The lower arrow begins here, so 4 pixels above it is the foot of the track, where the
        // thumb must end at the last position.
        const int track = height - ui::kScrollBarSize;
        EXPECT_EQ(image->Canvas().Pixels(bar, track - 4), ColorToRGB(clBtnFace))
            << "the thumb at the foot of the track";
        EXPECT_NE(image->Canvas().Pixels(bar, ui::kScrollBarSize + 4), ColorToRGB(clBtnFace))
            << "the track above it";
    }
    // Rows that fit: no bar, the rows as wide as the view.
    while (view->Items().Count() > 5)
        view->Items().Delete(view->Items().Count() - 1);
    // Deleting from the end takes away row 39, which was selected, so no highlight can colour the
    // band where the bar was.
    EXPECT_EQ(ink(*ui::GrabImage(*view), width - ui::kScrollBarSize, width, 0, height), 0);
    EXPECT_EQ(view->ItemRect(0).Right, width);
    EXPECT_NE(view->GetItemAt(bar, 5), nullptr);
}

// A box ticked by a click on it and by Space, each change told by
// OnItemChecked; the box is drawn, empty or ticked, and a click on it
// selects nothing.
TEST(UcListView, CheckBoxesTickByAClickAndBySpaceAndOnItemCheckedTellsEachChange) {
    ShownView shown({u"Station"}, {u"Verbier", u"Nendaz", u"Veysonnaz"});
    TUcListView& view = *shown.View;
    view.SetCheckboxes(true);
    std::vector<WideString> told;
    view.OnItemChecked = [&](TObject*, TUcListItem* item) {
        told.push_back(item->Caption() + (item->Checked() ? u" ✓" : u" ✗"));
    };
    const TRect box = view.CheckBoxRect(0);
    ASSERT_FALSE(box.IsEmpty());
    // Two pixels are left out on each side so that the frame does not count as part of the tick.
    const TRect inside{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    EXPECT_EQ(InkIn(*ui::GrabImage(view), inside), 0) << "an empty box";
    // The first line of the box's pixels holds nothing but the frame.
    EXPECT_GT(InkIn(*ui::GrabImage(view), TRect{box.Left, box.Top, box.Right, box.Top + 1}), 10)
        << "its frame";

    ui::SimulateClick(view, Middle(box).X, Middle(box).Y);
    EXPECT_TRUE(view.Items().Item(0)->Checked());
    EXPECT_EQ(view.Selected(), nullptr) << "the box is no part of the label";
    EXPECT_GT(InkIn(*ui::GrabImage(view), inside), 8) << "the tick";

    ui::SimulateClick(view, shown.Row(2).X, shown.Row(2).Y);
    ASSERT_EQ(view.Selected(), view.Items().Item(2));
    // Only the key is simulated here; the character that a real Space also types is sent
    // separately below.
    ui::SimulateKey(view, VK_SPACE);
    EXPECT_TRUE(view.Items().Item(2)->Checked());
    // If the view took the character into its search, the text would be a blank for the next 1250
    // ms and the next typed letter would be joined to it.
    ui::SimulateText(view, u" "); // the character Space types searches nothing
    EXPECT_EQ(view.GetSearchString(), u"");
    ui::SimulateKey(view, VK_SPACE);
    view.Items().Item(1)->SetChecked(true); // in code too
    view.Items().Item(1)->SetChecked(true); // no change, no event
    // The click, the two Spaces and the first SetChecked give four events. The second Space
    // unticks Veysonnaz, so it is told twice.
    EXPECT_EQ(told,
              (std::vector<WideString>{u"Verbier ✓", u"Veysonnaz ✓", u"Veysonnaz ✗", u"Nendaz ✓"}));
}

// Shift selects from the last item clicked, Ctrl toggles, Ctrl+Shift adds a
// range, Shift with the keys stretches it; OnSelectItem tells every item
// whose state changes, once.
TEST(UcListView, ShiftSelectsRangesCtrlTogglesAndOnSelectItemTellsEachChange) {
    ShownView shown({u"Piste"}, {u"A", u"B", u"C", u"D", u"E", u"F", u"G"});
    TUcListView& view = *shown.View;
    view.SetMultiSelect(true);
    std::vector<WideString> told;
    // The sign and the caption make one short string per change, which lets a step be compared as
    // a single text such as "+C-D".
    view.OnSelectItem = [&](TObject*, TUcListItem* item, bool selected) {
        told.push_back((selected ? u"+" : u"-") + item->Caption());
    };
    const auto selected = [&] {
        WideString text;
        for (int i = 0; i < view.Items().Count(); ++i)
            if (view.Items().Item(i)->Selected()) text += view.Items().Item(i)->Caption();
        return text;
    };
    const TShiftState shift{.Shift = true}, ctrl{.Ctrl = true};
    const TShiftState both{.Shift = true, .Ctrl = true};
    // The anchor is the last row clicked without Shift, and here Ctrl moves it to C, row 2. Shift
    // on A therefore selects A to C, then Shift+Down gives B to C and Shift+End gives C to G. Told
    // lists the changes and leaves out rows that keep their state: Up from G leaves F selected, so
    // "+F" does not appear. A plain click on D clears F before it selects D.
    const struct {
        const char* What;
        int Row;      // a click on the row; -1: the key
        uint16_t Key; // with the keys held
        TShiftState Held;
        const char16_t* Selected;
        const char16_t* Told;
    } steps[] = {
        {"a click", 1, 0, {}, u"B", u"+B"},
        {"Shift", 4, 0, shift, u"BCDE", u"+C+D+E"},
        {"Ctrl takes one out", 2, 0, ctrl, u"BDE", u"-C"},
        {"Ctrl+Shift adds from it", 5, 0, both, u"BCDEF", u"+C+F"},
        {"Shift from the same anchor", 0, 0, shift, u"ABC", u"+A-D-E-F"},
        {"Shift+Down", -1, VK_DOWN, shift, u"BC", u"-A"},
        {"Shift+End", -1, VK_END, shift, u"CDEFG", u"-B+D+E+F+G"},
        {"a plain key", -1, VK_UP, {}, u"F", u"-C-D-E-G"},
        {"a plain click", 3, 0, {}, u"D", u"-F+D"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        // Each step is judged on its own events, while the selection and the anchor carry on from
        // the step before.
        told.clear();
        if (step.Row >= 0)
            ClickWith(view, shown.Row(step.Row), step.Held);
        else
            ui::SimulateKey(view, step.Key, step.Held);
        EXPECT_EQ(selected(), step.Selected);
        WideString joined;
        for (const WideString& each : told)
            joined += each;
        EXPECT_EQ(joined, step.Told);
    }
    EXPECT_EQ(view.SelCount(), 1);
    view.SetMultiSelect(false);
    told.clear();
    // With multiple selection off, selecting G in code has to clear D, and D is told first.
    view.Items().Item(6)->SetSelected(true); // alone
    EXPECT_EQ(selected(), u"G");
    EXPECT_EQ(told, (std::vector<WideString>{u"-D", u"+G"}));
}

// A divider dragged widens its column, a double click on it sizes the
// column to its texts, a click on a header is OnColumnClick, and a header
// dragged elsewhere moves its column, texts and all.
TEST(UcListView, HeaderDividersResizeAndAutoSizeAndHeadersClickAndMove) {
    // The headers cover 0 to 60, 60 to 120 and 120 to 180, so the dividers lie at multiples of 60
    // until the first one is dragged.
    ShownView shown({u"Lieu", u"Pays", u"Alt."},
                    {u"Saint-Moritz Corviglia", u"Wengen", u"Kitzbühel"});
    TUcListView& view = *shown.View;
    view.Items().Item(0)->SubItems().Add(u"Suisse");
    view.Items().Item(0)->SubItems().Add(u"2486");
    std::vector<int> clicked;
    view.OnColumnClick = [&](TObject*, TUcListColumn* column) {
        clicked.push_back(column->Index());
    };
    // These count what must not happen: header input must not reach OnClick or OnMouseDown, and a
    // reorder is told once.
    int dragged = 0, clicks = 0, downs = 0;
    view.OnColumnDragged = [&](TObject*) { ++dragged; };
    view.OnClick = [&](TObject*) { ++clicks; };
    view.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    const int header = 5;

    // The press is on the edge between the first two columns. The first one grows by the 20 pixels
    // dragged, and the second keeps its width and moves along.
    Drag(view, TPoint{60, header}, TPoint{80, header});
    EXPECT_EQ(view.Columns().Items(0)->Width(), 80);
    EXPECT_EQ(view.Columns().Items(1)->Width(), 60);
    {
        const auto image = ui::GrabImage(view);
        // The divider is the last pixel of its column, at 79 for a width of 80. At 59, where it
        // was before, plain header shows again.
        EXPECT_EQ(image->Canvas().Pixels(79, header + 2), ColorToRGB(clBtnShadow))
            << "the divider where it was dropped";
        EXPECT_EQ(image->Canvas().Pixels(59, header + 2), ColorToRGB(clBtnFace));
    }
    const int whole = view.StringWidth(u"Saint-Moritz Corviglia");
    // If the caption fitted into 80 pixels, the double click would have nothing to widen and would
    // prove little.
    ASSERT_LT(80, whole) << "the caption is cut before";
    // The edge is at 80, so 81 shows that a divider can also be caught from the column on its
    // right.
    ui::SimulateDoubleClick(view, 81, header);
    // The margin around the text is given as a range, since the text width depends on the font.
    EXPECT_GE(view.Columns().Items(0)->Width(), whole + 4);
    EXPECT_LE(view.Columns().Items(0)->Width(), whole + 12);
    EXPECT_EQ(view.Columns().Items(0)->Width(), view.ColumnContentWidth(0, true));
    EXPECT_EQ(view.Selected(), nullptr) << "the header selects no row";
    EXPECT_EQ(clicks + downs, 0) << "the rows hear nothing of the header";

    // The middle of the second column, after the first has taken its new width.
    const int pays = view.Columns().Items(0)->Width() + 30;
    ui::SimulateClick(view, pays, header);
    EXPECT_EQ(clicked, std::vector<int>{1});
    // The release falls in the third column, past its middle, so the same drag does move the
    // column once reordering is switched on.
    Drag(view, TPoint{pays, header}, TPoint{pays + 70, header}); // no reordering: a press
    EXPECT_EQ(view.Columns().Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dragged, 0);

    clicked.clear();
    view.DragReorderColumns = true;
    Drag(view, TPoint{pays, header}, TPoint{pays + 70, header});
    // The order lists column indexes from left to right: column 2 now stands before column 1,
    // while both keep their index.
    EXPECT_EQ(view.Columns().Order(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(dragged, 1);
    EXPECT_TRUE(clicked.empty()) << "a move is no click";
    // The texts moved with their column: "Suisse" now right of "2486".
    const auto spans = view.ColumnSpans();
    // The spans follow the order on the screen, and Column leads back to the index.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].Column, 2);
    EXPECT_EQ(spans[2].Column, 1);
    // Column 1 begins after the first column and the 60 pixels of column 2.
    EXPECT_EQ(spans[2].Left, view.Columns().Items(0)->Width() + 60);
    const auto image = ui::GrabImage(view);
    const int row = view.ItemRect(0).Top;
    // Row 0 has to show its text at the column's new place, or the header would have moved without
    // the rows.
    EXPECT_GT(
        InkIn(*image, TRect{spans[2].Left, row, spans[2].Right, row + view.RowHeight}, clWindow),
        0);
}

// Columns wider than the view: a bar at the foot under the rows scrolls the
// header and the rows together; a view wide enough has none.
TEST(UcListView, AHorizontalBarShowsWhileTheColumnsOverflowAndScrollsThem) {
    // Five columns of 60 pixels make 300 in a view of 200, so at most 100 pixels can be scrolled.
    ShownView shown({u"Un", u"Deux", u"Trois", u"Quatre", u"Cinq"}, {u"ligne"}, 200);
    TUcListView& view = *shown.View;
    // The upper edge of the bar's band.
    const int foot = view.ClientHeight() - ui::kScrollBarSize;
    {
        const auto image = ui::GrabImage(view);
        EXPECT_GT(InkIn(*image, TRect{0, foot, 200, view.ClientHeight()}),
                  200 * ui::kScrollBarSize / 2)
            << "the bar in its band";
    }
    EXPECT_EQ(view.GetItemAt(30, foot + 4), nullptr) << "the bar is no row";
    // One press on the arrow scrolls by 8 pixels, which puts the first column at -8.
    ui::SimulateClick(view, 200 - 4, foot + 8); // the right arrow
    EXPECT_EQ(view.LeftPos(), 8);
    EXPECT_EQ(view.ColumnSpans()[0].Left, -8);
    // The thumb is caught near its left end, just past the left arrow, and pulled beyond the right
    // end. The position has to stop at the last one, 100.
    Drag(view, TPoint{ui::kScrollBarSize + 4, foot + 8}, TPoint{200, foot + 8}); // the thumb
    EXPECT_EQ(view.LeftPos(), 300 - 200);
    EXPECT_EQ(view.ColumnSpans().back().Right, 200) << "the last column ends at the edge";
    EXPECT_EQ(view.Selected(), nullptr);
    {
        // "Cinq" shows at the right, "Un" is gone at the left.
        const auto image = ui::GrabImage(view);
        // The last column starts at 240 and shows at 140 after scrolling by 100. The header is
        // measured against clBtnFace, its own background.
        EXPECT_GT(InkIn(*image, TRect{140, 0, 200, view.RowHeight}, clBtnFace), 0);
    }
    // At 320 pixels the columns fit again, so the old offset of 100 has to be given up along with
    // the bar.
    view.SetBounds(0, 0, 320, 200);
    EXPECT_EQ(view.LeftPos(), 0);
    EXPECT_EQ(InkIn(*ui::GrabImage(view), TRect{0, foot, 320, view.ClientHeight()}), 0);
}

// An item dragged onto another: the one under the mouse is the drop target,
// drawn selected, while OnDragOver accepts; the release there drops it, and
// Esc cancels a drag.
TEST(UcListView, AnItemDraggedOntoAnotherShowsItAsDropTargetAndDropsThere) {
    ShownView shown({u"Station"}, {u"Adelboden", u"Bormio", u"Chamonix"});
    TUcListView& view = *shown.View;
    // In automatic mode the view begins the drag itself once a press is followed by enough
    // movement; no handler has to start it.
    view.DragMode = TDragMode::dmAutomatic;
    std::vector<WideString> told;
    // The press selects the dragged row, so comparing with Selected refuses a drop of the row onto
    // itself.
    view.OnDragOver = [&](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
        accept = source == &view && view.GetItemAt(x, y) != view.Selected();
    };
    // The drop target is still set while this runs; it is cleared by the time the drag has ended.
    view.OnDragDrop = [&](TObject*, TObject*, int, int) {
        told.push_back(view.Selected()->Caption() + u" → " + view.DropTarget()->Caption());
    };
    // A cancelled drag ends with a null target, which is how the two endings are told apart.
    view.OnEndDrag = [&](TObject*, TObject* target, int, int) {
        told.push_back(target ? u"end" : u"cancelled");
    };
    const TShiftState held{.Left = true};
    const TPoint from = shown.Row(0), onto = shown.Row(2);
    // The point lies near the right end of the column and at the top of the row, clear of the
    // caption. Each call grabs a new image, so it shows the state at that moment.
    const auto background = [&](int index) {
        return ui::GrabImage(view)->Canvas().Pixels(55, view.ItemRect(index).Top + 1);
    };
    // The two pixels of the first move are below the distance that starts a drag, so a slightly
    // shaky click still selects. The next move goes two rows down and starts it.
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, from.X, from.Y);
    ui::SimulateMouseMove(view, from.X + 2, from.Y + 2, held); // not yet a drag
    EXPECT_FALSE(view.Dragging());
    ui::SimulateMouseMove(view, onto.X, onto.Y, held);
    EXPECT_EQ(view.DropTarget(), view.Items().Item(2));
    EXPECT_EQ(background(2), ColorToRGB(clHighlight)) << "the target drawn selected";
    EXPECT_EQ(background(0), ColorToRGB(clWindow)) << "the selection gives way";
    ui::SimulateMouseMove(view, from.X, from.Y + 1, held); // refused over itself
    EXPECT_EQ(view.DropTarget(), nullptr);
    ui::SimulateMouseMove(view, onto.X, onto.Y, held);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, onto.X, onto.Y);
    // The drop is told before the end of the drag.
    EXPECT_EQ(told, (std::vector<WideString>{u"Adelboden → Chamonix", u"end"}));
    EXPECT_EQ(view.DropTarget(), nullptr);
    EXPECT_EQ(background(0), ColorToRGB(clHighlight)) << "the selection again";

    told.clear();
    const TPoint middle = shown.Row(1);
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, middle.X, middle.Y);
    ui::SimulateMouseMove(view, onto.X, onto.Y, held);
    EXPECT_EQ(view.DropTarget(), view.Items().Item(2));
    // Esc ends the drag while the button is still down, so the release that follows over a row
    // must not drop anything.
    ui::SimulateKey(view, VK_ESCAPE);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, onto.X, onto.Y);
    EXPECT_EQ(told, std::vector<WideString>{u"cancelled"});
    EXPECT_EQ(view.DropTarget(), nullptr);
}

// A text cut at its column's edge shows whole in a tip over it while the
// mouse is on it; a text that fits shows none.
TEST(UcListView, ACutTextShowsWholeInATipOverIt) {
    ShownView shown({u"Station", u"Piste"}, {u"Garmisch-Partenkirchen", u"Wengen"});
    TUcListView& view = *shown.View;
    view.Items().Item(0)->SubItems().Add(u"Kandahar");
    TUcButton other(&shown.Form);
    other.SetParent(&shown.Form);
    other.SetBounds(0, 220, 60, 25);
    // The mouse starts outside the view, so the next move is one that enters it.
    ui::SimulateMouseMove(other, 5, 5);
    const TPoint cut = shown.Row(0);
    ui::SimulateMouseMove(view, cut.X, cut.Y);
    // Asked for anew after each move, as the view answers null once no tip shows.
    THintWindow* tip = view.InfoTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Caption(), u"Garmisch-Partenkirchen");
    // The text begins 2 pixels inside the column, and the tip is placed over it so that the whole
    // text covers the cut one.
    EXPECT_EQ(tip->Left(), view.ClientToScreen(TPoint{2, 0}).X) << "over the text";
    EXPECT_GT(tip->Width(), view.StringWidth(u"Garmisch-Partenkirchen"));
    {
        const auto image = ui::GrabImage(*tip);
        int ink = 0;
        // Looks for the text colour in the last pixels before the right border; a tip that cut the
        // caption again would have none there.
        for (int x = tip->Width() - 20; x < tip->Width() - 3; ++x)
            for (int y = 0; y < tip->Height(); ++y)
                if (image->Canvas().Pixels(x, y) == ColorToRGB(clInfoText)) ++ink;
        EXPECT_GT(ink, 5) << "the end of the text shows in the tip";
    }
    // The second column covers 60 to 120, so 90 is its middle. The mouse stays in the same row,
    // which shows that the tip belongs to one cell and not to the row.
    ui::SimulateMouseMove(view, 90, cut.Y); // "Kandahar" fits its column
    EXPECT_EQ(view.InfoTipWindow(), nullptr);
    ui::SimulateMouseMove(view, cut.X, shown.Row(1).Y); // "Wengen" fits
    EXPECT_EQ(view.InfoTipWindow(), nullptr);
    ui::SimulateMouseMove(view, cut.X, cut.Y);
    ASSERT_NE(view.InfoTipWindow(), nullptr);
    ui::SimulateMouseMove(other, 5, 5);
    EXPECT_EQ(view.InfoTipWindow(), nullptr) << "gone when the mouse leaves";
}

// Images before the captions: the state image (or the check box in its
// place), then the small image; the caption moves past them.
TEST(UcListView, StateAndSmallImagesAreDrawnBeforeTheCaption) {
    ShownView shown({u"Station"}, {u"Verbier", u"Nendaz"});
    TUcListView& view = *shown.View;
    // Two images and the caption need more than the 60 pixels the column starts with.
    view.Columns().Items(0)->SetWidth(150);
    TImageList small, states;
    // The small list gets a red and a blue image, the state list two green ones, so a colour tells
    // which list a pixel came from.
    for (TImageList* list : {&small, &states})
        for (const TColor color : {clRed, clBlue}) {
            TBitmap image;
            image.SetSize(16, 16);
            image.Canvas().Brush().SetColor(list == &small ? color : clGreen);
            image.Canvas().FillRect(TRect{0, 0, 16, 16});
            list->Add(&image, nullptr);
        }
    view.SmallImages = &small;
    view.StateImages = &states;
    // Row 0 gets the blue image and a state, row 1 the red image and no state.
    view.Items().Item(0)->ImageIndex = 1;
    view.Items().Item(0)->StateIndex = 0;
    view.Items().Item(1)->ImageIndex = 0;
    view.Items().Item(0)->SetCaption(u"Verbier"); // repaints
    const int middle = view.ItemRect(0).Top + view.RowHeight / 2;
    const int next = view.ItemRect(1).Top + view.RowHeight / 2;
    {
        const auto image = ui::GrabImage(view);
        // Images are 16 pixels wide after a margin of 2: the state covers 2 to 18 and the small
        // image 18 to 34, and each is checked at its middle.
        EXPECT_EQ(image->Canvas().Pixels(2 + 8, middle), ColorToRGB(clGreen)) << "state";
        EXPECT_EQ(image->Canvas().Pixels(2 + 16 + 8, middle), ColorToRGB(clBlue)) << "image";
        // A row without a state leaves the place blank, and its small image stays in line with
        // those of the other rows.
        EXPECT_EQ(image->Canvas().Pixels(2 + 8, next), ColorToRGB(clWindow)) << "no state";
        EXPECT_EQ(image->Canvas().Pixels(2 + 16 + 8, next), ColorToRGB(clRed));
    }
    // The wider caption plus 8 pixels of margin, two images of 16 and 2 more. The state's place
    // counts for both rows although one of them has no state.
    EXPECT_EQ(view.ColumnContentWidth(0, false),
              std::max(view.StringWidth(u"Verbier"), view.StringWidth(u"Nendaz")) + 8 + 16 + 16 +
                  2);
    view.SetCheckboxes(true); // the box takes the state image's place
    const auto image = ui::GrabImage(view);
    EXPECT_NE(image->Canvas().Pixels(2 + 8, middle), ColorToRGB(clGreen));
    EXPECT_EQ(image->Canvas().Pixels(2 + 16 + 8, middle), ColorToRGB(clBlue));
}

// The styles other than report lay the items in cells: icons over their
// captions line after line, small icons before them line after line, a
// list down the columns; the keys move from cell to cell, and the view
// scrolls to show the focus.
TEST(UcListView, IconSmallIconAndListStylesLayTheItemsInCellsTheKeysWalk) {
    ShownView shown({u"Station"}, {}, 300);
    TUcListView& view = *shown.View;
    // The captions run from "Piste A" to "Piste L".
    for (int i = 1; i <= 12; ++i)
        view.AddItem(u"Piste " + WideString(1, static_cast<char16_t>(u'A' + i - 1)), nullptr);
    TImageList large, small;
    large.SetWidth(32);
    large.SetHeight(32);
    // Large icons are red and small ones blue, so a pixel shows which list the current style draws
    // from.
    for (TImageList* list : {&large, &small}) {
        TBitmap image;
        image.SetSize(list->Width(), list->Height());
        image.Canvas().Brush().SetColor(list == &large ? clRed : clBlue);
        image.Canvas().FillRect(TRect{0, 0, list->Width(), list->Height()});
        list->Add(&image, nullptr);
    }
    view.LargeImages = &large;
    view.SmallImages = &small;
    for (int i = 0; i < 12; ++i)
        view.Items().Item(i)->ImageIndex = 0;
    const auto pixel = [&](int x, int y) { return ui::GrabImage(view)->Canvas().Pixels(x, y); };
    // Presses the keys one after another and notes the focus after each, so a whole walk is
    // compared at once.
    const auto keys = [&](std::initializer_list<uint16_t> pressed) {
        std::vector<int> focused;
        for (const uint16_t key : pressed) {
            ui::SimulateKey(view, key);
            focused.push_back(view.ItemFocused()->Index());
        }
        return focused;
    };

    view.SetViewStyle(TViewStyle::vsIcon); // cells of 76 x 55: three a line, three lines
    // Row 4 is the second cell of the second line, which gives 76 and 55 as its left and top.
    const TRect fifth = view.ItemRect(4);
    EXPECT_EQ(fifth, (TRect{76, 55, 152, 110}));
    // The image is centred in the cell, at half of 76, and begins 2 pixels below its top.
    EXPECT_EQ(pixel(76 + 38, 55 + 2 + 16), ColorToRGB(clRed)) << "the large image";
    EXPECT_GT(InkIn(*ui::GrabImage(view), TRect{78, 55 + 32 + 4, 150, 110}), 10)
        << "the caption under it";
    EXPECT_EQ(view.GetItemAt(38, 5), view.Items().Item(0)) << "no header";
    ui::SimulateClick(view, 76 + 38, 55 + 40);
    ASSERT_EQ(view.Selected(), view.Items().Item(4));
    // From cell 4, Right gives 5 and Down adds a line of three: 8, then 11. The third Down has no
    // line below and stays, and Left goes to 10.
    EXPECT_EQ(keys({VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT}),
              (std::vector<int>{5, 8, 11, 11, 10}));
    // Twelve cells make four lines and three of them fit, so the second line, beginning with row
    // 3, is now on top.
    EXPECT_EQ(view.TopIndex(), 3) << "the last line shows";
    ui::SimulateWheel(view, 120, 100, 100);
    EXPECT_EQ(view.TopIndex(), 0);

    view.SetViewStyle(TViewStyle::vsSmallIcon);
    // The cell width is read from the view, since it depends on the captions and the font.
    const int width = view.ItemRect(0).Width();
    EXPECT_EQ(view.ItemRect(1), (TRect{width, 0, 2 * width, view.RowHeight}));
    EXPECT_EQ(pixel(width + 2 + 8, 8), ColorToRGB(clBlue)) << "the small image";

    view.SetViewStyle(TViewStyle::vsList); // eleven a column
    // 200 pixels hold eleven rows of 17, so row 11 begins the second column.
    const int rows = view.ClientHeight() / view.RowHeight;
    ASSERT_EQ(rows, 11);
    EXPECT_EQ(view.ItemRect(11), (TRect{width, 0, 2 * width, view.RowHeight}));
    ui::SimulateClick(view, 10, 5);
    // Right and Left move by a whole column, from 0 to 11 and back, and Down and Up by one row.
    EXPECT_EQ(keys({VK_RIGHT, VK_LEFT, VK_DOWN, VK_UP}), (std::vector<int>{11, 0, 1, 0}));
    // Narrower: the second column out of sight, a bar at the foot, ten a column.
    view.SetBounds(0, 0, width + 20, 200);
    EXPECT_EQ(view.LeftPos(), 0);
    // The bar at the foot takes space from the rows and leaves ten a column, so Right from 0 now
    // reaches 10.
    EXPECT_EQ(keys({VK_RIGHT}), std::vector<int>{10});
    // Two columns less the view's width: just far enough for the second column to end at the right
    // edge.
    EXPECT_EQ(view.LeftPos(), 2 * width - (width + 20)) << "scrolled to show the focus";
    // The scrolled distance, width - 20, is added to the point, which gives 2 * width - 5: still
    // in the second column, in its first row.
    EXPECT_EQ(view.GetItemAt(width + 15, 5), view.Items().Item(10)) << "the cell under the mouse";
    EXPECT_GT(InkIn(*ui::GrabImage(view), TRect{0, 200 - ui::kScrollBarSize, width + 20, 200}),
              width)
        << "the bar";
}

} // namespace
