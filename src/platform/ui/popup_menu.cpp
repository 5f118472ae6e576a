// A popup menu's run: its window, its loop (or the modal hook), the item chosen.
#include <QEventLoop>
#include <memory>
#include <utility>

#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_window.h"
#include "platform/ui/menus.h"
#include "platform/ui/modal_hook.h"

namespace {

// The first visible, enabled item of that caption, in sub-menus too.
TMenuItem* FindByCaption(const TMenuItem& parent, const WideString& caption) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible() || !item->Enabled() || item->IsLine()) continue;
        if (item->Count() == 0 && ui::SameCaption(item->Caption(), caption)) return item;
        if (TMenuItem* inner = FindByCaption(*item, caption)) return inner;
    }
    return nullptr;
}

bool HasVisibleItem(const TMenuItem& parent) {
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible()) return true;
    return false;
}

} // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
    if (FRun) {
        FRun->Gone = true;
        CloseMenu(nullptr);
    }
    delete std::exchange(FWindow, nullptr);
}

// Told when the component goes. The notice stays asked for: removing it
// would remove the component's own (a control's, for its PopupMenu).
void TPopupMenu::SetPopupComponent(TComponent* component) {
    FPopupComponent = component;
    if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FPopupComponent)
        FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    if (FRun) return;
    if (OnPopup) OnPopup(this);
    if (!HasVisibleItem(*Items())) return;
    TRun run;
    FRun = &run;
    FWindow = new TMenuWindow(this, Items(), nullptr);
    if (Alignment == TPopupAlignment::paRight) x -= FWindow->Width();
    if (Alignment == TPopupAlignment::paCenter) x -= FWindow->Width() / 2;
    FWindow->ShowAt(x, y);
    if (ui::ModalHookInstalled()) {
        TModalRequest request;
        request.Menu = this;
        ui::RunModalHook(request);
    } else {
        QEventLoop loop;
        run.End = [&loop] { loop.quit(); };
        if (!run.Ended) loop.exec();
    }
    if (run.Gone) return; // freed inside its loop: nothing of it is left
    run.Ended = true;
    FRun = nullptr;
    delete std::exchange(FWindow, nullptr);
    Application->SetHint(WideString());
    if (run.Chosen) run.Chosen->Click();
}

void TPopupMenu::CloseMenu(TMenuItem* chosen) {
    if (!FRun || FRun->Ended) return;
    FRun->Ended = true;
    FRun->Chosen = chosen;
    if (FRun->End) FRun->End();
}

bool TPopupMenu::ChooseItem(const WideString& caption) {
    if (!FRun || FRun->Ended) return false;
    TMenuItem* item = FindByCaption(*Items(), caption);
    if (!item) return false;
    CloseMenu(item);
    return true;
}

TControl* TPopupMenu::Window() const { return FWindow; }
