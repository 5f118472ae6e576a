/*
 * Builds a language file under a temporary name in three steps: the translation store creates it
 * with its tables, one transaction fills TMESSAGE, and a rename puts it in place. Until that
 * rename succeeds the earlier file at the path is left alone, and on failure the temporary one is
 * removed.
 */
#include "lang/language_file.h"

#include <system_error>

#include "foundation/text_utils.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"

namespace lang {

namespace {

constexpr const char* kLanguageCodes[] = {"fr",  "en", "de", "at",  "nl", "it",  "esp",
                                          "cat", "pt", "ru", "pol", "si", "cze", "cn"};

// SQLite names its rollback journal after the database, so a journal left beside a new file of the
// same name could be taken for its own.
void RemoveWithJournal(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file.string() + "-journal", ignored);
}

bool FillMessages(const TTextTable& texts, const WideString& file, std::string& error) {
    TKVDb db;
    if (!db.Open(file, false) || !db.IsTableCreate("TMESSAGE")) {
        error = "the translation store did not make its table";
        return false;
    }
    try {
        // One transaction covers the whole table: Commit is reached only when no insert has
        // thrown.
        TKVDbTransactionGuard guard;
        guard.Begin(&db);
        for (const auto& [key, text] : texts)
            db.Execute("INSERT INTO TMESSAGE VALUES('" + QuoteSqlText(key.Section) + "','" +
                       QuoteSqlText(key.Name) + "','" + QuoteSqlText(text) + "')");
        guard.Commit();
    } catch (const TKVDbException& failure) {
        error = WideToUtf8(failure.GetMessage());
        return false;
    }
    return true;
}

} // namespace

std::span<const char* const> LanguageCodes() { return kLanguageCodes; }

bool WriteLanguageFile(const TTextTable& texts, const std::filesystem::path& path,
                       std::string& error) {
    const std::filesystem::path fresh = path.string() + ".new";
    // What an interrupted run left would otherwise be opened as an existing store.
    RemoveWithJournal(fresh);
    const WideString file = Utf8ToWide(fresh.string());
    {
        // The store makes a missing file with its tables, as the program would.
        TKVMessage store;
        // The block ends the store's lifetime before FillMessages opens the same file through its
        // own TKVDb.
        store.Open(file, false);
    }
    const bool filled = FillMessages(texts, file, error);
    std::error_code renamed;
    if (filled) std::filesystem::rename(fresh, path, renamed);
    if (filled && !renamed) return true;
    if (renamed) error = renamed.message();
    RemoveWithJournal(fresh);
    error = path.string() + ": " + error;
    return false;
}

} // namespace lang
