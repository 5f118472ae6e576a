#pragma once
// TDisplayHost: what the board's modules and the model file need of the
// window that holds them (the main window; a plain form in tests): the module
// list, the window itself (its client size and colour are the model's), the
// user text, the user logos with their duration, the logo image list, and
// the mediator whose board they show: they read its state (GetBoard, read
// only) and report to it through its methods (a grid's rows).
//
// The modules reach the host through GetDisplayHost(); the main window
// installs itself there for its life (tests with TScopedDisplayHost).
#include "foundation/kv_list.h"
#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

class TDisplayModule;
class TMediator;
struct TBoardState;
class TKVImageList;
class TWinControl;

class TDisplayHost {
public:
    TDisplayHost() = default;
    TDisplayHost(const TDisplayHost&) = delete;
    TDisplayHost& operator=(const TDisplayHost&) = delete;
    virtual ~TDisplayHost() = default;

    // The board's modules in model order; the list owns them.
    virtual TKVList2<TDisplayModule*>& GetModules() = 0;
    // The window the modules are attached to.
    virtual TWinControl& GetBoardWindow() = 0;
    virtual WideString GetUserText() const = 0;
    // The picture file of user logo index (0 to 2); empty when not set.
    virtual WideString GetUserLogo(int index) const = 0;
    // Milliseconds each user logo stays.
    virtual int GetUserLogoDuration() const = 0;
    // The built-in logos (image 0 the publisher's, 1 the partner's); may be null.
    virtual TKVImageList* GetLogoList() = 0;

    // The mediator of the board the modules show.
    virtual TMediator& GetMediator() = 0;
    const TBoardState& GetBoard();

    // Deletes every module in list order, then empties the list.
    virtual void ClearModules();
};

// The host installed now, or null.
TDisplayHost* GetDisplayHost();
// Installs a host (null removes it); returns the previous one.
TDisplayHost* SetDisplayHost(TDisplayHost* host);
using TScopedDisplayHost = rtl::TScopedHandler<TDisplayHost*, &SetDisplayHost>;
