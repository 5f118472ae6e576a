/*
 * Passes the text to the common message box, looking its title up at each call.
 */
#include "dialogs/show_error.h"

#include "platform/ui/message_box.h"
#include "racedb/kv_message.h"

void ShowError(const WideString& text) {
    ui::MessageBox(text, GetCommonMessage(63, u"Erreur"), TMsgDlgType::mtError, TMsgButtons::mbOK,
                   mrOk);
}
