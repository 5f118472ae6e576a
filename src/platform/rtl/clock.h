#pragma once
// The clock: a monotonic millisecond tick, the local date and time, and
// Sleep. Everything reads them through the current TClock, which tests
// replace with a TFakeClock to move time without waiting.
#include <cstdint>

#include "platform/rtl/scoped_handler.h"

struct TSystemTime {
    uint16_t Year = 0;
    uint16_t Month = 0;     // 1..12
    uint16_t DayOfWeek = 0; // 0 Sunday .. 6 Saturday
    uint16_t Day = 0;       // 1..31
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};

class TClock {
public:
    TClock() = default;
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;
    virtual ~TClock() = default;
    virtual uint64_t TickCount64() = 0;
    // The same clock in microseconds, for budgets below a millisecond; a
    // clock without it counts whole milliseconds.
    virtual uint64_t TickCountMicroseconds() { return TickCount64() * 1000; }
    virtual TSystemTime LocalTime() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Milliseconds of the monotonic clock; the 32-bit count wraps after 49.7 days,
// so deadlines compare by signed difference.
uint32_t GetTickCount();
uint64_t GetTickCount64();
// Microseconds of the same monotonic clock.
uint64_t GetTickCountMicroseconds();
void Sleep(uint32_t milliseconds);
void GetLocalTime(TSystemTime& time);

namespace rtl {

// Installs a clock (nullptr restores the system clock); returns the previous one.
TClock* SetClock(TClock* clock);

// A clock that moves only when told. The local time runs with the tick from
// the moment it was set; Sleep advances both.
class TFakeClock : public TClock {
public:
    uint64_t TickCount64() override { return FTick; }
    TSystemTime LocalTime() override;
    void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }

    void Advance(int64_t milliseconds);
    void SetTick(uint64_t tick) { FTick = tick; }
    void SetLocalTime(const TSystemTime& time);

private:
    uint64_t FTick = 0;
    int64_t FLocalMs = 0; // milliseconds since 1970-01-01 00:00 local
};

// Installs a clock for the life of the guard.
class TScopedClock : public TScopedHandler<TClock*, &SetClock> {
public:
    explicit TScopedClock(TClock& clock) : TScopedHandler(&clock) {}
};

} // namespace rtl
