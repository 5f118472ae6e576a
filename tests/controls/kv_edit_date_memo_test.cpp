// The date edit's layout by the locale and its value, and the memo's
// defaults.
#include "controls/kv_edit_date.h"

#include <gtest/gtest.h>

#include "controls/kv_memo.h"
#include "foundation/day_numbers.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"

namespace {

TFormatSettings WithDates(const WideString& format, char16_t separator) {
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

TEST(KVEditDate, LayoutFollowsTheLocalesShortDate) {
    const int32_t march2 = EncodeDayNumber(2010, 3, 2);
    const struct {
        const char16_t* Format;
        char16_t Separator;
        std::array<int, 3> Order;
        const char16_t* Shown;
    } cases[] = {
        {u"dd/MM/yyyy", u'/', {1, 2, 3}, u"02/03/2010"},
        {u"yyyy-MM-dd", u'-', {3, 2, 1}, u"2010-03-02"},
        {u"MM.dd.yyyy", u'.', {2, 1, 3}, u"03.02.2010"},
        {u"dd.yyyy.MM", u'.', {1, 3, 2}, u"02.2010.03"},
    };
    for (const auto& c : cases) {
        rtl::TScopedFormatSettings locale(WithDates(c.Format, c.Separator));
        TKVEditDate edit(nullptr);
        EXPECT_EQ(edit.Order(), c.Order);
        EXPECT_EQ(edit.MaxLength(), 10);
        edit.SetValue(march2);
        EXPECT_EQ(edit.Text(), c.Shown);
        EXPECT_EQ(edit.GetValue(), march2);
    }
}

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
        bool valid = false;
        edit.DoGetValue(valid);
        EXPECT_EQ(valid, c.Valid) << rtl::Utf16ToUtf8(c.Text);
        EXPECT_EQ(edit.Font().Color(), c.Valid ? clWindowText : static_cast<TColor>(255));
        edit.DoExit();
        EXPECT_EQ(edit.Text(), c.AfterExit);
        EXPECT_EQ(edit.Font().Color(), clWindowText);
    }
    TKVEditDate edit(nullptr);
    edit.SetValue(2);
    edit.Increment(-5);
    EXPECT_EQ(edit.Text(), u"");
    edit.SetValue(2);
    edit.Increment(INT32_MAX);
    EXPECT_EQ(edit.GetValue(), 0); // past year 9999: no date
}

TEST(KVMemo, LibraryLookAndLines) {
    TKVMemo memo(nullptr);
    EXPECT_EQ(memo.MaxLine, 2);
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssNone);
    EXPECT_EQ(memo.Font().Name(), u"Microsoft Sans Serif");
    EXPECT_EQ(memo.Color(), clWindow);
    memo.SetEnabled(false);
    EXPECT_EQ(memo.Color(), clBtnFace);
    memo.SetText(u"a\r\nb");
    EXPECT_EQ(memo.LineCount(), 2);
}

} // namespace
