#pragma once
// ShowMessage: the one place where a plain text is shown to the user with a
// single OK button. Every caller goes through one replaceable handler. The
// default handler writes the text as a line of UTF-8 to stderr and never
// waits: when stderr cannot take the text at once, the rest is dropped. The
// windowing layer installs a modal box in its place; tests install a handler
// that records the texts.
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

using TShowMessageHandler = std::function<void(const WideString&)>;

void ShowMessage(const WideString& text);

namespace rtl {

// Installs a handler (an empty one restores the default); returns the previous one.
TShowMessageHandler SetShowMessageHandler(TShowMessageHandler handler);

// Installs a handler for the life of the guard.
using TScopedShowMessageHandler = TScopedHandler<TShowMessageHandler, &SetShowMessageHandler>;

} // namespace rtl
