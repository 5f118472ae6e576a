#pragma once
// Internal: what the table classes with a memory copy share: making their
// table from its CREATE statement and reading its change counter.
#include "platform/rtl/string_types.h"

class TKVDbCustomAccess;

// Makes the table when missing, inside the caller's transaction when one is
// open (to make and fill it at once); one try, failures raise. True when it
// made the table; false when it exists, in file mode, when not ready or, with
// a trace, for a read-only access (which would skip the statement).
bool CreateTableEx(const TKVDbCustomAccess& access, const AnsiString& table, const AnsiString& sql);
// The same outside any transaction: an open one is refused with the trace
// "<className> Error : call Create with a transaction"; tries again within
// the bound while the file is busy or locked, then traces and raises.
bool CreateTable(const TKVDbCustomAccess& access, const WideString& className,
                 const AnsiString& table, const AnsiString& sql);

// The table's change counter in counter, true when it differs from the one
// the memory copy stands for; false when equal or when it cannot be read
// (a failed read is not traced: the caller tries again at its next call).
bool ReadMovedCounter(const TKVDbCustomAccess& access, const AnsiString& table, int cached,
                      int& counter);
// The counter the memory copy stands for after a write of its own class:
// one more when the write moved the table's counter too; -1 (a reload at the
// next UpdateCache) when the copy was never loaded or the write could not
// move the table's counter (read-only access, no database), so that no
// number of such writes can match, and hide, another writer's changes.
int CounterAfterOwnWrite(int cached, bool tableCounterMoved);
