/*
 * Checks a list of equally sized images: how indexes shift as images are added, moved and deleted,
 * how masked images are drawn, and how icons and other lists are taken in. Plain makes images
 * whose blue byte serves as a number, and Order reads those numbers back from the list, so a whole
 * order is compared at once. Drawing is checked on real pixels, on a recording canvas and through
 * an overridden DoDraw.
 */
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/recording_canvas.h"

namespace {

// A bitmap of the list's size in one colour.
std::unique_ptr<TBitmap> Plain(uint32_t pixel, int32_t width = 16) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(width, 16);
    b->Surface().FillRect(b->Surface().BoundsRect(), pixel);
    return b;
}

// The images of the list by their first pixel's blue byte.
std::vector<int> Order(const TImageList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i) {
        TBitmap b;
        list.GetBitmap(i, &b);
        // The tests fill images with 0xFF000001, 0xFF000002 and so on, so the lowest byte tells
        // which image it is.
        out.push_back(static_cast<int>(b.Surface().Pixel(0, 0) & 0xFF));
    }
    return out;
}

TEST(ImageList, KeepsItsOrderThroughAddInsertMoveAndDelete) {
    TImageList list;
    int changes = 0;
    // Eight calls are counted by the check below: three adds, an insert, two moves, a delete and a
    // replace.
    list.OnChange = [&](TObject*) { ++changes; };
    // The bitmap is a temporary that dies with this statement, so the list has to keep its own
    // pixels.
    EXPECT_EQ(list.Add(Plain(0xFF000001).get(), nullptr), 0);
    EXPECT_EQ(list.Add(Plain(0xFF000002).get(), nullptr), 1);
    EXPECT_EQ(list.AddMasked(Plain(0xFF000003).get(), clRed), 2);
    list.Insert(1, Plain(0xFF000004).get(), nullptr);
    EXPECT_EQ(Order(list), (std::vector<int>{1, 4, 2, 3}));
    // The target index counts with the moved image already taken out: 1 4 2 3 without the 1 is 4 2
    // 3, and place 2 in that gives 4 2 1 3.
    list.Move(0, 2);
    EXPECT_EQ(Order(list), (std::vector<int>{4, 2, 1, 3}));
    list.Move(3, 0);
    EXPECT_EQ(Order(list), (std::vector<int>{3, 4, 2, 1}));
    list.Delete(1);
    EXPECT_EQ(Order(list), (std::vector<int>{3, 2, 1}));
    list.Replace(2, Plain(0xFF000005).get(), nullptr);
    EXPECT_EQ(Order(list), (std::vector<int>{3, 2, 5}));
    EXPECT_EQ(changes, 8) << "one for each change";
    // The list holds three images, so 4 lies beyond even its end, and 3 is no image to delete or
    // to move to.
    EXPECT_THROW(list.Insert(4, Plain(0).get(), nullptr), EInvalidOperation);
    EXPECT_THROW(list.Delete(3), EInvalidOperation);
    EXPECT_THROW(list.Move(0, 3), EInvalidOperation);
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    // A strip three images wide adds three.
    EXPECT_EQ(list.Add(Plain(0xFF000006, 48).get(), nullptr), 3);
    EXPECT_EQ(list.Count(), 6);
    list.SetHeight(24);
    EXPECT_EQ(list.Count(), 0) << "a new size empties the list";
}

TEST(ImageList, MasksAndDrawsThroughDoDraw) {
    TImageList list;
    auto image = Plain(0xFFFF0000);
    image->ScanLine(0)[0] = 0xFF00FF00; // one green pixel on red
    list.AddMasked(image.get(), clRed);
    TBitmap target;
    target.Canvas().Brush().SetColor(clWhite);
    target.SetSize(20, 20);
    list.Draw(&target.Canvas(), 2, 2, 0);
    EXPECT_EQ(target.Surface().Pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(target.Surface().Pixel(3, 2), 0xFFFFFFFFu) << "the mask colour is transparent";
    // Index 5 in a list of one draws nothing and does not throw, unlike Delete and Move above.
    list.Draw(&target.Canvas(), 2, 2, 5); // no such image
    TIcon icon;
    list.GetIcon(0, &icon);
    EXPECT_TRUE(icon.IsTransparentAt(5, 5));
    EXPECT_EQ(icon.ColorBitmap().Surface().Pixel(5, 5), 0xFF000000u) << "masked pixels go black";

    TRecordingCanvas recording;
    list.Draw(&recording, 4, 6, 0);
    // The list hands the canvas one whole icon; the rectangle is the position plus 16 on each
    // axis.
    EXPECT_EQ(recording.Lines(), std::vector<AnsiString>{"Draw TIcon (4,6,20,22)"});

    struct TLoggingList : TImageList {
        std::vector<int> Drawn;
        void DoDraw(int index, TCanvas*, int, int, TDrawingStyle, bool) override {
            Drawn.push_back(index);
        }
    } derived;
    derived.Add(Plain(0).get(), nullptr);
    // Draw goes through the virtual DoDraw, so a derived list replaces the painting and still gets
    // the index.
    derived.Draw(&recording, 0, 0, 0, false);
    EXPECT_EQ(derived.Drawn, std::vector<int>{0});
}

TEST(ImageList, IconsOfAnotherSizeAreStretchedToTheList) {
    TIcon icon;
    icon.SetSize(8, 8);
    icon.ColorBitmap().Surface().FillRect(TRect{0, 0, 8, 8}, 0xFF0000FF);
    icon.MaskBitmap().Surface().FillRect(TRect{0, 0, 8, 8}, 0xFF000000);
    // White in the mask is transparent. Stretched from 8 to 16, this one pixel covers 14 and 15 on
    // each axis, so (13, 13) still shows and (15, 15) does not.
    icon.MaskBitmap().Surface().SetPixel(7, 7, 0xFFFFFFFF);
    TImageList list;
    EXPECT_EQ(list.AddIcon(&icon), 0);
    TIcon back;
    list.GetIcon(0, &back);
    EXPECT_EQ(back.Width(), 16);
    EXPECT_FALSE(back.IsTransparentAt(13, 13));
    EXPECT_TRUE(back.IsTransparentAt(15, 15));
    TImageList copy;
    copy.AddImages(&list);
    EXPECT_EQ(copy.Count(), 1);
    TImageList large;
    large.SetWidth(32);
    // Assign takes over the size of the source along with its images, so the width of 32 set
    // before gives way to 16.
    large.Assign(&list);
    EXPECT_EQ(large.Width(), 16);
    EXPECT_EQ(large.Count(), 1);
    list.Clear();
    EXPECT_EQ(large.Count(), 1) << "the images were copied";
}

} // namespace
