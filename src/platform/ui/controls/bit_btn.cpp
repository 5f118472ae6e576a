/*
 * Keeps the glyph images and the pressed state of two kinds of button, and paints their frame and
 * caption. TButtonGlyph caches one image per state: its setters mark the cache stale with -1, and
 * StateImage rebuilds it on demand. TBitBtn packs its state into an item and hands that to the
 * virtual DrawItem. TSpeedButton separates FDown, which lasts, from FState, which is what shows:
 * the mouse handlers change only FState, while Click goes through SetDown to change both. Buttons
 * of a group find each other by walking their parent's controls.
 */
#include "platform/ui/controls/bit_btn.h"

#include <algorithm>

#include "platform/graphics/colors.h"
#include "platform/graphics/surface.h"
#include "platform/ui/actions.h"
#include "platform/ui/button_face.h"
#include "platform/ui/form.h"

// ---- TButtonGlyph

TButtonGlyph::TButtonGlyph() : FGlyph(std::make_unique<TBitmap>()) {}

TButtonGlyph::~TButtonGlyph() = default;

// The copy is complete before the old bitmap is released, so passing the button's own glyph works.
// The image count is kept.
void TButtonGlyph::SetGlyph(const TBitmap* glyph) {
    auto copy = std::make_unique<TBitmap>();
    if (glyph) copy->Assign(glyph);
    FGlyph = std::move(copy);
    FIndexes.fill(-1);
}

void TButtonGlyph::SetNumGlyphs(int count) {
    // Returning early for an unchanged count keeps the prepared images. The lower limit also
    // protects the division in ImageSize.
    if (count < 1 || count > 4 || count == FNumGlyphs) return;
    FNumGlyphs = count;
    FIndexes.fill(-1);
}

TPoint TButtonGlyph::ImageSize() const {
    if (FGlyph->Empty()) return TPoint{0, 0};
    // The division drops a remainder: 64 pixels with 4 images give 16 each, while 18 give 4 and
    // leave the last two columns unused.
    return TPoint{FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

int TButtonGlyph::ImageIndex(TButtonState state) const {
    return FIndexes[static_cast<size_t>(state)];
}

namespace {

// The shapes of an image (what is not its transparent colour) in one
// colour, the rest transparent.
void Silhouette(const TBitmap& image, uint32_t transparent, uint32_t color, int shift,
                TSurface& out) {
    // The mask ignores the top byte of a pixel. Pixels shifted past the edge are dropped: in a
    // 16-pixel-wide image with shift 1, column 15 would land on 16.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.Surface().Pixel(x, y) & 0xFFFFFF) != transparent &&
                x + shift < out.Width() && y + shift < out.Height())
                out.SetPixel(x + shift, y + shift, color);
}

} // namespace

// Images are indexed by the numeric value of TButtonState, so the enum's order must match the
// order of the images in the bitmap. The transparent colour is read once from the whole bitmap, so
// the four images share it.
void TButtonGlyph::PrepareImages() {
    const TPoint size = ImageSize();
    const uint32_t transparent = ColorToPixel(FGlyph->TransparentColor()) & 0xFFFFFF;
    for (size_t state = 0; state < FImages.size(); ++state) {
        auto image = std::make_unique<TBitmap>();
        image->SetSize(size.X, size.Y);
        // Its own image, or the up image.
        const int source = static_cast<int>(state) < FNumGlyphs ? static_cast<int>(state) : 0;
        // Copies one image out of the strip: with images 16 wide, source 2 reads columns 32 to 47.
        // With two images, the down and exclusive states fall back to source 0.
        for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x)
                image->Surface().SetPixel(x, y, FGlyph->Surface().Pixel(source * size.X + x, y));
        if (state == static_cast<size_t>(TButtonState::bsDisabled) && FNumGlyphs < 2) {
            // The up image's shapes embossed: light one pixel down and
            // right, dark in place.
            TBitmap up;
            // The shapes are read from this copy, because the image itself is cleared and drawn
            // over. The shadow goes last so that it lies on top of the highlight where they
            // overlap.
            up.Assign(image.get());
            image->Surface().FillRect(image->Surface().BoundsRect(), transparent);
            Silhouette(up, transparent, ColorToPixel(clBtnHighlight), 1, image->Surface());
            Silhouette(up, transparent, ColorToPixel(clBtnShadow), 0, image->Surface());
        }
        image->SetTransparentMode(TTransparentMode::tmFixed);
        image->SetTransparentColor(PixelToColor(transparent));
        image->SetTransparent(true);
        FImages[state] = std::move(image);
        FIndexes[state] = static_cast<int>(state);
    }
}

// One missing index prepares all four images, so the pointer is set by the time it is used. The
// reference holds only until the next preparation replaces the images.
TBitmap& TButtonGlyph::StateImage(TButtonState state) {
    if (ImageIndex(state) < 0) PrepareImages();
    return *FImages[static_cast<size_t>(state)];
}

// ---- TBitBtn

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetGlyph(const TBitmap* glyph) {
    FButtonGlyph.SetGlyph(glyph);
    Invalidate();
}

void TBitBtn::SetNumGlyphs(int count) {
    FButtonGlyph.SetNumGlyphs(count);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout) {
    FLayout = layout;
    Invalidate();
}

void TBitBtn::SetMargin(int margin) {
    // Anything below -1 becomes -1, the value for automatic placement.
    FMargin = std::max(-1, margin);
    Invalidate();
}

void TBitBtn::SetSpacing(int spacing) {
    FSpacing = std::max(-1, spacing);
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    FKind = kind;
    Invalidate();
}

bool TBitBtn::IsActive() const {
    if (Focused()) return true;
    const TForm* form = ui::ParentForm(this);
    if (!Default || !form) return false;
    // A null active control also gives a null cast, so a Default button is active when nothing has
    // the focus.
    return dynamic_cast<const TButton*>(form->ActiveControl()) == nullptr;
}

void TBitBtn::PaintOwnerDrawn(TCanvas& canvas, bool down) {
    TDrawItemStruct item;
    item.ItemRect = ClientRect();
    item.Canvas = &canvas;
    // The bits combine: a pressed button with the focus gets 0x1 | 0x10 = 0x11.
    if (down) item.ItemState |= ODS_SELECTED;
    if (!Enabled()) item.ItemState |= ODS_DISABLED;
    if (Focused()) item.ItemState |= ODS_FOCUS;
    DrawItem(item);
}

void TBitBtn::DrawItem(const TDrawItemStruct& item) {
    TCanvas& canvas = *item.Canvas;
    uint32_t flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (item.ItemState & ODS_SELECTED) flags |= DFCS_PUSHED;
    // A working copy, since DFCS_ADJUSTRECT lets the frame drawing shrink it to the inside of the
    // frame, where the caption is then centred.
    TRect rect = item.ItemRect;
    ui::DrawFrameControl(canvas, rect, flags);
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.DrawText(Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- TSpeedButton

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetGlyph(const TBitmap* glyph) {
    FButtonGlyph.SetGlyph(glyph);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int count) {
    FButtonGlyph.SetNumGlyphs(count);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    FLayout = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin) {
    FMargin = std::max(-1, margin);
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing) {
    FSpacing = std::max(-1, spacing);
    Invalidate();
}

void TSpeedButton::SetFlat(bool flat) {
    FFlat = flat;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool transparent) {
    FTransparent = transparent;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int index) {
    FGroupIndex = index;
    // A button that is already down brings up the others of the group it joins.
    UpdateExclusive();
}

// Nothing is repainted when the value stays the same. FDown must be set before UpdateExclusive,
// which does nothing for a button that is up.
void TSpeedButton::SetDown(bool down) {
    if (FGroupIndex == 0) down = false;
    if (down == FDown) return;
    if (FDown && !AllowAllUp) {
        // The last button down of its group stays down, unless all may be up.
        bool another = false;
        if (Parent())
            for (int i = 0; i < Parent()->ControlCount(); ++i) {
                auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                another |=
                    other && other != this && other->FGroupIndex == FGroupIndex && other->FDown;
            }
        if (!another) return;
    }
    FDown = down;
    FState = down ? TButtonState::bsExclusive : TButtonState::bsUp;
    if (down) UpdateExclusive();
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !FDown || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!other || other == this || other->FGroupIndex != FGroupIndex || !other->FDown) continue;
        other->FDown = false;
        other->FState = TButtonState::bsUp;
        other->Invalidate();
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled()) return;
    // A button that is already down keeps its exclusive look while held, but the drag is still
    // tracked.
    if (!FDown) {
        FState = TButtonState::bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging) return;
    const bool inside = ClientRect().Contains(TPoint{x, y});
    // Dragging off a button that is up shows it up, and coming back shows it pressed again; one
    // that is down stays exclusive wherever the mouse is.
    const TButtonState state = inside || FDown
                                   ? (FDown ? TButtonState::bsExclusive : TButtonState::bsDown)
                                   : TButtonState::bsUp;
    if (state == FState) return;
    FState = state;
    Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // Releasing another mouse button does not end the drag.
    if (!FDragging || button != TMouseButton::mbLeft) return;
    FDragging = false;
    FState = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
    Invalidate();
}

void TSpeedButton::Click() {
    // A button of a group goes down, or up again when all may be up.
    if (FGroupIndex != 0) SetDown(AllowAllUp ? !FDown : true);
    TGraphicControl::Click();
}

std::unique_ptr<TActionLink> TSpeedButton::CreateActionLink() {
    return std::make_unique<TSpeedButtonActionLink>(this);
}

void TSpeedButton::ActionChange(TAction* action, bool checkDefaults) {
    TGraphicControl::ActionChange(action, checkDefaults);
    // When checking defaults, a button already down is left alone, even if the action is
    // unchecked.
    if (!checkDefaults || !FDown) SetDown(action->Checked());
}

void TSpeedButton::Paint(TCanvas& canvas) {
    TRect rect = ClientRect();
    // Uses FState rather than FDown, so a button held by the mouse looks pressed before any click
    // has changed Down.
    const bool down = FState == TButtonState::bsDown || FState == TButtonState::bsExclusive;
    ui::DrawFrameControl(canvas, rect,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.DrawText(Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
