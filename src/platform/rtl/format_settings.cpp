/*
 * Holds one process-wide settings object, built on first use. Readers get a reference to it, so a
 * later replacement or a scoped guard's end shows through that reference.
 */
#include "platform/rtl/format_settings.h"

namespace {

TFormatSettings& Current() {
    static TFormatSettings settings;
    return settings;
}

} // namespace

const TFormatSettings& FormatSettings() { return Current(); }
void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

namespace rtl {

TScopedFormatSettings::TScopedFormatSettings(const TFormatSettings& settings)
    : FPrevious(Current()) {
    Current() = settings;
}

TScopedFormatSettings::~TScopedFormatSettings() { Current() = FPrevious; }

} // namespace rtl
