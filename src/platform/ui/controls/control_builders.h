#pragma once
// Builders of the controls of a form: a control made by its owner, placed
// on its parent at the given bounds.
#include "platform/rtl/string_types.h"

class TComponent;
class TWinControl;

template <class T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    T* control = new T(owner);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// The same, with its caption.
template <class T>
T* Captioned(TComponent* owner, TWinControl* parent, const WideString& caption, int left, int top,
             int width, int height) {
    T* control = Place<T>(owner, parent, left, top, width, height);
    control->SetCaption(caption);
    return control;
}
