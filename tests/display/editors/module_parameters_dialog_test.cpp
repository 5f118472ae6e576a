// What the four module dialogs share: filled from the module without firing
// a handler, the position group that moves and sizes the module's control at
// every change, and the module's Edit that opens its dialog modally.
#include "display/editors/module_parameters_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/kv_edit_num.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialog_driver.h"
#include "display/editors/bitmap_parameters_dialog.h"
#include "display/editors/grid_parameters_dialog.h"
#include "display/editors/shape_parameters_dialog.h"
#include "display/editors/text_parameters_dialog.h"
#include "display/modules/display_bitmap.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "event/language_file.h"
#include "foundation/text_utils.h"
#include "module_keys.h"
#include "platform/ui/controls/graphic_controls.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_controls.h"

namespace {

using testsupport::SavedKeys;

// A module of each kind whose values a handler fired while filling would
// change: a shrunk text (nominal 20, shown at 9), a shape stored with an
// outline of 0 (the editor's minimum is 1), a grid whose title row is higher
// than its data rows.
struct Kind {
    // Goes to SCOPED_TRACE, so a failure inside the loops over Kinds() names the kind of module it
    // came from.
    const char* Name;
    // Handed to CreateDisplayModule. It has to yield the class that the three functions below cast
    // to: a dynamic_cast to a reference throws std::bad_cast on a mismatch.
    int Code;
    // Must run before the dialog is built, since the dialog reads the module in its constructor.
    // The position test does without it.
    std::function<void(TDisplayModule&)> Prepare;
    std::function<std::unique_ptr<TDialogModuleParameters>(TDisplayModule&)> MakeDialog;
    // Returns a reference to the control that the position editors act on. The module must outlive
    // the use of that reference.
    std::function<TControl&(TDisplayModule&)> Control;
};

// Builds a new table at each call. The lambdas capture nothing and receive their module as an
// argument, so one entry works on whichever board the test has created.
std::vector<Kind> Kinds() {
    return {
        {"text", 1,
         [](TDisplayModule& m) {
             auto& text = dynamic_cast<TDisplayText&>(m);
             text.SetNominalFontSize(20);
             text.GetLabel().Font().SetSize(9);
             text.GetLabel().SetCaption(u"Slalom");
             text.GetLabel().SetAlignment(TAlignment::taCenter);
             text.GetLabel().SetColor(clNavy);
             text.SetDisplayType(TEXT_SOURCE_USER_TEXT);
         },
         [](TDisplayModule& m) {
             return std::make_unique<TDialogDisplayTextParameters>(nullptr,
                                                                   &dynamic_cast<TDisplayText&>(m));
         },
         [](TDisplayModule& m) -> TControl& { return dynamic_cast<TDisplayText&>(m).GetLabel(); }},
        {"shape", 2,
         [](TDisplayModule& m) {
             auto& shape = dynamic_cast<TDisplayShape&>(m);
             shape.SetPenWidth(0);
             shape.SetVisibleSource(95);
             shape.GetShapeControl().SetShape(TShapeType::stEllipse);
             shape.GetShapeControl().Brush().SetColor(clYellow);
         },
         [](TDisplayModule& m) {
             return std::make_unique<TDialogDisplayShapeParameters>(
                 nullptr, &dynamic_cast<TDisplayShape&>(m));
         },
         [](TDisplayModule& m) -> TControl& {
             return dynamic_cast<TDisplayShape&>(m).GetShapeControl();
         }},
        {"image", 3,
         [](TDisplayModule& m) {
             auto& bitmap = dynamic_cast<TDisplayBitmap&>(m);
             bitmap.SetDisplayType(TDisplayBitmap::kUserLogos);
             bitmap.SetPictureFile(u"missing.bmp");
             bitmap.SetStretch(true);
             bitmap.SetAlignment(1, 2);
         },
         [](TDisplayModule& m) {
             return std::make_unique<TDialogDisplayBitmapParameters>(
                 nullptr, &dynamic_cast<TDisplayBitmap&>(m));
         },
         [](TDisplayModule& m) -> TControl& {
             return dynamic_cast<TDisplayBitmap&>(m).GetPaintBox();
         }},
        {"grid", 11,
         [](TDisplayModule& m) {
             auto& grid = dynamic_cast<TDisplayGrid&>(m);
             grid.GridType = 2;
             grid.SetRowCount(11);
             grid.GetGrid().SetDefaultRowHeight(20);
             // Comes after the default height, so that row 0 ends at 35 while the default stays
             // 20.
             grid.GetGrid().SetRowHeights(0, 35);
             grid.Color2 = clAqua;
             grid.SpecRank = true;
             grid.SpecNumColor2 = clRed;
         },
         [](TDisplayModule& m) {
             return std::make_unique<TDialogDisplayGridParameters>(nullptr,
                                                                   &dynamic_cast<TDisplayGrid&>(m));
         },
         [](TDisplayModule& m) -> TControl& { return dynamic_cast<TDisplayGrid&>(m).GetGrid(); }},
    };
}

TEST(ModuleParametersDialog, FillingFiresNothing) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testsupport::TestBoard board;
        auto module = CreateDisplayModule(kind.Code, board);
        // The bounds are set ahead of both the snapshot and the dialog, so they belong to the
        // state that must survive. The left of -5 also checks that an editor takes a negative
        // position without clamping it to 0.
        kind.Control(*module).SetBounds(-5, 7, 200, 60);
        kind.Prepare(*module);
        // Taken after Prepare and just before the dialog exists, so a difference in the comparison
        // below can only come from building the dialog.
        const auto before = SavedKeys(*module);
        auto dialog = kind.MakeDialog(*module);
        EXPECT_EQ(SavedKeys(*module), before);
        // Unchanged keys alone would also pass with a dialog that read nothing. These four checks
        // prove that the editors were filled from the control.
        EXPECT_EQ(dialog->EditX->GetValue(), -5);
        EXPECT_EQ(dialog->EditY->GetValue(), 7);
        EXPECT_EQ(dialog->EditWidth->GetValue(), 200);
        EXPECT_EQ(dialog->EditHeight->GetValue(), 60);
    }
}

// The dialog is never shown or confirmed here: setting an editor's value from code is enough to
// move the control, with no OK needed.
TEST(ModuleParametersDialog, PositionEditorsMoveAndSizeTheControlAtEveryChange) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        testsupport::TestBoard board;
        auto module = CreateDisplayModule(kind.Code, board);
        TControl& control = kind.Control(*module);
        control.SetBounds(10, 20, 100, 50);
        auto dialog = kind.MakeDialog(*module);
        dialog->EditX->SetValue(-30);
        dialog->EditY->SetValue(40);
        dialog->EditWidth->SetValue(300);
        dialog->EditHeight->SetValue(90);
        // Bounds takes left, top, width and height, so the expected rectangle runs from (-30, 40)
        // to (270, 130).
        EXPECT_EQ(control.BoundsRect(), Bounds(-30, 40, 300, 90));
        // Typed digit by digit, the control follows each keystroke.
        dialog->EditX->SetText(u"");
        // The box has just been emptied, so the digits build up 1, 12, 125 instead of being added
        // to the -30 set above.
        std::vector<int> lefts;
        for (const char16_t digit : std::u16string(u"125")) {
            // One character is sent per call so that the position can be read between two
            // keystrokes. Sending "125" whole would show just the final position.
            ui::SimulateText(*dialog->EditX, std::u16string(1, digit));
            lefts.push_back(control.Left());
        }
        // A handler that waited for the box to lose focus would not give these three different
        // positions.
        EXPECT_EQ(lefts, (std::vector<int>{1, 12, 125}));
    }
}

TEST(ModuleParametersDialog, EditOpensTheKindsDialogModallyWithItsCaption) {
    struct Case {
        int Code;
        const char16_t* Caption;
        // Used twice: as the section of the translation file and as the class name expected of the
        // form that opens.
        const char16_t* Dialog;
    };
    for (const Case& c : {Case{1, u"Text parameters", u"TDialogDisplayTextParameters"},
                          Case{2, u"Shape parameters", u"TDialogDisplayShapeParameters"},
                          Case{3, u"Paramètre image", u"TDialogDisplayBitmapParameters"},
                          Case{11, u"Grid parameters", u"TDialogDisplayGridParameters"}}) {
        SCOPED_TRACE(c.Code);
        testsupport::TestBoard board;
        auto module = CreateDisplayModule(c.Code, board);
        // Its captions come from the translation store, in the dialog's section.
        testsupport::LanguageFile english(
            {{WideToUtf8(c.Dialog), "GBPosition", "Place"}, {"Other", "GBPosition", "Wrong"}});
        // The answer has to be scripted before Edit is called, because Edit does not return until
        // the dialog closes.
        testsupport::ModalScript script;
        WideString caption;
        WideString dialog;
        script.Form([&](TForm& form) {
            caption = form.Caption();
            dialog = form.ClassName();
            // The same key also stands in the section "Other" with the text "Wrong", so "Place"
            // proves that the lookup went by the dialog's own class name.
            EXPECT_EQ(dynamic_cast<TDialogModuleParameters&>(form).GBPosition->Caption(), u"Place");
            // Esc closes a module dialog.
            ui::SimulateKey(form, VK_ESCAPE);
        });
        module->Edit();
        EXPECT_EQ(caption, c.Caption);
        EXPECT_EQ(dialog, c.Dialog);
        // Nothing left in the script means that the expected form did open and was handled.
        EXPECT_EQ(script.Remaining(), 0U);
    }
}

// A kind in the table of kinds whose dialog is missing from the editors the
// window puts in its table would open nothing when the operator modifies it.
TEST(ModuleParametersDialog, EveryKindHasAnEditor) {
    // Walks the table of kinds itself, so a kind added there is tested without a change here.
    for (const TDisplayModuleKind& kind : DisplayModuleKinds()) {
        SCOPED_TRACE(kind.Code);
        testsupport::TestBoard board; // its editors are the main window's
        auto module = kind.Make(board);
        testsupport::ModalScript script;
        int shown = 0;
        script.Form([&](TForm& form) {
            ++shown;
            ui::SimulateKey(form, VK_ESCAPE);
        });
        // Goes straight to the board's table of editors instead of through the module's Edit. The
        // result tells that an editor was found for the kind, and the counter that it really
        // opened its dialog.
        EXPECT_TRUE(board.GetModuleEditors().Edit(*module));
        EXPECT_EQ(shown, 1);
    }
}

} // namespace
