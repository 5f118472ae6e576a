/*
 * Carries the board's settings between the Parameters section of an ini file and a TUserSettings
 * value. Reading replaces missing or unusable entries with defaults and adapts a directory stored
 * in the older form; writing stores all the fields as one batch. The VERSION entry stands apart:
 * only UpgradeUserSettingsVersion reads or changes it.
 */
#include "display/window/user_settings.h"

#include <string>

#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/ini_file.h"

namespace {

const WideString kSection = u"Parameters";

// The whole text as a decimal integer; 0 when it is none.
int Number(TKVIniFile& ini, const WideString& key, const WideString& fallback) {
    return StrToIntDef(ini.ReadString(kSection, key, fallback), 0);
}

// Zero counts as not set, so a missing or non-numeric duration also becomes 10000 ms; a negative
// one passes unchanged.
int Duration(int ms) { return ms == 0 ? 10000 : ms; }

// RAII batch: one save at the end, nothing half-written when a write throws.
class TIniBatch {
public:
    explicit TIniBatch(TKVIniFile& ini) : FIni(ini) { FIni.BeginUpdate(); }
    TIniBatch(const TIniBatch&) = delete;
    TIniBatch& operator=(const TIniBatch&) = delete;
    // When a write throws before Commit, unwinding arrives here with the update still open and
    // cancels it.
    ~TIniBatch() {
        if (FIni.IsInUpdate()) FIni.CancelUpdate();
    }
    void Commit() { FIni.EndUpdate(); }

private:
    TKVIniFile& FIni;
};

} // namespace

TUserSettings ReadUserSettings(TKVIniFile& ini) {
    TUserSettings s;
    s.Language = Number(ini, u"LANGUAGE", u"0");
    s.ModelName = ini.ReadString(kSection, u"MODEL_NAME", u"");
    s.Left = Number(ini, u"LEFT", u"");
    s.Top = Number(ini, u"TOP", u"");
    s.UserText = ini.ReadString(kSection, u"USER_TEXT", u"");
    // Keys count from 1 while the array counts from 0: index 0 is USER_LOGO1.
    for (size_t i = 0; i < s.UserLogos.size(); ++i)
        s.UserLogos[i] = ini.ReadString(kSection, u"USER_LOGO" + rtl::IntToWide(int(i) + 1), u"");
    s.UserLogoDuration = Number(ini, u"USER_LOGO_DURATION", u"");
    s.Border = ini.ReadString(kSection, u"BORDER", u"0") != u"0";
    s.OnlineDirectory = ini.ReadString(kSection, u"ONLINE_DIRECTORY", u"");
    s.Server = WideToUtf8(ini.ReadString(kSection, u"SERVER", u""));
    // Without the mark the entry holds the parent folder, so D:\Live becomes D:\Live\Events.
    // WriteUserSettings stores the mark with the extended path, which keeps a later read from
    // appending Events again.
    if (ini.ReadString(kSection, u"ADJUST_ONLINE_DIRECTORY", u"").empty() &&
        !s.OnlineDirectory.empty())
        s.OnlineDirectory = IncludeTrailingSeparator(s.OnlineDirectory) + u"Events";
    s.RankingMaxPage = Number(ini, u"RANKING_MAX_PAGE", u"0");
    s.RankingPage1Duration = Duration(Number(ini, u"RANKING_PAGE1_DURATION", u"0"));
    s.RankingPageDuration = Duration(Number(ini, u"RANKING_PAGE_DURATION", u"0"));
    // Only the exact text 1 turns this on, whereas BORDER above is on for anything other than 0.
    s.SpeakerMode = ini.ReadString(kSection, u"MODE_SPEAKER", u"0") == u"1";
    return s;
}

void WriteUserSettings(TKVIniFile& ini, const TUserSettings& s) {
    TIniBatch batch(ini);
    auto write = [&ini](const WideString& key, const WideString& value) {
        ini.WriteString(kSection, key, value);
    };
    write(u"LANGUAGE", rtl::IntToWide(s.Language));
    write(u"MODEL_NAME", s.ModelName);
    write(u"LEFT", rtl::IntToWide(s.Left));
    write(u"TOP", rtl::IntToWide(s.Top));
    write(u"USER_TEXT", s.UserText);
    for (size_t i = 0; i < s.UserLogos.size(); ++i)
        write(u"USER_LOGO" + rtl::IntToWide(int(i) + 1), s.UserLogos[i]);
    write(u"USER_LOGO_DURATION", rtl::IntToWide(s.UserLogoDuration));
    write(u"BORDER", s.Border ? u"1" : u"0");
    write(u"ADJUST_ONLINE_DIRECTORY", u"1");
    write(u"ONLINE_DIRECTORY", s.OnlineDirectory);
    write(u"SERVER", Utf8ToWide(s.Server));
    write(u"RANKING_MAX_PAGE", rtl::IntToWide(s.RankingMaxPage));
    write(u"RANKING_PAGE1_DURATION", rtl::IntToWide(s.RankingPage1Duration));
    write(u"RANKING_PAGE_DURATION", rtl::IntToWide(s.RankingPageDuration));
    write(u"MODE_SPEAKER", s.SpeakerMode ? u"1" : u"0");
    batch.Commit();
}

// True means the stored version was lower, a missing or non-numeric one counting as 0. The new
// number is written before returning, so the caller's upgrade step, deleting lumeno.ini in
// TMainForm, is not repeated at the next start.
bool UpgradeUserSettingsVersion(TKVIniFile& ini) {
    if (Number(ini, u"VERSION", u"0") >= kUserSettingsVersion) return false;
    ini.WriteString(kSection, u"VERSION", rtl::IntToWide(kUserSettingsVersion));
    return true;
}
