/*
 * Gives numbered windows a shared message queue and empties it from Qt's event loop. Posting
 * appends a message and schedules one custom event; when that event arrives, the waiting messages
 * are delivered in order, each to the procedure registered for its number. PeekMessage and
 * DispatchMessage let a caller work through the same queue by hand. All of it shares one static
 * TWindows without a lock, so calls belong on a single thread.
 */
#include "platform/net/message_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/net/event_loop.h"

namespace {

struct TPosted {
    HWND Window;
    TMessage Message;
};

const QEvent::Type kDispatchEvent = static_cast<QEvent::Type>(QEvent::User + 17);

class TDispatcher : public QObject {
public:
    bool event(QEvent* e) override;
};

struct TWindows {
    std::unordered_map<HWND, std::shared_ptr<TWndMethod>> Methods;
    std::deque<TPosted> Queue;
    // Starts at 1 because 0 means no window.
    HWND Next = 1;
    // True from posting the dispatch event until its round begins, so many posts share one event.
    bool Scheduled = false;
    bool Quit = false;
    TDispatcher* Dispatcher = nullptr;
};

TWindows& Windows() {
    static TWindows windows;
    return windows;
}

void Schedule() {
    TWindows& w = Windows();
    if (w.Scheduled) return;
    if (!w.Dispatcher) {
        net::EnsureEventLoop();
        w.Dispatcher = new TDispatcher; // lives as long as the process
    }
    w.Scheduled = true;
    QCoreApplication::postEvent(w.Dispatcher, new QEvent(kDispatchEvent));
}

void Deliver(const TPosted& posted) {
    auto found = Windows().Methods.find(posted.Window);
    if (found == Windows().Methods.end()) return;
    std::shared_ptr<TWndMethod> method = found->second; // the window may go meanwhile
    TMessage message = posted.Message;
    try {
        (*method)(message);
    } catch (...) {
        // A window procedure's failure ends its message; the loop goes on.
    }
}

// Dispatches the messages waiting when it starts; later ones wait for the
// next round, so socket readiness and timers are served in between.
void DispatchWaiting() {
    TWindows& w = Windows();
    // Cleared before any delivery, so a procedure that posts and then runs a nested loop gets a
    // new event; otherwise its messages would wait for this round to end.
    w.Scheduled = false;
    // The count is fixed at the start: if 3 wait and each procedure posts one more, 3 are
    // delivered and 3 stay. The queue is tested too, because a procedure can empty it through a
    // nested loop or PeekMessage.
    for (size_t n = w.Queue.size(); n > 0 && !w.Queue.empty(); --n) {
        TPosted posted = w.Queue.front();
        // Removed before delivery, so a nested dispatch cannot deliver it a second time.
        w.Queue.pop_front();
        Deliver(posted);
    }
    if (!w.Queue.empty()) Schedule();
}

bool TDispatcher::event(QEvent* e) {
    if (e->type() != kDispatchEvent) return QObject::event(e);
    DispatchWaiting();
    return true;
}

} // namespace

HWND AllocateHWnd(TWndMethod method) {
    TWindows& w = Windows();
    HWND window = w.Next++;
    w.Methods.emplace(window, std::make_shared<TWndMethod>(std::move(method)));
    return window;
}

// Messages already queued stay and are still counted until their turn, when Deliver finds no
// procedure and drops them.
void DeallocateHWnd(HWND window) { Windows().Methods.erase(window); }

bool IsWindow(HWND window) { return Windows().Methods.count(window) != 0; }

bool PostMessage(HWND window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (!IsWindow(window)) return false;
    Windows().Queue.push_back({window, {msg, wParam, lParam, 0}});
    Schedule();
    return true;
}

size_t RemovePostedMessages(HWND window, uint32_t msg, uintptr_t wParam) {
    std::deque<TPosted>& queue = Windows().Queue;
    return std::erase_if(queue, [&](const TPosted& p) {
        return p.Window == window && p.Message.Msg == msg && p.Message.WParam == wParam;
    });
}

void PostQuitMessage() { Windows().Quit = true; }

bool QuitPosted() { return Windows().Quit; }

size_t PostedMessageCount() { return Windows().Queue.size(); }

bool PeekMessage(HWND& window, TMessage& message) {
    TWindows& w = Windows();
    if (!w.Queue.empty()) {
        window = w.Queue.front().Window;
        message = w.Queue.front().Message;
        w.Queue.pop_front();
        return true;
    }
    if (!w.Quit) return false;
    // Cleared on being taken: several PostQuitMessage calls before this give a single WM_QUIT.
    w.Quit = false;
    window = 0;
    message = TMessage{WM_QUIT, 0, 0, 0};
    return true;
}

void DispatchMessage(HWND window, TMessage& message) { Deliver({window, message}); }
