#pragma once
// Message windows: the hidden windows of the socket layer. A window is a
// number and a procedure. PostMessage appends to one first-in first-out queue
// that the event loop dispatches later, never inside the call, also inside
// nested loops. Window numbers are never reused, so the messages of a
// destroyed window are dropped, not delivered to a newer one. Nothing thrown
// by a window procedure leaves the dispatch.
#include <cstddef>
#include <cstdint>
#include <functional>

using HWND = uintptr_t; // 0: no window

struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

using TWndMethod = std::function<void(TMessage& message)>;

inline constexpr uint32_t WM_USER = 1024;

HWND AllocateHWnd(TWndMethod method);
void DeallocateHWnd(HWND window);
bool IsWindow(HWND window);
// False when the window does not exist.
bool PostMessage(HWND window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Drops the waiting messages of the window with this number and wParam;
// answers how many there were.
size_t RemovePostedMessages(HWND window, uint32_t msg, uintptr_t wParam);

inline constexpr uint32_t WM_QUIT = 18;
// Posts the thread's quit message. The application's loop never takes it;
// PeekMessage answers it once no other message waits.
void PostQuitMessage();
bool QuitPosted();
size_t PostedMessageCount();
// Takes the first waiting message (the quit message last); false when none.
bool PeekMessage(HWND& window, TMessage& message);
// Hands a taken message to its window's procedure; nothing when it has gone.
void DispatchMessage(HWND window, TMessage& message);
