#pragma once
// Collects every trace text sent while alive.
#include <vector>

#include "foundation/tracer.h"

namespace testsupport {

class TraceLog {
public:
    TraceLog() : FGuard([this](const WideString& text) { Texts.push_back(text); }) {}
    std::vector<WideString> Texts;

private:
    TScopedTraceDestination FGuard;
};

} // namespace testsupport
