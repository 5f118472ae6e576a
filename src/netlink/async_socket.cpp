/*
 * Drives a non-blocking socket through messages sent to its own window handle. Connect resolves
 * the settings, opens the socket, sets its options and asks for notifications; WndProc hands these
 * to WMASyncSelect, which calls the Do_FD_ handlers, and they announce the session, read through
 * ASyncReceive or end in InternalClose. FHSocket, FState and FCloseInvoked are shared by all these
 * steps. Event handlers run in the middle of them and may close the socket, so the code tests the
 * state again afterwards. A completed close restores the defaults, so address and port must be set
 * again before the next Connect.
 */
#include "netlink/async_socket.h"

#include <algorithm>
#include <cstdio>

#include "netlink/socket_exception.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/trace.h"

using winsock::FD_ACCEPT, winsock::FD_CLOSE, winsock::FD_CONNECT, winsock::FD_READ,
    winsock::FD_WRITE, winsock::INVALID_SOCKET, winsock::SOCKET, winsock::SOCKET_ERROR,
    winsock::TInAddr, winsock::TLinger, winsock::TSockAddrIn, winsock::WSAECONNRESET,
    winsock::WSAEINVAL, winsock::WSAENOTCONN, winsock::WSAEWOULDBLOCK, winsock::WSANOTINITIALISED,
    winsock::kAfInet, winsock::kFionRead, winsock::kIpMulticastIf, winsock::kIpMulticastTtl,
    winsock::kIpProtoIp, winsock::kIpProtoTcp, winsock::kMsgPeek, winsock::kSioKeepAliveVals,
    winsock::kSoBroadcast, winsock::kSoKeepAlive, winsock::kSoLinger, winsock::kSoRcvBuf,
    winsock::kSoReuseAddr, winsock::kSoSndBuf, winsock::kSockDgram, winsock::kSockRaw,
    winsock::kSockStream, winsock::kSolSocket, winsock::kTcpNoDelay;

namespace {

AnsiString Trim(const AnsiString& text) {
    size_t first = text.find_first_not_of(' ');
    // An all-blank text ends here, so the search for the last non-blank below is sure to find one.
    if (first == AnsiString::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Bounds the closesocket retries while the platform says it would block.
constexpr int kCloseTries = 1000;

} // namespace

TCustomAsyncSocket::TCustomAsyncSocket(TComponent* owner) : TComponent(owner) {
    FWindowHandle = AllocateHWnd([this](TMessage& message) { WndProc(message); });
    AssignDefaultValue();
    // Balanced by the -1 in the destructor, where the socket that brings the count below 1 unloads
    // the Winsock library.
    AsyncSocketAddUse(1);
}

TCustomAsyncSocket::~TCustomAsyncSocket() {
    // Set first, because ChangeState and InternalClose read it: the Close below then calls no
    // OnChangeState and skips its own OnSessionClosed.
    FDestroying = true;
    try {
        CancelDnsLookup();
    } catch (...) {}
    try {
        if (FState != wsClosed) Close();
    } catch (...) {
        // The session's events run in Close: what they throw is traced, and
        // the socket is still released.
        TraceCaughtException(u"TCustomAsyncSocket", u"Close");
    }
    AsyncSocketAddUse(-1);
    // Must follow Close, which still calls into the library.
    if (AsyncSocketUseCount() < 1) AsyncSocketUnloadWinsock();
    DeleteBufferedData();
    // Released last, since the window handle has to outlive Close, which may pump messages while
    // it retries.
    DeallocateHWnd(FWindowHandle);
}

bool TCustomAsyncSocket::CheckClosed(const char* message) {
    if (FState == wsClosed) return true;
    // Returns normally when OnError is set, so the false that follows is what stops the setter
    // from changing its value.
    RaiseException(message);
    return false;
}

void TCustomAsyncSocket::SetAddr(const AnsiString& addr) {
    const AnsiString text = Trim(addr);
    // Setting the same text again is accepted in any state; a different one needs a closed socket.
    // SetPort and SetProto follow the same pattern.
    if (FAddrAssigned && text == FAddrStr) return;
    if (!CheckClosed("Cannot change Addr if not closed")) return;
    FAddrStr = text;
    // A blank address counts as not assigned, and Connect then refuses to start. The cleared
    // resolved flag makes ResolveForConnect look the new address up.
    FAddrAssigned = !text.empty();
    FAddrResolved = false;
}

void TCustomAsyncSocket::SetPort(const AnsiString& port) {
    const AnsiString text = Trim(port);
    if (FPortAssigned && text == FPortStr) return;
    if (!CheckClosed("Cannot change Port if not closed")) return;
    FPortStr = text;
    FPortAssigned = !text.empty();
    FPortResolved = false;
}

void TCustomAsyncSocket::SetProto(const AnsiString& proto) {
    const AnsiString text = Trim(proto);
    if (FProtoAssigned && text == FProtoStr) return;
    if (!CheckClosed("Cannot change Proto if not closed")) return;
    FProtoStr = text;
    FProtoAssigned = !text.empty();
    FProtoResolved = false;
}

void TCustomAsyncSocket::SetLocalAddr(const AnsiString& addr) {
    if (!CheckClosed("Cannot change LocalAddr if not closed")) return;
    // An empty text stands for the any-address, the value that SetOptionsForConnect and
    // SetMultiCastOptions compare with to see whether a local address was chosen.
    FLocalAddr = addr.empty() ? "0.0.0.0" : addr;
}

void TCustomAsyncSocket::SetLocalPort(const AnsiString& port) {
    if (!CheckClosed("Cannot change LocalPort if not closed")) return;
    FLocalPortStr = port;
    FLocalPortResolved = false;
}

uint8_t TCustomAsyncSocket::ReqVerLow() const { return AsyncSocketReqVerLow(); }

uint8_t TCustomAsyncSocket::ReqVerHigh() const { return AsyncSocketReqVerHigh(); }

void TCustomAsyncSocket::SetReqVerLow(uint8_t value) {
    // The version is stored as a pair, so changing one half passes the current other half along.
    // SetReqVerHigh mirrors this.
    if (!AsyncSocketSetReqVer(value, AsyncSocketReqVerHigh()))
        SocketError("SetReqVerLow: WinSock version can't be changed now");
}

void TCustomAsyncSocket::SetReqVerHigh(uint8_t value) {
    if (!AsyncSocketSetReqVer(AsyncSocketReqVerLow(), value))
        SocketError("SetReqVerHigh: WinSock version can't be changed now");
}

// Runs at construction and at the end of a completed InternalClose. Address and port become
// unassigned, while the protocol returns to an assigned "tcp". Keep-alive, multicast and component
// options are not touched and carry over to the next session.
void TCustomAsyncSocket::AssignDefaultValue() {
    FSin = TSockAddrIn{kAfInet, 0, {0}, {}};
    FPortResolved = FAddrResolved = FProtoResolved = FLocalPortResolved = false;
    FPortAssigned = FAddrAssigned = false;
    FProtoStr = "tcp";
    FProtoAssigned = true;
    FProto = 6;
    FType = kSockStream;
    FLocalPortStr = "0";
    FLocalAddr = "0.0.0.0";
    FLingerOnOff = wsLingerOn;
    FLingerTimeout = 0;
    FHSocket = INVALID_SOCKET;
    FSelectEvent = 0;
    FState = wsClosed;
    FAllSent = true;
    FPaused = false;
    FReadCount = 0;
    // Cleared so that the next session can report its own end.
    FCloseInvoked = false;
}

void TCustomAsyncSocket::SetSockLogger(TSockLogger* logger) {
    // The old logger's registration is withdrawn before the new one is made. The registration lets
    // Notification clear FSockLogger when the logger is destroyed, so that logging does not use a
    // dangling pointer.
    if (FSockLogger) FSockLogger->RemoveFreeNotification(this);
    FSockLogger = logger;
    if (logger) logger->FreeNotification(this);
}

void TCustomAsyncSocket::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FSockLogger) FSockLogger = nullptr;
}

bool TCustomAsyncSocket::CheckLogOptions(TLogOption option) {
    return FSockLogger && (FSockLogger->LogOptions() & LogSet(option));
}

void TCustomAsyncSocket::DebugLog(TLogOption option, const AnsiString& text) {
    if (FSockLogger) FSockLogger->DoDebugLog(this, option, text);
}

AnsiString TCustomAsyncSocket::Identity() const {
    char text[16];
    // The low 32 bits of the object's address as eight hex digits, which with the ending zero fit
    // the 16 characters.
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu));
    return text;
}

void TCustomAsyncSocket::ChangeState(TSocketState newState) {
    TSocketState oldState = FState;
    FState = newState;
    // The event fires after FState is written and only on a real change. Its handler may change
    // the state again, so a caller that relies on the new state has to test it, as Connect does.
    if (oldState != newState) TriggerChangeState(oldState, newState);
}

void TCustomAsyncSocket::WndProc(TMessage& message) {
    try {
        if (message.Msg == WM_ASYNCSELECT)
            WMASyncSelect(message);
        else if (message.Msg == WM_ASYNCGETHOSTBYNAME)
            WMAsyncGetHostByName(message);
        else if (message.Msg == WM_ASYNCGETHOSTBYADDR)
            WMAsyncGetHostByAddr(message);
        else if (message.Msg == WM_CLOSE_DELAYED)
            Close();
        else if (message.Msg == WM_WSOCKET_RELEASE) {
            delete this; // nothing of this object is touched after
            return;
        } else if (message.Msg == WM_TRIGGER_EXCEPTION)
            RaiseException("Test exception in AsyncSocket");
    } catch (const Exception& e) {
        // Exceptions of type Exception stop here and are not passed to the message loop. By
        // default they end in an Abort of the connection.
        HandleBackGroundException(e);
    }
}

void TCustomAsyncSocket::WMASyncSelect(const TMessage& message) {
    const SOCKET socket = static_cast<SOCKET>(message.WParam);
    // A message can still be queued after its socket was closed or replaced. Comparing handles
    // drops it, and notifications arriving while paused are dropped too.
    if (socket != FHSocket || FHSocket == INVALID_SOCKET || FPaused) return;
    const long kinds = message.LParam & 0xFFFF;
    // The low 16 bits hold the event kinds and the next 16 the error: 0x274D0010 splits into kinds
    // 0x0010 and error 0x274D, which is 10061.
    const auto error = static_cast<uint16_t>((message.LParam >> 16) & 0xFFFF);
    if (CheckLogOptions(loWsockDump)) LogAsyncSelect(socket, kinds);
    struct TKind {
        long Kind;
        void (TCustomAsyncSocket::*Handler)(uint16_t);
    };
    // One message may carry several kinds, handled in this order: the connection is announced
    // before data is read, and waiting data is read before the close is handled. The one error
    // value goes to each handler called.
    static const TKind kOrder[] = {{FD_CONNECT, &TCustomAsyncSocket::Do_FD_CONNECT},
                                   {FD_READ, &TCustomAsyncSocket::Do_FD_READ},
                                   {FD_WRITE, &TCustomAsyncSocket::Do_FD_WRITE},
                                   {FD_CLOSE, &TCustomAsyncSocket::Do_FD_CLOSE},
                                   {FD_ACCEPT, &TCustomAsyncSocket::Do_FD_ACCEPT}};
    for (const TKind& k : kOrder) {
        if (!(kinds & k.Kind) || socket != FHSocket) continue; // a handler may have closed it
        FHandlingKind = k.Kind;
        try {
            (this->*k.Handler)(error);
        } catch (...) {
            // Cleared on the exception path too, so that FHandlingKind does not keep naming a
            // handler that has ended.
            FHandlingKind = 0;
            throw;
        }
        FHandlingKind = 0;
    }
}

void TCustomAsyncSocket::LogAsyncSelect(SOCKET socket, long kinds) {
    AnsiString line =
        "AsyncSelect CtrlSocket" + std::to_string(socket) + ", " + std::to_string(kinds);
    static const std::pair<long, const char*> kNames[] = {{FD_CONNECT, " FD_CONNECT"},
                                                          {FD_READ, " FD_READ"},
                                                          {FD_WRITE, " FD_WRITE"},
                                                          {FD_CLOSE, " FD_CLOSE"},
                                                          {FD_ACCEPT, " FD_ACCEPT"}};
    for (const auto& [kind, name] : kNames)
        if (kinds & kind) line += name;
    DebugLog(loProtSpecDump, line);
}

void TCustomAsyncSocket::HandleBackGroundException(const std::exception& e) {
    // The connection is aborted unless OnBgException clears this flag. What the handler or Abort
    // throws is swallowed, as this already runs while an exception is being handled.
    bool canClose = true;
    if (OnBgException) try {
            OnBgException(this, e, canClose);
        } catch (...) {}
    if (!canClose) return;
    try {
        Abort();
    } catch (...) {}
}

void TCustomAsyncSocket::RaiseException(const AnsiString& message) {
    // With OnError set this returns instead of throwing. Callers must therefore leave their own
    // work themselves after the call and not count on an exception.
    if (OnError) return OnError(this);
    throw ESocketException(message);
}

void TCustomAsyncSocket::SocketError(const AnsiString& functionName) {
    // Read before anything else, because a later Winsock call could overwrite the code.
    const int code = WS(WSAGetLastError)();
    const AnsiString message = "Error " + std::to_string(code) + " in function " + functionName +
                               "\r\n" + AsyncSocketErrorDesc(code);
    // These codes mean the connection is gone, so the socket is closed here without InternalClose.
    // The handle is invalidated before OnSessionClosed runs, while FState still shows the old
    // state until ChangeState. The defaults are not restored on this path.
    if (code == WSAECONNRESET || code == WSAENOTCONN) {
        if (FHSocket != INVALID_SOCKET) WS(closesocket)(FHSocket);
        FHSocket = INVALID_SOCKET;
        if (FState != wsClosed) TriggerSessionClosed(static_cast<uint16_t>(code));
        ChangeState(wsClosed);
    }
    // Stored after the events above, whose handlers may have changed FLastError, and before
    // RaiseException, so OnError sees this code.
    FLastError = code;
    RaiseException(message);
}

// Resolves what is still unresolved; the setters clear the matching flag when a value changes. A
// failed lookup leaves its flag false, so the next Connect tries it again.
void TCustomAsyncSocket::ResolveForConnect() {
    if (!FProtoResolved) {
        FProto = AsyncSocketResolveProto(FProtoStr);
        // Protocol 6 is TCP and 17 is UDP; another number gets a raw socket.
        FType = FProto == 6 ? kSockStream : FProto == 17 ? kSockDgram : kSockRaw;
        FProtoResolved = true;
    }
    if (!FPortResolved) {
        FSin.sin_port = WS(htons)(AsyncSocketResolvePort(FPortStr, FProtoStr));
        FPortResolved = true;
    }
    if (!FLocalPortResolved) {
        // Kept in host byte order, unlike the remote port in FSin; BindSocket converts it when it
        // binds.
        FLocalPortNum = AsyncSocketResolvePort(FLocalPortStr, FProtoStr);
        FLocalPortResolved = true;
    }
    if (!FAddrResolved) {
        FSin.sin_addr.S_addr = AsyncSocketResolveHost(FAddrStr);
        FAddrResolved = true;
    }
}

void TCustomAsyncSocket::Connect() {
    if (FHSocket != INVALID_SOCKET && FState != wsClosed)
        return RaiseException("Connect: Socket already in use");
    if (!FPortAssigned) return RaiseException("Connect: No Port Specified");
    if (!FAddrAssigned) return RaiseException("Connect: No IP Address Specified");
    if (!FProtoAssigned) return RaiseException("Connect: No Protocol Specified");
    try {
        ResolveForConnect();
    } catch (const ESocketException& e) {
        // A failed lookup is reported again through RaiseException, so OnError hears of it like
        // the other Connect errors.
        return RaiseException("connect: " + e.Text());
    }
    // Output left from an earlier session must not go out on the new connection.
    DeleteBufferedData();
    FHSocket = WS(socket)(kAfInet, FType, FProto);
    if (FHSocket == INVALID_SOCKET) return SocketError("Connect (socket)");
    // The bool helpers report their own error before returning false, so Connect just leaves.
    if (!ReadBufferSizes()) return;
    ChangeState(wsOpened);
    // An OnChangeState handler may have closed the socket. The error code is set by hand because
    // no Winsock call has failed, and SocketError reads it from there.
    if (FState != wsOpened) {
        WS(WSASetLastError)(WSAEINVAL);
        return SocketError("Connect (Invalid operation in OnChangeState)");
    }
    if (!SetOptionsForConnect()) return;
    FSelectEvent = FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
    // Must come before connect: WSAAsyncSelect also makes the socket non-blocking, so connect
    // returns at once and its outcome arrives as a message.
    if (WS(WSAAsyncSelect)(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) == SOCKET_ERROR)
        return SocketError("WSAAsyncSelect");
    // A datagram socket has no handshake to wait for, so the session is announced at once and
    // connect is not called.
    if (FType == kSockDgram) {
        ChangeState(wsConnected);
        return TriggerSessionConnectedSpecial(0);
    }
    if (CheckLogOptions(loWsockInfo))
        DebugLog(loWsockInfo, AnsiString("TAsyncSocket will connect to ") +
                                  WS(inet_ntoa)(FSin.sin_addr) + ":" +
                                  std::to_string(WS(ntohs)(FSin.sin_port)));
    // Would-block is the usual answer of a non-blocking connect. An immediate success also goes to
    // wsConnecting, and the session becomes connected when a notification arrives.
    if (WS(connect)(FHSocket, &FSin, sizeof FSin) == 0 || WS(WSAGetLastError)() == WSAEWOULDBLOCK)
        return ChangeState(wsConnecting);
    FLastError = WS(WSAGetLastError)();
    SocketError("Connect");
}

bool TCustomAsyncSocket::ReadBufferSizes() {
    int length = sizeof FSndBufSize;
    if (WS(getsockopt)(FHSocket, kSolSocket, kSoSndBuf, &FSndBufSize, &length) == SOCKET_ERROR) {
        SocketError("getsockopt(SO_SNDBUF)");
        return false;
    }
    // getsockopt writes the size it used into length, so it is set again before the second call.
    length = sizeof FRcvBufSize;
    if (WS(getsockopt)(FHSocket, kSolSocket, kSoRcvBuf, &FRcvBufSize, &length) == SOCKET_ERROR) {
        SocketError("getsockopt(SO_RCVBUF)");
        return false;
    }
    return true;
}

bool TCustomAsyncSocket::SetOptionsForConnect() {
    if (FType == kSockDgram) {
        // A datagram socket is bound even with default settings, because no connect will give it a
        // local port. The multicast options are set only after the bind has succeeded.
        if (!BindSocket() || (FMultiCast && !SetMultiCastOptions())) return false;
        // All bits set is the broadcast address, and the platform refuses to send there without
        // SO_BROADCAST. Other targets are finished here.
        if (FSin.sin_addr.S_addr != 0xFFFFFFFFu) return true;
        int on = 1;
        if (WS(setsockopt)(FHSocket, kSolSocket, kSoBroadcast, &on, sizeof on) != SOCKET_ERROR)
            return true;
        SocketError("setsockopt(SO_BROADCAST)");
        return false;
    }
    // A non-zero value switches an option on; the same variable serves SO_REUSEADDR and
    // TCP_NODELAY.
    int on = -1;
    if (WS(setsockopt)(FHSocket, kSolSocket, kSoReuseAddr, &on, sizeof on) == SOCKET_ERROR) {
        SocketError("setsockopt(SO_REUSEADDR)");
        return false;
    }
    if ((FComponentOptions & wsoTcpNoDelay) &&
        WS(setsockopt)(FHSocket, kIpProtoTcp, kTcpNoDelay, &on, sizeof on) == SOCKET_ERROR) {
        SocketError("setsockopt(IPPROTO_TCP, TCP_NODELAY)");
        return false;
    }
    if (!SetLingerOption() || !SetKeepAliveOption()) return false;
    // With neither a local port nor a local address chosen there is no bind, and connect lets the
    // platform pick both.
    if (FLocalPortNum != 0 || FLocalAddr != "0.0.0.0") return BindSocket();
    return true;
}

bool TCustomAsyncSocket::SetLingerOption() {
    if (FLingerOnOff == wsLingerNoSet) return true;
    // The option belongs to an open handle, so this can be set between opening and closing the
    // socket. wsLingerNoSet has already returned and leaves the platform's own setting.
    if (FHSocket == INVALID_SOCKET) {
        RaiseException("Cannot set linger option at this time");
        return false;
    }
    TLinger linger{static_cast<uint16_t>(FLingerOnOff == wsLingerOn ? 1 : 0),
                   static_cast<uint16_t>(FLingerTimeout)};
    if (WS(setsockopt)(FHSocket, kSolSocket, kSoLinger, &linger, sizeof linger) != SOCKET_ERROR)
        return true;
    SocketError("setsockopt(SO_LINGER)");
    return false;
}

bool TCustomAsyncSocket::SetKeepAliveOption() {
    if (FKeepAliveOnOff == wsKeepAliveOff) return true;
    int on = 1;
    if (WS(setsockopt)(FHSocket, kSolSocket, kSoKeepAlive, &on, sizeof on) == SOCKET_ERROR) {
        SocketError("setsockopt(SO_KEEPALIVE)");
        return false;
    }
    // The plain setting keeps the platform's timings; the custom one goes on to send its own.
    if (FKeepAliveOnOff != wsKeepAliveOnCustom) return true;
    // The order is fixed by the platform's structure: on/off, idle time before the first probe,
    // then the interval between probes, both in milliseconds.
    uint32_t values[3] = {1, static_cast<uint32_t>(FKeepAliveTime),
                          static_cast<uint32_t>(FKeepAliveInterval)};
    uint32_t out[3], returned = 0;
    if (WS(WSAIoctl)(FHSocket, kSioKeepAliveVals, values, sizeof values, out, sizeof out, &returned,
                     nullptr, nullptr) != SOCKET_ERROR)
        return true;
    SocketError("AsyncSocket_WSAIoctl(SIO_KEEPALIVE_VALS)");
    return false;
}

bool TCustomAsyncSocket::SetMultiCastOptions() {
    // 1 is the platform's default for multicast, so another value is needed before the option is
    // set.
    if (FMultiCastIpTTL != 1 &&
        WS(setsockopt)(FHSocket, kIpProtoIp, kIpMulticastTtl, &FMultiCastIpTTL,
                       sizeof FMultiCastIpTTL) == SOCKET_ERROR) {
        SocketError("setsockopt(IP_MULTICAST_TTL)");
        return false;
    }
    // With the any-address the platform chooses the outgoing interface.
    if (FLocalAddr == "0.0.0.0") return true;
    const TInAddr local{AsyncSocketResolveHost(FLocalAddr)};
    if (WS(setsockopt)(FHSocket, kIpProtoIp, kIpMulticastIf, &local, sizeof local) != SOCKET_ERROR)
        return true;
    SocketError("setsockopt(IP_MULTICAST_IF)");
    return false;
}

bool TCustomAsyncSocket::BindSocket() {
    // Reports the platform's error number through RaiseException and returns false, so each
    // failing call can leave with one statement.
    auto fail = [this](const char* format) {
        char text[80];
        std::snprintf(text, sizeof text, format, WS(WSAGetLastError)());
        RaiseException(text);
        return false;
    };
    TSockAddrIn local{kAfInet, WS(htons)(FLocalPortNum), {AsyncSocketResolveHost(FLocalAddr)}, {}};
    if (WS(bind)(FHSocket, &local, sizeof local) == SOCKET_ERROR)
        return fail("winsock.bind failed, error #%d");
    int length = sizeof local;
    // Binding to port 0 lets the platform choose a free port. Reading the address back replaces
    // the 0 by the real number, in FLocalPortNum and FLocalPortStr alike.
    if (WS(getsockname)(FHSocket, &local, &length) == SOCKET_ERROR)
        return fail("winsock.getsockname failed, error #%d");
    FLocalPortNum = WS(ntohs)(local.sin_port);
    FLocalPortStr = std::to_string(FLocalPortNum);
    return true;
}

void TCustomAsyncSocket::Do_FD_CONNECT(uint16_t error) {
    // Do_FD_READ may already have announced the session, and it must not be announced twice.
    if (FState == wsConnected) return;
    ChangeState(wsConnected);
    // A failed connection also passes through wsConnected and reports here with a non-zero error,
    // so a handler must look at the error before using the socket. The close follows unless the
    // handler has closed it already.
    TriggerSessionConnectedSpecial(error);
    if (error != 0 && FState != wsClosed) Close();
}

void TCustomAsyncSocket::Do_FD_READ(uint16_t error) {
    // Data can be notified before the connection is. The session is then announced here first, so
    // that OnDataAvailable does not run ahead of OnSessionConnected.
    if (FState != wsConnected) {
        ChangeState(wsConnected);
        TriggerSessionConnectedSpecial(error);
    }
    ASyncReceive(error, FComponentOptions);
}

void TCustomAsyncSocket::Do_FD_CLOSE(uint16_t error) {
    // While connecting, the outcome is left to the FD_CONNECT handler.
    if (FState == wsConnecting || FHSocket == INVALID_SOCKET) return;
    // The loop is forced on by masking out wsoNoReceiveLoop: after the peer's close this is the
    // last chance to offer the waiting bytes. The error is kept for the close event and not passed
    // to the reads.
    ASyncReceive(0, static_cast<TAsyncSocketOptions>(FComponentOptions & ~wsoNoReceiveLoop));
    if (!FCloseInvoked) {
        // Set before the event, so that a handler calling Close does not get a second
        // OnSessionClosed from InternalClose.
        FCloseInvoked = true;
        TriggerSessionClosed(error);
    }
    if (FState != wsClosed) Close();
}

// Offers the waiting bytes to OnDataAvailable pass after pass while more
// wait. A pass that takes no byte ends the loop: a handler that cannot take
// more (its queue is full) leaves the rest to the platform until it reads.
void TCustomAsyncSocket::ASyncReceive(uint16_t error, TAsyncSocketOptions options) {
    for (;;) {
        // Cleared for each pass, so that the test after the event sees only what this pass left
        // there.
        FLastError = 0;
        try {
            // Compared after the event to see whether the handler took something. With 3000 bytes
            // waiting and 1000 read per pass the loop runs three times and ends when none wait.
            const int64_t taken = FTakenBytes;
            if (!TriggerDataAvailable(error)) {
                // With no handler the bytes are read and thrown away.
                char discard[1024];
                if (DoRecv(discard, sizeof discard, 0) < 0 &&
                    WS(WSAGetLastError)() == WSAEWOULDBLOCK) {
                    FLastError = 0;
                    return;
                }
            }
            if (options & wsoNoReceiveLoop) return;
            if (FLastError != 0) {
                // A handler can set FLastError to -1 to end the loop without leaving an error
                // behind; another non-zero value stays for the owner to read.
                if (FLastError == -1) FLastError = 0;
                return;
            }
            if (FTakenBytes == taken || FHSocket == INVALID_SOCKET) return;
            uint32_t waiting = 0;
            if (WS(ioctlsocket)(FHSocket, kFionRead, &waiting) == SOCKET_ERROR) {
                FLastError = WS(WSAGetLastError)();
                return;
            }
            if (waiting == 0) return;
        } catch (...) {
            return; // a failing handler ends this notification's loop, unreported
        }
    }
}

int32_t TCustomAsyncSocket::DoRecv(void* buffer, int32_t length, int flags) {
    int32_t count = WS(recv)(FHSocket, buffer, length, flags);
    // A peek leaves the bytes in the queue, so it must not count: ASyncReceive takes a growing
    // FTakenBytes as proof that the handler is making progress.
    if (count > 0 && !(flags & kMsgPeek)) FTakenBytes += count;
    return count;
}

int32_t TCustomAsyncSocket::Receive(void* buffer, int32_t length) {
    int32_t count = DoRecv(buffer, length, 0);
    if (count < 0)
        FLastError = WS(WSAGetLastError)();
    else
        FReadCount += count;
    return count;
}

AnsiString TCustomAsyncSocket::ReceiveStr() {
    int32_t waiting = GetRcvdCount();
    if (waiting < 0) return {};
    // With nothing waiting a read of 255 bytes is still tried, so that Receive can tell an ended
    // connection or an error. The text is then cut to what arrived, and to nothing after a
    // failure.
    AnsiString text(static_cast<size_t>(waiting == 0 ? 255 : waiting), '\0');
    const int32_t count = Receive(text.data(), static_cast<int32_t>(text.size()));
    text.resize(static_cast<size_t>(std::max(count, 0)));
    return text;
}

int32_t TCustomAsyncSocket::PeekData(void* buffer, int32_t length) {
    int32_t count = DoRecv(buffer, length, kMsgPeek);
    if (count < 0) FLastError = WS(WSAGetLastError)();
    return count;
}

int32_t TCustomAsyncSocket::DoRecvFrom(void* buffer, int32_t length, TSockAddrIn& from,
                                       int& fromLength) {
    // Fills from with the sender's address; fromLength must hold the size of that structure on
    // entry. FTakenBytes is counted here too, for the progress test in ASyncReceive.
    int32_t count = WS(recvfrom)(FHSocket, buffer, length, 0, &from, &fromLength);
    if (count > 0) FTakenBytes += count;
    return count;
}

int32_t TCustomAsyncSocket::ReceiveFrom(void* buffer, int32_t length, TSockAddrIn& from,
                                        int& fromLength) {
    int32_t count = DoRecvFrom(buffer, length, from, fromLength);
    if (count < 0)
        FLastError = WS(WSAGetLastError)();
    else
        FReadCount += count;
    return count;
}

int32_t TCustomAsyncSocket::GetRcvdCount() {
    uint32_t waiting = 0;
    if (WS(ioctlsocket)(FHSocket, kFionRead, &waiting) != SOCKET_ERROR)
        return static_cast<int32_t>(waiting);
    SocketError("ioctlSocket");
    // Reached when OnError has taken the error; without that handler SocketError throws. Callers
    // must test for a negative count, as ReceiveStr does.
    return -1;
}

void TCustomAsyncSocket::Close() { InternalClose(true, 0); }

void TCustomAsyncSocket::Abort() { InternalAbort(0); }

// Close and Abort both end here. The order is to shut down sending if asked, close the handle,
// change the state, report the end once and restore the defaults. A second call on a closed socket
// returns without an event.
void TCustomAsyncSocket::InternalClose(bool shutdown, uint16_t error) {
    if (FHSocket == INVALID_SOCKET) {
        if (FState == wsClosed) return;
        ChangeState(wsClosed);
        AssignDefaultValue();
        return;
    }
    if (FState == wsClosed) return;
    if (shutdown) Shutdown(1);
    // Repeats while the platform answers would-block, handling messages between the tries so that
    // pending work can finish. At the 1000th failure the code is treated like another error.
    for (int tries = 1; WS(closesocket)(FHSocket) == SOCKET_ERROR; ++tries) {
        const int code = WS(WSAGetLastError)();
        if (code == WSAEWOULDBLOCK && tries < kCloseTries) {
            MessagePump();
            continue;
        }
        // The handle is given up even when closing failed. An uninitialised library has no socket
        // left to close, so that case goes on as a normal close, while other codes are reported
        // and leave before the state changes.
        FHSocket = INVALID_SOCKET;
        if (code != WSANOTINITIALISED) return SocketError("Disconnect (closesocket)");
        break;
    }
    // Invalidated before the events, so a handler that calls Close again returns at once.
    FHSocket = INVALID_SOCKET;
    ChangeState(wsClosed);
    // Skipped when Do_FD_CLOSE has already reported the end, and during destruction.
    if (!FDestroying && !FCloseInvoked) {
        FCloseInvoked = true;
        TriggerSessionClosed(error);
    }
    try {
        // Comes after the event, so OnSessionClosed can still read the session's address, port and
        // FReadCount.
        AssignDefaultValue();
    } catch (...) {}
}

void TCustomAsyncSocket::InternalAbort(uint16_t error) {
    // Unsent output is dropped and no shutdown is sent, in contrast to Close. The linger option is
    // changed for a connected TCP socket only, and before the close, which is when it takes
    // effect.
    DeleteBufferedData();
    if (FState == wsConnected && FProto == 6) {
        FLingerOnOff = wsLingerOff;
        SetLingerOption();
    }
    InternalClose(false, error);
}

void TCustomAsyncSocket::Shutdown(int how) {
    if (CheckLogOptions(loWsockInfo))
        DebugLog(loWsockInfo, Identity() + " TCustomAsyncSocket.Shutdown " + std::to_string(how) +
                                  " " + std::to_string(FHSocket));
    // A how of 1, as passed by InternalClose, ends sending only; the receiving side stays open
    // until closesocket.
    if (FHSocket != INVALID_SOCKET) WS(shutdown)(FHSocket, how);
}

void TCustomAsyncSocket::MessagePump() {
    // A multithreaded socket pumps through its own ProcessMessages, the others through the event
    // loop of the net layer.
    if (FMultiThreaded)
        ProcessMessages();
    else
        net::ProcessMessages();
}

bool TCustomAsyncSocket::TriggerDataAvailable(uint16_t error) {
    // The result tells ASyncReceive whether a handler exists, not whether it read something. On
    // false the caller discards the bytes itself.
    if (!OnDataAvailable) return false;
    OnDataAvailable(this, error);
    return true;
}

void TCustomAsyncSocket::TriggerSessionConnectedSpecial(uint16_t error) {
    // Connect, Do_FD_CONNECT and Do_FD_READ announce a session through this step, so work put here
    // runs before OnSessionConnected.
    TriggerSessionConnected(error);
}

void TCustomAsyncSocket::TriggerSessionConnected(uint16_t error) {
    if (OnSessionConnected) OnSessionConnected(this, error);
}

void TCustomAsyncSocket::TriggerSessionClosed(uint16_t error) {
    if (OnSessionClosed) OnSessionClosed(this, error);
}

void TCustomAsyncSocket::TriggerDataSent(uint16_t error) {
    if (CheckLogOptions(loWsockDump))
        DebugLog(loWsockDump, Identity() + " TriggerDataSent " + std::to_string(FHSocket));
    if (OnDataSent) OnDataSent(this, error);
}

void TCustomAsyncSocket::TriggerChangeState(TSocketState oldState, TSocketState newState) {
    // A socket being destroyed calls no handler: its owner may be half gone.
    if (OnChangeState && !FDestroying) OnChangeState(this, oldState, newState);
}
