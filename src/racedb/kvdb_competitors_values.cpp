// The conversions of competitor values by field kind: entered text to stored
// value, stored value to SQL literal and to display text, and the test of a
// set of values against the defaults.
#include <algorithm>
#include <cmath>

#include "foundation/day_numbers.h"
#include "foundation/int_text.h"
#include "foundation/kv_time.h"
#include "foundation/number_text.h"
#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_query.h"
#include "unicode/text/wide_conversions.h"

namespace {

// Empty or non-numeric text counts as 0, so a missing value and a stored zero are treated alike by
// the callers.
int ValueOrZero(const WideString& text) { return StrToIntDef(text, 0); }

WideString FromAnsi(const AnsiString& text) { return StringToWideStringEx(text, CP_ACP); }

bool IsYesText(const WideString& text) {
    static const WideString kYes[] = {u"1", u"Y", u"y", u"O", u"o", u"X", u"x"};
    return std::find(std::begin(kYes), std::end(kYes), text) != std::end(kYes);
}

} // namespace

// The minimum is applied first, then the maximum, where a maximum of 0 means no upper limit. With
// limits 1 and 99, 0 becomes 1 and 120 becomes 99; with limits 1 and 0, 120 stays.
int TKVDbCompetitors::ClampToLimits(int field, int value) const {
    value = std::max(value, GetMinValue(field));
    const int maximum = GetMaxValue(field);
    return maximum != 0 && value > maximum ? maximum : value;
}

// ValueToSql and FindClashIn both go through this form, so a transponder is searched for exactly
// as it was written.
WideString TKVDbCompetitors::StoredTransponder(int field, const WideString& value) const {
    return LeftWideText(Utf8ToWide(NormalizeIntText(WideToUtf8(value))), GetFieldSize(field));
}

WideString TKVDbCompetitors::TextToValue(int field, const WideString& text) {
    switch (GetFieldKind(field)) {
    case kKindInteger: {
        // Decimals are kept as a scaled integer: "12.5" in a field with 2 decimals gives 12.5 *
        // 100 = 1250. GetDisplayValueEx hands the same decimal count to FormatFixed to undo this.
        const double scaled = ParseDecimal(WideToUtf8(text)) * std::pow(10.0, GetDecimals(field));
        return rtl::IntToWide(ClampToLimits(field, RoundToInt(scaled)));
    }
    case kKindDate:
        return rtl::IntToWide(ParseDateText(text));
    case kKindChoice: {
        TKVCompetitorValues choices;
        GetChoices(field, choices);
        // The first caption that matches exactly gives its key. Text that matches none is returned
        // as it is, and ValueToSql later reads it as a number, or as 0.
        for (const auto& [key, caption] : choices)
            if (caption == text) return rtl::IntToWide(key);
        return text;
    }
    case kKindBoolean:
        return IsYesText(text) ? u"1" : u"0";
    default:
        return text;
    }
}

AnsiString TKVDbCompetitors::ValueToSql(int field, const WideString& value) {
    const uint8_t kind = GetFieldKind(field);
    // The getters give 0 when the layout has no such field, so field 0 must not pass for a
    // transponder.
    const bool transponder =
        field != 0 && (field == GetTransponder1Field() || field == GetTransponder2Field());
    switch (kind) {
    case kKindText:
        return QuoteSqlWideText(transponder ? StoredTransponder(field, value)
                                            : LeftWideText(value, GetFieldSize(field)));
    case kKindScrambled:
        // The cut comes after the scrambling, so the size limit counts the characters of the
        // scrambled text.
        return QuoteSqlWideText(
            LeftWideText(ScrambleWideText(value, kCompetitorScrambleKey), GetFieldSize(field)));
    case kKindDate:
        return IntSqlText(ValueOrZero(value));
    case kKindBoolean:
        // Expects a stored value, not entered text: "X" would read as 0 here, so it has to pass
        // through TextToValue first.
        return ValueOrZero(value) > 0 ? "1" : "0";
    case kKindInteger:
    case kKindTime:
    case kKindChoice:
        // The limits are applied to missing values too: with a minimum of 1, an empty value is
        // written as 1.
        return IntSqlText(ClampToLimits(field, ValueOrZero(value)));
    default:
        return {};
    }
}

WideString TKVDbCompetitors::GetDisplayValueEx(int idx, int field) {
    const uint8_t kind = GetFieldKind(field);
    if (kind > kKindScrambled) return {};
    WideString value = GetValueEx(idx, field);
    switch (kind) {
    case kKindInteger: {
        const int decimals = GetDecimals(field);
        // A zero is shown as blank only in fields without decimals; with decimals it is formatted
        // like other numbers.
        if ((value.empty() || value == u"0") && decimals == 0) return {};
        return FromAnsi(FormatFixed(ValueOrZero(value), decimals));
    }
    case kKindDate:
        return DayNumberToText(ValueOrZero(value));
    case kKindTime:
        return FromAnsi(FormatTimeMask(ValueOrZero(value), GetFieldTimeMask(field), true));
    case kKindChoice: {
        TKVCompetitorValues choices;
        GetChoices(field, choices);
        const auto found = choices.find(ValueOrZero(value));
        return found != choices.end() ? found->second : WideString();
    }
    case kKindBoolean:
        return value == u"1" ? u"X" : u"";
    case kKindScrambled:
        return UnscrambleWideText(value, kCompetitorScrambleKey);
    default:
        return value;
    }
}

// Looks only at the fields present in the set, so an empty set counts as default. Numbers are
// compared as integers, which makes "" equal to "0", and a text field with an empty default also
// accepts text made of blanks alone.
bool TKVDbCompetitors::IsDefault(const TKVCompetitorValues& values) {
    for (const auto& [field, value] : values) {
        const uint8_t kind = GetFieldKind(field);
        const WideString fallback = GetDefaultValue(field);
        if (kind == kKindText || kind == kKindScrambled) {
            const bool same = fallback.empty() ? RemoveBlanks(value).empty() : value == fallback;
            if (!same) return false;
        } else if (kind <= kKindBoolean && ValueOrZero(value) != ValueOrZero(fallback))
            return false;
    }
    return true;
}
