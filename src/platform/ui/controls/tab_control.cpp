/*
 * Keeps a row of tabs, each with a text, an object and an image index, and draws it above a framed
 * display area. Every edit of the list adjusts the selected index and the first tab the strip
 * shows, then calls TabsChanged. Measuring, hit testing and painting share one set of rectangles,
 * so a click lands where a tab was drawn. A person's choice by mouse, arrow key or accelerator
 * first asks OnChanging and then fires OnChange; SetTabIndex called from code fires neither.
 */
#include "platform/ui/controls/tab_control.h"

#include <algorithm>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/controls/bevels.h"

namespace {

constexpr int TabPadding = 6;  // each side of a tab's text
constexpr int StripMargin = 2; // before the first tab and above the tabs

} // namespace

TCustomTabControl::TCustomTabControl(TComponent* owner) : TCustomControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 289, 193);
}

// Throws EListError outside 0 to TabCount() - 1, so callers run it before they index FTabs, whose
// operator[] checks nothing.
void TCustomTabControl::CheckIndex(int index) const {
    if (index < 0 || index >= TabCount())
        throw EListError(u"Indice de liste hors limites (" + rtl::IntToWide(index) + u")");
}

const WideString& TCustomTabControl::TabText(int index) const {
    CheckIndex(index);
    return FTabs[static_cast<size_t>(index)].Text;
}

// A new text changes the tab's width, which can push the selected tab past the right edge, hence
// ShowSelectedTab before TabsChanged.
void TCustomTabControl::SetTabText(int index, const WideString& text) {
    CheckIndex(index);
    FTabs[static_cast<size_t>(index)].Text = text;
    FTabs[static_cast<size_t>(index)].ImageIndex = GetImageIndex(index);
    UpdateTabImages();
    ShowSelectedTab();
    TabsChanged();
}

void TCustomTabControl::InsertTab(int index, const WideString& text, TObject* object) {
    // Only a negative index throws; one past the end is cut to TabCount() and appends.
    if (index < 0) CheckIndex(index);
    index = std::min(index, TabCount());
    FTabs.insert(FTabs.begin() + index, TTab{text, object, -1});
    // The selection stays on its tab: with tab 2 selected, inserting at 2 makes it 3, inserting at
    // 3 leaves it 2. No selection (-1) stays -1, as index is at least 0 here.
    if (FTabIndex >= index) ++FTabIndex;
    FTabs[static_cast<size_t>(index)].ImageIndex = GetImageIndex(index);
    UpdateTabImages();
    ShowSelectedTab();
    TabsChanged();
}

void TCustomTabControl::DeleteTab(int index) {
    CheckIndex(index);
    FTabs.erase(FTabs.begin() + index);
    // Deleting the selected tab leaves none selected rather than moving to a neighbour, and
    // OnChange does not fire. With tab 2 selected, deleting tab 0 makes it 1.
    if (FTabIndex == index)
        FTabIndex = -1;
    else if (FTabIndex > index)
        --FTabIndex;
    ShowSelectedTab();
    TabsChanged();
}

void TCustomTabControl::ClearTabs() {
    FTabs.clear();
    FTabIndex = -1;
    FFirstTab = 0;
    TabsChanged();
}

TObject* TCustomTabControl::TabObject(int index) const {
    CheckIndex(index);
    return FTabs[static_cast<size_t>(index)].Object;
}

void TCustomTabControl::SetTabObject(int index, TObject* object) {
    CheckIndex(index);
    FTabs[static_cast<size_t>(index)].Object = object;
}

int TCustomTabControl::TabImage(int index) const {
    CheckIndex(index);
    return FTabs[static_cast<size_t>(index)].ImageIndex;
}

// -1 selects no tab. An index out of range, or the one already selected, is ignored without an
// exception.
void TCustomTabControl::SetTabIndex(int index) {
    if (index < -1 || index >= TabCount() || index == FTabIndex) return;
    FTabIndex = index;
    ShowSelectedTab();
    TabsChanged();
}

int TCustomTabControl::GetImageIndex(int tabIndex) {
    // The tab's own index is the default; a handler of OnGetImageIndex may overwrite it through
    // the reference.
    int imageIndex = tabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, tabIndex, imageIndex);
    return imageIndex;
}

// Inserting a tab shifts the indexes after it, and image indexes derive from them, so all are
// asked for again.
void TCustomTabControl::UpdateTabImages() {
    for (int i = 0; i < TabCount(); ++i)
        FTabs[static_cast<size_t>(i)].ImageIndex = GetImageIndex(i);
}

bool TCustomTabControl::CanChange() {
    bool allowChange = true;
    if (OnChanging) OnChanging(this, allowChange);
    return allowChange;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TCustomTabControl::ChooseTab(int index) {
    // The selected tab is ruled out first, so choosing it again does not ask OnChanging.
    if (index == FTabIndex || !CanChange()) return;
    SetTabIndex(index);
    Change();
}

bool TCustomTabControl::DialogChar(char16_t key) {
    for (int i = 0; i < TabCount(); ++i)
        if (ui::IsAccel(key, TabText(i)) && CanShowTab(i) && CanFocus()) {
            if (CanChange()) {
                SetTabIndex(i);
                Change();
            }
            // The key counts as handled even when OnChanging refuses the switch, so it goes no
            // further.
            return true;
        }
    return TCustomControl::DialogChar(key);
}

void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    const std::vector<TRect> rects = TabRects();
    // The selected tab's rectangle reaches 2 pixels over its neighbours; where two overlap, the
    // lower index takes the click.
    for (int i = 0; i < TabCount(); ++i)
        if (rects[static_cast<size_t>(i)].Contains(TPoint{x, y})) {
            if (TabStop && CanFocus() && !Focused()) SetFocus();
            ChooseTab(i);
            return;
        }
}

void TCustomTabControl::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (TabCount() == 0) return;
    // The selection does not wrap round at either end. With none selected (-1), Right chooses tab
    // 0 and Left does nothing.
    if (key == VK_LEFT && FTabIndex > 0) ChooseTab(FTabIndex - 1);
    if (key == VK_RIGHT && FTabIndex < TabCount() - 1) ChooseTab(FTabIndex + 1);
}

// TabPadding is added once here, shared between top and bottom, while TabWidths adds it on each
// side. A text 13 high gives 13 + 6 + 2 = 21.
int TCustomTabControl::StripHeight() {
    Canvas().Font().Assign(&Font());
    return Canvas().TextHeight(u"W") + TabPadding + StripMargin;
}

TRect TCustomTabControl::TabRect(int index) {
    CheckIndex(index);
    return TabRects()[static_cast<size_t>(index)];
}

// Each as wide as its text and padding.
std::vector<int> TCustomTabControl::TabWidths() {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    std::vector<int> widths;
    for (const TTab& tab : FTabs)
        widths.push_back(canvas.TextWidth(tab.Text) + 2 * TabPadding);
    return widths;
}

// Side by side from the left, from the first tab the strip shows.
std::vector<TRect> TCustomTabControl::TabRects() {
    const int bottom = StripHeight();
    const std::vector<int> widths = TabWidths();
    // Tabs scrolled off at the left get default rectangles as placeholders, so that a position in
    // the result is still the tab's index.
    std::vector<TRect> rects(static_cast<size_t>(FFirstTab));
    int left = StripMargin;
    for (int i = FFirstTab; i < TabCount(); ++i) {
        const int right = left + widths[static_cast<size_t>(i)];
        // The selected tab is larger by 2 at each side and the top, and by 1 at the bottom to
        // cover the frame's edge. With widths 42 and 50, strip height 21 and tab 0 selected: {0,
        // 0, 46, 22} and {44, 2, 94, 21}.
        rects.push_back(i == FTabIndex ? TRect{left - 2, 0, right + 2, bottom + 1}
                                       : TRect{left, StripMargin, right, bottom});
        left = right;
    }
    return rects;
}

// The strip starts at the selected tab when that lies before it; otherwise
// tabs leave at the left while the selected one reaches past the right edge
// and come back while there is room for them.
void TCustomTabControl::ShowSelectedTab() {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order.
    FFirstTab = std::clamp(FFirstTab, 0, std::max(TabCount() - 1, 0));
    if (FTabIndex < 0) return;
    if (FTabIndex < FFirstTab) FFirstTab = FTabIndex;
    const std::vector<int> widths = TabWidths();
    const auto width = [&widths](int i) { return widths[static_cast<size_t>(i)]; };
    int right = StripMargin + 2; // the selected tab stands out by 2
    for (int i = FFirstTab; i <= FTabIndex; ++i)
        right += width(i);
    // Stopping at FTabIndex keeps the selected tab shown even when it alone is wider than the
    // control. With tabs 100 wide, Width() 289 and tab 3 selected, right goes 404, 304, 204 and
    // FFirstTab ends at 2; the loop below brings none back, as 304 would not fit.
    while (FFirstTab < FTabIndex && right > Width())
        right -= width(FFirstTab++);
    while (FFirstTab > 0 && right + width(FFirstTab - 1) <= Width())
        right += width(--FFirstTab);
}

// A narrower control can cut off the selected tab, and a wider one can have room for tabs that
// left at the left.
void TCustomTabControl::BoundsChanged() {
    TCustomControl::BoundsChanged();
    ShowSelectedTab();
}

TRect TCustomTabControl::DisplayRect() {
    const int top = TabCount() > 0 ? StripHeight() : 0;
    // The area lies 4 pixels inside the frame; at 289 by 193 with a strip of 21 it is {4, 25, 285,
    // 189}. The max calls keep right and bottom from falling before left and top in a very small
    // control.
    return TRect{4, top + 4, std::max(4, Width() - 4), std::max(top + 4, Height() - 4)};
}

void TCustomTabControl::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    TRect frame{0, TabCount() > 0 ? StripHeight() : 0, Width(), Height()};
    Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    // Unselected tabs first, then the selected one over the frame's edge.
    const std::vector<TRect> rects = TabRects();
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < TabCount(); ++i) {
            // Pass 0 draws the unselected tabs and pass 1 the selected one. Tabs before FFirstTab
            // have only placeholder rectangles and must be skipped before the test of Left below.
            if (i < FFirstTab || (i == FTabIndex) != (pass == 1)) continue;
            TRect rect = rects[static_cast<size_t>(i)];
            // Tabs run left to right, so once one starts past the right edge the later ones do
            // too.
            if (rect.Left >= Width()) break;
            canvas.Brush().SetColor(Color());
            canvas.FillRect(rect);
            // Frame3D gets a copy, because rect is still needed whole for the opening and the
            // text.
            TRect edge = rect;
            Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
            // The selected tab opens onto the display area.
            canvas.Brush().SetColor(Color());
            // With a strip of 21 the selected tab's bottom is 22, so this fills from 21 to 23,
            // wiping the tab's bottom edge and the frame's top line under it; the 1 pixel inset
            // keeps the side edges.
            if (i == FTabIndex)
                canvas.FillRect(
                    TRect{rect.Left + 1, rect.Bottom - 1, rect.Right - 1, rect.Bottom + 1});
            canvas.Font().Assign(&Font());
            // The clear brush lets the text leave the face behind it as painted; solid is put back
            // for the next tab's fills.
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.DrawText(TabText(i), rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        }
}
