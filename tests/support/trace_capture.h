#pragma once
// Records every text given to the trace sink while it lives.
#include <vector>

#include "platform/rtl/trace.h"

namespace testsupport {

class TraceCapture {
public:
    TraceCapture() : FGuard([this](const WideString& text) { FTexts.push_back(text); }) {}

    const std::vector<WideString>& Texts() const { return FTexts; }

private:
    std::vector<WideString> FTexts;
    TScopedTraceDestination FGuard;
};

} // namespace testsupport
