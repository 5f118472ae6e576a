#include "foundation/tracer.h"

namespace {

TTraceDestination& Destination() {
    static TTraceDestination destination;
    return destination;
}

TKVTracer* gTracer = nullptr;

const char16_t* LevelWord(TTraceLevel level) {
    switch (level) {
    case TTraceLevel::Error:
        return u"Error";
    case TTraceLevel::Warning:
        return u"Warning";
    case TTraceLevel::Information:
        return u"Information";
    }
    return u"Error";
}

} // namespace

WideString MakeTraceText(const WideString& source, TTraceLevel level, const WideString& operation,
                         const WideString& message) {
    WideString text = source + u' ' + LevelWord(level);
    if (!operation.empty()) text += u" (" + operation + u')';
    return text + u" : " + message;
}

WideString MakeEngineTraceText(const WideString& engine, const WideString& source,
                               TTraceLevel level, const WideString& operation,
                               const WideString& message) {
    return engine + u" | " + MakeTraceText(source, level, operation, message);
}

void TraceText(WideString text) noexcept {
    try {
        const TTraceDestination destination = Destination();
        if (destination) destination(text);
    } catch (...) {
        // A failing destination must not disturb the caller.
    }
}

TTraceDestination SetTraceDestination(TTraceDestination destination) {
    TTraceDestination previous = std::move(Destination());
    Destination() = std::move(destination);
    return previous;
}

TKVTracer* TracerInstance() { return gTracer; }

void DeleteTracerInstance() {
    delete gTracer;
    gTracer = nullptr;
}

// The guard only keeps a place for the name; it records nothing.
TKVTracerGuard::TKVTracerGuard(const AnsiString&) {}
