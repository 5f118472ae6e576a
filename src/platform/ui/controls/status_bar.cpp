/*
 * Keeps a list of panels and paints either them or one simple text across the bar. Setters store a
 * value and invalidate the bar, and PaintControl later reads the stored state, so nothing is drawn
 * at the moment of a change. Panels refer back to their bar, and the list owns them. A hint action
 * ends in the same setters, unless OnHint takes it.
 */
#include "platform/ui/controls/status_bar.h"

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/std_actions.h"

namespace {

[[noreturn]] void IndexError(int index) {
    throw EListError(u"Indice de liste hors limites (" + rtl::IntToWide(index) + u")");
}

// One leading tab centres a status text, two put it right (the Windows
// status bar's marks); the tabs are not drawn.
uint32_t AlignmentOfTabs(WideString& text) {
    int tabs = 0;
    while (tabs < 2 && tabs < static_cast<int>(text.size()) && text[tabs] == u'\t')
        ++tabs;
    // Two tabs at most are removed: "\t\tReady" becomes "Ready" with DT_RIGHT, while a third tab
    // would stay in the text.
    text.erase(0, tabs);
    return tabs == 0 ? 0 : tabs == 1 ? DT_CENTER : DT_RIGHT;
}

uint32_t AlignmentFlag(TAlignment alignment) {
    if (alignment == TAlignment::taCenter) return DT_CENTER;
    if (alignment == TAlignment::taRightJustify) return DT_RIGHT;
    return 0;
}

void Bevel(TCanvas& canvas, const TRect& rect, TStatusPanelBevel bevel) {
    if (bevel == TStatusPanelBevel::pbNone) return;
    const bool lowered = bevel == TStatusPanelBevel::pbLowered;
    canvas.Pen().SetColor(lowered ? clBtnShadow : clBtnHighlight);
    // One continuous pen path: up the left side and along the top in the first colour, then down
    // the right side and back along the bottom in the other. Swapping the two colours is all that
    // separates lowered from raised.
    canvas.MoveTo(rect.Left, rect.Bottom - 1);
    canvas.LineTo(rect.Left, rect.Top);
    canvas.LineTo(rect.Right - 1, rect.Top);
    canvas.Pen().SetColor(lowered ? clBtnHighlight : clBtnShadow);
    canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
    canvas.LineTo(rect.Left, rect.Bottom - 1);
}

void DrawPanelText(TCanvas& canvas, TRect rect, const WideString& text, uint32_t align) {
    rect.Left += 3;
    rect.Right -= 3;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // DT_NOPREFIX lets an ampersand in a status text appear as itself instead of underlining the
    // next letter.
    canvas.DrawText(text, rect, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

// An equal value returns early, so setting the same text repeatedly causes no repaint.
template <class T> void TStatusPanel::Put(T& field, const T& value) {
    if (field == value) return;
    field = value;
    FBar.Invalidate();
}

void TStatusPanel::SetText(const WideString& text) { Put(FText, text); }
void TStatusPanel::SetWidth(int width) { Put(FWidth, width); }
void TStatusPanel::SetAlignment(TAlignment alignment) { Put(FAlignment, alignment); }
void TStatusPanel::SetStyle(TStatusPanelStyle style) { Put(FStyle, style); }
void TStatusPanel::SetBevel(TStatusPanelBevel bevel) { Put(FBevel, bevel); }

void TStatusPanel::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TStatusPanel*>(source);
    if (!other) return TPersistent::Assign(source);
    // Goes through the setters so that the bar is invalidated for what differs and an override of
    // SetText takes part.
    SetText(other->FText);
    SetWidth(other->FWidth);
    SetAlignment(other->FAlignment);
    SetStyle(other->FStyle);
    SetBevel(other->FBevel);
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return FItems[static_cast<size_t>(index)].get();
}

TStatusPanel* TStatusPanels::Insert(int index) {
    // Count() itself is allowed here, unlike in Items and Delete, and appends.
    if (index < 0 || index > Count()) IndexError(index);
    auto panel = FBar.NewPanel();
    // Taken before the move empties panel. The list keeps ownership; the returned pointer survives
    // later insertions, because the vector moves the unique_ptrs and not the panels, and ends with
    // Delete or Clear.
    TStatusPanel* made = panel.get();
    FItems.insert(FItems.begin() + index, std::move(panel));
    FBar.Invalidate();
    return made;
}

void TStatusPanels::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    FItems.erase(FItems.begin() + index);
    FBar.Invalidate();
}

void TStatusPanels::Clear() {
    FItems.clear();
    FBar.Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 150, 19);
    SetColor(clBtnFace);
    SetAlign(TAlign::alBottom);
}

std::unique_ptr<TStatusPanels> TStatusBar::CreatePanels() {
    return std::make_unique<TStatusPanels>(*this);
}

TStatusPanels& TStatusBar::Panels() {
    // Made on first use and not in the constructor, where a derived bar's CreatePanels would not
    // yet be reached.
    if (!FPanels) FPanels = CreatePanels();
    return *FPanels;
}

void TStatusBar::SetSimplePanel(bool simplePanel) {
    FSimplePanel = simplePanel;
    Invalidate();
}

void TStatusBar::SetSimpleText(const WideString& text) {
    if (text == FSimpleText) return;
    FSimpleText = text;
    Invalidate();
}

bool TStatusBar::DoHint() {
    if (!OnHint) return false;
    OnHint(this);
    return true;
}

bool TStatusBar::ExecuteAction(TAction& action) {
    // The order matters: DoHint comes last, so OnHint runs for hint actions under AutoHint and for
    // no others. When it runs, the result is false, as the bar itself has shown nothing.
    if (!AutoHint || !dynamic_cast<THintAction*>(&action) || DoHint()) return false;
    if (!FSimplePanel && Panels().Count() > 0) {
        Panels().Items(0)->SetText(action.Hint());
    } else {
        SetSimpleText(action.Hint());
    }
    return true;
}

// Sums the widths before the panel. In a bar 200 wide with three panels of 50, panel 1 spans 50 to
// 100 and panel 2, the last, spans 100 to 200 whatever its own width. An index past the end raises
// EListError through Items.
TRect TStatusBar::PanelRect(int index) {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += Panels().Items(i)->Width();
    const bool last = index == Panels().Count() - 1;
    const int right = last ? Width() : left + Panels().Items(index)->Width();
    return TRect{left, 0, right, Height()};
}

void TStatusBar::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    canvas.Font().Assign(&Font());
    if (FSimplePanel || Panels().Count() == 0) {
        // A copy, because AlignmentOfTabs strips the tabs from the string it is given and
        // SimpleText must keep them.
        WideString text = FSimpleText;
        const uint32_t align = AlignmentOfTabs(text);
        DrawPanelText(canvas, ClientRect(), text, align);
        return;
    }
    for (int i = 0; i < Panels().Count(); ++i)
        DrawPanel(i);
}

void TStatusBar::DrawPanel(int index) {
    TCanvas& canvas = Canvas();
    TStatusPanel& panel = *Panels().Items(index);
    TRect rect = PanelRect(index);
    // Leaves a gap of two pixels before the next panel. A panel from 50 to 100 gets its bevel from
    // 50 to 98 and its contents from 51 to 97, clear of the bevel lines.
    rect.Right -= 2;
    Bevel(canvas, rect, panel.Bevel());
    const TRect inside{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    if (panel.Style() == TStatusPanelStyle::psOwnerDraw) {
        // Without a handler an owner-drawn panel shows its bevel alone; its text is not drawn.
        if (OnDrawPanel) OnDrawPanel(this, &panel, inside);
        return;
    }
    DrawPanelText(canvas, inside, panel.Text(), AlignmentFlag(panel.Alignment()));
}
