/*
 * Paints the bitmap button and the speed button. DrawItem and Paint each work out the button's
 * state, draw the frame, and pass the rectangle left inside it to TButtonGlyph_Draw. That function
 * gets the positions from TButtonGlyph_CalcButtonLayout, has missing glyph images made through
 * IUcGlyphButton, then draws glyph and caption. It changes the canvas's brush and font colour
 * without restoring them, so both callers assign the button's font before calling it.
 */
#include "unicode/controls/uc_buttons.h"

#include <utility>

#include "platform/graphics/colors.h"
#include "platform/ui/button_face.h"
#include "unicode/controls/uc_application.h"

namespace {

bool Horizontal(TButtonLayout layout) {
    return layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
}

// The margin and the spacing a -1 asks to share out, along the layout's axis.
void ShareOut(int clientSize, int glyphSize, int textSize, int& margin, int& spacing) {
    // With a client of 100, a glyph of 16 and a text of 40, two -1 values give (100 - 56) / 3 = 14
    // for each. Contents larger than the client give negative results; nothing is clamped.
    if (margin == -1 && spacing == -1) {
        margin = (clientSize - (glyphSize + textSize)) / 3;
        spacing = margin;
    } else if (margin == -1) {
        // The added 1 rounds an odd remainder up: with spacing 5 in the same button, 39 pixels are
        // left and the margin becomes 20.
        margin = (clientSize - (glyphSize + spacing + textSize) + 1) / 2;
    } else if (spacing == -1) {
        // A fixed margin of 10 leaves 34 pixels beside the text, so the spacing is 17 and the text
        // sits midway between glyph and far edge.
        spacing = (clientSize - (margin + glyphSize) - textSize) / 2;
    }
}

TRect Shrunk(const TRect& r, int by) {
    return TRect{r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

} // namespace

TButtonLayoutPlaces TButtonGlyph_CalcButtonLayout(TCanvas& canvas, const TButtonGlyph& glyph,
                                                  const TRect& client, TPoint offset,
                                                  const WideString& caption, TButtonLayout layout,
                                                  int margin, int spacing, uint32_t biDiFlags) {
    // Swapped before anything is measured, so the rest of the calculation sees only the final
    // layout. DrawItem and Paint pass 0 and never swap.
    if (biDiFlags & DT_RIGHT) {
        if (layout == TButtonLayout::blGlyphLeft)
            layout = TButtonLayout::blGlyphRight;
        else if (layout == TButtonLayout::blGlyphRight)
            layout = TButtonLayout::blGlyphLeft;
    }
    const TPoint cs{client.Width(), client.Height()};
    const TPoint g = glyph.ImageSize();
    TRect text{0, 0, 0, 0};
    if (!caption.empty()) {
        text = TRect{0, 0, client.Width(), 0};
        // DT_CALCRECT draws nothing; it writes the size of the caption into the rectangle. An
        // empty caption skips this and keeps size zero.
        canvas.DrawText(caption, text, DT_CALCRECT | biDiFlags);
    }
    const TPoint t{text.Width(), text.Height()};
    TPoint glyphPos;
    TPoint textPos;
    if (Horizontal(layout)) {
        // Across the layout's axis glyph and text are centred separately: a glyph 16 high in a
        // client 25 high starts at 5.
        glyphPos.Y = (cs.Y - g.Y + 1) / 2;
        textPos.Y = (cs.Y - t.Y + 1) / 2;
    } else {
        glyphPos.X = (cs.X - g.X + 1) / 2;
        textPos.X = (cs.X - t.X + 1) / 2;
    }
    // This must come before ShareOut, because it also replaces a spacing of -1. A caption of 40
    // alone in 100 then gets the margin (100 - 40 + 1) / 2 = 30 and is centred, instead of being
    // placed a third of the way in.
    if (t.X == 0 || g.X == 0) spacing = 0;
    if (Horizontal(layout))
        ShareOut(cs.X, g.X, t.X, margin, spacing);
    else
        ShareOut(cs.Y, g.Y, t.Y, margin, spacing);
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        glyphPos.X = margin;
        textPos.X = glyphPos.X + g.X + spacing;
        break;
    case TButtonLayout::blGlyphRight:
        // Counted back from the far edge: in a client of 100 with margin and spacing 14, a glyph
        // of 16 starts at 70 and a text of 40 at 16.
        glyphPos.X = cs.X - margin - g.X;
        textPos.X = glyphPos.X - spacing - t.X;
        break;
    case TButtonLayout::blGlyphTop:
        glyphPos.Y = margin;
        textPos.Y = glyphPos.Y + g.Y + spacing;
        break;
    case TButtonLayout::blGlyphBottom:
        glyphPos.Y = cs.Y - margin - g.Y;
        textPos.Y = glyphPos.Y - spacing - t.Y;
        break;
    }
    // Up to here positions are relative to the client's corner; now they become canvas
    // coordinates.
    const int dx = client.Left + offset.X;
    const int dy = client.Top + offset.Y;
    TButtonLayoutPlaces places;
    places.GlyphPos = TPoint{glyphPos.X + dx, glyphPos.Y + dy};
    places.TextBounds =
        TRect{textPos.X + dx, textPos.Y + dy, textPos.X + dx + t.X, textPos.Y + dy + t.Y};
    return places;
}

TRect TButtonGlyph_Draw(IUcGlyphButton& button, TCanvas& canvas, const TRect& client, TPoint offset,
                        const WideString& caption, TButtonLayout layout, int margin, int spacing,
                        TButtonState state, bool transparent, uint32_t biDiFlags) {
    TButtonGlyph& glyph = button.GetButtonGlyph();
    const TButtonLayoutPlaces places = TButtonGlyph_CalcButtonLayout(
        canvas, glyph, client, offset, caption, layout, margin, spacing, biDiFlags);
    if (!glyph.Glyph().Empty()) {
        // A glyph with fewer than three images has none for the pressed state, so the normal one
        // is used. The index is looked up after this change, for the image really drawn.
        if (state == TButtonState::bsDown && glyph.NumGlyphs() < 3) state = TButtonState::bsUp;
        // A negative index means that this state's image is not there yet; it has to be made
        // before StateImage is asked for it.
        if (glyph.ImageIndex(state) < 0) button.UpdateInternalGlyphList();
        TBitmap& image = glyph.StateImage(state);
        // An exclusive button is left out because Paint may already have laid a lighter fill under
        // the glyph, which a face-coloured box would cover.
        if (!transparent && state != TButtonState::bsExclusive) {
            // The transparent pixels show the button's face.
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(clBtnFace);
            canvas.FillRect(TRect{places.GlyphPos.X, places.GlyphPos.Y,
                                  places.GlyphPos.X + image.Width(),
                                  places.GlyphPos.Y + image.Height()});
        }
        canvas.Draw(places.GlyphPos.X, places.GlyphPos.Y, &image);
    }
    TRect text = places.TextBounds;
    // A clear brush keeps the caption from painting a background over what is already drawn.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const uint32_t flags = biDiFlags | DT_CENTER | DT_VCENTER;
    // The highlight copy, one pixel down and right, goes first so that the shadow-coloured text
    // lies on top of it.
    if (state == TButtonState::bsDisabled) {
        TRect light{text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
        canvas.Font().SetColor(clBtnHighlight);
        canvas.DrawText(caption, light, flags);
        canvas.Font().SetColor(clBtnShadow);
    }
    canvas.DrawText(caption, text, flags);
    return places.TextBounds;
}

// ---- TUcBitBtn

void TUcBitBtn::DrawItem(const TDrawItemStruct& item) {
    TCanvas& canvas = *item.Canvas;
    canvas.Font().Assign(&Font());
    const bool down = (item.ItemState & ODS_SELECTED) != 0;
    // Taken from the focus bit of the item state.
    const bool isDefault = (item.ItemState & ODS_FOCUS) != 0;
    const bool active = IsActive();
    TButtonState state = TButtonState::bsUp;
    // Disabled wins over pressed for glyph and caption, while the frame below still follows the
    // pressed bit.
    if (!Enabled())
        state = TButtonState::bsDisabled;
    else if (down)
        state = TButtonState::bsDown;
    TRect r = item.ItemRect;
    uint32_t flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (down) flags |= DFCS_PUSHED;
    if (item.ItemState & ODS_DISABLED) flags |= DFCS_INACTIVE;
    // The dark line takes one pixel on each side, so the frame has to be drawn inside the smaller
    // rectangle.
    if (active || isDefault) {
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Rectangle(r);
        r = Shrunk(r, 1);
    }
    if (down) {
        canvas.Pen().SetColor(clBtnShadow);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clBtnFace);
        canvas.Rectangle(r);
        r = Shrunk(r, 1);
    } else {
        ui::DrawFrameControl(canvas, r, flags);
    }
    // For the active button the contents are laid out in the whole item less one pixel, whatever
    // the frame took, so pressing it moves them by exactly the one pixel added below.
    if (active) r = Shrunk(item.ItemRect, 1);
    canvas.Font().Assign(&Font());
    if (down) r = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
    TButtonGlyph_Draw(*this, canvas, r, TPoint{0, 0}, Caption(), Layout(), Margin(), Spacing(),
                      state, false, 0);
    if (active && isDefault) {
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Brush().SetColor(clBtnFace);
        ui::DrawFocusRect(canvas, Shrunk(item.ItemRect, 4));
    }
    DoAddDrawItem(item);
}

// ---- TUcSpeedButton

bool TUcSpeedButton::DialogChar(char16_t key) {
    // The parent is tested for null before it is asked whether it shows. If any condition fails,
    // the key goes on to the inherited handler.
    if (IsWideCharAccel(key, Caption()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
        Click();
        return true;
    }
    return TUcWideControl<TSpeedButton>::DialogChar(key);
}

void TUcSpeedButton::Paint(TCanvas& canvas) {
    // Brings the stored state in line with Enabled before it is read. A button enabled again
    // returns to exclusive if it is down and in a group, otherwise to up.
    if (!Enabled())
        SetState(TButtonState::bsDisabled);
    else if (State() == TButtonState::bsDisabled)
        SetState(Down() && GroupIndex() != 0 ? TButtonState::bsExclusive : TButtonState::bsUp);
    const TButtonState state = State();
    const bool pressed = state == TButtonState::bsDown || state == TButtonState::bsExclusive;
    canvas.Font().Assign(&Font());
    TRect r = ClientRect();
    // A flat button has an edge only while pressed or under the mouse, but always gives up one
    // pixel for it, so the contents stay put when the edge appears.
    if (Flat()) {
        if (pressed || (MouseInControl() && state != TButtonState::bsDisabled))
            ui::DrawEdge(canvas, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                         BF_RECT | (Transparent() ? 0 : BF_MIDDLE));
        else if (!Transparent()) {
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(Color());
            canvas.FillRect(r);
        }
        r = Shrunk(r, 1);
    } else {
        ui::DrawFrameControl(canvas, r,
                             DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
    }
    TPoint offset{0, 0};
    if (pressed) {
        if (state == TButtonState::bsExclusive && (!Flat() || !MouseInControl())) {
            // The dither of the face and its highlight, as one colour.
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            // The mask clears each channel's lowest bit so that the shift cannot carry it into the
            // next channel. Channels of 0xC0 and 0xFF give 0x60 + 0x7F = 0xDF; a sum never exceeds
            // 0xFE, so it cannot overflow either.
            canvas.Brush().SetColor(PixelToColor(((ColorToPixel(clBtnFace) & 0xFEFEFE) >> 1) +
                                                 ((ColorToPixel(clBtnHighlight) & 0xFEFEFE) >> 1)));
            canvas.FillRect(r);
        }
        offset = TPoint{1, 1};
    }
    TButtonGlyph_Draw(*this, canvas, r, offset, Caption(), Layout(), Margin(), Spacing(), state,
                      Transparent(), 0);
}
