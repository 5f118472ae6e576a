#include "controls/kv_edit_date.h"

#include <algorithm>
#include <climits>
#include <string>

#include "foundation/day_numbers.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"

namespace {

constexpr int kDay = 1, kMonth = 2, kYear = 3;

// The slot's digits as a number; 0 when they are not all digits.
int SlotValue(const WideString& text, size_t start, size_t length) {
    int value = 0;
    for (size_t i = start; i < start + length; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return 0;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

} // namespace

TKVEditDate::TKVEditDate(TComponent* owner) : TKVCustomEdit(owner) {
    SetMaxLength(10);
    SetWidth(100);
    // The fields by their first place in the locale's short date format.
    WideString format = FormatSettings().ShortDateFormat;
    for (char16_t& c : format)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    const auto place = [&format](int field) {
        const size_t at = format.find(field == kDay ? u'd' : field == kMonth ? u'm' : u'y');
        return at == WideString::npos ? 0 : static_cast<int>(at) + 1;
    };
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&place](int a, int b) { return place(a) < place(b); });
}

std::array<TKVEditDate::TSlot, 3> TKVEditDate::Slots() const {
    if (FOrder[2] == kDay) return {TSlot{0, 4}, TSlot{5, 2}, TSlot{8, 2}};
    if (FOrder[2] == kMonth) return {TSlot{0, 2}, TSlot{3, 4}, TSlot{8, 2}};
    return {TSlot{0, 2}, TSlot{3, 2}, TSlot{6, 4}};
}

int32_t TKVEditDate::DoGetValue(bool& valid) const {
    valid = true;
    const WideString& text = Text();
    if (text.size() != 10) return 0;
    const std::array<TSlot, 3> slots = Slots();
    std::array<int, 4> field{}; // by field code
    for (size_t i = 0; i < 3; ++i)
        field[static_cast<size_t>(FOrder[i])] = SlotValue(text, slots[i].Start, slots[i].Length);
    const int32_t value = field[kYear] > 1899
                              ? EncodeDayNumber(static_cast<uint16_t>(field[kYear]),
                                                static_cast<uint16_t>(field[kMonth]),
                                                static_cast<uint16_t>(field[kDay]))
                              : 0;
    valid = value != 0;
    return value;
}

int32_t TKVEditDate::GetValue() const {
    bool valid = true;
    return DoGetValue(valid);
}

void TKVEditDate::SetValue(int32_t value) {
    uint16_t year = 0, month = 0, day = 0;
    if (value > 0) DecodeDayNumber(value, year, month, day);
    if (year == 0) {
        SetText(u"");
        return;
    }
    const std::array<int, 4> field{0, day, month, year};
    const std::array<TSlot, 3> slots = Slots();
    WideString text(10, FormatSettings().DateSeparator);
    for (size_t i = 0; i < 3; ++i) {
        std::string digits = std::to_string(field[static_cast<size_t>(FOrder[i])]);
        digits.insert(0, slots[i].Length - std::min(slots[i].Length, digits.size()), '0');
        text.replace(slots[i].Start, slots[i].Length, rtl::Utf8ToUtf16(digits));
    }
    SetText(text);
}

void TKVEditDate::Increment(int32_t delta) {
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetValue()} + delta, 0, INT32_MAX)));
}

void TKVEditDate::Change() {
    bool valid = true;
    DoGetValue(valid);
    SetFontColor(valid ? clWindowText : static_cast<TColor>(255));
    TKVCustomEdit::Change();
}

void TKVEditDate::DoExit() {
    SetFontColor(clWindowText);
    TKVCustomEdit::DoExit();
    SetValue(GetValue());
}
