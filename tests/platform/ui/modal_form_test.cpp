/*
 * Runs real modal loops of TForm and checks how they start, nest, refuse to end and unwind. Steps
 * are queued in a ModalScript before ShowModal is called, and a modal loop that needs an answer
 * takes the next one: a Result step sets a result, while a Form step runs code on the open form.
 * The script has to exist before the loop starts, since ShowModal returns only once something has
 * closed the form. Most tests then compare the returned result, and several also ask
 * ui::TopModalForm to see that the stack of modal forms is empty again.
 */
#include "platform/ui/form.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/net/event_loop.h"
#include "platform/net/message_window.h"
#include "platform/net/winsock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "support/loopback_peer.h"
#include "support/modal_script.h"

namespace ws = winsock;

namespace {

// A client socket whose received bytes collect in Received, from FD_READ.
class LineReader {
public:
    // The handler captures this, so a reader has to stay at one address for its whole life; the
    // test holds it through a unique_ptr. The window comes before the socket because
    // WSAAsyncSelect needs its handle.
    explicit LineReader(uint16_t port) {
        EXPECT_EQ(ws::WSAStartup(0x0101, &FData), 0);
        FWindow = AllocateHWnd([this](TMessage& m) {
            // The low word of LParam is the socket event and the high word its error code; a
            // message for another event is dropped.
            if ((m.LParam & 0xFFFF) != ws::FD_READ) return;
            char buffer[64];
            // One message reads at most 64 bytes; if more are waiting, the recv brings another
            // FD_READ. Zero (closed) and a negative value (error) add nothing to Received.
            const int n = ws::recv(FSocket, buffer, sizeof buffer, 0);
            if (n > 0) Received.append(buffer, static_cast<size_t>(n));
        });
        FSocket = ws::socket(ws::kAfInet, ws::kSockStream, 6);
        // Asked for before connecting, so bytes the peer sends at once are still reported. It also
        // makes the socket non-blocking: connect may return before the connection stands, and its
        // result is not used.
        ws::WSAAsyncSelect(FSocket, FWindow, WM_USER + 1, ws::FD_READ);
        // (ws::htons): optimised builds of the C library make htons a macro once a
        // system socket header is read, as another source of the batch may do.
        ws::TSockAddrIn address{ws::kAfInet, (ws::htons)(port), {ws::inet_addr("127.0.0.1")}, {}};
        ws::connect(FSocket, &address, sizeof address);
    }
    ~LineReader() {
        // The reverse of the construction: the socket goes first so that it has no window left to
        // notify when the handle is freed, and WSACleanup follows the last socket call.
        ws::closesocket(FSocket);
        DeallocateHWnd(FWindow);
        ws::WSACleanup();
    }
    std::string Received;

private:
    ws::TWSAData FData{};
    HWND FWindow = 0;
    ws::SOCKET FSocket = ws::INVALID_SOCKET;
};

TEST(ModalForm, OpenedFromATimerKeepsTimersAndSocketsGoing) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("A;1\n");
    std::unique_ptr<LineReader> reader;
    TForm dialog(nullptr);
    int ticks = 0;
    int ticksAtOpen = -1;
    TTimer fast(nullptr);
    fast.SetInterval(10);
    fast.OnTimer = [&](TObject*) {
        ++ticks;
        // Closing needs both proofs: five ticks since the opening and the whole line received.
        // Opened at tick 3, the form closes at tick 8 at the earliest. The reader is null until
        // the script's step has run, hence the test before it is used.
        if (dialog.Modal() && ticks - ticksAtOpen >= 5 && reader && reader->Received == "A;1\n")
            dialog.SetModalResult(mrOk);
    };
    // Stands for "ShowModal has not returned yet"; the pump below waits for it to change.
    TModalResult result = -1;
    TTimer opener(nullptr);
    opener.SetInterval(1);
    opener.OnTimer = [&](TObject*) {
        // A timer repeats, and timers go on during the modal loop: left enabled, this one would
        // call ShowModal again on the form already open.
        opener.SetEnabled(false);
        ticksAtOpen = ticks;
        result = dialog.ShowModal();
    };
    testsupport::ModalScript script;
    // The step connects and leaves the form open: the timer closes it.
    script.Form([&](TForm&) { reader = std::make_unique<LineReader>(peer.Port()); });
    // The modal loop runs nested inside this pump, in the opener's handler, so the condition turns
    // true only after ShowModal has returned there.
    ASSERT_TRUE(net::PumpUntil([&] { return result != -1; }, 5000));
    EXPECT_EQ(result, mrOk);
    EXPECT_GE(ticks - ticksAtOpen, 5);
    EXPECT_EQ(reader->Received, "A;1\n");
    EXPECT_FALSE(dialog.Visible());
}

TEST(ModalForm, NestsFourDeepEachReturningItsScriptResult) {
    TForm forms[4] = {TForm(nullptr), TForm(nullptr), TForm(nullptr), TForm(nullptr)};
    const TModalResult results[4] = {mrOk, mrNo, mrYes, mrAbort};
    TModalResult returned[4] = {};
    testsupport::ModalScript script;
    // The steps are queued in the order the forms open, 0 to 3. Each copies its level, because it
    // runs after this loop has ended.
    for (int level = 0; level < 4; ++level)
        script.Form([&, level](TForm& form) {
            EXPECT_EQ(&form, &forms[level]);
            EXPECT_EQ(ui::TopModalForm(), &forms[level]);
            // Opening the next form inside this step suspends it, so the forms end from the inside
            // out: returned[3] is filled first, then 2 and 1, and returned[0] by the call outside
            // the script.
            if (level < 3) returned[level + 1] = forms[level + 1].ShowModal();
            EXPECT_EQ(ui::TopModalForm(), &forms[level]); // back after the inner one
            form.SetModalResult(results[level]);
        });
    returned[0] = forms[0].ShowModal();
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(returned[level], results[level]);
    EXPECT_EQ(ui::TopModalForm(), nullptr);
}

TEST(ModalForm, RefusedCloseKeepsItOpenAndAsksTheNextStep) {
    TForm form(nullptr);
    int queries = 0;
    // The first query gives 1 > 1, a refusal; the second gives 2 > 1 and lets the form close.
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
    testsupport::ModalScript script;
    script.Result(mrOk).Form([&](TForm& f) {
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.ModalResult(), mrNone); // the refusal cleared it
        f.Close();
    });
    // The result comes from the second step's Close; the mrOk that was refused leaves no trace in
    // it.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(script.Taken(), 2);
}

// The window manager's close goes through the close query like Close; a
// disabled form (working, with its input off) refuses it.
TEST(ModalForm, TheWindowManagersCloseIsRefusedWhileTheFormIsDisabled) {
    TForm form(nullptr);
    int queries = 0;
    // Leaves canClose as it was given, so an enabled form closes and the handler only counts.
    form.OnCloseQuery = [&](TObject*, bool&) { ++queries; };
    testsupport::ModalScript script;
    script.Form([&](TForm& f) {
        f.SetEnabled(false);
        ui::SimulateWindowClose(f);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        // The disabled form refuses before its close query is asked, so the handler never sees
        // that attempt.
        EXPECT_EQ(queries, 0);
        f.SetEnabled(true);
        ui::SimulateWindowClose(f);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 1);
}

TEST(ModalForm, ResultSetBeforeTheLoopEndsAtOnce) {
    TForm form(nullptr);
    // OnShow runs inside ShowModal ahead of the loop. No script is set up here, so the result set
    // in the handler is what ends the call.
    form.OnShow = [&](TObject*) { form.SetModalResult(mrRetry); };
    EXPECT_EQ(form.ShowModal(), mrRetry);
}

// Kept apart so the next test can expect its failure. The macro there accepts exactly one failure,
// so a result other than mrCancel would add a second and be noticed.
void ShowWithoutStep() {
    TForm form(nullptr);
    testsupport::ModalScript script;
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(ModalForm, WithoutAStepTheTestFailsAndTheFormCloses) {
    EXPECT_NONFATAL_FAILURE(ShowWithoutStep(), "unexpected modal form");
}

TEST(ModalForm, WhatAStepThrowsLeavesShowModal) {
    TForm form(nullptr);
    // Refuses every close, so the form can't get out by the ordinary way: the exception has to
    // leave ShowModal without the query's consent.
    form.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    testsupport::ModalScript script;
    script.Form([](TForm&) { throw std::runtime_error("step failed"); });
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    EXPECT_FALSE(form.Modal());
    EXPECT_EQ(ui::TopModalForm(), nullptr);
}

// A handler that throws while the loop ends leaves ShowModal with the form
// hidden and done with, so it can be shown modally again.
TEST(ModalForm, WhatCloseQueryThrowsLeavesShowModalWithTheFormHidden) {
    TForm form(nullptr);
    bool fail = true;
    form.OnCloseQuery = [&](TObject*, bool&) {
        // Throws on the first query only, as exchange clears the flag before the throw; the second
        // ShowModal then closes normally.
        if (std::exchange(fail, false)) throw std::runtime_error("query failed");
    };
    testsupport::ModalScript script;
    // One answer for each ShowModal: mrOk meets the throwing query, mrYes ends the second showing.
    script.Result(mrOk).Result(mrYes);
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    EXPECT_FALSE(form.Modal());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ui::TopModalForm(), nullptr);
    EXPECT_EQ(form.ShowModal(), mrYes);
}

TEST(ModalForm, OtherWindowsGetNoClicksMeanwhile) {
    TForm main(nullptr);
    TButton button(&main);
    button.SetParent(&main);
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    main.Show();
    TForm dialog(nullptr);
    testsupport::ModalScript script;
    script.Form([&](TForm& f) {
        ui::SimulateClick(button, 5, 5);
        f.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(clicks, 0);
    // The same click once the dialog is gone, which shows that the point does hit the button and
    // the earlier zero came from the modal form.
    ui::SimulateClick(button, 5, 5);
    EXPECT_EQ(clicks, 1);
}

TEST(ModalForm, FreedWhileModalEndsItsLoop) {
    auto* form = new TForm(nullptr);
    testsupport::ModalScript script;
    // Deletes the form while its own ShowModal is still on the stack. The pointer dangles
    // afterwards, so the test looks only at the returned value and the modal stack.
    script.Form([](TForm& f) { delete &f; });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(ui::TopModalForm(), nullptr);
}

TEST(ModalForm, ShowingItTwiceIsRefused) {
    TForm form(nullptr);
    testsupport::ModalScript script;
    script.Form([&](TForm& f) {
        // The refused call takes no step from the script, which holds just this one, and leaves
        // the outer loop running so that it still ends with mrOk.
        EXPECT_ANY_THROW(f.ShowModal());
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// The active modal form closed, the window below it has the keyboard
// (without a window manager nothing else gives it back).
TEST(ModalForm, ClosedWhileActiveItLeavesTheWindowBelowActive) {
    TForm board(nullptr), settings(nullptr);
    board.Show();
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        // Makes the dialog the active window and lets the messages for that arrive before it
        // closes; the case is about losing a form that had the keyboard.
        settings.BringToFront();
        net::ProcessMessages();
        settings.SetModalResult(mrOk);
    });
    settings.ShowModal();
    // Activation may come through the event loop after ShowModal has returned, so it is waited
    // for.
    EXPECT_TRUE(net::PumpUntil([&] { return Screen->ActiveForm() == &board; }, 5000));
}

} // namespace
