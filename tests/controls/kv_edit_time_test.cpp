#include "controls/kv_edit_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

struct EditTimeFixture {
    explicit EditTimeFixture(const std::string& format) {
        Form.SetBounds(0, 0, 200, 100);
        Edit.SetParent(&Form);
        Form.Show();
        Form.SetActiveControl(nullptr); // the edit starts without the focus the form gave it
        Edit.SetTimeFormat(format);
    }
    TForm Form{nullptr};
    TKVEditTime Edit{nullptr};
};

TEST(KVEditTime, TimeToString) {
    struct Case {
        int64_t value;
        const char* format;
        bool blank;
        const char* text;
    };
    for (const Case& c : {
             Case{3723456000, "HHMMSSdcm", false, "01h02:03.456"},
             Case{3723456000, "HHMMSSdcm", true, " 1h02:03.456"},
             Case{5123000, "HHMMSSdcm", true, "       5.123"},
             Case{5123000, "HHMMSSdcm", false, "00h00:05.123"},
             Case{0, "HHMMSSdcm", true, "            "}, Case{83000000, "MSS ", false, "1:23. "},
             Case{10000000, "MSS ", true, "  10. "}, Case{600000000, "MSS ", false, "0:00. "},
             Case{-1500000, "+SSdcm", false, "-01.500"}, Case{1500000, "+SSdcm", false, "+01.500"},
             Case{125400000, "SSd", false, "25.4"}, Case{75000000, "+SSdcm", false, "+15.000"},
             Case{1000123, "HHMMSSdcmxxx", false, "00h00:01.000123"},
             Case{1000123, "HHMMSSdcmx", false, "00h00:01.0001"},
             Case{3723000000, "HHMM", false, "01h02"}, // minutes last: no separator
             Case{60000000, "HHMM", true, "    1"},    // the last field always shows
             Case{1500, "0.dcm", false, "0.001"},      // other characters stay
             Case{INT64_MIN, "+SS", false, "-54"},     // no overflow on the sign
         }) {
        EXPECT_EQ(TKVEditTime::TimeToString64(c.value, c.format, c.blank), c.text)
            << c.value << " " << c.format << " " << c.blank;
    }
}

TEST(KVEditTime, StringToTime) {
    struct Case {
        const char* text;
        const char* format;
        int64_t value;
    };
    for (const Case& c : {
             Case{"01h02:03.456", "HHMMSSdcm", 3723456000},
             Case{" 1h02:03.456", "HHMMSSdcm", 3723456000}, Case{"  10. ", "MSS ", 10000000},
             Case{"1:23. ", "MSS ", 83000000}, Case{"-01.500", "+SSdcm", -1500000},
             Case{"+01.500", "+SSdcm", 1500000}, Case{"00h00:01.000123", "HHMMSSdcmxxx", 1000123},
             Case{"00h00:01.0001", "HHMMSSdcmx", 1000100}, Case{"            ", "HHMMSSdcm", 0},
             Case{"", "HHMMSSdcm", 0}, Case{"ab:cd. ", "MSS ", 0},
             Case{"5.123", "HHMMSSdcm", 5123000}, // read from the right end
         }) {
        EXPECT_EQ(TKVEditTime::StringToTime64(c.text, c.format), c.value)
            << c.text << " " << c.format;
    }
}

TEST(KVEditTime, SeparatorsChangeOnlyWithThreeCharacters) {
    TKVEditTime::SetDefaultTimeSeparator("::");
    EXPECT_EQ(TKVEditTime::DefaultTimeSeparator(), "h:.");
    TKVEditTime::SetDefaultTimeSeparator(":',");
    EXPECT_EQ(TKVEditTime::TimeToString64(3723456000, "HHMMSSdcm", false), "01:02'03,456");
    TKVEditTime::SetDefaultTimeSeparator("h:.");
}

TEST(KVEditTime, ValueShowsBlanksWithoutTheKeysAndZerosWithThem) {
    EditTimeFixture f("MSS ");
    EXPECT_EQ(f.Edit.MaxLength(), 6);
    int changes = 0;
    f.Edit.OnChange = [&](TObject*) { ++changes; };
    f.Edit.SetValue(10000);
    EXPECT_EQ(changes, 1); // a value set in code fires the change event
    EXPECT_EQ(f.Edit.Text(), u"  10. ");
    EXPECT_EQ(f.Edit.GetValue(), 10000);
    ui::SimulateEnter(f.Edit);
    EXPECT_EQ(f.Edit.Text(), u"0:10. ");
    EXPECT_EQ(f.Edit.SelStart(), 0);
    ui::SimulateExit(f.Edit);
    EXPECT_EQ(f.Edit.Text(), u"  10. ");
    f.Edit.SetValue(0);
    EXPECT_EQ(f.Edit.Text(), u"      ");
    EXPECT_EQ(f.Edit.GetValue(), 0);
    // A new format keeps the value.
    f.Edit.SetValue(83000);
    f.Edit.SetTimeFormat("HHMMSSdcm");
    EXPECT_EQ(f.Edit.MaxLength(), 12);
    EXPECT_EQ(f.Edit.GetValue64(), 83000000);
}

TEST(KVEditTime, DigitsOverwriteAndTheCaretSkipsSeparators) {
    EditTimeFixture f("HHMMSSdcm");
    ui::SimulateEnter(f.Edit);
    f.Edit.SetValue64(3723456000);
    EXPECT_EQ(f.Edit.Text(), u"01h02:03.456");
    f.Edit.SetSelStart(2); // before the h
    ui::SimulateText(f.Edit, u"7");
    EXPECT_EQ(f.Edit.Text(), u"01h72:03.456");
    EXPECT_EQ(f.Edit.SelStart(), 4);
    ui::SimulateText(f.Edit, u"9a");
    EXPECT_EQ(f.Edit.Text(), u"01h79:03.456");
    EXPECT_EQ(f.Edit.SelStart(), 6); // after the colon
    f.Edit.SetSelStart(11);
    ui::SimulateText(f.Edit, u"8");
    EXPECT_EQ(f.Edit.Text(), u"01h79:03.458");
    EXPECT_EQ(f.Edit.SelStart(), 12);
    ui::SimulateText(f.Edit, u"5"); // at the end nothing is left to overwrite
    EXPECT_EQ(f.Edit.Text(), u"01h79:03.458");
    // Backspace zeroes the digit before the caret, stepping over a separator.
    f.Edit.SetSelStart(9);
    ui::SimulateKey(f.Edit, VK_BACK);
    EXPECT_EQ(f.Edit.Text(), u"01h79:00.458");
    EXPECT_EQ(f.Edit.SelStart(), 7);
}

TEST(KVEditTime, ArrowsSkipSeparatorsAndOtherKeysDoNothing) {
    EditTimeFixture f("HHMMSSdcm");
    ui::SimulateEnter(f.Edit);
    f.Edit.SetValue64(3723456000);
    std::vector<int> right;
    f.Edit.SetSelStart(0);
    for (int i = 0; i < 9; ++i) {
        ui::SimulateKey(f.Edit, VK_RIGHT);
        right.push_back(f.Edit.SelStart());
    }
    EXPECT_EQ(right, (std::vector<int>{1, 3, 4, 6, 7, 9, 10, 11, 12}));
    std::vector<int> left;
    for (int i = 0; i < 9; ++i) {
        ui::SimulateKey(f.Edit, VK_LEFT);
        left.push_back(f.Edit.SelStart());
    }
    EXPECT_EQ(left, (std::vector<int>{11, 10, 9, 7, 6, 4, 3, 1, 0}));
    int keyDowns = 0;
    f.Edit.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keyDowns; };
    f.Edit.SetSelStart(3);
    for (uint16_t key : {VK_DELETE, VK_END})
        ui::SimulateKey(f.Edit, key);
    EXPECT_EQ(f.Edit.Text(), u"01h02:03.456");
    EXPECT_EQ(f.Edit.SelStart(), 3);
    ui::SimulateKey(f.Edit, VK_HOME); // to the first digit
    EXPECT_EQ(f.Edit.SelStart(), 0);
    EXPECT_EQ(keyDowns, 0);
}

// The caret goes where the operator puts it, and what is typed there is kept
// while the text stays a complete, well-formed time: a click anywhere puts the
// caret in front of a digit (the last one past the text), Home in front of the
// first, and neither a digit nor Backspace ever lands on a separator or the
// trailing blank.
TEST(KVEditTime, TheCaretGoesWhereItIsPutAndTheTimeStaysWellFormed) {
    for (const char* format : {"MSS ", "HHMMSSdcm", "+SSdcm"}) {
        SCOPED_TRACE(format);
        EditTimeFixture f(format);
        f.Edit.SetBounds(0, 0, 160, 21);
        ui::SimulateEnter(f.Edit);
        f.Edit.SetValue64(format[0] == '+' ? -1500000 : 83456000);
        const std::string text = rtl::Utf16ToUtf8(f.Edit.Text());
        const auto wellFormed = [&] {
            const std::string now = rtl::Utf16ToUtf8(f.Edit.Text());
            return now.size() == text.size() &&
                   TKVEditTime::TimeToString64(TKVEditTime::StringToTime64(now, format), format,
                                               false) == now;
        };
        // Clicks across the whole field, the part past the text included.
        std::vector<int> carets;
        for (int x = 0; x < f.Edit.Width(); ++x) {
            ui::SimulateClick(f.Edit, x, 10);
            const int caret = f.Edit.SelStart();
            ASSERT_LT(caret, static_cast<int>(text.size())) << x;
            const char under = text[static_cast<size_t>(caret)];
            EXPECT_TRUE((under >= '0' && under <= '9') || under == '-') << x << ": " << caret;
            if (carets.empty() || carets.back() != caret) carets.push_back(caret);
        }
        EXPECT_TRUE(std::is_sorted(carets.begin(), carets.end()));
        const size_t digits = static_cast<size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }));
        EXPECT_EQ(carets.size(), digits); // every digit can be clicked
        // Past the text, a digit typed replaces the last digit.
        ui::SimulateClick(f.Edit, f.Edit.Width() - 4, 10);
        ui::SimulateText(f.Edit, u"7");
        std::string expected = text;
        expected[expected.find_last_of("0123456789")] = '7';
        EXPECT_EQ(rtl::Utf16ToUtf8(f.Edit.Text()), expected);
        // Home, then a digit: the first digit is replaced.
        ui::SimulateKey(f.Edit, VK_HOME);
        ui::SimulateText(f.Edit, u"0");
        expected[expected.find_first_of("0123456789")] = '0';
        EXPECT_EQ(rtl::Utf16ToUtf8(f.Edit.Text()), expected);
        // Typing on past the last digit, and Backspace from the very end.
        f.Edit.SetSelStart(static_cast<int>(text.size()) - 1);
        ui::SimulateText(f.Edit, u"99");
        EXPECT_TRUE(wellFormed()) << rtl::Utf16ToUtf8(f.Edit.Text());
        f.Edit.SetSelStart(static_cast<int>(text.size()));
        ui::SimulateKey(f.Edit, VK_BACK);
        EXPECT_TRUE(wellFormed()) << rtl::Utf16ToUtf8(f.Edit.Text());
        expected[expected.find_last_of("0123456789")] = '0';
        EXPECT_EQ(rtl::Utf16ToUtf8(f.Edit.Text()), expected);
    }
    // Typing into the edit in its blank form (not entered yet): it is entered
    // (zeros shown) and the digits go to the fields' places, never a separator's.
    EditTimeFixture f("MSS ");
    f.Edit.SetValue(10000);
    ASSERT_EQ(f.Edit.Text(), u"  10. ");
    f.Edit.SetSelStart(0);
    ui::SimulateText(f.Edit, u"045");
    EXPECT_EQ(f.Edit.Text(), u"0:45. ");
    EXPECT_EQ(f.Edit.GetValue(), 45000);
}

TEST(KVEditTime, SignKeyAndReadOnly) {
    EditTimeFixture f("+SSdcm");
    ui::SimulateEnter(f.Edit);
    f.Edit.SetValue64(1500000);
    f.Edit.SetSelStart(4);
    ui::SimulateText(f.Edit, u"-");
    EXPECT_EQ(f.Edit.Text(), u"-01.500");
    EXPECT_EQ(f.Edit.SelStart(), 1);
    EXPECT_EQ(f.Edit.GetValue64(), -1500000);
    f.Edit.SetReadOnly(true);
    ui::SimulateText(f.Edit, u"+9");
    EXPECT_EQ(f.Edit.Text(), u"-01.500");
}

TEST(KVEditTime, IncrementChangesNothing) {
    TKVEditTime edit(nullptr);
    edit.SetValue(5000);
    const WideString before = edit.Text();
    edit.Increment(1000);
    EXPECT_EQ(edit.Text(), before);
}

TEST(KVEditTime, PartsOfATime) {
    const auto parts = TKVEditTime::DecodeTime64(3723456789);
    EXPECT_EQ(parts.Hours, 1);
    EXPECT_EQ(parts.Minutes, 2);
    EXPECT_EQ(parts.Seconds, 3);
    EXPECT_EQ(parts.Milliseconds, 456);
    EXPECT_EQ(parts.Microseconds, 789);
    EXPECT_EQ(TKVEditTime::MakeTime64(1, 2, 3, 456, 789), 3723456789);
    EXPECT_EQ(TKVEditTime::MakeTime(1, 2, 3, 456), 3723456);
    EXPECT_EQ(TKVEditTime::Time64ToTime(-1999), -1);
}

} // namespace
