#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>

#include "platform/graphics/graphics_errors.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/menus.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/qt_view.h"

namespace {

std::vector<TForm*>& ModalStack() {
    static std::vector<TForm*> stack;
    return stack;
}

std::vector<TForm*>& AllForms() {
    static std::vector<TForm*> forms;
    return forms;
}

// A form's window: the close button asks the form.
class TFormWidget : public TPaintedWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        // A disabled window takes no input, its title bar's close included:
        // a form disabled while it works is not closed under the work.
        auto* form = dynamic_cast<TForm*>(ControlOfWidget(this));
        if (form && form->Enabled()) form->Close();
    }
    // A modal form that a window manager minimizes comes back at once (a
    // dialog offers no minimize, but a window manager may ignore that): the
    // windows it blocks would wait behind nothing on the screen.
    void changeEvent(QEvent* event) override {
        TPaintedWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
        const auto& modal = ModalStack();
        if (std::find(modal.begin(), modal.end(), ControlOfWidget(this)) == modal.end()) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                showNormal();
                raise();
                activateWindow();
            },
            Qt::QueuedConnection);
    }
    // A person moving the window: the form takes the place (so that a resize
    // keeps it, and Left and Top tell where the window is).
    void moveEvent(QMoveEvent* event) override {
        TPaintedWidget::moveEvent(event);
        TWinControl* form = ControlOfWidget(this);
        if (form && (pos().x() != form->Left() || pos().y() != form->Top()))
            ui::Guarded(form, [&] {
                form->SetBounds(pos().x(), pos().y(), form->Width(), form->Height());
            });
    }
    // A person resizing the window: the form takes the size and lays its
    // controls out again. The size is the widget's own: the event the window
    // system forwards may carry the size before the change.
    void resizeEvent(QResizeEvent* event) override {
        TPaintedWidget::resizeEvent(event);
        TWinControl* form = ControlOfWidget(this);
        const QSize size = this->size();
        if (form && (size.width() != form->Width() || size.height() != form->Height()))
            ui::Guarded(form, [&] {
                form->SetBounds(form->Left(), form->Top(), size.width(), size.height());
            });
    }
};

} // namespace

struct TForm::TLoop {
    QEventLoop Loop;
    bool Gone = false; // the form was freed inside its own loop
};

namespace ui {

TForm* TopModalForm() { return ModalStack().empty() ? nullptr : ModalStack().back(); }
const std::vector<TForm*>& Forms() { return AllForms(); }

} // namespace ui

TForm::TForm(TComponent* owner) : TWinControl(owner, MakeView<TFormWidget>()) {
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    WatchRepaints();
    AllForms().push_back(this);
}

TForm::~TForm() {
    if (OnDestroy) OnDestroy(this);
    AllForms().erase(std::remove(AllForms().begin(), AllForms().end(), this), AllForms().end());
    ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), this),
                       ModalStack().end());
    if (FLoop) {
        FLoop->Gone = true;
        FLoop->Loop.quit();
    }
    for (TActionList* list : FActionLists)
        list->FormGone(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    FBorderStyle = style;
    QWidget* widget = WidgetOf(*this);
    const Qt::WindowFlags frame = Qt::FramelessWindowHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = widget->windowFlags() & ~frame;
    if (style == TFormBorderStyle::bsNone) flags |= Qt::FramelessWindowHint;
    // A dialog's frame offers its title and close button only: minimized
    // while modal, it would leave the other windows blocked behind nothing.
    if (style == TFormBorderStyle::bsDialog)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    SetWindowFlags(static_cast<unsigned>(flags.toInt()));
}

void TForm::SetFormStyle(TFormStyle style) {
    FFormStyle = style;
    SetWindowFlags(static_cast<unsigned>(WidgetOf(*this)->windowFlags().toInt()));
}

void TForm::SetWindowFlags(unsigned flags) {
    QWidget* widget = WidgetOf(*this);
    const bool shown = widget->isVisible();
    Qt::WindowFlags windowFlags(QFlag(static_cast<int>(flags)));
    windowFlags.setFlag(Qt::WindowStaysOnTopHint, FFormStyle == TFormStyle::fsStayOnTop);
    widget->setWindowFlags(windowFlags);
    // The window keeps its place, its frame's corner (Qt would keep the
    // inside's, moving the frame).
    widget->move(Left(), Top());
    if (shown) widget->show(); // changing the flags hides a window
}

void TForm::AddActionList(TActionList* list) {
    if (std::find(FActionLists.begin(), FActionLists.end(), list) == FActionLists.end())
        FActionLists.push_back(list);
}

void TForm::RemoveActionList(TActionList* list) {
    FActionLists.erase(std::remove(FActionLists.begin(), FActionLists.end(), list),
                       FActionLists.end());
}

void TForm::VisibleChanged() {
    QWidget* widget = WidgetOf(*this);
    if (Visible()) {
        widget->resize(Width(), Height());
        widget->show();
        if (FTransparentColor) ApplyLayers();
        EnterOnShow();
        if (OnShow) OnShow(this);
    } else {
        widget->hide();
        if (OnHide) OnHide(this);
    }
}

void TForm::BringToFront() {
    if (Parent()) return TWinControl::BringToFront();
    QWidget* widget = WidgetOf(*this);
    if (!widget->isVisible()) return;
    // Offscreen windows lie on no stack (the platform says so at each raise).
    if (QGuiApplication::platformName() != u"offscreen") widget->raise();
    widget->activateWindow();
}

void TForm::SetModalResult(TModalResult result) {
    FModalResult = result;
    if (FModal && result != mrNone && FLoop) FLoop->Loop.quit();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    Hide();
    if (Application && Application->MainForm == this) Application->Terminate();
}

void TForm::CancelModal() {
    if (!FModal) return;
    FForceEnd = true;
    SetModalResult(mrCancel);
}

bool TForm::TryEndModal() {
    if (!CloseQuery()) return false;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    return action != TCloseAction::caNone;
}

void TForm::ScheduleModalStep() {
    if (!ui::ModalHookInstalled() || FStepPending || !FModal) return;
    FStepPending = true;
    QTimer::singleShot(0, WidgetOf(*this), [this] {
        FStepPending = false;
        if (!FModal || FModalResult != mrNone || ui::TopModalForm() != this) return;
        TModalRequest request{this, nullptr};
        try {
            ui::RunModalHook(request);
        } catch (...) {
            // Nothing crosses Qt: the step's error ends the loop and leaves ShowModal.
            FStepError = std::current_exception();
            FForceEnd = true;
            SetModalResult(mrCancel);
        }
    });
}

bool TForm::RunModalLoop() {
    TLoop loop;
    FLoop = &loop;
    for (;;) {
        if (FModalResult != mrNone) {
            if (FForceEnd || TryEndModal()) break;
            FModalResult = mrNone;
        }
        ScheduleModalStep();
        loop.Loop.exec(QEventLoop::AllEvents);
        if (loop.Gone) return false; // nothing of the form may be touched
    }
    FLoop = nullptr;
    return true;
}

TModalResult TForm::ShowModal() {
    if (FModal || Visible())
        throw EInvalidOperation(u"Impossible de rendre modale une fenêtre visible");
    FModalResult = mrNone;
    FModal = true;
    FForceEnd = false;
    FStepError = nullptr;
    ModalStack().push_back(this);
    QWidget* widget = WidgetOf(*this);
    widget->setWindowModality(Qt::ApplicationModal);
    TModalResult result = mrNone;
    try {
        Show();
        if (!RunModalLoop()) return mrCancel; // freed while modal
        result = FModalResult;
    } catch (...) {
        // A handler threw (OnShow, OnCloseQuery, OnClose): the form still
        // ends its modal state and hides, so it can be shown again.
        FLoop = nullptr;
        EndModalState();
        throw;
    }
    EndModalState();
    if (FStepError) std::rethrow_exception(std::exchange(FStepError, nullptr));
    return result;
}

void TForm::EndModalState() {
    FModal = false;
    ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), this),
                       ModalStack().end());
    // Qt forgets a modal window only when it hides as one: the modality goes
    // after the window, or every other window stays blocked.
    const bool active = WidgetOf(*this)->isActiveWindow();
    Hide();
    WidgetOf(*this)->setWindowModality(Qt::NonModal);
    // Qt leaves no window active when the active one hides: a window manager
    // gives the keyboard to another window, but without one the X server
    // gives it to the root window, and the keys then reached the program's
    // windows only while the pointer lay over them.
    if (active)
        if (TForm* next = FormActiveAfterModal()) WidgetOf(*next)->activateWindow();
}

// The modal form below, else the first visible window made (the program's
// main one).
TForm* TForm::FormActiveAfterModal() const {
    if (!ModalStack().empty()) return ModalStack().back();
    for (TForm* form : ui::Forms())
        if (form != this && !form->Parent() && form->Visible()) return form;
    return nullptr;
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu) return;
    if (FMenu) FMenu->RemoveFreeNotification(this);
    if (FMenuBar) {
        delete std::exchange(FMenuBar, nullptr);
        Realign(); // the controls take the bar's room
    }
    FMenu = menu;
    if (!FMenu) return;
    FMenu->FreeNotification(this);
    FMenuBar = new TMenuBar(this, FMenu);
}

bool TForm::OpenMenuOfHotkey(uint16_t key) {
    const char16_t hotkey = ui::HotkeyOfKey(key);
    TMenuItem* item = FMenuBar && hotkey ? FMenuBar->ItemOfHotkey(hotkey) : nullptr;
    if (!item) return false;
    FMenuBar->OpenItem(item);
    return true;
}

bool TForm::OpenFirstMenu() { return FMenuBar && FMenuBar->OpenFirstMenu(); }

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FMenu) {
        FMenu = nullptr;
        if (FMenuBar) FMenuBar->MenuGone();
    }
    if (component == FMenuBar) FMenuBar = nullptr;
}

namespace {

void UpdateControlActions(TControl& control) {
    if (!control.Visible()) return;
    control.InitiateAction();
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < windowed->ControlCount(); ++i)
            UpdateControlActions(*windowed->Controls(i));
}

} // namespace

void TForm::UpdateActions() {
    for (int i = 0; i < ControlCount(); ++i)
        UpdateControlActions(*Controls(i));
}
