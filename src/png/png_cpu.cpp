/*
 * Answers which processor instructions the PNG code may use, by joining a processor test with
 * switches shared by the whole process. One switch governs every answer, and the second also holds
 * back the 256-bit forms. The scoped objects change a switch and put the former value back.
 */
#include "png/png_cpu.h"

#include <atomic>

namespace {

std::atomic<bool>& Allowed() {
    static std::atomic<bool> allowed{true};
    return allowed;
}

std::atomic<bool>& WideAllowed() {
    static std::atomic<bool> allowed{true};
    return allowed;
}

bool Wide() { return WideAllowed().load(std::memory_order_relaxed); }

} // namespace

bool PngUseShuffle() {
    // The processor is asked once, at the first call; the switch is read every time, so a change
    // takes effect at the next call.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has && Allowed().load(std::memory_order_relaxed);
}

bool PngUseWideVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && Allowed().load(std::memory_order_relaxed) && Wide();
}

bool PngUseBitInstructions() {
    static const bool has = __builtin_cpu_supports("bmi2");
    return has && Allowed().load(std::memory_order_relaxed);
}

bool PngUseCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul");
    return has && Allowed().load(std::memory_order_relaxed);
}

bool PngUseWideCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2");
    return has && Allowed().load(std::memory_order_relaxed) && Wide();
}

// The exchange stores the new value and returns the old one in a single step. Nested objects must
// end in reverse order, or a stale value is restored.
TPngShuffleSwitch::TPngShuffleSwitch(bool allowed) : FFormer(Allowed().exchange(allowed)) {}

TPngShuffleSwitch::~TPngShuffleSwitch() { Allowed().store(FFormer); }

TPngWideSwitch::TPngWideSwitch(bool allowed) : FFormer(WideAllowed().exchange(allowed)) {}

TPngWideSwitch::~TPngWideSwitch() { WideAllowed().store(FFormer); }
