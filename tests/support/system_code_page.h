#pragma once
// The system's ANSI code page set for the life of a guard, as the display
// sets it from its language: a test of 8-bit files in 1250 or 1251 leaves
// Windows-1252 behind for the tests after it in the same process.
#include "unicode/text/wide_conversions.h"

namespace testsupport {

class ScopedSystemCodePage {
public:
    explicit ScopedSystemCodePage(unsigned codePage) : FPrevious(SystemAnsiCodePage()) {
        SetSystemAnsiCodePage(codePage);
    }
    ~ScopedSystemCodePage() { SetSystemAnsiCodePage(FPrevious); }
    ScopedSystemCodePage(const ScopedSystemCodePage&) = delete;
    ScopedSystemCodePage& operator=(const ScopedSystemCodePage&) = delete;

private:
    unsigned FPrevious;
};

} // namespace testsupport
