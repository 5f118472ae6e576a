#pragma once
// TKVMessage: the translation store. Every text shown to the user is asked by
// section and name with its French wording as the default; translations live
// in a language database (an SQLite file, "fr.kvlg", "en.kvlg"..., table
// TMESSAGE) that the caller opens. Found texts are kept in memory for the
// life of the open file, so each is read from the database at most once.
//
// With maintenance on, the store writes the default of every text asked into
// the file and marks what it returns: "*N* " for a text the file missed,
// "*E* " for one that differed (and was overwritten), "*** " for one equal to
// its default. The display opens its file with maintenance off, read only.
//
// A store without a database, and any failed read, answer the default; a
// failed read is not remembered, so the next request asks the file again.
// Open traces a file it had to make, one without texts, and one it cannot
// read (not a database, or locked past the retry budget); the last is let go,
// so that no text waits on it.
#include <cstdint>
#include <unordered_map>

#include "foundation/smart_ptr.h"
#include "platform/rtl/string_types.h"

class TKVDb;

class TKVMessage {
public:
    TKVMessage();
    TKVMessage(const TKVMessage&) = delete;
    TKVMessage& operator=(const TKVMessage&) = delete;
    virtual ~TKVMessage();

    // Opens (creating it when missing, with its table TMESSAGE) the language
    // file; on failure, traced, the store has no database and answers the
    // defaults.
    void Open(const WideString& path, bool maintenance);
    // Lets the language database go and forgets the texts found.
    void Close();
    WideString GetText(const AnsiString& section, const AnsiString& name,
                       const WideString& defaultText);

private:
    bool CreateTable(const WideString& file);
    bool CheckTexts(const WideString& file);
    WideString AskSecondDb(const AnsiString& select);
    bool ReadDefaultFile(const AnsiString& select, WideString& stored);
    WideString Maintain(const AnsiString& section, const AnsiString& name,
                        const WideString& defaultText, const WideString& stored);

    SmartPtr<TKVDb> mpDb;
    SmartPtr<TKVDb> mpSecondDb; // asked before everything else; nothing opens it
    WideString mListFile;
    WideString mDefaultFile; // a fallback language file; none in the program
    std::unordered_map<AnsiString, WideString> FCache;
    bool FMaintenance = false;
};

// The process-wide store, made empty on the first call.
TKVMessage* GetMessageInstance();
// The text of section "Common" and the number in at least three digits
// ("007", "1234"), through the process-wide store.
WideString GetCommonMessage(int32_t number, const WideString& defaultText);
WideString GetMessageText(const AnsiString& section, const AnsiString& name,
                          const WideString& defaultText);
