// The button's PNG picture: where it goes and how it looks, on the screen
// (the platform button's face with the picture over it) and on any canvas.
#include "controls/kv_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/kv_image_list.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/surface.h"
#include "platform/ui/actions.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "png/png_object.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF;

// A square of one colour, opaque.
std::unique_ptr<TPNGObject> Square(int side, uint32_t rgb) {
    TBitmap colors;
    colors.SetPixelFormat(TPixelFormat::pf24bit);
    colors.SetSize(side, side);
    colors.Surface().FillRect(colors.Surface().BoundsRect(), rgb);
    return CreatePNG(colors, nullptr, false);
}

// A button with a caption on the form, the index-th from the left.
TKVButton* AddButton(TForm& form, int index, const char16_t* caption, int width, int height) {
    auto* button = new TKVButton(&form);
    button->SetParent(&form);
    button->SetBounds(10 + 110 * index, 10, width, height);
    button->SetCaption(caption);
    return button;
}

// The form shown, as the screen shows it and as it paints on a canvas.
std::vector<std::unique_ptr<TBitmap>> ScreenAndCanvas(TForm& form) {
    form.Show();
    std::vector<std::unique_ptr<TBitmap>> pictures;
    pictures.push_back(ui::GrabImage(form));
    pictures.push_back(std::make_unique<TBitmap>());
    pictures.back()->SetSize(form.ClientWidth(), form.ClientHeight());
    form.PaintTo(pictures.back()->Canvas(), 0, 0);
    return pictures;
}

TEST(KVButtonPng, ThePictureSitsFiveFromTheLeftOrCentred) {
    const struct {
        const char16_t* Caption;
        int Width, Height, Side;
        TRect Expected;
    } cases[] = {
        {u"Ok", 100, 30, 21, TRect{5, 4, 26, 25}},
        {u"", 100, 30, 16, TRect{42, 7, 58, 23}},
        {u"Annuler", 80, 22, 21, TRect{5, 0, 26, 21}},
        {u"", 10, 10, 21, TRect{-5, -5, 16, 16}}, // larger than the button
    };
    for (const auto& c : cases) {
        TKVButton button(nullptr);
        button.SetBounds(0, 0, c.Width, c.Height);
        button.SetCaption(c.Caption);
        button.SetPngImage(Square(c.Side, kBlue).get());
        EXPECT_EQ(button.PngRect(), c.Expected) << c.Width << " " << c.Side;
    }
}

// The caption stands beside the picture, the picture's half-width room, a
// gap and the caption centred together, even on the input box's small
// buttons; without a picture it is centred. On the screen and on a canvas.
TEST(KVButtonPng, TheCaptionStandsClearOfThePicture) {
    const struct {
        const char16_t* Caption;
        int Width, Height, Side;
    } cases[] = {{u"Annuler", 80, 22, 21},
                 {u"Ok", 76, 22, 21},
                 {u"Annuler", 100, 30, 21},
                 {u"Annuler", 100, 30, 0}};
    TForm form(nullptr);
    form.SetBounds(0, 0, 460, 50);
    std::vector<TKVButton*> buttons;
    for (const auto& c : cases) {
        buttons.push_back(
            AddButton(form, static_cast<int>(buttons.size()), c.Caption, c.Width, c.Height));
        if (c.Side > 0) buttons.back()->SetPngImage(Square(c.Side, kBlue).get());
    }
    const auto pictures = ScreenAndCanvas(form);
    for (const auto& picture : pictures)
        for (size_t i = 0; i < buttons.size(); ++i) {
            const TKVButton& button = *buttons[i];
            // The columns of the caption's dark pixels, inside the frame and
            // the focus rectangle (of the button that has the focus).
            int first = button.Width(), last = -1;
            for (int y = 5; y < button.Height() - 5; ++y)
                for (int x = 5; x < button.Width() - 5; ++x) {
                    const uint32_t p =
                        picture->Surface().Pixel(button.Left() + x, button.Top() + y);
                    if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                }
            const std::string name = (picture == pictures.front() ? "screen " : "canvas ") +
                                     std::to_string(cases[i].Width) + " " +
                                     std::to_string(cases[i].Side);
            // Whole: as wide as the caption is in the button's font.
            TBitmap measure;
            measure.Canvas().Font().Assign(&buttons[i]->Font());
            EXPECT_GE(last - first + 1, measure.Canvas().TextWidth(cases[i].Caption) - 3) << name;
            if (cases[i].Side > 0)
                EXPECT_GE(first, button.PngRect().Right) << name;
            else
                EXPECT_NEAR(first, button.Width() - 1 - last, 3) << name << ": centred";
        }
}

TEST(KVButtonPng, NullEmptiesThePictureAndTheButtonKeepsItsOwnCopy) {
    TKVButton button(nullptr);
    EXPECT_TRUE(button.PngImage().Empty());
    auto image = Square(16, kBlue);
    button.SetPngImage(image.get());
    image.reset();
    EXPECT_EQ(button.PngImage().Width(), 16);
    button.SetPngImage(nullptr);
    EXPECT_TRUE(button.PngImage().Empty());
    EXPECT_EQ(button.PngOptions(), PngOption(pngBlendOnDisabled));
}

// Enabled, the picture is drawn as it is; disabled, half transparent over
// the face, and grey too with that option.
TEST(KVButtonPng, DisabledButtonsFadeThePictureOnScreenAndOnACanvas) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 360, 60);
    const struct {
        bool Enabled;
        TPngOptions Options;
    } cases[] = {{true, PngOption(pngBlendOnDisabled)},
                 {false, PngOption(pngBlendOnDisabled)},
                 {false, PngOption(pngBlendOnDisabled) | PngOption(pngGrayscaleOnDisabled)}};
    std::vector<TKVButton*> buttons;
    for (size_t i = 0; i < std::size(cases); ++i) {
        TKVButton* button = AddButton(form, static_cast<int>(i), u"Ok", 100, 30);
        button->SetPngImage(Square(16, kBlue).get());
        button->SetPngOptions(cases[i].Options);
        button->SetEnabled(cases[i].Enabled);
        buttons.push_back(button);
    }
    for (const auto& picture : ScreenAndCanvas(form)) {
        std::vector<uint32_t> centres;
        for (const TKVButton* button : buttons) {
            const TRect r = button->PngRect();
            centres.push_back(
                picture->Surface().Pixel(button->Left() + r.Left + 8, button->Top() + r.Top + 8) &
                0xFFFFFF);
        }
        EXPECT_EQ(centres[0], kBlue) << "enabled: the picture itself";
        const uint32_t faded = centres[1];
        EXPECT_LT(faded & 0xFF, 0xFF) << "disabled: blended with the face";
        EXPECT_GT(faded & 0xFF, 0x80);
        EXPECT_GT((faded >> 16) & 0xFF, 0x40);
        const uint32_t grey = centres[2];
        EXPECT_NEAR((grey >> 16) & 0xFF, grey & 0xFF, 8) << "grey: red and blue alike";
    }
}

} // namespace

namespace {

// Four images of a PNG list, each of its own colour: image 3 is green.
struct FourImages {
    FourImages() {
        for (const uint32_t rgb : {0xFF0000u, 0x0000FFu, 0xFFFF00u, 0x00FF00u})
            Images.AddPngImage(Square(16, rgb));
        Actions.SetImages(&Images);
        Action.SetActionList(&Actions);
        Action.SetCaption(u"Print");
        Action.SetImageIndex(3);
    }
    TKVImageList Images{nullptr};
    TActionList Actions{nullptr};
    TAction Action{nullptr};
};

uint32_t PixelAt(TControl& control, const TRect& place) {
    TBitmap picture;
    picture.SetSize(control.Width(), control.Height());
    control.PaintTo(picture.Canvas(), 0, 0);
    return picture.Surface().Pixel(place.Left + 8, place.Top + 8) & 0xFFFFFF;
}

TEST(KVButtonPng, ALinkedActionLendsItsImageUntilOneIsSet) {
    FourImages list;
    TKVSpeedButton button(nullptr);
    button.SetBounds(0, 0, 100, 26);
    button.SetAction(&list.Action);
    EXPECT_EQ(button.Caption(), u"Print");
    EXPECT_EQ(button.PngImage().Width(), 16);
    EXPECT_FALSE(button.PngImageStored());
    // Left of the caption centred: (100 - caption) / 2 - 8 - 10.
    TBitmap measure;
    measure.Canvas().Font().Assign(&button.Font());
    const int caption = measure.Canvas().TextWidth(u"Print");
    EXPECT_EQ(button.PngRect().Left, (100 - caption) / 2 - 8 - 10);
    EXPECT_EQ(PixelAt(button, button.PngRect()), 0x00FF00u);
    // An image of its own replaces the action's and is stored.
    button.SetPngImage(Square(16, kBlue).get());
    EXPECT_TRUE(button.PngImageStored());
    list.Action.SetImageIndex(1);
    EXPECT_EQ(PixelAt(button, button.PngRect()), kBlue);
    // A button that keeps its caption.
    TKVSpeedButton own(nullptr);
    own.SetCaption(u"Mine");
    own.ShowActionCaption = false;
    own.SetAction(&list.Action);
    EXPECT_EQ(own.Caption(), u"Mine");
}

TEST(KVButtonPng, OnlyTheCustomKindDrawsThePicture) {
    for (const TBitBtnKind kind : {TBitBtnKind::bkCustom, TBitBtnKind::bkOK}) {
        TKVButton button(nullptr);
        button.SetBounds(0, 0, 100, 30);
        button.SetKind(kind);
        button.SetCaption(u"Ok");
        button.SetPngImage(Square(16, kBlue).get());
        EXPECT_EQ(PixelAt(button, button.PngRect()) == kBlue, kind == TBitBtnKind::bkCustom);
        // The placeholder glyph keeps half the picture's width for it.
        EXPECT_EQ(button.ButtonGlyph().ImageSize().X, kind == TBitBtnKind::bkCustom ? 8 : 0);
    }
}

} // namespace
