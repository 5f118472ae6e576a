// The start list made from a ranked list, worked through its window on a
// ranking of five: the rows one "Ajouter" gives, the tie warning, and the
// selection by one filter and by a list of filters, each made in the
// nested dialogs as a person makes it.
#include "dialogs/kv_dialog_start_list_prepare.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "controls/kv_combo_box.h"
#include "dialog_grabs.h"
#include "dialogs/kv_dialog_competitors_filter.h"
#include "dialogs/kv_dialog_competitors_filters_list.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "dialogs/kv_dialog_prompts.h"
#include "event/db_competitors.h"
#include "event/start_directory.h"
#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "png/png_object.h"
#include "racedb/kvdb.h"
#include "racedb/test_competitors.h"
#include "support/choose_value.h"
#include "support/int_list_items.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace start_list_prepare_test {

using namespace testsupport;
using Dialog = TKVDialogStartListPrepare;

// Turns a ranking of competitors into start-list rows through the real dialog, with a small
// recorder standing where the editor would be. Script steps are queued before ShowModal and used
// in the order the windows open: the outer dialog's step comes first, and the nested dialogs'
// steps follow because clicks inside that first step open them. The fixture gives each test a new
// database of five people, their ranking and a recorder already holding one row. The large race
// reuses the helpers on 5,000 people and counts database statements.
void Click(TControl& control) {
    ui::SimulateClick(control, control.Width() / 2, control.Height() / 2);
}

// The field's text replaced by what a person types.
void TypeInto(TWinControl& edit, const WideString& text) {
    ui::SimulateEnter(edit);
    // End, then Shift+Home, selects the whole text, so that typing replaces it. Without this a
    // typed 2 would join the 5 already in the field.
    ui::SimulateKey(edit, VK_END);
    ui::SimulateKey(edit, VK_HOME, TShiftState{.Shift = true});
    ui::SimulateText(edit, text);
}

// The start-list editor's rows as the dialog fills them.
class Rows : public TKVStartListRows {
public:
    // The dialog decides between replacing and adding: it calls this first to replace the rows, or
    // only AppendBibs to add after them. The class just records the outcome.
    void ClearBibs() override { FBibs.Clear(); }
    void AppendBibs(const TKVList2<int>& list) override {
        // TKVList2 counts from 1, so the last index is Count() itself.
        for (int i = 1; i <= list.Count(); ++i)
            FBibs.Add(list.Get(i));
    }
    const TKVList2<int>& Bibs() const { return FBibs; }

private:
    TKVList2<int> FBibs;
};

class PrepareTest : public testing::Test {
protected:
    void SetUp() override {
        // The table needs an open database before it can be created, and rows need the table. A
        // failed assertion in SetUp keeps the test's body from running on a half-made fixture.
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        ASSERT_TRUE(Table.Create());
        // The values overlap on purpose for the filters: sex 2 gives 11, 13 and 15, the last name
        // Bravo gives 12 and 14, and the first name Ann gives 11 and 12.
        const struct {
            int Bib;
            const char16_t *Last, *First;
            int Sex;
        } rows[] = {{11, u"Alpha", u"Ann", 2},
                    {12, u"Bravo", u"Ann", 1},
                    {13, u"Charlie", u"Bob", 2},
                    {14, u"Bravo", u"Carl", 1},
                    {15, u"Delta", u"Dan", 2}};
        for (const auto& r : rows)
            AddRow(Db, Table, r.Bib,
                   {{fNum, rtl::Utf8ToUtf16(std::to_string(r.Bib))},
                    {fLast, r.Last},
                    {fFirst, r.First},
                    {fSex, r.Sex == 1 ? u"1" : u"2"}});
        for (int bib : {11, 12, 13, 14, 15})
            Ranked.Add(bib);
        Editor.AppendBibs(Existing());
    }
    // 99 is no competitor of the table, so a row that was kept can be told from one that was
    // added.
    static TKVList2<int> Existing() {
        TKVList2<int> rows;
        rows.Add(99);
        return rows;
    }
    std::unique_ptr<Dialog> Make() {
        // The dialog gets the addresses of the table and the recorder, so it must not outlive the
        // fixture; the tests hold it in a local variable.
        return std::make_unique<Dialog>(nullptr, Ranked, &Table, &Editor);
    }
    // Shows the dialog, runs the step inside it, and closes it with "Fermer".
    void Run(Dialog& dialog, std::function<void(Dialog&)> step) {
        // The step is moved into the script because it runs later, inside ShowModal; the dialog is
        // held by reference, as it outlives that call.
        Script.Form([&dialog, step = std::move(step)](TForm&) {
            step(dialog);
            Click(*dialog.BtnCancel);
        });
        // The button that closes is BtnCancel, yet the result is mrOk: rows are handed over when
        // "Ajouter" is pressed, and closing takes nothing back.
        EXPECT_EQ(dialog.ShowModal(), mrOk);
    }
    // The filter dialog's step: the first condition set by the person, OK.
    void FilterStep(std::function<void(TKVDialogCompetitorsFilter&)> set) {
        Script.Form([set = std::move(set)](TForm& form) {
            // The cast is to a reference, so another form opening at this point throws instead of
            // being clicked blindly.
            auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
            set(filter);
            Click(*filter.BtnOk());
        });
    }

    TempDir Dir;
    // Members are destroyed in reverse order: the table goes before the database, and the database
    // before the directory that holds its file.
    TKVDb Db;
    TTestCompetitors Table;
    TKVList2<int> Ranked;
    Rows Editor;
    ModalScript Script;
    TKVDialogPrompts Prompts;
    // Declared after Prompts, whose address it holds, so that it is destroyed first.
    TScopedPrompts Installed{&Prompts};
};

TEST_F(PrepareTest, AddGivesTheQualifiedWithTheFirstOnesReversed) {
    // The first Bibo places are reversed and the rest follow in ranked order: 5 and 3 turn 11, 12,
    // 13 into 13, 12, 11 and leave 14, 15. A Bibo above the qualified count is cut to it, so 2 and
    // 4 give 12, 11, and both numbers are cut to the five people selected.
    const struct {
        const char* Name;
        const char16_t *Qualified, *Bibo;
        bool AddAfter;
        int Presses;
        std::vector<int> Rows;
    } cases[] = {
        {"qualified 5, Bibo 3", u"5", u"3", false, 1, {13, 12, 11, 14, 15}},
        {"Bibo cut to the qualified", u"2", u"4", false, 1, {12, 11}},
        {"Bibo 0", u"3", u"0", false, 1, {11, 12, 13}},
        {"both cut to the selection", u"9", u"9", false, 1, {15, 14, 13, 12, 11}},
        {"added twice after the rows", u"2", u"1", true, 2, {99, 11, 12, 11, 12}},
    };
    for (const auto& c : cases) {
        // One fixture serves all the cases, so the rows of the case before are cleared and 99 is
        // put back.
        Editor.ClearBibs();
        Editor.AppendBibs(Existing());
        const auto dialog = Make();
        Run(*dialog, [&](Dialog& d) {
            TypeInto(*d.EditQualified, c.Qualified);
            TypeInto(*d.EditBibo, c.Bibo);
            // The box opens ticked, so a click unticks it, and the rows added then replace 99
            // instead of following it.
            if (!c.AddAfter) Click(*d.CheckBoxAddAfter);
            for (int i = 0; i < c.Presses; ++i)
                Click(*d.BtnSave);
            // Checked while the dialog is still open, since the rows are written at the press; the
            // second check, after closing, shows that closing changes nothing more.
            EXPECT_EQ(Items(Editor.Bibs()), c.Rows) << c.Name << " before closing";
        });
        EXPECT_EQ(Items(Editor.Bibs()), c.Rows) << c.Name;
    }
}

TEST_F(PrepareTest, TheFormAsItOpens) {
    const auto dialog = Make();
    Run(*dialog, [](Dialog& d) { KeepGrab(d, "start_list_prepare.png"); });
    EXPECT_EQ(dialog->ClientWidth(), 371);
    EXPECT_EQ(dialog->ClientHeight(), 273);
    // Read after the dialog has closed: the object and its controls live as long as the pointer.
    const std::vector<std::pair<TControl*, const char16_t*>> captions = {
        {dialog->GroupBox1, u"Sélection"},
        {dialog->LabelRanked, u"Classés :"},
        {dialog->LabelSelected, u"Sélectionnés :"},
        {dialog->LabelInfoRanked, u"5"},
        {dialog->LabelInfoSelected, u"5"},
        {dialog->BtnFilter, u"Filtre"},
        {dialog->GroupBox2, u"Options"},
        {dialog->LabelQualified, u"Sélectionnés :"},
        {dialog->LabelBibo, u"Bibo :"},
        {dialog->BtnSave, u"Ajouter"},
        {dialog->BtnCancel, u"Fermer"},
        {dialog->CheckBoxAddAfter, u"Ajouter à la suite"}};
    for (const auto& [control, caption] : captions)
        EXPECT_EQ(control->Caption(), caption) << rtl::Utf16ToUtf8(caption);
    // The qualified count starts as the whole selection and Bibo at 0, so pressing "Ajouter" at
    // once would give the ranking unchanged.
    EXPECT_EQ(dialog->EditQualified->GetValue(), 5);
    EXPECT_EQ(dialog->EditBibo->GetValue(), 0);
    EXPECT_TRUE(dialog->CheckBoxAddAfter->Checked());
    EXPECT_FALSE(dialog->BtnFilters->PngImage().Empty());
    EXPECT_EQ(Items(Editor.Bibs()), std::vector<int>{99}) << "closing adds nothing";
}

// Results 11 -> 100, 12 -> 100, 13 -> 250, 15 -> 250: only a reversed block
// that ends on a tie with the next place is warned about.
TEST_F(PrepareTest, ATieAtTheLastReversedPlaceIsWarned) {
    // With Bibo 1, places 1 and 2 both have 100, so place 1 is named. With 2, 100 is compared with
    // 250. The equal results of 13 and 15 never meet, because 14 stands between them.
    const struct {
        const char16_t* Bibo;
        const char16_t* Warning; // null: none
    } cases[] = {{u"1", u"Attention aux égalités à la place 1 pour le bibo"},
                 {u"2", nullptr},
                 {u"3", nullptr}, // 14 has no result
                 {u"5", nullptr}, // no next place
                 {u"0", nullptr}};
    for (const auto& c : cases) {
        const auto dialog = Make();
        dialog->SetResults({{11, 100}, {12, 100}, {13, 250}, {15, 250}});
        WideString warned;
        // Queued before the box's step, since the box opens from the click on BtnSave inside this
        // one.
        Script.Form([&](TForm&) {
            TypeInto(*dialog->EditBibo, c.Bibo);
            Click(*dialog->BtnSave);
            Click(*dialog->BtnCancel);
        });
        // A step for the box is queued only where a warning is due; in the other cases the text
        // stays empty and is compared as such.
        if (c.Warning)
            Script.Form([&warned](TForm& form) {
                auto& box = dynamic_cast<TKVDialogMsg&>(form);
                EXPECT_EQ(box.Kind(), TKVMsgKind::Warning);
                warned = box.StaticText->Caption();
                // The box is modal, so it has to be answered before the click on BtnSave can
                // return and the first step go on to close the dialog.
                form.SetModalResult(mrOk);
            });
        dialog->ShowModal();
        EXPECT_EQ(warned, c.Warning ? c.Warning : u"") << rtl::Utf16ToUtf8(c.Bibo);
    }
}

// The filter dialog edits the dialog's one filter: OK narrows the selection
// to the ranked bibs it accepts, Cancel keeps it; the counts follow, and the
// qualified count becomes the whole selection again.
TEST_F(PrepareTest, OneFilterNarrowsTheSelection) {
    const auto dialog = Make();
    std::vector<std::vector<int>> selections;
    std::vector<WideString> counts;
    // Taken while the dialog is open: the selection, and the ranked, selected and qualified counts
    // joined in one string, such as "5 3 3".
    const auto note = [&](Dialog& d) {
        selections.push_back(Items(d.Selected()));
        counts.push_back(d.LabelInfoRanked->Caption() + u" " + d.LabelInfoSelected->Caption() +
                         u" " + d.EditQualified->Text());
    };
    Script.Form([&](TForm&) {
        Click(*dialog->BtnFilter);
        note(*dialog);
        // Set to 1 so that the second note can show the field going back to 3, which happens even
        // though the filter dialog is cancelled that time.
        TypeInto(*dialog->EditQualified, u"1");
        Click(*dialog->BtnFilter);
        note(*dialog);
        Click(*dialog->BtnCancel);
    });
    FilterStep([](TKVDialogCompetitorsFilter& f) {
        EXPECT_FALSE(f.EditName->Visible()) << "no title field";
        ChooseValue(*f.Rows[0].Field, fSex);
        ChooseValue(*f.Rows[0].Choice, 2);
    });
    // The second opening must show the field chosen in the first, which proves that one filter is
    // edited again and not a new one made.
    Script.Form([](TForm& form) {
        auto& filter = dynamic_cast<TKVDialogCompetitorsFilter&>(form);
        EXPECT_EQ(filter.Rows[0].Field->GetValue(), fSex) << "the filter is kept";
        Click(*filter.BtnCancel());
    });
    dialog->ShowModal();
    EXPECT_EQ(selections, (std::vector<std::vector<int>>{{11, 13, 15}, {11, 13, 15}}));
    EXPECT_EQ(counts, (std::vector<WideString>{u"5 3 3", u"5 3 3"}));
}

// Two filters made in the list, 12 and 14 then 11 and 12: the selection is
// the first group then what the second adds, each in ranked order.
TEST_F(PrepareTest, AListOfFiltersSelectsGroupByGroup) {
    const auto dialog = Make();
    Script.Form([&](TForm&) {
        Click(*dialog->BtnFilters);
        // Bravo gives 12 and 14; Ann gives 11 and 12, but 12 is already in, so only 11 is added.
        // Ranked order alone would have given 11, 12, 14.
        EXPECT_EQ(Items(dialog->Selected()), (std::vector<int>{12, 14, 11}));
        EXPECT_EQ(dialog->LabelInfoSelected->Caption(), u"3");
        Click(*dialog->BtnFilters);
        EXPECT_EQ(Items(dialog->Selected()), (std::vector<int>{12, 14, 11}));
        Click(*dialog->BtnCancel);
    });
    Script.Form([](TForm& form) {
        auto& list = dynamic_cast<TKVDialogCompetitorsFiltersList&>(form);
        // Each F1 opens a filter dialog, so the two presses use up the two filter steps queued
        // below, in that order.
        ui::SimulateKey(*list.Grid, VK_F1);
        ui::SimulateKey(*list.Grid, VK_F1);
        Click(*list.BtnOk());
    });
    // Field and text are captured by value because the step runs during ShowModal, long after this
    // call has returned.
    const auto condition = [](int field, const WideString& text) {
        return [field, text](TKVDialogCompetitorsFilter& f) {
            ChooseValue(*f.Rows[0].Field, field);
            // Emptied first, because SimulateText adds to what the edit already holds.
            f.Rows[0].Text->SetText(u"");
            ui::SimulateText(*f.Rows[0].Text, text);
        };
    };
    FilterStep(condition(fLast, u"Bravo"));
    FilterStep(condition(fFirst, u"Ann"));
    // The list keeps its filters for the next opening; Esc closes it.
    Script.Form([](TForm& form) {
        auto& list = dynamic_cast<TKVDialogCompetitorsFiltersList&>(form);
        EXPECT_EQ(list.Grid->RowCount(), 20);
        WideString text;
        TKVGridColType type = 0;
        // Row 2 is the filter on Ann. Its count stands by itself: it accepts 11 and 12, hence 2/5,
        // although it brought only 11 to the selection.
        list.GridGetCell(nullptr, 3, 2, text, type);
        EXPECT_EQ(text, u"2/5");
        ui::SimulateKey(*list.Grid, VK_ESCAPE);
    });
    dialog->ShowModal();
}

} // namespace start_list_prepare_test

namespace start_list_prepare_large_test {

using namespace testsupport;
using start_list_prepare_test::Click;
using start_list_prepare_test::Items;

// A filter per bib of 5,000 competitors, made, saved, cleared and loaded in
// the filters list and then giving the selection: each step within a bound
// of statements (the bibs' filters are answered without the table).
TEST(PrepareLargeRace, AFilterPerBibOfFiveThousand) {
    constexpr int kPeople = 5000;
    // Called here and again at the end, so that the file dialog used here is not shared with other
    // tests.
    DeleteOpenSaveDialog();
    StartDirectory start;
    start.WriteRace(fixtures::LargeRace(kPeople));
    TParameters parameters;
    ASSERT_TRUE(parameters.OpenEvent(false, 1, false));
    TDbCompetitors& table = *parameters.GetCompetitors();
    TKVList2<int> ranked;
    // Ranked from 5,000 down to 1, the reverse of the filters. A selection running from 1 to 5,000
    // can then only come from grouping by filter, not from the ranking.
    for (int bib = kPeople; bib >= 1; --bib)
        ranked.Add(bib);
    start_list_prepare_test::Rows editor;
    ModalScript script;
    const WideString kCreate = u"Créer la liste suivant un champ concurrent";
    const WideString big = start.Wide() + u"big.flts";
    std::vector<uint64_t> statements;
    // The counter runs on for the whole process, so only differences between two marks mean
    // anything.
    const auto count = [&statements] { statements.push_back(TKVDb::GetStatementCount()); };
    auto dialog = std::make_unique<TKVDialogStartListPrepare>(nullptr, ranked, &table, &editor);
    script.Form([&](TForm&) {
        // The first mark is set inside the shown dialog, which leaves its construction out. The
        // second and third are set in the nested list, and the fourth only once that list has
        // closed and the selection is made.
        count();
        Click(*dialog->BtnFilters);
        count();
        // Grouped by filter, the filters in the order of the bibs.
        std::vector<int> byFilter(kPeople);
        std::iota(byFilter.begin(), byFilter.end(), 1);
        EXPECT_EQ(Items(dialog->Selected()), byFilter);
        Click(*dialog->BtnCancel);
    });
    script.Form([&](TForm& form) {
        auto& list = dynamic_cast<TKVDialogCompetitorsFiltersList&>(form);
        Click(*list.BtnOptions);
        count();
        EXPECT_EQ(list.Grid->RowCount(), kPeople + 1);
        // The first and last rows stand for the rest; each filter accepts just its own bib, hence
        // 1/5000.
        for (int row : {1, kPeople}) {
            WideString name, counted;
            TKVGridColType type = 0;
            list.GridGetCell(nullptr, 2, row, name, type);
            list.GridGetCell(nullptr, 3, row, counted, type);
            const WideString bib = rtl::Utf8ToUtf16(std::to_string(row));
            EXPECT_EQ(name, bib + u"  NOM" + bib + u" Prénom");
            EXPECT_EQ(counted, u"1/5000");
        }
        Click(*list.BtnSaveFilters);
        // The same button as for making the filters: what it does depends on the menu choice
        // queued next, here the clearing, followed by Yes to its question.
        Click(*list.BtnOptions); // cleared
        EXPECT_EQ(list.Grid->RowCount(), 20);
        // Loads the file saved just before, after the list was emptied, so the 5,001 rows must
        // come from the file.
        Click(*list.BtnLoadFilters);
        EXPECT_EQ(list.Grid->RowCount(), kPeople + 1);
        count();
        Click(*list.BtnOk());
    });
    script.Choose(kCreate);
    script.Form([](TForm& form) {
        auto& choice = dynamic_cast<TKVDialogCompetitorsSelectField&>(form);
        ChooseValue(*choice.ComboBox, 1);
        Click(*choice.BtnOk());
    });
    script.Dialog([&big](TCommonDialog& chooser) {
        auto& file = dynamic_cast<TUcOpenDialog&>(chooser);
        // The path is set directly and the chooser accepted; saving and loading use the same file.
        file.FileName = big;
        file.Accept();
    });
    script.Choose(u"Effacer la liste");
    script.Result(mrYes);
    script.Dialog([&big](TCommonDialog& chooser) {
        auto& file = dynamic_cast<TUcOpenDialog&>(chooser);
        file.FileName = big;
        file.Accept();
    });
    dialog->ShowModal();
    // Fatal on purpose: if a step did not run, the indexes below would read past the end of the
    // vector.
    ASSERT_EQ(statements.size(), 4u);
    // Made: the bibs, and each one's key and name at most; loaded: no more
    // than a few; selected: the bibs once.
    EXPECT_LE(statements[1] - statements[0], 2u * kPeople + 100) << "made";
    // Saving, clearing and loading 5,000 filters has to stay under a fixed number; a single query
    // for each filter would already exceed it a hundredfold.
    EXPECT_LE(statements[2] - statements[1], 50u) << "saved and loaded";
    EXPECT_LE(statements[3] - statements[2], 50u) << "selected";
    DeleteOpenSaveDialog();
}

} // namespace start_list_prepare_large_test
