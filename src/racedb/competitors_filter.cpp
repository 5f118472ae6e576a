/*
 * Holds a filter as three parallel lists (field id, operation, value) and converts it both ways
 * between those lists and a text of lines. SetText fills the lists through Add and GetText writes
 * them back in the same layout. BuildSqlWhere takes the criteria in order: Criterion asks the
 * table for the column's name and kind, hands over to the helper for that kind, and the pieces are
 * joined according to FMode.
 */
#include "racedb/competitors_filter.h"

#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/kvdb_competitors.h"

namespace {

constexpr char16_t kFilterLineBreak[] = u"\r\n";

int ReadInt(const WideString& text) { return StrToIntDef(text, 0); }

// Field n of "low|high" as a number.
AnsiString Bound(const WideString& value, int n) {
    return IntSqlText(ReadInt(GetWideField(value, n, u"|", u"")));
}

// The literal goes between the quotes as it stands, so it must arrive already prepared for SQL. An
// operation outside the three named ones, which SetText can store from any byte, falls through the
// switch and gives no condition.
AnsiString TextCriterion(const AnsiString& column, TKVCompetitorsFilterOperation operation,
                         const AnsiString& literal) {
    switch (operation) {
    case foEquals:
        return column + " = '" + literal + "'";
    case foBeginsWith:
        return column + " LIKE '" + literal + "%'";
    case foDiffers:
        return column + " <> '" + literal + "'";
    }
    return {};
}

AnsiString NumberCriterion(const AnsiString& column, TKVCompetitorsFilterOperation operation,
                           const WideString& value) {
    const bool range = value.find(u'|') != WideString::npos;
    // A range such as "10|20" becomes column >= '10' AND column <= '20'. AND binds tighter than OR
    // in SQL, so the pair holds together without brackets.
    if (operation == foEquals && range)
        return column + " >= '" + Bound(value, 1) + "' AND " + column + " <= '" + Bound(value, 2) +
               "'";
    if (operation == foEquals) return column + " = '" + IntSqlText(ReadInt(value)) + "'";
    if (operation == foDiffers) return column + " <> '" + Bound(value, 1) + "'";
    return {};
}

// Without withDiffers, as for booleans, a "differs" criterion gives no condition instead of an
// inequality.
AnsiString ChoiceCriterion(const AnsiString& column, TKVCompetitorsFilterOperation operation,
                           const WideString& value, bool withDiffers) {
    const AnsiString number = IntSqlText(ReadInt(value));
    if (operation == foEquals) return column + " = '" + number + "'";
    if (operation == foDiffers && withDiffers) return column + " <> '" + number + "'";
    return {};
}

} // namespace

// During construction the virtual calls to Clear and ReservedHook4 reach this class's own
// versions, even when a derived object is being built.
TKVCompetitorsFilter::TKVCompetitorsFilter() { Clear(); }

void TKVCompetitorsFilter::Clear() {
    FName.clear();
    FMode = 0;
    FFields.Clear();
    FOperations.Clear();
    FValues.Clear();
    ReservedHook4(0);
}

// One index stands for one criterion across the three lists, so they must grow and shrink
// together.
void TKVCompetitorsFilter::Add(int field, TKVCompetitorsFilterOperation operation,
                               const WideString& value) {
    FFields.Add(field);
    FOperations.Add(operation);
    FValues.Add(value);
}

// The text is split into its CR LF lines once: looking each line up from the
// start would cost the square of the text's length.
void TKVCompetitorsFilter::SetText(const WideString& text) {
    Clear();
    TKVWideStringList lines;
    SplitWideLines(lines, text);
    // Lines count from 1. One past the end reads as empty, which is also what stops the loop below
    // at the end of the text.
    auto line = [&lines](int n) { return n <= lines.Count() ? lines.Get(n) : WideString(); };
    FName = line(1);
    // Only the low eight bits are kept, then read as signed: 257 gives 1 and 255 gives -1.
    FMode = static_cast<int8_t>(static_cast<uint8_t>(ReadInt(line(2)) & 0xFF));
    for (int at = 3;; at += 3) {
        const WideString field = line(at);
        if (field.empty()) break;
        const int operation = ReadInt(line(at + 1)) & 0xFF;
        Add(ReadInt(field),
            static_cast<TKVCompetitorsFilterOperation>(static_cast<int8_t>(operation)),
            line(at + 2));
    }
}

WideString TKVCompetitorsFilter::GetText() const {
    WideString text = FName + kFilterLineBreak + rtl::IntToWide(FMode);
    for (int i = 1; i <= FFields.Count(); ++i)
        text += kFilterLineBreak + rtl::IntToWide(FFields.Get(i)) + kFilterLineBreak +
                rtl::IntToWide(FOperations.Get(i)) + kFilterLineBreak + FValues.Get(i);
    return text;
}

AnsiString TKVCompetitorsFilter::BuildSqlWhere(const TKVDbCompetitors& table,
                                               bool caseInsensitive) const {
    AnsiString result;
    for (int i = 1; i <= FFields.Count(); ++i)
        JoinCondition(result, Criterion(table, caseInsensitive, i), FMode);
    return result;
}

AnsiString TKVCompetitorsFilter::Criterion(const TKVDbCompetitors& table, bool caseInsensitive,
                                           int index) const {
    const int field = FFields.Get(index);
    // Field 0 names no column, so it is dropped before the table is asked about it.
    if (field == 0) return {};
    const TKVCompetitorsFilterOperation operation = FOperations.Get(index);
    const WideString value = FValues.Get(index);
    const AnsiString column = table.GetFieldName(field);
    switch (table.GetFieldKind(field)) {
    case TKVDbCompetitors::kKindText:
    case TKVDbCompetitors::kKindScrambled: {
        // The case flag must reach both the column and the literal: lowering one side alone would
        // miss matches.
        const bool scrambled = table.GetFieldKind(field) == TKVDbCompetitors::kKindScrambled;
        return TextCriterion(caseInsensitive ? "LOWER(" + column + ")" : column, operation,
                             CompetitorLiteral(value, scrambled, caseInsensitive));
    }
    case TKVDbCompetitors::kKindInteger:
    case TKVDbCompetitors::kKindDate:
        return NumberCriterion(column, operation, value);
    case TKVDbCompetitors::kKindChoice:
        return ChoiceCriterion(column, operation, value, true);
    case TKVDbCompetitors::kKindBoolean:
        return ChoiceCriterion(column, operation, value, false);
    default:
        return {};
    }
}
