// TKVLabelInfo, type 5: the board of numbered tiles. The caption is a list of
// tokens each ended by "|"; a token's last character may ask for a badge
// (a degree sign badge 1, "^" badge 2), then for a colour ("r" red, "g"
// green, "b" blue, "?" red with a red outline, "x" red with a white cross).
#include <algorithm>
#include <climits>

#include "controls/kv_label_info.h"
#include "controls/kv_paint.h"

namespace {

constexpr int kTileWidth = 30;
constexpr int kTileHeight = 28;
// Tiles a point is looked for in, at most.
constexpr int kMostTiles = 9998;

TPoint TileTopLeft(int k, int perRow) {
    return TPoint{((k - 1) % perRow) * TKVLabelInfo::kTilePitchX + 2,
                  ((k - 1) / perRow) * TKVLabelInfo::kTilePitchY + 2};
}

// The token k (from 1) of the caption; false when fewer than k - 1 tokens
// come before it.
bool TokenOf(const WideString& caption, int k, WideString& token) {
    size_t from = 0;
    for (int i = 1; i < k; ++i) {
        const size_t bar = caption.find(u'|', from);
        if (bar == WideString::npos) return false;
        from = bar + 1;
    }
    token = caption.substr(from, caption.find(u'|', from) - from);
    return true;
}

struct TTileLook {
    TColor Fill;
    TColor Pen;
    bool Cross;
};

// The colours a code asks for; false for a character that is no code.
bool LookOf(char16_t code, TTileLook& look) {
    const TColor red = kv::Rgb(255, 90, 90);
    switch (code) {
    case u'r':
        look = {red, clBlack, false};
        return true;
    case u'g':
        look = {kv::Rgb(100, 235, 80), clBlack, false};
        return true;
    case u'b':
        look = {kv::Rgb(90, 180, 255), clBlack, false};
        return true;
    case u'?':
        look = {red, clRed, false};
        return true;
    case u'x':
        look = {red, clRed, true};
        return true;
    default:
        look = {clWhite, clBlack, false};
        return false;
    }
}

void PaintBadge(TCanvas& canvas, int x, int y, int badge, int fontHeight) {
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBlack);
    kv::SetArial(canvas, -8, true, clWhite);
    const int left = badge == 1 ? x + 1 : x + 16;
    canvas.Rectangle(left, y + 1, left + 13, y + 8);
    canvas.TextOut(left + 4, y - 1, badge == 1 ? u"1" : u"2");
    kv::SetArial(canvas, fontHeight, true, clBlack);
}

void PaintCross(TCanvas& canvas, int x, int y) {
    canvas.Pen().SetColor(clWhite);
    canvas.Pen().SetWidth(2);
    canvas.MoveTo(x + 4, y + 4);
    canvas.LineTo(x + 26, y + 24);
    canvas.MoveTo(x + 26, y + 4);
    canvas.LineTo(x + 4, y + 24);
    canvas.Pen().SetWidth(1);
}

} // namespace

int TKVLabelInfo::TilesPerRow() const { return std::max(1, Width() / kTilePitchX); }

void TKVLabelInfo::PaintTiles(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    if (w <= 0 || h <= 0) return;
    canvas.Pen().SetColor(FLightColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FLightColor);
    canvas.Rectangle(0, 0, w, h);
    kv::SetArial(canvas, LookFontHeight(-14), true, clBlack);
    const WideString& caption = Caption();
    const int perRow = TilesPerRow();
    size_t from = 0;
    // Each tile takes a token: the caption's length bounds the tiles, and so
    // does the height.
    for (int k = 1;; ++k) {
        const TPoint at = TileTopLeft(k, perRow);
        const size_t bar = caption.find(u'|', from);
        if (at.Y > h || bar == WideString::npos) break;
        PaintTile(canvas, caption.substr(from, bar - from), at.X, at.Y);
        from = bar + 1;
    }
}

void TKVLabelInfo::PaintTile(TCanvas& canvas, WideString token, int x, int y) {
    if (token.empty()) return;
    int badge = 0;
    if (token.back() == u'\u00B0') badge = 1;
    if (token.back() == u'^') badge = 2;
    if (badge) token.pop_back();
    if (token.empty()) return;
    TTileLook look{};
    if (LookOf(token.back(), look)) token.pop_back();
    canvas.Pen().SetColor(look.Pen);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(look.Fill);
    canvas.RoundRect(TRect{x, y, x + kTileWidth, y + kTileHeight}, 5, 5);
    if (look.Pen == clBlack) {
        canvas.MoveTo(x + 30, y + 3);
        canvas.LineTo(x + 30, y + 26);
        canvas.MoveTo(x + 3, y + 28);
        canvas.LineTo(x + 27, y + 28);
        canvas.LineTo(x + 30, y + 25);
    }
    canvas.TextOut(x + (kTileWidth - canvas.TextWidth(token)) / 2,
                   y + (kTileHeight - canvas.TextHeight(u"Wp")) / 2, token);
    if (badge) PaintBadge(canvas, x, y, badge, LookFontHeight(-14));
    if (look.Cross) PaintCross(canvas, x, y);
}

int TKVLabelInfo::GetNumByPosForType5(const TPoint& point) const {
    const int perRow = TilesPerRow();
    for (int k = 1; k <= kMostTiles; ++k) {
        const TPoint at = TileTopLeft(k, perRow);
        if (at.Y > Height()) return 0;
        if (point.X <= at.X + 2 || point.X >= at.X + 28 || point.Y <= at.Y + 2 ||
            point.Y >= at.Y + 26)
            continue;
        WideString token;
        if (!TokenOf(Caption(), k, token)) return 0;
        int number = 0;
        for (const char16_t c : token) {
            if (c < u'0' || c > u'9') break;
            number = number > (INT_MAX - 9) / 10 ? INT_MAX : number * 10 + (c - u'0');
        }
        return number;
    }
    return 0;
}
