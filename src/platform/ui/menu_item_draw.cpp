// How a menu item looks: its own drawing and measure, or its owner's.
#include <algorithm>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colors.h"
#include "platform/ui/button_face.h"
#include "platform/ui/menus.h"
#include "platform/ui/shortcuts.h"

namespace {

// The room of the check mark at the left of a popup item (at least; a
// wider bitmap widens it), widened by 1 on the left and 2 on the right, and
// what the text keeps from the edges.
constexpr int kGlyphWidth = 16;
constexpr int kGlyphMargins = 1 + 2;
constexpr int kTextInsetLeft = 2;
constexpr int kTextInsetRight = 1;
// The shortcut ends this far from the right edge, and stands this far
// from the caption at least.
constexpr int kShortCutMargin = 10;
constexpr int kShortCutGap = 16;
constexpr int kLineHeight = 8;

// A bitmap's room: the widest of the bitmaps, the height of the tallest.
TSize BitmapRoom(const TMenuItem& item) {
    // Width and height are taken apart, so the room may match no single bitmap: 16 by 10 and 12 by
    // 20 give 16 by 20. An item without bitmaps gives 0 by 0.
    TSize room{0, 0};
    for (const TBitmap* bitmap : {item.Bitmap(), item.CheckedBitmap(), item.UncheckedBitmap()})
        if (bitmap) {
            room.cx = std::max(room.cx, bitmap->Width());
            room.cy = std::max(room.cy, bitmap->Height());
        }
    return room;
}

// The bitmap centred in the room.
void DrawCentred(TCanvas& canvas, const TRect& room, const TBitmap& bitmap) {
    // Half the spare room goes on each side, rounded down: 13 wide in a room of 16 starts 1 pixel
    // in.
    canvas.Draw(room.Left + (room.Width() - bitmap.Width()) / 2,
                room.Top + (room.Height() - bitmap.Height()) / 2, const_cast<TBitmap*>(&bitmap));
}

// A bitmap of a checked item stands in a frame cut in.
void DrawSunkenFrame(TCanvas& canvas, const TRect& room, const TBitmap& bitmap) {
    // The same rounding as in DrawCentred, so that the frame lies exactly one pixel outside the
    // bitmap. With a glyph 19 wide at 0, the room runs from 1 to 17; a bitmap of 16 gets its frame
    // at 0 and 17, inside the margins.
    const int left = room.Left + (room.Width() - bitmap.Width()) / 2 - 1;
    const int top = room.Top + (room.Height() - bitmap.Height()) / 2 - 1;
    const int right = left + bitmap.Width() + 1, bottom = top + bitmap.Height() + 1;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Polyline({{left, bottom}, {left, top}, {right, top}});
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.Polyline({{right, top + 1}, {right, bottom}, {left, bottom}});
}

// The mark is centred as a box of 7 by 7 in the whole glyph, margins included, and drawn twice,
// one pixel apart, to make the stroke thicker. A glyph of 19 by 20 at 0, 0 gives x = 6 and y = 6,
// and the first stroke goes through (6, 8), (8, 10) and (13, 5).
void DrawCheckMark(TCanvas& canvas, const TRect& glyph, TColor color) {
    const int x = glyph.Left + (glyph.Width() - 7) / 2;
    const int y = glyph.Top + (glyph.Height() - 7) / 2;
    canvas.Pen().SetColor(color);
    canvas.Polyline({{x, y + 2}, {x + 2, y + 4}, {x + 7, y - 1}});
    canvas.Polyline({{x, y + 3}, {x + 2, y + 5}, {x + 7, y}});
}

// Dark over light, two lines that look like a groove. In a rect of kLineHeight they lie 3 and 4
// pixels below its top.
void DrawLine(TCanvas& canvas, const TRect& rect) {
    const int y = rect.Top + rect.Height() / 2 - 1;
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(rect.Left + 1, y);
    canvas.LineTo(rect.Right - 1, y);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(rect.Left + 1, y + 1);
    canvas.LineTo(rect.Right - 1, y + 1);
}

} // namespace

// Only a popup menu has an alignment: an item of another menu, or of none, fails the cast and is
// drawn from the left.
uint32_t TMenuItem::GetAlignmentDrawStyle() const {
    const auto* popup = dynamic_cast<const TPopupMenu*>(GetParentMenu());
    if (!popup) return DT_LEFT;
    switch (popup->Alignment) {
    case TPopupAlignment::paLeft:
        return DT_LEFT;
    case TPopupAlignment::paRight:
        return DT_RIGHT;
    case TPopupAlignment::paCenter:
        return DT_CENTER;
    }
    return DT_LEFT;
}

// The flag alone is not enough: without a drawing handler the item still gets its own look.
bool TMenuItem::DrawnByOwner() const {
    const TMenu* menu = GetParentMenu();
    return (FOwnerDraw || (menu && menu->OwnerDraw)) && (OnAdvancedDrawItem || OnDrawItem);
}

// The width is shared by all visible items under the same parent, so that their captions start at
// the same place: one bitmap 24 wide moves every caption in that menu. An item without a parent
// counts only itself.
int TMenuItem::GlyphWidth() const {
    int width = kGlyphWidth;
    const std::vector<const TMenuItem*> beside =
        FParent ? std::vector<const TMenuItem*>(FParent->FItems.begin(), FParent->FItems.end())
                : std::vector<const TMenuItem*>{this};
    for (const TMenuItem* item : beside)
        if (item->Visible()) width = std::max(width, BitmapRoom(*item).cx);
    return width;
}

// The first picture that applies wins: the item's own bitmap (framed when checked), then the
// checked bitmap, the drawn check mark, and the unchecked bitmap. The room is the glyph less the
// margins that kGlyphMargins added.
void TMenuItem::DrawGlyph(TCanvas& canvas, const TRect& glyph, TColor markColor) {
    const TRect room{glyph.Left + 1, glyph.Top, glyph.Right - 2, glyph.Bottom};
    if (FBitmap) {
        if (FChecked) DrawSunkenFrame(canvas, room, *FBitmap);
        return DrawCentred(canvas, room, *FBitmap);
    }
    if (FChecked && FCheckedBitmap) return DrawCentred(canvas, room, *FCheckedBitmap);
    if (FChecked) return DrawCheckMark(canvas, glyph, markColor);
    if (FUncheckedBitmap) DrawCentred(canvas, room, *FUncheckedBitmap);
}

// A handler replaces the whole look, background included. OnAdvancedDrawItem goes before
// OnDrawItem, which learns only whether the item is selected.
void TMenuItem::AdvancedDrawItem(TCanvas& canvas, const TRect& rect, TOwnerDrawState state,
                                 bool topLevel) {
    if (DrawnByOwner()) {
        if (OnAdvancedDrawItem)
            OnAdvancedDrawItem(this, canvas, rect, state);
        else
            OnDrawItem(this, canvas, rect, state.Selected);
        return;
    }
    // The default item's bold stays with it.
    const TFontStyles style = canvas.Font().Style();
    DrawOwnLook(canvas, rect, state, topLevel);
    canvas.Font().SetStyle(style);
}

void TMenuItem::DrawOwnLook(TCanvas& canvas, const TRect& rect, TOwnerDrawState state,
                            bool topLevel) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(state.Selected ? clHighlight : clMenu);
    canvas.FillRect(rect);
    if (IsLine()) return DrawLine(canvas, rect);
    // A top-level item has a glyph of no width, so its text starts 3 pixels from the left edge.
    const TRect glyph{rect.Left, rect.Top,
                      topLevel ? rect.Left : rect.Left + GlyphWidth() + kGlyphMargins, rect.Bottom};
    canvas.Font().SetColor(state.Selected ? clHighlightText : clMenuText);
    // Drawn before the caption, since DoDrawText changes the font's colour for a disabled item.
    if (!topLevel) DrawGlyph(canvas, glyph, canvas.Font().Color());
    TRect text{glyph.Right + 1 + kTextInsetLeft, rect.Top, rect.Right - kTextInsetRight,
               rect.Bottom};
    uint32_t flags = GetAlignmentDrawStyle() | DT_EXPANDTABS | DT_SINGLELINE;
    if (state.NoAccel) flags |= DT_HIDEPREFIX;
    TRect measured = text;
    // This first pass draws nothing: it only sets measured to the caption's size, from which the
    // text is centred vertically. Left and right are then put back to the full width, as the
    // alignment flags need it. A caption 14 high in a text rect of 20 starts 3 pixels down.
    DoDrawText(canvas, FCaption, measured, state.Selected, flags | DT_CALCRECT | DT_NOCLIP);
    const int height = measured.Height();
    measured.Left = text.Left;
    measured.Right = text.Right;
    measured.Top = text.Top + (text.Height() - height) / 2;
    measured.Bottom = measured.Top + height;
    DoDrawText(canvas, FCaption, measured, state.Selected, flags);
    if (FShortCut == 0 || topLevel) return;
    // Shares the caption's top, so that both stand on one line. DT_NOPREFIX keeps an "&" in the
    // shortcut's text from being taken as a hot key mark.
    TRect shortCut{text.Left, measured.Top, text.Right - kShortCutMargin, measured.Bottom};
    DoDrawText(canvas, ShortCutToText(FShortCut), shortCut, state.Selected,
               DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void TMenuItem::DoDrawText(TCanvas& canvas, const WideString& text, TRect& rect, bool selected,
                           uint32_t flags) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TFontStyles style = canvas.Font().Style();
    // Bold is set for measuring too, so that a default item gets the room its bold caption needs.
    if (FDefault) style.Include(TFontStyle::fsBold);
    canvas.Font().SetStyle(style);
    // An empty text or a lone "&" is measured with a space after it.
    const bool measuring = (flags & DT_CALCRECT) != 0;
    const WideString shown = measuring && (text.empty() || text == u"&") ? text + u" " : text;
    // A disabled item is drawn twice, the highlight first and the shadow colour over it; on the
    // selected background the highlight is left out.
    if (!FEnabled && !measuring) {
        if (!selected) ui::DrawTextHighlight(canvas, shown, rect, flags);
        canvas.Font().SetColor(clBtnShadow);
    }
    canvas.DrawText(shown, rect, flags);
}

// Adds up the same insets that DrawOwnLook uses, so a change there is needed here too. With a
// glyph of 16, a caption of 50 and a shortcut of 30, the width is 19 + 1 + 2 + 50 + 1 = 73, plus
// 16 + 30 + 10, which makes 129.
void TMenuItem::MeasureItem(TCanvas& canvas, int& width, int& height) {
    const int glyphRight = GlyphWidth() + kGlyphMargins;
    if (IsLine()) {
        width = glyphRight;
        height = kLineHeight;
    } else {
        TRect rect{0, 0, 0, 0};
        DoDrawText(canvas, FCaption, rect, false,
                   GetAlignmentDrawStyle() | DT_EXPANDTABS | DT_SINGLELINE | DT_NOCLIP |
                       DT_CALCRECT);
        width = glyphRight + 1 + kTextInsetLeft + rect.Width() + kTextInsetRight;
        if (FShortCut != 0)
            width += kShortCutGap + canvas.TextWidth(ShortCutToText(FShortCut)) + kShortCutMargin;
        // At least 19 high; a bitmap 16 high makes it 20, which leaves room for the frame of a
        // checked one.
        height = std::max({rect.Height() + 6, 19, BitmapRoom(*this).cy + 4});
    }
    const TMenu* menu = GetParentMenu();
    // Asked last, when width and height already hold the item's own measure. It needs the
    // owner-draw flag but no drawing handler.
    if ((FOwnerDraw || (menu && menu->OwnerDraw)) && OnMeasureItem)
        OnMeasureItem(this, canvas, width, height);
}
