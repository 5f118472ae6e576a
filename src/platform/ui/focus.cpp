// Focus of our own: each form's ActiveControl, OnExit and OnEnter at once,
// the tab order, and the focus given back to the form when its control is
// freed, hidden or disabled. Qt's focus
// only follows: its views take no focus by themselves.
#include <QWidget>
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_view.h"

namespace ui {

TForm* ParentForm(const TControl* control) {
    for (TWinControl* parent = control ? control->Parent() : nullptr; parent;
         parent = parent->Parent())
        if (auto* form = dynamic_cast<TForm*>(parent)) return form;
    return nullptr;
}

} // namespace ui

// ---- TWinControl

bool TWinControl::CanFocus() const {
    for (const TControl* control = this; control; control = control->Parent())
        if (!control->Visible() || !control->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    TForm* form = ui::ParentForm(this);
    if (!form || (form->Visible() && !CanFocus())) return;
    form->FocusControl(this);
}

bool TWinControl::Focused() const {
    const TForm* form = ui::ParentForm(this);
    return form && form->ActiveControl() == this;
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->FTabList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    const auto at = static_cast<size_t>(std::clamp(order, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* child : FTabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (; control; control = control->Parent())
        if (control == this) return true;
    return false;
}

// ---- TForm

void TForm::SetActiveControl(TWinControl* control) {
    if (control && (ui::ParentForm(control) != this || (Visible() && !control->CanFocus()))) return;
    FocusControl(control);
}

void TForm::FocusControl(TWinControl* control) {
    TWinControl* previous = FActiveControl;
    FActiveControl = control;
    // A control scrolled out of sight comes into view as it takes the keys.
    for (TWinControl* parent = control ? control->Parent() : nullptr; parent;
         parent = parent->Parent())
        parent->BringChildIntoView(*control);
    // Qt's focus follows ours, so its window gives the keys to the same view.
    QWidget* view = control ? WidgetOf(*control) : WidgetOf(*this);
    if (view) view->setFocus(Qt::OtherFocusReason);
    if (control == previous || !Visible()) return;
    if (previous) ui::Guarded(previous, [previous] { previous->DoExit(); });
    if (FActiveControl != control) return; // OnExit moved the focus on
    if (control) ui::Guarded(control, [control] { control->DoEnter(); });
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const auto count = static_cast<int>(list.size());
    if (count == 0) return nullptr;
    const auto found = std::find(list.begin(), list.end(), current);
    const int start = found != list.end() ? static_cast<int>(found - list.begin())
                      : forward           ? count - 1
                                          : 0;
    int i = start;
    do {
        i = (i + (forward ? 1 : count - 1)) % count;
        TWinControl* control = list[static_cast<size_t>(i)];
        if (control->CanFocus() && (!checkTabStop || control->TabStop)) return control;
    } while (i != start);
    return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) FocusControl(next);
}

// The focus goes back to the form, as on Windows: no other control is
// entered (so nothing runs among controls being freed with their form), and
// the next Tab starts from the first control.
void TForm::ControlLeaving(TWinControl* control, bool freed) {
    if (!FActiveControl || !control->ContainsControl(FActiveControl)) return;
    // A control being freed gets no OnExit.
    if (freed) FActiveControl = nullptr;
    FocusControl(nullptr);
}

void TForm::EnterOnShow() {
    TWinControl* first = FActiveControl && FActiveControl->CanFocus()
                             ? FActiveControl
                             : FindNextControl(nullptr, true, true);
    FActiveControl = nullptr;
    FocusControl(first);
}
