// Opening and closing the event's two files.
#include <cstdio>
#include <memory>

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "event/parameters.h"
#include "foundation/day_numbers.h"
#include "foundation/file_utils.h"
#include "foundation/number_text.h"
#include "foundation/tracer.h"
#include "platform/rtl/utf.h"
#include "racedb/competitors_conversion.h"
#include "racedb/ini_file.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_editing_format.h"
#include "racedb/kvdb_editing_parameters.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr char16_t kConvertQuestion[] =
    u"Do you want to convert this event in version 2.xx ? (Then, this event will not work with "
    u"older versions of Alvestro 1.xx. It is strongly recommended to save your event before "
    u"convert it) ?";

constexpr char16_t kCreateQuestion[] = u"Cette épreuve n'existe pas. Voulez-vous la créer ?";

} // namespace

// Number 7 gives "Event007.kvdb" for kind 1 and "Event007Ex.kvdb" for kind 2. The padding is a
// minimum, so 1234 keeps its four digits, and the longest int still fits the buffer. Any other
// kind, or a number below 1, gives an empty name.
WideString TParameters::GetEventFileName(int number, int kind) {
    if (number < 1 || (kind != 1 && kind != 2)) return {};
    char name[32];
    std::snprintf(name, sizeof name, kind == 1 ? "Event%03d.kvdb" : "Event%03dEx.kvdb", number);
    return rtl::Utf8ToUtf16(name);
}

bool TParameters::OpenEvent(bool create, int number, bool silent) {
    mEventCreated = false;
    mUpgradeFailure.clear();
    mConversionDeclined = false;
    if (number == 0) number = SelectEvent();
    // The current event is closed only after this test, so leaving the selection list without a
    // choice keeps it open.
    if (number == 0) return false;
    CloseEvent();
    const WideString directory = GetEventDirectory();
    if (directory.empty()) return false;
    const WideString mainFile = FindFileIgnoringCase(directory + GetEventFileName(number, 1));
    // The first attempt does not ask for a new file. The second does, and is reached only when
    // create is set and, unless silent, the operator has agreed.
    if (!mEventDb->Open(mainFile, false)) {
        if (!create) return false;
        if (!silent && !GetPrompts().ShowQuestion(
                           GetMessageText("MainForm", "OpenEvent_Msg1", kCreateQuestion)))
            return false;
        if (!mEventDb->Open(mainFile, true)) return false;
        mEventCreated = true;
    }
    // The second file is created without a question when missing. If it cannot be opened the main
    // file is closed again, so a false return leaves no half-open pair.
    if (!mEventExDb->Open(FindFileIgnoringCase(directory + GetEventFileName(number, 2)), true)) {
        mEventDb->Close();
        return false;
    }
    mEventNumber = number;
    ResetCache();
    // Exceptions that escape, such as those from OpenEventTables, close the event before they
    // travel on.
    try {
        return OpenEventContent(mainFile);
    } catch (...) {
        CloseEvent();
        throw;
    }
}

bool TParameters::OpenEventContent(const WideString& mainFile) {
    double version = 0;
    try {
        BindEventParameters();
        // The defaults go in before the version is read, so that a new event is judged by the
        // version just written: 2.22 is above every upgrade threshold and brings no conversion
        // question.
        if (mEventCreated) WriteNewEventDefaults();
        mSeparateFiles = mEventParameters->GetBoolValueStrict("SEPARATE_FILES", false);
        version = ParseDecimal(
            WideStringToUTF8(mEventParameters->GetWideValueStrict("SOFTWARE_VERSION")));
    } catch (const TKVDbException&) {
        CloseEvent();
        return false;
    }
    // The question must precede OpenEventTables, which can begin converting the competitors.
    // Version 1.5 asks, 2.00 does not. The flag lets a caller tell a refusal from a failure to
    // open.
    if (version < 2 && !AgreesToConvert(mainFile)) {
        mConversionDeclined = true;
        CloseEvent();
        return false;
    }
    // The tables are opened first, as the argument, and a pending conversion of the competitors is
    // handed over with them. The result is true even when an upgrade step fails; the event then
    // keeps its lower version and the next opening tries again.
    UpgradeEvent(version, OpenEventTables());
    return true;
}

bool TParameters::AgreesToConvert(const WideString& mainFile) {
    // Yes and no are both remembered under the main file's path, so opening the same event again
    // with this object does not repeat the question.
    const auto known = mConvertAnswers.find(mainFile);
    if (known != mConvertAnswers.end()) return known->second;
    bool yes = false;
    {
        // However long the operator takes, the work after the answer keeps
        // the waits on locked files its pass had left.
        const TKVDbWaitBudget::TOperatorWait operatorWait;
        yes = GetPrompts().ShowQuestionAttention(
            GetMessageText("MainForm", "OpenEvent_ConvertMessage", kConvertQuestion));
    }
    mConvertAnswers[mainFile] = yes;
    return yes;
}

// These tables all live in the main file; each is given the connection before it is created there.
// The categories share the event's parameter table and do not own it.
void TParameters::BindEventParameters() {
    mEventParameters->SetDb(mEventDb.get());
    mEventParameters->Create();
    mEditingParameters->SetDb(mEventDb.get());
    mEditingParameters->Create();
    mEditingFormat->SetDb(mEventDb.get());
    mEditingFormat->Create();
    mCategories.SetParameters(mEventParameters.get());
}

// One transaction: the new event's keys and the sections "Parameters" and
// "EditingParameters" of DefaultEvent.ini; a failure leaves none of them.
void TParameters::WriteNewEventDefaults() {
    try {
        // Read only when present: the ini class would make a missing file.
        const WideString file = FindFileIgnoringCase(GetStartDirectory() + u"DefaultEvent.ini");
        // Declared before the two parameter objects that receive its raw pointer, so it is
        // destroyed after them. It stays null when there is no ini file, and the copying below is
        // then skipped.
        std::unique_ptr<TKVIniFile> defaults;
        if (IsExistingFile(file)) defaults = std::make_unique<TKVIniFile>(file);
        TKVDbParameters parameters(1, "TPARAMETERS", "Parameters");
        parameters.SetIniFile(defaults.get());
        TKVDbParameters editing(1, "TEDITINGPARAMETERS", "EditingParameters");
        editing.SetIniFile(defaults.get());
        TKVDbTransactionGuard guard;
        guard.Begin(mEventDb.get());
        mEventParameters->SetWideValue("SOTWARE", u"ALVESTRO");
        mEventParameters->SetWideValue("SOFTWARE_VERSION", u"2.22");
        mEventParameters->SetIntValue("DATE", GetTodayNumber());
        mEventParameters->SetBoolValue("SEPARATE_FILES", true);
        if (defaults) {
            mEventParameters->CopyFrom(parameters);
            mEditingParameters->CopyFrom(editing);
        }
        guard.Commit();
    } catch (const TKVDbException& failure) {
        // A failure is traced and not raised: the opening goes on with an event that lacks its
        // defaults, and the categories are not loaded here.
        TraceText(MakeTraceText(u"TParameters", TTraceLevel::Error, u"WriteNewEventDefaults",
                                failure.GetMessage()));
        return;
    }
    LoadCategories();
}

std::unique_ptr<TKVCompetitorsConversion> TParameters::OpenEventTables() {
    // Stays null unless the upgrade runs in steps and CreateInSteps returns a conversion, which
    // UpgradeEvent then takes over.
    std::unique_ptr<TKVCompetitorsConversion> conversion;
    try {
        mCompetitors->SetDb(mEventDb.get());
        if (mUpgradeInSteps)
            conversion = mCompetitors->CreateInSteps();
        else
            mCompetitors->Create();
        mCompetitors->UseCache(true, false);
        mTeams->SetDb(mEventDb.get());
        mTeams->Create();
        mTeams->UseCache(true, false);
    } catch (const TKVDbException&) {
        // A failure here is thrown on after closing, unlike one while reading the parameters,
        // which OpenEventContent turns into false.
        CloseEvent();
        throw;
    }
    return conversion;
}

void TParameters::CloseEvent() {
    // Progress goes before the files are closed, because a pending conversion works on the main
    // file's connection. It is dropped even when no event is open.
    mUpgrade.reset();
    if (!IsEventOpen()) return;
    mEventDb->Close();
    mEventExDb->Close();
    mEventNumber = 0;
}
