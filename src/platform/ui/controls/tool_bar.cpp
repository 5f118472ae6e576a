/*
 * Lays out captioned buttons in a row and builds them from a main menu when one is set. A button
 * reports to its bar when its parent changes or it is destroyed, and the bar keeps the order in
 * FButtons and places the row again. Changes of caption, visibility or AutoSize reach the same
 * layout through RefreshControl. Buttons and bar hold plain pointers to menu items and the menu,
 * so they ask for free notifications and clear the pointer when the other side goes first.
 */
#include "platform/ui/controls/tool_bar.h"

#include <algorithm>

#include "platform/ui/actions.h"
#include "platform/ui/button_face.h"
#include "platform/ui/menus.h"

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

TToolButton::~TToolButton() {
    // The bar must forget the button before it is gone, as ArrangeButtons follows every pointer in
    // FButtons.
    if (TToolBar* bar = Bar()) bar->ButtonGone(this);
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

// Null while the bar itself goes: its buttons are then freed after it.
TToolBar* TToolButton::Bar() const { return dynamic_cast<TToolBar*>(Parent()); }

// Bar() reads the current parent, so the old bar is told before the parent changes and the new one
// after. Setting the same bar again therefore moves the button to the end of the row.
void TToolButton::SetParent(TWinControl* parent) {
    if (TToolBar* bar = Bar()) bar->ButtonGone(this);
    TGraphicControl::SetParent(parent);
    if (TToolBar* bar = Bar()) bar->ButtonAdded(this);
}

void TToolButton::SetMenuItem(TMenuItem* item) {
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
    FMenuItem = item;
    if (!FMenuItem) return;
    FMenuItem->FreeNotification(this);
    SetCaption(FMenuItem->Caption());
    Hint = FMenuItem->Hint();
}

void TToolButton::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    RefreshControl();
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FMenuItem) FMenuItem = nullptr;
}

void TToolButton::Click() {
    TGraphicControl::Click();
    if (FMenuItem) FMenuItem->Click();
}

void TToolButton::CaptionChanged() {
    TGraphicControl::CaptionChanged();
    RefreshControl();
}

void TToolButton::VisibleChanged() {
    TGraphicControl::VisibleChanged();
    RefreshControl();
}

void TToolButton::RefreshControl() {
    if (TToolBar* bar = Bar()) bar->ArrangeButtons();
    Invalidate();
}

void TToolButton::SetDown(bool down) {
    if (down == FDown) return;
    FDown = down;
    Invalidate();
}

std::unique_ptr<TActionLink> TToolButton::CreateActionLink() {
    return std::make_unique<TToolButtonActionLink>(this);
}

void TToolButton::ActionChange(TAction* action, bool checkDefaults) {
    TGraphicControl::ActionChange(action, checkDefaults);
    if (!checkDefaults || !FDown) SetDown(action->Checked());
}

void TToolButton::Paint(TCanvas& canvas) {
    if (FDown) {
        TRect face = ClientRect();
        ui::DrawFrameControl(canvas, face, DFCS_BUTTONPUSH | DFCS_PUSHED);
    }
    canvas.Font().Assign(&Font());
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    // With a clear brush the text does not paint over the pressed face behind it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect rect = ClientRect();
    canvas.DrawText(Caption(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 150, 29);
    SetColor(clBtnFace);
    SetAlign(TAlign::alTop);
}

TToolBar::~TToolBar() {
    if (FMenu) FMenu->RemoveFreeNotification(this);
}

void TToolBar::ButtonAdded(TToolButton* button) {
    FButtons.push_back(button);
    ArrangeButtons();
}

void TToolBar::ButtonGone(TToolButton* button) {
    std::erase(FButtons, button);
    ArrangeButtons();
}

void TToolBar::SetMenu(TMainMenu* menu) {
    if (menu == FMenu) return;
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = menu;
    if (!FMenu) return;
    FMenu->FreeNotification(this);
    // Each delete calls ButtonGone, which shrinks FButtons, so the loop walks a copy.
    for (TToolButton* button : std::vector<TToolButton*>(FButtons.rbegin(), FButtons.rend()))
        delete button;
    const TMenuItem& items = *FMenu->Items();
    for (int i = items.Count() - 1; i >= 0; --i) {
        TToolButton* button = NewMenuButton();
        try {
            button->SetAutoSize(true);
            button->Grouped = true;
            button->SetParent(this);
            // Made from the last item to the first, each before the others.
            std::erase(FButtons, button);
            // SetParent has put the button at the end, hence the erase before this insert. For the
            // items A, B, C the row grows as C, then B C, then A B C.
            FButtons.insert(FButtons.begin(), button);
            button->SetMenuItem(items.Items(i));
        } catch (...) {
            // The destructor also takes the button out of the row if it had joined; the buttons
            // finished before it stay.
            delete button;
            throw;
        }
    }
    ArrangeButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FMenu) FMenu = nullptr;
}

void TToolBar::ArrangeButtons() {
    int left = 0;
    for (TToolButton* button : FButtons) {
        // A hidden button takes no room, and VisibleChanged has the row laid out again when that
        // changes.
        if (!button->Visible()) continue;
        int width = ButtonWidth;
        // With ButtonWidth 23, a caption 40 pixels wide makes the button 52 wide, while one of 8
        // pixels would need only 20 and gets 23.
        if (button->AutoSize())
            width = std::max(ButtonWidth, button->Canvas().TextWidth(button->Caption()) + 12);
        button->SetBounds(left, 2, width, ButtonHeight);
        left += width;
    }
}

void TToolBar::PaintControl() {
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}
