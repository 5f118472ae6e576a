/*
 * Builds the numbered names shared by the field tables: column names from a field id, and setting
 * keys prepared once.
 */
#include "event/db_field_table.h"

#include <cstdio>
#include <string>

#include "racedb/competitors_filter.h"

TKVCompetitorsFilter* TDbFieldTable::NewFilter() { return new TKVCompetitorsFilter(); }

AnsiString TDbFieldTable::NumberedColumn(int field) {
    char name[24];
    std::snprintf(name, sizeof name, "C_I%02d", field);
    return name;
}

TFieldSettingKeys::TFieldSettingKeys(const char* namePrefix, const char* activePrefix, int count) {
    // Runs to count inclusive, so a field id is its own index.
    for (int field = 0; field <= count; ++field) {
        FNames.push_back(namePrefix + std::to_string(field));
        FActive.push_back(activePrefix + std::to_string(field));
    }
}
