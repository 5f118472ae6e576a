// The time calculator: the running time between two times of day, shown as
// they are typed (zero hours blanked with their separator), and none for a run over midnight or a
// missing time.
#include "dialogs/kv_dialog_calculator.h"

#include <gtest/gtest.h>

#include "dialog_grabs.h"
#include "platform/ui/input.h"

namespace {

// Ten o'clock as a time of day in milliseconds, 36000000.
constexpr int32_t kTen = 10 * 3600000;

TEST(Calculator, TypedTimesShowTheirDifference) {
    TKVDialogCalculator dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), u"...");
    EXPECT_EQ(dialog.LabelStartTime->Caption(), u"Heure - Départ :");
    EXPECT_EQ(dialog.LabelFinishTime->Caption(), u"Heure - Arrivée :");
    EXPECT_EQ(dialog.LabelTime->Caption(), u"Temps :");
    dialog.Show();
    ui::SimulateEnter(*dialog.EditStartTime);
    // Nine digits fill hours, minutes, seconds and thousandths without separators: this is
    // 10:00:00.000, and the 100123456 typed below is 10:01:23.456.
    ui::SimulateText(*dialog.EditStartTime, u"100000000");
    EXPECT_EQ(dialog.EditStartTime->GetValue(), kTen);
    EXPECT_EQ(dialog.LabelInfoTime->Caption(), u"") << "no finish yet";
    ui::SimulateEnter(*dialog.EditFinishTime);
    ui::SimulateText(*dialog.EditFinishTime, u"100123456");
    EXPECT_EQ(dialog.EditFinishTime->GetValue(), kTen + 83456);
    // One minute, 23 seconds and 456 thousandths: 60000 + 23000 + 456.
    EXPECT_EQ(dialog.GetDifference(), 83456);
    EXPECT_EQ(dialog.LabelInfoTime->Caption(), u"    1:23.456");
    testsupport::KeepGrab(dialog, "calculator.png");
}

TEST(Calculator, NoTimeWithoutBothOrOverMidnight) {
    const struct {
        const char* Name;
        // A time of 0 counts as missing. Without that rule the "no start" case would show ten
        // hours, the plain difference between 0 and kTen.
        int32_t Start, Finish, Difference;
        // Both texts are twelve characters wide. Zero hours leave blanks in place of the digits
        // and the "h", and the minutes' leading zero is blank as well; with hours present the
        // minutes keep both digits.
        const char16_t* Shown;
    } cases[] = {
        {"a minute and more", kTen, kTen + 83456, 83456, u"    1:23.456"},
        {"hours kept", kTen, kTen + 3 * 3600000 + 5, 3 * 3600000 + 5, u" 3h00:00.005"},
        {"finish equal to start", kTen, kTen, 0, u""},
        {"finish before start", kTen, kTen - 1, 0, u""},
        {"no start", 0, kTen, 0, u""},
        {"no finish", kTen, 0, 0, u""},
    };
    for (const auto& c : cases) {
        TKVDialogCalculator dialog(nullptr);
        // Values set from code update the result just as typed ones do, and the dialog need not be
        // shown for it.
        dialog.EditStartTime->SetValue(c.Start);
        dialog.EditFinishTime->SetValue(c.Finish);
        EXPECT_EQ(dialog.GetDifference(), c.Difference) << c.Name;
        EXPECT_EQ(dialog.LabelInfoTime->Caption(), c.Shown) << c.Name;
    }
}

} // namespace
