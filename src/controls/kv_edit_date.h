#pragma once
// TKVEditDate: a date edited as a fixed 10-character text (two-digit day
// and month, four-digit year, the locale's date separator) in the field
// order of the locale's short date format. Its value is a day number (0: no
// date). A text that is no real date after 1899 shows red, and leaving the
// field rewrites a date in full or empties an invalid one.
//
// Typing overwrites: a digit replaces the digit under the caret (the caret
// skips the separators), Backspace turns the digit before it into "0", and
// the text keeps its length. Entering an edit without a date shows the zero
// template ("00/00/0000" in the locale's order). The keys only ever write
// inside the text, whatever its length.
#include <array>
#include <cstdint>

#include "controls/kv_edit.h"

class TKVEditDate : public TKVCustomEdit {
public:
    explicit TKVEditDate(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditDate"; }

    // The day number of the text; 0 when it is no valid date.
    int32_t GetValue() const;
    // 0 or below empties the text.
    void SetValue(int32_t value);
    // The day number, and whether the text is a date (an empty one is).
    int32_t DoGetValue(bool& valid) const;
    void Increment(int32_t delta) override;
    // The fields in the order of the text: 1 day, 2 month, 3 year.
    const std::array<int, 3>& Order() const { return FOrder; }

    void DoEnter() override;
    void DoExit() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;

protected:
    void Change() override;

private:
    // Where each slot of the text starts and how long it is.
    struct TSlot {
        size_t Start, Length;
    };
    std::array<TSlot, 3> Slots() const;
    // The character at a 1-based place; 0 outside the text.
    char16_t CharAt(size_t place) const;
    void PutDigit(size_t index, char16_t digit);

    std::array<int, 3> FOrder{1, 2, 3};
};
