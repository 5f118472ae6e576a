// The write operations of TKVDbCompetitors: inserts, updates and deletes
// with their uniqueness checks, transponder moves, and the conversion of the
// table to a new field layout.
#include <optional>
#include <vector>

#include "foundation/int_text.h"
#include "foundation/kv_guard.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/competitors_conversion.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_text_utils.h"

namespace {

WideString ReplaceEvery(const WideString& text, const WideString& key, const WideString& value) {
    return Uc_WideStringReplace(text, key, value, rfReplaceAll);
}

// The captions and flags of fields 1..N, kept to undo a failed conversion.
struct TFieldSettings {
    // Entry 0 belongs to field 1, so field f is found at f - 1 in all three vectors.
    std::vector<WideString> Captions;
    std::vector<bool> Active;
    std::vector<bool> Flags;
};

} // namespace

// Joins a transaction that is already open and leaves the commit to whoever opened it; otherwise
// it opens and commits its own. This lets AssignTransponder wrap two Update calls, each with its
// own InTransaction, into one unit. If body throws, the commit is not reached and the exception
// goes on to the caller.
template <class Body> void TKVDbCompetitors::InTransaction(Body&& body) {
    if (IsInTransaction()) {
        body();
        return;
    }
    TKVDbTransactionGuard guard;
    guard.Begin(this);
    body();
    guard.Commit();
}

// The key FFieldCount + 1 is no real field but carries a full name. It is cut at its last blank,
// so "DE LA TOUR Anne" gives "DE LA TOUR" and "Anne", and these replace any separate names in the
// set. The key is then removed, so the code after this handles real fields only.
TKVCompetitorValues TKVDbCompetitors::SplitFullName(const TKVCompetitorValues& values) const {
    TKVCompetitorValues copy = values;
    const auto fullName = copy.find(FFieldCount + 1);
    if (fullName == copy.end()) return copy;
    copy[GetLastNameField()] = TextBeforeLastBlank(fullName->second);
    copy[GetFirstNameField()] = TextAfterLastBlank(fullName->second);
    copy.erase(FFieldCount + 1);
    return copy;
}

// Does not return: CheckUniqueIn relies on this, as its second call has no else before it.
void TKVDbCompetitors::RaiseDuplicate(const WideString& message) const {
    TraceText(u"TKVDbCompetitors Error (Exception) : " + message + u" - " +
              UTF8ToWideString(FTableName));
    throw TKVDbException(u"", message);
}

int TKVDbCompetitors::FindIdxBySqlValue(int field, const AnsiString& sqlValue) {
    return FindIdxBySqlValueIn(FTableName, field, sqlValue);
}

// The value is pasted between quotes as it stands, so it must already be in the form ValueToSql
// returns. A result of 0 means that no row was found.
int TKVDbCompetitors::FindIdxBySqlValueIn(const AnsiString& table, int field,
                                          const AnsiString& sqlValue) {
    return FirstIdx("SELECT C_IDX FROM " + QuoteSqlName(table) + " WHERE " + ColumnOf(field) +
                    " = '" + sqlValue + "'");
}

void TKVDbCompetitors::CheckUnique(int idx, const TKVCompetitorValues& values) {
    CheckUniqueIn(FTableName, idx, values);
}

// This table's transponders are looked up through its cache (and a derived
// table's own look-up); a conversion's copy has neither.
TKVDbCompetitors::TClash TKVDbCompetitors::FindClashIn(const AnsiString& table, int idx,
                                                       const TKVCompetitorValues& values) {
    for (const auto& [field, value] : values) {
        // A field without a column in the table has nothing to be compared with.
        if (ColumnPosition(field) == 0) continue;
        if (field == GetTransponder1Field() || field == GetTransponder2Field()) {
            const WideString transponder = StoredTransponder(field, value);
            const AnsiString text = WideToUtf8(transponder);
            const int holder = table == FTableName ? GetIdxFromTransponderEx(text)
                                                   : TransponderHolderIn(table, text);
            // A row does not clash with itself. An insert passes idx 0, so there any holder counts
            // as a clash.
            if (holder != 0 && holder != idx) return {field, transponder, holder};
            continue;
        }
        const AnsiString sqlValue = ValueToSql(field, value);
        // Transponders were handled above whether or not they are flagged unique; the other fields
        // are searched only with that flag.
        if (!IsUnique(field)) continue;
        const uint8_t kind = GetFieldKind(field);
        // Empty texts and zeros stand for "not given" and may occur in many rows: two competitors
        // with number 0 do not clash, two with number 12 do if the field is unique. Scrambled
        // fields are not searched.
        const bool searched = kind == kKindText
                                  ? !sqlValue.empty()
                                  : kind != kKindScrambled && StrToIntDef(sqlValue, 0) != 0;
        if (!searched) continue;
        const int holder = FindIdxBySqlValueIn(table, field, sqlValue);
        if (holder != 0 && holder != idx) return {field, value, holder};
    }
    // The empty result has Holder 0, which CheckUniqueIn takes as no clash.
    return {};
}

// Turns the first clash found into a TKVDbException, so the caller's write is not reached. Further
// clashes in the same set are not reported.
void TKVDbCompetitors::CheckUniqueIn(const AnsiString& table, int idx,
                                     const TKVCompetitorValues& values) {
    const TClash clash = FindClashIn(table, idx, values);
    if (clash.Holder == 0) return;
    if (clash.Field == GetTransponder1Field() || clash.Field == GetTransponder2Field())
        RaiseDuplicate(ReplaceEvery(GetCommonMessage(764, u"Le transpondeur %d est déjà utilisé."),
                                    u"%d", clash.Value));
    RaiseDuplicate(ReplaceEvery(GetCommonMessage(343, u"Le champ %s est déjà attribué."), u"%s",
                                GetCaption(clash.Field)));
}

// Returns a warning text, or an empty one when there is nothing to say; unlike CheckUnique it does
// not stop the write. If only one half of the name is given, the other comes from the stored row,
// or from the default for an insert (idx 0). Changing just the first name of a stored "Martin
// Paul" to "Anna" therefore looks up "Martin" with "Anna".
WideString TKVDbCompetitors::CheckDuplicateName(int idx, const TKVCompetitorValues& values) {
    const int lastField = GetLastNameField();
    const int firstField = GetFirstNameField();
    const auto last = values.find(lastField);
    const auto first = values.find(firstField);
    if (last == values.end() && first == values.end()) return {};
    auto stored = [&](int field) {
        return idx == 0 ? GetDefaultValue(field) : GetValueEx(idx, field);
    };
    const WideString lastName = last != values.end() ? last->second : stored(lastField);
    const WideString firstName = first != values.end() ? first->second : stored(firstField);
    // An update that leaves the name as it was must not warn. It also keeps the row from being
    // found as its own duplicate in the look-up below.
    if (idx != 0 && lastName == GetValueEx(idx, lastField) &&
        firstName == GetValueEx(idx, firstField))
        return {};
    if (lastName.empty() && firstName.empty()) return {};
    if (FindIdx2Ex(lastField, lastName, firstField, firstName) == 0) return {};
    return ReplaceEvery(GetCommonMessage(343, u"Le champ %s est déjà attribué."), u"%s",
                        GetCaption(FFieldCount + 1) + u" : " + lastName + u" " + firstName);
}

// The name look-up has to come before the write, because afterwards the new row itself would
// match. An idx of 0 asks for a new key, and the key used is returned. A uniqueness clash leaves
// as an exception, before the row is written and before AfterInsert runs.
int TKVDbCompetitors::Insert(const TKVCompetitorValues& values, int idx) {
    TKVCompetitorValues copy = SplitFullName(values);
    BeforeInsert(copy);
    // Rows that ConvertTable moves were entered long ago: warning about their
    // names would hold the file locked while the box waits for the user.
    const WideString warning =
        WarnDuplicateNames() && !FConverting ? CheckDuplicateName(0, copy) : WideString();
    InTransaction([&] {
        CheckUnique(0, copy);
        idx = InsertRow(copy, idx);
    });
    // Shown once the transaction opened here is committed, so that it is not kept open while the
    // user reads the box.
    if (!warning.empty()) GetPrompts().ShowWarning(warning);
    AfterInsert(copy);
    return idx;
}

// Follows the order of Insert, with the row's own idx so that it does not clash with itself.
// Fields not in the set keep their stored values.
void TKVDbCompetitors::Update(int idx, const TKVCompetitorValues& values) {
    if (idx <= 0 || values.empty()) return;
    TKVCompetitorValues copy = SplitFullName(values);
    BeforeUpdate(idx, copy);
    // Must run before the row is written, as it compares the new name with the stored one.
    const WideString warning = WarnDuplicateNames() ? CheckDuplicateName(idx, copy) : WideString();
    InTransaction([&] {
        CheckUnique(idx, copy);
        UpdateRow(idx, copy);
    });
    if (!warning.empty()) GetPrompts().ShowWarning(warning);
    AfterUpdate(idx, copy);
}

// Expects the caller to have checked the values and opened the transaction, so that the row and
// the table's update counter are committed together.
int TKVDbCompetitors::InsertRow(const TKVCompetitorValues& values, int idx) {
    if (idx == 0) idx = NewKey(FTableName);
    Execute(InsertSql(FTableName, idx, values));
    IncUpdateValue(FTableName);
    NoteInsert();
    return idx;
}

// The statement names no columns, so the values must follow the table's own order: C_IDX, then the
// fields by rising number, leaving out those without a column. Fields not in the set get their
// default, also converted by ValueToSql.
AnsiString TKVDbCompetitors::InsertSql(const AnsiString& table, int idx,
                                       const TKVCompetitorValues& values) {
    AnsiString sql = "INSERT INTO " + QuoteSqlName(table) + " VALUES ('" + IntSqlText(idx) + "'";
    for (int field = 1; field <= FFieldCount; ++field) {
        if (ColumnPosition(field) == 0) continue;
        const auto given = values.find(field);
        const WideString value = given != values.end() ? given->second : GetDefaultValue(field);
        sql += ", '" + ValueToSql(field, value) + "'";
    }
    return sql + ")";
}

// Writes only the given fields that are available and have a column; the others are passed over
// silently.
void TKVDbCompetitors::UpdateRow(int idx, const TKVCompetitorValues& values) {
    if (idx <= 0) return;
    AnsiString assignments;
    for (const auto& [field, value] : values) {
        if (!IsFieldAvailable(field) || ColumnPosition(field) == 0) continue;
        if (!assignments.empty()) assignments += ", ";
        assignments += ColumnOf(field) + " = '" + ValueToSql(field, value) + "' ";
    }
    // With no assignment left the statement would not be valid SQL, so it is skipped; the counter
    // and the note still follow.
    if (!assignments.empty())
        Execute("UPDATE " + QuoteSqlName(FTableName) + " SET " + assignments + " WHERE C_IDX = '" +
                IntSqlText(idx) + "'");
    IncUpdateValue(FTableName);
    NoteUpdate(idx);
}

void TKVDbCompetitors::Delete(int idx) {
    if (idx <= 0) return;
    InTransaction([&] { DeleteRow(idx); });
}

// A refusal by CanDelete ends quietly: the row stays, the counter does not move, and the caller
// gets no sign of it.
void TKVDbCompetitors::DeleteRow(int idx) {
    if (!CanDelete(idx)) return;
    Execute("DELETE FROM " + QuoteSqlName(FTableName) + " WHERE C_IDX = '" + IntSqlText(idx) + "'");
    IncUpdateValue(FTableName);
    NoteDelete(idx);
}

// Clears the table in one statement and does not ask CanDelete row by row.
void TKVDbCompetitors::DeleteAll() {
    InTransaction([&] {
        Execute("DELETE FROM " + QuoteSqlName(FTableName));
        IncUpdateValue(FTableName);
        NoteDeleteAll();
    });
}

// A transponder field the layout lacks has number 0 and gets no entry, so the result can hold two,
// one or no values.
TKVCompetitorValues TKVDbCompetitors::TranspondersOf(int idx) {
    TKVCompetitorValues values;
    for (const int field : {GetTransponder1Field(), GetTransponder2Field()})
        if (field != 0) values[field] = GetValueEx(idx, field);
    return values;
}

// Gives the transponder to row idx and takes it from its present holder, if there is one. Returns
// false, with nothing written, when the input is unusable, when the row already holds it or when
// the user says no. A clash found by Update comes out as an exception instead.
bool TKVDbCompetitors::AssignTransponder(int idx, const AnsiString& transponder) {
    const int first = GetTransponder1Field();
    const int second = GetTransponder2Field();
    // An empty transponder gives nothing: writing it would empty a field.
    if (idx == 0 || first == 0 || transponder.empty()) return false;
    const int other = GetIdxFromTransponderEx(transponder);
    if (other == idx) return false;
    if (other != 0) {
        const int otherBib = GetNumEx(other);
        const int bib = GetNumEx(idx);
        // The question names both competitors by number, so it is asked only if both have one;
        // otherwise the transponder moves without asking.
        if (otherBib != 0 && bib != 0) {
            WideString question = GetCommonMessage(
                633, u"Le transpondeur %d est affecté au numéro %d. Voulez vous l'affecter au "
                     u"numéro %d ?");
            // Each pass fills the first %d still left, so the order of the list is the order in
            // the sentence: transponder, present number, new number. A translated message has to
            // keep that order.
            for (const WideString& part :
                 {UTF8ToWideString(transponder), rtl::IntToWide(otherBib), rtl::IntToWide(bib)})
                question = ReplaceFirst(question, u"%d", part);
            if (!GetPrompts().ShowQuestion(question)) return false;
        }
    }
    // Brought to the normalized form so that it can be compared with the stored values below.
    const WideString number = UTF8ToWideString(NormalizeIntText(transponder));
    TKVCompetitorValues taken;
    // Empties only the field that holds this transponder; the holder's other transponder is
    // written back unchanged.
    if (other != 0)
        for (const auto& [field, value] : TranspondersOf(other))
            taken[field] = value == number ? WideString() : value;
    TKVCompetitorValues given{{first, GetValueEx(idx, first)}};
    int target = first;
    if (second != 0 && IsFieldActive(second)) {
        given[second] = GetValueEx(idx, second);
        // The second field is used only if it is active and empty while the first is filled. With
        // "111" and "" the new one goes to the second field; with "111" and "222" it replaces
        // "111".
        if (!given[first].empty() && given[second].empty()) target = second;
    }
    given[target] = number;
    InTransaction([&] {
        // The holder must give up the transponder first, or the uniqueness check of the second
        // Update would find it still taken. One transaction around both keeps the first change
        // from being committed without the second.
        if (other != 0) Update(other, taken);
        Update(idx, given);
    });
    return true;
}

// Returns false, after a trace, when the conversion is refused or fails with a TKVDbException;
// other exceptions pass through. True can also mean that the table was replaced but its old rows
// could not be cleared, as ConvertOnce returns normally then.
bool TKVDbCompetitors::ConvertTable(const std::map<int, int>& columnToField,
                                    const TKVCompetitorValues& captions,
                                    const std::map<int, bool>& activeFlags,
                                    const std::map<int, bool>& secondFlags) {
    // ConvertOnce begins and commits transactions of its own, which cannot be done inside one held
    // by the caller.
    if (IsInTransaction()) {
        TraceText(u"TKVDbCompetitors Error : call ConvertTable with a transaction - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    if (IsReadOnly() || !GetDb() || !IsReady()) {
        TraceText(u"TKVDbCompetitors Error : call ConvertTable without a writable database - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    TFieldSettings saved;
    for (int field = 1; field <= FFieldCount; ++field) {
        saved.Captions.push_back(GetCaption(field));
        saved.Active.push_back(IsFieldActive(field));
        saved.Flags.push_back(GetFieldFlag(field));
    }
    const TKVConversionMaps maps{columnToField, captions, activeFlags, secondFlags};
    bool converted = false;
    // Read by Insert, which skips the duplicate name warning while this is set.
    FConverting = true;
    TKVBoolGuard converting(&FConverting);
    try {
        ConvertOnce(maps);
        converted = true;
    } catch (const TKVDbException& failure) {
        TraceText(u"TKVDbCompetitors Error (ConvertTable) : " + failure.GetMessage() + u" - " +
                  UTF8ToWideString(FTableName));
        // Puts back the captions and flags saved above, so that they fit the old layout again
        // after a failure.
        for (int field = 1; field <= FFieldCount; ++field) {
            const size_t at = static_cast<size_t>(field - 1);
            SetCaption(field, saved.Captions[at]);
            SetFieldActive(field, saved.Active[at]);
            SetFieldFlag(field, saved.Flags[at]);
        }
    }
    // Done after success and failure alike, since cached rows may come from either side of the
    // attempt.
    ResetCaches();
    return converted;
}

// The parts of the conversion in a row: the copy's outside any transaction,
// each tried again while the timing program's lock refuses it, then the
// replacement and the clearing of the old rows, each part in a transaction
// of its own, tried again the same way, its commit alone when a reader
// refuses it (within the retry bound counted from the commit: the work
// before it may take longer than the bound). A table changed since its copy
// was checked sends the parts back to checking it.
void TKVDbCompetitors::ConvertOnce(const TKVConversionMaps& maps) {
    // Optional, because the constructor itself may be refused by a lock: each new attempt builds
    // the object afresh in the same place.
    std::optional<TKVCompetitorsConversion> made;
    RetryWhileBusy([&] { made.emplace(*this, maps); });
    TKVCompetitorsConversion& conversion = *made;
    while (!conversion.IsDone()) {
        if (!conversion.NextPartWrites()) {
            RetryWhileBusy([&] { conversion.Step(); });
            continue;
        }
        try {
            RetryWhileBusy([&] {
                TKVDbTransactionGuard guard;
                try {
                    guard.Begin(this);
                    conversion.Step();
                    // The inner retry repeats the commit alone; without it a refused commit would
                    // roll back and run the whole step again.
                    RetryWhileBusy([&] { guard.Commit(); });
                } catch (...) {
                    // Both sides go back together, the database and the conversion's own progress,
                    // so that the next attempt repeats the same part from its start.
                    guard.Rollback();
                    conversion.Rollback();
                    throw;
                }
                // The conversion records its progress only after the database has committed, so it
                // cannot run ahead of what is stored.
                conversion.Commit();
            });
        } catch (const TKVDbException& failure) {
            // Before the replacement a failure is passed on, and ConvertTable restores the old
            // settings. After it, restoring them would no longer fit the table.
            if (!conversion.IsReplaced()) throw;
            // The table is converted; its old rows stay set aside (a full disk).
            TraceText(u"TKVDbCompetitors Warning (ConvertTable) : old rows left - " +
                      failure.GetMessage() + u" - " + UTF8ToWideString(FTableName));
            return;
        }
    }
}

// All fields are first set to their default caption and switched off, so a field that receives no
// column keeps nothing of the old layout. The maps are keyed by source column, not by field: with
// column 3 mapped to field 5, the caption stored under 3 goes to field 5. A mapped field without
// an entry in ActiveFlags stays inactive.
void TKVDbCompetitors::ApplyFieldSettings(const TKVConversionMaps& maps) {
    for (int field = 1; field <= FFieldCount; ++field) {
        SetCaption(field, GetDefaultCaption(field));
        SetFieldActive(field, false);
        SetFieldFlag(field, false);
    }
    for (const auto& [column, field] : maps.ColumnToField) {
        if (const auto caption = maps.Captions.find(column); caption != maps.Captions.end())
            SetCaption(field, caption->second);
        if (const auto active = maps.ActiveFlags.find(column); active != maps.ActiveFlags.end())
            SetFieldActive(field, active->second);
        if (const auto flag = maps.SecondFlags.find(column); flag != maps.SecondFlags.end())
            SetFieldFlag(field, flag->second);
    }
}
