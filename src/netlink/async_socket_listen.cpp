// Listening, accepting and taking over accepted handles, and the addresses
// of a connection.
#include <cctype>

#include "netlink/async_socket.h"
#include "netlink/socket_exception.h"
#include "netlink/winsock_library.h"

using winsock::FD_ACCEPT, winsock::FD_CLOSE, winsock::FD_CONNECT, winsock::FD_READ,
    winsock::FD_WRITE, winsock::INVALID_SOCKET, winsock::SOCKET, winsock::SOCKET_ERROR,
    winsock::TSockAddrIn, winsock::WSAEINVAL, winsock::kAfInet, winsock::kIpAddMembership,
    winsock::kIpProtoIp, winsock::kSioRcvAll, winsock::kSoReuseAddr, winsock::kSockDgram,
    winsock::kSockRaw, winsock::kSockStream, winsock::kSolSocket;

namespace {

// Matches the prefix in any letter case and needs all four characters: "RAW_icmp" passes, while
// "raw" is too short.
bool StartsRaw(const AnsiString& proto) {
    if (proto.size() < 4) return false;
    AnsiString head = proto.substr(0, 4);
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "raw_";
}

} // namespace

// Resolves protocol, port and address in turn, each guarded by its own flag, so a part already
// resolved is not looked up again. If one lookup throws ESocketException, the parts before it keep
// their flags and a later call resumes at the one that failed. False means the failure has already
// gone to RaiseException.
bool TCustomAsyncSocket::ResolveForListen() {
    try {
        if (!FProtoResolved) {
            if (StartsRaw(FProtoStr)) {
                FType = kSockRaw;
                // Skips the four-character prefix and keeps up to ten characters of the name:
                // "raw_icmp" resolves "icmp".
                FProto = AsyncSocketResolveProto(FProtoStr.substr(4, 10));
            } else {
                FProto = AsyncSocketResolveProto(FProtoStr);
                // 17 is the IP protocol number of UDP; whatever else resolves here is opened as a
                // stream socket.
                FType = FProto == 17 ? kSockDgram : kSockStream;
            }
            FProtoResolved = true;
        }
        if (!FPortResolved) {
            FSin.sin_port = WS(htons)(AsyncSocketResolvePort(FPortStr, FProtoStr));
            FPortResolved = true;
        }
        if (!FAddrResolved) {
            FSin.sin_addr.S_addr = AsyncSocketResolveHost(FAddrStr);
            FAddrResolved = true;
        }
    } catch (const ESocketException& e) {
        RaiseException("listen: " + e.Text());
        return false;
    }
    return true;
}

// The handle is closed before the failure is reported, whether that raises
// or an OnError handler returns, so a failed Listen leaves no descriptor.
void TCustomAsyncSocket::CloseAndFail(const char* functionName) {
    // closesocket can overwrite the thread's last error, so the code is saved first and put back
    // before SocketError is called.
    const int code = WS(WSAGetLastError)();
    WS(closesocket)(FHSocket);
    FHSocket = INVALID_SOCKET;
    WS(WSASetLastError)(code);
    try {
        SocketError(functionName);
    } catch (...) {
        InternalClose(false, 0);
        throw;
    }
    InternalClose(false, 0);
}

// Stream sockets end in wsListening, while datagram and raw sockets go on to wsConnected inside
// ListenByType, before the window messages are requested below.
void TCustomAsyncSocket::Listen() {
    const char* missing = !FPortAssigned    ? "listen: port not assigned"
                          : !FProtoAssigned ? "listen: protocol not assigned"
                          : !FAddrAssigned  ? "listen: address not assigned"
                                            : nullptr;
    // No Winsock call has failed at this point, so an error code is set by hand. Only the first
    // missing item is named, in the order port, protocol, address.
    if (missing) {
        WS(WSASetLastError)(WSAEINVAL);
        return SocketError(missing);
    }
    if (!ResolveForListen()) return;
    DeleteBufferedData();
    FHSocket = WS(socket)(kAfInet, FType, FProto);
    if (FHSocket == INVALID_SOCKET) return SocketError("socket");
    // Any nonzero value turns the option on. It must be set before bind, which is where address
    // reuse is decided.
    int on = -1;
    if (FType == kSockDgram && FReuseAddr &&
        WS(setsockopt)(FHSocket, kSolSocket, kSoReuseAddr, &on, sizeof on) == SOCKET_ERROR)
        return CloseAndFail("setsockopt(SO_REUSEADDR)");
    if (WS(bind)(FHSocket, &FSin, sizeof FSin) == SOCKET_ERROR) return CloseAndFail("Bind");
    ChangeState(wsBound);
    if (!ListenByType()) return;
    // One mask serves all socket types; events then arrive as WM_ASYNCSELECT messages at
    // FWindowHandle.
    FSelectEvent = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;
    if (WS(WSAAsyncSelect)(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) == SOCKET_ERROR)
        return SocketError("WSAASyncSelect");
}

// Finishes a bound socket according to FType. False means the failure was already reported, so
// Listen just returns.
bool TCustomAsyncSocket::ListenByType() {
    if (FType == kSockStream) {
        if (WS(listen)(FHSocket, FListenBacklog) == SOCKET_ERROR) {
            SocketError("Listen");
            return false;
        }
        ChangeState(wsListening);
        return true;
    }
    if (FType == kSockDgram) {
        if (FMultiCast) {
            // Laid out as the option expects: group address, then local interface, both in network
            // byte order. The interface is the address the socket was bound to.
            uint32_t membership[2] = {WS(inet_addr)(FMultiCastAddrStr.c_str()),
                                      FSin.sin_addr.S_addr};
            if (WS(setsockopt)(FHSocket, kIpProtoIp, kIpAddMembership, membership,
                               sizeof membership) == SOCKET_ERROR) {
                SocketError("setsockopt(IP_ADD_MEMBERSHIP)");
                return false;
            }
        }
        ListenConnected();
        return true;
    }
    if (FType == kSockRaw) {
        if (FComponentOptions & wsoSIO_RCVALL) {
            // An input of 1 switches the mode on. The returned count is unused, but WSAIoctl
            // requires its pointer when no overlapped structure is given.
            uint32_t in = 1, out = 0, returned = 0;
            if (WS(WSAIoctl)(FHSocket, kSioRcvAll, &in, sizeof in, &out, sizeof out, &returned,
                             nullptr, nullptr) == SOCKET_ERROR) {
                CloseAndFail("WSAIoctl(SIO_RCVALL)");
                return false;
            }
        }
        ListenConnected();
        return true;
    }
    SocketError("Listen: unexpected protocol.");
    return false;
}

// Datagram and raw sockets have no connection to wait for, so they pass through wsListening
// straight to wsConnected and signal the session with error 0.
void TCustomAsyncSocket::ListenConnected() {
    ChangeState(wsListening);
    ChangeState(wsConnected);
    TriggerSessionConnectedSpecial(0);
}

void TCustomAsyncSocket::Do_FD_ACCEPT(uint16_t error) { TriggerSessionAvailable(error); }

// The connection is not accepted here; it stays pending until Accept is called, normally from the
// handler.
void TCustomAsyncSocket::TriggerSessionAvailable(uint16_t error) {
    if (OnSessionAvailable) OnSessionAvailable(this, error);
}

// The listening socket stays in FHSocket and the state is unchanged, so further connections can be
// accepted. The new handle is both returned and kept in FASocket; Dup lets a socket object take it
// over.
SOCKET TCustomAsyncSocket::Accept() {
    if (FState != wsListening) {
        WS(WSASetLastError)(WSAEINVAL);
        SocketError("not a listening socket");
        return INVALID_SOCKET;
    }
    TSockAddrIn remote{};
    int length = sizeof remote;
    FASocket = WS(accept)(FHSocket, &remote, &length);
    if (FASocket == INVALID_SOCKET) {
        SocketError("Accept");
        return INVALID_SOCKET;
    }
    return FASocket;
}

// Takes over the handle itself; despite the name no second descriptor is made, so the caller must
// not go on to close it separately.
void TCustomAsyncSocket::Dup(SOCKET handle) {
    if (handle == 0 || handle == INVALID_SOCKET) {
        WS(WSASetLastError)(WSAEINVAL);
        return SocketError("Dup");
    }
    // The old socket goes first. If closing it fails, FHSocket is untouched and the new handle has
    // not been taken over.
    if (FState != wsClosed) {
        if (WS(closesocket)(FHSocket) == SOCKET_ERROR) return SocketError("Dup (closesocket)");
        ChangeState(wsClosed);
    }
    FHSocket = handle;
    if (!ReadBufferSizes() || !SetLingerOption()) return;
    FSelectEvent = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
    // An accepted socket inherits the listener's event selection; this call replaces it, directing
    // messages to this object's window.
    if (WS(WSAAsyncSelect)(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent) == SOCKET_ERROR)
        return SocketError("WSAAsyncSelect");
    DupConnected();
}

void TCustomAsyncSocket::DupConnected() { ChangeState(wsConnected); }

// Outside wsConnected the result is -1, the same value as SOCKET_ERROR, with no platform call. The
// length is passed by value, so the caller does not see the updated size.
int TCustomAsyncSocket::GetPeerName(TSockAddrIn& name, int length) {
    if (FState != wsConnected) return -1;
    return WS(getpeername)(FHSocket, &name, &length);
}

int TCustomAsyncSocket::GetSockName(TSockAddrIn& name, int& length) {
    return WS(getsockname)(FHSocket, &name, &length);
}

// The peer's address record; false (the failure reported for the
// operation named) when the platform has none.
bool TCustomAsyncSocket::PeerName(TSockAddrIn& peer, const char* operation) {
    int length = sizeof peer;
    if (WS(getpeername)(FHSocket, &peer, &length) != SOCKET_ERROR) return true;
    SocketError(operation);
    return false;
}

// Only these states are asked for a local address. Unlike PeerName, a failure is returned without
// being reported.
bool TCustomAsyncSocket::LocalName(TSockAddrIn& local) {
    if (FState != wsBound && FState != wsConnected && FState != wsListening) return false;
    int length = sizeof local;
    return WS(getsockname)(FHSocket, &local, &length) != SOCKET_ERROR;
}

// The text "error" stands for both a wrong state, which is silent, and a failed lookup, which
// PeerName reports first.
AnsiString TCustomAsyncSocket::GetPeerAddr() {
    TSockAddrIn peer{};
    if (FState != wsConnected || !PeerName(peer, "GetPeerAddr")) return "error";
    return WS(inet_ntoa)(peer.sin_addr);
}

AnsiString TCustomAsyncSocket::GetPeerPort() {
    TSockAddrIn peer{};
    if (FState != wsConnected || !PeerName(peer, "GetPeerPort")) return "error";
    // The port is stored in network byte order: bytes 0x1F 0x90 become 8080.
    return std::to_string(WS(ntohs)(peer.sin_port));
}

// inet_ntoa returns a buffer that later calls reuse, so the text is copied into an AnsiString at
// once.
AnsiString TCustomAsyncSocket::GetXAddr() {
    TSockAddrIn local{};
    return LocalName(local) ? AnsiString(WS(inet_ntoa)(local.sin_addr)) : AnsiString("error");
}

AnsiString TCustomAsyncSocket::GetXPort() {
    TSockAddrIn local{};
    return LocalName(local) ? std::to_string(WS(ntohs)(local.sin_port)) : AnsiString("error");
}
