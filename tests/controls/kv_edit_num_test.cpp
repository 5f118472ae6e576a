/*
 * Checks how a number edit turns text into a whole number and back. The value counts units of the
 * last decimal place, so with two decimals 1234 is shown as 12,34. GetCurrentValue reads the text
 * as it stands, GetValue then brings it into Minimum..Maximum, and SetValue clamps before it
 * writes the text. The decimal separator comes from the format settings, which the tests replace
 * for a scope before they build the edit. Tests of values use an edit without a parent, while
 * those of typing and leaving need the shown form of the fixture.
 */
#include "controls/kv_edit_num.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/show_message.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/comma_locale.h"

namespace {

// A number edit on a shown form, counting its change events.
struct EditNumFixture {
    EditNumFixture() {
        Form.SetBounds(0, 0, 200, 100);
        Edit.SetParent(&Form);
        Form.Show();
        // Attached last, so that setting up the form adds nothing to the count.
        Edit.OnChange = [this](TObject*) { ++Changes; };
    }
    TForm Form{nullptr};
    TKVEditNum Edit{nullptr};
    int Changes = 0;
};

// Built from default settings, not the current ones, so the separator is the one thing a test
// varies.
TFormatSettings WithSeparator(char16_t separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

TEST(KVEditNum, Defaults) {
    TKVEditNum edit(nullptr);
    EXPECT_EQ(edit.Minimum(), 0);
    EXPECT_EQ(edit.Maximum(), 99999);
    EXPECT_EQ(edit.Decimal(), 0);
    EXPECT_TRUE(edit.DisplayZero());
    // The five digits of 99999.
    EXPECT_EQ(edit.MaxLength(), 5);
    EXPECT_EQ(edit.Text(), u"0");
    EXPECT_EQ(edit.Width(), 60);
    EXPECT_EQ(edit.Color(), clWindow);
    EXPECT_EQ(edit.Font().Name(), u"Microsoft Sans Serif");
}

TEST(KVEditNum, ReadsTextAsTypedAndClamped) {
    const rtl::TScopedFormatSettings point(WithSeparator(u'.'));
    struct Case {
        int decimal;
        const char16_t* text;
        // Expected in units of the last decimal. Surplus decimals are rounded, a half to the even
        // neighbour: 12.345 gives 1234 and 12.346 gives 1235. Text that is not a plain number
        // reads as 0, 12a and 1e3 included. Too large a number reads as 0 without decimals, but
        // 99999999 with three decimals stops at the highest int.
        int current;
    };
    for (const Case& c :
         {Case{0, u"42", 42}, Case{0, u"-7", -7}, Case{0, u"", 0}, Case{0, u"12a", 0},
          Case{0, u"99999999999", 0}, Case{2, u"12.345", 1234}, Case{2, u"12.346", 1235},
          Case{1, u"0.25", 2}, Case{1, u"-0.25", -2}, Case{1, u"0.26", 3}, Case{2, u"abc", 0},
          Case{2, u"1e3", 0}, Case{3, u"99999999", 2147483647}}) {
        TKVEditNum edit(nullptr);
        // Opens the range to all ints, so that no bound shapes the result. The lowest int is
        // written as a difference because 2147483648 itself does not fit an int.
        edit.SetMinimum(-2147483647 - 1);
        edit.SetMaximum(2147483647);
        edit.SetDecimal(c.decimal);
        edit.SetText(c.text);
        EXPECT_EQ(edit.GetCurrentValue(), c.current) << rtl::Utf16ToUtf8(c.text);
    }
    TKVEditNum edit(nullptr);
    edit.SetMinimum(1);
    edit.SetMaximum(120);
    // The empty text reads as 0 and is then raised to the minimum of 1, just like -5.
    for (const auto& [text, value] : {std::pair{u"150", 120}, {u"", 1}, {u"-5", 1}, {u"50", 50}}) {
        edit.SetText(text);
        EXPECT_EQ(edit.GetValue(), value) << rtl::Utf16ToUtf8(text);
    }
}

TEST(KVEditNum, ShowsValuesWithTheLocaleSeparator) {
    const rtl::TScopedFormatSettings comma(WithSeparator(u','));
    struct Case {
        int minimum, decimal, value;
        // When false, a 0 leaves the field blank. The clamp comes first: with a minimum of 7 the 0
        // becomes 7 and is shown.
        bool displayZero;
        const char16_t* shown;
        int read; // GetValue afterwards
    };
    // Small values are padded to a digit before the separator, and the sign survives a whole part
    // of 0: -5 with two decimals is -0,05. Values out of range are shown clamped, 200000 as 99999.
    for (const Case& c : {Case{0, 2, 1234, true, u"12,34", 1234}, Case{0, 2, 5, true, u"0,05", 5},
                          Case{-100, 2, -5, true, u"-0,05", -5}, Case{0, 0, 123, true, u"123", 123},
                          Case{0, 0, 0, false, u"", 0}, Case{0, 1, 0, true, u"0,0", 0},
                          Case{0, 0, 200000, true, u"99999", 99999}, Case{0, 0, -3, true, u"0", 0},
                          Case{7, 0, 0, false, u"7", 7}}) {
        TKVEditNum edit(nullptr);
        edit.SetMinimum(c.minimum);
        edit.SetDecimal(c.decimal);
        edit.SetDisplayZero(c.displayZero);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.Text(), std::u16string(c.shown)) << c.value;
        EXPECT_EQ(edit.GetValue(), c.read) << c.value;
    }
    // An empty field reads as 0 raised to Minimum.
    TKVEditNum edit(nullptr);
    edit.SetMinimum(3);
    edit.SetText(u"");
    EXPECT_EQ(edit.GetValue(), 3);
}

// The C library's locale (a German or French desktop's writes a decimal
// comma) changes neither what the edit shows nor what it reads: only the
// format settings' separator does.
TEST(KVEditNum, TheProcessLocaleChangesNothing) {
    Application->Initialize(); // Qt's start sets the environment's locale: before, not after
    testsupport::CommaLocale comma;
    // Without a comma locale on the machine the test would prove nothing, so it is skipped.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    for (const auto& [separator, shown, typed] :
         {std::tuple{u',', u"12,34", u"0,5"}, std::tuple{u'.', u"12.34", u"0.5"}}) {
        const rtl::TScopedFormatSettings settings(WithSeparator(separator));
        TKVEditNum edit(nullptr);
        edit.SetDecimal(2);
        edit.SetValue(1234);
        EXPECT_EQ(edit.Text(), std::u16string(shown));
        EXPECT_EQ(edit.GetValue(), 1234) << rtl::Utf16ToUtf8(shown);
        // One decimal typed where two are kept: 0,5 is 50 hundredths.
        edit.SetText(typed);
        EXPECT_EQ(edit.GetValue(), 50) << rtl::Utf16ToUtf8(typed);
    }
}

TEST(KVEditNum, MaxLengthHoldsTheLongerBoundAsShown) {
    const rtl::TScopedFormatSettings comma(WithSeparator(u','));
    struct Case {
        int minimum, maximum, decimal, maxLength;
    };
    // The length covers sign, digits and separator. -99999 takes 6, with one decimal it is -9999,9
    // and takes 7; a maximum of 5 with two decimals needs 4, for 0,05.
    for (const Case& c : {Case{-99999, 99999, 0, 6}, Case{-99999, 99999, 1, 7},
                          Case{0, 99999, 2, 6}, Case{0, 5, 2, 4}, Case{0, 10, 0, 2}}) {
        TKVEditNum edit(nullptr);
        edit.SetMinimum(c.minimum);
        edit.SetMaximum(c.maximum);
        edit.SetDecimal(c.decimal);
        EXPECT_EQ(edit.MaxLength(), c.maxLength) << c.minimum << ".." << c.maximum;
    }
    // Every value in range fits: 0,05 is not cut to 0,.
    TKVEditNum edit(nullptr);
    edit.SetMaximum(5);
    edit.SetDecimal(2);
    edit.SetValue(5);
    EXPECT_EQ(edit.Text(), u"0,05");
    EXPECT_EQ(edit.GetValue(), 5);
}

TEST(KVEditNum, KeysFormOnlyNumbers) {
    const rtl::TScopedFormatSettings comma(WithSeparator(u','));
    struct Case {
        int minimum, decimal;
        const char16_t* typed;
        const char16_t* text;
    };
    // A minus is taken only if the minimum is below 0, and a separator only if there are decimals,
    // so -12a.,3 leaves 123. A typed point becomes the locale's comma.
    for (const Case& c : {Case{0, 0, u"-12a.,3", u"123"}, Case{-10, 0, u"-5", u"-5"},
                          Case{0, 2, u"1.5", u"1,5"}, Case{0, 2, u"1,5x", u"1,5"}}) {
        EditNumFixture f;
        f.Edit.SetMinimum(c.minimum);
        f.Edit.SetDecimal(c.decimal);
        // A new edit shows 0; once cleared, the field holds just what the keys put in.
        f.Edit.SetText(u"");
        ui::SimulateText(f.Edit, c.typed);
        EXPECT_EQ(f.Edit.Text(), std::u16string(c.text)) << rtl::Utf16ToUtf8(c.typed);
    }
    EditNumFixture f;
    f.Edit.SetText(u"12");
    f.Edit.SetSelStart(2);
    // Here Backspace removes the digit and shortens the text.
    ui::SimulateKey(f.Edit, VK_BACK);
    EXPECT_EQ(f.Edit.Text(), u"1");
}

TEST(KVEditNum, OutOfRangeEntryTurnsRedAndIsClampedOnLeaving) {
    EditNumFixture f;
    f.Edit.SetMinimum(10);
    f.Edit.SetMaximum(120);
    f.Edit.SetValue(50);
    int exits = 0;
    f.Edit.OnExit = [&](TObject*) {
        ++exits;
        EXPECT_EQ(f.Edit.Text(), u"120"); // clamped before the handler runs
    };
    f.Edit.SetText(u"");
    // Setting up the value and clearing the text may have fired the event, so counting starts
    // here.
    f.Changes = 0;
    std::vector<TColor> colors;
    // Typed one key at a time, because the colour is judged after each.
    for (char16_t c : std::u16string(u"150")) {
        ui::SimulateText(f.Edit, std::u16string(1, c));
        colors.push_back(f.Edit.Font().Color());
    }
    // 1 is below 10, 15 within, 150 above 120.
    EXPECT_EQ(colors, (std::vector<TColor>{clRed, clWindowText, clRed}));
    EXPECT_EQ(f.Changes, 3);
    // Leaving replaces 150 by 120, which also ends the red, and then calls the exit handler once.
    ui::SimulateExit(f.Edit);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(f.Edit.Text(), u"120");
    EXPECT_EQ(f.Edit.Font().Color(), clWindowText);
}

TEST(KVEditNum, IncrementStepsAndClamps) {
    TKVEditNum edit(nullptr);
    edit.SetMaximum(100);
    edit.SetValue(90);
    edit.Increment(7);
    EXPECT_EQ(edit.GetValue(), 97);
    edit.Increment(10);
    EXPECT_EQ(edit.GetValue(), 100);
    // A step far larger than the range: 100 - 2147483647 still fits an int and is raised to the
    // minimum of 0.
    edit.Increment(-2147483647);
    EXPECT_EQ(edit.GetValue(), 0);
}

TEST(KVEditNum, DisablingGreysTheBackground) {
    TKVEditNum edit(nullptr);
    edit.SetEnabled(false);
    EXPECT_EQ(edit.Color(), clBtnFace);
    edit.SetEnabled(true);
    EXPECT_EQ(edit.Color(), clWindow);
}

TEST(KVEditNum, BindingKeyOfAtMost32Characters) {
    std::vector<WideString> shown;
    // Collects the messages in a list, so the refusal can be compared as text.
    const rtl::TScopedShowMessageHandler capture(
        [&](const WideString& text) { shown.push_back(text); });
    TKVEditNum edit(nullptr);
    edit.SetDBIndex("HEAT_NUMBER");
    edit.SetDBIndex(std::string(32, 'k'));
    EXPECT_EQ(edit.DBIndex(), std::string(32, 'k'));
    // One character too many: the key set before stays, and the single message in the list shows
    // that the two accepted keys raised none.
    edit.SetDBIndex(std::string(33, 'x'));
    EXPECT_EQ(edit.DBIndex(), std::string(32, 'k'));
    EXPECT_EQ(shown, std::vector<WideString>{u"setdbindex : value not permit"});
}

} // namespace
