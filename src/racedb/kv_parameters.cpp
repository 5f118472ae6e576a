#include "racedb/kv_parameters.h"

namespace {

TKVParameters* gRegisteredParameters = nullptr;

} // namespace

TKVParameters* RegisteredParameters() { return gRegisteredParameters; }

void SetRegisteredParameters(TKVParameters* parameters) { gRegisteredParameters = parameters; }
