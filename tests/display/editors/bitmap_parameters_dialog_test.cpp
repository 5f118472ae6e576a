// The image module's dialog: each handler's effect on the module, the
// start directory's bitmaps offered, and a picture name of no file that
// changes PICTURE but keeps the picture shown.
#include "display/editors/bitmap_parameters_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "controls/kv_bitmap.h"
#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "dialog_driver.h"
#include "display/modules/display_bitmap.h"
#include "display/test_board.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "module_keys.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_types.h"
#include "support/temp_dir.h"

namespace {

using BitmapDialog = TDialogDisplayBitmapParameters;

// Gives each test an empty folder as the start directory, where the dialog looks for bitmaps and
// the module for its picture.
class BitmapParametersDialogTest : public ::testing::Test {
protected:
    // A picture file of that size in the start directory.
    void WritePicture(const std::string& name, int width, int height) {
        TBitmap picture;
        picture.SetSize(width, height);
        picture.SaveToFile(Dir.Wide(name));
    }

    // Dir must come before UseStart, whose initializer reads its path; in the reverse order of
    // destruction the start directory is given up before the folder goes.
    testsupport::TempDir Dir;
    TScopedStartDirectory UseStart{Dir.Path().u16string() + u"/"};
};

TEST_F(BitmapParametersDialogTest, EachHandlerChangesTheModuleAtOnce) {
    struct Case {
        // Act works one control of the dialog as a user would, and Check then reads the module,
        // with no button pressed in between to confirm.
        const char* Name;
        std::function<void(BitmapDialog&)> Act;
        std::function<void(TDisplayBitmap&)> Check;
    };
    const Case cases[] = {
        {"user logos",
         [](BitmapDialog& d) { testsupport::ChooseValue(*d.CBType, TDisplayBitmap::kUserLogos); },
         [](TDisplayBitmap& m) { EXPECT_EQ(m.GetDisplayType(), TDisplayBitmap::kUserLogos); }},
        {"both logos",
         [](BitmapDialog& d) { testsupport::ChooseValue(*d.CBType, TDisplayBitmap::kBothLogos); },
         [](TDisplayBitmap& m) { EXPECT_EQ(m.GetDisplayType(), TDisplayBitmap::kBothLogos); }},
        {"stretch", [](BitmapDialog& d) { d.CBStretch->SetChecked(true); },
         [](TDisplayBitmap& m) { EXPECT_TRUE(m.GetStretch()); }},
        {"right", [](BitmapDialog& d) { testsupport::ChooseValue(*d.CBAlignHorz, 2); },
         [](TDisplayBitmap& m) {
             // Both axes are checked because one control must change its own axis and leave the
             // other at the 1 set beforehand.
             EXPECT_EQ(m.GetAlignHorz(), 2);
             EXPECT_EQ(m.GetAlignVert(), 1);
         }},
        {"bottom", [](BitmapDialog& d) { testsupport::ChooseValue(*d.CBAlignVert, 2); },
         [](TDisplayBitmap& m) {
             EXPECT_EQ(m.GetAlignHorz(), 1);
             EXPECT_EQ(m.GetAlignVert(), 2);
         }},
        {"picture file", [](BitmapDialog& d) { ui::SimulateText(*d.CBFile, u"b.bmp"); },
         [](TDisplayBitmap& m) {
             EXPECT_EQ(m.GetPictureFile(), u"b.bmp");
             EXPECT_EQ(m.GetPicture().Width(), 30);
         }},
    };
    WritePicture("b.bmp", 30, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Board, module and dialog are new for each case, so no setting carries over to the next.
        testsupport::TestBoard board;
        TDisplayBitmap module(board);
        // Set before the dialog is built, so that it starts from 1 on both axes and a choice of 2
        // is a real change.
        module.SetAlignment(1, 1);
        BitmapDialog dialog(nullptr, &module);
        c.Act(dialog);
        c.Check(module);
    }
}

TEST_F(BitmapParametersDialogTest, MissingPictureNameKeepsThePictureShown) {
    WritePicture("logo.bmp", 40, 20);
    testsupport::TestBoard board;
    TDisplayBitmap module(board);
    module.SetPictureFile(u"logo.bmp");
    ASSERT_EQ(module.GetPicture().Width(), 40);
    BitmapDialog dialog(nullptr, &module);
    // Typed one character after the other: "logo.bm" names no file.
    dialog.CBFile->SetText(u"");
    ui::SimulateText(*dialog.CBFile, u"logo.bm");
    EXPECT_EQ(dialog.CBFile->Text(), u"logo.bmp"); // completed with the file offered
    // The completed name does exist, so the added "p" has to be deleted before the box holds a
    // name of no file.
    ui::SimulateKey(*dialog.CBFile, VK_DELETE);    // and the completion dropped
    EXPECT_EQ(module.GetPictureFile(), u"logo.bm");
    EXPECT_EQ(module.GetPicture().Width(), 40);
    // The name is saved as typed, although the picture still shown is that of logo.bmp.
    EXPECT_EQ(testsupport::SavedKeys(module).at(u"PICTURE"), u"logo.bm");
    // Written after the dialog was built: a typed name is looked up in the folder, whatever the
    // list held at the start, and an extension in capitals is accepted.
    WritePicture("wide.BMP", 60, 20);
    dialog.CBFile->SetText(u"");
    ui::SimulateText(*dialog.CBFile, u"wide.BMP");
    EXPECT_EQ(module.GetPicture().Width(), 60);
}

TEST_F(BitmapParametersDialogTest, EmptyFolderOrDamagedNamesKeepThePictureShown) {
    WritePicture("logo.bmp", 40, 20);
    // Starts like a bitmap but cannot be read as one. The list goes by name and still offers it;
    // choosing it must leave the old picture in place.
    testsupport::WriteBytes(Dir.Path() / "bad.bmp", "BM\x10 not a picture");
    // A folder with a bitmap's name is not offered, and typing its name loads nothing.
    std::filesystem::create_directory(Dir.Path() / "sub.bmp");
    testsupport::TestBoard board;
    TDisplayBitmap module(board);
    module.SetPictureFile(u"logo.bmp");
    BitmapDialog dialog(nullptr, &module);
    EXPECT_EQ(dialog.CBFile->Items(), (std::vector<WideString>{u"bad.bmp", u"logo.bmp"}));
    for (const char16_t* name : {u"", u"sub.bmp", u"bad.bmp", u"logo.bmp/", u"../logo.bmp"}) {
        SCOPED_TRACE(WideToUtf8(name));
        dialog.CBFile->SetText(u"x");
        // Erasing the "x" by key empties the box through a user's edit, so the handler runs for
        // the empty name too, for which no text is typed.
        ui::SimulateKey(*dialog.CBFile, VK_BACK);
        if (name[0]) ui::SimulateText(*dialog.CBFile, name);
        EXPECT_EQ(module.GetPictureFile(), name);
        // 40 is the width of logo.bmp, loaded before the dialog was built; every name is stored,
        // but none replaces that picture by an empty one.
        EXPECT_EQ(module.GetPicture().Width(), 40);
    }
}

TEST_F(BitmapParametersDialogTest, OffersTheStartDirectorysBitmapsInOrder) {
    WritePicture("z.bmp", 2, 2);
    WritePicture("A.BMP", 2, 2);
    // The only picture 7 pixels wide, so the width read at the end tells which file was loaded.
    // The files are written out of order to show that the list sorts them.
    WritePicture("m.Bmp", 7, 2);
    WritePicture("photo.png", 2, 2);
    testsupport::WriteBytes(Dir.Path() / "notes.txt", "x");
    testsupport::TestBoard board;
    TDisplayBitmap module(board);
    BitmapDialog dialog(nullptr, &module);
    EXPECT_EQ(dialog.CBFile->Items(), (std::vector<WideString>{u"A.BMP", u"m.Bmp", u"z.bmp"}));
    // A name chosen from the list is taken like a typed one.
    dialog.CBFile->SetItemIndex(0);
    // From the first entry, A.BMP, the Down key goes to the second, m.Bmp, and the module must
    // follow at once.
    ui::SimulateKey(*dialog.CBFile, VK_DOWN);
    EXPECT_EQ(module.GetPictureFile(), u"m.Bmp");
    EXPECT_EQ(module.GetPicture().Width(), 7);
    EXPECT_EQ(dialog.CBType->Values(), (std::vector<int32_t>{0, 1000, 1001, 1002}));
}

} // namespace
