/*
 * Gives tests a competitors table whose layout is data: the constructor takes a list of
 * TTestField, and most of the overrides answer by looking a field up in it. Field numbers count
 * from 1, and the number after the last stands for the full name. Public members let a test steer
 * the answers and read how often the hooks ran. AddRow() bypasses the object and writes to the
 * database directly, so the object learns of the row only at its next cache update.
 */
#pragma once
// A competitors table for the tests: twelve fields covering every kind (a
// kind-7 field without column in the middle), bib 1, last and first name as
// sort fields, two transponders. Captions, active and second flags live in
// memory; hooks count their calls, and BeforeInsert can be told to throw.
#include <map>
#include <vector>

#include "foundation/text_utils.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_query.h"

namespace testsupport {

// StandardFields() fills this by position, so the order of the members matters. The C_POINTS
// entry, for instance, reads as kind 1, size 0, 2 decimals, minimum 0, maximum 100000 and default
// "0"; values left out keep the defaults below.
struct TTestField {
    AnsiString Name;
    uint8_t Kind = 0;
    int Size = 0;
    int Decimals = 0;
    int Min = 0;
    int Max = 0;
    WideString Default = {};
    bool Unique = false;
};

// Must stay in step with the order of StandardFields(): fNum is its first entry and fTrans2 its
// twelfth. fFullName, 13, has no entry and equals GetFieldCount() + 1 for that list.
enum TTestFieldId {
    fNum = 1,
    fLast,
    fFirst,
    fBirth,
    fPoints,
    fBest,
    fNote,
    fSex,
    fPaid,
    fLicence,
    fTrans1,
    fTrans2,
    fFullName
};

inline std::vector<TTestField> StandardFields() {
    return {
        {"C_NUM", 1, 0, 0, 0, 0, u"0", true},
        {"C_LAST_NAME", 0, 20},
        {"C_FIRST_NAME", 0, 20},
        {"C_BIRTH", 2},
        {"C_POINTS", 1, 0, 2, 0, 100000, u"0"},
        {"C_BEST", 3},
        {"C_NOTE", 7},
        {"C_SEX", 4, 0, 0, 0, 0, u"1"},
        {"C_PAID", 5},
        {"C_LICENCE", 6, 8, 0, 0, 0, u"", true},
        {"C_TRANS1", 0, 10},
        {"C_TRANS2", 0, 10},
    };
}

class TTestCompetitors : public TKVDbCompetitors {
public:
    // The base class is initialized before FFields, so the size is read while the list is still in
    // the parameter and not yet moved away.
    explicit TTestCompetitors(uint8_t accessMode = 0,
                              std::vector<TTestField> fields = StandardFields(),
                              const AnsiString& table = "TCOMPETITORS")
        : TKVDbCompetitors(static_cast<int>(fields.size()), accessMode, table),
          FFields(std::move(fields)) {
        // Runs one past the last field so that the full name gets a flag too; IsFieldActive() uses
        // at() and throws for a number without one.
        for (int field = 1; field <= GetFieldCount() + 1; ++field)
            FActive[field] = true;
    }

    int GetIndexField() const override { return fNum; }
    int GetFirstNameField() const override { return fFirst; }
    int GetLastNameField() const override { return fLast; }
    // 0 stands for "no such field", which lets a test pass a shorter list: with 11 fields the
    // first transponder exists and the second does not.
    int GetTransponder1Field() const override { return Has(fTrans1) ? fTrans1 : 0; }
    int GetTransponder2Field() const override { return Has(fTrans2) ? fTrans2 : 0; }
    int GetCodeField() const override { return 0; }
    int GetSexField() const override { return Has(fSex) ? fSex : 0; }
    int GetYearField() const override { return 0; }
    int GetCategoryField() const override { return 0; }
    TKVDbParameters* GetInfoParameters() const override { return nullptr; }
    void SetInfoParameters(TKVDbParameters*) override {}
    bool IsFieldAvailable(int field) const override { return field != Unavailable; }
    AnsiString GetFieldName(int field) const override { return Field(field).Name; }
    // Field 1 gives "Champ C_NUM", and field 13 of the standard list gives "Nom complet".
    WideString GetDefaultCaption(int field) const override {
        return field == GetFieldCount() + 1 ? u"Nom complet"
                                            : u"Champ " + Utf8ToWide(Field(field).Name);
    }
    WideString GetCaption(int field) const override {
        const auto found = FCaptions.find(field);
        return found != FCaptions.end() ? found->second : GetDefaultCaption(field);
    }
    void SetCaption(int field, const WideString& caption) override { FCaptions[field] = caption; }
    bool CanDeactivate(int field) const override { return field != fNum; }
    bool IsFieldActive(int field) const override { return FActive.at(field); }
    void SetFieldActive(int field, bool active) override { FActive[field] = active; }
    int GetFieldOption(int) const override { return 0; }
    // A flag that was never set reads as false; the count() check keeps at() from throwing.
    bool GetFieldFlag(int field) const override { return FFlags.count(field) && FFlags.at(field); }
    void SetFieldFlag(int field, bool flag) override { FFlags[field] = flag; }
    uint8_t GetFieldKind(int field) const override { return Field(field).Kind; }
    WideString GetDefaultValue(int field) const override { return Field(field).Default; }
    int GetDefaultWidth(int) const override { return 80; }
    int GetFieldSize(int field) const override { return Field(field).Size; }
    int GetDecimals(int field) const override { return Field(field).Decimals; }
    int GetFieldParameter(int) const override { return 0; }
    void SetFieldParameter(int, int) override {}
    int GetMinValue(int field) const override { return Field(field).Min; }
    int GetMaxValue(int field) const override { return Field(field).Max; }
    // Fields other than fSex end up with an empty list, whatever the caller passed in. Values 2
    // and 3 share the text "Dame", so that text alone does not tell which value is meant.
    void GetChoices(int field, TKVCompetitorValues& choices) const override {
        choices.clear();
        if (field == fSex) choices = {{1, u"Homme"}, {2, u"Dame"}, {3, u"Dame"}};
    }
    AnsiString GetFieldTimeMask(int) const override { return "HHMMSSdc"; }
    bool WarnDuplicateNames() const override { return WarnNames; }
    bool IsUnique(int field) const override { return Field(field).Unique; }
    int GetSortField1() const override { return SortField1; }
    int GetSortField2() const override { return SortField2; }
    TKVCompetitorsFilter* NewFilter() override { return new TKVCompetitorsFilter(); }

    void OnCreateTable() override { ++CreateHookCalls; }
    bool CanDelete(int idx) override { return idx != Undeletable; }
    void OnCacheUpdated() override { ++CacheUpdates; }
    // The call is counted before the comparison: with FailAtInsert = 2 the first insert passes,
    // the second throws and the third passes again. At 0 no insert is refused, as the count is
    // already 1 at the first.
    void BeforeInsert(TKVCompetitorValues& values) override {
        if (++Inserts == FailAtInsert) throw TKVDbException(u"", u"refused by the test");
        (void)values;
    }

    bool WarnNames = true;
    int SortField1 = fLast;
    int SortField2 = fFirst;
    // -1 matches no field number, so each field is available until a test names one here.
    int Unavailable = -1;
    int Undeletable = -1;
    int CreateHookCalls = 0;
    int CacheUpdates = 0;
    int Inserts = 0;
    int FailAtInsert = 0;

private:
    // Compares only the number with the length of the list, so a custom list must keep the
    // standard order for the enum names to fit.
    bool Has(int field) const { return field <= GetFieldCount(); }
    // Field 1 is FFields[0]. Numbers outside the list, such as 0 or the full name's, get an entry
    // with an empty name and a kind that StandardFields() does not use. It is static because a
    // reference to it is returned.
    const TTestField& Field(int field) const {
        static const TTestField kNone{"", 9};
        return field >= 1 && field <= GetFieldCount() ? FFields[static_cast<size_t>(field - 1)]
                                                      : kNone;
    }

    std::vector<TTestField> FFields;
    std::map<int, WideString> FCaptions;
    std::map<int, bool> FActive;
    std::map<int, bool> FFlags;
};

// Writes a row as the timing program does: straight into the table (stored
// forms, columns named), then one step of the change counter.
inline void AddRow(TKVDb& db, const TTestCompetitors& table, int idx,
                   const TKVCompetitorValues& values) {
    // Both lists grow in the same loop, which keeps each text under its column: idx 5 with field 1
    // set to 12 gives (C_IDX, C_NUM) and ('5', '12'). Fields not in values are left out of the
    // statement, and a field without a column must not be passed.
    AnsiString columns = "C_IDX";
    AnsiString texts = "'" + std::to_string(idx) + "'";
    for (const auto& [field, value] : values) {
        columns += ", " + table.GetFieldName(field);
        texts += ", '" + QuoteSqlWideText(value) + "'";
    }
    db.Execute("INSERT INTO " + table.GetTableName() + " (" + columns + ") VALUES (" + texts + ")");
    // Without this step a table that has already loaded its cache would take it for current and
    // miss the new row.
    db.IncUpdateValue(table.GetTableName());
}

} // namespace testsupport
