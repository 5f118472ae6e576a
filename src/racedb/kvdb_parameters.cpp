/*
 * Stores named settings as text, in a two-column table or in one ini section, and converts them to
 * and from numbers, flags, colours, fonts and long texts. All typed access ends in the virtual
 * pair GetValueEx and SetValueEx, so a derived store can change where values live by overriding
 * these two. Reads come in three layers: a single try, a strict form that retries while the
 * database is busy and then raises, and a public form that turns the failure into a default.
 * Writes are not retried and let failures through. In table mode an optional cache follows the
 * table's update counter, which every write here moves in its own transaction.
 */
#include "racedb/kvdb_parameters.h"

#include <algorithm>
#include <string>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "platform/graphics/font.h"
#include "platform/rtl/exceptions.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr int kWideValueLength = 255;
// A piece is counted in bytes, so its end may fall inside a UTF-8 character. That does no harm
// because the pieces are joined before they are decoded.
constexpr size_t kPieceBytes = 255;
constexpr char kLineBreak[] = "\r\n";
// The stored form is the four characters \CR\, which keep a text of several lines on one line; an
// ini value would otherwise lose all but its first line.
constexpr char kStoredLineBreak[] = "\\CR\\";

void Trace(const char16_t* text) { TraceText(text); }

AnsiString FlagText(bool on) { return on ? "1" : "0"; }

} // namespace

// Retried reads: the result, or the last failure traced and raised again.
template <typename Read> auto TKVDbParameters::Patiently(const char16_t* operation, Read read) {
    // Only database failures are traced here. Another exception, such as the conversion error of a
    // bad colour, passes through to the public getter, which traces it itself.
    try {
        return RetryWhileBusy(read);
    } catch (const TKVDbException& failure) {
        TraceText(
            MakeTraceText(GetClassName(), TTraceLevel::Error, operation, failure.GetMessage()));
        throw;
    }
}

TKVDbParameters::TKVDbParameters(uint8_t accessMode, const AnsiString& tableName,
                                 const AnsiString& sectionName)
    : TKVDbCustomAccess(accessMode), FFont(std::make_unique<TFont>()), FTableName(tableName),
      FSectionName(sectionName) {}

TKVDbParameters::~TKVDbParameters() = default;

AnsiString TKVDbParameters::GetValueEx(const AnsiString& key) {
    if (key.empty()) {
        Trace(u"TKVDbParameters Warning (GetValueEx): index is empty");
        return {};
    }
    if (!IsReady()) {
        Trace(u"TKVDbParameters Error (GetValueEx): Db not ready");
        return {};
    }
    if (!IsTableMode())
        return IniBytesOfText(
            mpIniFile->ReadString(IniTextOfBytes(FSectionName), IniTextOfBytes(key), u""));
    if (FCacheOn) {
        // A hit is answered without asking the database, so changes made by other programs stay
        // unseen until UpdateCache notices the counter.
        if (auto found = FCache.find(key); found != FCache.end()) return found->second;
    }
    AnsiString value = ExecuteSimpleQueryEx("SELECT C_VALUE FROM " + QuoteSqlName(FTableName) +
                                            " WHERE C_PARAM = '" + QuoteSqlText(key) + "'");
    // The result is kept even when it is empty, so a key without a value is not queried again
    // until the cache is cleared.
    if (FCacheOn) FCache[key] = value;
    return value;
}

void TKVDbParameters::SetValueEx(const AnsiString& key, const AnsiString& value) {
    if (key.empty()) {
        Trace(u"TKVDbParameters Warning (SetValueEx): index is empty");
        return;
    }
    if (!IsReady()) return;
    if (!IsTableMode()) {
        AnsiString line = value;
        // File mode keeps the first line of a longer text and traces the loss. Long texts should
        // go through SetWideTextValue, which encodes the line breaks first.
        if (CountLines(value) > 1) {
            Trace(u"TKVDbParameters Warning : text > 1 lines");
            line = GetLine(value, 1);
        }
        mpIniFile->WriteString(IniTextOfBytes(FSectionName), IniTextOfBytes(key),
                               IniTextOfBytes(line));
        return;
    }
    // Keys are quoted too: one holding an apostrophe (a name typed by a user)
    // stays a key instead of breaking the statement.
    const AnsiString quotedKey = QuoteSqlText(key);
    // DELETE then INSERT replaces the value whether or not the key was there; the primary key
    // would refuse a second row.
    WriteTable("DELETE FROM " + QuoteSqlName(FTableName) + " WHERE C_PARAM = '" + quotedKey + "'",
               "INSERT INTO " + QuoteSqlName(FTableName) + " VALUES ('" + quotedKey + "','" +
                   QuoteSqlText(value) + "')");
    // This comes after the write, so one that throws leaves the cache as it was. The cached
    // counter moves by one just as the table's did: if both were 7, both are now 8, and
    // UpdateCache sees no reason to reload for our own change.
    if (!FCacheOn) return;
    ++FCacheUpdateValue;
    FCache[key] = value;
}

void TKVDbParameters::WriteTable(const AnsiString& first, const AnsiString& second) {
    TKVDbTransactionGuard guard;
    // When the caller already has a transaction open, the statements join it and the caller
    // decides whether they last.
    if (!IsInTransaction()) guard.Begin(this);
    Execute(first);
    // An empty second statement means there is none, as when DeleteAllEx clears the table.
    if (!second.empty()) Execute(second);
    // It belongs inside the transaction: a rolled-back write must not announce a change, and a
    // committed one must not go unannounced.
    IncUpdateValue(FTableName);
    guard.Commit();
}

bool TKVDbParameters::Create() {
    if (!IsReady()) return false;
    // Refused before any try, so the retries never run inside somebody else's transaction.
    if (IsInTransaction()) {
        Trace(u"TKVDbParameters Error : call Create with a transaction");
        return false;
    }
    return Patiently(u"Create", [this] { return CreateEx(); });
}

bool TKVDbParameters::CreateEx() {
    // An existing table gives false as well: the result says whether this call made the table, not
    // whether the table is there.
    if (!IsReady() || !IsTableMode() || IsTableCreate(FTableName)) return false;
    // A read-only access skips the statement: it makes nothing, so it says so.
    if (IsReadOnly()) {
        Trace(u"TKVDbParameters Error : call Create on a read-only access");
        return false;
    }
    try {
        Execute("CREATE TABLE " + QuoteSqlName(FTableName) +
                " (C_PARAM CHAR(32) NOT NULL, C_VALUE VARCHAR(510), PRIMARY KEY(C_PARAM))");
        return true;
    } catch (const TKVDbException&) {
        // The check above may have met a lock and missed a table that exists.
        if (IsTableCreate(FTableName)) return false;
        throw;
    }
}

// Into a file, the keys go in one batch: the file is written once at the end
// (also when the source fails, keeping what was copied) instead of being
// rewritten and synced once per key.
void TKVDbParameters::CopyFrom(TKVDbParameters& other) {
    // Stays null in table mode, and also when the caller has already begun an ini batch; that
    // batch is then left for the caller to end.
    TKVIniFile* target = mpIniFile && !mpIniFile->IsInUpdate() ? mpIniFile : nullptr;
    if (target) target->BeginUpdate();
    try {
        CopyKeysFrom(other);
    } catch (...) {
        if (target) target->EndUpdate();
        throw;
    }
    if (target) target->EndUpdate();
    // Table reads after the copy start from an empty cache and fetch the values again.
    FCache.clear();
}

void TKVDbParameters::CopyKeysFrom(TKVDbParameters& other) {
    // The source's kind decides how its keys are listed; the values then go through its own
    // GetValueEx and this store's SetValueEx, so any pairing of file and table works.
    if (TKVIniFile* file = other.GetIniFile()) {
        TKVList2<WideString> keys;
        file->ReadSection(IniTextOfBytes(other.GetSectionName()), keys);
        for (int i = 1; i <= keys.Count(); ++i) {
            const AnsiString key = IniBytesOfText(keys.Get(i));
            SetValueEx(key, other.GetValueEx(key));
        }
    } else if (TKVDb* db = other.GetDb()) {
        TKVDbQuery query;
        query.SetDb(db);
        query.ExecuteEx("SELECT C_PARAM FROM " + other.GetTableName());
        // A key is taken as the bytes the table holds, the form its value is
        // found under: decoding it as UTF-8 and narrowing it would lose the
        // value of every key with an accent.
        for (int row = 1; row <= query.GetRowCount(); ++row) {
            const AnsiString key = query.GetField(row, 1);
            if (!key.empty()) SetValueEx(key, other.GetValueEx(key));
        }
    }
}

void TKVDbParameters::UseCache(bool on, bool preload) {
    if (!IsTableMode()) {
        Trace(u"TKVDbParameters Warning : UseCache can't be actived");
        return;
    }
    FCacheOn = on;
    FPreload = preload;
    FCache.clear();
    // The value -1 stands for "nothing loaded": it makes the UpdateCache below see a difference.
    // If that load fails it stays -1, so a later call tries again.
    FCacheUpdateValue = -1;
    if (!on) {
        Trace(u"TKVDbParameters Information : UseCache unactived");
        return;
    }
    UpdateCache();
    Trace(u"TKVDbParameters Information : UseCache actived");
}

bool TKVDbParameters::UpdateCache() {
    if (!FCacheOn || !IsTableMode()) {
        Trace(u"TKVDbParameters Warning (UpdateCache) : not permit");
        return false;
    }
    try {
        // The counter is read before the rows. A write that lands in between leaves us with the
        // older number, so the next call reloads instead of missing the change.
        const int counter = GetUpdateValue(FTableName);
        if (counter == FCacheUpdateValue) return false;
        FCache.clear();
        // Without preload the cache just starts empty and GetValueEx fills it key by key.
        if (FPreload) {
            TKVDbQuery query;
            query.SetDb(mpDb);
            query.ExecuteEx("SELECT * FROM " + QuoteSqlName(FTableName));
            // C_PARAM is a fixed-width CHAR column, so a key can come back padded with blanks;
            // untrimmed, it would not match the key that GetValueEx looks up.
            for (int row = 1; row <= query.GetRowCount(); ++row)
                FCache[TrimRightText(query.GetField(row, 1))] = query.GetField(row, 2);
        }
        // Recorded only once the rows are in. A failure on the way keeps the old number, and the
        // next call loads again.
        FCacheUpdateValue = counter;
        return true;
    } catch (const TKVDbException&) {
        // False thus covers both "nothing changed" and "could not read"; the caller is not told
        // which.
        return false;
    }
}

void TKVDbParameters::DeleteAllEx() {
    if (!IsReady()) return;
    if (!IsTableMode()) {
        // File mode removes the whole section; there is neither a counter nor a cache to adjust.
        mpIniFile->EraseSection(IniTextOfBytes(FSectionName));
        return;
    }
    WriteTable("DELETE FROM " + QuoteSqlName(FTableName), "");
    if (!FCacheOn) return;
    // Same step as in SetValueEx: the table's counter moved by one, and the emptied cache already
    // matches the emptied table.
    ++FCacheUpdateValue;
    FCache.clear();
}

// Typed reads, one try each.

WideString TKVDbParameters::GetWideValueEx(const AnsiString& key) {
    return UTF8ToWideString(GetValueEx(key));
}

// Rebuilds a text from its byte count and its numbered pieces. A stored text of 600 bytes has
// "_COUNT" 600 and the pieces "_LINE1" to "_LINE3" of 255, 255 and 90 bytes. A missing, unreadable
// or negative count is taken as 0 and gives an empty text.
WideString TKVDbParameters::GetWideTextValueEx(const AnsiString& key) {
    const size_t count =
        static_cast<size_t>(std::max(0, StrToIntDef(GetValueEx(key + "_COUNT"), 0)));
    AnsiString text;
    // The count ends the loop, not the absence of a next piece. When a text of 600 bytes is
    // replaced by one of 300, the old "_LINE3" is still stored, but reading stops after "_LINE2".
    for (int n = 1; text.size() < count; ++n) {
        const AnsiString piece = GetValueEx(key + "_LINE" + std::to_string(n));
        // Without this exit a missing piece would keep the loop running for ever, since the text
        // would no longer grow. What was read so far is returned.
        if (piece.empty()) {
            Trace(u"TKVDbParameters Warning : GetWideTextValueEx() return bad string");
            break;
        }
        text += piece;
    }
    // The markers are turned back after joining, because one of them may be split across two
    // pieces.
    return UTF8ToWideString(KVreplace(text, kStoredLineBreak, kLineBreak));
}

int TKVDbParameters::GetIntValueEx(const AnsiString& key, int defaultValue) {
    return StrToIntDef(GetValueEx(key), defaultValue);
}

bool TKVDbParameters::GetBoolValueEx(const AnsiString& key, bool defaultValue) {
    const AnsiString value = GetValueEx(key);
    // Only the exact texts "1" and "0" count; a missing value or any other text gives the default.
    if (value == "1") return true;
    if (value == "0") return false;
    return defaultValue;
}

TColor TKVDbParameters::GetColorValueEx(const AnsiString& key) {
    const AnsiString value = GetValueEx(key);
    return value.empty() ? clWhite : StringToColor(value);
}

// Fills the store's one font from a text of the form name;size;colour;style and returns a pointer
// to it. The store keeps ownership, and the next font read changes what the caller is looking at.
TFont* TKVDbParameters::GetFontValueEx(const AnsiString& key) {
    // The font still holds the previous read, so it is reset first; a field missing below then
    // means Arial, 8, black or plain rather than a leftover.
    ResetFont();
    const AnsiString value = GetValueEx(key);
    if (value.empty()) return FFont.get();
    const AnsiString name = GetField(value, 1, ";", "");
    const AnsiString size = GetField(value, 2, ";", "");
    const AnsiString color = GetField(value, 3, ";", "");
    const AnsiString style = GetField(value, 4, ";", "");
    if (!name.empty()) FFont->SetName(FromDefaultCodePage(name));
    if (!size.empty()) FFont->SetSize(StrToIntDef(size, 8));
    // The style is four flags in the order of the table below: "1010" is bold and struck out. A
    // shorter text is ignored and the style stays plain.
    if (style.size() >= 4) {
        TFontStyles styles;
        const TFontStyle order[] = {TFontStyle::fsBold, TFontStyle::fsItalic,
                                    TFontStyle::fsStrikeOut, TFontStyle::fsUnderline};
        for (size_t i = 0; i < 4; ++i) {
            if (style[i] == '1') styles.Include(order[i]);
        }
        FFont->SetStyle(styles);
    }
    // Last, so that the font holds everything else when the colour raises.
    if (!color.empty()) FFont->SetColor(StringToColor(color));
    return FFont.get();
}

TFont* TKVDbParameters::ResetFont() {
    FFont->SetName(u"Arial");
    FFont->SetSize(8);
    FFont->SetColor(clBlack);
    FFont->SetStyle(TFontStyles());
    return FFont.get();
}

WideString TKVDbParameters::GetWideValueStrict(const AnsiString& key) {
    return Patiently(u"GetWideValue", [&] { return GetWideValueEx(key); });
}

WideString TKVDbParameters::GetWideTextValueStrict(const AnsiString& key) {
    // The retry covers the count and all the pieces together, so a try that fails midway starts
    // again from the count.
    return Patiently(u"GetWideTextValue", [&] { return GetWideTextValueEx(key); });
}

int TKVDbParameters::GetIntValueStrict(const AnsiString& key, int defaultValue) {
    return Patiently(u"GetIntValue", [&] { return GetIntValueEx(key, defaultValue); });
}

bool TKVDbParameters::GetBoolValueStrict(const AnsiString& key, bool defaultValue) {
    return Patiently(u"GetBoolValue", [&] { return GetBoolValueEx(key, defaultValue); });
}

TColor TKVDbParameters::GetColorValueStrict(const AnsiString& key) {
    return Patiently(u"GetColorValue", [&] { return GetColorValueEx(key); });
}

TFont* TKVDbParameters::GetFontValueStrict(const AnsiString& key) {
    return Patiently(u"GetFontValue", [&] { return GetFontValueEx(key); });
}

// Public getters: the strict read, or the default once it gave up.

WideString TKVDbParameters::GetWideValue(const AnsiString& key) {
    try {
        return GetWideValueStrict(key);
    } catch (const TKVDbException&) {
        return {};
    }
}

WideString TKVDbParameters::GetWideTextValue(const AnsiString& key) {
    try {
        return GetWideTextValueStrict(key);
    } catch (const TKVDbException&) {
        return {};
    }
}

int TKVDbParameters::GetIntValue(const AnsiString& key, int defaultValue) {
    try {
        return GetIntValueStrict(key, defaultValue);
    } catch (const TKVDbException&) {
        return defaultValue;
    }
}

bool TKVDbParameters::GetBoolValue(const AnsiString& key, bool defaultValue) {
    try {
        return GetBoolValueStrict(key, defaultValue);
    } catch (const TKVDbException&) {
        return defaultValue;
    }
}

// A stored colour that is no colour (a damaged file) gives the default too:
// the board keeps running with white, or with the font's other properties.
TColor TKVDbParameters::GetColorValue(const AnsiString& key) {
    try {
        return GetColorValueStrict(key);
    } catch (const TKVDbException&) {
        return clWhite;
    } catch (const EConvertError& error) {
        TraceBadColor(u"GetColorValue", error);
        return clWhite;
    }
}

TFont* TKVDbParameters::GetFontValue(const AnsiString& key) {
    try {
        return GetFontValueStrict(key);
    } catch (const TKVDbException&) {
        // A failed read gives the complete default font, never a half-filled one.
        return ResetFont();
    } catch (const EConvertError& error) {
        TraceBadColor(u"GetFontValue", error);
        // The name, size and style were set before the colour raised, so they are kept, with the
        // black from the reset.
        return FFont.get();
    }
}

void TKVDbParameters::TraceBadColor(const char16_t* operation, const EConvertError& error) const {
    TraceText(MakeTraceText(GetClassName(), TTraceLevel::Error, operation, error.Message()));
}

// Setters: never retried.

void TKVDbParameters::SetWideValue(const AnsiString& key, const WideString& value) {
    // The limit counts wide characters and is applied before encoding, so the stored UTF-8 can be
    // longer than 255 bytes.
    SetValueEx(key, WideStringToUTF8(LeftWideText(value, kWideValueLength)));
}

// The count and the pieces go in together: a write that fails half way (the
// file locked by another program) would otherwise leave the new count with
// old pieces, which read back as a mix of both texts. In a table that is one
// transaction, in an ini file one batch (one save, cancelled on failure).
void TKVDbParameters::SetWideTextValue(const AnsiString& key, const WideString& value) {
    // Line breaks are encoded before the size is taken, so "_COUNT" matches the stored pieces:
    // "A", a line break and "B" are 4 bytes but are stored and counted as 6.
    const AnsiString text = KVreplace(WideStringToUTF8(value), kLineBreak, kStoredLineBreak);
    // On a store that is not open no transaction is begun; the SetValueEx calls below deal with
    // that state themselves.
    const bool open = IsTableMode() ? mpDb->IsOpen() : mpIniFile && mpIniFile->IsOpen();
    TKVDbTransactionGuard guard;
    if (open && !IsInTransaction()) guard.Begin(this);
    try {
        SetValueEx(key + "_COUNT", std::to_string(text.size()));
        // An empty text writes just the count 0, which is enough for it to read back as empty even
        // if old pieces remain.
        for (size_t start = 0, n = 1; start < text.size(); start += kPieceBytes, ++n)
            SetValueEx(key + "_LINE" + std::to_string(n), text.substr(start, kPieceBytes));
        guard.Commit();
    } catch (const TKVDbException&) {
        FCache.clear(); // it may hold pieces that were rolled back
        throw;
    }
}

void TKVDbParameters::SetIntValue(const AnsiString& key, int value) {
    SetValueEx(key, std::to_string(value));
}

void TKVDbParameters::SetBoolValue(const AnsiString& key, bool value) {
    SetValueEx(key, FlagText(value));
}

void TKVDbParameters::SetColorValue(const AnsiString& key, TColor value) {
    SetValueEx(key, ColorToString(value));
}

void TKVDbParameters::SetFontValue(const AnsiString& key, const TFont* font) {
    // A null font leaves the stored value as it is.
    if (!font) return;
    const TFontStyles style = font->Style();
    // The field order and the order of the four flags must match what GetFontValueEx reads. Arial
    // 12 in bold is stored as "Arial;12;", the colour text, then ";1000".
    SetValueEx(key, ToDefaultCodePage(font->Name()) + ";" + std::to_string(font->Size()) + ";" +
                        ColorToString(font->Color()) + ";" +
                        FlagText(style.Contains(TFontStyle::fsBold)) +
                        FlagText(style.Contains(TFontStyle::fsItalic)) +
                        FlagText(style.Contains(TFontStyle::fsStrikeOut)) +
                        FlagText(style.Contains(TFontStyle::fsUnderline)));
}
