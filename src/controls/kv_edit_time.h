#pragma once
// TKVEditTime: a time or duration edited through a format of letters
// (H hours, M minutes, S seconds, d c m tenths to thousandths, x microsecond
// digits, + the sign; any other character stands as it is). The text keeps
// its length and stays a well-formed time: a typed digit overwrites the
// digit under the caret, which jumps over the separators; Home takes the
// caret to the first digit, and a click puts it in front of the digit
// clicked (the last one past the text). With the keys, zero fields show as
// zeros; without, leading zero fields are blank. Values are milliseconds
// (Value) or microseconds (Value64).
#include <cstdint>
#include <string>

#include "controls/kv_edit.h"

class TKVEditTime : public TKVCustomEdit {
public:
    explicit TKVEditTime(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditTime"; }

    const std::string& TimeFormat() const { return FTimeFormat; }
    // Keeps the value, shown in the new format.
    void SetTimeFormat(const std::string& format);

    int32_t GetValue() const;
    void SetValue(int32_t milliseconds);
    int64_t GetValue64() const;
    void SetValue64(int64_t microseconds);
    int64_t GetCurrentValue() const;

    static std::string TimeToString64(int64_t value, const std::string& format, bool blankIfZero);
    static int64_t StringToTime64(const std::string& text, const std::string& format);

    struct TTimeParts {
        int64_t Hours = 0;
        int32_t Minutes = 0, Seconds = 0, Milliseconds = 0, Microseconds = 0;
    };
    static TTimeParts DecodeTime64(int64_t value);
    static int64_t MakeTime64(int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds,
                              int64_t microseconds);
    static TTimeParts DecodeTime(int32_t milliseconds);
    static int32_t MakeTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
    static int32_t Time64ToTime(int64_t value) { return static_cast<int32_t>(value / 1000); }
    static int64_t TimeToTime64(int32_t value) { return int64_t{value} * 1000; }

    // The separators after hours, minutes and seconds, shared by every time
    // edit ("h:." at start); a text of other than 3 characters is ignored.
    static void SetDefaultTimeSeparator(const std::string& separators);
    static const std::string& DefaultTimeSeparator();

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void CaretPlaced() override;

private:
    std::string TextA() const;
    // The format with its separators: a letter where the text holds a digit.
    std::string Layout() const;
    // Replaces the character at a position from 1 when the text has it.
    void PutChar(size_t position, char c);
    // The character at a position from 1, 0 beyond the text.
    char CharAt(size_t position) const;

    std::string FTimeFormat = "HHMMSSdcm";
};
