#pragma once
// TKVDbCustomAccess: the base of every table class. An access works either on
// a table of a TKVDb connection (table mode) or on one section of a
// TKVIniFile (file mode), so the table classes run the same code in both;
// the owner picks the mode before the first use and owns the connection or
// file, which the access only points to.
//
// A read-only access (mode 1) suppresses only the database writes, key
// handouts and counter bumps; reads, transactions and the writes a subclass
// sends straight to its ini file are not affected.
#include <cstdint>

#include "platform/rtl/string_types.h"

class TKVDb;
class TKVIniFile;

class TKVDbCustomAccess {
public:
    static constexpr uint8_t kReadOnly = 1;

    explicit TKVDbCustomAccess(uint8_t accessMode);
    TKVDbCustomAccess(const TKVDbCustomAccess&) = delete;
    TKVDbCustomAccess& operator=(const TKVDbCustomAccess&) = delete;
    virtual ~TKVDbCustomAccess() = default;

    // The class name at the head of trace texts.
    virtual WideString GetClassName() const = 0;
    // The TUPDATEVALUES counter the memory copy was built from; -1 when none.
    virtual int GetCacheUpdateValue() const = 0;
    virtual void SetDb(TKVDb* db);
    virtual void SetIniFile(TKVIniFile* iniFile);

    // False, with a trace naming the class, when the back end is missing or closed.
    bool IsReady() const;
    bool IsInTransaction() const;
    bool IsTableCreate(const AnsiString& table) const;
    void Execute(const AnsiString& sql) const;
    AnsiString ExecuteSimpleQueryEx(const AnsiString& sql) const;
    WideString ExecuteSimpleQuery(const AnsiString& sql) const;
    int NewKey(const AnsiString& table) const;
    void IncUpdateValue(const AnsiString& table) const;
    int GetUpdateValue(const AnsiString& table) const;
    TKVDb* GetDb() const { return mpDb; }
    TKVIniFile* GetIniFile() const { return mpIniFile; }
    // Statements and counter bumps are skipped: the access only reads.
    bool IsReadOnly() const { return FAccessMode == kReadOnly; }

protected:
    TKVDb* mpDb = nullptr;
    TKVIniFile* mpIniFile = nullptr;

private:
    const uint8_t FAccessMode;
};
