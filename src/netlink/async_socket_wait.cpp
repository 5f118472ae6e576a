// Waiting for the peer's close, and the socket's own message pumping.
#include "netlink/async_socket.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"

namespace {

constexpr uint64_t kWaitForCloseMs = 60000;
constexpr int32_t kTimedOut = 10060; // WSAETIMEDOUT

} // namespace

// Waits on the event loop rather than probing the socket: the notifications
// deliver the bytes and then the close, which closes the socket. A zero-length
// read proves nothing (it answers 0 whether or not the peer has gone), so a
// probe loop could spin for ever; the wait is bounded instead.
void TCustomAsyncSocket::WaitForClose() {
    const uint64_t start = GetTickCount64();
    auto closed = [this] { return FHSocket == winsock::INVALID_SOCKET || FState == wsClosed; };
    while (!closed()) {
        if (GetTickCount64() - start >= kWaitForCloseMs) {
            FLastError = kTimedOut;
            return;
        }
        net::PumpUntil(closed, 5);
        Sleep(0);
    }
}

bool TCustomAsyncSocket::ProcessMessage() {
    HWND window = 0;
    TMessage message;
    if (!PeekMessage(window, message)) return false;
    if (message.Msg == WM_QUIT)
        FTerminated = true;
    else
        DispatchMessage(window, message);
    return true;
}

void TCustomAsyncSocket::ProcessMessages() {
    net::ProcessMessages(); // socket readiness and timers
    for (size_t n = PostedMessageCount() + 1; n > 0 && ProcessMessage(); --n) {}
}

// Waits on the event loop between messages: nothing spins.
void TCustomAsyncSocket::MessageLoop() {
    while (!FTerminated)
        if (!ProcessMessage()) net::PumpUntil(QuitPosted, 1000);
}
