// The PNG image list: its collection, the platform list kept in step with
// it, its drawing and its stored form.
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/rtl/exceptions.h"

#include "png/png_image_list.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

// 16 x 16 RGBA: red, alpha 0 in the four corners.
std::unique_ptr<TPNGObject> RedWithClearCorners() {
    TRawImage raw{16, 16, 6, 8, {}, {}};
    for (uint32_t y = 0; y < 16; ++y) {
        Bytes row;
        for (uint32_t x = 0; x < 16; ++x) {
            const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
            // Clear pixels keep the red colour and differ only in alpha, so a wrongly drawn corner
            // shows up as red.
            row.insert(row.end(), {255, 0, 0, uint8_t(corner ? 0 : 255)});
        }
        raw.rows.push_back(row);
    }
    return EncodedPng(raw);
}

// Goes through the platform list's icon, not the stored PNG, so it shows what that list was last
// built from. The alpha byte is masked off, leaving 0xRRGGBB.
uint32_t IconPixel(TImageList& list, int index, int x, int y) {
    TIcon icon;
    list.GetIcon(index, &icon);
    return icon.ColorBitmap().Surface().Pixel(x, y) & 0xFFFFFF;
}

TEST(PngImageList, GetItemOutsideGivesNothing) {
    TPngImageList list;
    // Add without an image still makes an item with a default name and background, so index 0 is
    // valid and -1 and 1 are its nearest invalid neighbours.
    list.PngImages().Add();
    EXPECT_EQ(list.PngImages().GetItem(-1), nullptr);
    EXPECT_EQ(list.PngImages().GetItem(1), nullptr);
    ASSERT_NE(list.PngImages().GetItem(0), nullptr);
    EXPECT_EQ(list.PngImages().GetItem(0)->Name(), "PngImage0");
    EXPECT_EQ(list.PngImages().GetItem(0)->Background(), clBtnFace);
}

TEST(PngImageList, TransparentCornersGiveWhiteMaskCorners) {
    TPngImageList list;
    list.PngImages().Add()->SetPngImage(RedWithClearCorners().get());
    ASSERT_EQ(list.Count(), 1);
    TIcon icon;
    list.GetIcon(0, &icon);
    EXPECT_TRUE(icon.IsTransparentAt(0, 0));
    EXPECT_TRUE(icon.IsTransparentAt(15, 15));
    // The pixel right next to a corner must be opaque, which shows the mask is made pixel by
    // pixel.
    EXPECT_FALSE(icon.IsTransparentAt(1, 0));
    EXPECT_FALSE(icon.IsTransparentAt(8, 8));
}

TEST(PngImageList, DisabledImagesRebuildHalfTransparentIconsButDrawingStaysWhole) {
    TPngImageList list;
    TPngImageCollectionItem* item = list.PngImages().Add();
    item->SetPngImage(RedWithClearCorners().get());
    // Icons are flattened over the item's background, so it is set to white here to make the
    // expected mix below computable.
    item->SetBackground(clWhite);
    EXPECT_EQ(IconPixel(list, 0, 8, 8), 0xFF0000u);
    // Changing the setting alone has to rebuild icons already in the list; nothing is added or set
    // again.
    list.SetEnabledImages(false);
    // Red at alpha 128 over white: (255, 127, 127).
    EXPECT_EQ(IconPixel(list, 0, 8, 8), 0xFF7F7Fu);

    TBitmap canvas;
    canvas.SetSize(16, 16);
    canvas.Surface().FillRect(TRect{0, 0, 16, 16}, 0xFF0000FFu);
    // The last argument asks for the enabled look, which stays pure red though the list's images
    // are disabled: only the icons were blended, not the stored PNG.
    list.Draw(&canvas.Canvas(), 0, 0, 0, true);
    EXPECT_EQ(canvas.Surface().Pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
    // The corner has alpha 0, so the blue canvas shows through.
    EXPECT_EQ(canvas.Surface().Pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    // Disabled, it draws in the blended look: red at 128 over black.
    canvas.Surface().FillRect(TRect{0, 0, 16, 16}, 0xFF000000u);
    list.Draw(&canvas.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(canvas.Surface().Pixel(8, 8) & 0xFFFFFF, 0x800000u);
}

TEST(PngImageList, NewHeightEmptiesTheList) {
    TPngImageList list;
    list.PngImages().Add()->SetPngImage(RedWithClearCorners().get());
    // Setting the height it already has changes nothing. A different height empties the collection
    // as well as the platform list.
    list.SetHeight(16);
    EXPECT_EQ(list.Count(), 1);
    list.SetHeight(24);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.PngImages().Count(), 0);
}

TEST(PngImageList, ImageOperationsKeepThePlatformListInStep) {
    TPngImageList list;
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    bitmap.Surface().FillRect(TRect{0, 0, 16, 16}, 0xFF00FF00u);
    EXPECT_EQ(list.Add(&bitmap, nullptr), 0);
    // Without a bitmap nothing is added, and -1 is returned in place of an index.
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    // The bitmap is all green, so the mask colour red matches none of its pixels.
    EXPECT_EQ(list.AddMasked(&bitmap, clRed), 1);
    // All the images look alike, so the name is what tells this item apart as it moves: from 1 to
    // 2 after the insert, then to 0 after the move.
    list.PngImages().GetItem(1)->SetName("second");
    list.Insert(0, &bitmap, nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PngImages().GetItem(2)->Name(), "second");
    list.Move(2, 0);
    EXPECT_EQ(list.PngImages().GetItem(0)->Name(), "second");
    list.Delete(0);
    // Index 7 is outside the list and must be ignored, so of the three images only the named one,
    // at 0, is gone.
    list.Delete(7);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.PngImages().Count(), 2);
    EXPECT_EQ(IconPixel(list, 1, 3, 3), 0x00FF00u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(PngImageList, StoredFormRoundTrips) {
    TPngImageList list;
    TPngImageCollectionItem* item = list.PngImages().Add();
    item->SetPngImage(RedWithClearCorners().get());
    item->SetName("logo");
    item->SetBackground(clWhite);
    // The second item has no image; it must still be stored and come back as an empty one, keeping
    // its place in both lists.
    list.PngImages().Add();
    TMemoryStream stream;
    list.PngImages().SaveToStream(stream);

    TPngImageList copy;
    // Saving leaves the position at the end, so the stream is rewound before it is read.
    stream.Seek(0, TSeekOrigin::soBeginning);
    copy.PngImages().LoadFromStream(stream);
    ASSERT_EQ(copy.PngImages().Count(), 2);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.PngImages().GetItem(0)->Name(), "logo");
    EXPECT_EQ(copy.PngImages().GetItem(0)->Background(), clWhite);
    EXPECT_EQ(Pixels(*copy.PngImages().GetItem(0)->PngImage()), Pixels(*item->PngImage()));
    EXPECT_TRUE(copy.PngImages().GetItem(1)->PngImage()->GetEmpty());

    // A stream cut short leaves the items as they were.
    TMemoryStream cut;
    cut.WriteBuffer(stream.Memory(), int32_t(stream.Size() - 10));
    cut.Seek(0, TSeekOrigin::soBeginning);
    EXPECT_THROW(copy.PngImages().LoadFromStream(cut), Exception);
    // The list held two items before the failed load, so one emptied ahead of the error would be
    // noticed here.
    EXPECT_EQ(copy.PngImages().Count(), 2);

    TPngImageList assigned;
    // Disabled beforehand, so that the true expected below can only come from the source list
    // through Assign.
    assigned.SetEnabledImages(false);
    assigned.Assign(&list);
    EXPECT_TRUE(assigned.EnabledImages());
    EXPECT_EQ(assigned.PngImages().Count(), 2);
}

} // namespace
} // namespace pngtest
