#pragma once
// Regional settings: separators, date and time formats, month and day names.
// The process-wide settings start as the French ones the display was made
// for, and never come from the process locale, so results are the same on
// every machine. Tests replace them with TScopedFormatSettings.
#include <array>

#include "platform/rtl/string_types.h"

struct TFormatSettings {
    char16_t DecimalSeparator = u',';
    char16_t ThousandSeparator = u'\u00A0';
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    WideString ShortDateFormat = u"dd/MM/yyyy";
    WideString LongDateFormat = u"dddd d MMMM yyyy";
    WideString ShortTimeFormat = u"HH:mm";
    WideString LongTimeFormat = u"HH:mm:ss";
    WideString TimeAMString;
    WideString TimePMString;
    WideString CurrencyString = u"€";
    // Placement of the currency symbol: 3 is "1 €"; negative 8 is "-1 €".
    unsigned char CurrencyFormat = 3;
    unsigned char NegCurrFormat = 8;
    unsigned char CurrencyDecimals = 2;
    std::array<WideString, 12> ShortMonthNames{u"janv.", u"févr.", u"mars",  u"avr.",
                                               u"mai",   u"juin",  u"juil.", u"août",
                                               u"sept.", u"oct.",  u"nov.",  u"déc."};
    std::array<WideString, 12> LongMonthNames{u"janvier",   u"février", u"mars",     u"avril",
                                              u"mai",       u"juin",    u"juillet",  u"août",
                                              u"septembre", u"octobre", u"novembre", u"décembre"};
    // Sunday first.
    std::array<WideString, 7> ShortDayNames{u"dim.", u"lun.", u"mar.", u"mer.",
                                            u"jeu.", u"ven.", u"sam."};
    std::array<WideString, 7> LongDayNames{u"dimanche", u"lundi",    u"mardi", u"mercredi",
                                           u"jeudi",    u"vendredi", u"samedi"};
};

const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

namespace rtl {

// Replaces the process-wide settings for the life of the guard.
class TScopedFormatSettings {
public:
    explicit TScopedFormatSettings(const TFormatSettings& settings);
    ~TScopedFormatSettings();
    TScopedFormatSettings(const TScopedFormatSettings&) = delete;
    TScopedFormatSettings& operator=(const TScopedFormatSettings&) = delete;

private:
    TFormatSettings FPrevious;
};

} // namespace rtl
