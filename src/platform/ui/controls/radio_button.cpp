#include "platform/ui/controls/radio_button.h"

#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

QRadioButton* RadioView(TWinControl& control) {
    return static_cast<QRadioButton*>(WidgetOf(control));
}

} // namespace

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner, MakeView<QRadioButton>()) {
    TabStop = false;
    SetBounds(0, 0, 113, 17);
    QRadioButton* view = RadioView(*this);
    // The group is ours: Qt would clear buttons of other parents' groups.
    view->setAutoExclusive(false);
    // A click checks it and gives it the keys, also when it was not checked
    // (and so took no Tab when pressed).
    QObject::connect(view, &QRadioButton::clicked, [this] {
        // The view shows the state until the click has checked it (a click
        // never clears it, a refused one leaves it clear).
        RadioView(*this)->setChecked(FChecked);
        ui::Guarded(this, [this] {
            CheckedByPerson();
            if (CanFocus() && !Focused()) SetFocus();
        });
    });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == FChecked) return;
    ShowChecked(checked);
    if (!checked) return;
    ClearSiblings();
    if (!ClicksDisabled) Click();
}

void TRadioButton::ShowChecked(bool checked) {
    FChecked = checked;
    TabStop = checked;
    RadioView(*this)->setChecked(checked); // emits no clicked
    Invalidate();
}

void TRadioButton::ClearSiblings() {
    TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
        if (sibling && sibling != this && sibling->FChecked) sibling->ShowChecked(false);
    }
}

bool TRadioButton::DialogChar(char16_t key) {
    if (!ui::IsAccel(key, Caption()) || !CanFocus()) return TWinControl::DialogChar(key);
    SetFocus();
    if (Focused()) CheckedByPerson();
    return true;
}

void TRadioButton::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    const int step = key == VK_DOWN || key == VK_RIGHT ? 1
                     : key == VK_UP || key == VK_LEFT  ? -1
                                                       : 0;
    if (step == 0 || shift.Ctrl || shift.Alt) return;
    // The view would pass the focus along Qt's own chain instead.
    key = 0;
    TRadioButton* next = Sibling(step);
    if (!next) return;
    next->SetFocus();
    if (next->Focused()) next->CheckedByPerson();
}

TRadioButton* TRadioButton::Sibling(int step) const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    std::vector<TRadioButton*> buttons;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* button = dynamic_cast<TRadioButton*>(parent->Controls(i));
        if (button && (button == this || button->CanFocus())) buttons.push_back(button);
    }
    const auto at = std::find(buttons.begin(), buttons.end(), this);
    if (buttons.size() < 2 || at == buttons.end()) return nullptr;
    const auto count = static_cast<int>(buttons.size());
    const int index = (static_cast<int>(at - buttons.begin()) + step + count) % count;
    return buttons[static_cast<size_t>(index)];
}

void TRadioButton::CaptionChanged() { RadioView(*this)->setText(ToQ(Caption())); }

// A round mark (filled when checked) and the caption beside it.
void TRadioButton::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    const int size = 12;
    const int top = (Height() - size) / 2;
    canvas.Brush().SetColor(clWindow);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Ellipse(TRect{1, top, 1 + size, top + size});
    if (FChecked) {
        canvas.Brush().SetColor(clWindowText);
        canvas.Pen().SetColor(clWindowText);
        canvas.Ellipse(TRect{4, top + 3, size - 2, top + size - 3});
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect rect = ClientRect();
    rect.Left += size + 5;
    canvas.DrawText(Caption(), rect, DT_SINGLELINE | DT_VCENTER);
}
