#pragma once
// ShowError: the library's error box: the text, the error image and one
// "Ok" button, titled with common message 63 ("Erreur"); modal, it returns
// when the box is closed.
#include "platform/rtl/string_types.h"

void ShowError(const WideString& text);
