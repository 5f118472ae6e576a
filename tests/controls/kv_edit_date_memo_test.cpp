// The date edit's layout by the locale and its value, and the memo's
// defaults.
#include "controls/kv_edit_date.h"

#include <gtest/gtest.h>

#include "controls/kv_memo.h"
#include "foundation/day_numbers.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// Starts from the current settings, so only the date format and its separator differ from what was
// in force.
TFormatSettings WithDates(const WideString& format, char16_t separator) {
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

TEST(KVEditDate, LayoutFollowsTheLocalesShortDate) {
    // Day 2 and month 3 differ, so a layout that swapped them would show up as 03/02 instead of
    // 02/03.
    const int32_t march2 = EncodeDayNumber(2010, 3, 2);
    const struct {
        const char16_t* Format;
        char16_t Separator;
        // Day, month and year are numbered 1 to 3: dd.yyyy.MM gives {1, 3, 2}.
        std::array<int, 3> Order;
        const char16_t* Shown;
    } cases[] = {
        {u"dd/MM/yyyy", u'/', {1, 2, 3}, u"02/03/2010"},
        {u"yyyy-MM-dd", u'-', {3, 2, 1}, u"2010-03-02"},
        {u"MM.dd.yyyy", u'.', {2, 1, 3}, u"03.02.2010"},
        {u"dd.yyyy.MM", u'.', {1, 3, 2}, u"02.2010.03"},
    };
    for (const auto& c : cases) {
        // The locale has to be in place before the edit is built, because the layout is checked
        // straight after construction.
        rtl::TScopedFormatSettings locale(WithDates(c.Format, c.Separator));
        TKVEditDate edit(nullptr);
        EXPECT_EQ(edit.Order(), c.Order);
        EXPECT_EQ(edit.MaxLength(), 10);
        EXPECT_FALSE(edit.AutoSelect) << "typed digits overwrite from the caret";
        edit.SetValue(march2);
        EXPECT_EQ(edit.Text(), c.Shown);
        EXPECT_EQ(edit.GetValue(), march2);
    }
}

// Validity and what is left on leaving are separate answers. An empty text is valid and stays;
// 31/02/2010 has the full length but names no day, so it turns red and is emptied; 1/1/2010 has
// eight characters, counts as valid and is emptied all the same.
TEST(KVEditDate, InvalidDatesAreRedAndEmptiedOnLeaving) {
    rtl::TScopedFormatSettings locale(WithDates(u"dd/MM/yyyy", u'/'));
    const struct {
        const char16_t* Text;
        bool Valid;
        const char16_t* AfterExit;
    } cases[] = {
        {u"", true, u""},
        {u"02/03/2010", true, u"02/03/2010"},
        {u"31/02/2010", false, u""},
        {u"01/01/1899", false, u""},
        {u"01/01/19x0", false, u""},
        {u"1/1/2010", true, u""}, // not ten characters: no date, not red
    };
    for (const auto& c : cases) {
        TKVEditDate edit(nullptr);
        edit.SetText(c.Text);
        // Starts false, so a true can only come from the call.
        bool valid = false;
        edit.DoGetValue(valid);
        EXPECT_EQ(valid, c.Valid) << rtl::Utf16ToUtf8(c.Text);
        // TColor keeps red in its lowest byte, so 255 is pure red.
        EXPECT_EQ(edit.Font().Color(), c.Valid ? clWindowText : static_cast<TColor>(255));
        // Called directly, since this edit has no form and so no focus to lose. The colour returns
        // to normal in each row, also where the text was red before.
        edit.DoExit();
        EXPECT_EQ(edit.Text(), c.AfterExit);
        EXPECT_EQ(edit.Font().Color(), clWindowText);
    }
    TKVEditDate edit(nullptr);
    edit.SetValue(2);
    // 2 - 5 falls below the first day, and the edit goes empty instead of showing a negative day.
    edit.Increment(-5);
    EXPECT_EQ(edit.Text(), u"");
    edit.SetValue(2);
    // 2 + 2147483647 no longer fits 32 bits; the result must still be no date, not a wrapped one.
    edit.Increment(INT32_MAX);
    EXPECT_EQ(edit.GetValue(), 0); // past year 9999: no date
}

// A date edit on a form, as a person reaches it.
struct DateOnAForm {
    DateOnAForm() {
        Form.SetBounds(0, 0, 200, 100);
        Edit.SetParent(&Form);
        Form.Show();
        // Leaves the edit without focus, so that the tests decide when it is entered.
        Form.SetActiveControl(nullptr);
    }
    // Members are built in this order and destroyed in reverse: the locale is set before the edit
    // exists and outlasts it, and the edit goes before the form that is its parent.
    rtl::TScopedFormatSettings Locale{WithDates(u"dd/MM/yyyy", u'/')};
    TForm Form{nullptr};
    TKVEditDate Edit{nullptr};
};

TEST(KVEditDate, DigitsOverwriteAndTheCaretSkipsSeparators) {
    DateOnAForm f;
    ui::SimulateEnter(f.Edit);
    EXPECT_EQ(f.Edit.Text(), u"00/00/0000") << "the zero template of an edit without a date";
    EXPECT_EQ(f.Edit.SelStart(), 0);
    // The caret runs 0, 1, 3, 4, 6 and then to the end: 02 and 03 fill the first two fields, x is
    // dropped without moving it, and 2010 fills the year.
    ui::SimulateText(f.Edit, u"0203x2010");
    EXPECT_EQ(f.Edit.Text(), u"02/03/2010");
    EXPECT_EQ(f.Edit.SelStart(), 10);
    EXPECT_EQ(f.Edit.GetValue(), EncodeDayNumber(2010, 3, 2));
    ui::SimulateText(f.Edit, u"9"); // at the end nothing is left to overwrite
    EXPECT_EQ(f.Edit.Text(), u"02/03/2010");
    // Backspace writes a 0 over the digit and steps left, so the length stays ten. The second
    // press therefore reaches the 1 of 2010.
    ui::SimulateKey(f.Edit, VK_BACK); // the last digit, a 0 already
    EXPECT_EQ(f.Edit.Text(), u"02/03/2010");
    ui::SimulateKey(f.Edit, VK_BACK); // the one before it
    EXPECT_EQ(f.Edit.Text(), u"02/03/2000");
    // The separators sit at 2 and 5, and an arrow never stops on them: right from 1 goes to 3,
    // left from 3 to 1. At 0 and 10 the caret stays put.
    const struct {
        uint16_t Key;
        int From, To;
    } moves[] = {{VK_RIGHT, 0, 1},  {VK_RIGHT, 1, 3},   {VK_RIGHT, 4, 6},
                 {VK_RIGHT, 9, 10}, {VK_RIGHT, 10, 10}, {VK_LEFT, 3, 1},
                 {VK_LEFT, 4, 3},   {VK_LEFT, 0, 0},    {VK_DELETE, 4, 4}};
    for (const auto& m : moves) {
        f.Edit.SetSelStart(m.From);
        ui::SimulateKey(f.Edit, m.Key);
        EXPECT_EQ(f.Edit.SelStart(), m.To) << m.Key << " from " << m.From;
    }
    EXPECT_EQ(f.Edit.Text(), u"02/03/2000") << "Delete deletes nothing";
    f.Edit.SetSelStart(2); // in front of a separator: the next digit's place
    ui::SimulateText(f.Edit, u"1");
    EXPECT_EQ(f.Edit.Text(), u"02/13/2000");
    // The colour follows the keystroke itself; the text is emptied only on leaving.
    EXPECT_EQ(f.Edit.Font().Color(), static_cast<TColor>(255)) << "no 13th month";
    ui::SimulateExit(f.Edit);
    EXPECT_EQ(f.Edit.Text(), u"");
}

// Keys count against the text's own length: a shorter text set in code is
// never written past its end.
TEST(KVEditDate, KeysStayInsideAShortText) {
    DateOnAForm f;
    f.Edit.SetValue(EncodeDayNumber(2010, 3, 2));
    ui::SimulateEnter(f.Edit);
    f.Edit.SetText(u"1/2");
    // In front of the first digit, in front of the last one, and at the very end of the three
    // characters.
    for (int caret : {0, 2, 3}) {
        f.Edit.SetSelStart(caret);
        ui::SimulateText(f.Edit, u"78");
        ui::SimulateKey(f.Edit, VK_RIGHT);
        ui::SimulateKey(f.Edit, VK_BACK);
        EXPECT_EQ(f.Edit.Text().size(), 3u) << caret;
        EXPECT_LE(f.Edit.SelStart(), 3) << caret;
    }
    // With no characters there is nothing to overwrite, and the keys do not bring the zero
    // template back.
    f.Edit.SetText(u"");
    ui::SimulateText(f.Edit, u"5");
    ui::SimulateKey(f.Edit, VK_BACK);
    ui::SimulateKey(f.Edit, VK_RIGHT);
    EXPECT_EQ(f.Edit.Text(), u"");
    EXPECT_EQ(f.Edit.SelStart(), 0);
}

TEST(KVMemo, LibraryLookAndLines) {
    TKVMemo memo(nullptr);
    EXPECT_EQ(memo.MaxLine, 2);
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssNone);
    EXPECT_EQ(memo.Font().Name(), u"Microsoft Sans Serif");
    EXPECT_EQ(memo.Color(), clWindow);
    EXPECT_EQ(memo.Font().Color(), clWindowText);
    // Red is set first, so the next check proves that switching the enabled state resets the font
    // colour as well as the background.
    memo.Font().SetColor(clRed);
    memo.SetEnabled(false);
    EXPECT_EQ(memo.Color(), clBtnFace);
    EXPECT_EQ(memo.Font().Color(), clWindowText);
    memo.Font().SetColor(clRed);
    memo.SetEnabled(true);
    EXPECT_EQ(memo.Color(), clWindow);
    EXPECT_EQ(memo.Font().Color(), clWindowText);
    memo.SetText(u"a\r\nb");
    EXPECT_EQ(memo.LineCount(), 2);
}

} // namespace
