/*
 * Widens the text for the Exception base byte by byte, unsigned so that 0xE9 becomes 0x00E9, and
 * keeps the original.
 */
#include "netlink/socket_exception.h"

namespace {

WideString Widen(const AnsiString& text) {
    WideString wide;
    wide.reserve(text.size());
    for (unsigned char c : text)
        wide.push_back(c);
    return wide;
}

} // namespace

ESocketException::ESocketException(const AnsiString& message)
    : Exception(Widen(message)), FText(message) {}
