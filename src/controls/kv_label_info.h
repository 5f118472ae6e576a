#pragma once
// TKVLabelInfo: a label that paints itself in the look LabelType chooses:
// 0 a rounded information box (one or two centred lines, shrunk to fit),
// 1 a flat title bar, 2 a raised title bar in the caption colours, with an
// optional coloured square (Light); 3 a note box and 4 a small note with a
// shadow, their caption word-wrapped; 5 a board of numbered coloured tiles.
// Other types paint nothing.
#include "controls/kv_edit.h"

class TKVLabelInfo : public TCustomControl {
public:
    explicit TKVLabelInfo(TComponent* owner);
    WideString ClassName() const override { return u"TKVLabelInfo"; }

    int LabelType() const { return FLabelType; }
    void SetLabelType(int labelType);
    bool Light() const { return FLight; }
    void SetLight(bool light);
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor color);
    // Replaces each look's own font height when not 0; used at the next paint.
    int FontHeight() const { return FFontHeight; }
    void SetFontHeight(int height) { FFontHeight = height; }
    bool AutoLoadMessage = false;

    // The number of the type 5 tile under a client point: the leading digits
    // of its token, 0 when no tile is there or its token has no number.
    int GetNumByPosForType5(const TPoint& point) const;
    // Type 5 tiles: their pitch and size.
    static constexpr int kTilePitchX = 32;
    static constexpr int kTilePitchY = 30;

    static int CountLines(const WideString& text);
    // Line n (from 1) of the text split at CR LF; "" when there is none.
    static WideString GetLine(const WideString& text, int n);

protected:
    void PaintControl() override;
    void CaptionChanged() override;

private:
    void PaintInfoBox(TCanvas& canvas);
    void PaintFlatBar(TCanvas& canvas);
    void PaintRaisedBar(TCanvas& canvas);
    void PaintNoteBox(TCanvas& canvas);
    void PaintSmallNote(TCanvas& canvas);
    // The caption in lines that fit the width, from the top, 6 from the left.
    void WordWrap(TCanvas& canvas);
    void PaintTiles(TCanvas& canvas);
    // One tile of the board from its token (its codes at its end).
    void PaintTile(TCanvas& canvas, WideString token, int x, int y);
    // Tiles per row of the board.
    int TilesPerRow() const;
    void VerticalBlend(TCanvas& canvas, TColor top, TColor bottom, int firstRow, int lastRow,
                       int left, int right);
    void DrawLight(TCanvas& canvas, bool atLeft);
    int LookFontHeight(int own) const { return FFontHeight != 0 ? FFontHeight : own; }

    int FLabelType = 0;
    bool FLight = false;
    TColor FLightColor = static_cast<TColor>(255);
    int FFontHeight = 0;
};
