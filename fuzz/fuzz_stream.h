#pragma once
// A read-only stream over a fuzzer's input, without copying it.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/streams.h"

namespace fuzz {

class TBytesStream : public TCustomMemoryStream {
public:
    TBytesStream(const void* data, size_t size) {
        SetPointer(const_cast<void*>(data), static_cast<int64_t>(size));
    }
};

} // namespace fuzz
