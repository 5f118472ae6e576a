/*
 * The text itself is the only store of the date: reading decodes its three slots into a day
 * number, and writing rebuilds all ten characters from one. The field order is worked out once, in
 * the constructor, while the separator is read from the format settings at each rewrite. The key
 * handlers zero the key and change the text themselves, one digit for another, so its length
 * holds. Change recolours the edit by the validity of the text, and leaving it normalises the text
 * by a round trip through the day number.
 */
#include "controls/kv_edit_date.h"

#include <algorithm>
#include <climits>
#include <string>

#include "controls/mask_caret.h"
#include "foundation/day_numbers.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"

namespace {

constexpr int kDay = 1, kMonth = 2, kYear = 3;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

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
    AutoSelect = false; // digits overwrite the places from the caret, as typed
    SetWidth(100);
    // The fields by their first place in the locale's short date format.
    WideString format = FormatSettings().ShortDateFormat;
    // Lower case first, so that "DD/MM/YYYY" and "dd/mm/yyyy" give the same places.
    for (char16_t& c : format)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    const auto place = [&format](int field) {
        const size_t at = format.find(field == kDay ? u'd' : field == kMonth ? u'm' : u'y');
        return at == WideString::npos ? 0 : static_cast<int>(at) + 1;
    };
    // "M/d/yyyy" puts day, month and year at places 3, 1 and 5, which sorts to month, day, year. A
    // field absent from the format has place 0 and comes first; the stable sort keeps ties in
    // their default order.
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&place](int a, int b) { return place(a) < place(b); });
}

// Slot i holds the field FOrder[i]. Year, month, day, for example, takes characters 0-3, 5-6 and
// 8-9, leaving 4 and 7 to the separators.
std::array<TKVEditDate::TSlot, 3> TKVEditDate::Slots() const {
    if (FOrder[2] == kDay) return {TSlot{0, 4}, TSlot{5, 2}, TSlot{8, 2}};
    if (FOrder[2] == kMonth) return {TSlot{0, 2}, TSlot{3, 4}, TSlot{8, 2}};
    return {TSlot{0, 2}, TSlot{3, 2}, TSlot{6, 4}};
}

int32_t TKVEditDate::DoGetValue(bool& valid) const {
    valid = true;
    const WideString& text = Text();
    // An empty text ends here as 0 with valid still true, so an edit without a date is not shown
    // red.
    if (text.size() != 10) return 0;
    const std::array<TSlot, 3> slots = Slots();
    std::array<int, 4> field{}; // by field code
    for (size_t i = 0; i < 3; ++i)
        field[static_cast<size_t>(FOrder[i])] = SlotValue(text, slots[i].Start, slots[i].Length);
    // A slot with a non-digit has read as 0, so a damaged year fails this test too. For the day
    // and month, validity rests on EncodeDayNumber giving 0.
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
    // A value of 0 or below skips the decoding; the year then stays 0 and the text is emptied.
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
        // Pads to the slot's width: day 5 becomes "05". The min keeps the unsigned subtraction
        // from wrapping.
        digits.insert(0, slots[i].Length - std::min(slots[i].Length, digits.size()), '0');
        text.replace(slots[i].Start, slots[i].Length, rtl::Utf8ToUtf16(digits));
    }
    SetText(text);
}

void TKVEditDate::Increment(int32_t delta) {
    // The sum is taken in 64 bits so that it cannot overflow; stepping below 0 stops at 0, which
    // empties the text.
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
    // Comes after the inherited exit, which therefore still sees the text as typed.
    SetValue(GetValue());
}

void TKVEditDate::DoEnter() {
    // Invalid text reads as 0 too, so it is replaced by the template as well.
    if (GetValue() == 0) {
        WideString zeros(10, FormatSettings().DateSeparator);
        for (const TSlot& slot : Slots())
            zeros.replace(slot.Start, slot.Length, slot.Length, u'0');
        SetText(zeros);
    }
    TKVCustomEdit::DoEnter();
    SetSelStart(0);
}

char16_t TKVEditDate::CharAt(size_t place) const {
    const WideString& text = Text();
    return place >= 1 && place <= text.size() ? text[place - 1] : char16_t{0};
}

// The index is not checked here: the caller must have found a digit at that place.
void TKVEditDate::PutDigit(size_t index, char16_t digit) {
    WideString text = Text();
    text[index] = digit;
    SetText(text);
}

// The places count against the text's own length, which is the mask's once
// the edit was entered but may be shorter when set in code: no key writes
// past it.
void TKVEditDate::KeyPress(char16_t& key) {
    const char16_t typed = key;
    key = 0; // the edit never inserts nor deletes a character itself
    // The key is already zeroed, so a read-only edit swallows it.
    if (ReadOnly()) return;
    const size_t length = Text().size();
    size_t caret = static_cast<size_t>(SelStart());
    if (IsDigit(typed)) {
        // A caret put in front of a separator writes the next digit's place.
        while (caret < length && !IsDigit(Text()[caret]))
            ++caret;
        if (caret >= length) return;
        PutDigit(caret, typed);
        // Here next is a 1-based place: after typing at caret 1 of "00/00/0000" it is 3, a
        // separator, so it becomes 4 and the caret lands on 3, the next slot's first digit. After
        // the last digit the caret stops at the text's end.
        size_t next = caret + 2;
        if (next <= length && !IsDigit(CharAt(next))) next = caret + 3;
        SetSelStart(static_cast<int>(std::min(length + 1, next) - 1));
    } else if (typed == 8 && caret > 0 && length > 0) {
        // The 1-based place just before the caret. With caret 3 in "12/05/2024" that is the
        // separator, so place 2 is taken: the text becomes "10/05/2024" and the caret 1.
        size_t place = std::min(caret, length);
        if (!IsDigit(CharAt(place))) place = std::max<size_t>(place - 1, 1);
        if (IsDigit(CharAt(place))) PutDigit(place - 1, u'0');
        SetSelStart(static_cast<int>(place - 1));
    }
}

void TKVEditDate::KeyDown(uint16_t& key, TShiftState /*shift*/) {
    const size_t length = Text().size();
    const size_t caret = std::min(static_cast<size_t>(SelStart()), length);
    if (key == VK_RIGHT || key == VK_LEFT)
        SetSelStart(static_cast<int>(MaskCaretAfterArrow(
            key, caret, length, [this](size_t place) { return IsDigit(CharAt(place)); })));
    key = 0; // every other key does nothing here
}
