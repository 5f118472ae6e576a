#pragma once
// Named resources compiled into the program: byte blocks (pictures) that the
// program registers at start-up under a name and finds again by it.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/string_types.h"

struct TResourceData {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

// Names are compared without regard to ASCII case; registering a name again
// replaces its data. The bytes are not copied: they must outlive the program.
void RegisterResource(const AnsiString& name, const uint8_t* data, size_t size);
// False when no resource has that name.
bool FindResource(const AnsiString& name, TResourceData& data);
