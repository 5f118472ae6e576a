#pragma once
// The one thread's event loop (Qt's). A QCoreApplication is made on first use
// when the program has none. ProcessMessages dispatches what is waiting
// without waiting; PumpUntil dispatches, waiting for events, until the
// condition holds or the time is up, and says which.
#include <cstdint>
#include <functional>

namespace net {

void EnsureEventLoop();
void ProcessMessages();
// Conditions changed by other threads are seen within a few milliseconds.
bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs);

} // namespace net
