#pragma once
// The library's tracer beside the trace sink. The sink lives in the runtime
// base, so that its destructors can trace too; the libraries above reach it
// through this header.
//
// TKVTracer is a process-wide object in one slot that nothing in the program
// fills: the slot stays empty from start to end, and the library's shut-down
// empties it again with DeleteTracerInstance. TKVTracerGuard names the
// operation of its scope and records nothing.
#include <cstdint>
#include <map>

#include "platform/rtl/string_types.h"
#include "platform/rtl/trace.h"

class TKVTracer {
public:
    // The tables a tracer keeps: operation numbers by name, and counts and
    // durations by operation number. Nothing fills them.
    std::map<AnsiString, int32_t> FOperations;
    std::map<int32_t, int64_t> FCounts;
    std::map<int32_t, int64_t> FDurations;
};

// The tracer in the slot; null, since nothing makes one.
TKVTracer* TracerInstance();
// Deletes the tracer in the slot, if any, and empties it.
void DeleteTracerInstance();

// Constructed at the start of an operation ("LoadDisplay", "SaveDisplay"),
// destroyed when its scope ends, normally or by an exception, which passes
// through unchanged. The name is taken and not kept.
class TKVTracerGuard {
public:
    explicit TKVTracerGuard(const AnsiString& /*name*/) {}
    TKVTracerGuard(const TKVTracerGuard&) = delete;
    TKVTracerGuard& operator=(const TKVTracerGuard&) = delete;
    ~TKVTracerGuard() = default;

private:
    AnsiString FName; // stays empty
};
