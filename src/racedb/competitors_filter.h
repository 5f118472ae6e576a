#pragma once
// TKVCompetitorsFilter: a named list of criteria on competitor fields (field
// id, operation, value text), combined all together (mode 0) or any one of
// them (mode 1). It has two outward forms: a text of CR LF lines (name, mode,
// then field, operation and value of each criterion), which filter files
// hold, and an SQL condition on a competitors table's columns, which the
// table puts after WHERE. The filter knows only field ids; the table it is
// given names their columns and kinds.
//
// A value is the plain text for text fields, one stored number or a range
// "low|high" (both included) for integer and date fields, the stored key for
// a choice, "1" or "0" for a boolean. Time fields never give a condition.
// Nothing here fails: malformed numbers read as 0, missing lines as empty.
#include <cstdint>

#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TKVDbCompetitors;

enum TKVCompetitorsFilterOperation : int8_t { foEquals = 0, foBeginsWith = 1, foDiffers = 2 };

class TKVCompetitorsFilter {
public:
    TKVCompetitorsFilter();
    TKVCompetitorsFilter(const TKVCompetitorsFilter&) = delete;
    TKVCompetitorsFilter& operator=(const TKVCompetitorsFilter&) = delete;
    virtual ~TKVCompetitorsFilter() = default;

    // Reserved; they keep these answers.
    virtual int ReservedHook1() { return 0; }
    virtual int ReservedHook2() { return 0; }
    virtual void ReservedHook3() {}
    // Replaces the whole filter by the one the text describes; reading stops
    // at the first empty field line.
    virtual void SetText(const WideString& text);
    virtual WideString GetText() const;
    virtual void Clear();
    virtual void SetName(const WideString& name) { FName = name; }
    virtual void SetMode(int8_t mode) { FMode = mode; }
    virtual void Add(int field, TKVCompetitorsFilterOperation operation, const WideString& value);
    // Reserved; Clear calls it with 0.
    virtual void ReservedHook4(int /*value*/) {}
    virtual bool IsEmpty() const { return FFields.Count() == 0; }
    virtual WideString GetName() const { return FName; }
    // The condition without WHERE; "" when no criterion gives one.
    virtual AnsiString BuildSqlWhere(const TKVDbCompetitors& table, bool caseInsensitive) const;

    WideString FName;
    int8_t FMode = 0;
    TKVIntList FFields;
    TKVList2<TKVCompetitorsFilterOperation> FOperations;
    TKVWideStringList FValues;

private:
    AnsiString Criterion(const TKVDbCompetitors& table, bool caseInsensitive, int index) const;
};
