#include "platform/ui/menu_bar.h"

#include <algorithm>

#include "platform/graphics/painter_canvas.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

namespace {

constexpr int kItemMargin = 7; // room left and right of a caption
constexpr int kBarHeight = 20;

} // namespace

TMenuBar::TMenuBar(TForm* form, TMainMenu* menu) : TCustomControl(form), FMenu(menu) {
    SetColor(clMenu);
    // Above the form's top: the bar comes first among the controls aligned
    // to the top, those the form had before its menu too.
    SetBounds(0, -kBarHeight, 0, kBarHeight);
    SetAlign(TAlign::alTop);
    SetParent(form);
    FMenu->SetBar(this);
    MenuChanged();
}

TMenuBar::~TMenuBar() {
    if (FMenu && FMenu->Bar() == this) FMenu->SetBar(nullptr);
}

void TMenuBar::MenuGone() {
    FMenu = nullptr;
    MenuChanged();
    // The controls take its room. (It stays till the form has another menu
    // or goes: the menu may go while the bar runs one of its items.)
    SetVisible(false);
}

void TMenuBar::MenuChanged() {
    if (FMenu && FMenu->AutoHotkeys == TMenuAutoFlag::maAutomatic) {
        // Giving hot keys changes captions, which tells the bar again.
        TMainMenu* menu = std::exchange(FMenu, nullptr);
        RethinkHotkeys(*menu->Items());
        FMenu = menu;
    }
    Layout();
    Invalidate();
}

void TMenuBar::Layout() {
    FShown.clear();
    FLefts.clear();
    if (!FMenu) return;
    TPainterCanvas canvas(nullptr);
    canvas.Font().Assign(&Font());
    int left = 0;
    const TMenuItem& items = *FMenu->Items();
    for (int i = 0; i < items.Count(); ++i) {
        TMenuItem* item = items.Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        FShown.push_back(item);
        FLefts.push_back(left);
        left += canvas.TextWidth(ui::StripHotkey(item->Caption())) + 2 * kItemMargin;
    }
    FLefts.push_back(left);
}

TRect TMenuBar::ItemRect(int index) const {
    const auto i = static_cast<size_t>(index);
    if (index < 0 || i + 1 >= FLefts.size()) return TRect{};
    return TRect{FLefts[i], 0, FLefts[i + 1], Height()};
}

TMenuItem* TMenuBar::ItemOfHotkey(char16_t key) const {
    for (TMenuItem* item : FShown)
        if (item->Enabled() && ui::IsAccel(key, item->Caption())) return item;
    return nullptr;
}

void TMenuBar::OpenItem(TMenuItem* item) {
    auto found = std::find(FShown.begin(), FShown.end(), item);
    if (!FMenu || found == FShown.end() || !item->Enabled()) return;
    if (item->Count() == 0) return item->Click();
    // One menu after another while the person moves along the bar; a menu
    // that closes otherwise (an item chosen may free the bar) ends it.
    for (;;) {
        const TRect rect = ItemRect(static_cast<int>(found - FShown.begin()));
        const TPoint corner = ClientToScreen(TPoint{rect.Left, rect.Bottom});
        const int move = FMenu->DropDown(item, corner.X, corner.Y);
        if (move == 0 || !FMenu) return;
        item = NeighbourMenu(item, move);
        found = std::find(FShown.begin(), FShown.end(), item);
        if (!item || found == FShown.end()) return;
    }
}

bool TMenuBar::OpenFirstMenu() {
    for (TMenuItem* item : FShown)
        if (item->Enabled() && item->Count() > 0) {
            OpenItem(item);
            return true;
        }
    return false;
}

TMenuItem* TMenuBar::NeighbourMenu(const TMenuItem* item, int direction) const {
    const auto count = static_cast<int>(FShown.size());
    const auto found = std::find(FShown.begin(), FShown.end(), item);
    if (found == FShown.end()) return nullptr;
    int index = static_cast<int>(found - FShown.begin());
    for (int tries = 0; tries < count; ++tries) {
        index = (index + (direction > 0 ? 1 : count - 1)) % count;
        TMenuItem* next = FShown[static_cast<size_t>(index)];
        if (next->Enabled() && next->Count() > 0) return next;
    }
    return nullptr;
}

void TMenuBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    for (size_t i = 0; i < FShown.size(); ++i)
        if (ItemRect(static_cast<int>(i)).Contains(TPoint{x, y})) return OpenItem(FShown[i]);
}

void TMenuBar::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    for (size_t i = 0; i < FShown.size(); ++i) {
        TRect rect = ItemRect(static_cast<int>(i));
        canvas.Font().SetColor(FShown[i]->Enabled() ? clMenuText : clGrayText);
        canvas.DrawText(FShown[i]->Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
