/*
 * Checks a list of pictures of different sizes, each drawn at its own measures. The fixture adds
 * two pictures, and a drawing is read back as the last line on a recording canvas. The tests then
 * follow the sizes through inserts, moves and deletes, and change a source picture after it was
 * added.
 */
#include "controls/kv_image_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/kv_bitmap.h"
#include "platform/graphics/recording_canvas.h"
#include "png/png_object.h"

namespace {

// The caller owns the picture, and the tests often pass it as a temporary gone at the end of the
// statement, so the list has to copy it.
std::unique_ptr<TKVBitmap> Filled(int width, int height, TColor color) {
    auto picture = std::make_unique<TKVBitmap>();
    picture->Canvas().Brush().SetColor(color);
    picture->SetSize(width, height);
    picture->Canvas().FillRect(TRect{0, 0, width, height});
    return picture;
}

class KVImageListTest : public ::testing::Test {
protected:
    KVImageListTest() {
        List.AddPicture(*Filled(96, 32, clRed));
        List.AddPicture(*Filled(128, 30, clBlue));
    }
    AnsiString Drawn(int index, bool enabled = true) {
        TRecordingCanvas canvas;
        List.Draw(&canvas, 10, 20, index, enabled);
        return canvas.Lines().empty() ? AnsiString() : canvas.Lines().back();
    }

    TKVImageList List;
};

TEST_F(KVImageListTest, ItemsKeepTheirOwnSizesAndDrawAtThem) {
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(List.GetItemWidth(0), 96);
    EXPECT_EQ(List.GetItemHeight(1), 30);
    EXPECT_EQ(List.GetItemWidth(2), 0);
    EXPECT_EQ(List.GetPng(-1), nullptr);
    // The corner is fixed at (10,20), so picture 0 ends at 10 + 96 = 106 and 20 + 32 = 52.
    EXPECT_EQ(Drawn(0), "Draw TPNGObject (10,20,106,52)");
    EXPECT_EQ(Drawn(1), "Draw TPNGObject (10,20,138,50)");
    // Disabled, as the PNG list draws it: a faded copy in the list's size.
    EXPECT_EQ(Drawn(1, false), "Draw TPNGObject (10,20,26,36)");
    TKVBitmap empty;
    EXPECT_EQ(List.AddPicture(empty), -1);
}

TEST_F(KVImageListTest, PicturesFollowTheBaseListsChanges) {
    List.Insert(0, Filled(16, 16, clGreen).get(), nullptr);
    EXPECT_EQ(List.GetItemWidth(0), 16);
    EXPECT_EQ(List.GetItemWidth(1), 96);
    // The widths are 16, 96, 128 here; the last goes to the front and gives 128, 16, 96.
    List.Move(2, 0);
    EXPECT_EQ(List.GetItemWidth(0), 128);
    EXPECT_EQ(List.GetItemWidth(1), 16);
    List.Delete(0);
    EXPECT_EQ(List.GetItemWidth(0), 16);
    EXPECT_EQ(List.GetItemWidth(1), 96);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.GetPng(0), nullptr);
}

TEST_F(KVImageListTest, PicturesAreCopies) {
    const auto picture = Filled(3, 2, clYellow);
    const int index = List.AddPicture(*picture);
    picture->Canvas().SetPixels(0, 0, clBlack);
    const TPNGObject* kept = List.GetPng(index);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetPixels(0, 0), clYellow);
    EXPECT_EQ(TKVBitmap().ClassName(), u"TKVBitmap");
}

} // namespace
