#pragma once
// Pieces of the competitors' SQL shared by the table and its filters.
#include "platform/rtl/string_types.h"

// The key under which scrambled-text fields are stored.
inline constexpr char16_t kCompetitorScrambleKey[] = u"\x0E\x05\x0B";

// A value as the body of an SQL literal: UTF-8 with every "'" doubled;
// scrambled first when the field stores it scrambled, lower-cased first for
// case-insensitive matching (per character, so UTF-8 stays whole).
AnsiString CompetitorLiteral(const WideString& value, bool scrambled, bool lower);

// Adds a condition to a joined one: the first between parentheses, a later
// one after " AND (" (mode 0) or " OR (" (mode 1); with any other mode only
// the first counts.
void JoinCondition(AnsiString& joined, const AnsiString& condition, int mode);

AnsiString IntSqlText(int value);
