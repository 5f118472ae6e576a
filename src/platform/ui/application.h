#pragma once
// TApplication: the program's one application. Initialize makes the one Qt
// application (before anything else of Qt: fonts and socket watches then
// share it); Run processes events until the main form closes or Terminate.
// Keys pressed in any form go first to OnShortCut (of the application and of
// every TApplicationEvents; a handler may set handled or cancel the dispatch
// to the events objects after it), then to the actions
// of the active form (the innermost modal form while one runs; keys of other
// forms are dropped then), then to the focused control.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/ui/hints.h"
#include "platform/ui/ui_types.h"

class TForm;

struct TWMKey {
    uint16_t CharCode = 0;
    TShiftState Shift;
};
using TShortCutEvent = std::function<void(TWMKey& message, bool& handled)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;
// May change what shows, or refuse it.
using TShowHintEvent = std::function<void(WideString& hintStr, bool& canShow, THintInfo& info)>;
// done: nothing more to do until the next input.
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
// Shows an exception's text in a modal box under the caption.
using TErrorBoxHandler = std::function<void(const WideString& text, const WideString& caption)>;

class TApplication : public TComponent {
public:
    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication() override;
    WideString ClassName() const override { return u"TApplication"; }

    // Makes the Qt application when the program has none; raises when the
    // program already made one that cannot show windows.
    void Initialize();
    // Processes events until Terminate (the main form's close calls it).
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Dispatches what is waiting, without waiting.
    void ProcessMessages();

    WideString Title = u"lumeno";
    // The program's help file, which the help actions open with the
    // desktop's viewer for it; none when empty.
    WideString HelpFile;
    TForm* MainForm = nullptr;
    TShortCutEvent OnShortCut;
    TExceptionEvent OnException;
    // A hint shows the shortcut of the control's action after it: "Ouvrir (Ctrl+O)".
    bool HintShortCuts = true;

    // Hints (application_hints.cpp). The application's hint is the long part
    // of the hint under the mouse (set at idle time) or of the menu item
    // selected; OnHint fires at each change.
    const WideString& Hint() const { return FHint; }
    void SetHint(const WideString& hint);
    TNotifyEvent OnHint;
    // The hint window shows the short part when the mouse has rested
    // HintPause ms on a control whose ShowHint is on, for HintHidePause ms.
    bool ShowHint = true;
    int HintPause = 500;
    int HintHidePause = 2500;
    THintWindowClass HintWindowClass = &THintWindow::Create;
    TShowHintEvent OnShowHint;
    // The mouse moved over a control (the input path tells it).
    void HintMouseMessage(TControl* control, TPoint screenPoint);
    // The control under the mouse, or null.
    TControl* MouseControl() const { return FMouseControl; }
    // Shows the hint of the control under the mouse now.
    void ActivateHint(TPoint screenPoint);
    void CancelHint();
    // The hint window showing, or last shown (null before the first).
    THintWindow* HintWindow() const { return FHintWindow; }

    // Runs once after each round of input: the application's hint from the
    // control under the mouse, the actions of the visible forms
    // (UpdateActions), then OnIdle and every TApplicationEvents's.
    void Idle();
    TIdleEvent OnIdle;

    // What a handler let escape into the event loop: OnException, or the
    // exception display (a line on stderr, then the error box when one is
    // installed: ui::SetErrorBoxHandler).
    void HandleException(TObject* sender, const std::exception& error);
    void ShowException(const std::exception& error);
    // The whole key path for a key pressed with the focus in that form;
    // true when a shortcut took it.
    bool DispatchShortCut(TForm* form, uint16_t key, TShiftState shift);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void SetMouseControl(TControl* control);

    bool FTerminated = false;
    WideString FHint;
    TControl* FMouseControl = nullptr;
    TPoint FHintCursor;
    // Lives as long as the process, as the Qt application does: Qt's own
    // objects are gone by the time the application's destructor runs.
    THintWindow* FHintWindow = nullptr;
    THintWindowClass FHintWindowClass = nullptr;
};

class TApplicationEvents : public TComponent {
public:
    explicit TApplicationEvents(TComponent* owner);
    TApplicationEvents(const TApplicationEvents&) = delete;
    TApplicationEvents& operator=(const TApplicationEvents&) = delete;
    ~TApplicationEvents() override;
    WideString ClassName() const override { return u"TApplicationEvents"; }
    TShortCutEvent OnShortCut;
    TIdleEvent OnIdle;
    // Called from a handler: the event being dispatched reaches no further
    // events object (the form's actions and controls still see a key that
    // stays unhandled).
    void CancelDispatch();
};

// The screen: its size (the primary monitor's), its monitors and forms.
class TScreen {
public:
    int Width() const;
    int Height() const;
    // The monitors of the desktop, the primary first, each its rectangle on
    // the desktop (empty outside 0 .. MonitorCount() - 1): a board often
    // stands on a second monitor, beside the operator's.
    int MonitorCount() const;
    TRect MonitorRect(int index) const;
    // The monitor that holds the point, else the nearest one.
    int MonitorFromPoint(const TPoint& point) const;
    int FormCount() const;
    TForm* Forms(int index) const;
    // The innermost modal form, else the form holding the focus (or null).
    TForm* ActiveForm() const;
    // The pointer over every window of the program (cursors.cpp): crDefault
    // leaves each control its own.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

private:
    TCursor FCursor = TCursor::crDefault;
};

// The program's one application and screen.
extern TApplication* Application;
extern TScreen* Screen;

namespace ui {

// Installs the exception display's modal box (an empty one removes it);
// returns the previous one. The controls library's message boxes install
// theirs (ui::InstallDialogHandlers, controls/message_box.h).
TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler handler);
// Runs a handler called from the event loop; what it throws goes to
// Application->HandleException instead of crossing Qt.
void Guarded(TObject* sender, const std::function<void()>& handler);
// Asks for one Idle at the next round of the event loop (the input path
// does after each key and mouse event).
void ScheduleIdle();
// The platform's warning sound.
void Beep();

} // namespace ui
