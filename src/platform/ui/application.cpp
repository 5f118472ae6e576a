#include "platform/ui/application.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/graphics/application_start.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/actions.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/qt_view.h"
#include "platform/ui/screen_colormaps.h"

// Qt's switch of its own accelerators ("&" in a button's text making a
// shortcut), exported by its GUI library; its headers declare it for the
// documentation only.
void qt_set_sequence_auto_mnemonic(bool on);

namespace {

std::vector<TApplicationEvents*>& EventComponents() {
    static std::vector<TApplicationEvents*> list;
    return list;
}

// Set by CancelDispatch while a shortcut goes round the events objects.
bool& DispatchCancelled() {
    static bool cancelled = false;
    return cancelled;
}

TForm* FormOfWidget(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TForm*>(ControlOfWidget(w))) return form;
    return nullptr;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// The windowed control a widget shows, or the one holding it (a combo
// box's line edit belongs to the combo box).
TWinControl* ControlOfView(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (TWinControl* control = ControlOfWidget(w)) return control;
    return nullptr;
}

// A press gives the focus to the windowed control under it that takes it
// by Tab; one that Qt gives to a view of ours by itself (a combo box's line
// edit) becomes ours too.
void FocusByPress(QWidget* widget) {
    TWinControl* control = ControlOfView(widget);
    if (control && control->TabStop && control->CanFocus() && !control->Focused())
        control->SetFocus();
}

// The character a key types: its text when that is one printable unit,
// Backspace as 8; 0 for none (and for keys with Ctrl or Alt).
char16_t TypedCharacter(const QKeyEvent& key, TShiftState shift) {
    if (shift.Ctrl || shift.Alt) return 0;
    if (key.key() == Qt::Key_Backspace) return 8;
    const QString text = key.text();
    return text.size() == 1 && text[0].isPrint() ? text[0].unicode() : 0;
}

// The character an accelerator key stands for: the one typed, else the
// letter or digit pressed (with Alt nothing is typed).
char16_t AcceleratorOf(uint16_t vk, char16_t typed) {
    return typed > u' ' ? typed : ui::HotkeyOfKey(vk);
}

// Once the keyboard moves the focus (Tab, Alt), the focused control shows
// it: Qt's styles draw the focus of a button or a check box only in a
// window that has seen the keyboard do so.
void ShowFocusCues(TForm& form) {
    if (QWidget* window = WidgetOf(form)) window->setAttribute(Qt::WA_KeyboardFocusChange);
}

// A key that a list took while it was down: Qt's list chooses on Return and
// closes on Esc when the key is announced (its shortcut check), so the key
// itself comes after the list has gone. Known by its code and its time.
struct TListKey {
    int Key = 0;
    uint64_t Time = 0;
};
TListKey listKey;
// Set while such a key goes round: it clicks no button.
bool keyTakenByList = false;

// Set while a changed character goes to the view: that event passes.
bool resendingKey = false;

// KeyDown, then KeyPress for a typed character, of the form (with
// KeyPreview) and of the control; true when the view must not act on the
// event (the key cleared, the character refused or replaced).
bool KeyForControl(TForm* form, TWinControl* control, QWidget* view, QKeyEvent* event, uint16_t vk,
                   TShiftState shift) {
    const bool preview = form->KeyPreview && control != form;
    uint16_t key = vk;
    if (key != 0 && preview) form->KeyDown(key, shift);
    if (key != 0) control->KeyDown(key, shift);
    const bool keyGone = vk != 0 && key == 0;
    const char16_t typed = TypedCharacter(*event, shift);
    if (typed == 0) return keyGone;
    char16_t c = typed;
    if (preview) form->KeyPress(c);
    if (c != 0) control->KeyPress(c);
    if (c == 0) return true;
    if (c == typed && !keyGone) return false;
    // The character alone (the key was cleared), or another one.
    QKeyEvent replaced(QEvent::KeyPress, c == 8 ? Qt::Key_Backspace : 0, event->modifiers(),
                       c == 8 ? QString() : QString(QChar(c)));
    resendingKey = true;
    QApplication::sendEvent(view, &replaced);
    resendingKey = false;
    return true;
}

// A key pressed in a form: the shortcuts (the application's, the events
// objects', the form's actions, its default and cancel buttons), Tab, the
// accelerators, then the control's own keys. True when the view must not
// act on it.
bool DispatchKey(TForm* form, QWidget* view, QKeyEvent* event) {
    const uint16_t vk = VirtualKeyOf(event->key(), event->modifiers());
    const TShiftState shift = ShiftOf(event->modifiers());
    TWinControl* control = ControlOfView(view);
    bool handled = false;
    ui::Guarded(form, [&] {
        if (vk != 0 && Application->DispatchShortCut(form, vk, shift)) {
            handled = true;
            return;
        }
        if (vk == VK_TAB && !shift.Ctrl && !shift.Alt) {
            ShowFocusCues(*form);
            form->SelectNext(form->ActiveControl(), !shift.Shift, true);
            handled = true;
            return;
        }
        const char16_t accelerator = AcceleratorOf(vk, TypedCharacter(*event, shift));
        if (shift.Alt) ShowFocusCues(*form);
        if (accelerator != 0 && !shift.Ctrl && (shift.Alt || !control->WantsChars()) &&
            form->DialogChar(accelerator)) {
            handled = true;
            return;
        }
        handled = KeyForControl(form, control, view, event, vk, shift);
    });
    return handled;
}

bool DispatchKeyUp(TForm* form, QWidget* view, QKeyEvent* event) {
    uint16_t key = VirtualKeyOf(event->key(), event->modifiers());
    if (key == 0) return false;
    const TShiftState shift = ShiftOf(event->modifiers());
    TWinControl* control = ControlOfView(view);
    ui::Guarded(form, [&] {
        if (form->KeyPreview && control != form) form->KeyUp(key, shift);
        if (key != 0) control->KeyUp(key, shift);
    });
    return key == 0;
}

// The first widget a key goes to (the window's focus widget, else the
// window); the parents it may go on to after it see it once, there.
bool FirstKeyReceiver(QWidget* widget) {
    QWidget* focus = widget->window()->focusWidget();
    return widget == (focus ? focus : widget->window());
}

// The control under a point of a widget: the topmost graphic child there,
// else the widget's own control.
TControl* ControlAt(QWidget* widget, QPoint point) {
    TWinControl* control = ControlOfView(widget);
    if (!control) return nullptr;
    if (ControlOfWidget(widget) == control)
        for (int i = control->ControlCount() - 1; i >= 0; --i) {
            TControl* child = control->Controls(i);
            if (!child->IsWindowed() && child->Visible() &&
                child->BoundsRect().Contains(TPoint{point.x(), point.y()}))
                return child;
        }
    return control;
}

// The mouse over a control: its hint; a press or a key hides the hint.
void FollowHints(QWidget* widget, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return Application->CancelHint();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    Application->HintMouseMessage(ControlAt(widget, mouse->position().toPoint()),
                                  TPoint{global.x(), global.y()});
}

// The combo box whose open list a widget lies in (the list's window is a
// popup child of the combo box's view, a control of ours); null for any
// other widget.
QComboBox* ComboOfList(QWidget* widget) {
    QWidget* window = widget->window();
    auto* combo = qobject_cast<QComboBox*>(window->parentWidget());
    return combo && ControlOfWidget(combo) ? combo : nullptr;
}

// A key pressed while a combo box's list is open: the list keeps the keys
// that move in it, choose and close (arrows, pages, Return, Esc); a typed
// character, Backspace and Tab go to the combo box as when the list is
// closed, so an editable box's text takes what is typed. True when the
// list must not see it.
bool ComboListKey(QComboBox* combo, QKeyEvent* event) {
    const TShiftState shift = ShiftOf(event->modifiers());
    if (TypedCharacter(*event, shift) == 0 && event->key() != Qt::Key_Tab &&
        event->key() != Qt::Key_Backtab)
        return false;
    TForm* form = FormOfWidget(combo);
    if (!form) return false;
    if (TForm* modal = ui::TopModalForm(); modal && modal != form) return true;
    QWidget* target = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
    if (event->type() == QEvent::KeyRelease) {
        DispatchKeyUp(form, target, event);
        return true;
    }
    if (!DispatchKey(form, target, event) && combo->lineEdit()) {
        resendingKey = true;
        QApplication::sendEvent(target, event);
        resendingKey = false;
    }
    return true;
}

// Every key and click in one of our windows passes here first.
class TInputFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                FocusByPress(widget);
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* announced = static_cast<QKeyEvent*>(event);
            const int key = announced->key();
            if (QApplication::activePopupWidget() &&
                (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
                listKey = TListKey{key, announced->timestamp()};
            return false;
        }
        // The mouse left one of our windows: no control is under it.
        if (event->type() == QEvent::Leave && widget->isWindow()) {
            ui::Guarded(Application, [] { Application->HintMouseMessage(nullptr, TPoint{}); });
            return false;
        }
        if (!IsInput(event->type())) return false;
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && !resendingKey && FirstKeyReceiver(widget))
            if (QComboBox* combo = ComboOfList(widget))
                return ComboListKey(combo, static_cast<QKeyEvent*>(event));
        // A window of its own kind (an open menu) takes its input itself.
        if (!dynamic_cast<TForm*>(ControlOfWidget(widget->window()))) return false;
        TForm* form = FormOfWidget(widget);
        if (!form) return false;
        // Under a modal form the other windows get no input.
        if (TForm* modal = ui::TopModalForm(); modal && modal != form) return true;
        // Nor does a disabled window: its default button, cancel button and
        // accelerators answer no key (a caller disabled while its work runs).
        if (!form->Enabled() || !widget->window()->isEnabled()) return true;
        ui::ScheduleIdle();
        if (event->type() != QEvent::KeyRelease)
            ui::Guarded(form, [&] { FollowHints(widget, event); });
        if (event->type() == QEvent::MouseButtonPress) FocusByPress(widget);
        if (!key || resendingKey || !FirstKeyReceiver(widget)) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease) return DispatchKeyUp(form, widget, keyEvent);
        keyTakenByList = listKey.Key == keyEvent->key() && listKey.Time == keyEvent->timestamp();
        // Only the press that follows the list's announcement: a later press of
        // the same key within the same millisecond is the person's next one.
        listKey = TListKey{};
        const bool handled = DispatchKey(form, widget, keyEvent);
        keyTakenByList = false;
        return handled;
    }
};

// The focused control keeps Return or Esc (a memo's new line, an editor's end).
bool ControlTakesDialogKey(const TForm& form, uint16_t key) {
    const TWinControl* control = form.ActiveControl();
    return control && control->WantsDialogKey(key);
}

// The visible, enabled control that Return or Esc clicks as the form's
// default or cancel button.
TControl* FindDialogButton(TWinControl& parent, uint16_t key) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        if (control->Visible() && control->Enabled() && control->ClickedByDialogKey(key, false))
            return control;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (TControl* found = FindDialogButton(*windowed, key)) return found;
    }
    return nullptr;
}

// The button that Return or Esc clicks: for Return the focused button, else
// the form's default one; for Esc its cancel button. None for a key that a
// list took.
TControl* DialogButton(TForm& form, uint16_t key) {
    if (keyTakenByList) return nullptr;
    if (TWinControl* focused = form.ActiveControl();
        focused && focused->ClickedByDialogKey(key, true))
        return focused;
    return FindDialogButton(form, key);
}

// The exception display's box (ui::SetErrorBoxHandler).
TErrorBoxHandler& ErrorBox() {
    static TErrorBoxHandler handler;
    return handler;
}

TApplication theApplication;
QEventLoop* runLoop = nullptr;
TScreen theScreen;

} // namespace

TApplication* Application = &theApplication;
TScreen* Screen = &theScreen;

void EnsureWidgetApplication() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (QCoreApplication::instance())
        throw Exception(u"Les fenêtres demandent que l'application soit initialisée en premier");
    // Without a display, windows are drawn offscreen.
    const TQtCommandLine commandLine = PrepareQtApplication();
    auto* app =
        new QApplication(commandLine.Argc, commandLine.Argv); // lives as long as the process
    app->setQuitOnLastWindowClosed(false);
    // Accelerators ("&" in captions) are ours: Qt's own would act a second time.
    qt_set_sequence_auto_mnemonic(false);
    app->installEventFilter(new TInputFilter());
    ui::UseScreenColormaps();
}

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() { EnsureWidgetApplication(); }

void TApplication::Run() {
    EnsureWidgetApplication();
    if (FTerminated) return;
    QEventLoop loop;
    runLoop = &loop;
    loop.exec();
    runLoop = nullptr;
}

void TApplication::Terminate() {
    FTerminated = true;
    if (runLoop) runLoop->quit();
}

void TApplication::ProcessMessages() {
    EnsureWidgetApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const WideString text = own ? own->Message() : rtl::Utf8ToUtf16(error.what());
    const AnsiString line = rtl::Utf16ToUtf8(text) + '\n';
    std::fputs(line.c_str(), stderr);
    if (QCoreApplication::instance() && ErrorBox()) ErrorBox()(text, Title);
}

void TApplication::HandleException(TObject* sender, const std::exception& error) {
    if (OnException)
        OnException(sender, error);
    else
        ShowException(error);
}

bool TApplication::DispatchShortCut(TForm* form, uint16_t key, TShiftState shift) {
    TWMKey message{key, shift};
    bool handled = false;
    if (OnShortCut) OnShortCut(message, handled);
    // A handler may open a modal dialog whose keys go round inside it: each
    // key keeps its own cancel flag, and the outer key's comes back after.
    const bool outer = DispatchCancelled();
    bool cancelled = false;
    for (TApplicationEvents* events : std::vector<TApplicationEvents*>(EventComponents())) {
        if (handled || cancelled) break;
        // One freed by an earlier handler is skipped.
        const auto& live = EventComponents();
        if (std::find(live.begin(), live.end(), events) == live.end()) continue;
        DispatchCancelled() = false;
        if (events->OnShortCut) events->OnShortCut(message, handled);
        cancelled = DispatchCancelled();
    }
    DispatchCancelled() = outer;
    if (handled) return true;
    if (TForm* modal = ui::TopModalForm()) form = modal;
    if (!form) return false;
    const TShortCut shortCut = ShortCut(key, shift);
    // The popup menus of the focused control and its parents, the form's menu.
    for (TControl* c = form->ActiveControl(); c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(shortCut)) return true;
    if (form->Menu() && form->Menu()->IsShortCut(shortCut)) return true;
    // Alt and a hot key open the menu bar's item.
    if (shift == TShiftState{.Alt = true} && form->OpenMenuOfHotkey(key)) return true;
    // F10 opens the bar's first menu, as on the Linux desktops.
    if (key == VK_F10 && shift == TShiftState{} && form->OpenFirstMenu()) return true;
    for (TActionList* list : std::vector<TActionList*>(form->ActionLists()))
        if (list->IsShortCut(shortCut)) return true;
    // Return and Esc click the form's default and cancel buttons (Return
    // stays with a memo that has the keys: it makes a new line there).
    if ((key == VK_RETURN || key == VK_ESCAPE) && ControlTakesDialogKey(*form, key)) return false;
    if ((key == VK_RETURN || key == VK_ESCAPE) && shift == TShiftState{})
        if (TControl* button = DialogButton(*form, key)) {
            button->Click();
            return true;
        }
    return false;
}

TApplicationEvents::TApplicationEvents(TComponent* owner) : TComponent(owner) {
    EventComponents().push_back(this);
}

void TApplicationEvents::CancelDispatch() { DispatchCancelled() = true; }

TApplicationEvents::~TApplicationEvents() {
    auto& list = EventComponents();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int TScreen::Width() const {
    EnsureWidgetApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
    EnsureWidgetApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

namespace {

// The monitors, the primary first, the others in the window system's order.
QList<QScreen*> Monitors() {
    EnsureWidgetApplication();
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    return screens;
}

} // namespace

int TScreen::MonitorCount() const { return static_cast<int>(Monitors().size()); }

TRect TScreen::MonitorRect(int index) const {
    const QList<QScreen*> screens = Monitors();
    if (index < 0 || index >= screens.size()) return TRect{};
    const QRect area = screens[index]->geometry();
    return Bounds(area.x(), area.y(), area.width(), area.height());
}

int TScreen::MonitorFromPoint(const TPoint& point) const {
    int nearest = 0;
    int64_t shortest = -1;
    for (int i = 0; i < MonitorCount(); ++i) {
        const TRect area = MonitorRect(i);
        const int64_t dx = std::max<int64_t>(
            {area.Left - int64_t{point.X}, 0, int64_t{point.X} - (area.Right - 1)});
        const int64_t dy = std::max<int64_t>(
            {area.Top - int64_t{point.Y}, 0, int64_t{point.Y} - (area.Bottom - 1)});
        const int64_t distance = dx * dx + dy * dy;
        if (shortest < 0 || distance < shortest) {
            shortest = distance;
            nearest = i;
        }
    }
    return nearest;
}

int TScreen::FormCount() const { return static_cast<int>(ui::Forms().size()); }

TForm* TScreen::Forms(int index) const { return ui::Forms().at(static_cast<size_t>(index)); }

TForm* TScreen::ActiveForm() const {
    if (TForm* modal = ui::TopModalForm()) return modal;
    return FormOfWidget(QApplication::activeWindow());
}

void TApplication::Idle() {
    SetHint(GetLongHint(GetHint(FMouseControl)));
    for (TForm* form : std::vector<TForm*>(ui::Forms()))
        if (const auto& live = ui::Forms();
            std::find(live.begin(), live.end(), form) != live.end() && form->Showing())
            form->UpdateActions();
    bool done = true;
    if (OnIdle) OnIdle(this, done);
    for (TApplicationEvents* events : std::vector<TApplicationEvents*>(EventComponents())) {
        const auto& live = EventComponents();
        if (std::find(live.begin(), live.end(), events) != live.end() && events->OnIdle)
            events->OnIdle(events, done);
    }
}

namespace ui {

TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler handler) {
    return std::exchange(ErrorBox(), std::move(handler));
}

void ScheduleIdle() {
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, [] {
        pending = false;
        Guarded(Application, [] { Application->Idle(); });
    });
}

void Beep() {
    EnsureWidgetApplication();
    QApplication::beep();
}

void Guarded(TObject* sender, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Application->HandleException(sender, error);
    } catch (...) {
        Application->HandleException(sender, Exception(u"Erreur inconnue"));
    }
}

} // namespace ui
