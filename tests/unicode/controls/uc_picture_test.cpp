#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_picture.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A 3 x 2 bitmap with a red pixel top left.
void Paint(TUcPicture& picture) {
    TBitmap* bitmap = picture.Bitmap();
    bitmap->SetSize(3, 2);
    bitmap->Canvas().SetPixels(0, 0, clRed);
}

size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(UcPicture, SavesAndLoadsUnderWideNames) {
    TempDir dir;
    const WideString name = dir.Wide("Été – 日本.bmp");
    TUcPicture picture;
    Paint(picture);
    picture.SaveToFile(name);
    TUcPicture loaded;
    loaded.LoadFromFile(name);
    ASSERT_NE(dynamic_cast<TBitmap*>(loaded.Graphic()), nullptr);
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.Bitmap()->Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(loaded.Bitmap()->Canvas().Pixels(1, 0), clWhite);

    TUcPicture empty;
    empty.SaveToFile(dir.Wide("empty.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.bmp")) << "nothing to save";
    EXPECT_THROW(loaded.LoadFromFile(dir.Wide("logo.xyz")), EInvalidGraphic);
    EXPECT_THROW(loaded.LoadFromFile(dir.Wide("missing.bmp")), EFOpenError);
    EXPECT_EQ(loaded.Width(), 3) << "a failed load leaves the picture";
}

// Whatever stops a save, the rename itself included, what stood at the
// destination stays whole and no temporary is left beside it.
TEST(UcPicture, AFailedSaveLeavesTheOldFileWhole) {
    enum TOld { None, File, Folder };
    const struct {
        const char* Name;
        TOld Old;
        bool FailBeforeRename;
        const char* Target;
    } cases[] = {
        {"rename refused: a folder that is not empty stands there", Folder, false, "logo.bmp"},
        {"failure just before the rename", File, true, "logo.bmp"},
        {"missing folder", None, false, "no folder/logo.bmp"},
    };
    TUcPicture picture;
    Paint(picture);
    for (const auto& c : cases) {
        TempDir dir;
        const std::filesystem::path old =
            c.Old == Folder ? dir.Path() / "logo.bmp" / "inside" : dir.Path() / "logo.bmp";
        if (c.Old == Folder) std::filesystem::create_directory(dir.Path() / "logo.bmp");
        if (c.Old != None) WriteBytes(old, "old");
        rtl::TScopedBeforeRenameHook failing(
            c.FailBeforeRename
                ? rtl::TBeforeRenameHook([](const AnsiString&) { throw EWriteError(u"disk full"); })
                : rtl::TBeforeRenameHook());
        EXPECT_THROW(picture.SaveToFile(dir.Wide(c.Target)), Exception) << c.Name;
        if (c.Old != None) {
            EXPECT_EQ(ReadBytes(old), "old") << c.Name;
        }
        EXPECT_EQ(EntriesIn(dir.Path()), c.Old == None ? 0u : 1u) << c.Name;
    }
}

} // namespace
