#pragma once
// TKVDbTransactionGuard: brackets a group of writes. On a connection it is
// transaction T1, on an ini file an update batch. Whatever is still pending
// when the guard dies (an exception, a return before Commit) is rolled back:
// the transaction is undone, the batch cancelled and the file read again.
//
// The guard never joins a transaction already open on its connection: Begin
// then throws TKVDbException and leaves nothing pending.
class TKVDb;
class TKVIniFile;
class TKVDbCustomAccess;

class TKVDbTransactionGuard {
public:
    TKVDbTransactionGuard() = default;
    TKVDbTransactionGuard(const TKVDbTransactionGuard&) = delete;
    TKVDbTransactionGuard& operator=(const TKVDbTransactionGuard&) = delete;
    ~TKVDbTransactionGuard() { Reset(); }

    void Begin(TKVDb* db);
    void Begin(TKVIniFile* iniFile);
    // On the access's connection in table mode, on its ini file in file mode.
    void Begin(const TKVDbCustomAccess* access);
    // A failed commit throws and stays pending, for the destructor to undo.
    void Commit();
    void Rollback() noexcept { Reset(); }
    void Reset() noexcept;

private:
    TKVDb* mpDb = nullptr;
    TKVIniFile* mpIniFile = nullptr;
};
