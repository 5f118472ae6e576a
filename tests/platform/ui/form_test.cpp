/*
 * Follows a form through its life: shown modally or plainly, given the focus, asked to close, and
 * brought to the front. Blocking calls such as ShowModal and Run need their way out arranged
 * beforehand, by a modal script or by timers. Activation is awaited by pumping the event loop,
 * while visibility is read straight after the call.
 */
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include "platform/net/event_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/grab.h"
#include "platform/ui/timer.h"
#include "support/modal_script.h"

namespace {

// A main window that opens its settings modally from its constructor, as
// the board does before the application runs.
class MainWindow : public TForm {
public:
    MainWindow() : TForm(nullptr) {
        TForm settings(nullptr);
        SettingsResult = settings.ShowModal();
    }
    // Its initializer runs before the constructor's body, so the modal result stored there is not
    // overwritten.
    TModalResult SettingsResult = mrNone;
};

TEST(Form, ModalFromTheMainWindowsConstructorThenRunUntilItCloses) {
    testsupport::ModalScript script;
    // The answer has to be ready before the window is built, because the constructor blocks in
    // ShowModal until the settings form gets a result.
    script.Result(mrOk);
    MainWindow main;
    EXPECT_EQ(main.SettingsResult, mrOk);
    Application->MainForm = &main;
    main.Show();
    int queries = 0;
    // The first query makes 1 > 1, a refusal; the second makes 2 > 1 and lets the window close.
    main.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    TTimer closer(nullptr);
    closer.SetInterval(5);
    closer.OnTimer = [&](TObject*) { main.Close(); }; // refused once, then allowed
    TTimer guard(nullptr);                            // the test never hangs
    guard.SetInterval(5000);
    // Records the failure and ends the loop, so that Run returns and the checks below still
    // execute.
    guard.OnTimer = [](TObject*) {
        ADD_FAILURE() << "the main window did not close";
        Application->Terminate();
    };
    Application->Run();
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(main.Visible());
    EXPECT_TRUE(Application->Terminated());
    // The application outlives this local window, so it must not keep a pointer to it.
    Application->MainForm = nullptr;
}

TEST(Form, BorderlessWindowKeepsItsClientAreaAndPlace) {
    TForm form(nullptr);
    form.SetBounds(100, 50, 300, 200);
    form.SetBorderStyle(TFormBorderStyle::bsNone);
    form.Show();
    auto& label = *new TLabel(&form);
    label.SetBounds(10, 20, 30, 15);
    label.SetParent(&form);
    auto image = ui::GrabImage(form);
    EXPECT_EQ(image->Width(), 300);
    EXPECT_EQ(image->Height(), 200);
    // The form's corner, the label's place and the point add up: 100 + 10 + 1 = 111 and 50 + 20 +
    // 2 = 72. No border shifts the sum.
    EXPECT_EQ(label.ClientToScreen(TPoint{1, 2}), (TPoint{111, 72}));
    EXPECT_EQ(label.ScreenToClient(TPoint{111, 72}), (TPoint{1, 2}));
}

TEST(Form, ActiveControlTakesTheFocusWhenShown) {
    TForm form(nullptr);
    TCustomControl first(&form), second(&form);
    first.SetParent(&form);
    second.SetParent(&form);
    // The second control is chosen because focus on the first could also come from plain tab
    // order.
    form.SetActiveControl(&second);
    testsupport::ModalScript script;
    // Runs while ShowModal is blocking, the time when the focus can be checked; setting the result
    // is what lets ShowModal return.
    script.Form([&](TForm& f) {
        EXPECT_TRUE(second.Focused());
        EXPECT_FALSE(first.Focused());
        f.SetModalResult(mrOk);
    });
    form.ShowModal();
}

TEST(Form, CloseHidesAPlainFormUnlessOnCloseSaysNone) {
    TForm form(nullptr);
    form.Show();
    TCloseAction answer = TCloseAction::caNone;
    // Holds the answer by reference, so changing the variable changes what the next Close is told.
    form.OnClose = [&](TObject*, TCloseAction& action) { action = answer; };
    form.Close();
    EXPECT_TRUE(form.Visible());
    answer = TCloseAction::caHide;
    form.Close();
    EXPECT_FALSE(form.Visible());
}

// A person worked in another window meanwhile: the form brought to the front
// is the active window again, the one the keys go to.
TEST(Form, BringToFrontMakesTheFormsWindowTheActiveOne) {
    TForm first(nullptr), second(nullptr);
    first.SetBounds(0, 0, 200, 100);
    second.SetBounds(50, 50, 200, 100);
    first.Show();
    second.Show();
    // Goes back and forth so that the form raised is not simply the one shown last; the step to
    // the first form proves the change.
    for (TForm* form : {&second, &first, &second}) {
        form->BringToFront();
        EXPECT_TRUE(net::PumpUntil([&] { return Screen->ActiveForm() == form; }, 5000))
            << (form == &first ? "first" : "second");
    }
    second.Hide();
    second.BringToFront(); // a hidden form stays hidden and inactive
    EXPECT_FALSE(second.Visible());
    // Lets a pending activation arrive before the check, which could otherwise pass too early.
    net::ProcessMessages();
    EXPECT_NE(Screen->ActiveForm(), &second);
}

} // namespace
