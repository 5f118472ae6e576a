/*
 * Builds text pieces for the competitors' SQL: literal bodies, joined conditions and numbers.
 */
#include "racedb/competitor_sql.h"

#include <string>

#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "racedb/kvdb_query.h"

AnsiString CompetitorLiteral(const WideString& value, bool scrambled, bool lower) {
    WideString text = scrambled ? ScrambleWideText(value, kCompetitorScrambleKey) : value;
    if (lower) text = LowerWideText(text);
    // Quoting comes last, so that a quote in the scrambled text is doubled as well.
    return QuoteSqlWideText(text);
}

void JoinCondition(AnsiString& joined, const AnsiString& condition, int mode) {
    // An empty condition adds nothing, not even a pair of parentheses.
    if (condition.empty()) return;
    if (joined.empty())
        joined = "(" + condition + ")";
    else if (mode == 0)
        joined += " AND (" + condition + ")";
    else if (mode == 1)
        joined += " OR (" + condition + ")";
}

AnsiString IntSqlText(int value) { return std::to_string(value); }
