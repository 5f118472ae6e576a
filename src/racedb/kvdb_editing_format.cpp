/*
 * Reads and writes key/value pairs that belong to a numbered format, in a database table or in ini
 * sections, depending on which of the two is attached. The selected number is shared state: it
 * goes into the WHERE clause or the section name, so it must be set before values are read or
 * written. The typed accessors inherited from the base class reach the data through the two
 * overrides here. Copying walks the source's formats, selects each number in turn and writes
 * through the same setter, inside one transaction.
 */
#include "racedb/kvdb_editing_format.h"

#include <string>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/table_support.h"

TKVDbEditingFormat::TKVDbEditingFormat(uint8_t accessMode, const AnsiString& tableName,
                                       const AnsiString& sectionName)
    : TKVDbParameters(accessMode, tableName, sectionName) {}

// The number is appended to the section name without a separator: "Formats" with format 3 selected
// gives "Formats3". CopyFromFile relies on this form when it takes the number back out of a
// section name.
WideString TKVDbEditingFormat::FormatSection() const {
    return IniTextOfBytes(GetSectionName() + std::to_string(FNumEdit));
}

// Numbers start at 1, so the initial 0 means that no format is selected. The callers return early
// on false, which keeps rows and sections of format 0 from being made.
bool TKVDbEditingFormat::HasFormat(const char16_t* operation, bool traceError) const {
    if (FNumEdit > 0) return true;
    if (traceError)
        TraceText(WideString(u"TKVDbEditingFormat Error (") + operation + u"): idx not defined");
    return false;
}

AnsiString TKVDbEditingFormat::GetValueEx(const AnsiString& key) {
    if (!HasFormat(u"GetValueEx", true)) return {};
    if (key.empty()) {
        TraceText(u"TKVDbEditingFormat Warning (GetValueEx): index is empty");
        return {};
    }
    if (!IsReady()) return {};
    // No database pointer means file mode; IsReady has already passed, so the ini file is used.
    if (!mpDb)
        return IniBytesOfText(mpIniFile->ReadString(FormatSection(), IniTextOfBytes(key), u""));
    return ExecuteSimpleQueryEx("SELECT C_VALUE FROM " + GetTableName() + " WHERE C_NUMEDIT = '" +
                                std::to_string(FNumEdit) + "' AND C_PARAM = '" + QuoteSqlText(key) +
                                "'");
}

void TKVDbEditingFormat::SetValueEx(const AnsiString& key, const AnsiString& value) {
    if (!HasFormat(u"SetValueEx", true)) return;
    if (key.empty()) {
        TraceText(u"TKVDbEditingFormat Warning (SetValueEx): index is empty");
        return;
    }
    if (!IsReady()) return;
    if (!mpDb) {
        AnsiString line = value;
        // An ini value takes a single line, so a longer text is cut to its first line with a
        // trace. Table mode stores the text whole.
        if (CountLines(value) > 1) {
            TraceText(u"TKVDbEditingFormat Warning : text > 1 lines");
            line = GetLine(value, 1);
        }
        mpIniFile->WriteString(FormatSection(), IniTextOfBytes(key), IniTextOfBytes(line));
        return;
    }
    const AnsiString number = std::to_string(FNumEdit);
    TKVDbTransactionGuard guard;
    // A transaction is begun only when none is open. Inside CopyFrom the writes therefore join the
    // copy's transaction instead of committing one by one.
    if (!IsInTransaction()) guard.Begin(this);
    // Removing the old row first lets one path serve both new and existing keys; without it the
    // INSERT would break the primary key on number and key.
    Execute("DELETE FROM " + GetTableName() + " WHERE C_NUMEDIT = '" + number +
            "' AND C_PARAM = '" + QuoteSqlText(key) + "'");
    Execute("INSERT INTO " + GetTableName() + " VALUES ('" + number + "','" + QuoteSqlText(key) +
            "','" + QuoteSqlText(value) + "')");
    // The table's counter moves in the same transaction as the rows, so other readers do not see
    // one change without the other.
    IncUpdateValue(GetTableName());
    guard.Commit();
}

bool TKVDbEditingFormat::Create() {
    // The primary key is the pair, so the same key can exist under several format numbers but once
    // within a number.
    return CreateTable(*this, GetClassName(), GetTableName(),
                       "CREATE TABLE " + GetTableName() +
                           " (C_NUMEDIT INTEGER NOT NULL, C_PARAM CHAR(20) NOT NULL, C_VALUE "
                           "VARCHAR(510), PRIMARY KEY(C_NUMEDIT, C_PARAM))");
}

void TKVDbEditingFormat::CopyFrom(TKVDbParameters& other) {
    auto* source = dynamic_cast<TKVDbEditingFormat*>(&other);
    // The cast gives null for a store of another kind, whose pairs carry no format number to copy
    // them under.
    if (!source || !IsReady()) return;
    TKVDbTransactionGuard guard;
    if (!IsInTransaction()) guard.Begin(this);
    if (source->GetIniFile())
        CopyFromFile(*source);
    else if (source->GetDb())
        CopyFromTable(*source);
    // Reached only when the whole copy went through; an exception leaves before the commit.
    guard.Commit();
}

// The sections named by the other's section name and a format number, in
// file order; a section whose rest is not a number is skipped.
void TKVDbEditingFormat::CopyFromFile(TKVDbEditingFormat& other) {
    const WideString prefix = IniTextOfBytes(other.GetSectionName());
    TKVList2<WideString> sections;
    other.GetIniFile()->ReadSections(sections);
    for (int i = 1; i <= sections.Count(); ++i) {
        const WideString section = sections.Get(i);
        if (section.compare(0, prefix.size(), prefix) != 0) continue;
        // With the prefix "Formats", "Formats12" gives 12, while "FormatsOld" and a bare "Formats"
        // give 0 and are skipped.
        const int number = StrToIntDef(section.substr(prefix.size()), 0);
        if (number == 0) continue;
        TKVList2<WideString> keys;
        other.GetIniFile()->ReadSection(section, keys);
        // Both stores must be on this number before the loop below: the source reads and this
        // store writes through its own selected format.
        other.SetNumEdit(number);
        SetNumEdit(number);
        for (int k = 1; k <= keys.Count(); ++k) {
            const AnsiString key = IniBytesOfText(keys.Get(k));
            SetValueEx(key, other.GetValueEx(key));
        }
    }
}

void TKVDbEditingFormat::CopyFromTable(TKVDbEditingFormat& other) {
    TKVDbQuery query;
    query.SetDb(other.GetDb());
    query.ExecuteEx("SELECT C_NUMEDIT, C_PARAM, C_VALUE FROM " + other.GetTableName());
    for (int row = 1; row <= query.GetRowCount(); ++row) {
        // The number and the value come with the row itself, so the source's selected format plays
        // no part in what is read.
        const int number = StrToIntDef(query.GetField(row, 1), 0);
        if (number == 0) continue;
        SetNumEdit(number);
        const AnsiString key = query.GetField(row, 2);
        // Rows without a key are passed over here, as SetValueEx would refuse them with a trace
        // for each.
        if (!key.empty()) SetValueEx(key, query.GetField(row, 3));
    }
}

void TKVDbEditingFormat::UseCache(bool /*on*/, bool /*preload*/) {
    TraceText(u"TKVDbEditingFormat Error (UseCache) : not permit");
}

bool TKVDbEditingFormat::UpdateCache() {
    TraceText(u"TKVDbEditingFormat Error (UpdateCache) : not permit");
    return false;
}

void TKVDbEditingFormat::DeleteAllEx() {
    // The base version would erase the section with the bare section name, not the numbered ones
    // that hold the formats.
    if (GetIniFile()) {
        TraceText(u"TKVDbEditingFormat Error (DeleteAllEx) : not permit with file mode");
        return;
    }
    TKVDbParameters::DeleteAllEx();
}
