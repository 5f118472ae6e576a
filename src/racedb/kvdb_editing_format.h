#pragma once
// TKVDbEditingFormat: numbered printing formats, each a set of key/value
// pairs under its format number: the rows of one C_NUMEDIT in table mode,
// the ini section named by the section name and the number ("Formats3") in
// file mode. SetNumEdit selects the format that every read and write (and
// so every typed accessor) works on; until a number of 1 or more is
// selected, reads give "" and writes are refused, with a trace. No cache:
// every read goes to the table or the file.
#include "racedb/kvdb_parameters.h"

class TKVDbEditingFormat : public TKVDbParameters {
public:
    TKVDbEditingFormat(uint8_t accessMode, const AnsiString& tableName,
                       const AnsiString& sectionName);

    void SetNumEdit(int number) { FNumEdit = number; }
    int GetNumEdit() const { return FNumEdit; }

    WideString GetClassName() const override { return u"TKVDbEditingFormat"; }
    AnsiString GetValueEx(const AnsiString& key) override;
    void SetValueEx(const AnsiString& key, const AnsiString& value) override;
    // Makes the table when missing, outside any transaction (an open one is
    // refused with a trace), trying again within the bound while the file is
    // busy, then raising. True when it made the table.
    bool Create() override;
    // Copies every format of another editing-format store, number by number,
    // in one transaction (or ini batch); does nothing for any other store.
    // Both stores stay on the last format copied.
    void CopyFrom(TKVDbParameters& other) override;
    // Refused with a trace: this store has no cache.
    void UseCache(bool on, bool preload) override;
    bool UpdateCache() override;
    // Every format in table mode; refused with a trace in file mode.
    void DeleteAllEx() override;

private:
    WideString FormatSection() const;
    bool HasFormat(const char16_t* operation, bool traceError) const;
    void CopyFromFile(TKVDbEditingFormat& other);
    void CopyFromTable(TKVDbEditingFormat& other);

    int FNumEdit = 0;
};
