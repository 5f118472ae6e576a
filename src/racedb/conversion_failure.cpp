/*
 * Builds the sentences shown when a conversion fails. Each function asks GetMessageText for its
 * sentence by section and key, giving the French wording as default; those with figures or names
 * then pass it through Filled, which puts the values in place of the marks.
 */
#include "racedb/conversion_failure.h"

#include <initializer_list>

#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/translation_store.h"

namespace {

// The text with its marks replaced one after the other.
WideString Filled(WideString text, const char16_t* mark, std::initializer_list<WideString> parts) {
    // Values go in from left to right, so a translation must keep its marks in the order of the
    // parts.
    for (const WideString& part : parts)
        text = ReplaceFirst(text, mark, part);
    return text;
}

WideString Kilobytes(uint64_t bytes) {
    // Rounds up: 1024 bytes give 1, 1025 give 2. Testing the remainder avoids the overflow that
    // adding 1023 first could cause.
    return rtl::IntToWide(static_cast<int64_t>(bytes / 1024 + (bytes % 1024 != 0)));
}

} // namespace

WideString FileReplacedText() {
    return GetMessageText("KVConversion", "FileReplaced",
                          u"le fichier de l'épreuve a été remplacé pendant la conversion");
}

WideString NoRoomText(uint64_t needed, uint64_t left) {
    return Filled(GetMessageText("KVConversion", "NoRoom",
                                 u"pas assez de place sur le disque de l'épreuve : %d Ko "
                                 u"nécessaires, %d Ko libres"),
                  u"%d", {Kilobytes(needed), Kilobytes(left)});
}

WideString TableChangedText() {
    return GetMessageText("KVConversion", "TableChanged",
                          u"le programme de chronométrage a modifié les concurrents sans arrêt "
                          u"pendant la conversion");
}

WideString DuplicateText(const WideString& caption, const WideString& value,
                         const WideString& first, const WideString& second) {
    return Filled(GetMessageText("KVConversion", "Duplicate",
                                 u"%s %s est attribué à deux concurrents : %s et %s"),
                  u"%s", {caption, value, first, second});
}
