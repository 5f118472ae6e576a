#pragma once
// ShowError: the library's error box (title common message 63 "Erreur", the
// error image, one "Ok" button); modal, it returns when the box is closed.
// It is one of the message boxes of kv_dialog_msg.h.
#include "dialogs/kv_dialog_msg.h"
