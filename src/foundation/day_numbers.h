#pragma once
// Dates as day numbers: a signed 32-bit count of days in which day 0 is
// 30 December 1899 (1 January 1900 is day 2). Day 0 also stands for "no
// date". Text forms follow the locale's short date format and date separator
// from the format settings.
#include <cstdint>

#include "platform/rtl/string_types.h"

int32_t GetTodayNumber();
// Years 1 to 9999; an invalid date gives 0.
int32_t EncodeDayNumber(uint16_t year, uint16_t month, uint16_t day);
// A day number outside years 1 to 9999 gives 0, 0, 0.
void DecodeDayNumber(int32_t dayNumber, uint16_t& year, uint16_t& month, uint16_t& day);
// Empty for 0, else the date in the locale's short date form.
WideString DayNumberToText(int32_t dayNumber);
// Three fields separated by "/", "-" or "." in the order of the locale's short
// date format; 0 when the text is not a valid date. Years are taken as written.
int32_t ParseDateText(const WideString& text);
