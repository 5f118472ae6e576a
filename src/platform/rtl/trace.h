#pragma once
// The trace sink. Every class reports its internal errors, warnings and notes
// as one wide text to TraceText, built in one fixed form:
//   "<class> <level> (<operation>) : <message>"   or   "<class> <level> : <message>"
// with the engine's name and " | " in front for texts about the database
// engine ("SQLite | TKVDb Error (no exception) : unable to create or open
// database"). The sink does nothing with the texts unless a destination has
// been installed with SetTraceDestination; none is installed by default.
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

enum class TTraceLevel { Error, Warning, Information };

WideString MakeTraceText(const WideString& source, TTraceLevel level, const WideString& operation,
                         const WideString& message);
WideString MakeEngineTraceText(const WideString& engine, const WideString& source,
                               TTraceLevel level, const WideString& operation,
                               const WideString& message);

// Takes the text; never fails, never throws.
void TraceText(const WideString& text) noexcept;
// True while a destination takes the texts: a text built only for the
// trace (one a row of a table) is not worth building otherwise.
bool IsTraceOn() noexcept;

// For a destructor that runs code of others (an event, a notification) and so
// must not let an exception out: traces the exception being handled as an
// error of source and operation, and goes on. Call it only inside a catch.
void TraceCaughtException(const WideString& source, const WideString& operation) noexcept;

using TTraceDestination = std::function<void(const WideString&)>;

// Installs where the texts go (an empty destination drops them again);
// returns the previous one.
TTraceDestination SetTraceDestination(TTraceDestination destination);

// Installs a destination for the life of the guard.
using TScopedTraceDestination = rtl::TScopedHandler<TTraceDestination, &SetTraceDestination>;
