/*
 * Keeps one process-wide pointer, not owned here; setting it hands back the former pointer for
 * restoring.
 */
#include "racedb/kv_parameters.h"

#include <utility>

namespace {

TKVParameters* gRegisteredParameters = nullptr;

} // namespace

TKVParameters* RegisteredParameters() { return gRegisteredParameters; }

TKVParameters* SetRegisteredParameters(TKVParameters* parameters) {
    return std::exchange(gRegisteredParameters, parameters);
}
