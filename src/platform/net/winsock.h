#pragma once
// A Winsock 1.1 interface over non-blocking BSD sockets, for one thread.
// Numbers and structures are Winsock's; each call translates them and maps
// errno to the Winsock error codes (WSAGetLastError). Every call fails with
// 10093 before WSAStartup. Sends never raise SIGPIPE.
//
// WSAAsyncSelect posts its message to a message window as Winsock does, from
// readiness watched on the event loop: FD_CONNECT once, with the connect's
// error (also for a refusal reported at once); FD_WRITE after a connect and
// after a send that would block; FD_READ, re-armed by the next recv; FD_CLOSE
// once, after every waiting byte was read. closesocket drops its socket's
// waiting notifications, since the number is reused at once.
#include <cstdint>

#include "platform/net/message_window.h"

namespace winsock {

using SOCKET = intptr_t;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// Levels, options, commands and notification kinds, as Winsock numbers them.
inline constexpr int kAfInet = 2;
inline constexpr int kSockStream = 1, kSockDgram = 2, kSockRaw = 3;
inline constexpr int kSolSocket = 0xFFFF;
inline constexpr int kSoReuseAddr = 4, kSoKeepAlive = 8, kSoBroadcast = 0x20, kSoLinger = 0x80;
inline constexpr int kSoSndBuf = 0x1001, kSoRcvBuf = 0x1002, kSoError = 0x1007;
inline constexpr int kIpProtoTcp = 6, kTcpNoDelay = 1;
inline constexpr int kIpProtoIp = 0, kIpMulticastIf = 2, kIpMulticastTtl = 3, kIpAddMembership = 5;
inline constexpr long kFionRead = 0x4004667F, kFionBio = static_cast<long>(0x8004667EL);
inline constexpr uint32_t kSioKeepAliveVals = 0x98000004;
// SIO_RCVALL, on (1) only: a raw socket bound to an interface's address
// then receives every IPv4 packet of that interface (interface_capture.h).
inline constexpr uint32_t kSioRcvAll = 0x98000001;
inline constexpr int kMsgOob = 1, kMsgPeek = 2;
inline constexpr long FD_READ = 1, FD_WRITE = 2, FD_OOB = 4, FD_ACCEPT = 8, FD_CONNECT = 16,
                      FD_CLOSE = 32;

inline constexpr int WSAEWOULDBLOCK = 10035, WSAENOTSOCK = 10038, WSAEINVAL = 10022,
                     WSAENOTCONN = 10057, WSAECONNRESET = 10054, WSAECONNREFUSED = 10061,
                     WSANOTINITIALISED = 10093, WSAVERNOTSUPPORTED = 10092, WSAEOPNOTSUPP = 10045,
                     WSAEADDRINUSE = 10048;

struct TInAddr {
    uint32_t S_addr; // network order
};

struct TSockAddrIn {
    int16_t sin_family;
    uint16_t sin_port; // network order
    TInAddr sin_addr;
    char sin_zero[8];
};

struct TLinger {
    uint16_t l_onoff;
    uint16_t l_linger;
};

struct TWSAData {
    uint16_t wVersion;
    uint16_t wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    uint16_t iMaxSockets;
    uint16_t iMaxUdpDg;
    char* lpVendorInfo;
};

// Results of the look-ups live until the next look-up of the same kind.
struct THostEnt {
    char* h_name;
    char** h_aliases;
    int16_t h_addrtype;
    int16_t h_length;
    char** h_addr_list; // each 4 bytes, network order
};

struct TServEnt {
    char* s_name;
    char** s_aliases;
    int16_t s_port; // network order
    char* s_proto;
};

struct TProtoEnt {
    char* p_name;
    char** p_aliases;
    int16_t p_proto;
};

int WSAStartup(uint16_t versionRequested, TWSAData* data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);
int WSAAsyncSelect(SOCKET s, HWND window, uint32_t msg, long events);
int WSAIoctl(SOCKET s, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
             uint32_t* returned, void* overlapped, void* completion);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int shutdown(SOCKET s, int how);
int bind(SOCKET s, const TSockAddrIn* name, int nameLength);
int connect(SOCKET s, const TSockAddrIn* name, int nameLength);
int getsockname(SOCKET s, TSockAddrIn* name, int* nameLength);
int getpeername(SOCKET s, TSockAddrIn* name, int* nameLength);
// A listening socket posts FD_ACCEPT once; the next accept re-arms it.
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, TSockAddrIn* address, int* addressLength);
int setsockopt(SOCKET s, int level, int name, const void* value, int length);
int getsockopt(SOCKET s, int level, int name, void* value, int* length);
int ioctlsocket(SOCKET s, long command, uint32_t* argument);
int send(SOCKET s, const void* buffer, int length, int flags);
int sendto(SOCKET s, const void* buffer, int length, int flags, const TSockAddrIn* to,
           int toLength);
int recv(SOCKET s, void* buffer, int length, int flags);
int recvfrom(SOCKET s, void* buffer, int length, int flags, TSockAddrIn* from, int* fromLength);

THostEnt* gethostbyname(const char* name);
// Asynchronous look-ups: resolved at once (blocking, like gethostbyname),
// the reply posted to the window: wParam the handle, lParam the error in the
// high word and the size of the entry written into the buffer (or needed,
// with 10055 when the buffer is too small) in the low word. The entry never
// goes past the buffer. 0 when the request cannot start.
using HANDLE = uintptr_t;
HANDLE WSAAsyncGetHostByName(HWND window, uint32_t msg, const char* name, char* buffer,
                             int bufferLength);
HANDLE WSAAsyncGetHostByAddr(HWND window, uint32_t msg, const char* address, int length, int type,
                             char* buffer, int bufferLength);
// Drops a reply not dispatched yet; 10037 when there is none to drop.
int WSACancelAsyncRequest(HANDLE request);
THostEnt* gethostbyaddr(const char* address, int length, int type);
int gethostname(char* name, int length);
TServEnt* getservbyname(const char* name, const char* proto);
TProtoEnt* getprotobyname(const char* name);
uint32_t inet_addr(const char* text);
char* inet_ntoa(TInAddr address);
// Parenthesised: an optimised build of the C library makes these four names
// macros wherever <arpa/inet.h> came first (a unity batch, a caller's own
// include), and a macro is never expanded on a name in parentheses. A caller
// writes (winsock::htons)(port) for the same reason.
uint16_t(htons)(uint16_t value);
uint16_t(ntohs)(uint16_t value);
uint32_t(htonl)(uint32_t value);
uint32_t(ntohl)(uint32_t value);

// The functions above by name, as a library exports them; null when absent.
void* GetProcAddress(const char* name);

// The Winsock code of an errno value, and of a getaddrinfo result.
int ErrnoToWinsock(int error);
int ResolverToWinsock(int result);

} // namespace winsock
