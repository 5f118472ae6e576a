/*
 * Answers texts by section and name from a chain of sources: the second database, the memory
 * cache, the open language file, the fallback file, and last the caller's default. Open decides
 * whether there is a language file at all, and GetText walks the chain. With maintenance on,
 * GetText hands what it found to Maintain, which rewrites the row and marks the answer. Failed
 * queries are caught here and end in a default or a trace. The free functions at the end share one
 * process-wide store.
 */
#include "racedb/translation_store.h"

#include <cstdio>

#include "foundation/file_utils.h"
#include "foundation/tracer.h"
#include "foundation/translation_store_slot.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_retry.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr char kTable[] = "TMESSAGE";
constexpr char kCreateTable[] =
    "CREATE TABLE TMESSAGE (C_SECTION VARCHAR(32) NOT NULL, C_NAME VARCHAR(32) NOT NULL, "
    "C_VALUE VARCHAR(1020), PRIMARY KEY(C_SECTION, C_NAME))";

AnsiString Where(const AnsiString& section, const AnsiString& name) {
    return " WHERE C_SECTION='" + section + "' AND C_NAME='" + name + "'";
}

AnsiString Select(const AnsiString& section, const AnsiString& name) {
    return AnsiString("SELECT C_VALUE FROM ") + kTable + Where(section, name);
}

// A wide text as the 8-bit text of the system code page and back, as the
// trace of a differing translation shows both texts.
WideString ThroughAnsi(const WideString& text) {
    return StringToWideStringEx(WideStringToStringEx(text, CP_ACP), CP_ACP);
}

} // namespace

// Out of line: the database's class is complete only here.
TKVMessage::TKVMessage() = default;

TKVMessage::~TKVMessage() { Close(); }

void TKVMessage::Open(const WideString& path, bool maintenance) {
    // Closing first empties the cache, so texts of the previous file cannot answer for the new
    // one.
    Close();
    FMaintenance = maintenance;
    const WideString file = FindFileIgnoringCase(path);
    // Asked before the database is opened, because that call may create the file and the answer
    // would then be lost.
    const bool existed = IsExistingFile(file);
    mpDb = SmartPtr<TKVDb>(new TKVDb());
    if (!mpDb->Open(file, true)) {
        mpDb = SmartPtr<TKVDb>();
        TraceText(u"TKVMessage Error (Open) : " + file +
                  u" cannot be opened or made: every text keeps its default");
        return;
    }
    if (!existed)
        TraceText(u"TKVMessage Warning (Open) : " + file +
                  u" did not exist and was made empty: every text keeps its default");
    // A file that can be read neither now nor later (not a database, or
    // locked past the retry budget) is let go at once: kept, it would make
    // every text asked wait on it again.
    if (!CreateTable(file) || (existed && !CheckTexts(file))) mpDb = SmartPtr<TKVDb>();
}

// False, traced, when the table can be neither found nor made.
bool TKVMessage::CreateTable(const WideString& file) {
    try {
        // The look-up and the creation are retried together, so a new attempt checks again whether
        // the table has appeared meanwhile.
        RetryWhileBusy([this] {
            if (!mpDb->IsTableCreate(kTable)) mpDb->Execute(kCreateTable);
        });
        return true;
    } catch (const TKVDbException& failure) {
        TraceText(u"TKVMessage Error (Open) : " + file + u" : " + failure.GetMessage());
        return false;
    }
}

// Traces a file that holds no text; false when it cannot be read.
bool TKVMessage::CheckTexts(const WideString& file) {
    try {
        // The query yields 1 at the first non-empty text and nothing otherwise, so an empty answer
        // means a file without texts. LIMIT 1 stops the scan there.
        const AnsiString anyText =
            AnsiString("SELECT 1 FROM ") + kTable + " WHERE C_VALUE <> '' LIMIT 1";
        if (mpDb->ExecuteSimpleQuery(anyText).empty())
            TraceText(u"TKVMessage Warning (Open) : " + file +
                      u" holds no texts: every text keeps its default");
        return true;
    } catch (const TKVDbException& failure) {
        TraceText(u"TKVMessage Error (Open) : " + file + u" : " + failure.GetMessage());
        return false;
    }
}

// The second database, the fallback file's name and the maintenance flag are left as they are.
void TKVMessage::Close() {
    mpDb = SmartPtr<TKVDb>();
    FCache.clear();
}

WideString TKVMessage::GetText(const AnsiString& section, const AnsiString& name,
                               const WideString& defaultText) {
    // An answer found here is returned at once and not cached, so the second database is asked
    // again at each request.
    if (mpSecondDb.get()) {
        WideString second = AskSecondDb(Select(section, name));
        if (!second.empty()) return second;
    }
    if (!mpDb.get()) return defaultText;
    const AnsiString key = section + "." + name;
    if (auto found = FCache.find(key); found != FCache.end()) return found->second;
    const AnsiString select = Select(section, name);
    WideString stored;
    try {
        stored = mpDb->ExecuteSimpleQuery(select);
    } catch (const TKVDbException&) {
        return defaultText;
    }
    // The fallback is asked only when the language file has no text. If reading it fails, the
    // default is returned without being cached.
    if (stored.empty() && !mDefaultFile.empty() && !ReadDefaultFile(select, stored))
        return defaultText;
    // Leaves before the cache is filled, so with maintenance on each request compares the default
    // with the file again.
    if (FMaintenance) return Maintain(section, name, defaultText, stored);
    // The default is cached too: a text found nowhere is looked up once, and later calls get the
    // default given by the first.
    if (stored.empty()) stored = defaultText;
    FCache[key] = stored;
    return stored;
}

WideString TKVMessage::AskSecondDb(const AnsiString& select) {
    try {
        return mpSecondDb->ExecuteSimpleQuery(select);
    } catch (const TKVDbException&) {
        return {};
    }
}

// False when the fallback file failed to answer.
bool TKVMessage::ReadDefaultFile(const AnsiString& select, WideString& stored) {
    TKVDb fallback;
    // A fallback that cannot be opened counts as holding no text, not as a failed read: stored
    // stays empty and GetText goes on to the default.
    if (!fallback.Open(mDefaultFile, false)) return true;
    try {
        stored = fallback.ExecuteSimpleQuery(select);
        return true;
    } catch (const TKVDbException&) {
        return false;
    }
}

WideString TKVMessage::Maintain(const AnsiString& section, const AnsiString& name,
                                const WideString& defaultText, const WideString& stored) {
    if (stored == defaultText) return u"*** " + defaultText;
    try {
        // Deleting first lets one INSERT serve both a missing and a differing text, as the primary
        // key admits a single row for a section and name.
        mpDb->Execute(AnsiString("DELETE FROM ") + kTable + Where(section, name));
        mpDb->Execute(AnsiString("INSERT INTO ") + kTable + " VALUES('" + section + "','" + name +
                      "','" + QuoteSqlWideText(defaultText) + "')");
    } catch (const TKVDbException&) {
        // The marker below still tells what the file held.
    }
    if (stored.empty()) return u"*N* " + defaultText;
    TraceText(u"TKVMessage Error : (" + FromDefaultCodePage(section) + u"," +
              FromDefaultCodePage(name) + u") " + ThroughAnsi(defaultText) + u" <> " +
              ThroughAnsi(stored));
    return u"*E* " + defaultText;
}

TKVMessage* GetMessageInstance() {
    // The slot receives the store together with the function that deletes it, so callers only
    // borrow the pointer.
    if (!MessageInstance())
        SetMessageInstance(new TKVMessage(), [](TKVMessage* message) { delete message; });
    return MessageInstance();
}

WideString GetCommonMessage(int32_t number, const WideString& defaultText) {
    // The longest number, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char name[16];
    std::snprintf(name, sizeof name, "%03d", static_cast<int>(number));
    return GetMessageText("Common", name, defaultText);
}

WideString GetMessageText(const AnsiString& section, const AnsiString& name,
                          const WideString& defaultText) {
    return GetMessageInstance()->GetText(section, name, defaultText);
}
