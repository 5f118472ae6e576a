/*
 * Answers Winsock calls with BSD sockets and turns the readiness of a descriptor into window
 * messages. A SOCKET here is the file descriptor number itself, and one table keyed by it holds
 * the window, the selected events and the flags saying what may be announced next. WSAAsyncSelect
 * puts two event loop watches on a socket; a watch that fires is switched off and posts its
 * message, and a later recv, accept or blocked send switches it on again. Failures end up in a
 * per-thread last error, and WSAStartup has to come before the calls that use the table. The
 * lookup functions hand out static records that the next call of the same function overwrites.
 */
#include "platform/net/winsock.h"

#include <QSocketNotifier>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/net/event_loop.h"
#include "platform/net/interface_capture.h"

namespace winsock {
namespace {

// One socket of this layer: its watch on the event loop and what Winsock
// would have told its window so far.
struct TSocketRecord {
    // Zero means that no window is selected: Post then drops the event, and PostConnectError keeps
    // its error for a later selection.
    HWND Window = 0;
    uint32_t Msg = 0;
    long Events = 0;
    // Both watches are null until WSAAsyncSelect selects events. They must go before the
    // descriptor is closed or replaced, because they watch it by number.
    std::unique_ptr<QSocketNotifier> ReadWatch;
    std::unique_ptr<QSocketNotifier> WriteWatch;
    bool Connected = false;      // a stream that finished connecting, or a datagram socket
    bool Stream = true;          // only a stream ends: a datagram socket never gets FD_CLOSE
    bool ConnectPending = false; // FD_CONNECT still owed
    int ConnectError = 0;        // a failure connect reported at once
    // Set again by recv and recvfrom whatever they return, so at most one FD_READ is posted
    // between two reads.
    bool ReadArmed = true;       // the next readable data posts FD_READ
    bool WriteArmed = false;     // the next writable moment posts FD_WRITE
    bool CloseSent = false;
    bool Listening = false;  // FD_ACCEPT instead of FD_READ
    bool AcceptArmed = true; // the next waiting connection posts FD_ACCEPT
    bool Raw = false;        // SIO_RCVALL applies
    // A packet socket (interface_capture.h) in place of a raw IP socket:
    // its address is the one it was bound to, kept here.
    bool Capture = false;
    bool Bound = false;
    TSockAddrIn BoundName{};
};

// Startups counts WSAStartup calls not yet matched by WSACleanup. The map keeps its elements in
// place when it grows, so a record pointer from Find holds until that socket is erased.
struct TState {
    int Startups = 0;
    std::unordered_map<SOCKET, TSocketRecord> Sockets;
};

TState& State() {
    static TState state;
    return state;
}

// A success does not clear this, so it tells something only right after a call that failed.
thread_local int tLastError = 0;

// Returns SOCKET_ERROR so that a failing path fits in one return statement. Functions returning
// SOCKET use it too and count on that value converting to INVALID_SOCKET.
int Fail(int error) {
    tLastError = error;
    return SOCKET_ERROR;
}

// Reads errno at the moment of the call, so no other system call may come between the failure and
// this. Where one does, the caller saves errno first and uses Fail.
int FailErrno() { return Fail(ErrnoToWinsock(errno)); }

bool Started() {
    if (State().Startups > 0) return true;
    tLastError = WSANOTINITIALISED;
    return false;
}

// A missing WSAStartup is reported ahead of an unknown socket. On null the last error is already
// set, so callers just return their failure value.
TSocketRecord* Find(SOCKET s) {
    if (!Started()) return nullptr;
    auto found = State().Sockets.find(s);
    if (found != State().Sockets.end()) return &found->second;
    tLastError = WSAENOTSOCK;
    return nullptr;
}

// The event goes into the low 16 bits of the last parameter and the error into the high 16.
// FD_CONNECT (0x10) with error 10061 (0x274D) gives 0x274D0010. An event that was not selected is
// dropped, not kept for a later selection.
void Post(SOCKET s, TSocketRecord& r, long kind, int error) {
    if (!(r.Events & kind) || r.Window == 0) return;
    PostMessage(r.Window, r.Msg, static_cast<uintptr_t>(s),
                static_cast<intptr_t>((static_cast<uint32_t>(error) << 16) | uint32_t(kind)));
}

// A socket without a selection has no watches, so null is an ordinary case here and callers need
// not check for it.
void SetWatch(QSocketNotifier* watch, bool on) {
    if (watch && watch->isEnabled() != on) watch->setEnabled(on);
}

// A stream is not watched before it is connected, and no longer after FD_CLOSE: a stream at its
// end stays readable, so its watch would fire on every turn of the event loop.
bool WantsRead(const TSocketRecord& r) {
    return r.Listening ? r.AcceptArmed : r.Connected && !r.CloseSent;
}

// The watch reports a state, not a change, so bytes left behind raise a new FD_READ. If 100 bytes
// wait and recv takes 40, the remaining 60 are announced again.
void ArmRead(TSocketRecord& r) {
    r.ReadArmed = true;
    SetWatch(r.ReadWatch.get(), WantsRead(r));
}

// Readable: bytes wait (FD_READ once until the next recv), or the peer has
// ended the stream (FD_CLOSE once, when nothing is left to read). For a
// datagram socket anything but "would block" is a datagram to read, an
// empty one included, or an error that recv reports.
void OnReadable(SOCKET s) {
    // The callback carries only the socket number, so a socket closed in the meantime is simply
    // not found here.
    auto found = State().Sockets.find(s);
    if (found == State().Sockets.end()) return;
    TSocketRecord& r = found->second;
    // Switched off before anything else: the descriptor stays readable until the window gets round
    // to reading, and the watch would keep firing until then.
    SetWatch(r.ReadWatch.get(), false);
    if (r.Listening) {
        if (r.AcceptArmed) Post(s, r, FD_ACCEPT, 0);
        r.AcceptArmed = false;
        return;
    }
    int waiting = 0;
    char probe;
    ssize_t n = 1;
    // A count of zero can mean the end of the stream, an empty datagram, an error or a false
    // alarm, so one byte is peeked without taking it or waiting. When FIONREAD counts bytes, the
    // peek is skipped and n keeps its initial 1.
    if (::ioctl(static_cast<int>(s), FIONREAD, &waiting) != 0 || waiting == 0)
        n = ::recv(static_cast<int>(s), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0 || (!r.Stream && !(n < 0 && errno == EAGAIN))) {
        if (r.ReadArmed) {
            r.ReadArmed = false;
            Post(s, r, FD_READ, 0);
        }
        return;
    }
    // Nothing was there after all. No message went out, so no recv will follow to switch the watch
    // on again; it has to be done here.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return SetWatch(r.ReadWatch.get(), true);
    // Makes WantsRead false from now on, so a later recv cannot bring a second FD_CLOSE. An
    // orderly end gives error 0, a reset connection 10054.
    r.CloseSent = true;
    Post(s, r, FD_CLOSE, n == 0 ? 0 : ErrnoToWinsock(errno));
}

void OnWritable(SOCKET s) {
    auto found = State().Sockets.find(s);
    if (found == State().Sockets.end()) return;
    TSocketRecord& r = found->second;
    // A socket is writable nearly all the time, so this watch is on only while a connect is
    // pending or an FD_WRITE is owed.
    SetWatch(r.WriteWatch.get(), false);
    // Writability marks the end of a connect whether it worked or not; SO_ERROR tells which, and
    // reading it clears it. On success FD_CONNECT is posted first, then reading is armed, and
    // FD_WRITE follows in the same pass. On failure FD_CONNECT is the only message.
    if (r.ConnectPending) {
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(static_cast<int>(s), SOL_SOCKET, SO_ERROR, &error, &length);
        r.ConnectPending = false;
        Post(s, r, FD_CONNECT, ErrnoToWinsock(error));
        if (error != 0) return;
        r.Connected = true;
        ArmRead(r);
        r.WriteArmed = true;
    }
    if (!r.WriteArmed) return;
    r.WriteArmed = false;
    Post(s, r, FD_WRITE, 0);
}

// What a send or sendto answers; one that would block arms FD_WRITE for
// the moment the socket takes more, as Winsock does.
int SendResult(TSocketRecord& r, ssize_t sent) {
    // A short count is passed on as it is and arms nothing. It is the send refused with 10035 that
    // brings the next FD_WRITE.
    if (sent >= 0) return static_cast<int>(sent);
    const int error = errno; // before the watch, which may call the system
    if (error == EAGAIN) {
        r.WriteArmed = true;
        SetWatch(r.WriteWatch.get(), true);
    }
    return Fail(ErrnoToWinsock(error));
}

// Expects the old watches to be gone already, since Qt does not want two notifiers of one kind on
// one descriptor. The event loop comes first because a notifier needs one to work. New notifiers
// start enabled, so the last two lines cut them down to what the record wants at this moment.
void Watch(SOCKET s, TSocketRecord& r) {
    net::EnsureEventLoop();
    int fd = static_cast<int>(s);
    r.ReadWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    r.WriteWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // The number is captured instead of the record, so the callback looks the record up afresh.
    // The connection ends together with its notifier.
    QObject::connect(r.ReadWatch.get(), &QSocketNotifier::activated, [s] { OnReadable(s); });
    QObject::connect(r.WriteWatch.get(), &QSocketNotifier::activated, [s] { OnWritable(s); });
    SetWatch(r.ReadWatch.get(), WantsRead(r));
    SetWatch(r.WriteWatch.get(), r.ConnectPending || r.WriteArmed);
}

// A refusal that connect reported at once reaches the window as a later
// FD_CONNECT, as Winsock reports every outcome of a non-blocking connect.
void PostConnectError(SOCKET s, TSocketRecord& r) {
    // Without a window the error stays in the record, and WSAAsyncSelect calls here again once
    // there is one. Clearing ConnectPending makes sure it is told once.
    if (!r.ConnectPending || r.ConnectError == 0 || r.Window == 0) return;
    r.ConnectPending = false;
    Post(s, r, FD_CONNECT, r.ConnectError);
}

// Level and name are matched together, since the same name number may occur under two levels. On
// false the outputs are left unset. A new option needs a row here, and its own branch in
// setsockopt and getsockopt if its value is not a plain int.
bool TranslateOption(int level, int name, int& osLevel, int& osName) {
    struct TOption {
        int Level, Name, OsLevel, OsName;
    };
    static const TOption kOptions[] = {
        {kSolSocket, kSoReuseAddr, SOL_SOCKET, SO_REUSEADDR},
        {kSolSocket, kSoKeepAlive, SOL_SOCKET, SO_KEEPALIVE},
        {kSolSocket, kSoBroadcast, SOL_SOCKET, SO_BROADCAST},
        {kSolSocket, kSoLinger, SOL_SOCKET, SO_LINGER},
        {kSolSocket, kSoSndBuf, SOL_SOCKET, SO_SNDBUF},
        {kSolSocket, kSoRcvBuf, SOL_SOCKET, SO_RCVBUF},
        {kSolSocket, kSoError, SOL_SOCKET, SO_ERROR},
        {kIpProtoTcp, kTcpNoDelay, IPPROTO_TCP, TCP_NODELAY},
        {kIpProtoIp, kIpMulticastIf, IPPROTO_IP, IP_MULTICAST_IF},
        {kIpProtoIp, kIpMulticastTtl, IPPROTO_IP, IP_MULTICAST_TTL},
        {kIpProtoIp, kIpAddMembership, IPPROTO_IP, IP_ADD_MEMBERSHIP},
    };
    for (const TOption& o : kOptions)
        if (o.Level == level && o.Name == name) {
            osLevel = o.OsLevel;
            osName = o.OsName;
            return true;
        }
    return false;
}

// Winsock's keep-alive times are milliseconds, any 32-bit count; Linux takes
// whole seconds from 1 to 32767 (a longer time fails there with EINVAL).
int KeepAliveSeconds(uint32_t milliseconds) {
    constexpr uint32_t kMaxSeconds = 32767;
    // Fractions of a second are cut off: 2500 gives 2, 500 gives 0 and is raised to 1, and
    // 0xFFFFFFFF gives 4294967, lowered to 32767. The clamp is done unsigned, so the cast to int
    // cannot overflow.
    return static_cast<int>(std::clamp<uint32_t>(milliseconds / 1000, 1, kMaxSeconds));
}

// Port and address are in network byte order on both sides, so they are copied without a swap.
sockaddr_in ToOs(const TSockAddrIn& a) {
    sockaddr_in os{};
    os.sin_family = AF_INET;
    os.sin_port = a.sin_port;
    os.sin_addr.s_addr = a.sin_addr.S_addr;
    return os;
}

// A captured packet's sender, as a raw socket's recvfrom gives it: the
// source address of its IPv4 header.
TSockAddrIn CaptureSender(const void* packet, ssize_t length) {
    TSockAddrIn sender{kAfInet, 0, {0}, {}};
    const auto* bytes = static_cast<const unsigned char*>(packet);
    // An IPv4 header has at least 20 bytes, carries its version in the top half of the first byte
    // (0x45 >> 4 is 4) and the source address at offset 12. Anything shorter or of another version
    // leaves the sender at 0.0.0.0. The port stays 0, as an IP header has none.
    if (length >= 20 && (bytes[0] >> 4) == 4) std::memcpy(&sender.sin_addr.S_addr, bytes + 12, 4);
    return sender;
}

// A length above the record's size is accepted; the extra bytes are not looked at.
bool ValidName(const TSockAddrIn* name, int length) {
    return name && length >= static_cast<int>(sizeof(TSockAddrIn)) && name->sin_family == kAfInet;
}

} // namespace

// Zero maps to zero, so a value read from SO_ERROR can be passed in without a check. EWOULDBLOCK
// has no row because it equals EAGAIN on Linux. An errno that is not in the table comes out as
// WSAEINVAL.
int ErrnoToWinsock(int error) {
    struct TPair {
        int Errno, Code;
    };
    static const TPair kTable[] = {
        {0, 0},
        {EINTR, 10004},
        {EBADF, 10009},
        {EACCES, 10013},
        {EPERM, 10013},
        {EFAULT, 10014},
        {EINVAL, 10022},
        {EMFILE, 10024},
        {ENFILE, 10024},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {EALREADY, 10037},
        {ENOTSOCK, 10038},
        {EDESTADDRREQ, 10039},
        {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},
        {ENOPROTOOPT, 10042},
        {EPROTONOSUPPORT, 10043},
        {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},
        {EPFNOSUPPORT, 10046},
        {EAFNOSUPPORT, 10047},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},
        {ENETUNREACH, 10051},
        {ENETRESET, 10052},
        {ECONNABORTED, 10053},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ENOBUFS, 10055},
        {ENOMEM, 10055},
        {EISCONN, 10056},
        {ENOTCONN, 10057},
        {ESHUTDOWN, 10058},
        {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {ELOOP, 10062},
        {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},
        {EHOSTUNREACH, 10065},
        {ENOTEMPTY, 10066},
        {EUSERS, 10068},
        {EDQUOT, 10069},
        {ESTALE, 10070},
        {EREMOTE, 10071},
    };
    for (const TPair& p : kTable)
        if (p.Errno == error) return p.Code;
    return WSAEINVAL;
}

// For EAI_SYSTEM the real reason is in errno, so this has to run right after the resolver call,
// before anything else can change errno.
int ResolverToWinsock(int result) {
    switch (result) {
    case 0:
        return 0;
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
        return 11004;
    case EAI_SYSTEM:
        return ErrnoToWinsock(errno);
    default:
        return 11003;
    }
}

int WSAStartup(uint16_t versionRequested, TWSAData* data) {
    // The low byte is the major version: 0x0101 passes, 0x0100 and 0x0000 do not. The error is
    // returned directly and the last error is left alone.
    if ((versionRequested & 0xFF) < 1) return WSAVERNOTSUPPORTED;
    ++State().Startups;
    // A null record still counts as a start and needs its own WSACleanup.
    if (!data) return 0;
    *data = TWSAData{};
    data->wVersion = versionRequested;
    data->wHighVersion = 0x0202;
    std::strcpy(data->szDescription, "lumeno sockets over BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 0x7FFF;
    data->iMaxUdpDg = 65467;
    return 0;
}

// Takes back one start. When the count reaches zero, Find answers WSANOTINITIALISED; the socket
// table itself is not touched.
int WSACleanup() {
    if (!Started()) return SOCKET_ERROR;
    --State().Startups;
    return 0;
}

int WSAGetLastError() { return tLastError; }

void WSASetLastError(int error) { tLastError = error; }

// Replaces the whole earlier selection: the new events are not added to the old ones. The socket
// becomes non-blocking even when the call only cancels, which a zero msg or zero events does.
int WSAAsyncSelect(SOCKET s, HWND window, uint32_t msg, long events) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    int fd = static_cast<int>(s);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Messages still queued belong to the old selection and may carry the old message number, so
    // they are removed before the new one takes effect.
    if (r->Window) RemovePostedMessages(r->Window, r->Msg, static_cast<uintptr_t>(s));
    r->ReadWatch.reset();
    r->WriteWatch.reset();
    r->Window = msg != 0 ? window : 0;
    r->Msg = msg;
    r->Events = msg != 0 ? events : 0;
    if (r->Events == 0) return 0;
    // A connected socket gets one FD_WRITE soon after selecting, without a send having been
    // refused first. A listening socket never sends, so it gets none.
    r->WriteArmed = r->Connected && !r->Listening;
    r->ReadArmed = r->AcceptArmed = true; // what waits is told to the new selection
    Watch(s, *r);
    // Has to follow the assignment of window and events, or Post would drop the error of a connect
    // made before this selection.
    PostConnectError(s, *r);
    return 0;
}

namespace {

// SIO_RCVALL on: the raw socket becomes a packet socket of the interface of
// its bound address, under the same number. Winsock asks for an explicit
// interface, and only turning it on is offered here.
int ReceiveAll(SOCKET s, TSocketRecord& r, const void* in, uint32_t inSize) {
    if (!r.Raw) return Fail(WSAEOPNOTSUPP);
    if (!in || inSize < 4) return Fail(10014);
    uint32_t on = 0;
    std::memcpy(&on, in, sizeof on);
    // The value must be exactly 1. Address zero is a valid bind, but it names no single interface
    // to capture from, so it is refused here.
    if (on != 1 || !r.Bound || r.BoundName.sin_addr.S_addr == 0) return Fail(WSAEINVAL);
    const int index = net::InterfaceOfAddress(r.BoundName.sin_addr.S_addr);
    if (index == 0) return Fail(10049);
    const int capture = net::OpenInterfaceCapture(index);
    if (capture < 0) return FailErrno();
    const int fd = static_cast<int>(s);
    // Status flags such as O_NONBLOCK belong to the open file, which dup3 is about to replace.
    // They are read now and put on the new file afterwards.
    const int flags = ::fcntl(fd, F_GETFL);
    // The watches follow the open file, which changes under the number.
    r.ReadWatch.reset();
    r.WriteWatch.reset();
    // dup3 closes the old file and puts the new one under its number in a single step, so the
    // caller's SOCKET and the table key stay valid. Close-on-exec is asked for again because a
    // duplicate does not inherit it.
    const bool replaced = ::dup3(capture, fd, O_CLOEXEC) == fd;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(capture);
    if (replaced) ::fcntl(fd, F_SETFL, flags);
    // A failure leaves the flag as it was: true for a socket made with protocol 0, false for a raw
    // socket of a particular protocol.
    r.Capture = r.Capture || replaced;
    // The watches come back after a failed replacement too, since the number then still stands for
    // the old file.
    if (r.Events != 0) Watch(s, r);
    return replaced ? 0 : Fail(ErrnoToWinsock(error));
}

} // namespace

int WSAIoctl(SOCKET s, uint32_t code, const void* in, uint32_t inSize, void*, uint32_t,
             uint32_t* returned, void*, void*) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (returned) *returned = 0;
    if (code == kSioRcvAll) return ReceiveAll(s, *r, in, inSize);
    // The keep-alive request is three 32-bit values: on or off, idle time and interval, the times
    // in milliseconds. Together they take the 12 bytes tested here.
    if (code != kSioKeepAliveVals || !in || inSize < 12) return Fail(WSAEINVAL);
    uint32_t values[3];
    std::memcpy(values, in, sizeof values);
    // The values {1, 30000, 1000} become on = 1, idle = 30 and interval = 1 second.
    int fd = static_cast<int>(s), on = values[0] != 0;
    int idle = KeepAliveSeconds(values[1]), interval = KeepAliveSeconds(values[2]);
    // The times are set even when keep-alive is being turned off. The chain stops at the first
    // failure, and settings made before it stay in force.
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0)
        return FailErrno();
    return 0;
}

SOCKET socket(int af, int type, int protocol) {
    if (!Started()) return INVALID_SOCKET;
    if (af != kAfInet) return Fail(10047);
    // Linux has no raw socket of every IP protocol: a packet socket stands
    // for it, receiving nothing until SIO_RCVALL.
    const bool capture = type == kSockRaw && protocol == 0;
    // Stream, datagram and raw have the same type numbers, 1 to 3, in Winsock and Linux, so the
    // type is passed on untranslated.
    int fd = capture ? net::OpenIdleCapture() : ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (fd < 0) return FailErrno();
    TSocketRecord& r = State().Sockets[fd];
    // The system hands out freed descriptor numbers again, so whatever an entry under this number
    // might still hold is wiped.
    r = TSocketRecord{};
    // Datagram and raw sockets need no connect before they can receive, so they count as connected
    // from the start and WantsRead lets them be watched.
    r.Connected = type != kSockStream;
    r.Stream = type == kSockStream;
    r.Raw = type == kSockRaw;
    r.Capture = capture;
    return fd;
}

int closesocket(SOCKET s) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    // The system may give this number to the next socket, and a message still queued would then
    // seem to be about that one.
    if (r->Window) RemovePostedMessages(r->Window, r->Msg, static_cast<uintptr_t>(s));
    // Erasing destroys the watches, which has to happen while the descriptor is still open. The
    // record pointer is dead from here on, and the record stays gone even if close fails.
    State().Sockets.erase(s);
    return ::close(static_cast<int>(s)) == 0 ? 0 : FailErrno();
}

// The values 0, 1 and 2 for how mean the same on both systems. The record is not changed: FD_CLOSE
// still comes when the peer ends its side.
int shutdown(SOCKET s, int how) {
    if (!Find(s)) return SOCKET_ERROR;
    return ::shutdown(static_cast<int>(s), how) == 0 ? 0 : FailErrno();
}

// A packet socket standing for a raw one takes any address an interface
// holds; it is bound to that interface by SIO_RCVALL.
int bind(SOCKET s, const TSockAddrIn* name, int nameLength) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (!ValidName(name, nameLength)) return Fail(10014);
    if (r->Capture) {
        // The kernel is never asked to bind a capture socket, so the refusal of a second bind has
        // to be made here.
        if (r->Bound) return Fail(WSAEINVAL);
        if (name->sin_addr.S_addr != 0 && net::InterfaceOfAddress(name->sin_addr.S_addr) == 0)
            return Fail(10049);
    } else {
        sockaddr_in os = ToOs(*name);
        if (::bind(static_cast<int>(s), reinterpret_cast<sockaddr*>(&os), sizeof os) != 0)
            return FailErrno();
    }
    r->Bound = true;
    // This is the address as asked for. With port 0 the system picks a port that is not recorded
    // here; getsockname asks the system for it, except on a capture socket.
    r->BoundName = TSockAddrIn{kAfInet, name->sin_port, name->sin_addr, {}};
    return 0;
}

int connect(SOCKET s, const TSockAddrIn* name, int nameLength) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (!ValidName(name, nameLength)) return Fail(10014);
    sockaddr_in os = ToOs(*name);
    int result = ::connect(static_cast<int>(s), reinterpret_cast<sockaddr*>(&os), sizeof os);
    // Connected is true beforehand only for a socket that is not a stream. Setting its peer is
    // finished at once, so no FD_CONNECT is owed.
    if (result == 0 && r->Connected) return 0; // a datagram socket's default peer
    int error = result == 0 ? 0 : errno;
    // A connect in progress and an immediate refusal are told to the window later. Other errors,
    // such as an unreachable network, fail the call itself and leave nothing pending.
    if (result != 0 && error != EINPROGRESS && error != ECONNREFUSED) return FailErrno();
    r->ConnectPending = true;
    r->ConnectError = ErrnoToWinsock(error == EINPROGRESS ? 0 : error);
    // With the outcome still open, OnWritable reports it. A refusal is already known, so the watch
    // stays off and PostConnectError posts it.
    SetWatch(r->WriteWatch.get(), r->ConnectError == 0);
    PostConnectError(s, *r);
    // A stream gets this answer even if the connection was made or refused at once, so the caller
    // learns the outcome from FD_CONNECT in each of these cases.
    return Fail(WSAEWOULDBLOCK);
}

int listen(SOCKET s, int backlog) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (::listen(static_cast<int>(s), backlog) != 0) return FailErrno();
    // From here on the read watch stands for waiting connections. If a window was selected before
    // listen, its watch is switched on now; otherwise WSAAsyncSelect creates it later.
    r->Listening = true;
    r->Connected = false;
    SetWatch(r->ReadWatch.get(), WantsRead(*r));
    return 0;
}

SOCKET accept(SOCKET s, TSockAddrIn* address, int* addressLength) {
    TSocketRecord* r = Find(s);
    if (!r) return INVALID_SOCKET;
    if (!r->Listening) return Fail(WSAEINVAL);
    // Checked before accept4, because a connection taken from the queue could not be put back if
    // the address had nowhere to go.
    if (address && (!addressLength || *addressLength < static_cast<int>(sizeof(TSockAddrIn))))
        return Fail(10014);
    sockaddr_in os{};
    socklen_t length = sizeof os;
    int fd = ::accept4(static_cast<int>(s), reinterpret_cast<sockaddr*>(&os), &length,
                       SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Saved because switching the watch on may change errno.
    int error = errno;
    // Done after a failure as well, or a connection that gave up early would leave the window
    // without any further FD_ACCEPT.
    r->AcceptArmed = true; // the next waiting connection is told again
    SetWatch(r->ReadWatch.get(), WantsRead(*r));
    if (fd < 0) return Fail(ErrnoToWinsock(error));
    // The new socket starts without window or events, whatever the listening socket had selected,
    // and posts nothing until WSAAsyncSelect is called for it.
    TSocketRecord& accepted = State().Sockets[fd];
    accepted = TSocketRecord{};
    accepted.Connected = true;
    if (address) {
        *address = TSockAddrIn{kAfInet, os.sin_port, {os.sin_addr.s_addr}, {}};
        *addressLength = sizeof(TSockAddrIn);
    }
    return fd;
}

namespace {

// One of the platform's address queries, answered as an address record.
int AddressOf(SOCKET s, TSockAddrIn* name, int* nameLength,
              int (*query)(int, sockaddr*, socklen_t*)) {
    if (!Find(s)) return SOCKET_ERROR;
    // The length is read as the room available and set to the size written on success. On failure
    // both outputs keep their old values.
    if (!name || !nameLength || *nameLength < static_cast<int>(sizeof(TSockAddrIn)))
        return Fail(10014);
    sockaddr_in os{};
    socklen_t length = sizeof os;
    if (query(static_cast<int>(s), reinterpret_cast<sockaddr*>(&os), &length) != 0)
        return FailErrno();
    *name = TSockAddrIn{kAfInet, os.sin_port, {os.sin_addr.s_addr}, {}};
    *nameLength = sizeof(TSockAddrIn);
    return 0;
}

} // namespace

// The leading :: picks the system's function; without it the name would mean this function itself.
int getpeername(SOCKET s, TSockAddrIn* name, int* nameLength) {
    return AddressOf(s, name, nameLength, ::getpeername);
}

int getsockname(SOCKET s, TSockAddrIn* name, int* nameLength) {
    const TSocketRecord* r = Find(s);
    // The system would describe a packet socket by a link-layer address, which does not fit the
    // record, so a capture socket answers with the name kept by bind. An unknown socket also goes
    // to AddressOf, which repeats the lookup and fails.
    if (!r || !r->Capture) return AddressOf(s, name, nameLength, ::getsockname);
    if (!name || !nameLength || *nameLength < static_cast<int>(sizeof(TSockAddrIn)))
        return Fail(10014);
    if (!r->Bound) return Fail(WSAEINVAL);
    *name = r->BoundName;
    *nameLength = sizeof(TSockAddrIn);
    return 0;
}

int setsockopt(SOCKET s, int level, int name, const void* value, int length) {
    if (!Find(s)) return SOCKET_ERROR;
    int osLevel, osName;
    if (!TranslateOption(level, name, osLevel, osName)) return Fail(10042);
    if (!value || length < 1) return Fail(10014);
    if (osName == SO_LINGER && osLevel == SOL_SOCKET) {
        if (length < static_cast<int>(sizeof(TLinger))) return Fail(10014);
        // The Winsock record and the system's linger have different field widths, so the fields
        // are converted one by one instead of copying the bytes.
        TLinger w;
        std::memcpy(&w, value, sizeof w);
        linger os{w.l_onoff != 0, w.l_linger};
        return ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &os, sizeof os) == 0
                   ? 0
                   : FailErrno();
    }
    if (osName == IP_ADD_MEMBERSHIP && osLevel == IPPROTO_IP) {
        // The 8-byte record (group, interface) is laid out as ip_mreq.
        if (length < 8) return Fail(10014);
        ip_mreq os{};
        std::memcpy(&os, value, 8);
        return ::setsockopt(static_cast<int>(s), IPPROTO_IP, IP_ADD_MEMBERSHIP, &os, sizeof os) == 0
                   ? 0
                   : FailErrno();
    }
    // The multicast interface is an address: its 4 bytes go on as they are.
    if (osName == IP_MULTICAST_IF && osLevel == IPPROTO_IP && length < 4) return Fail(10014);
    int flag = 0; // Winsock takes a 4-byte int or a single byte as a flag
    std::memcpy(&flag, value, std::min<size_t>(sizeof flag, static_cast<size_t>(length)));
    // With 1 to 3 bytes only the first one counts, which gives the same flag on either byte order.
    // It is read unsigned, so 0xFF becomes 255 and not -1.
    if (length < 4) flag = *static_cast<const unsigned char*>(value);
    return ::setsockopt(static_cast<int>(s), osLevel, osName, &flag, sizeof flag) == 0
               ? 0
               : FailErrno();
}

int getsockopt(SOCKET s, int level, int name, void* value, int* length) {
    if (!Find(s)) return SOCKET_ERROR;
    int osLevel, osName;
    if (!TranslateOption(level, name, osLevel, osName)) return Fail(10042);
    // Each answer takes up to 4 bytes, so that much room is demanded whatever the option is.
    if (!value || !length || *length < 4) return Fail(10014);
    if (osName == SO_LINGER && osLevel == SOL_SOCKET) {
        linger os{};
        socklen_t osLength = sizeof os;
        if (::getsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &os, &osLength) != 0)
            return FailErrno();
        TLinger w{static_cast<uint16_t>(os.l_onoff != 0), static_cast<uint16_t>(os.l_linger)};
        std::memcpy(value, &w, sizeof w);
        *length = sizeof w;
        return 0;
    }
    int os = 0;
    socklen_t osLength = sizeof os;
    if (::getsockopt(static_cast<int>(s), osLevel, osName, &os, &osLength) != 0) return FailErrno();
    // The pending error is a system number and has to be translated: ECONNREFUSED becomes 10061.
    // Reading clears it, so after a connect reported by FD_CONNECT it is normally 0 again,
    // OnWritable having read it already.
    if (osName == SO_ERROR && osLevel == SOL_SOCKET) os = ErrnoToWinsock(os);
    std::memcpy(value, &os, sizeof os);
    *length = sizeof os;
    return 0;
}

int ioctlsocket(SOCKET s, long command, uint32_t* argument) {
    if (!Find(s)) return SOCKET_ERROR;
    if (!argument) return Fail(10014);
    int fd = static_cast<int>(s);
    if (command == kFionBio) {
        int flags = ::fcntl(fd, F_GETFL);
        // Only the blocking bit changes; the other status flags are written back as they were
        // read.
        flags = *argument ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
        return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : FailErrno();
    }
    if (command != kFionRead) return Fail(WSAEINVAL);
    // For a stream this counts the bytes waiting, for a datagram socket the size of the next
    // datagram.
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) return FailErrno();
    *argument = static_cast<uint32_t>(waiting);
    return 0;
}

int send(SOCKET s, const void* buffer, int length, int flags) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (length < 0) return Fail(WSAEINVAL);
    // Without MSG_NOSIGNAL a send on a broken connection would raise SIGPIPE and by default end
    // the process. As it is, the send fails with EPIPE, which becomes 10054. Flags other than
    // kMsgOob are ignored.
    int osFlags = MSG_NOSIGNAL | ((flags & kMsgOob) ? MSG_OOB : 0);
    return SendResult(*r,
                      ::send(static_cast<int>(s), buffer, static_cast<size_t>(length), osFlags));
}

int sendto(SOCKET s, const void* buffer, int length, int flags, const TSockAddrIn* to,
           int toLength) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    // A null destination is refused, so a datagram socket with a default peer has to use send.
    if (length < 0 || !ValidName(to, toLength)) return Fail(WSAEINVAL);
    sockaddr_in os = ToOs(*to);
    int osFlags = MSG_NOSIGNAL | ((flags & kMsgOob) ? MSG_OOB : 0);
    return SendResult(*r, ::sendto(static_cast<int>(s), buffer, static_cast<size_t>(length),
                                   osFlags, reinterpret_cast<sockaddr*>(&os), sizeof os));
}

int recv(SOCKET s, void* buffer, int length, int flags) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (length < 0) return Fail(WSAEINVAL);
    int osFlags = ((flags & kMsgOob) ? MSG_OOB : 0) | ((flags & kMsgPeek) ? MSG_PEEK : 0);
    ssize_t n = ::recv(static_cast<int>(s), buffer, static_cast<size_t>(length), osFlags);
    int error = errno;
    // Runs after a failure and after a peek too, so data still waiting is announced again. It may
    // change errno, hence the copy above.
    ArmRead(*r);
    if (n >= 0) return static_cast<int>(n);
    return Fail(ErrnoToWinsock(error));
}

int recvfrom(SOCKET s, void* buffer, int length, int flags, TSockAddrIn* from, int* fromLength) {
    TSocketRecord* r = Find(s);
    if (!r) return SOCKET_ERROR;
    if (length < 0 || (from && (!fromLength || *fromLength < int(sizeof(TSockAddrIn)))))
        return Fail(10014);
    int osFlags = ((flags & kMsgOob) ? MSG_OOB : 0) | ((flags & kMsgPeek) ? MSG_PEEK : 0);
    sockaddr_in os{};
    socklen_t osLength = sizeof os;
    ssize_t n = ::recvfrom(static_cast<int>(s), buffer, static_cast<size_t>(length), osFlags,
                           reinterpret_cast<sockaddr*>(&os), &osLength);
    int error = errno;
    ArmRead(*r);
    if (n < 0) return Fail(ErrnoToWinsock(error));
    if (from) {
        *from = TSockAddrIn{kAfInet, os.sin_port, {os.sin_addr.s_addr}, {}};
        // A packet socket's sender is a link-layer address, so the IP address is taken from the
        // packet just read. That needs at least the 20 header bytes in the caller's buffer.
        if (r->Capture) *from = CaptureSender(buffer, n);
        *fromLength = sizeof(TSockAddrIn);
    }
    return static_cast<int>(n);
}

THostEnt* gethostbyname(const char* name) {
    // The returned entry points into these statics, so a caller has to copy what it wants to keep
    // before the next call.
    static std::string hostName;
    static std::vector<uint32_t> addresses;
    static std::vector<char*> list;
    static char* noAliases[] = {nullptr};
    static THostEnt entry;
    if (!Started()) return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo lists each address several times, once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    int result = ::getaddrinfo(name ? name : "", nullptr, &hints, &found);
    if (result != 0) {
        tLastError = ResolverToWinsock(result);
        return nullptr;
    }
    hostName = found->ai_canonname ? found->ai_canonname : name;
    addresses.clear();
    for (addrinfo* a = found; a; a = a->ai_next)
        addresses.push_back(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    list.clear();
    // The pointers are taken only after the address vector is complete, since growing it could
    // move its elements. The loop variable is a reference so that the element's own address is
    // stored.
    for (uint32_t& a : addresses)
        list.push_back(reinterpret_cast<char*>(&a));
    list.push_back(nullptr);
    entry = THostEnt{hostName.data(), noAliases, kAfInet, 4, list.data()};
    return &entry;
}

namespace {

// What WSACancelAsyncRequest needs, next to the handle, to find the posted message again.
struct TAsyncRequest {
    HWND Window;
    uint32_t Msg;
};

std::unordered_map<HANDLE, TAsyncRequest>& AsyncRequests() {
    static std::unordered_map<HANDLE, TAsyncRequest> requests;
    return requests;
}

// Copies the entry into the buffer: the record, the pointer lists, then the
// name, the aliases and the addresses. Answers the size it needs; nothing is
// written when that is more than the buffer holds.
size_t PackHostEnt(const THostEnt& e, char* buffer, size_t size) {
    size_t aliases = 0, addresses = 0, text = std::strlen(e.h_name) + 1;
    for (char** a = e.h_aliases; a && *a; ++a, ++aliases)
        text += std::strlen(*a) + 1;
    for (char** a = e.h_addr_list; a && *a; ++a)
        ++addresses;
    // Each list has one extra slot for its closing null. With 8-byte pointers, the name "host", no
    // aliases and one address, the lists take (0 + 1 + 1 + 1) * 8 = 24 bytes, the address 4 and
    // the text 5, so 33 bytes follow the record.
    const size_t lists = (aliases + 1 + addresses + 1) * sizeof(char*);
    const size_t needed = sizeof(THostEnt) + lists + addresses * 4 + text;
    if (needed > size) return needed;
    auto* record = reinterpret_cast<THostEnt*>(buffer);
    // Both pointer lists share one array: the aliases with their null, then the addresses. They
    // point into this same buffer, so its bytes cannot simply be moved elsewhere afterwards.
    auto** list = reinterpret_cast<char**>(buffer + sizeof(THostEnt));
    char* data = buffer + sizeof(THostEnt) + lists;
    *record = THostEnt{nullptr, list, e.h_addrtype, e.h_length, list + aliases + 1};
    // The addresses are written ahead of the text: coming right after the pointers they keep their
    // 4-byte alignment, which strings of odd length would spoil.
    for (size_t i = 0; i < addresses; ++i, data += 4) {
        std::memcpy(data, e.h_addr_list[i], 4);
        record->h_addr_list[i] = data;
    }
    record->h_addr_list[addresses] = nullptr;
    // Copies one string with its closing zero and moves data behind it, so the order of the calls
    // is the order in the buffer.
    auto copy = [&data](const char* from) {
        char* to = data;
        data += std::strlen(from) + 1;
        std::memcpy(to, from, std::strlen(from) + 1);
        return to;
    };
    record->h_name = copy(e.h_name);
    for (size_t i = 0; i < aliases; ++i)
        record->h_aliases[i] = copy(e.h_aliases[i]);
    record->h_aliases[aliases] = nullptr;
    return needed;
}

// The lookup is already done when this runs; only its result travels by message, so the caller
// gets the handle before the window hears of it. A null entry means the lookup failed and its
// reason is still in the last error.
HANDLE PostLookup(HWND window, uint32_t msg, const THostEnt* found, char* buffer, int size) {
    static HANDLE lastHandle = 0;
    // The comma sets the last error and then yields 0, the handle value for failure.
    if (!IsWindow(window)) return Fail(WSAEINVAL), 0;
    if (!buffer || size < 0) return Fail(10014), 0;
    int error = found ? 0 : tLastError;
    size_t written = 0;
    if (found) {
        written = PackHostEnt(*found, buffer, static_cast<size_t>(size));
        // The message then carries error 10055 together with the size needed, so the window can
        // ask again with a larger buffer.
        if (written > static_cast<size_t>(size)) error = 10055;
    }
    // Counting up before use makes the first handle 1, as 0 stands for failure.
    const HANDLE handle = ++lastHandle;
    AsyncRequests()[handle] = TAsyncRequest{window, msg};
    // The error is in the high 16 bits and the size in the low 16, capped at 65535 so that it
    // cannot spill into the error. If 120 bytes are needed and the buffer has 64, the value is
    // 0x27470078.
    PostMessage(window, msg, handle,
                static_cast<intptr_t>((static_cast<uint32_t>(error) << 16) |
                                      static_cast<uint32_t>(std::min<size_t>(written, 0xFFFF))));
    return handle;
}

} // namespace

// The name is resolved inside this call, which therefore takes as long as the resolver does.
HANDLE WSAAsyncGetHostByName(HWND window, uint32_t msg, const char* name, char* buffer,
                             int bufferLength) {
    if (!Started()) return 0;
    return PostLookup(window, msg, gethostbyname(name), buffer, bufferLength);
}

HANDLE WSAAsyncGetHostByAddr(HWND window, uint32_t msg, const char* address, int length, int type,
                             char* buffer, int bufferLength) {
    if (!Started()) return 0;
    return PostLookup(window, msg, gethostbyaddr(address, length, type), buffer, bufferLength);
}

int WSACancelAsyncRequest(HANDLE request) {
    if (!Started()) return SOCKET_ERROR;
    auto found = AsyncRequests().find(request);
    if (found == AsyncRequests().end()) return Fail(10037);
    // Copied because erasing the entry ends the life of what the iterator points to.
    const TAsyncRequest r = found->second;
    AsyncRequests().erase(found);
    // Nothing left to remove means the message has already been taken from the queue, too late to
    // cancel. The entry is erased in either case, so cancelling the same handle twice fails as
    // well.
    if (RemovePostedMessages(r.Window, r.Msg, request) == 0) return Fail(10037);
    return 0;
}

THostEnt* gethostbyaddr(const char* address, int length, int type) {
    static char hostName[NI_MAXHOST];
    static uint32_t one;
    // The list points at one for good, so a lookup only has to store the new address there.
    static char* list[] = {reinterpret_cast<char*>(&one), nullptr};
    static char* noAliases[] = {nullptr};
    static THostEnt entry;
    if (!Started()) return nullptr;
    // More than 4 bytes are accepted, but only the first 4 are used.
    if (!address || length < 4 || type != kAfInet) {
        tLastError = 10014;
        return nullptr;
    }
    sockaddr_in os{};
    os.sin_family = AF_INET;
    std::memcpy(&os.sin_addr.s_addr, address, 4);
    // NI_NAMEREQD turns a missing name into an error; otherwise the address written as digits
    // would come back as if it were a host name.
    int result = ::getnameinfo(reinterpret_cast<sockaddr*>(&os), sizeof os, hostName,
                               sizeof hostName, nullptr, 0, NI_NAMEREQD);
    if (result != 0) {
        tLastError = ResolverToWinsock(result);
        return nullptr;
    }
    one = os.sin_addr.s_addr;
    entry = THostEnt{hostName, noAliases, kAfInet, 4, list};
    return &entry;
}

int gethostname(char* name, int length) {
    if (!Started()) return SOCKET_ERROR;
    if (!name || length < 1) return Fail(10014);
    // Any failure is reported as 10014 without looking at errno; a buffer too short for the name
    // is the usual one.
    return ::gethostname(name, static_cast<size_t>(length)) == 0 ? 0 : Fail(10014);
}

TServEnt* getservbyname(const char* name, const char* proto) {
    static servent os;
    static char buffer[1024];
    static TServEnt entry;
    if (!Started()) return nullptr;
    servent* found = nullptr;
    // A return of 0 with found still null means there is no such entry, so both are tested. A null
    // proto matches any protocol. The strings lie in the static buffer and last until the next
    // call.
    if (::getservbyname_r(name, proto, &os, buffer, sizeof buffer, &found) != 0 || !found) {
        tLastError = 11004;
        return nullptr;
    }
    // The port is in network byte order and the cast keeps its 16 bits. Port 443 is 0xBB01 on a
    // little-endian machine and so negative here, yet ntohs still gives 443.
    entry = TServEnt{found->s_name, found->s_aliases, static_cast<int16_t>(found->s_port),
                     found->s_proto};
    return &entry;
}

TProtoEnt* getprotobyname(const char* name) {
    static protoent os;
    static char buffer[1024];
    static TProtoEnt entry;
    if (!Started()) return nullptr;
    protoent* found = nullptr;
    if (::getprotobyname_r(name, &os, buffer, sizeof buffer, &found) != 0 || !found) {
        tLastError = 11004;
        return nullptr;
    }
    // Unlike a port, a protocol number is in host order: "tcp" gives 6.
    entry = TProtoEnt{found->p_name, found->p_aliases, static_cast<int16_t>(found->p_proto)};
    return &entry;
}

uint32_t inet_addr(const char* text) {
    if (!Started()) return 0xFFFFFFFFu;
    return ::inet_addr(text ? text : "");
}

char* inet_ntoa(TInAddr address) {
    // Fits the longest address, 15 characters and the closing zero. Two calls in one expression
    // show the same text, as both return this buffer.
    static char text[16];
    const auto* b = reinterpret_cast<const unsigned char*>(&address.S_addr);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// The parentheses round the name keep a system macro of that name from expanding here. The swap is
// unconditional, which suits a little-endian machine: 0x1234 becomes 0x3412, the cast dropping the
// bits shifted above 16.
uint16_t(htons)(uint16_t value) { return static_cast<uint16_t>((value << 8) | (value >> 8)); }

// Swapping twice restores the value, so both directions share one function.
uint16_t(ntohs)(uint16_t value) { return (htons)(value); }

// Reverses the four bytes: 0x12345678 becomes 0x78563412.
uint32_t(htonl)(uint32_t value) {
    return (value << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

uint32_t(ntohl)(uint32_t value) { return (htonl)(value); }

void* GetProcAddress(const char* name) {
    struct TEntry {
        const char* Name;
        void* Address;
    };
// A name, stringised and taken the address of: it cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LUMENO_PROC(fn)                                                                            \
    { #fn, reinterpret_cast < void*>(&fn) }
    // A function can be found by name only if it has a row here. The names are stringised before
    // macro expansion, so htons and its kin keep their plain names even where the system headers
    // define macros for them.
    static const TEntry kExports[] = {
        LUMENO_PROC(WSAStartup),
        LUMENO_PROC(WSACleanup),
        LUMENO_PROC(WSAGetLastError),
        LUMENO_PROC(WSASetLastError),
        LUMENO_PROC(WSAAsyncSelect),
        LUMENO_PROC(WSAIoctl),
        LUMENO_PROC(socket),
        LUMENO_PROC(closesocket),
        LUMENO_PROC(shutdown),
        LUMENO_PROC(bind),
        LUMENO_PROC(connect),
        LUMENO_PROC(getsockname),
        LUMENO_PROC(setsockopt),
        LUMENO_PROC(getsockopt),
        LUMENO_PROC(ioctlsocket),
        LUMENO_PROC(send),
        LUMENO_PROC(sendto),
        LUMENO_PROC(recv),
        LUMENO_PROC(recvfrom),
        LUMENO_PROC(gethostbyname),
        LUMENO_PROC(getservbyname),
        LUMENO_PROC(getprotobyname),
        LUMENO_PROC(inet_addr),
        LUMENO_PROC(inet_ntoa),
        LUMENO_PROC(htons),
        LUMENO_PROC(ntohs),
        LUMENO_PROC(htonl),
        LUMENO_PROC(ntohl),
        LUMENO_PROC(listen),
        LUMENO_PROC(accept),
        LUMENO_PROC(getpeername),
        LUMENO_PROC(gethostbyaddr),
        LUMENO_PROC(gethostname),
        LUMENO_PROC(WSAAsyncGetHostByName),
        LUMENO_PROC(WSAAsyncGetHostByAddr),
        LUMENO_PROC(WSACancelAsyncRequest),
    };
#undef LUMENO_PROC
    // NOLINTEND(bugprone-macro-parentheses)
    for (const TEntry& e : kExports)
        if (name && std::strcmp(e.Name, name) == 0) return e.Address;
    // Reached for a null name and for one not in the table; upper and lower case have to match.
    // The last error is not set.
    return nullptr;
}

} // namespace winsock
