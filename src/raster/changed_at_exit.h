#pragma once
// Internal to the raster library: signals a change when a scope ends, also
// when it ends by an exception; what the change event throws then is traced
// (source and operation), so the first failure reaches the caller.
#include "platform/rtl/trace.h"
#include "raster/notifiable.h"

class TChangedAtExit {
public:
    TChangedAtExit(TNotifiablePersistent& Target, const char16_t* Source, const char16_t* Operation)
        : FTarget(Target), FSource(Source), FOperation(Operation) {}
    TChangedAtExit(const TChangedAtExit&) = delete;
    TChangedAtExit& operator=(const TChangedAtExit&) = delete;
    ~TChangedAtExit() {
        try {
            FTarget.Changed();
        } catch (...) {
            TraceCaughtException(FSource, FOperation);
        }
    }

private:
    TNotifiablePersistent& FTarget;
    const char16_t* FSource;
    const char16_t* FOperation;
};
