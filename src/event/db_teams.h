#pragma once
// TDbTeams: the event's teams, table "TTEAMS" of the main file, for the team
// events (cross-country teams, biathlon relays): a bib, a name, two free
// texts and up to eight members. A member field holds the C_IDX of the
// member's row in the competitors table (reached through GetCompetitors of
// the parameters object), shown as the member's name. Captions and the
// flags of the free texts are kept in the event's parameter table
// (TEAMS_INFO_NAMEn, TEAMS_INFO_ACTIVEn); the settings table is not owned.
#include "event/db_field_table.h"

class TParameters;

class TDbTeams : public TDbFieldTable {
public:
    static constexpr int kFieldCount = 18;
    static constexpr int kTeamField = 19;

    TDbTeams(uint8_t accessMode, const AnsiString& tableName, TParameters* parameters,
             TKVDbParameters* infoParameters);

    WideString GetClassName() const override { return u"TDbTeams"; }
    void OnCreateTable() override;
    int GetIndexField() const override { return 1; }
    int GetFirstNameField() const override { return 0; }
    int GetLastNameField() const override { return 2; }
    int GetTransponder1Field() const override { return 0; }
    int GetTransponder2Field() const override { return 0; }
    int GetCodeField() const override { return 0; }
    int GetSexField() const override { return 0; }
    int GetYearField() const override { return 0; }
    int GetCategoryField() const override { return 0; }
    TKVDbParameters* GetInfoParameters() const override { return mInfoParameters; }
    void SetInfoParameters(TKVDbParameters* parameters) override { mInfoParameters = parameters; }
    bool IsFieldAvailable(int field) const override;
    AnsiString GetFieldName(int field) const override;
    WideString GetDefaultCaption(int field) const override;
    WideString GetCaption(int field) const override;
    void SetCaption(int field, const WideString& caption) override;
    bool CanDeactivate(int field) const override { return field == 8 || field == 9; }
    bool IsFieldActive(int field) const override;
    void SetFieldActive(int field, bool active) override;
    uint8_t GetFieldKind(int field) const override;
    WideString GetDefaultValue(int /*field*/) const override { return {}; }
    int GetDefaultWidth(int field) const override;
    int GetFieldSize(int field) const override;
    int GetDecimals(int /*field*/) const override { return 0; }
    int GetMaxValue(int field) const override;
    void GetChoices(int /*field*/, TKVCompetitorValues& /*choices*/) const override {}
    bool WarnDuplicateNames() const override { return false; }
    bool IsUnique(int field) const override { return field == 1 || field == 2; }
    int GetSortField1() const override { return 1; }
    int GetSortField2() const override { return 2; }

    // The team one of whose members carries the transponder; 0 when none.
    int GetIdxFromTransponderEx(const AnsiString& transponder) override;
    // A member field shows the member's last and first name.
    WideString GetDisplayValueEx(int idx, int field) override;
    // A member is entered by its code or by "last name first name"; stored
    // as its C_IDX, "0" when no competitor matches.
    WideString TextToValue(int field, const WideString& text) override;
    bool AssignTransponder(int /*idx*/, const AnsiString& /*transponder*/) override {
        return false;
    }

private:
    static bool IsMemberField(int field) { return field >= 11 && field <= 18; }
    TKVDbCompetitors& Competitors() const;

    TParameters* mParameters;
    TKVDbParameters* mInfoParameters;
};
