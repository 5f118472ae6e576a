#pragma once
// The message of the runtime exception a call raises; empty when it raises
// none.
#include "platform/rtl/exceptions.h"

template <class Call> WideString RaisedMessage(Call call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return WideString();
}
