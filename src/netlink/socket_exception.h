#pragma once
// ESocketException: every failure of the socket component, with its 8-bit text.
#include "platform/rtl/exceptions.h"

class ESocketException : public Exception {
public:
    explicit ESocketException(const AnsiString& message);
    // The message as the component wrote it.
    const AnsiString& Text() const { return FText; }

private:
    AnsiString FText;
};
