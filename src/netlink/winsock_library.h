#pragma once
// The process's link to Winsock: loaded by the first call of any socket
// (WSAStartup with the requested version), each function looked up by name
// once into a table, released when nothing uses it (the use count counts
// live sockets, a forced load and calls of the exported functions). Also the
// resolution of host, port and protocol texts and the English texts of the
// Winsock error codes. Failures raise ESocketException.
#include <cstdint>

#include "platform/net/winsock.h"
#include "platform/rtl/string_types.h"

// The Winsock functions of the table, in the order they are looked up.
#define LUMENO_WINSOCK_FUNCTIONS(X)                                                                \
    X(WSAStartup)                                                                                  \
    X(WSACleanup)                                                                                  \
    X(WSASetLastError)                                                                             \
    X(WSAGetLastError)                                                                             \
    X(WSAAsyncSelect)                                                                              \
    X(getservbyname)                                                                               \
    X(getprotobyname)                                                                              \
    X(gethostbyname)                                                                               \
    X(socket)                                                                                      \
    X(shutdown)                                                                                    \
    X(setsockopt)                                                                                  \
    X(getsockopt)                                                                                  \
    X(sendto)                                                                                      \
    X(send)                                                                                        \
    X(recv)                                                                                        \
    X(recvfrom)                                                                                    \
    X(ntohs)                                                                                       \
    X(ioctlsocket)                                                                                 \
    X(inet_ntoa)                                                                                   \
    X(inet_addr)                                                                                   \
    X(htons)                                                                                       \
    X(getsockname)                                                                                 \
    X(connect)                                                                                     \
    X(closesocket)                                                                                 \
    X(bind)                                                                                        \
    X(WSAIoctl)                                                                                    \
    X(listen)                                                                                      \
    X(accept)                                                                                      \
    X(getpeername)                                                                                 \
    X(gethostbyaddr)                                                                               \
    X(gethostname)                                                                                 \
    X(WSAAsyncGetHostByName)                                                                       \
    X(WSAAsyncGetHostByAddr)                                                                       \
    X(WSACancelAsyncRequest)                                                                       \
    X(htonl)                                                                                       \
    X(ntohl)

enum TWinsockFunction {
#define LUMENO_ENUM(fn) wf_##fn,
    LUMENO_WINSOCK_FUNCTIONS(LUMENO_ENUM)
#undef LUMENO_ENUM
        wfCount
};

// The address of a table function; loads Winsock first when needed.
void* AsyncSocketProc(TWinsockFunction function);
// Calls a Winsock function through the table: WS(connect)(s, &address, 16).
#define WS(fn) reinterpret_cast<decltype(&winsock::fn)>(AsyncSocketProc(wf_##fn))

// A function of "wsock32.dll" by name (loading it first); an empty name only loads.
void* AsyncSocketGetProc(const AnsiString& name);
// The same for "ws2_32.dll", which holds WSAIoctl.
void* AsyncSocket2GetProc(const AnsiString& name);
void AsyncSocketUnloadWinsock();
bool AsyncSocketWinsockLoaded();
void AsyncSocketAddUse(int delta); // under the Winsock lock
int AsyncSocketUseCount();
// The WSAStartup record, loading Winsock for the copy when nothing holds it.
void WinsockInfo(winsock::TWSAData& data);
// Keeps Winsock loaded (one use) until the cancel; a second force is nothing.
void AsyncSocketForceLoadWinsock();
void AsyncSocketCancelForceLoadWinsock();

// The version asked of WSAStartup; false when Winsock is loaded already.
uint8_t AsyncSocketReqVerLow();
uint8_t AsyncSocketReqVerHigh();
bool AsyncSocketSetReqVer(uint8_t low, uint8_t high);

uint32_t AsyncSocketResolveHost(const AnsiString& host); // network order
bool AsyncSocketIsDottedIP(const AnsiString& text);
uint16_t AsyncSocketResolvePort(const AnsiString& port, const AnsiString& proto); // host order
int AsyncSocketResolveProto(const AnsiString& proto);
AnsiString AsyncSocketErrorDesc(int code);
