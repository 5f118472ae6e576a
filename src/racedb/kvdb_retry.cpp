#include "racedb/kvdb_retry.h"

#include <sqlite3.h>

#include "foundation/text_utils.h"

bool IsDbBusy(const TKVDbException& error) {
    const WideString& message = error.GetMessage();
    return message == Utf8ToWide(TKVDb::GetResultText(SQLITE_BUSY)) ||
           message == Utf8ToWide(TKVDb::GetResultText(SQLITE_LOCKED));
}
