#pragma once
// The named category sets that federations define, by code (0 manual
// categories, 100 "FIS-TM", 510 "FFS-ALP"...). The first word of a set's
// label, with ".cat", names its category file.
#include <map>

#include "platform/rtl/string_types.h"

// The label of a set; "" for an unknown code.
AnsiString GetCategorySetName(int code);
// Adds the sets offered for an event of that level, discipline type and
// discipline, with their labels.
void FillCategorySets(int level, int disciplineType, int discipline,
                      std::map<int, AnsiString>& sets);
