#pragma once
// Dates and times as the platform's floating-point values (days since
// 30 December 1899, the time of day as the fraction), and their reading from
// text in the regional settings.
//
// A date is one to three numbers separated by blanks, the date separator,
// "/", "-", "." or ",", in the order of the short date format; a month may
// be written by its long or short name, and day names are passed over. Two
// numbers give the day and month of the current year; a year of one or two
// digits is taken within 50 years of the current one; a first number of four
// digits starts a year-month-day date. A time is hours and minutes, optional
// seconds and milliseconds, separated by the time separator or ":", with an
// optional AM/PM marker.
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_types.h"

using TDateTime = double;

// Years 1..9999; false for an invalid date.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// The year, month and day of the whole days of a date (the time of day
// dropped); false, with all three 0, outside years 1..9999.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);

enum class TDateTimeParts { DateAndTime, DateOnly, TimeOnly };

// DateAndTime takes a date, a time, or a date followed by a time.
bool TryTextToDateTime(const WideString& text, TDateTimeParts parts, TDateTime& value,
                       const TFormatSettings& settings);
