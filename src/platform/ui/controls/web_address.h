#pragma once
// Opening a web address in the person's browser. The program hands it to
// xdg-open, detached; tests install an opener of their own (a recorder), so
// no browser ever starts from a test.
#include <functional>
#include <utility>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

namespace ui {

using TWebAddressOpener = std::function<void(const WideString& address)>;

// Installs the opener (empty: xdg-open again); returns the previous one.
TWebAddressOpener SetWebAddressOpener(TWebAddressOpener opener);
// Hands the address to the installed opener.
void OpenWebAddress(const WideString& address);

class TScopedWebAddressOpener
    : public rtl::TScopedHandler<TWebAddressOpener, &SetWebAddressOpener> {
public:
    explicit TScopedWebAddressOpener(TWebAddressOpener opener)
        : TScopedHandler(std::move(opener)) {}
};

} // namespace ui
