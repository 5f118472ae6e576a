/*
 * Shows one line of text and keeps two font sizes apart: the nominal one, which is stored and
 * scaled, and the label's current one, which may be smaller so that a source's text fits. Loading,
 * saving, editing and rescaling raise FRefreshDue, which makes the next Refresh of a source
 * measure again and set the time of the following measurement. A fixed caption is left alone by
 * Refresh, the user text is read when due, and a source is read on every call.
 */
#include "display/modules/display_text.h"

#include <map>

#include "display/modules/display_host.h"
#include "display/modules/text_sources.h"
#include "foundation/canvas_text.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "unicode/controls/uc_controls.h"

namespace {

TAlignmentCode AlignmentCode(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return acLeft;
    case TAlignment::taRightJustify:
        return acRight;
    case TAlignment::taCenter:
        return acCentre;
    }
    return acLeft;
}

// Codes other than right and centred, unknown ones included, become left and are saved back as 0.
TAlignment AlignmentOfCode(int code) {
    if (code == acRight) return TAlignment::taRightJustify;
    if (code == acCentre) return TAlignment::taCenter;
    return TAlignment::taLeftJustify;
}

} // namespace

TDisplayText::TDisplayText(TDisplayHost& host)
    : TDisplayModule(host), FLabel(new TUcLabel(nullptr)) {
    // The width must stay what the model or the editor gave, because source texts are fitted to
    // it; an autosizing label would follow its text instead.
    FLabel->SetAutoSize(false);
    FLabel->SetTransparent(true);
    FLabel->ShowAccelChar = false;
    FLabel->SetCaption(u"");
    FNominalFontSize = FLabel->Font().Size();
}

TDisplayText::~TDisplayText() { FLabel->SetParent(nullptr); }

WideString TDisplayText::GetDescription() const {
    // The list of source names has no entry for a fixed caption or the user text, so both are
    // answered before the lookup.
    if (FDisplayType == TEXT_SOURCE_FIXED) return u"\"" + FLabel->Caption() + u"\"";
    if (FDisplayType == TEXT_SOURCE_USER_TEXT) return u"USER TEXT";
    std::map<int, WideString> names;
    ListTextDataSourceNames(names);
    const auto found = names.find(FDisplayType);
    return found == names.end() ? WideString() : found->second;
}

void TDisplayText::SetParent(TWinControl* parent) { FLabel->SetParent(parent); }

void TDisplayText::Show() { FLabel->Show(); }

// The label shows its background and its nominal size while the dialog is open.
void TDisplayText::Edit() {
    FLabel->SetTransparent(false);
    FLabel->Font().SetSize(FNominalFontSize);
    TDisplayModule::Edit();
    FLabel->SetTransparent(true);
    // The label was put at its nominal size above, where a source's text may be too wide, so the
    // next tick has to fit it again.
    FRefreshDue = true;
}

void TDisplayText::SetDisplayType(int displayType) {
    FDisplayType = displayType;
    FRefreshDue = true;
}

void TDisplayText::SetNominalFontSize(int size) {
    FNominalFontSize = size;
    FLabel->Font().SetSize(size);
    FRefreshDue = true;
}

void TDisplayText::Load(TKVDbParameters& parameters) {
    FDisplayType = parameters.GetIntValue("DISPLAY_TYPE", 0);
    FLabel->SetCaption(parameters.GetWideValue("CAPTION"));
    LoadModuleBounds(parameters, *FLabel);
    FLabel->Font().Assign(parameters.GetFontValue("FONT"));
    FLabel->SetColor(parameters.GetColorValue("COLOR"));
    FLabel->SetAlignment(AlignmentOfCode(parameters.GetIntValue("ALIGNMENT", 0)));
    // Must follow the font's assignment; read earlier, it would be the size of the previous font.
    FNominalFontSize = FLabel->Font().Size();
    FRefreshDue = true;
}

bool TDisplayText::Save(TKVDbParameters& parameters) {
    // A shrunk text is stored at the size the user chose.
    FLabel->Font().SetSize(FNominalFontSize);
    // The label stays at the nominal size after the save, so a text that had been shrunk is fitted
    // again at the next tick.
    FRefreshDue = true;
    try {
        parameters.SetIntValue("DISPLAY_TYPE", FDisplayType);
        parameters.SetWideValue("CAPTION", FLabel->Caption());
        SaveModuleBounds(parameters, *FLabel);
        parameters.SetFontValue("FONT", &FLabel->Font());
        parameters.SetColorValue("COLOR", FLabel->Color());
        parameters.SetIntValue("ALIGNMENT", AlignmentCode(FLabel->Alignment()));
    } catch (const TKVDbException&) {
        return false;
    }
    return true;
}

void TDisplayText::Move(int dx, int dy) { MoveModuleControl(*FLabel, dx, dy); }

void TDisplayText::Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) {
    RescaleModuleControl(*FLabel, oldWidth, newWidth, oldHeight, newHeight);
    // Scales the nominal size, not the label's current one; otherwise a text shrunk to fit would
    // carry its reduced size into the model.
    SetNominalFontSize(
        ScaleModuleFontSize(FNominalFontSize, oldWidth, newWidth, oldHeight, newHeight));
}

void TDisplayText::SetFont(const TFont& font) { FLabel->Font().Assign(&font); }

void TDisplayText::ChangeFontSize(int step) { SetNominalFontSize(FNominalFontSize + step); }

bool TDisplayText::RefreshIsDue(uint32_t now) const {
    // The signed difference survives the wrap of the 32-bit tick count. Scheduled at 0xFFFFFF00,
    // the next time is 0x6D0; at 0xFFFFFFF0 the difference is negative and nothing is due, while a
    // plain comparison would already say yes.
    return FRefreshDue || static_cast<int32_t>(now - FNextRefreshTime) >= 0;
}

void TDisplayText::Schedule(uint32_t now) {
    FNextRefreshTime = now + kRefreshPeriod;
    FRefreshDue = false;
}

void TDisplayText::Refresh() {
    if (FDisplayType == TEXT_SOURCE_FIXED) return;
    const uint32_t now = GetTickCount();
    if (FDisplayType != TEXT_SOURCE_USER_TEXT) {
        ShowSourceText(FDisplayType, now);
        return;
    }
    // The user text is only copied, never fitted: this branch leaves the font size as it is.
    if (!RefreshIsDue(now)) return;
    Schedule(now);
    const WideString text = GetHost().GetUserText();
    if (text != FLabel->Caption()) FLabel->SetCaption(text);
}

void TDisplayText::ShowSourceText(int code, uint32_t now) {
    WideString text = ReadTextDataSource(GetHost(), code);
    // A right-aligned value keeps a small gap to the right edge.
    if (FLabel->Alignment() == TAlignment::taRightJustify) text += u" ";
    // Compared after the gap is added, because the caption was stored with it; without that order
    // a right-aligned text would look changed on every tick. An unchanged text still goes on to be
    // measured when due, which picks up a new width or nominal size.
    if (text == FLabel->Caption() && !RefreshIsDue(now)) return;
    const int size = FittingFontSize(text);
    if (FLabel->Font().Size() != size) FLabel->Font().SetSize(size);
    FLabel->SetCaption(text);
    Schedule(now);
}

// The canvas takes over the label's font so that the measured face and style match the drawn ones.
// The limit passed on is the nominal size, not the current one, which is what lets a shrunk text
// grow again.
int TDisplayText::FittingFontSize(const WideString& text) {
    TCanvas& canvas = FMeasureCanvas ? *FMeasureCanvas : FLabel->Canvas();
    canvas.Font().Assign(&FLabel->Font());
    return FitFontToWidth(&canvas, text, FLabel->Width(), FNominalFontSize);
}
