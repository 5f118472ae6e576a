#pragma once
// A wide property kept beside the inherited 8-bit property of the same
// meaning, and the rules of the extra stored entries that carry wide texts
// in form files. This system reads no form file at run time, so the extra
// entries are never applied here (RuntimeUTFStreaming stays false).
#include <functional>

#include "platform/rtl/string_types.h"

// Extra stored entries are applied at run time only when this is true.
inline constexpr bool RuntimeUTFStreaming = false;

// An extra entry read from a form file is applied when its owner is being
// designed or when RuntimeUTFStreaming holds; otherwise it is read and dropped.
bool UcExtraPropertyApplies(bool ownerInDesignMode);

// The wide value: the shadow, unless the 8-bit property was changed by
// someone else (the shadow's 8-bit form differs from it), when the shadow
// first takes the 8-bit value.
WideString GetSyncedWideString(WideString& shadow, const AnsiString& ansi);

// Sets the shadow and the 8-bit property (through setter) to the value;
// nothing when the wide value is already that. A value the 8-bit form loses
// that would not change the 8-bit property sets it empty first, so it sees a
// change.
void SetSyncedWideString(const WideString& value, WideString& shadow, const AnsiString& ansi,
                         const std::function<void(const AnsiString&)>& setter);

// Whether a wide string property writes its "_UTF7" entry: stored, different
// from the ancestor's value when there is one (null: none), not empty and
// not plain ASCII (its UTF-8 bytes read as 8-bit text differ from it).
bool UcUTF7EntryStored(bool stored, const WideString& value, const WideString* ancestor);

// A wide character read from a text: its one unit, 0 for an empty text;
// longer raises EReadError "Valeur de propriété incorrecte".
char16_t UcReadWideChar(const WideString& text);
