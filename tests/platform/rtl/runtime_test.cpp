/*
 * Tests the base layer that other code builds on: UTF conversion, exceptions, component ownership,
 * the clock, calendar days and format settings. Tests that need a fixed clock or other settings
 * install them through scoped objects. The component tests follow what happens during destruction
 * through a log of strings, which is declared before the components because their destructors
 * still write to it.
 */
#include <gtest/gtest.h>

#include "platform/rtl/civil_date.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "support/trace_capture.h"

namespace {

TEST(Utf, ConvertsBothWaysAndReplacesMalformedInput) {
    const std::u16string wide = u"Zoë \U0001F3BF";
    EXPECT_EQ(rtl::Utf16ToUtf8(wide), "Zo\xC3\xAB \xF0\x9F\x8E\xBF");
    EXPECT_EQ(rtl::Utf8ToUtf16("Zo\xC3\xAB \xF0\x9F\x8E\xBF"), wide);
    // A lead byte without its continuation gives one U+FFFD. C0 AF, an overlong form of the slash,
    // gives one for each byte and is not decoded to a slash.
    EXPECT_EQ(rtl::Utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(rtl::Utf8ToUtf16("\xC0\xAFz"), u"\uFFFD\uFFFDz");
    // A high surrogate with no low one after it has no UTF-8 form, so the bytes of U+FFFD take its
    // place.
    EXPECT_EQ(rtl::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Exception, CarriesWideMessageAndUtf8What) {
    try {
        throw EConvertError(u"« 12,5 » n'est pas un entier");
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"« 12,5 » n'est pas un entier");
        EXPECT_STREQ(e.what(), "\xC2\xAB 12,5 \xC2\xBB n'est pas un entier");
    }
    EXPECT_EQ(EFCreateError::ForFile(u"/x/y.ini").Message(),
              u"Impossible de créer le fichier /x/y.ini");
    EXPECT_EQ(EOSError::FromErrno(2).ErrorCode(), 2);
}

// Logs its own destruction and clears FWatched once told that this component goes. The log is
// borrowed and must outlive the probe.
class Probe : public TComponent {
public:
    Probe(TComponent* owner, std::vector<std::string>* log, std::string tag)
        : TComponent(owner), FLog(log), FTag(std::move(tag)) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() override { FLog->push_back("free " + FTag); }
    TComponent* FWatched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // Only the address is compared: the component may already be partly destroyed, so its
        // members are not to be used here.
        if (operation == TOperation::opRemove && component == FWatched) {
            FLog->push_back(FTag + " forgets");
            FWatched = nullptr;
        }
    }

private:
    std::vector<std::string>* FLog;
    std::string FTag;
};

TEST(Component, OwnerFreesItsComponentsAndFreeNotificationWarns) {
    std::vector<std::string> log;
    auto* owner = new Probe(nullptr, &log, "owner");
    auto* child = new Probe(owner, &log, "child");
    // The watcher has no owner and lives on the stack, so deleting the owner below leaves it alive
    // to be inspected.
    Probe watcher(nullptr, &log, "watcher");
    watcher.FWatched = child;
    child->FreeNotification(&watcher);
    child->SetName(u"Grid1");
    EXPECT_EQ(owner->ComponentCount(), 1);
    // Names are compared without regard to case, which is why "grid1" clashes with "Grid1" in the
    // same owner.
    EXPECT_EQ(owner->FindComponent(u"GRID1"), child);
    auto* other = new Probe(owner, &log, "other");
    EXPECT_THROW(other->SetName(u"grid1"), EComponentError);

    // Frees both children too, including the one whose renaming was refused: it stayed owned. The
    // checks that follow ask only whether each entry is in the log, not in which order.
    delete owner;
    EXPECT_EQ(watcher.FWatched, nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "watcher forgets"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "free child"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "free other"), log.end());
}

class ThrowingWatcher : public TComponent {
public:
    ThrowingWatcher() : TComponent(nullptr) {}

protected:
    void Notification(TComponent*, TOperation operation) override {
        if (operation == TOperation::opRemove) throw EComponentError(u"watcher refuses");
    }
};

// An exception that left the destructor would end the program, since destructors are noexcept by
// default. The watcher registered first is told after the one that throws, so its cleared pointer
// shows that the round of notifications went on.
TEST(Component, ANotificationThatRaisesInTheDestructorIsTracedAndTheOthersAreStillTold) {
    testsupport::TraceCapture traces;
    std::vector<std::string> log;
    ThrowingWatcher throwing;
    Probe watcher(nullptr, &log, "watcher");
    {
        Probe watched(nullptr, &log, "watched");
        watcher.FWatched = &watched;
        watched.FreeNotification(&watcher);
        watched.FreeNotification(&throwing); // told first, and raises
    }
    EXPECT_EQ(watcher.FWatched, nullptr);
    EXPECT_EQ(traces.Texts(),
              std::vector<WideString>{u"TComponent Error (Notification) : watcher refuses"});
}

TEST(Persistent, AssignWithoutACopyRaisesAConversionError) {
    TPersistent a, b;
    try {
        a.Assign(&b);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Impossible d'assigner un TPersistent à un TPersistent");
    }
}

TEST(Clock, FakeClockDrivesTickLocalTimeAndSleep) {
    rtl::TFakeClock fake;
    rtl::TScopedClock scope(fake);
    // This is 256 ms before the 32-bit tick wraps. Sleeping 300 ms ends 44 ms past it, 0x2C, while
    // the 64-bit tick simply goes on to 0x10000002C.
    fake.SetTick(0xFFFFFF00ull);
    TSystemTime start;
    start.Year = 2026;
    start.Month = 12;
    start.Day = 31;
    start.Hour = 23;
    start.Minute = 59;
    start.Second = 59;
    start.Milliseconds = 900;
    fake.SetLocalTime(start);

    Sleep(300); // crosses both the tick wrap and midnight of the new year
    EXPECT_EQ(GetTickCount(), 0x2Cu);
    EXPECT_EQ(GetTickCount64(), 0x10000002Cull);
    EXPECT_EQ(GetTickCountMicroseconds(), 0x10000002Cull * 1000); // whole milliseconds
    // The unsigned difference is 0x2C - 0xFFFFFF00 = 0x12C, the 300 ms slept. Comparing the two
    // ticks directly would put the later one first.
    EXPECT_GT(static_cast<int32_t>(GetTickCount() - 0xFFFFFF00u), 0)
        << "signed difference survives the wrap";
    TSystemTime now;
    GetLocalTime(now);
    EXPECT_EQ(now.Year, 2027);
    EXPECT_EQ(now.Month, 1);
    EXPECT_EQ(now.Day, 1);
    // The start time left DayOfWeek unset, so the day comes from the date; the count begins with
    // Sunday as 0.
    EXPECT_EQ(now.DayOfWeek, 5); // a Friday
    EXPECT_EQ(now.Hour, 0);
    EXPECT_EQ(now.Second, 0);
    EXPECT_EQ(now.Milliseconds, 200);
}

TEST(CivilDate, KnownDaysAndEveryDayOfYears1To9999RoundTrip) {
    // Days count from 1 January 1970, negative before it. 1 March 1900 lies 61 days after 30
    // December 1899, which holds only if 1900 has no 29 February.
    const struct {
        int64_t year;
        unsigned month, day;
        int64_t days;
    } kCases[] = {{1970, 1, 1, 0},      {1899, 12, 30, -25569}, {2000, 2, 29, 11016},
                  {1900, 3, 1, -25508}, {1, 1, 1, -719162},     {9999, 12, 31, 2932896},
                  {2026, 12, 12, 20799}};
    for (const auto& c : kCases) {
        EXPECT_EQ(rtl::DaysFromCivil(c.year, c.month, c.day), c.days) << c.year;
        const rtl::TCivilDate date = rtl::CivilFromDays(c.days);
        EXPECT_EQ(date.Year, c.year);
        EXPECT_EQ(date.Month, c.month);
        EXPECT_EQ(date.Day, c.day);
    }
    // The day before 1 January of year 1, so that the first step of the loop is already a change
    // of year.
    rtl::TCivilDate previous = rtl::CivilFromDays(-719163);
    for (int64_t days = -719162; days <= 2932896; ++days) {
        const rtl::TCivilDate date = rtl::CivilFromDays(days);
        const bool nextDay = date.Day == previous.Day + 1 && date.Month == previous.Month;
        const bool nextMonth =
            date.Day == 1 && (date.Month == previous.Month + 1 ||
                              (date.Month == 1 && date.Year == previous.Year + 1));
        // Each day must be the next in its month or the first of the following month. ASSERT stops
        // at the first break, where EXPECT could report millions of days.
        ASSERT_TRUE(nextDay || nextMonth) << days;
        ASSERT_EQ(rtl::DaysFromCivil(date.Year, date.Month, date.Day), days);
        previous = date;
    }
}

TEST(Clock, SystemClockIsMonotonic) {
    const uint64_t a = GetTickCount64();
    EXPECT_LE(a, GetTickCount64());
    // The microseconds of the same clock, read between two milliseconds.
    const uint64_t micro = GetTickCountMicroseconds();
    // Dividing drops the part below a millisecond, so the value must lie between the two
    // millisecond readings around it.
    EXPECT_GE(micro / 1000, a);
    EXPECT_LE(micro / 1000, GetTickCount64());
    TSystemTime now;
    GetLocalTime(now);
    EXPECT_GE(now.Year, 2024);
}

TEST(FormatSettings, FrenchByDefaultAndReplaceableForATest) {
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(FormatSettings().ShortDateFormat, u"dd/MM/yyyy");
    EXPECT_EQ(FormatSettings().DateSeparator, u'/');
    {
        TFormatSettings english;
        english.DecimalSeparator = u'.';
        english.ShortDateFormat = u"M/d/yyyy";
        rtl::TScopedFormatSettings scope(english);
        EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
    }
    // The end of the block brings the previous settings back, so later tests see the comma again.
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
}

} // namespace
