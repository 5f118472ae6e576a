#pragma once
// TKVDbParameters: named settings, one 8-bit raw value per key, kept in a
// two-column table (C_PARAM, C_VALUE) of a database (table mode) or in one
// section of an ini file (file mode), with typed reads and writes on top:
//
//   wide text    UTF-8 of its first 255 characters
//   multi-line   key_COUNT (UTF-8 bytes, CR LF written "\CR\") and key_LINE1,
//                key_LINE2... of 255 bytes each
//   integer      decimal; boolean "1" / "0"
//   colour       a colour name ("clRed") or "$" and eight hexadecimal digits
//   font         name;size;colour;BISU (four "1"/"0": bold, italic,
//                strike-out, underline), e.g. "Tahoma;10;clRed;1001"
//
// In file mode keys, section and raw values pass through the ANSI code page
// byte by byte, so a UTF-8 value shows in the file as the characters of its
// bytes and reads back unchanged, as existing settings files hold them.
//
// Every typed read goes through GetValueEx and every write through
// SetValueEx, so a subclass that overrides those two moves all values.
// Reads come in three forms:
//   ...Ex      one try; a TKVDbException reaches the caller;
//   Get...     tries again while another program holds the file (busy or
//              locked, within the bound of kvdb_retry.h), then gives the
//              default and traces the failure; a stored colour that is no
//              colour gives the default colour too (EConvertError in the
//              other forms);
//   ...Strict  the same tries, then raises: for a read that decides what gets
//              written, which must never take a locked file for a default.
// Setters never retry.
//
// In table mode a memory cache answers reads without SQL; it reloads only in
// UpdateCache, when the table's change counter moved (another writer).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/graphics/colors.h"
#include "racedb/kvdb_custom_access.h"

class EConvertError;
class TFont;

class TKVDbParameters : public TKVDbCustomAccess {
public:
    TKVDbParameters(uint8_t accessMode, const AnsiString& tableName, const AnsiString& sectionName);
    ~TKVDbParameters() override;

    WideString GetClassName() const override { return u"TKVDbParameters"; }
    int GetCacheUpdateValue() const override { return FCacheUpdateValue; }
    // The raw value; "" when missing.
    virtual AnsiString GetValueEx(const AnsiString& key);
    virtual void SetValueEx(const AnsiString& key, const AnsiString& value);
    virtual AnsiString GetTableName() const { return FTableName; }
    virtual AnsiString GetSectionName() const { return FSectionName; }
    // Makes the table when missing, outside any transaction, trying again
    // within the bound while the file is busy; then raises. True when it made
    // the table; false in file mode, inside a transaction, on a read-only
    // access, or when it exists.
    virtual bool Create();
    // Copies every key of the other set into this one; keys only here stay.
    virtual void CopyFrom(TKVDbParameters& other);
    virtual void UseCache(bool on, bool preload);
    // Rebuilds the cache when the table's change counter moved; true then.
    virtual bool UpdateCache();
    virtual void DeleteAllEx();

    // Makes the table when missing, inside the caller's transaction when one
    // is open (to make and fill it at once); one try, failures raise.
    bool CreateEx();

    WideString GetWideValueEx(const AnsiString& key);
    WideString GetWideTextValueEx(const AnsiString& key);
    int GetIntValueEx(const AnsiString& key, int defaultValue);
    bool GetBoolValueEx(const AnsiString& key, bool defaultValue);
    // White when missing; a text that is no colour raises EConvertError.
    TColor GetColorValueEx(const AnsiString& key);
    // The object's own font, overwritten by the next font read; Arial, 8,
    // black, no style where the value says nothing.
    TFont* GetFontValueEx(const AnsiString& key);

    WideString GetWideValue(const AnsiString& key);
    WideString GetWideTextValue(const AnsiString& key);
    int GetIntValue(const AnsiString& key, int defaultValue);
    bool GetBoolValue(const AnsiString& key, bool defaultValue);
    TColor GetColorValue(const AnsiString& key);
    TFont* GetFontValue(const AnsiString& key);

    WideString GetWideValueStrict(const AnsiString& key);
    WideString GetWideTextValueStrict(const AnsiString& key);
    int GetIntValueStrict(const AnsiString& key, int defaultValue);
    bool GetBoolValueStrict(const AnsiString& key, bool defaultValue);
    TColor GetColorValueStrict(const AnsiString& key);
    TFont* GetFontValueStrict(const AnsiString& key);

    void SetWideValue(const AnsiString& key, const WideString& value);
    // The count and every piece in one transaction (the caller's when open),
    // or one ini batch in file mode: all of them or, on failure, none.
    void SetWideTextValue(const AnsiString& key, const WideString& value);
    void SetIntValue(const AnsiString& key, int value);
    void SetBoolValue(const AnsiString& key, bool value);
    void SetColorValue(const AnsiString& key, TColor value);
    void SetFontValue(const AnsiString& key, const TFont* font);

private:
    bool IsTableMode() const { return mpDb != nullptr; }
    // The statements and the table's counter bump, in the caller's
    // transaction or in one of their own.
    void WriteTable(const AnsiString& first, const AnsiString& second);
    void CopyKeysFrom(TKVDbParameters& other);
    TFont* ResetFont();
    void TraceBadColor(const char16_t* operation, const EConvertError& error) const;
    template <typename Read> auto Patiently(const char16_t* operation, Read read);

    std::unique_ptr<TFont> FFont;
    AnsiString FTableName;
    AnsiString FSectionName;
    int FCacheUpdateValue = -1;
    bool FCacheOn = false;
    bool FPreload = false;
    std::unordered_map<AnsiString, AnsiString> FCache;
};
