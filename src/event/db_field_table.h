#pragma once
// TDbFieldTable: what the event's competitors and teams tables answer alike:
// no field options, parameters, time masks or minimum values, filters that
// are plain, and their field settings kept under numbered keys of the
// event's parameter table.
#include <vector>

#include "racedb/kvdb_competitors.h"

class TDbFieldTable : public TKVDbCompetitors {
public:
    using TKVDbCompetitors::TKVDbCompetitors;

    int GetFieldOption(int /*field*/) const override { return 0; }
    bool GetFieldFlag(int /*field*/) const override { return true; }
    void SetFieldFlag(int /*field*/, bool /*flag*/) override {}
    int GetFieldParameter(int /*field*/) const override { return 0; }
    void SetFieldParameter(int /*field*/, int /*parameter*/) override {}
    int GetMinValue(int /*field*/) const override { return 0; }
    AnsiString GetFieldTimeMask(int /*field*/) const override { return {}; }
    TKVCompetitorsFilter* NewFilter() override;

protected:
    // "C_I%02d" of the field id.
    static AnsiString NumberedColumn(int field);
};

// The caption and active-flag keys of fields 0 to count, made once: the
// grids read them per cell. Any other id gets the keys of 0.
class TFieldSettingKeys {
public:
    TFieldSettingKeys(const char* namePrefix, const char* activePrefix, int count);
    const AnsiString& Name(int field) const { return FNames[Index(field)]; }
    const AnsiString& Active(int field) const { return FActive[Index(field)]; }

private:
    size_t Index(int field) const {
        return field >= 0 && static_cast<size_t>(field) < FNames.size() ? static_cast<size_t>(field)
                                                                        : 0;
    }

    std::vector<AnsiString> FNames;
    std::vector<AnsiString> FActive;
};
