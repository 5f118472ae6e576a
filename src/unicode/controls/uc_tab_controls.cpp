/*
 * Presents a tab control's tabs as a wide string list by forwarding to the control, and gives a
 * page control the wide caption of a docked form.
 */
#include "unicode/controls/uc_tab_controls.h"

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "unicode/controls/uc_control_text.h"

namespace {

bool Outside(int index, int count) { return index < 0 || index >= count; }

[[noreturn]] void RaiseWideListError(const WideString& message) { throw EListError(message); }

[[noreturn]] void RaisePutError(const WideString& s, int index) {
    RaiseWideListError(u"Echec pour mettre l'onglet \"" + s + u"\" à l'indice " +
                       rtl::IntToWide(index));
}

} // namespace

WideString TUcTabStrings::Get(int index) const {
    if (Outside(index, GetCount()))
        RaiseWideListError(u"Echec à la récupération de l'onglet d'indice " +
                           rtl::IntToWide(index));
    // A text of 5,000 units comes back as its first 4,095.
    return FTabControl.TabText(index).substr(0, kTextBufferLength);
}

void* TUcTabStrings::GetObject(int index) const { return FTabControl.TabObject(index); }

void TUcTabStrings::PutObject(int index, void* object) {
    // The pointer must have been stored as a TObject*, since a void* carries no type to check.
    FTabControl.SetTabObject(index, static_cast<TObject*>(object));
}

void TUcTabStrings::Put(int index, const WideString& s) {
    if (Outside(index, GetCount())) RaisePutError(s, index);
    FTabControl.SetTabText(index, s);
}

void TUcTabStrings::Insert(int index, const WideString& s) {
    // Unlike in Put, the count is no upper limit here, because a new tab may go after the last
    // one.
    if (index < 0) RaisePutError(s, index);
    FTabControl.InsertTab(index, s);
}

WideString TUcPageControl::DockCaption(TControl& client) {
    // A client that is not a form gives null from the cast, and so an empty caption.
    return dynamic_cast<TForm*>(&client) ? UcControl_GetText(client) : WideString();
}
