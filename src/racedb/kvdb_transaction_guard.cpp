/*
 * Brackets writes on a connection or an ini file, a non-null pointer marking what is still
 * pending. Begin sets its pointer only after the opening call succeeds, and Commit clears it only
 * after the closing call does, so Reset undoes exactly what remains open.
 */
#include "racedb/kvdb_transaction_guard.h"

#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_custom_access.h"

void TKVDbTransactionGuard::Begin(TKVDb* db) {
    Reset();
    if (!db) return;
    db->BeginTransactionEx();
    mpDb = db;
}

void TKVDbTransactionGuard::Begin(TKVIniFile* iniFile) {
    Reset();
    if (!iniFile) return;
    iniFile->BeginUpdate();
    mpIniFile = iniFile;
}

void TKVDbTransactionGuard::Begin(const TKVDbCustomAccess* access) {
    Reset();
    if (!access) return;
    // The ini file is tried only without a connection; with neither, the guard stays empty.
    if (TKVDb* db = access->GetDb())
        Begin(db);
    else if (TKVIniFile* iniFile = access->GetIniFile())
        Begin(iniFile);
}

void TKVDbTransactionGuard::Commit() {
    if (mpDb) {
        mpDb->CommitTransactionEx();
        mpDb = nullptr;
    }
    if (mpIniFile) {
        mpIniFile->EndUpdate();
        mpIniFile = nullptr;
    }
}

void TKVDbTransactionGuard::Reset() noexcept {
    if (mpDb) mpDb->RollbackTransaction();
    if (mpIniFile) mpIniFile->CancelUpdate();
    mpDb = nullptr;
    mpIniFile = nullptr;
}
