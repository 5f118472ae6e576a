/*
 * Keeps a PNG picture apart from the button's own glyph: a change of picture puts a one-colour
 * placeholder in the glyph, the base class lays the caption out around that, and the picture is
 * painted over it afterwards. Both buttons leave the copying, placing and drawing to TKVPngGlyph
 * and differ in how they find the left edge and in where they paint. A linked action's image comes
 * in through ActionChange, after the base class has handled the change.
 */
#include "controls/kv_button.h"

#include <algorithm>

#include "controls/kv_edit.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/actions.h"
#include "png/png_object.h"

// ---- TKVPngGlyph

TKVPngGlyph::TKVPngGlyph() : FImage(std::make_unique<TPNGObject>()) {}

TKVPngGlyph::~TKVPngGlyph() = default;

void TKVPngGlyph::Set(const TPNGObject* image) {
    // The copy is filled before it replaces FImage, so the button's own picture may be passed in.
    auto copy = std::make_unique<TPNGObject>();
    if (image) copy->AssignPNG(*image);
    FImage = std::move(copy);
    FFromAction = false;
}

bool TKVPngGlyph::TakeFromAction(const TAction& action) {
    const TActionList* list = action.ActionList();
    TImageList* images = list ? list->Images() : nullptr;
    const int index = action.ImageIndex();
    // An action without a usable image leaves the present picture, even one taken from an earlier
    // action.
    if (!images || index < 0 || index >= images->Count()) return false;
    if (!FImage->Empty() && !FFromAction) return false;
    CopyImageFromImageList(*FImage, *images, index);
    FFromAction = true;
    return true;
}

void TKVPngGlyph::MakePlaceholder(TButtonGlyph& glyph, TColor color) const {
    if (FImage->Empty()) {
        glyph.SetGlyph(nullptr);
        return;
    }
    TBitmap placeholder;
    placeholder.Canvas().Brush().SetColor(color);
    // Whole-number division: a picture 25 pixels wide gets a placeholder of 12.
    placeholder.SetSize(FImage->Width() / 2, FImage->Height());
    glyph.SetGlyph(&placeholder);
    // One glyph, so that the whole placeholder is shown rather than split into button states.
    glyph.SetNumGlyphs(1);
}

TRect TKVPngGlyph::Place(const TRect& client, int left, bool pressed) const {
    const int width = FImage->Empty() ? 0 : FImage->Width();
    const int height = FImage->Empty() ? 0 : FImage->Height();
    // A client 25 high and a picture 16 high give a top of 4, or 5 while pressed. A picture taller
    // than the client gets a negative top and sticks out on both sides.
    int top = (client.Bottom - client.Top - height) / 2;
    if (pressed) {
        ++left;
        ++top;
    }
    return TRect{left, top, left + width, top + height};
}

void TKVPngGlyph::Draw(TCanvas& canvas, const TRect& place, bool enabled,
                       TPngOptions options) const {
    if (FImage->Empty()) return;
    DrawPNG(*FImage, canvas, place, enabled ? TPngOptions{0} : options);
}

// ---- TKVButton

TKVButton::TKVButton(TComponent* owner) : TUcBitBtn(owner) { SetKVFont(Font()); }

void TKVButton::SetPngImage(const TPNGObject* image) {
    FPng.Set(image);
    CreatePngGlyph();
    Invalidate();
}

void TKVButton::SetPngOptions(TPngOptions options) {
    if (options == FPngOptions) return;
    FPngOptions = options;
    CreatePngGlyph();
    Invalidate();
}

void TKVButton::CreatePngGlyph() {
    // Other kinds keep their own glyph; DoAddDrawItem makes the same test, so no picture is
    // painted over it.
    if (Kind() != TBitBtnKind::bkCustom) return;
    FPng.MakePlaceholder(ButtonGlyph(), clBtnFace);
    Invalidate();
}

TRect TKVButton::PngRect(bool pressed) const {
    const TRect client = ClientRect();
    const int width = PngImage().Empty() ? 0 : PngImage().Width();
    const int left = Caption().empty() ? (client.Right - client.Left - width) / 2 : 5;
    return FPng.Place(client, left, pressed);
}

TRect TKVButton::PngRect() const { return PngRect(Down()); }

namespace {

// The frame of a focused default button, and the room kept clear between a
// caption and the picture or the frame.
constexpr int kFrame = 3;
constexpr int kClearance = 3;
// A caption wider than this is not fitted.
constexpr int kWidestButton = 2000;

} // namespace

TRect TKVButton::CaptionRect(int width) {
    TPainterCanvas canvas(nullptr); // measures only
    canvas.Font().Assign(&Font());
    // At width 75 and height 25 the face handed to the layout is 3, 3, 72, 22.
    const TRect face{kFrame, kFrame, width - kFrame, Height() - kFrame};
    return TButtonGlyph_CalcButtonLayout(canvas, ButtonGlyph(), face, TPoint{0, 0}, Caption(),
                                         Layout(), Margin(), Spacing(), 0)
        .TextBounds;
}

int TKVButton::FittingWidth() {
    if (Caption().empty()) return Width();
    const int picture = PngImage().Empty() ? 0 : PngRect(false).Right;
    // With a caption the picture starts at 5, so one 16 wide ends at 21 and the caption must start
    // at 24 or later; without a picture, at 6.
    const int left = std::max(picture, kFrame) + kClearance;
    // Each width is laid out afresh, as the caption's place depends on the width, the margin and
    // the spacing together.
    for (int width = Width(); width < kWidestButton; ++width) {
        const TRect caption = CaptionRect(width);
        if (caption.Left >= left && caption.Right <= width - kFrame - kClearance) return width;
    }
    return kWidestButton;
}

void TKVButton::DoAddDrawItem(const TDrawItemStruct& item) {
    if (PngImage().Empty() || Kind() != TBitBtnKind::bkCustom) return;
    // The pressed look comes from the item being drawn, not from Down().
    FPng.Draw(*item.Canvas, PngRect((item.ItemState & ODS_SELECTED) != 0), Enabled(), FPngOptions);
}

void TKVButton::ActionChange(TAction* action, bool checkDefaults) {
    TUcBitBtn::ActionChange(action, checkDefaults);
    if (action && FPng.TakeFromAction(*action)) CreatePngGlyph();
}

// ---- TKVSpeedButton

TKVSpeedButton::TKVSpeedButton(TComponent* owner) : TUcSpeedButton(owner) { SetKVFont(Font()); }

void TKVSpeedButton::SetPngImage(const TPNGObject* image) {
    FPng.Set(image);
    CreatePngGlyph();
    Invalidate();
}

void TKVSpeedButton::SetPngOptions(TPngOptions options) {
    if (options == FPngOptions) return;
    FPngOptions = options;
    CreatePngGlyph();
    Invalidate();
}

void TKVSpeedButton::CreatePngGlyph() {
    FPng.MakePlaceholder(ButtonGlyph(), Canvas().Brush().Color());
    Invalidate();
}

TRect TKVSpeedButton::PngRect() {
    const TRect client = ClientRect();
    const int width = PngImage().Empty() ? 0 : PngImage().Width();
    int left = (client.Right - client.Left - width) / 2;
    if (!Caption().empty()) {
        Canvas().Font().Assign(&Font());
        // The canvas must have the button's font before this measures. Client 100, caption 40 and
        // picture 16 give 30 - 8 - 10 = 12.
        left = (client.Right - client.Left - Canvas().TextWidth(Caption())) / 2 - width / 2 - 10;
    }
    return FPng.Place(client, left, State() == TButtonState::bsDown);
}

void TKVSpeedButton::Paint(TCanvas& canvas) {
    TUcSpeedButton::Paint(canvas);
    FPng.Draw(canvas, PngRect(), Enabled(), FPngOptions);
}

void TKVSpeedButton::ActionChange(TAction* action, bool checkDefaults) {
    // Saved before the base class runs, since that may put the action's caption in its place.
    const WideString caption = Caption();
    TUcSpeedButton::ActionChange(action, checkDefaults);
    if (!ShowActionCaption) SetCaption(caption);
    if (action && FPng.TakeFromAction(*action)) CreatePngGlyph();
}
