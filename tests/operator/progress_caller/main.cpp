// progress-caller: the form "Appelant" at (100, 100), 300 x 200, whose
// default button "Lancer" starts a piece of work under the progress box (the
// form disabled while the box exists, the box above it). Esc pressed in the
// box ends the work, and the box goes. The operator suite works it in an X
// server of its own: the caller must be in front and active once the box
// has gone, whatever window the person turned to meanwhile.
#include <memory>

#include "dialogs/kv_dialog_progress.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/timer.h"
#include "unicode/controls/uc_controls.h"

int main() {
    Application->Initialize();
    TUcForm caller(nullptr);
    caller.SetCaption(u"Appelant");
    caller.SetBounds(100, 100, 300, 200);
    auto* start = Place<TUcButton>(&caller, &caller, 20, 20, 100, 30);
    start->SetCaption(u"Lancer");
    start->Default = true;
    std::unique_ptr<TKVDialogProgress> box;
    // The box is freed outside its own key's handling.
    TTimer finish(nullptr);
    finish.SetEnabled(false);
    finish.SetInterval(1);
    finish.OnTimer = [&](TObject*) {
        finish.SetEnabled(false);
        box.reset();
    };
    start->OnClick = [&](TObject*) {
        if (box) return;
        box = std::make_unique<TKVDialogProgress>(&caller, true, true);
        box->SetMax(10);
        box->Show();
        box->SetPosition(5);
    };
    Application->OnShortCut = [&](TWMKey& key, bool& handled) {
        if (!box || key.CharCode != VK_ESCAPE || Screen->ActiveForm() != box.get()) return;
        handled = true;
        finish.SetEnabled(true);
    };
    Application->MainForm = &caller;
    caller.Show();
    Application->Run();
    return 0;
}
