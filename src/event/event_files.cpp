// Opening and closing the event's two files.
#include <cstdio>

#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"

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
    try {
        mEventParameters->SetDb(mEventDb.get());
        mEventParameters->Create();
        mCategories.SetParameters(mEventParameters.get());
        mSeparateFiles = mEventParameters->GetBoolValueStrict("SEPARATE_FILES", false);
    } catch (const TKVDbException&) {
        CloseEvent();
        return false;
    }
    return true;
}

void TParameters::CloseEvent() {
    if (!IsEventOpen()) return;
    mEventDb->Close();
    mEventExDb->Close();
    mEventNumber = 0;
}
