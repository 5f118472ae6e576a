#include "controls/kv_label_info.h"

TKVLabelInfo::TKVLabelInfo(TComponent* owner) : TCustomControl(owner) { TabStop = false; }
void TKVLabelInfo::SetLabelType(int labelType) { FLabelType = labelType; }
void TKVLabelInfo::SetLight(bool light) { FLight = light; }
void TKVLabelInfo::SetLightColor(TColor color) { FLightColor = color; }
int TKVLabelInfo::CountLines(const WideString& text) { return text.empty() ? 0 : 1; }
WideString TKVLabelInfo::GetLine(const WideString& text, int n) { return n == 1 ? text : u""; }
void TKVLabelInfo::PaintControl() {}
void TKVLabelInfo::CaptionChanged() { TCustomControl::CaptionChanged(); }
void TKVLabelInfo::PaintInfoBox(TCanvas& canvas) { (void)canvas; }
void TKVLabelInfo::PaintFlatBar(TCanvas& canvas) { (void)canvas; }
void TKVLabelInfo::PaintRaisedBar(TCanvas& canvas) { (void)canvas; }
void TKVLabelInfo::VerticalBlend(TCanvas& canvas, TColor top, TColor bottom, int firstRow,
                                 int lastRow, int left, int right) {
    (void)canvas, (void)top, (void)bottom, (void)firstRow, (void)lastRow, (void)left, (void)right;
}
void TKVLabelInfo::DrawLight(TCanvas& canvas, bool atLeft) { (void)canvas, (void)atLeft; }
