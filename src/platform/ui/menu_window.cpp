/*
 * Runs an open menu as a chain of popup windows, one for each open level. Layout turns the
 * children of the parent item into two lists, the items shown and their tops, and painting, hit
 * testing and keys all work by index into them. Mouse and keys select an item, and activating it
 * either opens a further window or hands the item to the menu's CloseMenu. Each window owns the
 * sub-menu window it opened and points back to its opener. When items change, ItemsChanged goes
 * down the chain and lays the windows out again, leaving out an item that is being freed.
 */
#include "platform/ui/menu_window.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "platform/graphics/colors.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/hints.h"
#include "platform/ui/menus.h"
#include "platform/ui/qt_view.h"

namespace {

constexpr int kFrame = 1;

// The popup's view: a window of its own kind, whose keys go to the menu and
// whose closing from outside (a click elsewhere) ends it.
class TMenuWidget : public TPaintedWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Accepted whatever the key is, so that Qt does not pass it on to the parent widget.
        event->accept();
        auto* window = dynamic_cast<TMenuWindow*>(ControlOfWidget(this));
        uint16_t key = VirtualKeyOf(event->key(), event->modifiers());
        // A key without a virtual code, such as an accented letter, goes on as its upper-case
        // character, so that it can still match a hot key.
        if (key == 0 && event->text().size() == 1)
            key = QChar(event->text()[0]).toUpper().unicode();
        if (window && key != 0)
            ui::Guarded(window, [&] { window->KeyDown(key, ShiftOf(event->modifiers())); });
    }
    // Comes for every hide, also the one Dismissed itself asks for.
    void hideEvent(QHideEvent* event) override {
        TPaintedWidget::hideEvent(event);
        if (auto* window = dynamic_cast<TMenuWindow*>(ControlOfWidget(this)))
            ui::Guarded(window, [&] { window->Dismissed(); });
    }
};

// The window above which the menu opens: the innermost modal form's, else
// the active form's, so that a modal form does not block the menu.
QWidget* OwnerWindow() {
    TForm* form = ui::TopModalForm() ? ui::TopModalForm() : Screen->ActiveForm();
    return form ? WidgetOf(*form) : nullptr;
}

} // namespace

TMenuWindow::TMenuWindow(TMenu* menu, TMenuItem* parentItem, TMenuWindow* opener)
    : TWinControl(nullptr, MakeView<TMenuWidget>()), FMenu(menu), FParentItem(parentItem),
      FOpener(opener) {
    QWidget* widget = WidgetOf(*this);
    // The window flags go in with the parent: without them the widget would be embedded in the
    // parent instead of being a window. Qt::Popup is what makes a click outside close it.
    widget->setParent(opener ? WidgetOf(*opener) : OwnerWindow(),
                      Qt::Popup | Qt::FramelessWindowHint);
    SetColor(clMenu);
    Layout();
}

TMenuWindow::~TMenuWindow() {
    // The windows below go first, the deepest before the others. Then the opener's pointer is
    // cleared, so that it does not free this window a second time.
    CloseSubMenu();
    if (FOpener && FOpener->FSubMenu == this) FOpener->FSubMenu = nullptr;
}

void TMenuWindow::Layout(const TMenuItem* gone) {
    FShown.clear();
    FTops.clear();
    // The item going is compared by address before anything is asked of it, as it may still be in
    // its parent's list. With B hidden, the items A, line, B, line, C give A, line, C. Without a
    // parent item the window is left empty.
    if (FParentItem)
        for (int i = 0; i < FParentItem->Count(); ++i)
            if (TMenuItem* item = FParentItem->Items(i); item != gone && item->Visible()) {
                // Hidden items between lines leave no line first, nor one
                // after another.
                const bool afterLine = FShown.empty() || FShown.back()->IsLine();
                if (!(item->IsLine() && afterLine)) FShown.push_back(item);
            }
    if (!FShown.empty() && FShown.back()->IsLine()) FShown.pop_back(); // nor one last
    TPainterCanvas canvas(nullptr);
    canvas.Font().Assign(&Font());
    int width = 0;
    int top = kFrame;
    for (TMenuItem* item : FShown) {
        int itemWidth = 0;
        int itemHeight = 0;
        item->MeasureItem(canvas, itemWidth, itemHeight);
        FTops.push_back(top);
        // A negative height from an owner's measure counts as 0, so the tops never go back up.
        // Heights of 19, 8 and 19 give the tops 1, 20 and 28, and 47 as the end.
        top += std::max(0, itemHeight);
        width = std::max(width, itemWidth);
    }
    FTops.push_back(top);
    SetBounds(Left(), Top(), width + 2 * kFrame, top + kFrame);
    // Keeps the selection inside a list that became shorter; an empty list gives -1, none.
    FSelected = std::min(FSelected, static_cast<int>(FShown.size()) - 1);
}

void TMenuWindow::ShowAt(int x, int y) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect's right is its last pixel, hence the + 1: on an area from 0 to 1919, a window 200
        // wide asked for at 1800 moves to 1720. The maximum is taken last, so a window larger than
        // the screen keeps its top left in view.
        x = std::max(area.left(), std::min(x, area.right() + 1 - Width()));
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - Height()));
    }
    QWidget* widget = WidgetOf(*this);
    widget->move(x, y); // a window's place is on the screen
    widget->resize(Width(), Height());
    widget->show();
}

TRect TMenuWindow::ItemRect(int index) const {
    const auto i = static_cast<size_t>(index);
    // The last entry of FTops is only an end, not an item, so it gets an empty rect as well.
    if (index < 0 || i + 1 >= FTops.size()) return TRect{};
    return TRect{kFrame, FTops[i], Width() - kFrame, FTops[i + 1]};
}

// Looks at the height alone; callers that care about x check it themselves. The frame gives -1.
int TMenuWindow::ItemAt(int y) const {
    for (size_t i = 0; i + 1 < FTops.size(); ++i)
        if (y >= FTops[i] && y < FTops[i + 1]) return static_cast<int>(i);
    return -1;
}

void TMenuWindow::Paint(TCanvas& canvas) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(ClientRect());
    for (size_t i = 0; i < FShown.size(); ++i) {
        TMenuItem* item = FShown[i];
        TOwnerDrawState state;
        state.Selected = static_cast<int>(i) == FSelected && !item->IsLine();
        state.Disabled = !item->Enabled();
        state.Checked = item->Checked();
        state.Default = item->Default();
        // Set afresh for each item, since drawing one changes the font's colour.
        canvas.Font().Assign(&Font());
        item->AdvancedDrawItem(canvas, ItemRect(static_cast<int>(i)), state, false);
    }
}

// The item selected: its long hint is the application's hint.
void TMenuWindow::Select(int index) {
    // Lines and places outside the list become -1 before the comparison, so moving from one to
    // another neither repaints nor sets the hint again.
    if (index < 0 || index >= static_cast<int>(FShown.size()) || FShown[index]->IsLine())
        index = -1;
    if (index == FSelected) return;
    FSelected = index;
    Invalidate();
    Application->SetHint(index < 0 ? WideString() : GetLongHint(FShown[index]->Hint()));
}

void TMenuWindow::MouseMove(TShiftState shift, int x, int y) {
    TWinControl::MouseMove(shift, x, y);
    Select(ItemAt(y));
}

void TMenuWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TWinControl::MouseUp(button, shift, x, y);
    // The release chooses, not the press. The window may get a release outside itself, and ItemAt
    // would not notice one to the side.
    if (ClientRect().Contains(TPoint{x, y})) Activate(ItemAt(y));
}

// Chooses the item, or opens its sub-menu.
void TMenuWindow::Activate(int index) {
    // Takes the -1 that ItemAt and an empty selection give, so callers need not check.
    if (index < 0 || index >= static_cast<int>(FShown.size())) return;
    TMenuItem* item = FShown[index];
    if (item->IsLine() || !item->Enabled()) return;
    if (item->Count() > 0) return OpenSubMenu(index);
    FMenu->CloseMenu(item);
}

void TMenuWindow::OpenSubMenu(int index) {
    // One sub-menu at a time: the one open is freed before FSubMenu is set again.
    CloseSubMenu();
    Select(index);
    FSubMenu = new TMenuWindow(FMenu, FShown[index], this);
    // Moved up by the frame so that the first sub-item stands level with this one: for an item at
    // 20 the window opens at 19, and its first item is at 19 + 1.
    const TPoint corner = ClientToScreen(TPoint{Width() - kFrame, ItemRect(index).Top - kFrame});
    FSubMenu->ShowAt(corner.X, corner.Y);
    // Layout leaves no line at the top, so index 0 is a real item, or none when the list is empty.
    FSubMenu->Select(0);
}

// The pointer is cleared before the delete, so the destructor finds nothing left to undo in its
// opener.
void TMenuWindow::CloseSubMenu() { delete std::exchange(FSubMenu, nullptr); }

void TMenuWindow::Step(int direction) {
    const int count = static_cast<int>(FShown.size());
    int index = FSelected;
    for (int tries = 0; tries < count; ++tries) {
        // With five items and none selected, down starts at 0 and up at 4; after that it goes
        // round the ends, as (4 + 1 + 5) % 5 = 0 and (0 - 1 + 5) % 5 = 4. Only lines are passed
        // over, disabled items are not, and the count of tries ends the loop when there are only
        // lines.
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (!FShown[index]->IsLine()) return Select(index);
    }
}

void TMenuWindow::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_DOWN:
        return Step(1);
    case VK_UP:
        return Step(-1);
    case VK_RETURN:
    case VK_SPACE:
        return Activate(FSelected);
    case VK_RIGHT:
        // The check for -1 must come first, as it guards the index into FShown.
        if (FSelected >= 0 && FShown[FSelected]->Count() > 0) return OpenSubMenu(FSelected);
        return LeaveForNeighbour(1);
    case VK_LEFT:
        if (FOpener) return Dismissed();
        return LeaveForNeighbour(-1);
    case VK_ESCAPE:
        return Dismissed();
    case VK_F10: // pressed again, it closes the menu it opened
        return FMenu->CloseMenu(nullptr);
    default:
        break;
    }
    const char16_t hotkey = ui::HotkeyOfKey(key);
    // The first item shown with that letter takes the key; the search does not go on to a second
    // one.
    for (size_t i = 0; hotkey && i < FShown.size(); ++i)
        if (ui::IsAccel(hotkey, FShown[i]->Caption())) return Activate(static_cast<int>(i));
}

// A menu of a form's bar closes for the one beside it; a popup menu has
// none.
void TMenuWindow::LeaveForNeighbour(int direction) {
    if (auto* main = dynamic_cast<TMainMenu*>(FMenu)) main->LeaveForNeighbour(direction);
}

// A sub-menu's window hides (its opener frees it); the first window ends
// the menu.
void TMenuWindow::Dismissed() {
    if (FOpener) {
        // Hiding sends a hide event, which calls this method again; the visibility check ends that
        // second call.
        if (QWidget* widget = WidgetOf(*this); widget && widget->isVisible()) widget->hide();
        return;
    }
    FMenu->CloseMenu(nullptr);
}

void TMenuWindow::ItemsChanged(const TMenuItem* gone) {
    // Forgotten before the new layout, which would otherwise read the children of an item being
    // freed.
    if (gone && gone == FParentItem) FParentItem = nullptr;
    // The comparison with gone comes before Visible(), so that nothing is asked of an item being
    // freed.
    if (FSubMenu && (FSubMenu->FParentItem == gone || !FSubMenu->FParentItem ||
                     !FSubMenu->FParentItem->Visible()))
        CloseSubMenu();
    if (FSubMenu) FSubMenu->ItemsChanged(gone);
    // Indexes shift when a shown item goes, so the old selection could point at a different item.
    if (gone && std::find(FShown.begin(), FShown.end(), gone) != FShown.end()) FSelected = -1;
    Layout(gone);
    // Layout sets the control's bounds; the window on the screen is brought to the same size here,
    // as in ShowAt.
    if (QWidget* widget = WidgetOf(*this)) widget->resize(Width(), Height());
    Invalidate();
}
