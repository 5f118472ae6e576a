/*
 * Serves ticks, local time and sleeping through one replaceable clock pointer, which starts at the
 * system clock. The free functions forward to the clock SetClock last installed. The system clock
 * asks the operating system, while the fake one keeps a tick and a local time that Advance moves
 * together and that its setters change separately.
 */
#include "platform/rtl/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/rtl/civil_date.h"

namespace {

TSystemTime FromLocalMilliseconds(int64_t ms) {
    int64_t days = ms / rtl::kMsPerDay;
    int64_t rest = ms % rtl::kMsPerDay;
    // A time before 1970 leaves a negative remainder: -1 ms becomes day -1 with rest 86399999,
    // which is 23:59:59.999.
    if (rest < 0) {
        rest += rtl::kMsPerDay;
        --days;
    }
    const rtl::TCivilDate date = rtl::CivilFromDays(days);
    TSystemTime t;
    t.Year = static_cast<uint16_t>(date.Year);
    t.Month = static_cast<uint16_t>(date.Month);
    t.Day = static_cast<uint16_t>(date.Day);
    // days % 7 lies in -6..6, so adding 11 keeps the sum positive: day 0 gives 11 % 7 = 4, day -1
    // gives 10 % 7 = 3, a Wednesday.
    t.DayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    t.Hour = static_cast<uint16_t>(rest / 3600000);
    t.Minute = static_cast<uint16_t>(rest / 60000 % 60);
    t.Second = static_cast<uint16_t>(rest / 1000 % 60);
    t.Milliseconds = static_cast<uint16_t>(rest % 1000);
    return t;
}

class TSystemClock : public TClock {
public:
    uint64_t TickCount64() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    uint64_t TickCountMicroseconds() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }

    TSystemTime LocalTime() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        TSystemTime t;
        t.Year = static_cast<uint16_t>(local.tm_year + 1900);
        t.Month = static_cast<uint16_t>(local.tm_mon + 1);
        t.DayOfWeek = static_cast<uint16_t>(local.tm_wday);
        t.Day = static_cast<uint16_t>(local.tm_mday);
        t.Hour = static_cast<uint16_t>(local.tm_hour);
        t.Minute = static_cast<uint16_t>(local.tm_min);
        t.Second = static_cast<uint16_t>(local.tm_sec);
        // Taken from the same reading as the seconds, so the two cannot disagree at a second's
        // edge.
        t.Milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
        return t;
    }

    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

TSystemClock gSystemClock;
TClock* gClock = &gSystemClock;

} // namespace

uint32_t GetTickCount() { return static_cast<uint32_t>(gClock->TickCount64()); }
uint64_t GetTickCount64() { return gClock->TickCount64(); }
uint64_t GetTickCountMicroseconds() { return gClock->TickCountMicroseconds(); }
void Sleep(uint32_t milliseconds) { gClock->Sleep(milliseconds); }
void GetLocalTime(TSystemTime& time) { time = gClock->LocalTime(); }

namespace rtl {

TClock* SetClock(TClock* clock) {
    TClock* previous = gClock;
    // The clock is borrowed, not owned: it must outlive its installation, and the caller puts the
    // previous one back.
    gClock = clock ? clock : &gSystemClock;
    return previous;
}

TSystemTime TFakeClock::LocalTime() { return FromLocalMilliseconds(FLocalMs); }

void TFakeClock::Advance(int64_t milliseconds) {
    // A negative step wraps in the unsigned sum and so moves the tick back.
    FTick += static_cast<uint64_t>(milliseconds);
    FLocalMs += milliseconds;
}

void TFakeClock::SetLocalTime(const TSystemTime& time) {
    // DayOfWeek is ignored here; LocalTime works it out again from the day count.
    FLocalMs = rtl::DaysFromCivil(time.Year, time.Month, time.Day) * rtl::kMsPerDay +
               ((time.Hour * 60 + time.Minute) * 60 + time.Second) * 1000LL + time.Milliseconds;
}

} // namespace rtl
