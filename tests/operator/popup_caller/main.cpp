// popup-caller: the form "Appelant" at (100, 100), 300 x 200, with a hint
// "Un conseil" shown over it at (150, 150), 150 x 20, a moment after the form
// (as a hint shows once the mouse has rested), and its popup menu, which a
// right click pops up at the mouse. The operator suite reads the
// screen where each of them lies, inside the form.
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/hints.h"
#include "platform/ui/menus.h"
#include "platform/ui/timer.h"

int main() {
    Application->Initialize();
    TForm caller(nullptr);
    caller.SetCaption(u"Appelant");
    caller.SetBounds(100, 100, 300, 200);
    TPopupMenu menu(&caller);
    for (const char16_t* caption : {u"Premier choix", u"Second choix"}) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        menu.Items()->Add(item);
    }
    caller.SetPopupMenu(&menu);
    Application->MainForm = &caller;
    caller.Show();
    THintWindow hint(nullptr);
    TTimer later(nullptr);
    later.SetInterval(200);
    later.OnTimer = [&](TObject*) {
        later.SetEnabled(false);
        hint.ActivateHint(TRect{150, 150, 300, 170}, u"Un conseil");
    };
    Application->Run();
    return 0;
}
