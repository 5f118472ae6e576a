/*
 * Passes the calls of a table class on to its back end, a database connection or an ini file.
 * SetDb and SetIniFile each clear the other's pointer, so at most one is set, and the remaining
 * methods choose their path by testing mpDb first. SQL, keys and update counters need a database;
 * without one these calls do nothing or return an empty text or 0.
 */
#include "racedb/kvdb_custom_access.h"

#include "foundation/tracer.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"

TKVDbCustomAccess::TKVDbCustomAccess(uint8_t accessMode) : FAccessMode(accessMode) {}

void TKVDbCustomAccess::SetDb(TKVDb* db) {
    mpDb = db;
    mpIniFile = nullptr;
}

void TKVDbCustomAccess::SetIniFile(TKVIniFile* iniFile) {
    mpIniFile = iniFile;
    mpDb = nullptr;
}

bool TKVDbCustomAccess::IsReady() const {
    if (mpDb) {
        if (mpDb->IsOpen()) return true;
        TraceText(GetClassName() + u" Error : mpDb is not opened");
        return false;
    }
    if (mpIniFile) {
        if (mpIniFile->IsOpen()) return true;
        TraceText(GetClassName() + u" Error : mpIniFile is not opened");
        return false;
    }
    TraceText(GetClassName() + u" Error : mpDb & mpIniFile is NULL");
    return false;
}

// In file mode an open update of the ini file counts as the transaction.
bool TKVDbCustomAccess::IsInTransaction() const {
    if (mpDb) return mpDb->IsInTransaction();
    return mpIniFile && mpIniFile->IsInUpdate();
}

bool TKVDbCustomAccess::IsTableCreate(const AnsiString& table) const {
    if (mpDb) return mpDb->IsTableCreate(table);
    return mpIniFile != nullptr;
}

// A skipped statement gives the caller no sign.
void TKVDbCustomAccess::Execute(const AnsiString& sql) const {
    if (mpDb && !IsReadOnly()) mpDb->Execute(sql);
}

AnsiString TKVDbCustomAccess::ExecuteSimpleQueryEx(const AnsiString& sql) const {
    return mpDb ? mpDb->ExecuteSimpleQueryEx(sql) : AnsiString();
}

WideString TKVDbCustomAccess::ExecuteSimpleQuery(const AnsiString& sql) const {
    return mpDb ? mpDb->ExecuteSimpleQuery(sql) : WideString();
}

// A result of 0 means that no key was handed out.
int TKVDbCustomAccess::NewKey(const AnsiString& table) const {
    return mpDb && !IsReadOnly() ? mpDb->NewKey(table) : 0;
}

void TKVDbCustomAccess::IncUpdateValue(const AnsiString& table) const {
    if (mpDb && !IsReadOnly()) mpDb->IncUpdateValue(table);
}

int TKVDbCustomAccess::GetUpdateValue(const AnsiString& table) const {
    return mpDb ? mpDb->GetUpdateValue(table) : 0;
}
