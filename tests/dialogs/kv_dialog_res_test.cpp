// The glyphs of the dialogs' buttons: the resource form's pictures, copied
// out, and shown on the OK and Cancel buttons of every dialog.
#include "dialogs/kv_dialog_res.h"

#include <gtest/gtest.h>

#include "dialogs/kv_dialog.h"
#include "platform/rtl/utf.h"
#include "platform/ui/grab.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_object.h"

namespace {

// Judges the button pictures at two stages: as PNG objects filled by CopyDialogGlyphs, and as
// pixels of a shown dialog. Both tests bring colours to one 0xRRGGBB form and hand them to the
// same two predicates, so a picture and its drawn copy are held to one rule. A TColor has red in
// its low byte and must be swapped first; the grabbed surface only needs its top byte masked off.
uint32_t Rgb(TColor color) {
    const auto c = static_cast<uint32_t>(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The margin over both other channels rejects greys and white: 0xFFFFFF fails on 255 > 315, while
// 0x20A040 passes with 160 > 92 and 160 > 124.
bool Greenish(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return g > 100 && g > r + 60 && g > b + 60;
}

// No pixel can pass both this and Greenish, since each needs its own channel to be the largest;
// the zero counts below rely on it.
bool Reddish(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 120 && r > g + 80 && r > b + 80;
}

TEST(DialogGlyphs, TwentyOnePixelRgbaPicturesWithTheirGamma) {
    TPNGObject ok;
    TPNGObject cancel;
    CopyDialogGlyphs(&ok, &cancel);
    for (TPNGObject* glyph : {&ok, &cancel}) {
        ASSERT_TRUE(glyph->HeaderPresent());
        EXPECT_EQ(glyph->Width(), 21);
        EXPECT_EQ(glyph->Height(), 21);
        EXPECT_EQ(glyph->GetHeader()->ColorType, COLOR_RGBALPHA);
        EXPECT_EQ(glyph->GetHeader()->BitDepth, 8);
        // The cast gives null both for an absent chunk and for one of another type, so the
        // assertion below covers the two cases before the pointer is used.
        auto* gamma =
            dynamic_cast<TChunkgAMA*>(glyph->Chunks().ItemFromClass(&TChunkgAMA::ClassInfo));
        ASSERT_NE(gamma, nullptr);
        EXPECT_EQ(gamma->GetValue(), 45454u);
        EXPECT_EQ(glyph->GetAlphaScanline(0)[0], 0) << "a transparent corner";
    }
    // The tick's stroke at its lowest point; the sign's white bar and red disc.
    EXPECT_TRUE(Greenish(Rgb(ok.GetPixels(9, 15))));
    // The row is the argument and the column the index, the reverse of GetPixels(9, 15).
    EXPECT_EQ(ok.GetAlphaScanline(15)[9], 255);
    EXPECT_EQ(Rgb(cancel.GetPixels(10, 10)), 0xFFFFFFu);
    EXPECT_TRUE(Reddish(Rgb(cancel.GetPixels(10, 4))));
    EXPECT_EQ(cancel.GetAlphaScanline(10)[10], 255);
    CopyDialogGlyphs(nullptr, nullptr); // nothing asked, nothing copied
    TPNGObject onlyCancel;
    CopyDialogGlyphs(nullptr, &onlyCancel);
    EXPECT_EQ(onlyCancel.Width(), 21);
}

TEST(DialogGlyphs, OkAndCancelButtonsShowTheirGlyphs) {
    TKVDialog dialog(nullptr, false, false);
    dialog.CreateButtonsOkCancel(&dialog, true, true);
    dialog.Show();
    const std::unique_ptr<TBitmap> grab = ui::GrabImage(dialog);
    // Counts over the button's full height but only its leftmost 30 pixels, which hold the picture
    // and its 5-pixel margin.
    const auto count = [&](const TButton& button, bool (*test)(uint32_t)) {
        int found = 0;
        for (int y = button.Top(); y < button.Top() + button.Height(); ++y)
            for (int x = button.Left(); x < button.Left() + 30; ++x)
                found += test(grab->Surface().Pixel(x, y) & 0xFFFFFF);
        return found;
    };
    EXPECT_GT(count(*dialog.BtnOk(), Greenish), 30);
    EXPECT_EQ(count(*dialog.BtnOk(), Reddish), 0);
    EXPECT_GT(count(*dialog.BtnCancel(), Reddish), 100);
    EXPECT_EQ(count(*dialog.BtnCancel(), Greenish), 0);
    // 26 - 5 and 25 - 4 both give 21, so the picture is shown at its own size.
    EXPECT_EQ(dialog.BtnOk()->PngRect(), (TRect{5, 4, 26, 25}));
    if (const char* keep = std::getenv("LUMENO_KEEP_GRABS"))
        ui::SaveGrabAsPng(dialog, rtl::Utf8ToUtf16(std::string(keep) + "/dialog_buttons.png"));
}

} // namespace
