// The settings of Ski.def and Ski.ini: first-run defaults and the upgrade of
// older settings, step by step.
#include <exception>
#include <set>

#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_transaction_guard.h"

namespace {

const WideString kSection = u"Parameters";

void DeleteStartFile(const char16_t* name) { DeleteFileSafe(GetStartDirectory() + name); }

// The numbers n of the sections "scoreboardn" of the file from 1 to count,
// ascending: the scoreboards that have settings.
std::set<int> ScoreboardSections(TKVIniFile& iniFile, int count) {
    static const WideString head = u"scoreboard";
    TKVList2<WideString> sections;
    iniFile.ReadSections(sections);
    std::set<int> numbers;
    for (int i = 1; i <= sections.Count(); ++i) {
        const WideString name = sections[i];
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) continue;
        const WideString digits = name.substr(head.size());
        int n = 0;
        // The first digit must be 1 to 9, so scoreboard0 and scoreboard01 are passed over:
        // ConvertScoreboardTypes rebuilds the section name from the number, and 01 would lead it
        // to scoreboard1.
        if (digits[0] < u'1' || digits[0] > u'9' || !TryStrToInt(digits, n)) continue;
        if (digits.find_first_not_of(u"0123456789") != WideString::npos) continue;
        if (n <= count) numbers.insert(n);
    }
    return numbers;
}

// A type must go through this table once: 3 becomes 4, and a second pass would turn that 4 into 8.
// Types without a case, such as 0 or 1, stay as they are.
int UpgradedScoreboardType(int type) {
    switch (type) {
    case 2:
        return 6;
    case 3:
        return 4;
    case 4:
        return 8;
    default:
        return type;
    }
}

} // namespace

void TParameters::ReadScoreboardSettings() {
    const WideString name = GetStartDirectory() + u"Ski.def";
    if (!IsExistingFile(name)) return;
    TKVIniFile definitions(name);
    // A missing or non-numeric count gives 0, with which ScoreboardSections keeps no number and
    // ConvertScoreboardTypes changes nothing. The count must therefore be read before the 2.00
    // step runs.
    mScoreboardCount = StrToIntDef(definitions.ReadString(kSection, u"SCOREBOARDS_COUNT", u""), 0);
    mKvtvActive = StrToIntDef(definitions.ReadString(kSection, u"KVTV_ACTIVE", u""), 0) == 1;
}

void TParameters::WriteFirstRunSettings() {
    const WideString start = GetStartDirectory();
    TKVDbTransactionGuard batch;
    batch.Begin(mProgramParameters.get());
    mProgramParameters->SetWideValue("EVENT_DIRECTORY", start + u"Events");
    mProgramParameters->SetWideValue("CONFIG_DIRECTORY", start + u"Config");
    // Above 2.1399, the last threshold of UpgradeSettings, so settings made here go through no
    // upgrade step.
    mProgramParameters->SetWideValue("SOFTWARE_VERSION", u"2.22");
    mProgramParameters->SetIntValue("REGULATION", 0);
    mProgramParameters->SetBoolValue("CHECK_VERSION", true);
    SetLanguage(0);
    TKVIniFile defaultsFile(start + u"DefaultEsf.ini");
    // Works through a pointer to defaultsFile, so it is declared after the file and destroyed
    // before it.
    TKVDbParameters defaults(0, "TPARAMETERS", "Parameters");
    defaults.SetIniFile(&defaultsFile);
    mProgramParameters->CopyFrom(defaults);
    batch.Commit();
}

// Runs the actions and the new version number in one transaction. SOFTWARE_VERSION is written
// after the actions, so an action that throws leaves the old number in place, and UpgradeSettings
// goes on to its next test.
template <typename Actions>
void TParameters::RunSettingsStep(const char16_t* version, Actions actions) {
    try {
        TKVDbTransactionGuard batch;
        batch.Begin(mProgramParameters.get());
        actions();
        mProgramParameters->SetWideValue("SOFTWARE_VERSION", version);
        batch.Commit();
    } catch (const std::exception&) {
        // A step that fails is rolled back and the start goes on.
    }
}

void TParameters::UpgradeSettings() {
    double version = 0;
    try {
        version =
            ParseDecimal(WideToUtf8(mProgramParameters->GetWideValueStrict("SOFTWARE_VERSION")));
    } catch (const std::exception&) {
        return; // settings that cannot be read are not rewritten
    }
    // The version is read once and each test uses that value, so settings at 1.02 run the steps to
    // 1.04, 2.00, 2.11 and 2.14 in that order. The thresholds lie between two-decimal versions
    // (1.03 is below 1.0301, 1.04 is not), which keeps the rounding of a decimal in a double from
    // deciding a test.
    if (version < 0.9501)
        RunSettingsStep(u"0.96", [] {
            DeleteStartFile(u"lists.kvdb");
            DeleteStartFile(u"lists2007.kvdb");
        });
    if (version < 1.0301) RunSettingsStep(u"1.04", [] { DeleteStartFile(u"lists.kvdb"); });
    if (version < 1.9999)
        RunSettingsStep(u"2.00", [this] {
            DeleteStartFile(u"lists.kvdb");
            ConvertScoreboardTypes();
        });
    if (version < 2.1099) RunSettingsStep(u"2.11", [] { DeleteStartFile(u"lists.kvdb"); });
    if (version < 2.1399)
        RunSettingsStep(u"2.14", [] {
            TKVDb lists(TKVDb::kEngineSQLite);
            // This return leaves the lambda, not the step: RunSettingsStep still records 2.14.
            if (!lists.Open(GetStartDirectory() + u"lists.kvdb", true)) return;
            try {
                lists.Execute("DROP TABLE TLIST45");
            } catch (const TKVDbException&) {
                // Lists made after this table was dropped never had it.
            }
            lists.Close();
        });
}

void TParameters::ConvertScoreboardTypes() {
    for (const int n : ScoreboardSections(*mIniFile, mScoreboardCount)) {
        const AnsiString number = std::to_string(n);
        TKVDbParameters scoreboard(0, "SCOREBOARD" + number, "scoreboard" + number);
        scoreboard.SetIniFile(mIniFile.get());
        // A missing type reads as 0, which the table leaves alone, so nothing is written for it.
        const int type = scoreboard.GetIntValueStrict("SCOREBOARD_TYPE", 0);
        const int upgraded = UpgradedScoreboardType(type);
        if (upgraded != type) scoreboard.SetIntValue("SCOREBOARD_TYPE", upgraded);
    }
}
