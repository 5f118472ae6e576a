// The table import's preview of a table with a field of a million
// characters: the grid is handed and measures only the start of it, so a
// stray line of megabytes costs no seconds of text layout at every paint,
// while the import still gathers the whole field.
#include <gtest/gtest.h>

#include <string>

#include "controls/kv_label_info.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_import_info.h"
#include "platform/ui/input.h"
#include "support/choose_value.h"
#include "support/modal_script.h"
#include "unicode/controls/uc_clipboard.h"

namespace {

TEST(ImportPreview, AFieldOfAMillionCharactersIsShownAndMeasuredByItsStart) {
    const std::u16string huge(1'000'000, u'x');
    UcClipboard().SetAsWideText(u"12\t" + huge + u"\n7\ty\n");
    TKVDialogImportInfo dialog(nullptr, nullptr);
    dialog.AddColumn(1, u"Dossard");
    dialog.AddColumn(3, u"Nom");
    dialog.BuildInterface();
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ui::SimulateClick(*dialog.BtnPaste, 5, 5);
        ASSERT_EQ(dialog.GetCellText(1, 2), huge) << "the field itself is whole";
        const int width = dialog.Grid->ColWidths(1);
        EXPECT_GT(width, 110) << "wider than the default for a long text";
        EXPECT_LT(width, 4000) << "but not the width of a million characters";
        WideString shown;
        TKVGridColType type{};
        dialog.Grid->OnGetCell(dialog.Grid, 2, 1, shown, type);
        EXPECT_LT(shown.size(), 1000u);
        EXPECT_EQ(shown, huge.substr(0, shown.size()));
        // Column 2 to the name, then Importer: the whole field is gathered.
        const TRect title = dialog.Grid->CellRect(1, 0);
        ui::SimulateClick(*dialog.Grid, title.Left + 5, title.Top + 5);
        testsupport::ChooseValue(*dialog.ComboBoxField, 3);
        ui::SimulateClick(*dialog.BtnImport, 10, 10);
        EXPECT_EQ(dialog.LabelInfos->Caption(), u"Importation : 2/2");
        ui::SimulateClick(*dialog.BtnClose, 10, 10);
    });
    dialog.ShowModal();
    TKVWideStringList names;
    dialog.GetColumnValues(3, names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.Get(1), huge);
    EXPECT_EQ(names.Get(2), u"y");
}

} // namespace
