#pragma once
// The modal hook: when one is installed (tests), every modal form, message
// box and common dialog asks it for its input instead of waiting for a
// person. A form asks when it is shown and again after each refused close
// (a step may leave it open for its own timers to close); a common dialog
// asks once and takes the answer the step leaves in it; a popup menu asks
// once, and runs the item the step chose (none: the menu was left).
#include <functional>

#include "platform/rtl/scoped_handler.h"

class TForm;
class TCommonDialog;
class TMenu;

struct TModalRequest {
    TForm* Form = nullptr;           // a modal form or message box
    TCommonDialog* Dialog = nullptr; // or a common dialog
    TMenu* Menu = nullptr;           // or a menu, showing: the step may choose an item
};

// Returns nothing: the step acts on the form or fills the dialog's answer.
using TModalHook = std::function<void(TModalRequest& request)>;

namespace ui {

TModalHook SetModalHook(TModalHook hook);
bool ModalHookInstalled();
// Runs the hook with the request (nothing when none is installed).
void RunModalHook(TModalRequest& request);

using TScopedModalHook = rtl::TScopedHandler<TModalHook, &SetModalHook>;

} // namespace ui
