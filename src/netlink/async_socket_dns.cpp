// Name lookups, pausing, delayed closing and moving between threads.
#include <cstring>

#include "netlink/async_socket.h"
#include "netlink/socket_exception.h"
#include "netlink/socket_utilities.h"
#include "netlink/winsock_library.h"

using winsock::HANDLE, winsock::INVALID_SOCKET, winsock::SOCKET_ERROR, winsock::THostEnt,
    winsock::TInAddr, winsock::WSAEINVAL, winsock::kAfInet;

namespace {
// Error code that CancelDnsLookup passes to OnDnsLookupDone. CancelLookupQuietly raises no event,
// so a lookup displaced by a new one ends without it.
constexpr uint16_t kLookupCancelled = 10004;
constexpr size_t kMaxHostText = 256;

// The platform writes the host entry at the start of the lookup buffer, and the entry's pointers
// lead into that same buffer. The next lookup overwrites it, so the reply handlers take the texts
// out before they raise the event.
const THostEnt* Entry(const char* buffer) { return reinterpret_cast<const THostEnt*>(buffer); }
} // namespace

void TCustomAsyncSocket::TriggerDnsLookupDone(uint16_t error) {
    if (OnDnsLookupDone) OnDnsLookupDone(this, error);
}

// The checks and clearing both lookups share; false when the lookup ends
// here (the failure reported, or OnDnsLookupDone with 10022 after an
// OnError handler took it).
bool TCustomAsyncSocket::StartLookup(const AnsiString& text, size_t maxLength, const char* invalid,
                                     const char* noWindow) {
    // Checked before anything is cancelled or cleared, so a rejected text leaves a running lookup
    // and the previous results alone. With a limit of 256, a text of 256 characters passes and one
    // of 257 fails.
    if (text.empty() || text.size() > maxLength) {
        RaiseException(invalid);
        TriggerDnsLookupDone(static_cast<uint16_t>(WSAEINVAL));
        return false;
    }
    CancelLookupQuietly();
    FDnsResult.clear();
    FDnsResultList.clear();
    // A null noWindow marks a caller that needs no window because it waits for the answer itself.
    // By now the old lookup and its results are gone, and this failure goes through RaiseException
    // alone, without OnDnsLookupDone.
    if (noWindow && FWindowHandle == 0) {
        RaiseException(noWindow);
        return false;
    }
    return true;
}

// Must run before a new lookup starts, since lookups share FDnsLookupBuffer. The result of the
// cancel call is ignored: with the handle zeroed, a reply already in the queue no longer matches
// and the handlers drop it.
void TCustomAsyncSocket::CancelLookupQuietly() {
    if (FDnsLookupHandle == 0) return;
    WS(WSACancelAsyncRequest)(FDnsLookupHandle);
    FDnsLookupHandle = 0;
}

void TCustomAsyncSocket::DnsLookup(const AnsiString& host) {
    if (host.empty()) {
        RaiseException("DNS lookup: invalid host name.");
        return TriggerDnsLookupDone(static_cast<uint16_t>(WSAEINVAL));
    }
    CancelLookupQuietly();
    FDnsResult.clear();
    FDnsResultList.clear();
    if (AsyncSocketIsDottedIP(host)) {
        const uint32_t address = WS(inet_addr)(host.c_str());
        // inet_addr returns 0xFFFFFFFF for text it cannot parse; such a host goes on to the
        // ordinary name lookup.
        if (address != 0xFFFFFFFFu) {
            FDnsResult = WS(inet_ntoa)(TInAddr{address});
            FDnsResultList.push_back(FDnsResult);
            // The event fires inside this call, so OnDnsLookupDone must be assigned before
            // DnsLookup is called.
            return TriggerDnsLookupDone(0);
        }
    }
    if (FWindowHandle == 0) return RaiseException("DnsLookup: Window not assigned");
    // Returns at once; the platform fills the buffer later and posts the message, so the buffer
    // must stay untouched until then. The handle identifies the reply.
    FDnsLookupHandle = WS(WSAAsyncGetHostByName)(FWindowHandle, WM_ASYNCGETHOSTBYNAME, host.c_str(),
                                                 FDnsLookupBuffer, sizeof FDnsLookupBuffer);
    if (FDnsLookupHandle == 0)
        RaiseException(host + ": can't start DNS lookup, error #" +
                       std::to_string(WS(WSAGetLastError)()));
}

void TCustomAsyncSocket::ReverseDnsLookup(const AnsiString& address) {
    if (!StartLookup(address, kMaxHostText, "ReverseDnsLookup: Invalid host name.",
                     "ReverseDnsLookup: Window not assigned"))
        return;
    const uint32_t binary = WS(inet_addr)(address.c_str());
    FDnsLookupHandle = WS(WSAAsyncGetHostByAddr)(FWindowHandle, WM_ASYNCGETHOSTBYADDR,
                                                 reinterpret_cast<const char*>(&binary), 4, kAfInet,
                                                 FDnsLookupBuffer, sizeof FDnsLookupBuffer);
    if (FDnsLookupHandle == 0)
        RaiseException(address + ": can't start DNS lookup, error #" +
                       std::to_string(WS(WSAGetLastError)()));
}

// Blocks the calling thread until the resolver answers, then raises OnDnsLookupDone before
// returning. It uses neither the window nor the lookup buffer.
void TCustomAsyncSocket::ReverseDnsLookupSync(const AnsiString& address) {
    if (!StartLookup(address, kMaxHostText, "ReverseDnsLookup: Invalid host name.", nullptr))
        return;
    const uint32_t binary = WS(inet_addr)(address.c_str());
    const THostEnt* found = WS(gethostbyaddr)(reinterpret_cast<const char*>(&binary), 4, kAfInet);
    if (!found) return TriggerDnsLookupDone(static_cast<uint16_t>(WS(WSAGetLastError)()));
    FDnsResult = found->h_name;
    FDnsResultList.push_back(FDnsResult);
    // The alias array ends with a null pointer. The host's main name stays first in the list, and
    // empty aliases are left out.
    for (char** alias = found->h_aliases; alias && *alias; ++alias)
        if (**alias) FDnsResultList.push_back(*alias);
    TriggerDnsLookupDone(0);
}

void TCustomAsyncSocket::CancelDnsLookup() {
    if (FDnsLookupHandle == 0) return;
    const HANDLE handle = FDnsLookupHandle;
    // Zeroed before the platform call and the event, so a late reply is ignored and an
    // OnDnsLookupDone handler can start a new lookup whose handle is not wiped afterwards.
    FDnsLookupHandle = 0;
    if (WS(WSACancelAsyncRequest)(handle) == SOCKET_ERROR)
        return SocketError("WSACancelAsyncRequest");
    // No event during destruction, when handlers should no longer be called with this object.
    if (!FDestroying) TriggerDnsLookupDone(kLookupCancelled);
}

void TCustomAsyncSocket::WMAsyncGetHostByName(const TMessage& message) {
    // WParam carries the handle of the lookup that finished, so replies to cancelled or replaced
    // lookups are dropped here. The zero test keeps a message with WParam 0 from matching the idle
    // state.
    if (FDnsLookupHandle == 0 || message.WParam != FDnsLookupHandle) return;
    FDnsLookupHandle = 0;
    // The high word of LParam is the error and the low word is not needed: 0x2AF90000 gives
    // 0x2AF9, which is 11001, host not found.
    const auto error = static_cast<uint16_t>((message.LParam >> 16) & 0xFFFF);
    if (error == 0)
        for (char** a = Entry(FDnsLookupBuffer)->h_addr_list; a && *a; ++a) {
            TInAddr address;
            std::memcpy(&address.S_addr, *a, 4);
            FDnsResultList.push_back(WS(inet_ntoa)(address));
        }
    // On failure the list is still empty from the start of the lookup, and FDnsResult stays empty
    // too.
    if (!FDnsResultList.empty()) FDnsResult = FDnsResultList.front();
    TriggerDnsLookupDone(error);
}

void TCustomAsyncSocket::WMAsyncGetHostByAddr(const TMessage& message) {
    if (FDnsLookupHandle == 0 || message.WParam != FDnsLookupHandle) return;
    // Cleared before the event, so a handler may start the next lookup at once.
    FDnsLookupHandle = 0;
    const auto error = static_cast<uint16_t>((message.LParam >> 16) & 0xFFFF);
    if (error == 0) {
        const THostEnt* e = Entry(FDnsLookupBuffer);
        FDnsResult = e->h_name;
        FDnsResultList.push_back(FDnsResult);
        for (char** alias = e->h_aliases; alias && *alias; ++alias)
            if (**alias) FDnsResultList.push_back(*alias);
    }
    TriggerDnsLookupDone(error);
}

void TCustomAsyncSocket::Pause() {
    FPaused = true;
    // An event mask of 0 cancels the notifications. FSelectEvent keeps the wanted mask for Resume.
    if (FHSocket != INVALID_SOCKET) WS(WSAAsyncSelect)(FHSocket, FWindowHandle, 0, 0);
}

void TCustomAsyncSocket::Resume() {
    FPaused = false;
    if (FHSocket != INVALID_SOCKET)
        WS(WSAAsyncSelect)(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent);
}

void TCustomAsyncSocket::CloseDelayed() { PostMessage(FWindowHandle, WM_CLOSE_DELAYED, 0, 0); }

void TCustomAsyncSocket::Release() { PostMessage(FWindowHandle, WM_WSOCKET_RELEASE, 0, 0); }

void TCustomAsyncSocket::ThreadAttach() {
    if (FWindowHandle != 0) return RaiseException("Cannot attach when not detached");
    FWindowHandle = AllocateHWnd([this](TMessage& message) { WndProc(message); });
    // A window belongs to the thread that creates it; ThreadDetach compares against this id.
    FWindowThread = std::this_thread::get_id();
    if (FHSocket != INVALID_SOCKET)
        WS(WSAAsyncSelect)(FHSocket, FWindowHandle, WM_ASYNCSELECT, FSelectEvent);
}

void TCustomAsyncSocket::ThreadDetach() {
    if (std::this_thread::get_id() != FWindowThread)
        return RaiseException("Cannot detach from other thread");
    // Notifications stop before their target window is destroyed. The socket itself stays open,
    // and ThreadAttach registers it again with the same mask.
    if (FHSocket != INVALID_SOCKET) WS(WSAAsyncSelect)(FHSocket, FWindowHandle, 0, 0);
    DeallocateHWnd(FWindowHandle);
    // Zero is what lets ThreadAttach run again; until then, lookups that need a window fail.
    FWindowHandle = 0;
}

// The returned entry belongs to Winsock and is reused by later calls on the same thread: copy what
// is needed and never free it. Null means the lookup failed; only an unacceptable name throws.
const THostEnt* AsyncSocketGetHostByName(const AnsiString& name) {
    if (name.empty() || name.size() > kMaxHostText)
        throw ESocketException("AsyncSocketGetHostByName: Invalid Hostname.");
    return WS(gethostbyname)(name.c_str());
}

const THostEnt* AsyncSocketGetHostByAddr(const AnsiString& address) {
    if (address.empty() || address.size() > kMaxHostText)
        throw ESocketException("AsyncSocketGetHostByAddr: Invalid address.");
    const uint32_t binary = WS(inet_addr)(address.c_str());
    return WS(gethostbyaddr)(reinterpret_cast<const char*>(&binary), 4, kAfInet);
}

// An address without a host entry gives an empty string, while an empty or overlong one throws.
AnsiString AsyncSocketResolveIp(const AnsiString& address) {
    const THostEnt* found = AsyncSocketGetHostByAddr(address);
    return found ? AnsiString(found->h_name) : AnsiString();
}

AnsiString LocalHostName() {
    char name[64] = {};
    if (WS(gethostname)(name, sizeof name) != 0)
        throw ESocketException("Winsock.GetHostName failed");
    name[sizeof name - 1] = 0;
    return name;
}

// Throws if the host name cannot be read, but gives an empty list if that name does not resolve.
std::vector<AnsiString> LocalIPList() {
    std::vector<AnsiString> list;
    const THostEnt* found = AsyncSocketGetHostByName(LocalHostName());
    for (char** a = found ? found->h_addr_list : nullptr; a && *a; ++a) {
        TInAddr address;
        std::memcpy(&address.S_addr, *a, 4);
        list.push_back(WS(inet_ntoa)(address));
    }
    return list;
}
