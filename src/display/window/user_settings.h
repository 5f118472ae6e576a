#pragma once
// The operator's settings kept in user.ini of the start directory, section
// [Parameters]: read once at start, written back at exit and whenever the
// settings dialog closes (so a power cut during a race keeps what was set).
//
// Every value is read as text and converted: numbers as decimal integers, 0
// when empty or not a number. ONLINE_DIRECTORY gains "Events" when
// ADJUST_ONLINE_DIRECTORY is empty (first start with an old file); durations
// of 0 become 10,000 ms; only "0" removes the border and only "1" switches
// the speaker mode on.
#include <array>

#include "platform/rtl/string_types.h"

class TKVIniFile;

struct TUserSettings {
    int Language = 0;
    WideString ModelName;
    int Left = 0;
    int Top = 0;
    WideString UserText;
    std::array<WideString, 3> UserLogos;
    int UserLogoDuration = 0;
    bool Border = false;
    WideString OnlineDirectory;
    AnsiString Server;
    int RankingMaxPage = 0;
    int RankingPage1Duration = 10000;
    int RankingPageDuration = 10000;
    bool SpeakerMode = false;
};

// The section's values, defaults for what is missing.
TUserSettings ReadUserSettings(TKVIniFile& ini);
// Every key but VERSION, in one save: LANGUAGE, MODEL_NAME, LEFT, TOP,
// USER_TEXT, USER_LOGO1..3, USER_LOGO_DURATION, BORDER,
// ADJUST_ONLINE_DIRECTORY "1", ONLINE_DIRECTORY, SERVER, RANKING_MAX_PAGE,
// RANKING_PAGE1_DURATION, RANKING_PAGE_DURATION, MODE_SPEAKER.
void WriteUserSettings(TKVIniFile& ini, const TUserSettings& settings);

// The settings version this program writes.
inline constexpr int kUserSettingsVersion = 3;
// True when VERSION (default "0") was below the current version; it is then
// written as the current one (the caller drops the old display model).
bool UpgradeUserSettingsVersion(TKVIniFile& ini);
