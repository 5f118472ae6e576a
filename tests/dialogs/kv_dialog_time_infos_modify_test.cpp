// The time-info editor on the program's own tables of the standard race:
// stepping through the bibs, writing only what was changed, a failed write
// that keeps the edits, and the restricted mode.
#include "dialogs/kv_dialog_time_infos_modify.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_calculator.h"
#include "event/db_competitors.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/database_dump.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "racedb/timing_program.h"
#include "support/comma_locale.h"
#include "support/modal_script.h"

namespace {

constexpr uint16_t kPageDown = 34;

// A line break at the end of the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at each bar with no notion of quoting, so a stored text containing a bar would shift the
// columns after it. An empty last field is dropped: "a|b|" gives two fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');)
        fields.push_back(field);
    return fields;
}

// The one table row a save changed, besides the table's change counter.
struct TRowChange {
    // The fields of the row before and after the save, both empty when the dumps did not differ as
    // expected.
    std::vector<std::string> Was, Is;
    // Positions in Was and Is that differ, counted from 0, where field 0 is the bib.
    std::vector<size_t> Columns;
};

// Compares two dumps line by line and expects exactly two differing lines, the edited row and then
// the table's change counter. It relies on the save updating a row in place: an added or removed
// row would shift the lines after it and make them all look changed.
TRowChange ChangedRow(const std::string& before, const std::string& after) {
    const std::vector<std::string> was = Lines(before), is = Lines(after);
    TRowChange change;
    EXPECT_EQ(was.size(), is.size());
    std::vector<std::pair<std::string, std::string>> changed;
    for (size_t i = 0; i < was.size() && i < is.size(); ++i)
        if (was[i] != is[i]) changed.emplace_back(was[i], is[i]);
    EXPECT_EQ(changed.size(), 2u);
    // Returns an empty change instead of indexing missing entries; the checks above have already
    // recorded the failure.
    if (changed.size() != 2) return change;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(changed[1].first.rfind("'TTIMEINFOS_HEAT1'|", 0), 0u) << changed[1].first;
    change.Was = Fields(changed[0].first);
    change.Is = Fields(changed[0].second);
    for (size_t c = 0; c < change.Was.size() && c < change.Is.size(); ++c)
        if (change.Was[c] != change.Is[c]) change.Columns.push_back(c);
    return change;
}

// Heat 1 of the standard race, its time precision tenths.
class TimeInfoEditor : public testing::Test {
protected:
    // The race files must be on disk before the event is opened, and the time infos come from the
    // opened event. The checks here are EXPECT because a fatal gtest assertion cannot be used in a
    // constructor.
    TimeInfoEditor() {
        Start.WriteStandardRace();
        Parameters = std::make_unique<TParameters>();
        EXPECT_TRUE(Parameters->OpenEvent(false, 1, false));
        Infos = Parameters->CreateTimeInfos(1, 0);
        Infos->SetTimePrecision(3);
    }
    // Builds the interface without showing the dialog. That already selects and loads a first
    // competitor, so tests can read and edit the fields without a modal loop. The restricted test
    // does not use this, as it has a call to make before BuildInterface.
    std::unique_ptr<TKVDialogTimeInfosModify> Make() {
        auto dialog = std::make_unique<TKVDialogTimeInfosModify>(nullptr, true, *Infos,
                                                                 Parameters->GetCompetitors());
        dialog->BuildInterface();
        return dialog;
    }
    // Reads the event's database file and not the dialog or Infos, so comparing two dumps shows
    // what was really written.
    std::string Dump() { return fixtures::DumpDatabase(Start.CompanionFile()); }

    // Members are destroyed in reverse order: the time infos go first, then the parameters they
    // were made from, and the directory last.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
    std::unique_ptr<TDbTimeInfos> Infos;
};

TEST_F(TimeInfoEditor, PageDownWritesOnlyThePenaltyAndTheReason) {
    auto dialog = Make();
    // Stops the test here if there is no second bib to page to.
    ASSERT_GE(dialog->Bibs().size(), 2u);
    const int bib = dialog->Bibs()[0];
    const int next = dialog->Bibs()[1];
    EXPECT_EQ(dialog->CurrentBib(), bib);
    // A stored time finer than the tenths shown: unchanged while shown cut.
    Infos->SetInfoInt(bib, TKVDbTimeInfos::kTime, 83456);
    // The dialog loaded this bib before the value above was stored, so it has to load again to
    // show it. 83456 cut to tenths is 83400.
    dialog->LoadCompetitor();
    EXPECT_EQ(dialog->KVEditTime1->GetValue(), 83400);
    EXPECT_FALSE(dialog->HasChanged());
    // Taken after the direct store above, so that the comparison at the end holds only what the
    // dialog wrote.
    const std::string before = Dump();

    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        dialog->EditPenalty->SetValue(2000);
        ui::SimulateEnter(*dialog->EditReason);
        ui::SimulateText(*dialog->EditReason, u"Porte 12");
        EXPECT_TRUE(dialog->HasChanged());
        testsupport::KeepGrab(*dialog, "time_infos.png");
        // Page Down first saves the edited competitor, then moves on; both the selection and the
        // bib field must follow.
        ui::SimulateKey(*dialog->EditReason, kPageDown);
        EXPECT_EQ(dialog->CurrentBib(), next);
        EXPECT_EQ(dialog->EditNum->GetValue(), next);
        ui::SimulateClick(*dialog->BtnClose, 10, 10);
    });
    dialog->ShowModal();

    // The bib's row, columns 3 and 30 only, and the table's change counter.
    const TRowChange change = ChangedRow(before, Dump());
    // Guards the fixed indexes below, and also stops the test when ChangedRow came back empty.
    ASSERT_EQ(change.Was.size(), 31u);
    EXPECT_EQ(change.Was[0], std::to_string(bib));
    EXPECT_EQ(change.Was[2], "83456") << "the time left as stored, not cut to tenths";
    EXPECT_EQ(change.Columns, (std::vector<size_t>{3, 30}));
    EXPECT_EQ(change.Is[3], "2000");
    EXPECT_EQ(change.Is[30], "'Porte 12'");
}

// A column a person did not touch is never written, whatever was stored:
// values the editors cannot show as they stand, and a value the timing
// program wrote while the dialog showed the one before.
TEST_F(TimeInfoEditor, AColumnNotEditedKeepsWhatIsStored) {
    // 360,000,000 milliseconds, which still fits in 32 bits.
    constexpr int kHundredHours = 100 * 3600000;
    // AfterLoad tells when the value is stored: before the dialog loads the bib, to try values its
    // editors cannot show, or after, to act as another writer changing the row behind an open
    // dialog.
    const struct {
        const char* Name;
        int Column;
        int32_t Stored;
        bool AfterLoad;
    } cases[] = {
        {"a time of a hundred hours", TKVDbTimeInfos::kTime, kHundredHours, false},
        {"the largest time", TKVDbTimeInfos::kTime, 2000000000, false},
        {"an intermediate time of a hundred hours", TKVDbTimeInfos::kFirstInter, kHundredHours,
         false},
        {"the largest speed", TKVDbTimeInfos::kFirstSpeed, 2000000000, false},
        {"a time written while shown", TKVDbTimeInfos::kTime, 95000, true},
        {"a status written while shown", TKVDbTimeInfos::kStatus, 2, true},
        {"a speed written while shown", TKVDbTimeInfos::kFirstSpeed, 45000, true},
    };
    for (const auto& c : cases) {
        // The cases share one database, so each pass starts from the row the previous one left,
        // reason included.
        auto dialog = Make();
        const int bib = dialog->CurrentBib();
        if (!c.AfterLoad) {
            Infos->SetInfoInt(bib, c.Column, c.Stored);
            dialog->LoadCompetitor();
        }
        // A value that an editor has to show differently must not count as an edit.
        EXPECT_FALSE(dialog->HasChanged()) << c.Name;
        // The dialog still shows the old value here. The save has to compare its editors with what
        // it loaded; comparing them with the table would take the old value for an edit and write
        // it back.
        if (c.AfterLoad) Infos->SetInfoInt(bib, c.Column, c.Stored);
        // The stored value is already in this dump, so a save that overwrites it would show up as
        // a second changed column.
        const std::string before = Dump();
        ui::SimulateEnter(*dialog->EditReason);
        ui::SimulateText(*dialog->EditReason, u"Porte 3");
        EXPECT_TRUE(dialog->SaveCompetitor()) << c.Name;
        const TRowChange change = ChangedRow(before, Dump());
        // Column 30 is the reason, the one field typed into.
        EXPECT_EQ(change.Columns, (std::vector<size_t>{30})) << c.Name;
    }
}

TEST_F(TimeInfoEditor, AFailedWriteKeepsTheCompetitorAndItsEdits) {
    auto dialog = Make();
    const int bib = dialog->Bibs()[0];
    const int next = dialog->Bibs()[1];
    // A second connection to the same database file, used to hold a lock against the dialog's
    // writes.
    testsupport::TimingProgram locker(Start.CompanionFile().string());
    testsupport::ModalScript script;
    // The steps are taken in the order they are queued: the dialog, the error box from Page Down,
    // the error box from Close, and then the dialog again, still open because its closing was
    // refused. The first lambda runs through both boxes before the last one starts.
    script
        .Form([&](TForm&) {
            ui::SimulateEnter(*dialog->EditReason);
            ui::SimulateText(*dialog->EditReason, u"Porte 12");
            // The exclusive lock makes every write by another connection fail until the COMMIT in
            // the last step.
            locker.Exec("BEGIN EXCLUSIVE");
            ui::SimulateKey(*dialog->EditReason, kPageDown); // the error box
            // The dialog's own step and one box make two, so the failed save was reported once,
            // and the box has been answered by the time the key call returns.
            EXPECT_EQ(script.Taken(), 2);
            EXPECT_EQ(dialog->CurrentBib(), bib);
            EXPECT_EQ(dialog->EditNum->GetValue(), bib);
            EXPECT_EQ(dialog->EditReason->Text(), u"Porte 12");
            ui::SimulateClick(*dialog->BtnClose, 10, 10); // refused after a second box
        })
        .Result(mrOk)
        .Result(mrOk)
        .Form([&](TForm&) {
            EXPECT_EQ(dialog->CurrentBib(), bib);
            EXPECT_EQ(dialog->EditReason->Text(), u"Porte 12");
            // With the lock gone, the same key now saves the kept text and moves on, without
            // typing it again.
            locker.Exec("COMMIT");
            ui::SimulateKey(*dialog->EditReason, kPageDown);
            EXPECT_EQ(dialog->CurrentBib(), next);
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
    dialog->ShowModal();
    // Reads the rows again, so the check below sees the database and not a value kept in memory.
    Infos->ReloadCache();
    EXPECT_EQ(Infos->GetReason(bib), u"Porte 12");
}

// Opened while the timing program holds the database: the clean-up of empty
// rows waits for another time, and the dialog opens on the bibs it has.
TEST_F(TimeInfoEditor, OpensWhileTheDatabaseIsLocked) {
    // The reference list comes from a dialog opened before the lock is taken.
    const std::vector<int> bibs = Make()->Bibs();
    testsupport::TimingProgram locker(Start.CompanionFile().string());
    locker.Exec("BEGIN EXCLUSIVE");
    std::unique_ptr<TKVDialogTimeInfosModify> dialog;
    EXPECT_NO_THROW(dialog = Make());
    // A dialog that failed to open would be null, so the test must stop before using it.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Bibs(), bibs);
    EXPECT_EQ(dialog->CurrentBib(), bibs.front());
    locker.Exec("COMMIT");
}

TEST_F(TimeInfoEditor, RestrictedLeavesOnlyThePenaltyAndTheReason) {
    auto dialog = std::make_unique<TKVDialogTimeInfosModify>(nullptr, true, *Infos,
                                                             Parameters->GetCompetitors());
    // Called before BuildInterface, which is why the dialog is not made by the fixture's helper.
    dialog->SetRestricted();
    dialog->BuildInterface();
    const int bib = dialog->CurrentBib();
    EXPECT_TRUE(dialog->EditPenalty->Enabled());
    EXPECT_TRUE(dialog->EditReason->Enabled());
    EXPECT_FALSE(dialog->BtnComputeTime->Enabled());
    // Collects the editors that must be off through their common base class, so that one loop can
    // check them and name the one that fails.
    std::vector<TWinControl*> off{dialog->EditStatus, dialog->KVEditTime1};
    off.insert(off.end(), dialog->Inters.begin(), dialog->Inters.end());
    off.insert(off.end(), dialog->Speeds.begin(), dialog->Speeds.end());
    for (TWinControl* editor : off)
        EXPECT_FALSE(editor->Enabled()) << rtl::Utf16ToUtf8(editor->Name());
    const int time = Infos->GetValueInt(bib, TKVDbTimeInfos::kTime);
    // Code can still set a disabled editor. The changed time must neither count as an edit nor go
    // along when the penalty is saved below.
    dialog->KVEditTime1->SetValue(time + 1000);
    EXPECT_FALSE(dialog->HasChanged());
    dialog->EditPenalty->SetValue(1500);
    EXPECT_TRUE(dialog->HasChanged());
    EXPECT_TRUE(dialog->SaveCompetitor());
    EXPECT_EQ(Infos->GetValueInt(bib, TKVDbTimeInfos::kTime), time);
    EXPECT_EQ(Infos->GetValueInt(bib, TKVDbTimeInfos::kPenalty), 1500);
}

// Under a locale whose C library writes a decimal comma (a German or French
// desktop), a penalty shown with its decimals is written as it was typed.
TEST_F(TimeInfoEditor, APenaltyIsWrittenUnderACommaLocale) {
    Application->Initialize(); // Qt's start sets the environment's locale: before, not after
    testsupport::CommaLocale comma;
    // Not every machine has such a locale installed; without one the test would prove nothing, so
    // it is skipped.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    auto dialog = Make();
    const int bib = dialog->CurrentBib();
    // The second pass starts from the value the first one saved, so it is again a real change.
    // Reading the same integer back shows that nothing was lost at the decimal separator.
    for (const int penalty : {1500, 2000}) {
        dialog->EditPenalty->SetValue(penalty);
        EXPECT_TRUE(dialog->HasChanged()) << penalty;
        EXPECT_TRUE(dialog->SaveCompetitor()) << penalty;
        EXPECT_EQ(Infos->GetValueInt(bib, TKVDbTimeInfos::kPenalty), penalty);
    }
}

TEST_F(TimeInfoEditor, BibsOutsideTheRangeAreNeitherComparedNorSaved) {
    auto dialog = Make();
    const int last = dialog->Bibs().back();
    // Zero, a negative number and a number of six digits. Set from code, the bib must be in range
    // at once, unlike a typed 0, which may stand until the field is left.
    for (const int bib : {0, 100000, -5}) {
        dialog->SetBib(bib);
        EXPECT_GE(dialog->CurrentBib(), 1) << bib;
        EXPECT_LE(dialog->CurrentBib(), TKVDialogCustomTimeInfosModify::kMaxBib) << bib;
    }
    // Page Down on the last listed bib does nothing.
    dialog->SetBib(last);
    // The hook is called directly, as the dialog is not shown. The key counts as handled even
    // though there is no further bib to go to.
    bool handled = false;
    dialog->DoShortCut(kPageDown, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(dialog->EditNum->GetValue(), last);
}

TEST_F(TimeInfoEditor, InstalledBehindTheTablesSeam) {
    InstallTimeInfosDialog();
    const auto dialog = MakeTimeInfosDialog(true, *Infos, Parameters->GetCompetitors());
    // The caller sees only the general dialog type; the cast shows that the installed maker built
    // this editor.
    EXPECT_NE(dynamic_cast<TKVDialogTimeInfosModify*>(dialog.get()), nullptr);
    // The maker is kept outside the fixture, so it is taken out again to leave nothing behind for
    // tests that run later in the same process.
    SetTimeInfosDialogMaker(nullptr);
}

TEST_F(TimeInfoEditor, TheCalculatorGivesTheTimeOnlyForAFinishAfterTheStart) {
    // Ten o'clock as milliseconds since midnight, 36,000,000. The first case finishes at
    // 36,083,456, a difference of 83,456, which the editor shows in tenths as 83400.
    constexpr int32_t kTen = 10 * 3600000;
    const struct {
        const char* Name;
        int32_t Finish;
        TModalResult Result;
        bool Copied;
    } cases[] = {
        {"finish after start", kTen + 83456, mrOk, true},
        {"finish before start", kTen - 1000, mrOk, false},
        {"cancelled", kTen + 83456, mrCancel, false},
    };
    for (const auto& c : cases) {
        auto dialog = Make();
        // What the time editor must still hold when the calculator gives no time.
        const int32_t before = dialog->KVEditTime1->GetValue();
        testsupport::ModalScript script;
        script
            .Form([&](TForm&) {
                // The click opens the calculator in a modal loop of its own, which takes the
                // second step below. It returns once that step has set a result, so the next line
                // already sees the outcome.
                ui::SimulateClick(*dialog->BtnComputeTime, 5, 5); // the calculator, below
                EXPECT_EQ(dialog->KVEditTime1->GetValue(), c.Copied ? 83400 : before) << c.Name;
                // Drops the copied time before the dialog closes, so the case leaves no edit to be
                // saved.
                dialog->BtnCancelClick();
                dialog->SetModalResult(mrCancel);
            })
            .Form([&](TForm& calculator) {
                auto& calc = dynamic_cast<TKVDialogCalculator&>(calculator);
                calc.EditStartTime->SetValue(kTen);
                calc.EditFinishTime->SetValue(c.Finish);
                calc.SetModalResult(c.Result);
            });
        dialog->ShowModal();
    }
}

TEST_F(TimeInfoEditor, CancelRestoresAndAnUnlistedBibJoinsTheListOnceEdited) {
    auto dialog = Make();
    const int bib = dialog->CurrentBib();
    const WideString reason = dialog->EditReason->Text();
    dialog->EditReason->SetText(u"edited");
    dialog->BtnCancelClick();
    // Cancel loads the stored values back into the editors; it does not close the dialog.
    EXPECT_EQ(dialog->EditReason->Text(), reason);
    EXPECT_FALSE(dialog->HasChanged());

    // Lies beyond the last listed bib, so it cannot be in the list yet.
    const int unlisted = dialog->Bibs().back() + 50;
    dialog->EditNum->SetValue(unlisted);
    EXPECT_EQ(dialog->CurrentBib(), unlisted);
    EXPECT_EQ(dialog->EditReason->Text(), u"");
    // The caption marks a bib that has no known competitor.
    EXPECT_NE(dialog->LabelInfo->Caption().find(u"???"), WideString::npos);
    dialog->EditReason->SetText(u"Départ anticipé");
    // Leaving the bib through the number field saves its edits, as Page Down does. Only this save
    // brings the new bib into the list.
    dialog->EditNum->SetValue(bib);
    EXPECT_EQ(dialog->Bibs().back(), unlisted);
    EXPECT_EQ(Infos->GetReason(unlisted), u"Départ anticipé");
}

// The bib field typed through the window, its text replaced: 0 selects
// nobody (empty editors, no name) until the field is left, when it becomes
// the lowest bib; a sixth digit is refused. Nothing is written.
TEST_F(TimeInfoEditor, ABibTypedOutsideTheRangeSelectsNobodyAndWritesNothing) {
    // Shown is the text the field ends up with, Bib the selection while the field still has the
    // focus, and Named whether the caption holds any text.
    const struct {
        const char* Name;
        WideString Typed, Shown;
        int Bib;
        bool Named;
    } cases[] = {
        {"0", u"0", u"0", 0, false},
        {"100000, its sixth digit refused", u"100000", u"10000", 10000, true},
    };
    for (const auto& c : cases) {
        // Taken before the dialog is made, so opening it must not write anything either.
        const std::string before = Dump();
        auto dialog = Make();
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            ui::SimulateEnter(*dialog->EditNum);
            ui::SimulateKey(*dialog->EditNum, VK_END);
            // The field takes at most five digits, so six backspaces from the end empty it
            // whatever it held.
            for (int i = 0; i < 6; ++i)
                ui::SimulateKey(*dialog->EditNum, VK_BACK);
            // Typing 100000 takes the text through 1, 10, 100 and 1000 before 10000, and none of
            // these steps may write.
            ui::SimulateText(*dialog->EditNum, c.Typed);
            EXPECT_EQ(dialog->EditNum->Text(), c.Shown) << c.Name;
            EXPECT_EQ(dialog->CurrentBib(), c.Bib) << c.Name;
            EXPECT_EQ(dialog->LabelInfo->Caption().empty(), !c.Named) << c.Name;
            EXPECT_EQ(dialog->EditReason->Text(), u"") << c.Name;
            EXPECT_EQ(dialog->KVEditTime1->GetValue(), 0) << c.Name;
            EXPECT_FALSE(dialog->HasChanged()) << c.Name;
            ui::SimulateExit(*dialog->EditNum); // the field clamps what it shows
            // Leaving the field turns 0 into 1, while 10000 is in range and stays.
            EXPECT_EQ(dialog->CurrentBib(), c.Bib == 0 ? 1 : c.Bib) << c.Name;
            // The field and the selection must agree again after the correction.
            EXPECT_EQ(dialog->EditNum->GetCurrentValue(), dialog->CurrentBib()) << c.Name;
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
        dialog->ShowModal();
        EXPECT_EQ(Dump(), before) << c.Name;
    }
}

// Times stored finer than the tenths shown (milliseconds, or a text with
// microseconds): each shows cut, counts as unchanged, and stays as stored
// when another column is edited and written.
TEST_F(TimeInfoEditor, FineTimesUnderTenthsShowCutAndStayWhole) {
    auto dialog = Make();
    const int bib = dialog->Bibs()[0];
    // Shown is Stored cut down to whole tenths and never rounded up: 59999 gives 59900, not a full
    // minute, and 1 gives 0. Stored is text so that a value with a decimal part can be written as
    // it stands.
    const struct {
        const char* Name;
        int Column;
        AnsiString Stored;
        int32_t Shown;
    } cases[] = {
        {"the time", 2, "83456", 83400},
        {"just under a minute", 4, "59999", 59900},
        {"one millisecond", 5, "1", 0},
        {"an hour and 99 ms", 6, "3600099", 3600000},
        {"microseconds in the text", 8, "83456.789", 83400},
    };
    {
        // Written as the timing program writes, text and all.
        testsupport::TimingProgram timing(Start.CompanionFile().string());
        // These updates go through a separate connection and not through Infos, which could pass
        // only whole numbers with SetInfoInt. The connection object ends with this block, before
        // the rows are read again.
        for (const auto& c : cases)
            EXPECT_EQ(timing.Exec("UPDATE TTIMEINFOS_HEAT1 SET " + Infos->GetColumnName(c.Column) +
                                  "='" + c.Stored + "' WHERE C_NUM='" + std::to_string(bib) + "'"),
                      0)
                << c.Name;
    }
    // The updates went round Infos, so its cache has to be refreshed before the dialog loads from
    // it.
    Infos->ReloadCache();
    // Kept as text, as an integer would lose the microseconds and hide a change to them.
    std::vector<AnsiString> stored;
    for (const auto& c : cases)
        stored.push_back(Infos->GetValueText(bib, c.Column));
    dialog->LoadCompetitor();
    // Finds the editor for a column: 2 is the time, and from 4 on come the intermediate times, so
    // column 8 is Inters[4]. Column 3, the penalty, must not be passed, as the index would wrap
    // round.
    const auto editor = [&](int column) {
        return column == 2 ? dialog->KVEditTime1 : dialog->Inters[static_cast<size_t>(column - 4)];
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor(c.Column)->GetValue(), c.Shown) << c.Name;
    EXPECT_FALSE(dialog->HasChanged());
    // Column 7 is not among the cases, and 125300 is a whole number of tenths, so it must come
    // back exactly as set.
    editor(7)->SetValue(125300);
    EXPECT_TRUE(dialog->HasChanged());
    EXPECT_TRUE(dialog->SaveCompetitor());
    // The comparison below is made against what the database now holds.
    Infos->ReloadCache();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Infos->GetValueText(bib, cases[i].Column), stored[i]) << cases[i].Name;
    EXPECT_EQ(Infos->GetValueInt(bib, 7), 125300);
}

TEST_F(TimeInfoEditor, EveryEditorShowsInsideItsGroup) {
    auto dialog = Make();
    // The named editors come first, so a reported index of 0 to 4 is one of these; higher ones are
    // the intermediate times and then the speeds.
    std::vector<TControl*> editors{dialog->EditStatus, dialog->KVEditTime1, dialog->EditPenalty,
                                   dialog->EditReason, dialog->BtnComputeTime};
    editors.insert(editors.end(), dialog->Inters.begin(), dialog->Inters.end());
    editors.insert(editors.end(), dialog->Speeds.begin(), dialog->Speeds.end());
    for (size_t i = 0; i < editors.size(); ++i) {
        // The bottom edge, and below it the right edge, must stay at least 4 pixels inside the
        // group box, or the control would be cut off.
        EXPECT_LE(editors[i]->Top() + editors[i]->Height(), dialog->GBInfos->Height() - 4) << i;
        EXPECT_LE(editors[i]->Left() + editors[i]->Width(), dialog->GBInfos->Width() - 4) << i;
    }
}

} // namespace
