// A popup menu's run: its window, its loop (or the modal hook), the item chosen.
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ui/accelerators.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/menu_window.h"
#include "platform/ui/menus.h"
#include "platform/ui/modal_hook.h"

namespace {

// The first visible, enabled item of that caption, in sub-menus too.
TMenuItem* FindByCaption(const TMenuItem& parent, const WideString& caption) {
    // Searches depth first, so a match inside a sub-menu comes before a later sibling. An item
    // with children is not a match itself, and a hidden or disabled one hides its whole branch.
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible() || !item->Enabled() || item->IsLine()) continue;
        if (item->Count() == 0 && ui::SameCaption(item->Caption(), caption)) return item;
        if (TMenuItem* inner = FindByCaption(*item, caption)) return inner;
    }
    return nullptr;
}

// Hot keys given automatically are the keys of every keyboard: A-Z, 0-9.
bool IsKeyOfEveryKeyboard(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// An ASCII small letter lies 32 above its capital: 'a' is 97 and 'A' 65.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool IsShownCommand(const TMenuItem& item) { return item.Visible() && !item.IsLine(); }

bool HasVisibleItem(const TMenuItem& parent) {
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible()) return true;
    return false;
}

} // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() = default;

// Told when the component goes. The notice stays asked for: removing it
// would remove the component's own (a control's, for its PopupMenu).
void TPopupMenu::SetPopupComponent(TComponent* component) {
    FPopupComponent = component;
    if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    // Notices from earlier components still arrive, hence the comparison with the present one.
    if (operation == TOperation::opRemove && component == FPopupComponent)
        FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    if (FRun) return;
    // Comes before RunWindow looks for visible items, so the handler can still fill the menu or
    // show and hide items.
    if (OnPopup) OnPopup(this);
    RunWindow(Items(), x, y, Alignment);
}

int TMainMenu::DropDown(TMenuItem* item, int x, int y) {
    if (!item || item->GetParentMenu() != this) return 0;
    // Done before the window is made, so that it opens with the new captions.
    if (AutoHotkeys == TMenuAutoFlag::maAutomatic) RethinkHotkeys(*item);
    return RunWindow(item, x, y, TPopupAlignment::paLeft);
}

void TMainMenu::DoChange(TMenuItem* source, bool rebuild) {
    TMenu::DoChange(source, rebuild);
    if (FBar) FBar->MenuChanged();
}

// The first pass collects the keys already marked, so that one further down is not given away.
// With "&File", "Find" and "Format", F is taken, and the others become "F&ind" and "F&ormat". An
// item whose letters and digits are all taken stays without a key.
void RethinkHotkeys(TMenuItem& parent) {
    std::vector<char16_t> taken;
    for (int i = 0; i < parent.Count(); ++i)
        if (const char16_t key = ui::GetHotkey(parent.Items(i)->Caption());
            key && IsShownCommand(*parent.Items(i)))
            taken.push_back(UpperAscii(key));
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        const WideString caption = item->Caption();
        // An "&&" shows one "&" and marks nothing: such a caption gets a key too.
        if (!IsShownCommand(*item) || ui::GetHotkey(caption) != 0) continue;
        for (size_t at = 0; at < caption.size(); ++at) {
            const char16_t key = UpperAscii(caption[at]);
            if (!IsKeyOfEveryKeyboard(caption[at]) ||
                std::find(taken.begin(), taken.end(), key) != taken.end())
                continue;
            taken.push_back(key);
            item->SetCaption(caption.substr(0, at) + u"&" + caption.substr(at));
            break;
        }
    }
}

void TMenu::EndRunAtFree() {
    if (FRun) {
        // The run lives on RunWindow's stack and outlasts the menu, so RunWindow can still read
        // this. It is set here because CloseMenu does nothing for a run that has already ended.
        FRun->Gone = true;
        CloseMenu(nullptr);
    }
    delete std::exchange(FWindow, nullptr);
}

int TMenu::RunWindow(TMenuItem* parent, int x, int y, TPopupAlignment alignment) {
    if (FRun || !HasVisibleItem(*parent)) return 0;
    TRun run;
    FRun = &run;
    FWindow = new TMenuWindow(this, parent, nullptr);
    // For a window 200 wide and x 500, paRight starts it at 300 and paCenter at 400.
    if (alignment == TPopupAlignment::paRight) x -= FWindow->Width();
    if (alignment == TPopupAlignment::paCenter) x -= FWindow->Width() / 2;
    FWindow->ShowAt(x, y);
    // The hook returns when its step is done, so no loop is needed; End stays empty and CloseMenu
    // merely records the choice.
    if (ui::ModalHookInstalled()) {
        TModalRequest request;
        request.Menu = this;
        ui::RunModalHook(request);
    } else {
        QEventLoop loop;
        run.End = [&loop] { loop.quit(); };
        // A menu closed before this point had no End to call, and quitting a loop before exec has
        // no effect, so entering it now would wait with nothing left to end it.
        if (!run.Ended) loop.exec();
    }
    if (run.Gone) return 0; // freed inside its loop: nothing of it is left
    // End refers to a loop that no longer exists; an ended run keeps CloseMenu from calling it.
    run.Ended = true;
    // Cleared before the click, so that the item's handler can open this menu again.
    FRun = nullptr;
    delete std::exchange(FWindow, nullptr);
    Application->SetHint(WideString());
    if (!run.Chosen) return run.Move;
    run.Chosen->Click(); // may free the menu
    return 0;
}

// The first close wins, and later calls change nothing. The window stays until RunWindow resumes
// and deletes it.
void TMenu::CloseMenu(TMenuItem* chosen) {
    if (!FRun || FRun->Ended) return;
    FRun->Ended = true;
    FRun->Chosen = chosen;
    if (FRun->End) FRun->End();
}

void TMenu::CloseMenuMoving(int direction) {
    if (!FRun || FRun->Ended) return;
    // Set on the run before it ends; with no item chosen, RunWindow returns this direction.
    FRun->Move = direction;
    CloseMenu(nullptr);
}

bool TMenu::ChooseItem(const WideString& caption) {
    if (!FRun || FRun->Ended || !FWindow) return false;
    // The search starts at the item whose children the window shows, so a drop-down offers only
    // its own branch.
    TMenuItem* parent = FWindow->ParentItem();
    TMenuItem* item = parent ? FindByCaption(*parent, caption) : nullptr;
    if (!item) return false;
    // The item is only recorded here; RunWindow clicks it after the window is gone.
    CloseMenu(item);
    return true;
}

TControl* TMenu::Window() const { return FWindow; }
