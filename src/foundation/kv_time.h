#pragma once
// Times of day and precise times. A time of day, a running time or any other
// duration is a signed 32-bit count of milliseconds (a time of day counts from
// midnight); a precise time is a signed 64-bit count of microseconds.
//
// Text forms follow a mask of code letters: H hours, M minutes, S seconds
// (all occurrences of one letter form one field), d tenths, c hundredths,
// m thousandths, x a digit that is always 0, + the place of the sign; any
// other character is copied. The mask comes from a precision type 0 to 8:
// 0 hours, 1 minutes, 2 seconds, 3 tenths, 4 hundredths, 5 thousandths,
// 6 to 8 one to three further zeros.
#include <cstdint>

#include "platform/rtl/string_types.h"

// Written after the hours, the minutes and the seconds of a formatted time.
inline constexpr char kTimeSeparators[] = "h:.";

AnsiString GetTimeMask(uint8_t precision, bool duration);
// The display form keeps the tenths and puts blanks where finer digits would
// stand, so a running time shows tenths in a field as wide as the full one.
AnsiString GetTimeDisplayMask(uint8_t precision, bool duration);

// blank writes a zero time, zero leading fields and the fill before short
// fields as blanks. A mask that starts with S shows the whole time as seconds.
AnsiString FormatTimeMask(int32_t ms, const AnsiString& mask, bool blank);
// Reads a text laid out like the mask, separators included, from the right.
int32_t ParseTimeMask(const AnsiString& text, const AnsiString& mask);

// Divisions truncate toward zero: a negative time gives parts that are zero or negative.
void SplitTimeMs(int32_t ms, int32_t& hours, int32_t& minutes, int32_t& seconds,
                 int32_t& milliseconds);
int32_t MakeTimeMs(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
// The local time of day from the platform clock.
int32_t GetTimeOfDayMs();

int32_t TruncateTimeMs(int32_t ms, uint8_t precision);
// 0 seconds, 1 tenths, 2 hundredths, 3 unchanged; any other type gives 0.
int32_t TruncateMs(int32_t ms, uint8_t type);

int64_t MakeTimeUs(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds,
                   int32_t microseconds);
int32_t UsToMs(int64_t us);
int64_t MsToUs(int32_t ms);

// Whole seconds and 0 to 3 cut decimals after the locale's decimal separator;
// "" for a zero time or another number of decimals.
AnsiString FormatSeconds(int32_t ms, int32_t decimals);
