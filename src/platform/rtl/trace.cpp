/*
 * Formats trace texts and hands them to one process-wide destination. TraceCaughtException turns
 * the exception being handled into such a text and sends it through TraceText, which drops it when
 * no destination is set. Both swallow whatever is thrown on the way, so destructors can use them.
 */
#include "platform/rtl/trace.h"

#include <exception>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

TTraceDestination& Destination() {
    // Built on first use, so code running during static initialisation can already trace or
    // install a destination.
    static TTraceDestination destination;
    return destination;
}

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

void TraceText(const WideString& text) noexcept {
    try {
        // Calls a copy, so a destination that installs another one while running does not destroy
        // the function being executed.
        const TTraceDestination destination = Destination();
        if (destination) destination(text);
    } catch (...) {
        // A failing destination must not disturb the caller.
    }
}

bool IsTraceOn() noexcept { return static_cast<bool>(Destination()); }

void TraceCaughtException(const WideString& source, const WideString& operation) noexcept {
    try {
        WideString message = u"unknown exception";
        try {
            // Rethrows the current exception just to sort it by type; with none being handled,
            // this would end the process. Texts from what() are read as UTF-8.
            throw;
        } catch (const Exception& e) {
            message = e.Message();
        } catch (const std::exception& e) {
            message = rtl::Utf8ToUtf16(e.what());
        } catch (...) {}
        TraceText(MakeTraceText(source, TTraceLevel::Error, operation, message));
    } catch (...) {
        // Out of memory while building the text: nothing more can be said.
    }
}

TTraceDestination SetTraceDestination(TTraceDestination destination) {
    TTraceDestination previous = std::move(Destination());
    Destination() = std::move(destination);
    return previous;
}
