/*
 * Keeps one TUcApplication object for the process and uses idle time to refresh the application's
 * hint. On idle, CheckMainForm looks for a main form and, if that is not a TUcForm, puts an
 * invisible control on it; updates of that control's action then call DoIdle. The object and the
 * control can die in either order, so each side's end is handled here.
 */
#include "unicode/controls/uc_application.h"

#include "platform/ui/accelerators.h"
#include "platform/ui/form.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/shell/wide_process.h"

TUcApplication::TUcApplication() : TComponent(nullptr), FEvents(new TApplicationEvents(this)) {
    FEvents->OnIdle = [this](TObject*, bool&) { CheckMainForm(); };
}

// Takes this object off the control's notification list, so a control that lives longer does not
// notify a destroyed object.
TUcApplication::~TUcApplication() {
    // The idle control belongs to its form.
    if (FIdleEventControl) FIdleEventControl->RemoveFreeNotification(this);
}

WideString TUcApplication::GetHint() const { return Application->Hint(); }

void TUcApplication::SetHint(const WideString& hint) { Application->SetHint(hint); }

WideString TUcApplication::GetTitle() const { return Application->Title; }

void TUcApplication::SetTitle(const WideString& title) { Application->Title = title; }

WideString TUcApplication::GetExeName() const { return WideParamStr(0); }

void TUcApplication::DoIdle() {
    SetHint(WideGetLongHint(WideGetHint(Application->MouseControl())));
}

void TUcApplication::CheckMainForm() {
    TForm* main = Application->MainForm;
    // The flag is set only once a main form exists, so earlier idle calls try again. After that
    // the check is never repeated, even if the control goes away.
    if (FMainFormChecked || !main) return;
    FMainFormChecked = true;
    if (dynamic_cast<TUcForm*>(main)) return;
    FIdleEventControl = new TUcAppIdleEventControl(main);
    FIdleEventControl->FreeNotification(this);
}

void TUcApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The form may free the control first; clearing the pointer keeps the destructor and
    // IdleEventControl() from using it afterwards.
    if (operation == TOperation::opRemove && component == FIdleEventControl)
        FIdleEventControl = nullptr;
}

TUcAppIdleEventControl::TUcAppIdleEventControl(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 0, 0);
    if (auto* form = dynamic_cast<TForm*>(owner)) SetParent(form);
    // Owned by the control, so the action is freed with it.
    auto* action = new TUcAction(this);
    action->OnUpdate = [](TObject*) { UcApplication->DoIdle(); };
    action->OnExecute = [](TObject*) { UcApplication->DoIdle(); };
    SetAction(action);
}

namespace {
TUcApplication theUcApplication;
}

// The address of a static object is a constant, so this pointer is set before any constructor runs
// at startup.
TUcApplication* UcApplication = &theUcApplication;

bool IsWideCharAccel(char16_t charCode, const WideString& caption) {
    return ui::IsAccel(charCode, caption);
}
