#pragma once
// The trace sink. Every class reports its internal errors, warnings and notes
// as one wide text to TraceText, built in one fixed form:
//   "<class> <level> (<operation>) : <message>"   or   "<class> <level> : <message>"
// with the engine's name and " | " in front for texts about the database
// engine ("SQLite | TKVDb Error (no exception) : unable to create or open
// database"). The sink does nothing with the texts unless a destination has
// been installed with SetTraceDestination; none is installed by default.
//
// TKVTracer is the process-wide tracer of the library's slot, which nothing
// fills; TKVTracerGuard names the operation it covers and records nothing.
#include <cstdint>
#include <functional>
#include <map>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

enum class TTraceLevel { Error, Warning, Information };

WideString MakeTraceText(const WideString& source, TTraceLevel level, const WideString& operation,
                         const WideString& message);
WideString MakeEngineTraceText(const WideString& engine, const WideString& source,
                               TTraceLevel level, const WideString& operation,
                               const WideString& message);

// Takes the text; never fails, never throws.
void TraceText(WideString text) noexcept;

using TTraceDestination = std::function<void(const WideString&)>;

// Installs where the texts go (an empty destination drops them again);
// returns the previous one.
TTraceDestination SetTraceDestination(TTraceDestination destination);

// Installs a destination for the life of the guard.
using TScopedTraceDestination = rtl::TScopedHandler<TTraceDestination, &SetTraceDestination>;

class TKVTracer {
private:
    std::map<AnsiString, int32_t> FNames;
    std::map<int32_t, int64_t> FFirstValues;
    std::map<int32_t, int64_t> FSecondValues;
};

// The tracer of the library's slot; null unless one was made.
TKVTracer* TracerInstance();
// Deletes the tracer of the slot, if any, and empties the slot.
void DeleteTracerInstance();

class TKVTracerGuard {
public:
    explicit TKVTracerGuard(const AnsiString& name);
    TKVTracerGuard(const TKVTracerGuard&) = delete;
    TKVTracerGuard& operator=(const TKVTracerGuard&) = delete;

private:
    AnsiString FName;
};
