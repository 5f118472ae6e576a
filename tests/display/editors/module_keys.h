#pragma once
// The keys a board module writes, read back from a scratch ini file: what a
// saved model would hold for it.
#include <map>

#include "display/modules/display_module.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "support/temp_dir.h"

namespace testsupport {

inline std::map<WideString, WideString> SavedKeys(TDisplayModule& module) {
    TempDir dir;
    TKVIniFile ini(dir.Wide("keys.ini"));
    TKVDbParameters section(0, "TPARAMETERS", "Module1");
    section.SetIniFile(&ini);
    EXPECT_TRUE(module.Save(section));
    TKVList2<WideString> keys;
    ini.ReadSection(u"Module1", keys);
    std::map<WideString, WideString> values;
    for (int i = 1; i <= keys.Count(); ++i)
        values[keys.Get(i)] = ini.ReadString(u"Module1", keys.Get(i), u"");
    return values;
}

} // namespace testsupport
