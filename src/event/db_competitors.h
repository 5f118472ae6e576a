#pragma once
// TDbCompetitors: the event's competitors, table "TCOMPETITORS" of the main
// file, 37 fixed fields (and 38, last name with first name). The base does
// the storage; this class describes the fields, keeps the per-event captions
// and active flags in the event's parameter table (COMPETITORS_INFO_NAMEn,
// COMPETITORS_INFO_ACTIVEn), computes the category of an inserted row and,
// in Create, converts a table of the 1.xx or 2.00 layout to the current one
// ("2.04").
//
// The field answers the grids ask per cell are read from fixed tables, the
// cached event values of TParameters and the parameter table's cache: no SQL
// per cell once that cache is on.
#include <memory>
#include <optional>

#include "event/db_field_table.h"

class TKVCompetitorsConversion;
class TParameters;

class TDbCompetitors : public TDbFieldTable {
public:
    static constexpr int kFieldCount = 37;
    static constexpr int kFullNameField = 38;
    static constexpr char kFormatVersion[] = "2.04";

    TDbCompetitors(uint8_t accessMode, const AnsiString& tableName, TParameters* parameters,
                   TKVDbParameters* infoParameters);
    TDbCompetitors(const TDbCompetitors&) = delete;
    TDbCompetitors& operator=(const TDbCompetitors&) = delete;
    ~TDbCompetitors() override;

    WideString GetClassName() const override { return u"TDbCompetitors"; }
    // The default settings, then the format mark, in the transaction of the
    // creation or conversion that calls it.
    void OnCreateTable() override;
    int GetIndexField() const override;
    int GetFirstNameField() const override { return 5; }
    int GetLastNameField() const override { return 4; }
    int GetTransponder1Field() const override { return 2; }
    int GetTransponder2Field() const override { return 3; }
    int GetCodeField() const override { return 6; }
    // The base's, and the national code.
    bool IsIdentifyingField(int field) const override;
    int GetSexField() const override { return 8; }
    int GetYearField() const override { return 9; }
    int GetCategoryField() const override { return 10; }
    TKVDbParameters* GetInfoParameters() const override { return mInfoParameters; }
    void SetInfoParameters(TKVDbParameters* parameters) override;
    bool IsFieldAvailable(int field) const override;
    AnsiString GetFieldName(int field) const override;
    WideString GetDefaultCaption(int field) const override;
    WideString GetCaption(int field) const override;
    void SetCaption(int field, const WideString& caption) override;
    bool CanDeactivate(int field) const override;
    bool IsFieldActive(int field) const override;
    void SetFieldActive(int field, bool active) override;
    uint8_t GetFieldKind(int field) const override;
    WideString GetDefaultValue(int field) const override;
    int GetDefaultWidth(int field) const override;
    int GetFieldSize(int field) const override;
    int GetDecimals(int field) const override;
    int GetMaxValue(int field) const override;
    void GetChoices(int field, TKVCompetitorValues& choices) const override;
    bool WarnDuplicateNames() const override { return true; }
    bool IsUnique(int field) const override;
    int GetSortField1() const override { return 4; }
    int GetSortField2() const override { return 5; }
    void BeforeInsert(TKVCompetitorValues& values) override;
    // Creates a missing table (true), or converts a table of an older layout
    // (false). A format key that cannot be read, or a conversion that fails
    // or is refused, raises TKVDbException with table, settings and mark as
    // they were.
    bool Create() override;
    // Create for a caller that must not stop long: a missing table is made
    // (null), a table of an older layout is left as it is and its conversion
    // returned, to be run a part at a time (null for a current table, unless
    // a conversion stopped after the replacement left old rows to clear).
    // Raises as Create does, and on a read-only access when a conversion is
    // due.
    std::unique_ptr<TKVCompetitorsConversion> CreateInSteps();
    WideString TextToValue(int field, const WideString& text) override;

    // Replaces the settings table, deleting the old one when it was owned.
    TKVDbParameters* AttachInfoParameters(TKVDbParameters* table, bool owned);
    // The category of a change of row idx: sex, year and category from the
    // values where they hold them, else from the stored row.
    void ComputeCategoryForUpdate(int idx, TKVCompetitorValues& values);
    void SetGenericMode(bool on) { mGenericMode = on; }
    void SetSeriesFieldUsed(bool used) { mSeriesUsed = used; }

private:
    bool IsPointsField(int field) const;
    int Profile() const;
    void SetCategory(TKVCompetitorValues& values, int sex, int year, const WideString& current);
    // The old layout's maps when the table is of an older layout.
    std::optional<TKVConversionMaps> OldLayout();
    void Convert(const TKVConversionMaps& maps);
    // Settings writes that the base makes after a failed conversion, outside
    // its rolled-back transaction, would change what the rollback restored.
    bool IsRestoringAfterFailure() const;

    TParameters* mParameters;
    TKVDbParameters* mInfoParameters;
    bool mOwnsInfoParameters = false;
    bool mGenericMode = false;
    bool mSeriesUsed = false;
    bool mCreateMutex = false;
    bool mConverting = false;
};
