#pragma once
// TParameters: the program's settings and its open event, in one object that
// the whole process shares (GetParametersInstance); a qualifying event that a
// ranking joins in gets an independent one (NewParameters).
//
// Settings live in Ski.ini of the start directory, with Ski.def for the
// scoreboards; the first run writes their defaults (and those of
// DefaultEsf.ini) and older settings are brought up to date step by step.
// The open event is two SQLite files in the event directory. The event values
// that the board asks for at every grid cell (accuracies, discipline,
// intermediate count, team rules, regulation) are read once and kept until
// ResetCache; a read that fails on a locked file is answered with the default
// and not kept. With no event open the event getters answer their defaults
// without touching the files.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "event/field_profiles.h"
#include "event/kv_category.h"
#include "racedb/kv_parameters.h"

class TDbCompetitors;
class TDbTeams;
class TKVCompetitorsConversion;
class TDbTimeInfos;
class TEventClassification;
class TExternQualifClassification;
class THeatClassification;
class THeatInterTimeClassification;
class TKVDb;
class TKVDbEditingFormat;
class TKVDbException;
class TKVDbEditingParameters;
class TKVDbStartList;
class TKVDbTimeRecords;
class TKVIniFile;
class TKVManageParallel;
class TKVManageSkicross;

class TParameters : public TKVParameters {
public:
    TParameters();
    TParameters(const TParameters&) = delete;
    TParameters& operator=(const TParameters&) = delete;
    ~TParameters() override;

    TKVDbParameters* GetProgramParameters() override;
    TKVDbParameters* GetEventParameters();

    void SetLanguage(int language);
    int GetLanguage() const { return mLanguage; }
    bool IsKvtvActive() const { return mKvtvActive; }
    int GetScoreboardCount() const { return mScoreboardCount; }
    bool IsFirstRun() const { return mFirstRun; }
    // EVENT_DIRECTORY with a trailing separator, made (one level) when
    // missing; "" when the setting is empty or the directory cannot be made.
    WideString GetEventDirectory();

    // The event's files: kind 1 "Event%03d.kvdb", kind 2 "Event%03dEx.kvdb";
    // "" for an event number below 1 or another kind.
    static WideString GetEventFileName(int number, int kind);
    // Closes the open event, then opens both files of the event (found
    // whatever the case of their names; a missing companion file is made
    // empty) and binds the event tables. False when the main file is missing
    // or a file does not open, or when the user refuses to convert an event
    // older than 2.00: no event is open then. Number 0 asks SelectEvent; when
    // that gives 0 the open event stays. With create, a missing event is made
    // (after a question unless silent) with the defaults of DefaultEvent.ini.
    // The competitors and teams tables are created when missing and
    // converted from an older layout, then the event's upgrade steps run by
    // the version read at opening; a step that fails is rolled back and
    // traced, and the next opening tries it again. A table conversion that
    // fails, and any other exception once the files are open, closes the
    // event and passes, with the files as they were.
    bool OpenEvent(bool create, int number, bool silent);
    // The conversion of an old event in steps, for the board, whose one
    // thread must not stop for it (the competitors table rewritten in one
    // transaction, a pause and a table rewrite a timing point: minutes for a
    // large event). With steps on, OpenEvent writes nothing once the
    // question is answered (a missing competitors or teams table is made):
    // the event is open, IsUpgradePending answers true, and each StepUpgrade
    // takes the next part, in one transaction, so the timing program has its
    // turn between two calls: the competitors' rows into a copy in today's
    // layout kept in memory (parts of TKVCompetitorsConversion::kRowsPerPart
    // rows, outside any transaction of the file, the timing program's writes
    // carried forward), and the copy put in the table's place in a short
    // transaction; then the 0.95 step; then the timing
    // points that need it, without a pause; then the version and the later
    // steps, as OpenEvent writes them. A point already converted is passed
    // over, so an opening after a stop resumes where the last one ended (the
    // competitors' copy begins again). Off (the default), OpenEvent converts
    // the whole event.
    void SetUpgradeInSteps(bool on) { mUpgradeInSteps = on; }
    bool IsUpgradePending() const { return mUpgrade.has_value(); }
    // The next part converted, and the next ones while more (when given)
    // answers true after each, in one transaction; points that need none are
    // passed over; kUpgradePointsPerStep parts looked at at most (the copy's
    // last rows end a call: the table is replaced alone, at the start of the
    // next). True once the upgrade is over: complete, or failed (then
    // GetUpgradeFailure says why and the event is closed). A part that the
    // timing program refuses (its file locked, or read at the commit, which
    // waits kCommitWaitMs from the commit itself) is undone and
    // IsUpgradeWaiting answers true: the next call takes one part alone, and
    // the others again after it went through. A point that fails undoes the
    // call's points, which the calls after convert one by one, so that it
    // fails alone and is passed (the version then stays, and the failure is
    // said, the event open). The competitors' conversion or the 0.95 step
    // failing, or an event file replaced under the connections, ends the
    // upgrade: the event is closed, the old tables whole.
    bool StepUpgrade(const std::function<bool()>& more = {});
    // The timing points looked at, and in all, of the pending conversion.
    int GetUpgradeDone() const { return mUpgrade ? mUpgrade->Next : 0; }
    int GetUpgradeTotal() const;
    // While the competitors are converted (before the timing points): their
    // rows copied, and in all.
    bool IsConvertingCompetitors() const;
    int GetCompetitorsDone() const;
    int GetCompetitorsTotal() const;
    // The last step was refused by another program's lock, and undone.
    bool IsUpgradeWaiting() const { return mUpgrade && mUpgrade->Waiting; }
    // Why the last upgrade in steps failed, or left a timing point as it
    // was; empty when it did not. Cleared by the next OpenEvent.
    const WideString& GetUpgradeFailure() const { return mUpgradeFailure; }
    // The last OpenEvent stopped at an event older than 2.00 whose conversion
    // the user refused, now or earlier this run (AgreesToConvert).
    bool IsConversionDeclined() const { return mConversionDeclined; }
    static constexpr int kUpgradePointsPerStep = 32;
    // How long a step's commit waits on a reader of the file, from the commit.
    static constexpr uint32_t kCommitWaitMs = 100;
    // The user's choice among the 200 event places of the event directory;
    // 0 when cancelled or without an event directory. The last choice is
    // preselected, across calls and instances.
    int SelectEvent() override { return SelectEvent(u""); }
    int SelectEvent(const WideString& caption);
    void CloseEvent();
    bool IsEventOpen() const { return mEventNumber != 0; }
    int GetEventNumber() const { return mEventNumber; }
    bool IsSeparateFiles() const { return mSeparateFiles; }
    TKVDb* GetEventDb() const { return mEventDb.get(); }
    TKVDb* GetEventExDb() const { return mEventExDb.get(); }
    TKVCategory& GetCategories() { return mCategories; }
    TDbCompetitors* GetCompetitors() const { return mCompetitors.get(); }
    TDbTeams* GetTeams() const { return mTeams.get(); }
    TKVDbEditingParameters* GetEditingParameters() const { return mEditingParameters.get(); }
    TKVDbEditingFormat* GetEditingFormat() const { return mEditingFormat.get(); }

    // The per-heat tables of the open event, owned by the caller, made empty
    // when missing and loaded. Parallel and ski-cross events name them by
    // round (1 the final); they live in the companion file when the event
    // keeps its heats separately. A table that cannot be made or loaded
    // within the data layer's bound raises TKVDbException. Time records:
    // point 0 the start, GetInterCount() + 1 the finish; null for parallel
    // and ski-cross events.
    std::unique_ptr<TKVDbStartList> CreateStartList(int heat);
    std::unique_ptr<TKVDbStartList> CreateLappedList(int heat);
    std::unique_ptr<TKVDbTimeRecords> CreateTimeRecords(int heat, int point);
    std::unique_ptr<TDbTimeInfos> CreateTimeInfos(int heat, int run);
    // The timing parameters, owned by the caller, always in the main file. A
    // missing table is made with its defaults and grid layout in one
    // transaction; an existing one is left as it is. TKVDbException when the
    // event's keys cannot be read, INTER_NUMBER is above kMaxInterCount, or
    // the table cannot be written.
    std::unique_ptr<TKVDbParameters> CreateTimingParameters();
    // The rankings of the open event, owned by the caller and defined with
    // the rankings (whoever calls them links them). The heat ranking ranks
    // by speed for the speed discipline, else by time (then owning the
    // heat's lapped list for cross-country and biathlon, ties by discipline
    // type); the event ranking combines the used heats of 1 .. heatCount;
    // the intermediate ranking ranks intermediate `inter`.
    std::unique_ptr<THeatClassification> CreateHeatClassification(int heat);
    std::unique_ptr<TEventClassification> CreateEventClassification(int heatCount);
    std::unique_ptr<THeatInterTimeClassification> CreateHeatInterClassification(int inter);
    // The round managers of heat `heat` (defined with the rankings): a given
    // start list or time infos stays the caller's, the ones made here belong
    // to the manager; a parallel manager always gets the time infos of runs
    // 1 to 3, a ski-cross manager the places of the qualifying event.
    std::unique_ptr<TKVManageParallel> CreateParallelManager(int heat, TKVDbStartList* startList);
    std::unique_ptr<TKVManageSkicross> CreateSkicrossManager(int heat, TKVDbStartList* startList,
                                                             TDbTimeInfos* timeInfos);
    // The ranking of the qualifying event of a parallel or ski-cross event;
    // null for other disciplines, without a qualifying event, when the
    // operator cancels, or when the qualifying event is this one or one
    // being joined already. A parallel event without one asks the operator
    // (through the prompts) and stores both answers in one transaction; a
    // question cancelled is not asked again for that event in this run (the
    // board builds the ranking again at every write of the timing program).
    std::unique_ptr<TExternQualifClassification> CreateExternQualifClassification();
    // The largest heat and intermediate counts that the upgrade and the grid
    // layout accept; a larger stored count is taken for a damaged one.
    static constexpr int kMaxHeatCount = 100;
    static constexpr int kMaxInterCount = 100;
    // "TTIMERECORDS_HEAT<heat>_START", "_INTER<point>" or "_FINISH".
    static AnsiString GetTimeRecordsName(int heat, int point, int interCount);

    // Gives the open event the categories of its category file (start
    // directory, name matched whatever its case): "<regulation>_alpin.cat"
    // or "_nordic.cat", or for FFS the set chosen by GRID_CATEGORIES. A
    // missing file clears them; a failed write keeps the old ones.
    void LoadCategories();
    // The category of a competitor of that sex and birth year whose stored
    // category is current; current itself when the event defines none.
    WideString GetCompetitorCategory(int sex, int year, const WideString& current);

    void ResetCache();
    uint8_t GetTimeAccuracy();
    uint8_t GetSpeedAccuracy();
    // HEAT_NUMBER and INTER_NUMBER within 0 .. kMaxHeatCount and
    // kMaxInterCount: every loop over them stays within the tables' limits.
    int GetHeatCount();
    int GetRegulation();
    static WideString GetRegulationName(int regulation);
    int GetNoPointsValue();
    // Disciplines told apart by their code: cross-country (teams, lapped
    // lists) and biathlon (relays, shootings, lapped lists).
    static constexpr int kCrossCountryDiscipline = 21;
    static constexpr int kBiathlonDiscipline = 31;
    static bool IsSpeedDiscipline(int discipline) { return discipline == 11; }
    bool IsTeamEvent(int discipline);
    int GetTeamSize(int discipline);
    static bool IsParallelDiscipline(int discipline) { return discipline == 15; }
    static bool IsSkicrossDiscipline(int discipline) {
        return discipline == 22 || discipline == 42;
    }
    int GetInterCount();
    int GetLevel();
    int GetDisciplineType();
    int GetDiscipline();
    int GetEsfBaseTime(int n);
    TFederationProfile GetFederationProfile();

    // Names of rounds (1 the final), heats and intermediate points.
    static WideString GetParallelRoundName(int round);
    WideString GetHeatName(int heat, bool withCount);
    WideString GetInterName(int inter);

private:
    void ReadScoreboardSettings();
    void WriteFirstRunSettings();
    void UpgradeSettings();
    void ConvertScoreboardTypes();
    // Runs one upgrade step and writes its version, all or nothing.
    template <typename Actions> void RunSettingsStep(const char16_t* version, Actions actions);
    // A cached value: empty until read. Any stored value, -1 included, is
    // kept, so that it is read once.
    using TCachedValue = std::optional<int>;
    // The cached value of a key, read when the slot is empty; 0, not kept,
    // when the read fails.
    int Cached(TCachedValue& slot, TKVDbParameters* table, const char* key);
    int CachedEvent(TCachedValue& slot, const char* key);
    // A key read at every call; 0 when no event is open or the read fails.
    int EventValue(const AnsiString& key);
    // The category file of the event; "" when the event keeps its categories.
    WideString CategoryFileName();
    // Binds, creates or converts the competitors and teams tables; in steps,
    // an old competitors table's conversion is returned to run in steps.
    std::unique_ptr<TKVCompetitorsConversion> OpenEventTables();
    // Steps after both files opened: tables, conversion question, upgrade.
    bool OpenEventContent(const WideString& mainFile);
    // The user's answer to converting the event of that file, asked once a
    // run: the board reopens the live event every few seconds.
    bool AgreesToConvert(const WideString& mainFile);
    // The parameters, editing and format tables of the open files.
    void BindEventParameters();
    // A new event's keys and the defaults of DefaultEvent.ini.
    void WriteNewEventDefaults();
    void UpgradeEvent(double version, std::unique_ptr<TKVCompetitorsConversion> competitors);
    // The steps from 2.00 on, by the version read at opening.
    void UpgradeEventFrom200(double version);
    void StartUpgradeInSteps(double version, std::unique_ptr<TKVCompetitorsConversion> competitors);
    bool StepCompetitors(const std::function<bool()>& more);
    bool WriteCompetitors(TKVCompetitorsConversion& conversion);
    bool LeaveOldCompetitors(const TKVDbException& failure);
    bool StepBefore200();
    bool StepPoints(const std::function<bool()>& more);
    // A step another program refused: undone, the next call takes one part.
    void WaitForNextStep();
    // After a step rolled back: a lock waits for the next call (false), any
    // other failure ends the upgrade (true).
    bool StepUndone(const char16_t* step, const TKVDbException& failure);
    void StepWentThrough();
    // The upgrade in steps ends: the heat file's connection as it was.
    void EndUpgradeInSteps();
    void FinishUpgradeInSteps();
    // Ends the upgrade in steps on a failure: said, traced, the event closed.
    void FailUpgrade(const WideString& step, const WideString& message);
    // The parameters' caches after a rolled-back step, which wrote in them.
    void ReadParametersAfterRollback();
    bool UpgradeEvent095();
    bool UpgradeEvent200();
    bool WriteVersion200();
    void ConvertTimeRecords(const AnsiString& name);
    void RewriteTimeRecords(TKVDb* db, const AnsiString& name);
    bool UpgradeEvent214();
    bool UpgradeEvent215();
    int RoundOfHeat(int heat);
    // The cached value, or read with the raising getter when not cached yet:
    // for values that name the tables to make.
    int CachedStrict(TCachedValue& slot, const char* key);
    TKVDb* GetHeatDb() const;
    void WriteZones(TKVDbParameters& table, int level, int discipline, int interCount, bool team);

    bool mKvtvActive = false;
    int mScoreboardCount = 2;
    int mEventNumber = 0;
    bool mFirstRun = false;
    bool mEventCreated = false;
    bool mSeparateFiles = false;
    TCachedValue mRegulation;
    TCachedValue mLevel;
    TCachedValue mDisciplineType;
    TCachedValue mDiscipline;
    TCachedValue mCrossCountryTeam;
    TCachedValue mBiathlonRelay;
    TCachedValue mTeamSize;
    TCachedValue mInterCount;
    TCachedValue mTimeAccuracy;
    TCachedValue mSpeedAccuracy;
    int mLanguage = 0;
    std::unique_ptr<TKVIniFile> mIniFile;
    std::unique_ptr<TKVDbParameters> mProgramParameters;
    std::unique_ptr<TKVDb> mEventDb;
    std::unique_ptr<TKVDb> mEventExDb;
    std::unique_ptr<TKVDb> mListsDb;
    std::unique_ptr<TKVDbParameters> mEventParameters;
    std::unique_ptr<TDbCompetitors> mCompetitors;
    std::unique_ptr<TDbTeams> mTeams;
    std::unique_ptr<TKVDbEditingParameters> mEditingParameters;
    std::unique_ptr<TKVDbEditingFormat> mEditingFormat;
    TKVCategory mCategories;
    // The conversion in steps: wanted, and the one in progress.
    struct TUpgradeProgress {
        double Version = 0; // read at opening
        // The competitors' conversion, until it has replaced the table.
        std::unique_ptr<TKVCompetitorsConversion> Competitors;
        bool Step095 = false; // the 0.95 step is still to run
        bool Points = false;  // the timing points are converted (below 2.00)
        int Heats = 0;
        int Inters = 0;
        int Next = 0;          // the next point, from 0: heat by heat
        bool Failed = false;   // a point could not be converted
        bool OneByOne = false; // a point failed among others: one a call
        bool Waiting = false;  // the last step met a lock and was undone
    };
    bool mUpgradeInSteps = false;
    std::optional<TUpgradeProgress> mUpgrade;
    WideString mUpgradeFailure;
    bool mConversionDeclined = false;
    // The answers to the conversion question, by the event's main file.
    std::map<WideString, bool> mConvertAnswers;
    // The events whose qualifying event the operator declined to give this
    // run, by the event's main file.
    std::set<WideString> mDeclinedQualif;
};

// The process-wide instance, made at the first call and registered as the
// library's settings object.
TParameters* GetParametersInstance();
// A new independent instance that the caller owns.
TParameters* NewParameters();
// Deletes the process-wide instance and clears both pointers.
void ReleaseParametersInstance();
