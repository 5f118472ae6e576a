/*
 * Carries out the part of a canvas that does not depend on how pixels are made: laying out text,
 * placing it, wrapping drawing in change notices and recording which canvas a device context
 * belongs to. DrawText has LayoutText turn a string into positioned lines, then sends each through
 * ExtTextOut, which calls the backend's DoExtTextOut between Changing and Changed. TextOut and
 * TextRect reach the same primitive after adjusting x and the options. Font, brush and pen
 * position are shared state, so text is measured and drawn with whatever is set at the call. The
 * map of device contexts is shared by all canvases and kept current through Selected.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/graphics/blit.h"
#include "platform/graphics/graphic.h"

namespace {

// "&&" becomes "&" and any other "&" goes, marking the character after it:
// marked is the place in the result of the last one marked (npos for none).
WideString WithoutPrefixes(const WideString& text, size_t& marked) {
    // For example "a&&b&c" gives "a&bc" with marked = 3, the place of "c" in the result rather
    // than in the source. With several marks the last one wins.
    WideString out;
    out.reserve(text.size());
    marked = WideString::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // A lone "&" at the very end has nothing to mark and is dropped.
            if (i + 1 == text.size()) break;
            ++i;
            if (text[i] != u'&') marked = out.size();
        }
        out += text[i];
    }
    return out;
}

// Tabs become spaces up to the next multiple of eight characters.
WideString WithTabsExpanded(const WideString& text) {
    // Columns are counted in the expanded result, from the last line end, and in UTF-16 units
    // rather than pixels. "ab\tc" has its tab at column 2 and gets six spaces; a tab at column 8
    // gets a full eight.
    WideString out;
    for (char16_t c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        const size_t lineStart = out.find_last_of(u"\r\n");
        const size_t column =
            lineStart == WideString::npos ? out.size() : out.size() - lineStart - 1;
        out.append(8 - column % 8, u' ');
    }
    return out;
}

std::vector<WideString> SplitLines(const WideString& text) {
    // Starting with one line means empty text still gives one empty row, and a trailing line end
    // gives an empty last one.
    std::vector<WideString> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // A CR followed by LF is one line end; either of them alone also counts.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
            continue;
        }
        lines.back() += text[i];
    }
    return lines;
}

// x + a, held within the 32-bit coordinates.
int32_t Moved(int32_t x, int64_t a) {
    // The sum is made in 64 bits before clamping, so 2147483647 moved by 10 stays at 2147483647
    // instead of overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(x + a, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Each device context and the canvas selected into it last (a canvas is
// selected into one context at most). Never destroyed, so a canvas that
// outlives the statics still leaves it.
std::unordered_map<HDC, TCanvas*>& DeviceContexts() {
    static auto* contexts = new std::unordered_map<HDC, TCanvas*>();
    return *contexts;
}

} // namespace

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { Selected(nullptr); }

HDC TCanvas::Selected(HDC deviceContext) {
    auto& contexts = DeviceContexts();
    // The old entry is erased only while it still names this canvas. Another canvas may have been
    // selected into the same context since, and its entry must stay.
    if (FSelected && FSelected != deviceContext) {
        const auto found = contexts.find(FSelected);
        if (found != contexts.end() && found->second == this) contexts.erase(found);
    }
    FSelected = deviceContext;
    if (deviceContext) contexts[deviceContext] = this;
    return deviceContext;
}

TCanvas* DeviceContextCanvas(HDC deviceContext) {
    if (!deviceContext) return nullptr;
    const auto& contexts = DeviceContexts();
    const auto found = contexts.find(deviceContext);
    if (found == contexts.end()) return nullptr;
    // A canvas moved to another surface since it handed this one out.
    TCanvas* canvas = found->second;
    // Handle() runs through Selected and may erase or add map entries, so the canvas was copied
    // out of the iterator first and the iterator is not used after this call.
    return canvas->Handle() == deviceContext ? canvas : nullptr;
}

TRect TCanvas::TextCell(int32_t x, int32_t y, TSize size) {
    return TRect{x, y, Moved(x, size.cx), Moved(y, size.cy)};
}

void TCanvas::ExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                         const WideString& text) {
    Changing();
    DoExtTextOut(x, y, options, rect, text);
    Changed();
}

void TCanvas::TextOut(int32_t x, int32_t y, const WideString& text) {
    const int32_t width = TextWidth(text);
    // With x = 100 and a width of 40 on a right-to-left canvas, the text is drawn at 141 and the
    // pen ends at 181, since the pen is set from the moved x.
    if (CanvasOrientation == TCanvasOrientation::coRightToLeft) x = Moved(x, int64_t{width} + 1);
    ExtTextOut(x, y, TextFlags, nullptr, text);
    FPenPos = TPoint{Moved(x, width), y};
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const WideString& text) {
    int options = TextFlags | ETO_CLIPPED;
    if (FBrush.Style() != TBrushStyle::bsClear) options |= ETO_OPAQUE;
    if ((TextFlags & ETO_RTLREADING) && CanvasOrientation == TCanvasOrientation::coRightToLeft)
        x = Moved(x, int64_t{TextWidth(text)} + 1);
    ExtTextOut(x, y, options, &rect, text);
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

int32_t TCanvas::LayoutText(const WideString& source, TRect& rect, uint32_t flags,
                            std::vector<TTextLine>& lines) {
    // Runs in a fixed order: prefixes, tabs, line ends, wrapping, measuring, then placing. Later
    // steps rely on earlier ones, as the mark's index refers to the text without prefixes and the
    // widths belong to the final rows. The rectangle's width must be set on entry when wrapping,
    // even with DT_CALCRECT.
    size_t marked = WideString::npos;
    WideString text = (flags & DT_NOPREFIX) ? source : WithoutPrefixes(source, marked);
    // The marked character's place once tabs are expanded and line ends dropped.
    WideString beforeMark = marked == WideString::npos ? WideString() : text.substr(0, marked);
    if (flags & DT_EXPANDTABS) {
        text = WithTabsExpanded(text);
        // A tab's width depends only on what precedes it, so expanding the part before the mark by
        // itself gives the same length as it has in the whole text.
        beforeMark = WithTabsExpanded(beforeMark);
    }
    std::vector<WideString> paragraphs;
    const auto lineEnd = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    if (flags & DT_SINGLELINE) {
        std::erase_if(text, lineEnd);
        std::erase_if(beforeMark, lineEnd);
        paragraphs.push_back(text);
    } else {
        paragraphs = SplitLines(text);
    }
    std::vector<WideString> rows;
    const bool wrap = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE);
    for (const WideString& paragraph : paragraphs) {
        if (!wrap) {
            rows.push_back(paragraph);
            continue;
        }
        // Greedy: words are added while the line fits; a word wider than the
        // rectangle stands alone on its line.
        WideString line;
        size_t i = 0;
        // Tells a line that has not begun from one whose first word is empty. Repeated spaces
        // produce empty words, which keep the spacing when joined; the space at a break is
        // dropped.
        bool any = false;
        while (i < paragraph.size()) {
            size_t end = paragraph.find(u' ', i);
            if (end == WideString::npos) end = paragraph.size();
            const WideString word = paragraph.substr(i, end - i);
            const WideString candidate = any ? line + u' ' + word : word;
            if (any && TextWidth(candidate) > rect.Width()) {
                rows.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
            i = end + 1;
        }
        // Also reached for an empty paragraph, which thus keeps its blank row.
        rows.push_back(line);
    }
    const int32_t lineHeight = TextHeight(u" ");
    int32_t maxWidth = 0;
    std::vector<int32_t> widths;
    for (const WideString& row : rows) {
        widths.push_back(TextWidth(row));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int32_t rise = rows.empty() ? 0 : TextRise(rows[0]);
    const int32_t height = rise + lineHeight * static_cast<int32_t>(rows.size());
    int32_t top = Moved(rect.Top, rise);
    int32_t result = height;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) top = rect.Top + (rect.Height() - lineHeight) / 2;
        if (flags & DT_BOTTOM) top = rect.Bottom - lineHeight;
        if (flags & (DT_VCENTER | DT_BOTTOM)) result = top - rect.Top + lineHeight;
    }
    // Returns before lines is touched, so DrawText, which passes an empty list, draws nothing when
    // only measuring.
    if (flags & DT_CALCRECT) {
        rect.Right = rect.Left + maxWidth;
        rect.Bottom = rect.Top + height;
        return height;
    }
    lines.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        int32_t x = rect.Left;
        // DT_RIGHT is tested second and overrides DT_CENTER.
        if (flags & DT_CENTER) x = rect.Left + (rect.Width() - widths[i]) / 2;
        if (flags & DT_RIGHT) x = rect.Right - widths[i];
        lines.push_back(TTextLine{rows[i], x, top + lineHeight * static_cast<int32_t>(i)});
    }
    // The accelerator is underlined on a text of one line (not in a text
    // broken into several).
    if (marked != WideString::npos && rows.size() == 1 && beforeMark.size() < rows[0].size())
        lines[0].Underlined = beforeMark.size();
    return result;
}

void TCanvas::Underline(const TTextLine& line, const TRect& clip, bool clipped) {
    const int32_t height = TextHeight(u" ");
    const int32_t x = line.X + TextWidth(line.Text.substr(0, line.Underlined));
    // The bar sits an eighth of the height above the cell's bottom, but at least one pixel: height
    // 16 puts it at Y + 14, height 6 at Y + 5.
    const int32_t y = line.Y + height - std::max(1, height / 8);
    TRect bar{x, y, x + TextWidth(line.Text.substr(line.Underlined, 1)), y + 1};
    if (clipped) bar = IntersectRect(bar, clip);
    if (bar.IsEmpty()) return;
    // FillRect paints with the canvas's own brush, so its colour and style are saved, replaced by
    // the font's colour and a solid style, and put back afterwards.
    const TColor color = Brush().Color();
    const TBrushStyle style = Brush().Style();
    Brush().SetColor(Font().Color());
    Brush().SetStyle(TBrushStyle::bsSolid);
    FillRect(bar);
    Brush().SetColor(color);
    Brush().SetStyle(style);
}

// With 0, LayoutText adds no space above the first line and DrawText clips to the plain cell.
int32_t TCanvas::TextRise(const WideString&) { return 0; }

int32_t TCanvas::DrawText(const WideString& text, TRect& rect, uint32_t flags) {
    // Each line goes out through ExtTextOut and raises its own pair of change notices. TextFlags
    // is not consulted here.
    std::vector<TTextLine> lines;
    const int32_t height = LayoutText(text, rect, flags, lines);
    const int reading = (flags & DT_RTLREADING) ? ETO_RTLREADING : 0;
    for (const TTextLine& line : lines) {
        const bool clipped = !(flags & DT_NOCLIP);
        if (!clipped) {
            ExtTextOut(line.X, line.Y, reading, nullptr, line.Text);
        } else {
            const TRect cell =
                TextCell(line.X, line.Y, TSize{TextWidth(line.Text), TextHeight(u" ")});
            const TRect visible = IntersectRect(cell, rect);
            // Tested on the cell without its rise, so a line whose cell is outside the rectangle
            // is skipped even if its accents would reach in.
            if (!visible.IsEmpty()) {
                // The rise above the cell is drawn too (measured for the lines
                // shown only: a memo draws all its text); a brush that is not
                // clear still fills the cell alone, not the line above.
                const int32_t rise = TextRise(line.Text);
                const TRect inked = IntersectRect(
                    TRect{cell.Left, Moved(cell.Top, -int64_t{rise}), cell.Right, cell.Bottom},
                    rect);
                const int opaque =
                    FBrush.Style() != TBrushStyle::bsClear && rise == 0 ? ETO_OPAQUE : 0;
                ExtTextOut(line.X, line.Y, reading | ETO_CLIPPED | opaque, &inked, line.Text);
            }
        }
        // Drawn after the text, because a brush that is not clear fills the cell and would cover
        // the bar.
        if (line.Underlined != WideString::npos && !(flags & DT_HIDEPREFIX))
            Underline(line, rect, clipped);
    }
    return height;
}

void TCanvas::Draw(int32_t x, int32_t y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    // Leaves the change notices to StretchDraw, so they are not raised twice.
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    Changing();
    // Asking both canvases for their Handle() also selects each into its context.
    StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(),
               sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height(), CopyMode);
    Changed();
}
