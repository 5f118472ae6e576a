#pragma once
// TKVCategory: the competitor categories of an event, up to 40, each a sex,
// a range of birth years and a name, kept as keys of a parameters table
// under a prefix ("COMPETITORS" unless set):
//
//   P_CATEGORYn_SEX       0 any sex, > 0 that sex, -1 named (matched by name)
//   P_CATEGORYn_YEAR_MIN  first birth year, inclusive
//   P_CATEGORYn_YEAR_MAX  last birth year, inclusive
//   P_CATEGORYn_NAME      the name; empty: the slot holds no category
//   P_CATEGORY_UPDATE     stamp, raised by one by every writer
//
// The object keeps a memory copy, rebuilt by Load when the stamp moved. The
// copy lists the named categories first (the highest number first), then the
// others in ascending number. The table is not owned.
#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TKVDbParameters;

class TKVCategory {
public:
    static constexpr int kCategoryCount = 40;

    TKVCategory();
    TKVCategory(const TKVCategory&) = delete;
    TKVCategory& operator=(const TKVCategory&) = delete;

    // Both drop the memory copy.
    void SetPrefix(const AnsiString& prefix);
    void SetParameters(TKVDbParameters* table);
    void Reset();
    // Rebuilds the copy when the table's stamp differs from the copy's. A
    // table that cannot be read (locked past the retry budget) leaves the
    // copy as it was, to be tried again at the next Load.
    void Load();

    // True when no category has a name; true, with a trace, before any Load.
    bool IsEmpty() const;
    // The category of a competitor of that sex and birth year whose current
    // category text is text; "" when none matches, or, with a trace, before
    // any Load.
    WideString GetCategory(int sex, int year, const WideString& text) const;

    // The names of the loaded categories (the 40 slots) in the order they
    // are tried.
    const TKVList2<WideString>& GetNames() const { return FNames; }

private:
    // The stamp the copy was built from, any value the table holds (-1
    // included) once loaded.
    int FUpdate = -1;
    bool FLoaded = false;
    AnsiString FPrefix;
    TKVList2<int> FSexes;
    TKVList2<int> FFirstYears;
    TKVList2<int> FLastYears;
    TKVList2<WideString> FNames;
    TKVDbParameters* FTable = nullptr;
};

// Writes 40 empty categories under the prefix and raises the stamp by one.
// Database failures raise TKVDbException.
void ClearCategories(TKVDbParameters* table, const AnsiString& prefix);
// Copies the 40 categories of the source into the target under the prefix
// and raises the target's stamp by one (the source's stamp is not copied).
void CopyCategories(TKVDbParameters* source, TKVDbParameters* target, const AnsiString& prefix);
