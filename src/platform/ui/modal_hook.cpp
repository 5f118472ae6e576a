#include "platform/ui/modal_hook.h"

namespace {

TModalHook& CurrentHook() {
    static TModalHook hook;
    return hook;
}

} // namespace

namespace ui {

TModalHook SetModalHook(TModalHook hook) {
    TModalHook previous = std::move(CurrentHook());
    CurrentHook() = std::move(hook);
    return previous;
}

bool ModalHookInstalled() { return static_cast<bool>(CurrentHook()); }

void RunModalHook(TModalRequest& request) {
    const TModalHook hook = CurrentHook(); // a copy: a step may install another
    if (hook) hook(request);
}

} // namespace ui
