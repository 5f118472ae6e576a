#pragma once
// The smallest table class: an access with nothing of its own, for testing
// what the base forwards.
#include <cstdint>

#include "racedb/kvdb_custom_access.h"

namespace testsupport {

class TTestAccess : public TKVDbCustomAccess {
public:
    explicit TTestAccess(uint8_t accessMode = 0) : TKVDbCustomAccess(accessMode) {}
    WideString GetClassName() const override { return u"TTestAccess"; }
    int GetCacheUpdateValue() const override { return -1; }
};

} // namespace testsupport
