/*
 * Keeps a wide string in step with an 8-bit one by comparing the 8-bit form of the shadow with the
 * 8-bit value, and decides how extra form entries are read and written.
 */
#include "unicode/controls/uc_synced_strings.h"

#include "platform/rtl/exceptions.h"
#include "unicode/text/wide_conversions.h"

bool UcExtraPropertyApplies(bool ownerInDesignMode) {
    return ownerInDesignMode || RuntimeUTFStreaming;
}

WideString GetSyncedWideString(WideString& shadow, const AnsiString& ansi) {
    if (ToDefaultCodePage(shadow) != ansi) shadow = FromDefaultCodePage(ansi);
    return shadow;
}

void SetSyncedWideString(const WideString& value, WideString& shadow, const AnsiString& ansi,
                         const std::function<void(const AnsiString&)>& setter) {
    if (value == GetSyncedWideString(shadow, ansi)) return;
    const AnsiString narrow = ToDefaultCodePage(value);
    // With a code page that turns "Ω" into "?", setting "Ω" over "?" would hand the setter an
    // equal value; the empty string sent between them makes it a change.
    if (FromDefaultCodePage(narrow) != value && narrow == ansi) setter(AnsiString());
    shadow = value;
    setter(narrow);
}

bool UcUTF7EntryStored(bool stored, const WideString& value, const WideString* ancestor) {
    if (!stored || (ancestor && *ancestor == value) || value.empty()) return false;
    return FromDefaultCodePage(WideStringToUTF8(value)) != value;
}

char16_t UcReadWideChar(const WideString& text) {
    if (text.size() > 1) throw EReadError(u"Valeur de propriété incorrecte");
    return text.empty() ? u'\0' : text[0];
}
