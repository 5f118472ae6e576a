/*
 * Checks that a message posted to a window waits in a queue until an event loop runs and only then
 * reaches the window's handler. The tests post first, then pump with PumpUntil, ProcessMessages or
 * a Qt loop of their own, and compare what the handler noted. The handlers capture locals by
 * reference, so a window has to be deallocated before its test returns.
 */
#include "platform/net/message_window.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "platform/net/event_loop.h"

namespace {

TEST(MessageWindow, PostedMessagesArriveLaterInOrder) {
    std::vector<uintptr_t> got;
    HWND window = AllocateHWnd([&](TMessage& m) { got.push_back(m.WParam); });
    for (uintptr_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(PostMessage(window, WM_USER, i, 0));
    EXPECT_TRUE(got.empty()); // never inside the call
    ASSERT_TRUE(net::PumpUntil([&] { return got.size() == 3; }, 5000));
    EXPECT_EQ(got, (std::vector<uintptr_t>{1, 2, 3}));
    DeallocateHWnd(window);
}

TEST(MessageWindow, DestroyedWindowDropsItsMessagesAndNumbersAreNotReused) {
    int calls = 0;
    HWND first = AllocateHWnd([&](TMessage&) { ++calls; });
    PostMessage(first, WM_USER, 0, 0);
    DeallocateHWnd(first);
    HWND second = AllocateHWnd([&](TMessage&) { ++calls; });
    EXPECT_NE(first, second);
    EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
    PostMessage(second, WM_USER + 1, 0, 0);
    ASSERT_TRUE(net::PumpUntil([&] { return calls > 0; }, 5000));
    // Another round gives a stray message of the destroyed window the chance to arrive; a count of
    // 1 is then the second window's alone.
    net::ProcessMessages();
    EXPECT_EQ(calls, 1);
    DeallocateHWnd(second);
}

TEST(MessageWindow, RemovedMessagesAreNotDeliveredAndThrowingStaysInside) {
    std::vector<uintptr_t> got;
    HWND window = AllocateHWnd([&](TMessage& m) {
        got.push_back(m.WParam);
        if (m.WParam == 1) throw std::runtime_error("handler failure");
    });
    PostMessage(window, WM_USER, 1, 0);
    PostMessage(window, WM_USER, 7, 0);
    PostMessage(window, WM_USER, 2, 0);
    // Had 7 stayed in the queue, got would reach its two entries as 1, 7.
    RemovePostedMessages(window, WM_USER, 7);
    ASSERT_TRUE(net::PumpUntil([&] { return got.size() == 2; }, 5000));
    EXPECT_EQ(got, (std::vector<uintptr_t>{1, 2}));
    DeallocateHWnd(window);
}

TEST(MessageWindow, NestedLoopsDispatchToo) {
    net::EnsureEventLoop();
    bool delivered = false;
    HWND window = AllocateHWnd([&](TMessage&) { delivered = true; });
    QEventLoop nested;
    // Posted from a timer, so the message goes out only once the nested loop runs.
    QTimer::singleShot(0, [&] { PostMessage(window, WM_USER, 0, 0); });
    QTimer guard;
    // Ends the loop after 5 s, so a lost message fails the test instead of hanging it.
    QObject::connect(&guard, &QTimer::timeout, &nested, &QEventLoop::quit);
    guard.start(5000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (delivered) nested.quit();
    });
    poll.start(1);
    nested.exec();
    EXPECT_TRUE(delivered);
    DeallocateHWnd(window);
}

} // namespace
