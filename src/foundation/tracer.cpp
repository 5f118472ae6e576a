/*
 * Holds the process-wide tracer in a function-local static slot, constructed at first access.
 */
#include "foundation/tracer.h"

#include <memory>

namespace {

std::unique_ptr<TKVTracer>& TracerSlot() {
    static std::unique_ptr<TKVTracer> slot;
    return slot;
}

} // namespace

TKVTracer* TracerInstance() { return TracerSlot().get(); }

void DeleteTracerInstance() { TracerSlot().reset(); }
