// The layout editor of the settings dialog on a real main window: its
// buttons with the boxes they open answered by script.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "display/editors/layout_commands.h"
#include "display/editors/main_parameters_dialog.h"
#include "display/editors/shape_parameters_dialog.h"
#include "display/editors/text_parameters_dialog.h"
#include "display/main_window_support.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_model.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/input.h"
#include "racedb/ini_file.h"
#include "support/ini_bytes.h"
#include "support/modal_script.h"

namespace {

namespace fs = std::filesystem;
using testsupport::IniBytes;
using testsupport::ModalScript;

// Make opens the main window, fills it and builds the dialog on it; a test then selects rows,
// queues answers in a ModalScript, clicks a button and reads the form back. The dialog refers to
// the form, so a test that calls Make repeatedly resets the dialog and closes the window at the
// end of a round.
class LayoutEditor : public testsupport::MainWindowFixture {
protected:
    // The main window with fixed texts named by letters, and the dialog.
    TDialogMainFormParameters& Make(const std::string& names, bool editing = true) {
        // The model name given here is the BOARD that the tests later find in the form and on the
        // dialog's label.
        WriteUserIni({u"SERVER=timing", u"MODEL_NAME=BOARD"});
        Open();
        // Whatever modules opening the window created are dropped, so that the row numbers match
        // the letters.
        Form->ClearModules();
        Fill(names);
        Dialog = std::make_unique<TDialogMainFormParameters>(nullptr, *Form);
        // Without this step the dialog stays outside its editing mode, which the loading test
        // needs for comparison.
        if (editing) Dialog->ActionEditExecute();
        return *Dialog;
    }
    void Fill(const std::string& names) {
        for (const char name : names) {
            auto text = std::make_unique<TDisplayText>(*Form);
            text->GetLabel().SetCaption(WideString(1, static_cast<char16_t>(name)));
            text->GetLabel().SetBounds(10 * (name - 'A'), 20, 50, 16);
            AppendModule(*Form, std::move(text));
        }
    }
    std::string Order() {
        std::string order;
        for (int i = 1; i <= Form->GetModules().Count(); ++i)
            order += WideToUtf8(Form->GetModules().Get(i)->GetDescription()).substr(1, 1);
        return order;
    }
    // The cast is unchecked, so i must be the number of a text, counted from 1.
    TUcLabel& Label(int i) {
        return static_cast<TDisplayText*>(Form->GetModules().Get(i))->GetLabel();
    }
    // The rectangle is left, top, right, bottom with both ends included. Row 0 is the title row,
    // so a grid row has the same number as the module it shows.
    void Select(int top, int bottom) { Dialog->Grid->SetSelection(TGridRect{0, top, 2, bottom}); }
    std::pair<int, int> Selected() const {
        return {Dialog->Grid->FirstSelectedRow(), Dialog->Grid->LastSelectedRow()};
    }
    // A step that types the number into the input box and confirms it.
    static std::function<void(TForm&)> Answer(const WideString& number) {
        // The number is captured by value because the step runs later, when the box opens. The
        // cast to a reference throws if another kind of form comes up, so a wrong box cannot pass
        // unnoticed.
        return [number](TForm& form) {
            auto& box = dynamic_cast<TKVDialogEdit&>(form);
            box.EditNum->SetText(number);
            box.SetModalResult(mrOk);
        };
    }
    // A step that records the message box's text and answers.
    std::function<void(TForm&)> Reply(TModalResult result) {
        // The text is taken while the box is still open. Asked keeps growing, so a test that
        // compares it whole clears it first.
        return [this, result](TForm& form) {
            Asked.push_back(dynamic_cast<TKVDialogMsg&>(form).StaticText->Caption());
            form.SetModalResult(result);
        };
    }
    // A model file of these lines, scrambled as the board writes them.
    void WriteModel(const fs::path& path, std::initializer_list<std::u16string> lines) {
        // The lines go to a plain file, are scrambled with the model key into the wanted path, and
        // the plain copy is removed so that it does not remain in the start folder. A failing
        // ASSERT leaves this helper only, not the test that called it.
        const fs::path plain = Start.File("plain.ini");
        testsupport::WriteBytes(plain, IniBytes(lines));
        ASSERT_TRUE(ScrambleFileCopy(plain.u16string(), path.u16string(), kDisplayModelKey));
        fs::remove(plain);
    }

    std::unique_ptr<TDialogMainFormParameters> Dialog;
    std::vector<WideString> Asked;
};

// The selection moves by one row with its block, so repeated clicks carry the same modules on. It
// shifts as a whole even if it covers an empty row: up 3..5 ends as 2..4. A refused move leaves
// the selection alone.
TEST_F(LayoutEditor, UpAndDownMoveTheBlockAndItsSelection) {
    const struct {
        bool Up;
        int Top, Bottom;
        const char* Order;
        std::pair<int, int> Selection;
    } cases[] = {
        {true, 1, 1, "ABCD", {1, 1}},  {false, 4, 4, "ABCD", {4, 4}}, {true, 3, 5, "ACDB", {2, 4}},
        {false, 1, 2, "CABD", {2, 3}}, {false, 2, 3, "ADBC", {3, 4}}, {true, 2, 2, "BACD", {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Order);
        // A new window and dialog are made for each case, hence the reset and Close at the end of
        // the round.
        Make("ABCD");
        Select(c.Top, c.Bottom);
        (c.Up ? Dialog->BtnUp : Dialog->BtnDown)->Click();
        EXPECT_EQ(Order(), c.Order);
        EXPECT_EQ(Selected(), c.Selection);
        Dialog.reset();
        Close();
    }
}

TEST_F(LayoutEditor, DeleteAsksWithTheCountOfSelectedModules) {
    const struct {
        int Top, Bottom;
        TModalResult Answer;
        const char16_t* Question;
        const char* Left;
    } cases[] = {
        {2, 3, mrYes, u"Delete ? -2", "AD"},
        {2, 3, mrNo, u"Delete ? -2", "ABCD"},
        {5, 6, mrYes, u"Delete ? -0", "ABCD"},
        {6, 9, mrYes, u"Delete ? --1", "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Left);
        Make("ABCD");
        Select(c.Top, c.Bottom);
        Asked.clear();
        {
            ModalScript script;
            // The answer has to be queued before the click, because the box opens and closes
            // inside Click.
            script.Form(Reply(c.Answer));
            Dialog->BtnDelete->Click();
        }
        EXPECT_EQ(Asked, std::vector<WideString>{c.Question});
        EXPECT_EQ(Order(), c.Left);
        Dialog.reset();
        Close();
    }
}

// Rows 2..4 first write B, C, D to the buffer; then row 3 writes C to section 1 and sets the count
// to 1. Pasting therefore adds one C at the end, although D still stands in section 3.
TEST_F(LayoutEditor, CopyThenAShorterCopyThenPasteAddsTheLastCopy) {
    Make("ABCD");
    Select(2, 4);
    Dialog->BtnCopy->Click();
    TKVIniFile buffer(Wide("copy.ini"));
    EXPECT_EQ(buffer.ReadString(u"Parameters", u"COPY_COUNT", u""), u"3");
    Select(3, 3);
    Dialog->BtnCopy->Click();
    // The dialog has written the file since this object read it, so it is read again before the
    // checks.
    buffer.Reload();
    EXPECT_EQ(buffer.ReadString(u"Parameters", u"COPY_COUNT", u""), u"1");
    EXPECT_EQ(buffer.ReadString(u"Copy3", u"CAPTION", u""), u"D");
    Dialog->BtnPaste->Click();
    EXPECT_EQ(Order(), "ABCDC");
    // Module 5 is the pasted C and module 3 its source; a paste keeps the place rather than
    // shifting the copy.
    EXPECT_EQ(Label(5).Left(), Label(3).Left());
}

// Two boxes come one after the other, first Dx, then Dy. One zero does not block the move: 5 and 0
// takes B from 10 to 15. Cancelling the second box drops the Dx already given, so nothing moves.
TEST_F(LayoutEditor, MoveAsksDxAndDyAndMovesOnlyWhenOneIsNotZero) {
    const struct {
        const char16_t* Dx;
        const char16_t* Dy; // null: cancelled
        int Left2, Top2;
    } cases[] = {
        {u"0", u"0", 10, 20}, {u"5", u"0", 15, 20}, {u"-3", u"7", 7, 27}, {u"5", nullptr, 10, 20}};
    for (const auto& c : cases) {
        Make("ABCD");
        Select(2, 3);
        {
            ModalScript script;
            script.Form(Answer(c.Dx));
            // A null Dy queues a cancel in place of an answer for the second box.
            if (c.Dy)
                script.Form(Answer(c.Dy));
            else
                script.Result(mrCancel);
            Dialog->BtnMove->Click();
        }
        EXPECT_EQ(Label(2).Left(), c.Left2);
        EXPECT_EQ(Label(2).Top(), c.Top2);
        // B and C started 10 apart, so an unchanged distance shows that both selected texts moved
        // by the same step, while A, outside the selection, stays at 0.
        EXPECT_EQ(Label(3).Left() - Label(2).Left(), 10);
        EXPECT_EQ(Label(1).Left(), 0);
        Dialog.reset();
        Close();
    }
}

// Rescaling goes from the size in the two edit fields to the size typed in the boxes, width first.
// It changes the window and the modules together and adds one star to the model name, however
// often it is repeated.
TEST_F(LayoutEditor, RescaleMarksTheModelAsChangedOnce) {
    TDialogMainFormParameters& d = Make("AE");
    // These values set the old size, so the factors are known: 1600 / 800 = 2 and 450 / 600 =
    // 0.75.
    d.EditWidth->SetValue(800);
    d.EditHeight->SetValue(600);
    {
        ModalScript script;
        script.Form(Answer(u"1600")).Form(Answer(u"450"));
        d.BtnResize->Click();
    }
    EXPECT_EQ(Form->GetModelName(), u"BOARD*");
    EXPECT_EQ(d.LabelModelName->Caption(), u"BOARD*");
    EXPECT_EQ(Form->ClientWidth(), 1600);
    EXPECT_EQ(Form->ClientHeight(), 450);
    // E moves from 40 to 80 and from 20 to 15 by those factors.
    EXPECT_EQ(Label(2).Left(), 80);
    EXPECT_EQ(Label(2).Top(), 15);
    {
        ModalScript script;
        script.Form(Answer(u"800")).Form(Answer(u"600"));
        d.BtnResize->Click();
    }
    // The name already ends in a star, and a second one must not follow.
    EXPECT_EQ(Form->GetModelName(), u"BOARD*");
    // The way back starts from the size reached before: 80 * 800 / 1600 = 40 and 15 * 600 / 450 =
    // 20. This works only if the first run updated the dialog's idea of the current size.
    EXPECT_EQ(Label(2).Left(), 40);
    EXPECT_EQ(Label(2).Top(), 20);
    // The same size again changes nothing.
    {
        ModalScript script;
        script.Form(Answer(u"800")).Form(Answer(u"600"));
        d.BtnResize->Click();
    }
    EXPECT_EQ(Label(2).Left(), 40);
}

// The ending is compared without regard to case, so board.DIS stays as typed, while b.txt has a
// different ending and becomes b.txt.dis.
TEST_F(LayoutEditor, SaveAppendsDisUnlessTheNameHasItAndAsksBeforeReplacingTheFile) {
    const struct {
        const char* Typed;
        const char* Written;
    } cases[] = {{"board", "board.dis"}, {"board.DIS", "board.DIS"}, {"b.txt", "b.txt.dis"}};
    Make("AB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        {
            ModalScript script;
            // The step may capture by reference because it runs within the click below, while the
            // case is still in scope. Accept closes the file dialog as confirmed.
            script.Dialog([&](TCommonDialog& dialog) {
                dynamic_cast<TOpenDialog&>(dialog).FileName = Wide(c.Typed);
                dialog.Accept();
            });
            Dialog->BtnSave->Click();
        }
        EXPECT_TRUE(fs::exists(Start.File(c.Written)));
        // Saving under another name does not rename the model in the form.
        EXPECT_EQ(Form->GetModelName(), u"BOARD");
    }
    EXPECT_FALSE(fs::exists(Start.File("board.DIS.dis")));
    // A name that names no file (empty, a folder) writes nothing.
    const auto files = std::distance(fs::directory_iterator(Start.Path()), {});
    // With the ending blindly added, these two would become ".dis" and "sub/.dis"; both are looked
    // for after the click.
    for (const std::u16string& typed : {std::u16string(), (Start.Path() / "sub/").u16string()}) {
        SCOPED_TRACE(WideToUtf8(typed));
        // The folder is made after the files were counted, which accounts for the one extra entry
        // expected below; the second round finds it in place and adds nothing.
        fs::create_directories(Start.File("sub"));
        ModalScript script;
        script.Dialog([&](TCommonDialog& dialog) {
            dynamic_cast<TOpenDialog&>(dialog).FileName = typed;
            dialog.Accept();
        });
        Dialog->BtnSave->Click();
        EXPECT_FALSE(fs::exists(Start.File(".dis")));
        EXPECT_FALSE(fs::exists(Start.File("sub") / ".dis"));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Start.Path()), {}), files + 1); // sub
    // "board" again: board.dis exists, and replacing it is asked about.
    AppendModule(*Form, std::make_unique<TDisplayText>(*Form));
    // The text just added makes the model differ from the saved file. Without it, saving again
    // could write the same bytes, and a replaced file could not be told from an untouched one.
    const std::string saved = testsupport::ReadBytes(Start.File("board.dis"));
    // No comes first, while the file still has its old bytes; after Yes it has changed, so the
    // order of the answers cannot be turned round.
    for (const TModalResult answer : {mrNo, mrYes}) {
        Asked.clear();
        {
            ModalScript script;
            script.Dialog([&](TCommonDialog& dialog) {
                dynamic_cast<TOpenDialog&>(dialog).FileName = Wide("board");
                dialog.Accept();
            });
            script.Form(Reply(answer));
            Dialog->BtnSave->Click();
        }
        ASSERT_EQ(Asked.size(), 1u);
        EXPECT_NE(Asked[0].find(Wide("board.dis")), WideString::npos);
        // The bytes must equal the saved ones exactly when the answer was No, so one line checks
        // both rounds.
        EXPECT_EQ(testsupport::ReadBytes(Start.File("board.dis")) == saved, answer == mrNo);
    }
    Form->ClearModules();
    Dialog->LoadModel(Wide("board.dis"));
    // The third module is the text added without a letter, and the second character of its
    // description is the closing quote. Its presence shows that the file replaced after Yes is the
    // one loaded.
    EXPECT_EQ(Order(), "AB\"");
    EXPECT_EQ(Form->GetModelName(), u"BOARD");
}

// The model lists types 1, 7 and 2, and 7 makes no module. Outside the editing mode the load then
// ends with no modules and no message; in it the two good ones stay and "Bad model" is shown. The
// name and the size are taken over either way.
TEST_F(LayoutEditor, LoadingIsStrictOutsideTheEditingModeAndTolerantInIt) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        Make("AB", editing);
        WriteModel(Start.File("mixed.dis"),
                   {u"[Parameters]", u"WIDTH=640", u"HEIGHT=360", u"COLOR=clNavy",
                    u"MODULE_COUNT=3", u"MODULE_1=1", u"MODULE_2=7", u"MODULE_3=2", u"[Module1]",
                    u"CAPTION=M"});
        Asked.clear();
        {
            ModalScript script;
            // Only the editing mode is expected to open a box, so the other round has no answer
            // queued.
            if (editing) script.Form(Reply(mrOk));
            Dialog->LoadModel(Wide("mixed.dis"));
        }
        EXPECT_EQ(Form->GetModules().Count(), editing ? 2 : 0);
        EXPECT_EQ(Asked,
                  editing ? std::vector<WideString>{u"Bad model"} : std::vector<WideString>{});
        EXPECT_EQ(Form->GetModelName(), u"MIXED");
        EXPECT_EQ(Dialog->LabelModelName->Caption(), u"MIXED");
        EXPECT_EQ(Dialog->EditWidth->GetValue(), 640);
        // A missing file changes nothing.
        Dialog->LoadModel(Wide("none.dis"));
        // The missing file must not lend its name to the model either; MIXED stays.
        EXPECT_EQ(Form->GetModelName(), u"MIXED");
        Dialog.reset();
        Close();
    }
}

// The grid stops at 100 rows, the title and 99 modules, although the form holds all 120. Commands
// on the selection then reach no further than what is listed.
TEST_F(LayoutEditor, AModelOf120ModulesLists99) {
    Make("");
    for (int i = 0; i < 120; ++i)
        Fill("A");
    TKVStringGrid& grid = *Dialog->Grid;
    EXPECT_EQ(grid.RowCount(), 100);
    WideString text;
    TKVGridColType type = 0;
    // The handler is called directly, as the grid does when it needs a cell; it returns its
    // results through text and type. Column 1 holds the row number, 2 the type name and 3 the
    // description.
    grid.OnGetCell(&grid, 1, 99, text, type);
    EXPECT_EQ(text, u"99");
    EXPECT_EQ(type, 1);
    grid.OnGetCell(&grid, 2, 99, text, type);
    EXPECT_EQ(text, u"TEXT");
    grid.OnGetCell(&grid, 3, 99, text, type);
    EXPECT_EQ(text, u"\"A\"");
    EXPECT_EQ(type, 0);
    Select(1, 120);
    // The selection asked for ends at row 120 but is cut to the last grid row, 99.
    EXPECT_EQ(Selected(), std::make_pair(1, 99));
    Asked.clear();
    {
        ModalScript script;
        script.Form(Reply(mrYes));
        Dialog->BtnDelete->Click();
    }
    EXPECT_EQ(Asked, std::vector<WideString>{u"Delete ? -99"});
    // 120 modules less the 99 selected leave 21, so the unlisted ones survive.
    EXPECT_EQ(Form->GetModules().Count(), 21);
}

TEST_F(LayoutEditor, ModifyAndADoubleClickOpenTheCurrentModulesDialog) {
    Make("AB");
    // Type 2 makes a shape, so row 3 must open another dialog than the texts in rows 1 and 2.
    AppendModule(*Form, CreateDisplayModule(2, *Form));
    Dialog->Show();
    const struct {
        int Row;
        bool DoubleClick;        // on the row's description, else Modify
        const char16_t* Caption; // nullptr: no dialog opens
    } cases[] = {{2, false, u"Text parameters"},
                 {3, false, u"Shape parameters"},
                 {1, true, u"Text parameters"},
                 {3, true, u"Shape parameters"},
                 {4, false, nullptr},
                 {5, true, nullptr}};
    // Rows 4 and 5 lie past the three modules, and there neither the button nor the double click
    // may open anything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        Select(c.Row, c.Row);
        // The step notes the module while the dialog is open, since the dialog cannot be asked
        // once the click has returned. Only one of the two casts succeeds, depending on the
        // dialog.
        TDisplayModule* edited = nullptr;
        ModalScript script;
        if (c.Caption) {
            script.Form([&](TForm& form) {
                EXPECT_EQ(form.Caption(), c.Caption);
                if (auto* text = dynamic_cast<TDialogDisplayTextParameters*>(&form))
                    edited = text->Module;
                if (auto* shape = dynamic_cast<TDialogDisplayShapeParameters*>(&form))
                    edited = shape->Module;
                form.SetModalResult(mrOk);
            });
        }
        if (c.DoubleClick) {
            // The point lies 5 pixels inside the cell of column 2, so the double click lands on
            // the wanted row and not on a line between cells.
            const TRect cell = Dialog->Grid->CellRect(2, c.Row);
            ui::SimulateDoubleClick(*Dialog->Grid, cell.Left + 5, cell.Top + 5);
        } else {
            Dialog->BtnModify->Click();
        }
        if (c.Caption) {
            EXPECT_EQ(edited, Form->GetModules().Get(c.Row));
        }
        // A step left over would mean that the expected dialog did not open.
        EXPECT_EQ(script.Remaining(), 0u);
    }
}

// After the three rounds the list is A, B, a grid and a text. The font part relies on that order:
// module 3 is taken as the grid, and the ranges below are chosen around it.
TEST_F(LayoutEditor, NewAddsTheChosenTypeAndTheFontButtonsReachTheirModules) {
    Make("AB");
    // The box opens on TEXT, the first type; OK as it opens adds a text.
    const struct {
        int Index; // in the list of types, -1: left as shown
        TModalResult Result;
        int Count;
        const char16_t* Added;
    } cases[] = {{3, mrOk, 3, u"GRID"}, {-1, mrOk, 4, u"TEXT"}, {-1, mrCancel, 4, u"TEXT"}};
    for (const auto& c : cases) {
        ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogEdit&>(form);
            EXPECT_EQ(box.Label->Caption(), u"Type : ");
            EXPECT_EQ(box.CB->Items().size(), 4u);
            EXPECT_EQ(box.CB->ItemIndex(), 0);
            // With -1 the preselected first entry is left as it is, which checks the default the
            // box opens with.
            if (c.Index >= 0) box.CB->SetItemIndex(c.Index);
            form.SetModalResult(c.Result);
        });
        Dialog->BtnNew->Click();
        // ASSERT stops the test on a wrong count, because the next line asks for the module of
        // that number. After the cancelled round the count stays at 4 and the last module is still
        // the text.
        ASSERT_EQ(Form->GetModules().Count(), c.Count);
        EXPECT_EQ(Form->GetModules().Get(c.Count)->GetTypeName(), c.Added);
    }
    auto& grid = dynamic_cast<TDisplayGrid&>(*Form->GetModules().Get(3));
    const int gridSize = grid.CellFont->Size();
    const int textSize = Label(1).Font().Size();
    // This pair of buttons steps the grids' fonts and ignores the selection; the texts keep their
    // size.
    Dialog->BtnFontSizeUp->Click();
    EXPECT_EQ(grid.CellFont->Size(), gridSize + 1);
    EXPECT_EQ(Label(1).Font().Size(), textSize);
    Select(1, 1);
    // The other pair works on the selected rows of either kind, here A alone, so B and the grid
    // stay as they were.
    Dialog->BtnFontAdd1->Click();
    EXPECT_EQ(Label(1).Font().Size(), textSize + 1);
    EXPECT_EQ(Label(2).Font().Size(), textSize);
    EXPECT_EQ(grid.CellFont->Size(), gridSize + 1);
    Select(2, 3);
    Dialog->BtnFontSub1->Click();
    EXPECT_EQ(Label(2).Font().Size(), textSize - 1);
    // Rows 2..3 take in B and the grid. The grid had been raised by one and now returns to its
    // first size, which shows that the selected step reaches grids too.
    EXPECT_EQ(grid.CellFont->Size(), gridSize);
    Dialog->BtnFontSizeDown->Click();
    EXPECT_EQ(grid.CellFont->Size(), gridSize - 1);
    // A still has the one step it was given; stepping the grids down has not touched it.
    EXPECT_EQ(Label(1).Font().Size(), textSize + 1);
}

} // namespace
