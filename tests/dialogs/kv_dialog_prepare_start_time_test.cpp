// Start-time preparation: the dialog worked through its window (the modes,
// the gap that counts only for the interval start, the program's own modes)
// and the start times it gives the editor's rows.
#include "dialogs/kv_dialog_prepare_start_time.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_start_list.h"
#include "event/db_competitors.h"
#include "event/start_directory.h"
#include "platform/ui/input.h"
#include "racedb/kv_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "support/choose_value.h"
#include "support/int_list_items.h"
#include "support/modal_script.h"

namespace prepare_start_time_test {

using namespace testsupport;
using Dialog = TKVDialogPrepareStartTime;

// Times of day and gaps are counted in milliseconds from midnight throughout these tests.
constexpr int kHour = 3600000;
constexpr int kMinute = 60000;
constexpr int kSecond = 1000;

// The program's mode 2, "Par points": bib 5 a minute after the first, bib 8
// two minutes; nothing for the others.
class PointsParameters : public TKVParameters {
public:
    TKVDbParameters* GetProgramParameters() override { return nullptr; }
    // The program numbers its modes from its own count; the dialog and PrepareStartTimes use that
    // number plus one, so mode 2 appears below as type 3.
    bool IsCustomStartTime(int mode) override { return mode == 2; }
    WideString GetCustomStartTimeCaption(int mode) override {
        return mode == 2 ? u"Par points" : u"";
    }
    // Offsets are keyed by bib, not by row, and are added to the first start time. A bib missing
    // from the map gets no start time.
    int MakeCustomStartTimes(int, TKVDbCompetitors*, TKVIntList& bibs,
                             std::map<int, int>& offsets) override {
        Given = bibs.Count();
        offsets = {{5, kMinute}, {8, 2 * kMinute}};
        return 0;
    }
    // -1 means the program was never asked, which differs from being given an empty list.
    int Given = -1;
};

TKVList2<int> List(const std::vector<int>& items) {
    TKVList2<int> list;
    list.SetConstraintSize(false);
    for (int item : items)
        list.Add(item);
    return list;
}

// Home puts the caret on the first digit, so the six digits fill hours, minutes and seconds in
// turn: "100000" becomes 10:00:00.
void TypeTime(TKVEditTime& edit, const WideString& digits) {
    ui::SimulateEnter(edit);
    ui::SimulateKey(edit, VK_HOME);
    ui::SimulateText(edit, digits);
}

TEST(PrepareStartTimeDialog, TheModesAndTheirTimes) {
    PointsParameters points;
    TScopedRegisteredParameters registered(&points);
    ModalScript script;
    const auto dialog = std::make_unique<Dialog>(nullptr);
    std::vector<bool> gapEnabled;
    int type = -1, first = -1, gap = -1;
    script.Form([&](TForm&) {
        // Taken before any choice: the dialog opens with the gap disabled. The three readings
        // follow the type from its initial value to the interval start and then to the program's
        // mode.
        gapEnabled.push_back(dialog->EditGapTime->Enabled());
        ChooseValue(*dialog->ComboBoxType, Dialog::kIntervalStart);
        gapEnabled.push_back(dialog->EditGapTime->Enabled());
        TypeTime(*dialog->EditFirstTime, u"100000");
        TypeTime(*dialog->EditGapTime, u"000030");
        // Reads the values while the interval start is chosen and the dialog is still open; the
        // later changes of type do not touch these three variables.
        dialog->GetValues(type, first, gap);
        ChooseValue(*dialog->ComboBoxType, 3);
        gapEnabled.push_back(dialog->EditGapTime->Enabled());
        ChooseValue(*dialog->ComboBoxType, Dialog::kIntervalStart);
        KeepGrab(*dialog, "prepare_start_time.png");
        ui::SimulateClick(*dialog->BtnOk(), 50, 15);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(gapEnabled, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(type, Dialog::kIntervalStart);
    EXPECT_EQ(first, 10 * kHour);
    EXPECT_EQ(gap, 30 * kSecond);
    EXPECT_EQ(dialog->Caption(), u"Préparer les heures de départ");
    EXPECT_EQ(dialog->ComboBoxType->Items(),
              (std::vector<WideString>{u"Départ en masse", u"Départ échelonné", u"Par points"}));
    EXPECT_EQ(dialog->ComboBoxType->Values(), (std::vector<int32_t>{0, 1, 3}));
    const std::vector<std::pair<TControl*, const char16_t*>> captions = {
        {dialog->LabelType, u"Type :"},
        {dialog->LabelFirstTime, u"Heure de départ du premier :"},
        {dialog->LabelGapTime, u"Ecart entre les départs :"}};
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(label->Caption(), caption);
    // Without the program's modes there are two; Esc and Cancel say no.
    TScopedRegisteredParameters none(nullptr);
    // Built after the null registration above, so its list of modes holds only the two built-in
    // ones.
    const auto plain = std::make_unique<Dialog>(nullptr);
    EXPECT_EQ(plain->ComboBoxType->Values(), (std::vector<int32_t>{0, 1}));
    script.Form([&](TForm&) { ui::SimulateKey(*plain->ComboBoxType, VK_ESCAPE); });
    EXPECT_EQ(plain->ShowModal(), mrCancel);
    script.Form([&](TForm&) { ui::SimulateClick(*plain->BtnCancel(), 50, 15); });
    // The Cancel button and Esc end with different results, mrAbort and mrCancel, so a caller
    // should test for mrOk rather than for one kind of refusal.
    EXPECT_EQ(plain->ShowModal(), mrAbort);
}

// Rows count from 1 and a bib of 0 is an empty row. Empty rows at the end are removed from both
// lists: with bibs 5, 6, 0, 0, 0 and starts a to f, rows 3 to 5 go and f moves up to third place.
// An empty row between others stays, and the built-in modes give it a time as well. The program's
// mode ignores the current row and leaves the time of an empty row alone.
TEST(PrepareStartTimes, TheRowsTheyFill) {
    PointsParameters points;
    // Small distinct values that no computed time equals, so a start left untouched, or moved to
    // another row, can be recognised.
    constexpr int a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    const int ten = 10 * kHour;
    const struct {
        const char* Name;
        int Type, First, Gap, Row;
        std::vector<int> Bibs, Starts;
        std::vector<int> BibsAfter, StartsAfter;
        bool Registered = true;
    } cases[] = {
        {"interval from row 3",
         1,
         ten,
         30 * kSecond,
         3,
         {5, 6, 7, 8, 9},
         {a, b, c, d, e},
         {5, 6, 7, 8, 9},
         {a, b, ten, ten + 30 * kSecond, ten + kMinute}},
        {"three empty rows at the end go",
         0,
         ten,
         0,
         1,
         {5, 6, 0, 0, 0},
         {a, b, c, d, e, f},
         {5, 6},
         {ten, ten, f}},
        {"mass start from row 1", 0, ten, kMinute, 1, {5, 0, 7}, {}, {5, 0, 7}, {ten, ten, ten}},
        {"from below the rows", 1, ten, kMinute, 4, {5, 6, 7}, {a}, {5, 6, 7}, {a}},
        {"over midnight",
         1,
         23 * kHour + 59 * kMinute,
         kMinute,
         1,
         {5, 6, 7},
         {},
         {5, 6, 7},
         {23 * kHour + 59 * kMinute, 0, kMinute}},
        {"a day's gap over many rows",
         1,
         0,
         24 * kHour - kSecond,
         1,
         std::vector<int>(40, 1),
         {},
         std::vector<int>(40, 1),
         [] {
             // A gap one second short of a day moves each row back by a second: 0, then 23:59:59,
             // then 23:59:58. Multiplied out without wrapping, the sum would pass the range of a
             // 32-bit int from n = 25 on (25 * 86399000 = 2159975000).
             std::vector<int> starts;
             for (int n = 0; n < 40; ++n)
                 starts.push_back((24 * kHour - n * kSecond) % (24 * kHour));
             return starts;
         }()},
        {"the program's mode from the first row",
         3,
         ten,
         0,
         3,
         {5, 0, 7, 8},
         {a, b, c, d},
         {5, 0, 7, 8},
         {ten + kMinute, b, 0, ten + 2 * kMinute}},
        {"a mode the program does not offer", 4, ten, 0, 1, {5, 7, 0}, {a, b, c}, {5, 7}, {a, b}},
        {"no program registered", 3, ten, 0, 1, {5, 7}, {a, b}, {5, 7}, {a, b}, false},
    };
    for (const auto& cs : cases) {
        TScopedRegisteredParameters registered(cs.Registered ? &points : nullptr);
        TKVList2<int> bibs = List(cs.Bibs);
        TKVList2<int> starts = List(cs.Starts);
        PrepareStartTimes(cs.Type, cs.First, cs.Gap, cs.Row, bibs, starts, nullptr);
        EXPECT_EQ(Items(bibs), cs.BibsAfter) << cs.Name;
        EXPECT_EQ(Items(starts), cs.StartsAfter) << cs.Name;
    }
    // Four is the row count of the only case that reaches the program, its empty row included; the
    // cases after it must not call the program, or the number would change.
    EXPECT_EQ(points.Given, 4) << "the program is given the rows";
}

// The editor's command, on an editor that shows it (as one with the
// start-time column does): an interval start from the current row; Esc in
// the dialog changes nothing.
TEST(PrepareStartTimeCommand, TheEditorsEntryFillsItsStartTimes) {
    StartDirectory start;
    start.WriteRace(fixtures::ParallelRace());
    TParameters parameters;
    ASSERT_TRUE(parameters.OpenEvent(false, 1, false));
    const auto list = parameters.CreateStartList(1);
    TKVDialogStartList editor(nullptr, nullptr, nullptr, parameters.GetCompetitors(), list.get());
    editor.OptionPrepareStartTime->SetVisible(true);
    const std::vector<int> loaded = Items(editor.StartTimes());
    const int rows = editor.Bibs().Count();
    // The interval starts at row 3, so at least four rows are needed for the gap to show.
    ASSERT_GE(rows, 4);
    ModalScript script;
    std::vector<int> afterEsc;
    // Runs inside the editor's modal loop. Each click on the options button takes the next queued
    // menu choice and dialog, and returns once that dialog has closed, which is why the times can
    // be read between the two clicks.
    script.Form([&](TForm&) {
        TKVStringGrid& grid = *editor.Grid;
        // ToAbsRow turns the third row of data into the grid's own row number before its cell is
        // looked up.
        const TRect cell = grid.CellRect(0, grid.ToAbsRow(3));
        ui::SimulateClick(grid, cell.Left + 5, cell.Top + 5);
        ui::SimulateClick(*editor.BtnOptions, 50, 15);
        afterEsc = Items(editor.StartTimes());
        ui::SimulateClick(*editor.BtnOptions, 50, 15);
        ui::SimulateClick(*editor.BtnCancel(), 50, 15);
    });
    const WideString entry = u"Préparer les heures de départ";
    // These steps are queued in the order they are used: the entry and Esc for the first click,
    // the entry and the filled dialog for the second.
    script.Choose(entry);
    script.Form([](TForm& form) { ui::SimulateKey(form, VK_ESCAPE); });
    script.Choose(entry);
    script.Form([](TForm& form) {
        auto& dialog = dynamic_cast<Dialog&>(form);
        ChooseValue(*dialog.ComboBoxType, Dialog::kIntervalStart);
        TypeTime(*dialog.EditFirstTime, u"100000");
        TypeTime(*dialog.EditGapTime, u"000030");
        ui::SimulateClick(*dialog.BtnOk(), 50, 15);
    });
    editor.ShowModal();
    EXPECT_EQ(afterEsc, loaded);
    std::vector<int> expected = loaded;
    // The loaded times may not be as many as the bibs; the command is expected to leave one for
    // each row.
    expected.resize(static_cast<size_t>(rows));
    // Rows 1 and 2 keep what was loaded; row 3 gets 10:00:00, row 4 10:00:30 and row 5 10:01:00.
    for (int n = 3; n <= rows; ++n)
        expected[static_cast<size_t>(n - 1)] = 10 * kHour + (n - 3) * 30 * kSecond;
    EXPECT_EQ(Items(editor.StartTimes()), expected);
}

} // namespace prepare_start_time_test
