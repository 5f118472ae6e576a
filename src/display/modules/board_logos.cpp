/*
 * Paints two captioned boxes in memory and appends them to an image list, where the drawing code
 * picks them by position.
 */
#include "display/modules/board_logos.h"

#include "controls/kv_bitmap.h"
#include "controls/kv_image_list.h"

namespace {

void DrawLogo(TKVImageList& list, int width, int height, TColor background,
              const WideString& name) {
    TKVBitmap logo;
    logo.SetSize(width, height);
    TCanvas& canvas = logo.Canvas();
    canvas.Brush().SetColor(background);
    canvas.FillRect(TRect{0, 0, width, height});
    canvas.Brush().SetColor(clWhite);
    canvas.FrameRect(TRect{2, 2, width - 2, height - 2});
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(14);
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.Font().SetColor(clWhite);
    // The frame leaves the brush white and text output fills its background with the brush, so
    // without a clear brush the white name would stand on a white block.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TSize extent = canvas.TextExtent(name);
    canvas.TextOut((width - extent.cx) / 2, (height - extent.cy) / 2, name);
    list.AddPicture(logo);
}

} // namespace

void AddBoardLogos(TKVImageList& list) {
    DrawLogo(list, 96, 32, static_cast<TColor>(0x8C4A10), u"OXEL");
    DrawLogo(list, 128, 32, static_cast<TColor>(0x2020C8), u"ZEZ EZIRI");
}
