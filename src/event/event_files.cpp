// Opening and closing the event's two files.
#include <cstdio>

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/number_text.h"
#include "platform/rtl/utf.h"
#include "racedb/kv_message.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr char16_t kConvertQuestion[] =
    u"Do you want to convert this event in version 2.xx ? (Then, this event will not work with "
    u"older versions of Alvestro 1.xx. It is strongly recommended to save your event before "
    u"convert it) ?";

} // namespace

WideString TParameters::GetEventFileName(int number, int kind) {
    if (number < 1 || (kind != 1 && kind != 2)) return {};
    char name[32];
    std::snprintf(name, sizeof name, kind == 1 ? "Event%03d.kvdb" : "Event%03dEx.kvdb", number);
    return rtl::Utf8ToUtf16(name);
}

bool TParameters::OpenEvent(bool /*create*/, int number, bool /*silent*/) {
    mEventCreated = false;
    if (number == 0) number = SelectEvent();
    if (number == 0) return false;
    CloseEvent();
    const WideString directory = GetEventDirectory();
    if (directory.empty()) return false;
    if (!mEventDb->Open(FindFileIgnoringCase(directory + GetEventFileName(number, 1)), false))
        return false;
    if (!mEventExDb->Open(FindFileIgnoringCase(directory + GetEventFileName(number, 2)), true)) {
        mEventDb->Close();
        return false;
    }
    mEventNumber = number;
    ResetCache();
    double version = 0;
    try {
        mEventParameters->SetDb(mEventDb.get());
        mEventParameters->Create();
        mCategories.SetParameters(mEventParameters.get());
        mSeparateFiles = mEventParameters->GetBoolValueStrict("SEPARATE_FILES", false);
        version = ParseDecimal(
            WideStringToUTF8(mEventParameters->GetWideValueStrict("SOFTWARE_VERSION")));
    } catch (const TKVDbException&) {
        CloseEvent();
        return false;
    }
    if (version < 2 && !GetPrompts().ShowQuestionAttention(GetMessageText(
                           "MainForm", "OpenEvent_ConvertMessage", kConvertQuestion))) {
        CloseEvent();
        return false;
    }
    OpenEventTables();
    // Next: the upgrade steps of an event older than the current layout, by version.
    return true;
}

void TParameters::OpenEventTables() {
    try {
        mCompetitors->SetDb(mEventDb.get());
        mCompetitors->Create();
        mCompetitors->UseCache(true, false);
        mTeams->SetDb(mEventDb.get());
        mTeams->Create();
        mTeams->UseCache(true, false);
    } catch (const TKVDbException&) {
        CloseEvent();
        throw;
    }
}

void TParameters::CloseEvent() {
    if (!IsEventOpen()) return;
    mEventDb->Close();
    mEventExDb->Close();
    mEventNumber = 0;
}
