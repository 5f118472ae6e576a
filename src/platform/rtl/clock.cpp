#include "platform/rtl/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

TSystemTime FromLocalMilliseconds(int64_t ms) {
    int64_t days = ms / 86400000;
    int64_t rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    TSystemTime t;
    t.Year = static_cast<uint16_t>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    t.Month = static_cast<uint16_t>(m);
    t.Day = static_cast<uint16_t>(d);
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
void Sleep(uint32_t milliseconds) { gClock->Sleep(milliseconds); }
void GetLocalTime(TSystemTime& time) { time = gClock->LocalTime(); }

namespace rtl {

TClock* SetClock(TClock* clock) {
    TClock* previous = gClock;
    gClock = clock ? clock : &gSystemClock;
    return previous;
}

TSystemTime TFakeClock::LocalTime() { return FromLocalMilliseconds(FLocalMs); }

void TFakeClock::Advance(int64_t milliseconds) {
    FTick += static_cast<uint64_t>(milliseconds);
    FLocalMs += milliseconds;
}

void TFakeClock::SetLocalTime(const TSystemTime& time) {
    FLocalMs = DaysFromCivil(time.Year, time.Month, time.Day) * 86400000 +
               ((time.Hour * 60 + time.Minute) * 60 + time.Second) * 1000LL + time.Milliseconds;
}

} // namespace rtl
