// The text module's dialog: each handler's effect on the label and the
// module, the chosen font that becomes the nominal size, and the label shown
// opaque at its nominal size while the dialog is open.
#include "display/editors/text_parameters_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit.h"
#include "controls/kv_pickers.h"
#include "dialog_driver.h"
#include "display/modules/display_text.h"
#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "module_keys.h"
#include "platform/ui/controls/dialogs.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_controls.h"

namespace {

using TextDialog = TDialogDisplayTextParameters;

TEST(TextParametersDialog, EachHandlerChangesTheModuleAtOnce) {
    struct Case {
        const char* Name;
        std::function<void(TextDialog&)> Act;
        std::function<void(TDisplayText&)> Check;
    };
    const Case cases[] = {
        {"align right", [](TextDialog& d) { testsupport::ChooseValue(*d.CBAlign, 2); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetLabel().Alignment(), TAlignment::taRightJustify); }},
        {"align centre", [](TextDialog& d) { testsupport::ChooseValue(*d.CBAlign, 1); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetLabel().Alignment(), TAlignment::taCenter); }},
        {"background", [](TextDialog& d) { d.EditBkColor->SetEditColor(clMaroon); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetLabel().Color(), clMaroon); }},
        {"font colour", [](TextDialog& d) { d.EditFontColor->SetEditColor(clLime); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetLabel().Font().Color(), clLime); }},
        {"data source",
         [](TextDialog& d) { testsupport::ChooseValue(*d.CBData, TEXT_SOURCE_USER_TEXT); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetDisplayType(), TEXT_SOURCE_USER_TEXT); }},
        {"fixed text", [](TextDialog& d) { d.EditText->SetText(u"Géant dames"); },
         [](TDisplayText& m) { EXPECT_EQ(m.GetLabel().Caption(), u"Géant dames"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::TestBoard board;
        TDisplayText module(board);
        // The module stays bound to source 5 in the fixed text case too. The typed caption can be
        // checked because no Refresh comes between Act and Check to write over it.
        module.SetDisplayType(5);
        TextDialog dialog(nullptr, &module);
        c.Act(dialog);
        c.Check(module);
    }
}

TEST(TextParametersDialog, ChosenFontSetsTheNominalSizeThatSaveWrites) {
    testsupport::TestBoard board;
    TDisplayText module(board);
    // Starts from a size other than 28, so the later check shows that the chosen font replaced it.
    module.SetNominalFontSize(12);
    TextDialog dialog(nullptr, &module);
    // The font dialog behind the font editor's button answers a red Arial of 28.
    testsupport::ModalScript script;
    // Set up before the click, because the click does not return until the font dialog has been
    // answered.
    script.Dialog([](TCommonDialog& common) {
        auto& fonts = dynamic_cast<TFontDialog&>(common);
        fonts.Font().SetName(u"Arial");
        fonts.Font().SetSize(28);
        fonts.Font().SetColor(clRed);
        fonts.Accept();
    });
    dialog.Show();
    TButton& choose = dialog.EditFont->Button();
    ui::SimulateClick(choose, choose.Width() / 2, choose.Height() / 2);
    // Confirms that the click did open the font dialog. If it had missed the button, the checks
    // below would fail for a misleading reason.
    ASSERT_EQ(script.Remaining(), 0U);
    EXPECT_EQ(module.GetNominalFontSize(), 28);
    EXPECT_EQ(module.GetLabel().Font().Size(), 28);
    EXPECT_EQ(module.GetLabel().Font().Color(), clRed);
    // The dialog has a separate colour editor, which must follow the colour chosen along with the
    // font, or the two would disagree.
    EXPECT_EQ(dialog.EditFontColor->EditColor(), clRed);
    // A shrunk text is still saved at the chosen size.
    module.GetLabel().Font().SetSize(10);
    // A second module with the chosen font at 28 gives the expected text, so the test does not
    // depend on how a font is written. The first label now stands at 10, so equal keys mean that
    // saving uses the nominal size.
    TDisplayText reference(board);
    reference.GetLabel().Font().Assign(&dialog.EditFont->GetEditFont());
    reference.SetNominalFontSize(28);
    EXPECT_EQ(testsupport::SavedKeys(module).at(u"FONT"),
              testsupport::SavedKeys(reference).at(u"FONT"));
}

TEST(TextParametersDialog, BackgroundColourIsAlsoTheFontSamplesBackground) {
    testsupport::TestBoard board;
    TDisplayText module(board);
    // Set before the dialog exists, so the first check covers the filling and the second one,
    // after the editor changes, covers the handler.
    module.GetLabel().SetColor(clGreen);
    TextDialog dialog(nullptr, &module);
    EXPECT_EQ(dialog.EditFont->ColorBk(), clGreen);
    dialog.EditBkColor->SetEditColor(clPurple);
    EXPECT_EQ(dialog.EditFont->ColorBk(), clPurple);
}

TEST(TextParametersDialog, EditShowsTheLabelOpaqueAtItsNominalSize) {
    testsupport::TestBoard board;
    TDisplayText module(board);
    module.SetNominalFontSize(24);
    module.GetLabel().Font().SetSize(11); // shrunk to fit a value
    testsupport::ModalScript script;
    bool opaque = false;
    int size = 0;
    // Both values are noted while the dialog is open, because the label's opaque look lasts no
    // longer than that.
    script.Form([&](TForm& form) {
        opaque = !module.GetLabel().Transparent();
        size = module.GetLabel().Font().Size();
        testsupport::ClickOk(form);
    });
    // Edit goes through the module, which prepares the label before the dialog opens and makes it
    // transparent again afterwards. Building the dialog directly would skip this.
    module.Edit();
    EXPECT_TRUE(opaque);
    EXPECT_EQ(size, 24);
    EXPECT_TRUE(module.GetLabel().Transparent());
}

TEST(TextParametersDialog, FixedTextChosenAfterASourceKeepsTheLastValueShown) {
    WideString clock = u"13:22:05";
    testsupport::TestBoard board;
    // The reader captures the variable by reference, so the test moves the time forward just by
    // assigning to it. The variable is declared before the board and so outlives the reader.
    board.SetTextSourceReader([&](int) { return clock; });
    TDisplayText module(board);
    module.GetLabel().SetWidth(400);
    module.SetDisplayType(1);
    module.Refresh();
    ASSERT_EQ(module.GetLabel().Caption(), u"13:22:05");
    TextDialog dialog(nullptr, &module);
    // From here on Refresh must leave the caption alone. The reader would now give 13:22:06, yet
    // the label keeps 13:22:05.
    testsupport::ChooseValue(*dialog.CBData, TEXT_SOURCE_FIXED);
    clock = u"13:22:06";
    module.Refresh();
    EXPECT_EQ(module.GetLabel().Caption(), u"13:22:05");
    dialog.EditText->SetText(u"Arrivée");
    // Refreshing after the typing is the point of this step: with a source still bound, the clock
    // would replace "Arrivée".
    module.Refresh();
    EXPECT_EQ(module.GetLabel().Caption(), u"Arrivée");
}

TEST(TextParametersDialog, DataChoicesStartWithFixedAndUserText) {
    testsupport::TestBoard board;
    TDisplayText module(board);
    TextDialog dialog(nullptr, &module);
    std::map<int, WideString> sources;
    ListTextDataSourceNames(sources);
    // The two special choices come first whatever their numeric values. The sources follow in
    // ascending order of code, the order of the map.
    std::vector<int32_t> expected = {TEXT_SOURCE_FIXED, TEXT_SOURCE_USER_TEXT};
    for (const auto& entry : sources)
        expected.push_back(entry.first);
    EXPECT_EQ(dialog.CBData->Values(), expected);
    EXPECT_EQ(dialog.CBData->Items().at(0), u"Fixed text");
    EXPECT_EQ(dialog.CBData->Items().at(1), u"User text");
    // Index 2 is the first real source, right after the two special entries. This relies on the
    // list of sources not being empty.
    EXPECT_EQ(dialog.CBData->Items().at(2), sources.begin()->second);
}

} // namespace
