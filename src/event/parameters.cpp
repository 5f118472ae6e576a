/*
 * Builds and tears down the settings object and answers questions about the settings and the open
 * event. The constructor prepares the ini-backed program settings first, then the event databases
 * and the tables bound to them by plain pointers, which the destructor undoes in a fitting order.
 * Most event getters check that an event is open, then go through CachedEvent and Cached, which
 * read a key once and keep it in an optional slot until ResetCache. Team size, points value and
 * federation profile are derived from those cached values. The functions at the end manage the one
 * shared instance.
 */
#include "event/parameters.h"

#include <algorithm>
#include <limits>
#include <string>

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "foundation/file_utils.h"
#include "foundation/tracer.h"
#include "racedb/competitors_conversion.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_editing_format.h"
#include "racedb/kvdb_editing_parameters.h"
#include "racedb/kvdb_parameters.h"

namespace {

// Owned here: set by GetParametersInstance and deleted by ReleaseParametersInstance. Instances
// from NewParameters are not recorded in it.
TParameters* gInstance = nullptr;

} // namespace

TParameters::TParameters() {
    ResetCache();
    ReadScoreboardSettings();
    const WideString start = GetStartDirectory();
    // Asked before the defaults are written, because the file would exist afterwards and a first
    // run would pass for a later one.
    mFirstRun = !IsExistingFile(start + u"Ski.ini");
    mIniFile = std::make_unique<TKVIniFile>(start + u"Ski.ini");
    mProgramParameters = std::make_unique<TKVDbParameters>(0, "TPARAMETERS", "Parameters");
    mProgramParameters->SetIniFile(mIniFile.get());
    mLanguage = mProgramParameters->GetIntValue("LANGUAGE", 0);
    if (mFirstRun) WriteFirstRunSettings();
    UpgradeSettings();

    mEventDb = std::make_unique<TKVDb>(TKVDb::kEngineSQLite);
    mEventExDb = std::make_unique<TKVDb>(TKVDb::kEngineSQLite);
    mListsDb = std::make_unique<TKVDb>(TKVDb::kEngineSQLite);
    mListsDb->Open(start + u"lists.kvdb", true);

    // Bears the same table name as the program settings but is bound to the event database instead
    // of the ini file, so the two do not share values.
    mEventParameters = std::make_unique<TKVDbParameters>(0, "TPARAMETERS", "Parameters");
    mEventParameters->SetDb(mEventDb.get());
    mCompetitors =
        std::make_unique<TDbCompetitors>(0, "TCOMPETITORS", this, mEventParameters.get());
    mCompetitors->SetDb(mEventDb.get());
    mTeams = std::make_unique<TDbTeams>(0, "TTEAMS", this, mEventParameters.get());
    mTeams->SetDb(mEventDb.get());
    mEditingParameters = std::make_unique<TKVDbEditingParameters>(0);
    mEditingParameters->SetDb(mEventDb.get());
    mEditingFormat = std::make_unique<TKVDbEditingFormat>(0, "TEDITINGFORMATS", "EditingFormats");
    mEditingFormat->SetDb(mEventDb.get());

    mCategories.SetPrefix("COMPETITORS");
    mCategories.SetParameters(mEventParameters.get());
}

// CloseEvent runs while all tables and databases still exist. After that each user goes before
// what it points to: the categories let go of the event parameters, the program settings go before
// their ini file, and the event tables before the databases.
TParameters::~TParameters() {
    CloseEvent();
    mCategories.SetParameters(nullptr);
    mProgramParameters.reset();
    mIniFile.reset();
    mEditingFormat.reset();
    mEditingParameters.reset();
    mTeams.reset();
    mCompetitors.reset();
    mEventParameters.reset();
    mListsDb.reset();
    mEventExDb.reset();
    mEventDb.reset();
}

TKVDbParameters* TParameters::GetProgramParameters() { return mProgramParameters.get(); }

TKVDbParameters* TParameters::GetEventParameters() { return mEventParameters.get(); }

void TParameters::SetLanguage(int language) {
    mLanguage = language;
    mProgramParameters->SetIntValue("LANGUAGE", language);
}

WideString TParameters::GetEventDirectory() {
    const WideString setting = mProgramParameters->GetWideValue("EVENT_DIRECTORY");
    if (setting.empty()) return {};
    WideString directory = IncludeTrailingSeparator(setting);
    if (!IsExistingDirectory(directory) && !MakeDirectory(directory)) return {};
    return directory;
}

void TParameters::ResetCache() {
    // A value added to the cache must be listed here too, or it would outlive the event it was
    // read from.
    for (TCachedValue* slot :
         {&mRegulation, &mLevel, &mDisciplineType, &mDiscipline, &mCrossCountryTeam,
          &mBiathlonRelay, &mTeamSize, &mInterCount, &mTimeAccuracy, &mSpeedAccuracy})
        slot->reset();
}

int TParameters::Cached(TCachedValue& slot, TKVDbParameters* table, const char* key) {
    if (slot) return *slot;
    try {
        // The raising getter is used because it tells a failed read from a stored 0. When it
        // throws, the slot is still empty, so the next call tries again.
        slot = table->GetIntValueStrict(key, 0);
        return *slot;
    } catch (const TKVDbException& failure) {
        TraceText(
            MakeTraceText(u"TParameters", TTraceLevel::Error, u"Cached", failure.GetMessage()));
        return 0;
    }
}

int TParameters::CachedEvent(TCachedValue& slot, const char* key) {
    return Cached(slot, mEventParameters.get(), key);
}

int TParameters::EventValue(const AnsiString& key) {
    if (!IsEventOpen()) return 0;
    return mEventParameters->GetIntValue(key, 0);
}

uint8_t TParameters::GetTimeAccuracy() {
    // The 5 stands for no open event only; with one open, a failed read gives 0.
    if (!IsEventOpen()) return 5;
    return static_cast<uint8_t>(CachedEvent(mTimeAccuracy, "TIME_ACCURACY"));
}

uint8_t TParameters::GetSpeedAccuracy() {
    if (!IsEventOpen()) return 3;
    return static_cast<uint8_t>(CachedEvent(mSpeedAccuracy, "SPEED_ACCURACY"));
}

// Read at each call, not cached. A stored 250 gives 100 and a stored -3 gives 0.
int TParameters::GetHeatCount() { return std::clamp(EventValue("HEAT_NUMBER"), 0, kMaxHeatCount); }

int TParameters::GetEsfBaseTime(int n) {
    return EventValue("HEADER_ESF_BASE_TIME" + std::to_string(n));
}

// Comes from the program settings, not the event, so it needs no open event.
int TParameters::GetRegulation() {
    return Cached(mRegulation, GetProgramParameters(), "REGULATION");
}

WideString TParameters::GetRegulationName(int regulation) {
    switch (regulation) {
    case 0:
        return u"FFS";
    case 11:
        return u"SWISSSKI";
    case 21:
        return u"OESV";
    case 31:
        return u"FAE";
    case 41:
        return u"USSA";
    default:
        return {};
    }
}

// The discipline type decides first, then the regulation, and the level counts only under
// regulation 0: level 2 gives 99999, level 1 gives 99990. Regulation 31 has no case of its own and
// ends at the last line. With no event open, type and level are 0, so regulation 0 gives 99990.
int TParameters::GetNoPointsValue() {
    const int type = GetDisciplineType();
    if (type == 21 || type == 11) return 0;
    const int regulation = GetRegulation();
    if (regulation == 0) return GetLevel() == 2 ? 99999 : 99990;
    if (regulation == 11 || regulation == 21) return 99900;
    if (regulation == 41) return 99000;
    return 99999;
}

int TParameters::GetInterCount() {
    // The slot keeps the stored number as read; the limits are applied on each return.
    return IsEventOpen() ? std::clamp(CachedEvent(mInterCount, "INTER_NUMBER"), 0, kMaxInterCount)
                         : 0;
}

int TParameters::GetLevel() { return IsEventOpen() ? CachedEvent(mLevel, "LEVEL") : 0; }

int TParameters::GetDisciplineType() {
    return IsEventOpen() ? CachedEvent(mDisciplineType, "DISCIPLINE_TYPE") : 0;
}

int TParameters::GetDiscipline() {
    return IsEventOpen() ? CachedEvent(mDiscipline, "DISCIPLINE") : 0;
}

bool TParameters::IsTeamEvent(int discipline) {
    if (discipline == 21) return CachedEvent(mCrossCountryTeam, "CROSS_COUNTRY_TEAM") == 1;
    if (discipline == 31) return CachedEvent(mBiathlonRelay, "BIATHLON_RELAY") == 1;
    return false;
}

int TParameters::GetTeamSize(int discipline) {
    if (!IsTeamEvent(discipline)) return 0;
    // One slot serves both disciplines, which holds as long as callers pass the open event's own
    // discipline and the cache is reset when that changes.
    if (mTeamSize) return *mTeamSize;
    if (discipline == 21) return CachedEvent(mTeamSize, "CROSS_COUNTRY_TEAM_NUMBER");
    // The relay key holds one less than the size: a stored 3 gives 4, and a stored 0 gives 1.
    // Reading into a local slot shows whether the read worked; after a failure it is empty, 0 is
    // returned and mTeamSize stays unset. Caching straight into mTeamSize would keep the number
    // without the added one.
    TCachedValue relays;
    const int read = CachedEvent(relays, "BIATHLON_RELAY_NUMBER");
    if (!relays) return 0;
    // The largest int is left as it is, since adding one would overflow.
    mTeamSize = read == std::numeric_limits<int>::max() ? read : read + 1;
    return *mTeamSize;
}

TFederationProfile TParameters::GetFederationProfile() {
    // Needed because the regulation is known even without an event and would otherwise be folded
    // into the profile.
    if (!IsEventOpen()) return 0;
    return FoldFederationProfile(GetLevel(), GetDisciplineType(), GetRegulation());
}

TParameters* GetParametersInstance() {
    if (!gInstance) {
        gInstance = new TParameters();
        SetRegisteredParameters(gInstance);
    }
    return gInstance;
}

TParameters* NewParameters() { return new TParameters(); }

void ReleaseParametersInstance() {
    // Unregistered before the delete, so the library is not left with a pointer to a destroyed
    // object. Without an instance the delete does nothing, and a later GetParametersInstance makes
    // a new one.
    SetRegisteredParameters(nullptr);
    delete gInstance;
    gInstance = nullptr;
}
