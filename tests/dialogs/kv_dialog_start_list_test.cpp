// The start-list editor on round 1 of the parallel fixture race (duels of
// two, empty rows kept): bibs typed in the grid, rows inserted and deleted,
// searches, and what OK, Esc and Cancel leave in the file; the refused saves
// (a repeated bib, a failed write) keep the dialog open with the edits.
#include "dialogs/kv_dialog_start_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_prompts.h"
#include "event/event_tables.h"
#include "fixtures/plain_sqlite.h"
#include "platform/rtl/utf.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "racedb/kv_parameters.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/start_list_dialog.h"
#include "racedb/timing_program.h"
#include "rankings/parallel_manager.h"
#include "support/int_list_items.h"
#include "support/modal_script.h"

namespace {

using testsupport::Items;
using testsupport::KeepGrab;

// Works the start-list editor on a real event file and compares what it holds in memory, what its
// grid shows and what a separate query reads back from the file. The fixture opens the event and
// its round 1 list, and Make builds an editor on that list. Script steps are used in the order
// windows open, so a refused save takes three: the editor, the message box, then the same editor
// again. Where nothing may be written, the whole file is compared byte by byte, which can reveal a
// write that leaves the rows equal.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of the message box a step answers.
WideString BoxText(TForm& form) {
    // A pointer cast, so another form gives a readable text that fails the comparison instead of
    // an exception.
    auto* box = dynamic_cast<TKVDialogMsg*>(&form);
    if (!box) return u"(not a message box)";
    // The message is in one of two controls, and the visibility of the scrolling one tells which.
    return box->ScrollText->Visible() ? box->ScrollText->Text() : box->StaticText->Caption();
}

class StartListEditor : public testing::Test {
protected:
    StartListEditor() : Event(fixtures::ParallelRace()) {
        // EXPECT rather than ASSERT, because googletest's fatal assertions return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(Event.Open());
        List = Event.Parameters->CreateStartList(1);
    }
    std::unique_ptr<TKVDialogStartList> Make(int groupSize = 2, int maxRows = 0,
                                             bool keepEmpty = true) {
        // The dialog borrows the list through a plain pointer; the fixture keeps it, and edits
        // reach the file through it.
        auto dialog = std::make_unique<TKVDialogStartList>(nullptr, nullptr, nullptr,
                                                           &Event.Competitors(), List.get());
        dialog->SetGroupSize(groupSize);
        // With 0 the number of rows is free. A number below the list's length opens a warning box
        // right here, before any ShowModal, so its answer must already be queued.
        dialog->SetMaxRows(maxRows);
        dialog->SetKeepEmptyRows(keepEmpty);
        return dialog;
    }
    std::filesystem::path File() const { return Event.Start.CompanionFile(); }
    // The stored lines as "line|bib|start".
    std::vector<std::string> Stored() const {
        // Queried from the file, not through the dialog's list object, so edits that were never
        // saved do not show up.
        return testsupport::QueryRows(
            File(), "SELECT C_LINE, C_NUM, C_START FROM TSTARTLIST_PARF_HEAT4 ORDER BY C_LINE");
    }
    std::vector<int> StoredBibs() const {
        std::vector<int> bibs;
        // From "2|21|5000" the text after the first bar is "21|5000", and stoi stops at the next
        // bar, giving 21.
        for (const std::string& row : Stored())
            bibs.push_back(std::stoi(row.substr(row.find('|') + 1)));
        return bibs;
    }

    // A person's double click on the bib cell of a row, the bib typed, Enter.
    static void TypeBib(TKVDialogStartList& dialog, int row, const WideString& bib) {
        TKVStringGrid& grid = *dialog.Grid;
        // CellRect counts columns from 0, so 1 is the bib column, the one ClickCell calls 2.
        // ToAbsRow turns a list row into a grid row, past the title row.
        const TRect cell = grid.CellRect(1, grid.ToAbsRow(row));
        ui::SimulateDoubleClick(grid, cell.Left + 5, cell.Top + 5);
        // The editor must be open before typing, since the text goes to it and not to the grid. A
        // failure ends only this helper, not the test that called it.
        ASSERT_TRUE(dialog.GridEditNum->Visible()) << "row " << row;
        ui::SimulateText(*dialog.GridEditNum, bib);
        ui::SimulateKey(*dialog.GridEditNum, VK_RETURN); // saved; the editor on the next row
    }
    static void ClickCell(TKVDialogStartList& dialog, int col, int row) {
        TKVStringGrid& grid = *dialog.Grid;
        const TRect cell = grid.CellRect(col - 1, grid.ToAbsRow(row));
        ui::SimulateClick(grid, cell.Left + 5, cell.Top + 5);
    }
    static void Click(TControl& control) {
        ui::SimulateClick(control, control.Width() / 2, control.Height() / 2);
    }

    testsupport::EventTables Event;
    // Declared after Event, so the list is destroyed before the event it was created from.
    std::unique_ptr<TKVDbStartList> List;
};

TEST_F(StartListEditor, TypedBibsAndRowsAreWrittenWithOkInRowOrder) {
    const std::vector<int> loaded = StoredBibs();
    // The rows used below, such as 19 as a row past the end, make sense only for a list of 16, so
    // the test stops here on any other size.
    ASSERT_EQ(loaded.size(), 16u);
    auto dialog = Make();
    EXPECT_EQ(Items(dialog->Bibs()), loaded);
    EXPECT_EQ(dialog->Grid->RowCount(), 16 + TKVDialogStartList::kFreeRows + 1);
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        TypeBib(*dialog, 2, u"21");
        TypeBib(*dialog, 19, u"22"); // below the end: rows 17 and 18 empty
        // The click chooses the row that the button acts on: the new row goes in at row 3 and
        // pushes the old one down.
        ClickCell(*dialog, 2, 3);
        Click(*dialog->BtnAdd); // an empty row 3
        ClickCell(*dialog, 2, 6);
        Click(*dialog->KVButton1); // row 6 goes
        // Inserting needs the selection in the bib column; from column 3 the list must stay as it
        // is.
        ClickCell(*dialog, 3, 1);
        Click(*dialog->BtnAdd); // the name column: nothing
        KeepGrab(*dialog, "start_list_edited.png");
        Click(*dialog->BtnOk());
    });
    dialog->ShowModal();
    std::vector<int> expected = loaded;
    // The same edits are replayed on the vector in the same order, row n being index n - 1. Bib 22
    // on row 19 needs two zeros before it, and after the insertion at index 2 row 6 is index 5,
    // the bib that was loaded on row 5.
    expected[1] = 21;
    expected.insert(expected.end(), {0, 0, 22});
    expected.insert(expected.begin() + 2, 0);
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(Items(dialog->Bibs()), expected);
    EXPECT_EQ(StoredBibs(), expected) << "empty rows kept, in row order";
}

TEST_F(StartListEditor, WithoutEmptyRowsKeptRowsCloseUpAndARepeatedBibIsStoredOnce) {
    auto dialog = Make(1, 0, false);
    dialog->ClearBibs();
    TKVList2<int> bibs;
    for (int bib : {5, 0, 7, 5}) // the second 5 is not stored again
        bibs.Add(bib);
    dialog->AppendBibs(bibs);
    // Saving happens in the closing check when the result is mrOk, so setting the result and
    // asking CloseQuery saves without showing the window.
    dialog->SetModalResult(mrOk);
    EXPECT_TRUE(dialog->CloseQuery());
    const std::vector<std::string> rows = Stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 4), "1|5|");
    EXPECT_EQ(rows[1].substr(0, 4), "2|7|");
    EXPECT_EQ(rows[1].substr(4), std::to_string(dialog->StartTimes().Get(3)))
        << "row 3's start time";
}

TEST_F(StartListEditor, EscAfterAChangeWarnsAndStaysCancelLeavesTheFileAsItWas) {
    const std::string before = Bytes(File());
    auto dialog = Make();
    testsupport::ModalScript script;
    script
        .Form([&](TForm&) {
            TypeBib(*dialog, 1, u"33");
            ui::SimulateKey(*dialog->Grid, VK_ESCAPE);
        })
        .Form([&](TForm& box) { // parameters changed
            EXPECT_NE(dynamic_cast<TKVDialogMsg*>(&box), nullptr);
            box.SetModalResult(mrOk);
        })
        .Form([&](TForm&) { // the editor again, still changed
            // The refused Esc must leave the edit in place; only the Cancel that follows gives it
            // up.
            EXPECT_EQ(dialog->Bibs().Get(1), 33);
            Click(*dialog->BtnCancel());
        });
    // Cancel on this dialog ends with mrAbort, not mrCancel.
    EXPECT_EQ(dialog->ShowModal(), mrAbort);
    EXPECT_EQ(Bytes(File()), before);
}

TEST_F(StartListEditor, OkWithoutAChangeWritesNothing) {
    const std::string before = Bytes(File());
    auto dialog = Make();
    testsupport::ModalScript script;
    // The list is untouched, so OK has nothing to save: the dialog still ends with mrOk, and the
    // file must keep the same bytes.
    script.Form([&](TForm&) { Click(*dialog->BtnOk()); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Bytes(File()), before);
}

TEST_F(StartListEditor, SearchesSelectTheRowOfABibOrNameAndANameOfNobodyMovesNothing) {
    auto dialog = Make();
    const int bib = dialog->Bibs().Get(4); // on row 5 once row 3 is inserted
    TKVDbCompetitors& competitors = Event.Competitors();
    // Read before the row is inserted: the competitor on row 6 is expected on row 7 afterwards, as
    // the bib of row 4 is on row 5.
    const WideString name =
        competitors.GetValue(competitors.GetIdxFromNum(dialog->Bibs().Get(6)), 4);
    // An empty name would make the three-letter search below search for nothing.
    ASSERT_FALSE(name.empty());
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        // The grid's own row counts the title row, so it is turned back into a list row before it
        // is compared.
        auto row = [&] { return dialog->Grid->FromAbsRow(dialog->Grid->Row()); };
        ClickCell(*dialog, 2, 3);
        Click(*dialog->BtnAdd); // an empty row 3: what a search for bib 0 finds
        ui::SimulateEnter(*dialog->EditSearchNum);
        ui::SimulateText(*dialog->EditSearchNum, rtl::Utf8ToUtf16(std::to_string(bib)));
        EXPECT_EQ(row(), 5);
        ui::SimulateEnter(*dialog->EditSearchName);
        ui::SimulateText(*dialog->EditSearchName, name.substr(0, 3));
        EXPECT_EQ(row(), 7);
        ui::SimulateText(*dialog->EditSearchName, u"zzq");
        EXPECT_EQ(row(), 7) << "no competitor: the selection stays";
        Click(*dialog->BtnCancel());
    });
    dialog->ShowModal();
}

TEST_F(StartListEditor, ARepeatedBibWithEmptyRowsKeptIsRefusedNamingIt) {
    auto dialog = Make();
    const int bib = dialog->Bibs().Get(2);
    const std::vector<std::string> before = Stored();
    testsupport::ModalScript script;
    script
        .Form([&](TForm&) {
            // Row 9 takes the bib already on row 2. Where empty rows are dropped a repeat is
            // simply not stored twice; here every row counts, so the save is refused instead.
            TypeBib(*dialog, 9, rtl::Utf8ToUtf16(std::to_string(bib)));
            Click(*dialog->BtnOk());
        })
        .Form([&](TForm& box) {
            EXPECT_NE(BoxText(box).find(rtl::Utf8ToUtf16(std::to_string(bib))), WideString::npos)
                << rtl::Utf16ToUtf8(BoxText(box));
            box.SetModalResult(mrOk);
        })
        .Form([&](TForm&) {
            EXPECT_EQ(dialog->Bibs().Get(9), bib) << "the edits stay";
            TypeBib(*dialog, 9, u"40");
            Click(*dialog->BtnOk());
        });
    // ShowModal returns once, after the second OK: the refused one only led back to the editor.
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_NE(Stored(), before);
    // Index 8 is row 9, so the corrected bib is stored, not the repeated one.
    EXPECT_EQ(StoredBibs()[8], 40);
}

TEST_F(StartListEditor, AFixedRowCountBelowTheListWarnsAndDropsBibsWithTheirStartTimes) {
    // Row n starts at 1000 x n.
    for (int n = 1; n <= List->Count(); ++n)
        List->SetStart(n, 1000 * n);
    const std::vector<int> loaded = StoredBibs();
    // Built here and not by Make, so that SetMaxRows is called on its own once the answer to its
    // box has been queued.
    auto dialog = std::make_unique<TKVDialogStartList>(nullptr, nullptr, nullptr,
                                                       &Event.Competitors(), List.get());
    testsupport::ModalScript script;
    script.Form([&](TForm& box) {
        const WideString text = BoxText(box);
        // Indexes 12 to 15 are rows 13 to 16, the ones a limit of 12 drops; the warning must name
        // each of their bibs.
        for (size_t i = 12; i < 16; ++i)
            EXPECT_NE(text.find(rtl::Utf8ToUtf16(std::to_string(loaded[i]))), WideString::npos)
                << loaded[i] << " named in " << rtl::Utf16ToUtf8(text);
        box.SetModalResult(mrOk);
    });
    dialog->SetMaxRows(12);
    // Nothing left in the script proves that the box did open; otherwise the checks inside its
    // step would never have run.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(Items(dialog->Bibs()), std::vector<int>(loaded.begin(), loaded.begin() + 12));
    ASSERT_EQ(dialog->StartTimes().Count(), 12);
    // Start times are cut together with the bibs, so row 12 still has 12 x 1000.
    EXPECT_EQ(dialog->StartTimes().Get(12), 12000);
    // Twelve rows and the title row: a fixed count leaves no free rows below the list.
    EXPECT_EQ(dialog->Grid->RowCount(), 13);
    // Inserting a row in a full list drops the last bib, with a warning too.
    script.Result(mrOk);
    ClickCell(*dialog, 2, 1);
    // Called directly, as the dialog is not shown here. The empty row takes place 1, the others
    // move down, and the twelfth bib falls out, so the count stays at 12.
    dialog->OptionInsertClick();
    EXPECT_EQ(dialog->Bibs().Get(1), 0);
    EXPECT_EQ(dialog->Bibs().Count(), 12);
}

// A write lock held by the timing program, a connection that may only read:
// the error box says why, the dialog stays open with the edits, and OK
// saves them once the database takes writes again.
TEST_F(StartListEditor, AFailedSaveKeepsTheDialogOpenWithTheEdits) {
    // A second connection to the same file, so its lock stands in the way of the dialog's writes
    // as another program's would.
    testsupport::TimingProgram locker(File().string());
    const struct {
        const char* Name;
        std::function<void()> Refuse, Allow;
    } cases[] = {
        {"write lock", [&] { locker.Exec("BEGIN EXCLUSIVE"); }, [&] { locker.Exec("COMMIT"); }},
        {"read-only", [&] { List->GetDb()->Execute("PRAGMA query_only = 1"); },
         [&] { List->GetDb()->Execute("PRAGMA query_only = 0"); }},
    };
    // Raised before each case, so 45 then 46 is typed. The first case leaves its bib stored, and
    // typing the same one again would be no change for OK to save.
    int bib = 44;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dialog = Make();
        ++bib;
        testsupport::ModalScript script;
        script
            .Form([&](TForm&) {
                TypeBib(*dialog, 1, rtl::Utf8ToUtf16(std::to_string(bib)));
                // Blocked only after the dialog has loaded its rows and the bib is typed, so that
                // the save is the step that fails.
                c.Refuse();
                Click(*dialog->BtnOk());
            })
            .Form([&](TForm& box) {
                // The reason given by the database is expected in brackets, so an opening one is
                // looked for rather than a wording.
                EXPECT_NE(BoxText(box).find(u"("), WideString::npos)
                    << "the reason: " << rtl::Utf16ToUtf8(BoxText(box));
                box.SetModalResult(mrOk);
            })
            .Form([&](TForm&) {
                EXPECT_EQ(dialog->Bibs().Get(1), bib);
                c.Allow();
                Click(*dialog->BtnOk());
            });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(StoredBibs()[0], bib);
        // Still 16 rows, so the refused attempt left neither a part of the list nor a second copy.
        EXPECT_EQ(StoredBibs().size(), 16u);
    }
}

// The parallel manager opens the library's editor once it is installed:
// the round's 16 rows in duels, empty rows kept, captioned.
TEST_F(StartListEditor, TheRoundManagerOpensItOnItsRound) {
    // Has to come before EditStartList, which opens whatever editor is installed at that moment.
    InstallStartListDialog();
    auto manager = Event.Parameters->CreateParallelManager(1, nullptr);
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TKVDialogStartList&>(form);
        EXPECT_EQ(dialog.Caption(), u"Liste de départ");
        EXPECT_EQ(dialog.GroupSize(), 2);
        // The manager fixes the count at 16, hence 17 grid rows with the title and no free ones,
        // unlike the editors from Make.
        EXPECT_EQ(dialog.MaxRows(), 16);
        EXPECT_TRUE(dialog.KeepEmptyRows());
        EXPECT_EQ(dialog.Grid->RowCount(), 17);
        EXPECT_EQ(Items(dialog.Bibs()), StoredBibs());
        Click(*dialog.BtnCancel());
    });
    EXPECT_EQ(manager->EditStartList(), mrAbort);
    // The runner is shared by the whole program, so it is taken out again for the tests that
    // follow.
    SetStartListDialogRunner(nullptr);
}

TEST_F(StartListEditor, ClearingTheListFromTheOptionsMenuAsksFirst) {
    // Each answer gets a new dialog with the full list: No must leave all 16 rows, Yes must leave
    // just the free rows and the title row.
    for (const TModalResult answer : {mrNo, mrYes}) {
        auto dialog = Make(2, 0, false);
        const std::vector<int> loaded = Items(dialog->Bibs());
        testsupport::ModalScript script;
        // The menu step runs when the click opens the popup; choosing the entry then opens the
        // question, which the next step answers.
        script.Menu([&](TMenu& menu) {
            EXPECT_EQ(&menu, dialog->PopupMenuOptions);
            EXPECT_FALSE(dialog->OptionPrepareStartTime->Visible());
            EXPECT_FALSE(dialog->OptionTransfertTimingDevice->Visible()) << "no device";
            EXPECT_TRUE(menu.ChooseItem(u"Effacer la liste"));
        });
        script.Form([&](TForm& box) {
            EXPECT_EQ(BoxText(box), u"Ok pour effacer la liste ?");
            box.SetModalResult(answer);
        });
        Click(*dialog->BtnOptions);
        EXPECT_EQ(Items(dialog->Bibs()), answer == mrYes ? std::vector<int>{} : loaded);
        EXPECT_EQ(dialog->Grid->RowCount(),
                  (answer == mrYes ? 0 : 16) + TKVDialogStartList::kFreeRows + 1);
    }
}

// The parameters object's own preparations: entries 3 and 17 shown with
// their captions, the others hidden; entry 3 gives the list reversed.
class CustomLists : public TKVParameters {
public:
    TKVDbParameters* GetProgramParameters() override { return nullptr; }
    bool IsCustomStartList(int i) override { return i == 3 || i == 17; }
    WideString GetCustomStartListCaption(int i) override { return i == 3 ? u"Inverser" : u"Autre"; }
    bool MakeCustomStartList(int i, TKVDbCompetitors*, TKVIntList& bibs, TKVIntList& values,
                             TKVIntList&, bool& openPrepare) override {
        // Set before the early return, so that the caller has a definite value even when no list
        // is made.
        openPrepare = false;
        if (i != 3 || values.Count() != 0) return false;
        // The reversed list is built apart and then assigned, because writing into bibs directly
        // would overwrite numbers still to be read.
        TKVIntList reversed;
        for (int n = bibs.Count(); n >= 1; --n)
            reversed.Add(bibs.Get(n));
        bibs = reversed;
        return true;
    }
};

TEST_F(StartListEditor, CustomEntriesComeFromTheRegisteredParameters) {
    CustomLists parameters;
    // Registered before the dialog is made, since the entries are checked below without opening
    // the menu. Declared after the parameters, so that it is destroyed first.
    TScopedRegisteredParameters registered(&parameters);
    auto dialog = Make();
    std::vector<int> expected = Items(dialog->Bibs());
    std::reverse(expected.begin(), expected.end());
    for (int i = 1; i <= TKVDialogStartList::kCustomEntries; ++i) {
        // Entries are numbered from 1 and the array from 0; the Tag holds the entry's number, as
        // entry 3 sits at index 2.
        const TMenuItem& item = *dialog->MenuCustom[i - 1];
        EXPECT_EQ(item.Visible(), i == 3 || i == 17) << i;
        EXPECT_EQ(item.Tag, i);
    }
    EXPECT_EQ(dialog->MenuCustom[2]->Caption(), u"Inverser");
    testsupport::ModalScript script;
    script.Choose(u"Inverser");
    Click(*dialog->BtnOptions);
    EXPECT_EQ(Items(dialog->Bibs()), expected);
}

// Group size 2: rows 1, 3, 5... number the duels; columns 1 and 3 of the
// even duels (rows 3-4, 7-8...) are shaded, the bib column never.
TEST_F(StartListEditor, DuelsAreNumberedAndShadedInTurn) {
    auto dialog = Make();
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ClickCell(*dialog, 2, 16); // the selection away from the rows looked at
        const auto shot = ui::GrabImage(*dialog->Grid);
        const auto pixel = [&](int col, int row) {
            const TRect cell = dialog->Grid->CellRect(col - 1, dialog->Grid->ToAbsRow(row));
            // Taken 2 pixels from the top and 3 from the right edge of the cell, away from the
            // text, so that only the background is compared.
            return shot->ScanLine(cell.Top + 2)[cell.Right - 3];
        };
        // Rows 1 and 2 share one background, rows 3 and 4 the other, and row 5 has the first
        // again; comparing rows with each other avoids naming the colours.
        for (int col : {1, 3}) {
            EXPECT_EQ(pixel(col, 2), pixel(col, 1)) << col;
            EXPECT_NE(pixel(col, 3), pixel(col, 1)) << col;
            EXPECT_EQ(pixel(col, 4), pixel(col, 3)) << col;
            EXPECT_EQ(pixel(col, 5), pixel(col, 1)) << col;
        }
        EXPECT_EQ(pixel(2, 3), pixel(2, 1)) << "the bib column";
        KeepGrab(*dialog, "start_list_duels.png");
        Click(*dialog->BtnCancel());
    });
    dialog->ShowModal();
}

// A double click on the name's title adds the chosen field to every name;
// a bib typed in a second row marks both rows at the right of the bib.
TEST_F(StartListEditor, TheInfoFieldFollowsTheNameAndARepeatedBibIsMarked) {
    auto dialog = Make();
    const int bib = dialog->Bibs().Get(2);
    testsupport::ModalScript script;
    script
        .Form([&](TForm&) {
            TKVStringGrid& grid = *dialog->Grid;
            const TRect title = grid.CellRect(2, 0);
            // Opens the field chooser, whose step is queued second, and returns only when that is
            // answered; the name read next therefore already has the club.
            ui::SimulateDoubleClick(grid, title.Left + 5, title.Top + 5);
            WideString name;
            dialog->GridGetCell(3, 1, name);
            EXPECT_EQ(name, u"WEBER Katharina (SC Oberstdorf )");
            TypeBib(*dialog, 9, rtl::Utf8ToUtf16(std::to_string(bib)));
            // The selection moves to row 16, so that its highlight does not change the pixels
            // compared on rows 1, 2, 3 and 9.
            ClickCell(*dialog, 3, 16);
            const auto shot = ui::GrabImage(grid);
            const auto markAt = [&](int row) {
                const TRect cell = grid.CellRect(1, grid.ToAbsRow(row));
                // Ten pixels in from the right edge, at half the cell's height, where the mark is
                // drawn; rows 1 and 3, whose bibs are not repeated, give the plain colour.
                return shot->ScanLine((cell.Top + cell.Bottom) / 2)[cell.Right - 10];
            };
            EXPECT_NE(markAt(2), markAt(1));
            EXPECT_EQ(markAt(9), markAt(2));
            EXPECT_EQ(markAt(3), markAt(1));
            KeepGrab(*dialog, "start_list_repeated.png");
            Click(*dialog->BtnCancel());
        })
        .Form([&](TForm& form) {
            auto& choice = dynamic_cast<TKVDialogCompetitorsSelectField&>(form);
            EXPECT_EQ(choice.Caption(), u"Information");
            choice.ComboBox->SetValue(14); // the club
            Click(*choice.BtnOk());
        });
    dialog->ShowModal();
    EXPECT_EQ(dialog->InfoField(), 14);
}

// A table opened for reading drops writes in silence: OK says so and stays.
TEST_F(StartListEditor, ATableOpenedForReadingIsNotSaidSaved) {
    TKVDbStartList readOnly(TKVDbCustomAccess::kReadOnly, "TSTARTLIST_PARF_HEAT4");
    readOnly.SetDb(List->GetDb());
    // Fills the list from the table before the dialog is built on it.
    readOnly.UpdateCache();
    const std::vector<int> before = StoredBibs();
    TKVDialogStartList dialog(nullptr, nullptr, nullptr, &Event.Competitors(), &readOnly);
    testsupport::ModalScript script;
    script
        .Form([&](TForm&) {
            TypeBib(dialog, 1, u"44");
            Click(*dialog.BtnOk());
        })
        .Form([&](TForm& box) {
            EXPECT_NE(BoxText(box).find(u"lecture seule"), WideString::npos)
                << rtl::Utf16ToUtf8(BoxText(box));
            box.SetModalResult(mrOk);
        })
        .Form([&](TForm&) {
            EXPECT_EQ(dialog.Bibs().Get(1), 44);
            Click(*dialog.BtnCancel());
        });
    // After the refused OK the edit is still unsaved, so the dialog is left with Cancel, and the
    // stored bibs must be the ones read before.
    EXPECT_EQ(dialog.ShowModal(), mrAbort);
    EXPECT_EQ(StoredBibs(), before);
}

// Each building entry of the Options menu opens its own dialog; cancelled,
// the list stays as it was.
TEST_F(StartListEditor, TheBuildingEntriesOpenTheirDialogs) {
    const struct {
        const char16_t* Entry;
        const char16_t* Opens;
    } cases[] = {
        {u"Préparer avec les concurrents", u"TKVDialogCompetitorsOrders"},
        {u"Préparer avec les concurrents (Tirage au sort)", u"TKVDialogStartListPrepare"},
        {u"Charger à partir d'un fichier", u"TKVDialogImportInfo"},
        {u"Insérer un groupe de concurrent", u"TKVDialogCompetitorsFilter"},
        {u"Remonter un groupe de concurrents", u"TKVDialogCompetitorsFilter"},
    };
    // The filter dialog comes through the data layer's prompts, as in the program.
    TKVDialogPrompts prompts;
    TScopedPrompts usePrompts(&prompts);
    // One dialog serves all the entries. Each opened dialog is cancelled, so the list loaded once
    // stays the reference for the next case.
    auto dialog = Make();
    const std::vector<int> loaded = Items(dialog->Bibs());
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        WideString opened;
        script.Choose(c.Entry).Form([&](TForm& form) {
            // The class name is read inside the step, while the form is there, and compared after
            // the click has returned.
            opened = form.ClassName();
            form.SetModalResult(mrCancel);
        });
        Click(*dialog->BtnOptions);
        EXPECT_EQ(opened, c.Opens) << rtl::Utf16ToUtf8(c.Entry);
        EXPECT_EQ(Items(dialog->Bibs()), loaded) << rtl::Utf16ToUtf8(c.Entry);
    }
}

} // namespace
