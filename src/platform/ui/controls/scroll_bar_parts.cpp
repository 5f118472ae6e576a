/*
 * Lays out, draws and hit-tests a scroll bar that has no widget of its own. LayoutScrollBar turns
 * a band and a range of positions into rectangles, which the drawing and the mouse functions then
 * share. TScrollBarMouse carries a press from Down through Move and Up to TakeClick. The positions
 * it hands back for a press or a drag aren't clamped to First..Last, so that is left to the
 * caller.
 */
#include "platform/ui/controls/scroll_bar_parts.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/colors.h"
#include "platform/ui/button_face.h"

namespace ui {

namespace {

constexpr int kMinThumb = 8;

// The track halfway between the scroll-bar colour and the light edge of the
// buttons, as the classic dithered track looks, so the thumb stands out.
TColor TrackColor() {
    const TColor bar = ColorToRGB(clScrollBar);
    const TColor light = ColorToRGB(clBtnHighlight);
    TColor mixed = 0;
    // Each 8-bit channel is averaged by itself, so nothing carries into the next: 0xC0 and 0xFF
    // give 0xDF.
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((((bar >> shift) & 0xFF) + ((light >> shift) & 0xFF)) / 2) << shift;
    return mixed;
}

} // namespace

// The thumb's length is its share of the positions that show; its place on
// the track is the position's place between the first and the last.
TScrollBarParts LayoutScrollBar(const TRect& band, bool vertical, int first, int last, int position,
                                int page, int count) {
    TScrollBarParts bar;
    bar.Band = band;
    bar.First = first;
    bar.Last = std::max(first, last);
    bar.Position = position;
    bar.Page = std::max(1, page);
    const int length = vertical ? band.Height() : band.Width();
    // In a short band the buttons share the length: 20 pixels give two buttons of 10, no track and
    // so no thumb.
    const int button = std::min(kScrollBarSize, length / 2);
    const TRect& b = band;
    if (vertical) {
        bar.Before = TRect{b.Left, b.Top, b.Right, b.Top + button};
        bar.After = TRect{b.Left, b.Bottom - button, b.Right, b.Bottom};
        bar.Track = TRect{b.Left, bar.Before.Bottom, b.Right, bar.After.Top};
    } else {
        bar.Before = TRect{b.Left, b.Top, b.Left + button, b.Bottom};
        bar.After = TRect{b.Right - button, b.Top, b.Right, b.Bottom};
        bar.Track = TRect{bar.Before.Right, b.Top, bar.After.Left, b.Bottom};
    }
    const int track = vertical ? bar.Track.Height() : bar.Track.Width();
    if (track <= 0 || bar.Last == bar.First || count <= 0) return bar; // no thumb
    // A band of 100 leaves a track of 68; with 10 of 40 items showing the thumb is 17 long. The
    // inner min keeps the lower bound from passing the upper one when the track is shorter than
    // kMinThumb.
    const int thumb = std::clamp(static_cast<int>(int64_t{track} * bar.Page / count),
                                 std::min(kMinThumb, track), track);
    // The thumb's start travels over the track less the thumb: with 51 pixels of room, position 15
    // of 0..30 lies at 25. The test above rules out a zero divisor.
    const int offset = static_cast<int>(int64_t{track - thumb} * (bar.Position - bar.First) /
                                        (bar.Last - bar.First));
    bar.Thumb =
        vertical ? TRect{b.Left, bar.Track.Top + offset, b.Right, bar.Track.Top + offset + thumb}
                 : TRect{bar.Track.Left + offset, b.Top, bar.Track.Left + offset + thumb, b.Bottom};
    return bar;
}

void DrawScrollBar(TCanvas& canvas, const TScrollBarParts& bar, bool vertical) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(TrackColor());
    canvas.FillRect(bar.Track);
    DrawButtonFace(canvas, bar.Before);
    DrawButtonFace(canvas, bar.After);
    DrawArrow(canvas, bar.Before, vertical ? TArrowDirection::adUp : TArrowDirection::adLeft,
              clBtnText);
    DrawArrow(canvas, bar.After, vertical ? TArrowDirection::adDown : TArrowDirection::adRight,
              clBtnText);
    DrawButtonFace(canvas, bar.Thumb);
}

int ScrollBarPress(const TScrollBarParts& bar, bool vertical, TPoint point, bool& onThumb,
                   int& grip) {
    onThumb = false;
    if (bar.Before.Contains(point)) return bar.Position - 1;
    if (bar.After.Contains(point)) return bar.Position + 1;
    if (bar.Thumb.Contains(point)) {
        onThumb = true;
        grip = vertical ? point.Y - bar.Thumb.Top : point.X - bar.Thumb.Left;
        return bar.Position;
    }
    // On the track beside the thumb, the page turns toward the point.
    if (vertical ? point.Y < bar.Thumb.Top : point.X < bar.Thumb.Left)
        return bar.Position - bar.Page;
    return bar.Position + bar.Page;
}

int ScrollBarDragPosition(const TScrollBarParts& bar, bool vertical, TPoint point, int grip) {
    const int track = vertical ? bar.Track.Height() : bar.Track.Width();
    const int thumb = vertical ? bar.Thumb.Height() : bar.Thumb.Width();
    // A thumb that fills the track can't move, and room would be a zero divisor below.
    if (track <= thumb) return bar.Position;
    const int at = (vertical ? point.Y - bar.Track.Top : point.X - bar.Track.Left) - grip;
    const int64_t span = bar.Last - bar.First;
    const int64_t room = track - thumb;
    // Half of room is added to round to the nearest position. The thumb laid out at 25 for
    // position 15 (span 30, room 51) gives 775 / 51 = 15 again, where plain truncation of 750 / 51
    // would give 14.
    return bar.First + static_cast<int>((at * span + room / 2) / room);
}

bool TScrollBarMouse::Down(bool shown, const TScrollBarParts& bar, TMouseButton button,
                           TPoint point, int& position) {
    // Set anew by each press, so a press whose click was never taken leaves nothing behind.
    FPress = shown && button == TMouseButton::mbLeft && bar.Band.Contains(point);
    FThumbDrag = false;
    if (FPress) position = ScrollBarPress(bar, FVertical, point, FThumbDrag, FGrip);
    return FPress;
}

bool TScrollBarMouse::Move(const TScrollBarParts& bar, TPoint point, int& position) const {
    if (FThumbDrag) position = ScrollBarDragPosition(bar, FVertical, point, FGrip);
    return FThumbDrag;
}

bool TScrollBarMouse::Up(TMouseButton button) {
    if (!FPress || button != TMouseButton::mbLeft) return false;
    // FPress stays set here: TakeClick still needs it to claim the click that follows the release.
    FThumbDrag = false;
    return true;
}

} // namespace ui
