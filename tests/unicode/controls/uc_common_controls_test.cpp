/*
 * Checks when a date picker reports a change and how a month calendar keeps its date and asks for
 * bold days. The picker tests share a shown form and a counter raised by OnChange; recreating the
 * picker's window makes the next click count as a first one again. The calendar tests need no
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/input.h"
#include "unicode/controls/uc_common_controls.h"
#include "unicode/controls/uc_controls.h"

namespace {

struct PickerTest : ::testing::Test {
    PickerTest() {
        form.SetBounds(0, 0, 300, 200);
        picker.SetParent(&form);
        picker.SetBounds(10, 10, 200, 24);
        picker.SetDateTime(45000.5);
        // Attached after the starting date is set, so the counter holds only what the tests cause.
        picker.OnChange = [this](TObject*) { ++changes; };
        form.Show();
    }
    // A left press and release on the date, right of the check box.
    void ClickDate() { ui::SimulateClick(picker, 150, 12); }
    TUcForm form{nullptr};
    TUcDateTimePicker picker{&form};
    int changes = 0;
};

TEST_F(PickerTest, TheFirstClickWithTheCheckBoxShownSendsOneChange) {
    ClickDate();
    EXPECT_EQ(changes, 0); // no check box: no notification
    picker.SetShowCheckbox(true);
    picker.RecreateWnd();
    ClickDate();
    EXPECT_EQ(changes, 1);
    // Only the first click after the window is made sends a change; a second one leaves the count
    // at 1.
    ClickDate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker.DateTime(), 45000.5);
    picker.RecreateWnd();
    ClickDate();
    EXPECT_EQ(changes, 2);
}

TEST_F(PickerTest, ACleardCheckBoxSendsTheChangeWithoutTakingAValueAndStaysCleared) {
    picker.SetShowCheckbox(true);
    picker.SetChecked(false);
    picker.RecreateWnd();
    EXPECT_FALSE(picker.Checked());
    ClickDate();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(picker.Checked());
    EXPECT_EQ(picker.DateTime(), 45000.5);
    picker.SetChecked(true);
    picker.RecreateWnd();
    EXPECT_TRUE(picker.Checked());
}

TEST(UcMonthCalendar, DateIsAWholeDay) {
    TUcMonthCalendar calendar(nullptr);
    const struct {
        double Given, Kept;
    } cases[] = {{45000.75, 45000}, {45000, 45000}, {-1.5, -1}, {0.999, 0}, {2958465.9, 2958465}};
    // The fraction is cut off towards zero, so -1.5 becomes -1 and not -2.
    for (const auto& c : cases) {
        calendar.SetDate(c.Given);
        EXPECT_EQ(calendar.Date(), c.Kept) << c.Given;
    }
    // Only has to return; no kept value is expected for it.
    calendar.SetDate(std::numeric_limits<double>::quiet_NaN());
    calendar.SetDate(1e300); // beyond the calendar's years: shown at its last day
    EXPECT_EQ(calendar.Date(), 1e300);
}

TEST(UcMonthCalendar, TheShownMonthsDayStatesAreAskedWhenTheViewIsMade) {
    TUcMonthCalendar calendar(nullptr);
    std::vector<uint32_t> months;
    calendar.OnGetMonthInfo = [&](TObject*, uint32_t month, uint32_t& bold) {
        months.push_back(month);
        // Bit n stands for day n + 1. Day 45000 is the 15th, so bit 14 makes it bold, and 45000 -
        // 14 = 44986 is the 1st.
        bold = (1u << 0) | (1u << 14); // the 1st and the 15th
    };
    calendar.SetDate(45000); // 15 March 2023: another month comes into view
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0], 3u);
    months.clear();
    calendar.RecreateWnd();
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0], 3u);
    EXPECT_TRUE(calendar.DayBold(45000));
    EXPECT_TRUE(calendar.DayBold(44986)); // the 1st
    EXPECT_FALSE(calendar.DayBold(44987));
}

} // namespace
