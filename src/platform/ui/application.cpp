#include "platform/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/actions.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_view.h"
#include "platform/ui/std_controls.h"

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

bool DispatchKey(TForm* form, QObject* watched, QKeyEvent* key) {
    const uint16_t vk = VirtualKeyOf(key->key());
    if (vk == 0) return false;
    const TShiftState shift = ShiftOf(key->modifiers());
    bool handled = false;
    ui::Guarded(form, [&] {
        handled = Application->DispatchShortCut(form, vk, shift);
        if (handled) return;
        if (vk == VK_TAB && !shift.Ctrl && !shift.Alt) {
            form->SelectNext(form->ActiveControl(), !shift.Shift, true);
            handled = true;
            return;
        }
        if (form->KeyPreview && form->OnKeyDown && watched != WidgetOf(*form)) {
            uint16_t code = vk;
            form->OnKeyDown(form, code, shift);
            handled = code == 0;
        }
    });
    return handled;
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
        if (!IsInput(event->type())) return false;
        TForm* form = FormOfWidget(widget);
        if (!form) return false;
        // Under a modal form the other windows get no input.
        if (TForm* modal = ui::TopModalForm(); modal && modal != form) return true;
        if (event->type() == QEvent::MouseButtonPress) FocusByPress(widget);
        if (event->type() != QEvent::KeyPress) return false;
        return DispatchKey(form, watched, static_cast<QKeyEvent*>(event));
    }
};

TButton* FindDialogButton(TWinControl& parent, bool isDefault) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        if (auto* button = dynamic_cast<TButton*>(control);
            button && button->Visible() && button->Enabled() &&
            (isDefault ? button->Default : button->Cancel))
            return button;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (TButton* found = FindDialogButton(*windowed, isDefault)) return found;
    }
    return nullptr;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumeno";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv); // lives as long as the process
    app->setQuitOnLastWindowClosed(false);
    app->installEventFilter(new TInputFilter());
}

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    EnsureWidgetApplication();
    ui::InstallDialogHandlers();
}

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
    if (QCoreApplication::instance())
        ui::MessageBox(text, Title, TMsgDlgType::mtError, TMsgButtons::mbOK);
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
    for (TActionList* list : std::vector<TActionList*>(form->ActionLists()))
        if (list->IsShortCut(shortCut)) return true;
    // Return and Esc click the form's default and cancel buttons.
    if ((key == VK_RETURN || key == VK_ESCAPE) && shift == TShiftState{})
        if (TButton* button = FindDialogButton(*form, key == VK_RETURN)) {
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

int TScreen::FormCount() const { return static_cast<int>(ui::Forms().size()); }

TForm* TScreen::Forms(int index) const { return ui::Forms().at(static_cast<size_t>(index)); }

TForm* TScreen::ActiveForm() const {
    if (TForm* modal = ui::TopModalForm()) return modal;
    return FormOfWidget(QApplication::activeWindow());
}

namespace ui {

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
