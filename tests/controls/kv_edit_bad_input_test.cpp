#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// Texts no operator should type, but a paste or a stored value can bring.
std::vector<WideString> BadTexts() {
    return {u"",
            u"-",
            u",",
            u".",
            u"1e308",
            u"-1e308",
            u"nan",
            u"inf",
            u"999999999999999999999999",
            u"-2147483648",
            u"2147483648",
            u"12:34:56.789",
            u"\u0661\u0662",
            WideString(20000, u'9'),
            WideString(20000, u'x')};
}

TEST(KVEditBadInput, NumberEditNeverFailsOnTextOrBounds) {
    struct Bounds {
        int32_t decimal, minimum, maximum;
    };
    for (const Bounds& b : {Bounds{0, 0, 99999}, Bounds{2, INT_MIN, INT_MAX}, Bounds{9, -5, 5},
                            Bounds{40, 0, 10}, Bounds{-3, 0, 10}, Bounds{0, 10, 5}}) {
        for (const WideString& text : BadTexts()) {
            TForm form(nullptr);
            TKVEditNum edit(nullptr);
            edit.SetParent(&form);
            form.Show();
            edit.SetDecimal(b.decimal);
            edit.SetMinimum(b.minimum);
            edit.SetMaximum(b.maximum);
            edit.SetText(text);
            (void)edit.GetCurrentValue();
            const int32_t v = edit.GetValue();
            if (b.minimum <= b.maximum) {
                EXPECT_GE(v, b.minimum);
                EXPECT_LE(v, b.maximum);
            }
            edit.Increment(INT_MAX);
            edit.Increment(INT_MIN);
            ui::SimulateText(edit, u"-9.,");
            edit.DoExit();
            edit.SetValue(INT_MIN);
            edit.SetValue(INT_MAX);
        }
    }
}

// Whether the text is a complete time of the format: as long as the format's
// time, a digit wherever that time has one and every other character as the
// format shows it, the sign place holding either sign. In the blank form
// (without the focus) a blank may stand for a digit or a separator. An empty
// format leaves the text alone.
testing::AssertionResult IsTimeOfFormat(const WideString& text, const std::string& format,
                                        bool blankForm) {
    if (format.empty()) return testing::AssertionSuccess();
    const std::string zero = TKVEditTime::TimeToString64(0, format, false);
    const std::string got = rtl::Utf16ToUtf8(text);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    bool fits = got.size() == zero.size();
    for (size_t i = 0; fits && i < got.size(); ++i) {
        const char c = got[i], z = zero[i];
        fits = (blankForm && c == ' ') || (isDigit(z) ? isDigit(c)
                                           : z == '+' ? c == '+' || c == '-'
                                                      : c == z);
    }
    if (fits) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << got << "\" is not a time of \"" << format << "\" (\"" << zero << "\")";
}

TEST(KVEditBadInput, TimeEditNeverFailsOnTextFormatOrKeys) {
    for (const char* format : {"", "HHMMSSdcm", "MSS ", "+SSdcm", "-SS", "xxxxxxx", "HxHxH", "+",
                               "SSSSSSSSSSSSSSSSSSSSSSSS", "dcmdcm", "HHHHHHHHHHHHHHHHHHHHMMSS"}) {
        for (const WideString& text : BadTexts()) {
            TForm form(nullptr);
            TKVEditTime edit(nullptr);
            edit.SetParent(&form);
            form.Show();
            edit.SetTimeFormat(format);
            edit.SetText(text);
            (void)edit.GetValue();
            (void)edit.GetValue64();
            for (int caret : {0, 1, 5, 100, 200000}) {
                edit.SetSelStart(caret);
                ui::SimulateText(edit, u"7-+");
                ui::SimulateKey(edit, VK_BACK);
                ui::SimulateKey(edit, VK_RIGHT);
                ui::SimulateKey(edit, VK_LEFT);
            }
            // The edit had the focus since the form showed. Leaving shows the
            // value in the blank form, entering with zeros; the keys then
            // only ever write a digit's or the sign's place.
            const auto leave = [&] {
                const int64_t value = edit.GetValue64();
                ui::SimulateExit(edit);
                if (*format != '\0') {
                    EXPECT_EQ(rtl::Utf16ToUtf8(edit.Text()),
                              TKVEditTime::TimeToString64(value, format, true));
                }
                EXPECT_TRUE(IsTimeOfFormat(edit.Text(), format, true));
            };
            leave();
            ui::SimulateEnter(edit);
            EXPECT_TRUE(IsTimeOfFormat(edit.Text(), format, false));
            for (int caret : {0, 1, 5, 100, 200000}) {
                edit.SetSelStart(caret);
                ui::SimulateText(edit, u"7-+9");
                ui::SimulateKey(edit, VK_BACK);
                ui::SimulateKey(edit, VK_RIGHT);
                ui::SimulateText(edit, u"5");
                ui::SimulateKey(edit, VK_LEFT);
                EXPECT_TRUE(IsTimeOfFormat(edit.Text(), format, false)) << caret;
            }
            leave();
            for (const int64_t extreme : {LLONG_MIN, LLONG_MAX}) {
                edit.SetValue64(extreme);
                EXPECT_TRUE(IsTimeOfFormat(edit.Text(), format, true)) << extreme;
            }
            edit.SetValue(INT_MIN);
            EXPECT_TRUE(IsTimeOfFormat(edit.Text(), format, true));
            (void)TKVEditTime::StringToTime64(rtl::Utf16ToUtf8(text), format);
        }
    }
}

} // namespace
