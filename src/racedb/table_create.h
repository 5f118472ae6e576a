#pragma once
// Internal: making a table class's table from its CREATE statement.
#include "platform/rtl/string_types.h"

class TKVDbCustomAccess;

// Makes the table when missing, inside the caller's transaction when one is
// open (to make and fill it at once); one try, failures raise. True when it
// made the table; false when it exists, in file mode or when not ready.
bool CreateTableEx(const TKVDbCustomAccess& access, const AnsiString& table, const AnsiString& sql);
// The same outside any transaction: an open one is refused with the trace
// "<className> Error : call Create with a transaction"; tries again within
// the bound while the file is busy or locked, then traces and raises.
bool CreateTable(const TKVDbCustomAccess& access, const WideString& className,
                 const AnsiString& table, const AnsiString& sql);
