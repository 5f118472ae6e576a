#pragma once
// TDisplayHost: what the board's modules and the model file need of the
// window that holds them (the main window; a plain form in tests): the module
// list, the window itself (its client size and colour are the model's), the
// user text, the user logos with their duration, the logo image list, the
// mediator whose board they show (they read its state, GetBoard, read only;
// the host hands it the grids' rows), the table of the modules' parameters
// dialogs, and, in the module tests, what stands in place of the board's text
// sources.
//
// Each module is made for its host and keeps it (TDisplayModule::GetHost);
// nothing reaches a host but through a module or the window that is one.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "display/modules/module_editors.h"
#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TDisplayGrid;
class TDisplayModule;
class TMediator;
struct TBoardState;
class TKVDbParameters;
class TKVImageList;
class TWinControl;

// A text source's text by its code, in place of the board's.
using TTextSourceReader = std::function<WideString(int code)>;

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

    // The grid modules of the list, in list order.
    std::vector<TDisplayGrid*> GetGrids();
    // Hands the mediator the data rows each grid shows, in list order (the
    // last classification or start-list grid sets the page's rows): the
    // window's timer does it after the mediator's tick, before the modules
    // refresh, so the painting and the next tick count the rows that show.
    void HandGridRows();
    // The modules' parameters dialogs (the window layer fills the table).
    TModuleEditors& GetModuleEditors() { return FModuleEditors; }
    // What the modules read of the text sources in place of the board (the
    // module tests' tables); empty, the board's sources.
    void SetTextSourceReader(TTextSourceReader reader) { FTextSourceReader = std::move(reader); }
    const TTextSourceReader& GetTextSourceReader() const { return FTextSourceReader; }

    // Deletes every module in list order, then empties the list.
    virtual void ClearModules();

private:
    TModuleEditors FModuleEditors;
    TTextSourceReader FTextSourceReader;
};

// Attaches the module to the host's window, loads it from the settings when
// given (once attached, so that it sizes within the board), shows it and
// appends it to the host's list.
void AppendModule(TDisplayHost& host, std::unique_ptr<TDisplayModule> module,
                  TKVDbParameters* settings = nullptr);
