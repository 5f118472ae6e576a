// Sending: the chunk list of TCustomAsyncSocket and what pushes it out.
#include <algorithm>

#include "netlink/async_socket.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"

using winsock::FD_WRITE, winsock::INVALID_SOCKET, winsock::WSAECONNRESET, winsock::WSAEINVAL,
    winsock::WSAENOTCONN, winsock::WSAENOTSOCK, winsock::WSAEWOULDBLOCK, winsock::kMsgOob,
    winsock::kSockDgram;

// Reverse of SetSendFlags, which stores only 0 or kMsgOob; another value in the field therefore
// raises an internal error.
TSocketSendFlags TCustomAsyncSocket::SendFlags() {
    if (FSendFlags == 0) return wsSendNormal;
    if (FSendFlags == kMsgOob) return wsSendUrgent;
    RaiseException("Invalid internal SendFlags");
    return wsSendNormal;
}

void TCustomAsyncSocket::SetSendFlags(TSocketSendFlags flags) {
    if (flags == wsSendNormal)
        FSendFlags = 0;
    else if (flags == wsSendUrgent)
        FSendFlags = kMsgOob;
    else
        RaiseException("Invalid SendFlags");
}

void TCustomAsyncSocket::PutDataInSendBuffer(const void* data, int32_t length) {
    // A null pointer or a length of zero or less queues nothing and leaves FAllSent and the byte
    // count as they were.
    if (length <= 0 || !data) return;
    if (FBufferList.empty()) FBufferList.push_back(std::make_unique<TBuffer>(FBufSize));
    FBufferedByteCount += length;
    const char* bytes = static_cast<const char*>(data);
    // The room left in the last chunk is filled first and new chunks take the rest, which keeps
    // the bytes in order. With FBufSize 1000 and room for 400, a block of 2500 goes in as 400,
    // 1000, 1000 and 100. The loop ends only if a new chunk accepts at least one byte.
    int32_t written = FBufferList.back()->Write(bytes, length);
    while (written < length) {
        FBufferList.push_back(std::make_unique<TBuffer>(FBufSize));
        written += FBufferList.back()->Write(bytes + written, length - written);
    }
    FAllSent = false;
}

// Queues the bytes behind those still waiting, then tries to send at once. The result is the
// length accepted, not the number of bytes that left: the remainder stays in the chunk list for
// Do_FD_WRITE.
int32_t TCustomAsyncSocket::Send(const void* data, int32_t length) {
    if (FState != wsConnected && FState != wsSocksConnected) {
        WS(WSASetLastError)(WSAENOTCONN);
        SocketError("Send");
        return -1;
    }
    // Cleared even for an empty send. TryToSend sets it again when nothing is waiting, so a length
    // of 0 on an idle connection still posts a notification.
    FAllSent = false;
    if (length > 0) PutDataInSendBuffer(data, length);
    TryToSend();
    if (FAllSent) PostDataSent();
    return std::max(length, 0);
}

// OnDataSent follows from the event loop, never from inside a send.
void TCustomAsyncSocket::PostDataSent() {
    if (FHSocket != INVALID_SOCKET)
        PostMessage(FWindowHandle, WM_ASYNCSELECT, static_cast<uintptr_t>(FHSocket), FD_WRITE);
}

int32_t TCustomAsyncSocket::SendTo(const winsock::TSockAddrIn& dest, int destLength,
                                   const void* data, int32_t length) {
    // Goes straight to the socket, past the chunk list, so it can overtake bytes that Send has
    // queued.
    const int32_t count = WS(sendto)(FHSocket, data, length, FSendFlags, &dest, destLength);
    if (count < 0) {
        FLastError = WS(WSAGetLastError)(); // nothing was sent: no OnDataSent either
        return count;
    }
    if (count > 0 && OnSendData) OnSendData(this, count);
    if (FAllSent && FType == kSockDgram) PostDataSent();
    return count;
}

int32_t TCustomAsyncSocket::SendStr(const AnsiString& text) {
    if (text.empty()) return 0;
    return Send(text.data(), static_cast<int32_t>(text.size()));
}

int32_t TCustomAsyncSocket::RealSend(const void* data, int32_t length) {
    int32_t count = FType == kSockDgram
                        ? WS(sendto)(FHSocket, data, length, FSendFlags, &FSin, sizeof FSin)
                        : WS(send)(FHSocket, data, length, FSendFlags);
    // The handler runs only after a successful call, so the error code of a failed one is still
    // there for TryToSend to read.
    if (count > 0 && OnSendData) OnSendData(this, count);
    return count;
}

// Sends from the front chunk until the list is empty, the socket takes less than offered, or an
// error occurs. FAllSent turns true only where nothing is left to send.
void TCustomAsyncSocket::TryToSend() {
    for (;;) {
        if (FHSocket == INVALID_SOCKET || FBufferList.empty()) {
            FAllSent = true;
            return;
        }
        TBuffer& chunk = *FBufferList.front();
        int32_t count = 0;
        const char* data = chunk.Peek(count);
        if (count == 0) {
            if (FBufferList.size() == 1) {
                FAllSent = true; // the last chunk stays, to be filled again
                return;
            }
            FBufferList.pop_front();
            continue;
        }
        const int32_t sent = RealSend(data, count);
        if (sent > 0) {
            FBufferedByteCount = std::max(0, FBufferedByteCount - sent);
            // If 600 of 1000 bytes were taken, the other 400 stay in the front chunk for the next
            // Peek.
            chunk.Remove(sent);
            if (sent < count) return; // the next write notification goes on
            continue;
        }
        if (sent == 0) return;
        const int code = WS(WSAGetLastError)();
        // A full socket is no failure: FAllSent stays false and the same bytes are offered again
        // later.
        if (code == WSAEWOULDBLOCK) return;
        // These codes are treated as the end of the connection: the socket is closed and the code
        // is passed on as the reason, instead of going through SocketError.
        if (code == WSAECONNRESET || code == WSAENOTSOCK || code == WSAENOTCONN ||
            code == WSAEINVAL || code == 10053) {
            if (CheckLogOptions(loWsockErr))
                DebugLog(loWsockErr,
                         rtl::Utf16ToUtf8(Name()) + " Winsock.Send failed " + std::to_string(code));
            FCloseInvoked = true;
            Close();
            TriggerSessionClosed(static_cast<uint16_t>(code));
            return;
        }
        return SocketError("TryToSend failed");
    }
}

void TCustomAsyncSocket::Do_FD_WRITE(uint16_t error) {
    TryToSend();
    // Write notifications that leave bytes waiting stay silent; the data-sent event is for an
    // emptied list.
    if (FAllSent) TriggerDataSent(error);
}

void TCustomAsyncSocket::Flush() {
    // Waits on the event loop, running its other events, until all is sent
    // or the socket is closed.
    while (FHSocket != INVALID_SOCKET && !FAllSent) {
        TryToSend();
        if (FHSocket == INVALID_SOCKET || FAllSent) return;
        net::PumpUntil([this] { return FHSocket == INVALID_SOCKET || FAllSent; }, 100);
    }
}

// Drops unsent bytes without touching FAllSent; the next TryToSend finds the list empty and sets
// it.
void TCustomAsyncSocket::DeleteBufferedData() {
    FBufferList.clear();
    FBufferedByteCount = 0;
}

std::vector<int32_t> TCustomAsyncSocket::SendChunkUsage() const {
    std::vector<int32_t> usage;
    for (const auto& chunk : FBufferList)
        usage.push_back(chunk->GetBufUsed());
    return usage;
}
