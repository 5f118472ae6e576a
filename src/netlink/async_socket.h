#pragma once
// TCustomAsyncSocket: an event-driven socket for the one thread with an event
// loop. It never blocks on the network (name resolution in Connect aside):
// its hidden window receives the platform's notifications (connect, read,
// write, close) and turns them into its events, between other messages.
// Sending copies the data into a list of 1460-byte chunks and pushes out
// what the platform takes; write notifications send the rest.
//
// Failures go through RaiseException: the OnError handler when one is set
// (the operation then just ends), ESocketException otherwise.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "netlink/sock_buffer.h"
#include "netlink/sock_logger.h"
#include "platform/net/message_window.h"
#include "platform/net/winsock.h"
#include "platform/rtl/component.h"

enum TSocketState {
    wsInvalidState,
    wsOpened,
    wsBound,
    wsConnecting,
    wsSocksConnected,
    wsConnected,
    wsAccepting,
    wsListening,
    wsClosed
};

enum TAsyncSocketOption : uint8_t {
    wsoNoReceiveLoop = 1,
    wsoTcpNoDelay = 2,
    wsoSIO_RCVALL = 4,
};
using TAsyncSocketOptions = uint8_t; // a set of TAsyncSocketOption

enum TSocketLingerOnOff { wsLingerOff, wsLingerOn, wsLingerNoSet };
enum TSocketKeepAliveOnOff { wsKeepAliveOff, wsKeepAliveOnCustom, wsKeepAliveOnSystem };
enum TSocketSendFlags { wsSendNormal, wsSendUrgent };

using TSessionEvent = std::function<void(TObject* sender, uint16_t error)>;
using TDataAvailable = TSessionEvent;
using TSendData = std::function<void(TObject* sender, int bytesSent)>;
using TChangeStateEvent =
    std::function<void(TObject* sender, TSocketState oldState, TSocketState newState)>;
using TBgExceptionEvent =
    std::function<void(TObject* sender, const std::exception& e, bool& canClose)>;

// Messages of the hidden window.
inline constexpr uint32_t WM_ASYNCSELECT = WM_USER + 1;
inline constexpr uint32_t WM_ASYNCGETHOSTBYNAME = WM_USER + 2;
inline constexpr uint32_t WM_ASYNCGETHOSTBYADDR = WM_USER + 3;
inline constexpr uint32_t WM_CLOSE_DELAYED = WM_USER + 4;
inline constexpr uint32_t WM_WSOCKET_RELEASE = WM_USER + 5;
inline constexpr uint32_t WM_TRIGGER_EXCEPTION = WM_USER + 6;
inline constexpr uint32_t WM_TRIGGER_DATA_AVAILABLE = WM_USER + 20;
inline constexpr uint32_t WM_CLIENT_CLOSED = WM_USER + 30;

// The platform's time record: seconds and microseconds.
struct TTimeVal {
    int32_t tv_sec = 0;
    int32_t tv_usec = 0;
};

using TDebugDisplay = std::function<void(TObject* sender, const AnsiString& text)>;

class TCustomAsyncSocket : public TComponent {
public:
    explicit TCustomAsyncSocket(TComponent* owner);
    TCustomAsyncSocket(const TCustomAsyncSocket&) = delete;
    TCustomAsyncSocket& operator=(const TCustomAsyncSocket&) = delete;
    ~TCustomAsyncSocket() override;

    const AnsiString& Addr() const { return FAddrStr; }
    void SetAddr(const AnsiString& addr);
    const AnsiString& Port() const { return FPortStr; }
    void SetPort(const AnsiString& port);
    const AnsiString& Proto() const { return FProtoStr; }
    void SetProto(const AnsiString& proto);
    const AnsiString& LocalAddr() const { return FLocalAddr; }
    void SetLocalAddr(const AnsiString& addr);
    const AnsiString& LocalPort() const { return FLocalPortStr; }
    void SetLocalPort(const AnsiString& port);
    TSocketState State() const { return FState; }
    int32_t ReadCount() const { return FReadCount; }
    int32_t RcvdCount() { return GetRcvdCount(); }
    int32_t LastError() const { return FLastError; }
    TAsyncSocketOptions ComponentOptions() const { return FComponentOptions; }
    void SetComponentOptions(TAsyncSocketOptions options) { FComponentOptions = options; }
    TSocketLingerOnOff LingerOnOff() const { return FLingerOnOff; }
    void SetLingerOnOff(TSocketLingerOnOff value) { FLingerOnOff = value; }
    int32_t LingerTimeout() const { return FLingerTimeout; }
    void SetLingerTimeout(int32_t value) { FLingerTimeout = value; }
    TSocketKeepAliveOnOff KeepAliveOnOff() const { return FKeepAliveOnOff; }
    void SetKeepAliveOnOff(TSocketKeepAliveOnOff value) { FKeepAliveOnOff = value; }
    // Custom keep-alive only: milliseconds before the first probe and between
    // probes (the platform keeps whole seconds, at least 1).
    int32_t KeepAliveTime() const { return FKeepAliveTime; }
    void SetKeepAliveTime(int32_t value) { FKeepAliveTime = value; }
    int32_t KeepAliveInterval() const { return FKeepAliveInterval; }
    void SetKeepAliveInterval(int32_t value) { FKeepAliveInterval = value; }
    uint8_t ReqVerLow() const;
    void SetReqVerLow(uint8_t value);
    uint8_t ReqVerHigh() const;
    void SetReqVerHigh(uint8_t value);
    TSocketSendFlags SendFlags();
    void SetSendFlags(TSocketSendFlags flags);
    winsock::SOCKET HSocket() const { return FHSocket; }
    HWND Handle() const { return FWindowHandle; }

    virtual void Connect();
    // Binds Addr, Port and Proto and listens (stream), or receives
    // (datagram, raw); incoming connections raise OnSessionAvailable.
    virtual void Listen();
    // Takes the waiting connection of a listening socket; -1 on failure.
    virtual winsock::SOCKET Accept();
    // Takes over an accepted handle as a connected socket.
    virtual void Dup(winsock::SOCKET handle);
    int32_t ListenBacklog() const { return FListenBacklog; }
    void SetListenBacklog(int32_t value) { FListenBacklog = value; }
    bool ReuseAddr() const { return FReuseAddr; }
    void SetReuseAddr(bool value) { FReuseAddr = value; }
    bool MultiCast() const { return FMultiCast; }
    void SetMultiCast(bool value) { FMultiCast = value; }
    const AnsiString& MultiCastAddrStr() const { return FMultiCastAddrStr; }
    void SetMultiCastAddrStr(const AnsiString& value) { FMultiCastAddrStr = value; }
    // A multicast datagram socket's TTL, set by Connect when it is not 1;
    // its interface there is LocalAddr unless that is "0.0.0.0".
    int32_t MultiCastIpTTL() const { return FMultiCastIpTTL; }
    void SetMultiCastIpTTL(int32_t value) { FMultiCastIpTTL = value; }
    // The peer's dotted address and decimal port; "error" unless connected.
    virtual AnsiString GetPeerAddr();
    virtual AnsiString GetPeerPort();
    int GetPeerName(winsock::TSockAddrIn& name, int length);
    // The local dotted address and decimal port; "error" unless bound,
    // connected or listening.
    AnsiString GetXAddr();
    AnsiString GetXPort();
    int GetSockName(winsock::TSockAddrIn& name, int& length);
    // Name lookups; OnDnsLookupDone reports each with its error (0: found).
    // A dotted address answers before DnsLookup returns; other replies come
    // from the event loop. A new lookup cancels the one running.
    void DnsLookup(const AnsiString& host);
    void ReverseDnsLookup(const AnsiString& address);
    void ReverseDnsLookupSync(const AnsiString& address);
    void CancelDnsLookup();
    const AnsiString& DnsResult() const { return FDnsResult; }
    const std::vector<AnsiString>& DnsResultList() const { return FDnsResultList; }
    // Pause stops every notification; Resume asks again for them, and what
    // arrived meanwhile is reported then.
    void Pause();
    void Resume();
    void CloseDelayed();
    // Destroys the socket (made with new) when the message it posts is
    // dispatched, out of any handler of its own that is running now.
    void Release();
    // Moves the hidden window to the calling thread: detach on the window's
    // thread, attach on the new one.
    void ThreadAttach();
    void ThreadDetach();
    virtual void Close();
    virtual void Abort();
    virtual void Flush();
    // Runs the event loop until the peer's close has been handled (bytes
    // that arrive meanwhile go to OnDataAvailable). Bounded: after 60 s
    // without the close LastError is 10060 and the socket stays open.
    virtual void WaitForClose();
    // With MultiThreaded the socket's waits pump through ProcessMessages
    // instead of the application's message processing.
    bool MultiThreaded() const { return FMultiThreaded; }
    void SetMultiThreaded(bool value) { FMultiThreaded = value; }
    // Takes and dispatches one waiting message; false when none waits. The
    // quit message sets Terminated instead of being dispatched.
    bool ProcessMessage();
    // Serves the platform once, then takes the messages waiting (no more
    // than were waiting, so a message that posts itself cannot hold it).
    void ProcessMessages();
    // Dispatches until the quit message; then Terminated is true.
    void MessageLoop();
    bool Terminated() const { return FTerminated; }
    static bool TimerIsSet(const TTimeVal& time) { return time.tv_sec != 0 || time.tv_usec != 0; }
    static void TimerClear(TTimeVal& time) { time = TTimeVal{}; }
    // The flag when both fields are equal, otherwise its negation.
    static bool TimerCmp(const TTimeVal& a, const TTimeVal& b, bool equal) {
        return (a.tv_sec == b.tv_sec && a.tv_usec == b.tv_usec) ? equal : !equal;
    }
    // Hands the text to OnDebugDisplay when one is assigned.
    void TriggerDebugDisplay(const AnsiString& text) {
        if (OnDebugDisplay) OnDebugDisplay(this, text);
    }
    virtual int32_t Receive(void* buffer, int32_t length);
    // What waits (255 bytes when the platform reports none), as text.
    virtual AnsiString ReceiveStr();
    // Copies waiting bytes without taking them.
    int32_t PeekData(void* buffer, int32_t length);
    virtual int32_t ReceiveFrom(void* buffer, int32_t length, winsock::TSockAddrIn& from,
                                int& fromLength);
    virtual int32_t Send(const void* data, int32_t length);
    // One datagram (or the bytes of a stream) to the address, at once and
    // outside the send list: the platform's result (on failure -1, the
    // error in LastError). A datagram socket with nothing waiting in the
    // list reports OnDataSent later, from the event loop.
    virtual int32_t SendTo(const winsock::TSockAddrIn& dest, int destLength, const void* data,
                           int32_t length);
    int32_t SendStr(const AnsiString& text);
    void PutDataInSendBuffer(const void* data, int32_t length);

    // The unread bytes of each send chunk, oldest first.
    std::vector<int32_t> SendChunkUsage() const;
    int32_t BufferedByteCount() const { return FBufferedByteCount; }

    // The logger that receives this socket's diagnostic lines; none by default.
    TSockLogger* SockLogger() const { return FSockLogger; }
    void SetSockLogger(TSockLogger* logger);
    bool CheckLogOptions(TLogOption option);
    void DebugLog(TLogOption option, const AnsiString& text);

    TSessionEvent OnSessionAvailable;
    TSessionEvent OnDnsLookupDone;
    TSessionEvent OnSessionConnected;
    TSessionEvent OnSessionClosed;
    TDataAvailable OnDataAvailable;
    TSessionEvent OnDataSent;
    TSendData OnSendData;
    TChangeStateEvent OnChangeState;
    TNotifyEvent OnError;
    TBgExceptionEvent OnBgException;
    TDebugDisplay OnDebugDisplay;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    virtual void WndProc(TMessage& message);
    virtual void AssignDefaultValue();
    virtual void InternalClose(bool shutdown, uint16_t error);
    virtual void InternalAbort(uint16_t error);
    virtual int32_t GetRcvdCount();
    virtual bool TriggerDataAvailable(uint16_t error);
    virtual void TriggerSessionConnectedSpecial(uint16_t error);
    virtual void TriggerSessionConnected(uint16_t error);
    virtual void TriggerSessionClosed(uint16_t error);
    virtual void TriggerDataSent(uint16_t error);
    virtual void TriggerChangeState(TSocketState oldState, TSocketState newState);
    virtual int32_t DoRecv(void* buffer, int32_t length, int flags);
    virtual int32_t DoRecvFrom(void* buffer, int32_t length, winsock::TSockAddrIn& from,
                               int& fromLength);
    virtual void Do_FD_CONNECT(uint16_t error);
    virtual void Do_FD_READ(uint16_t error);
    virtual void Do_FD_WRITE(uint16_t error);
    virtual void Do_FD_CLOSE(uint16_t error);
    virtual void Do_FD_ACCEPT(uint16_t error);
    virtual void TriggerSessionAvailable(uint16_t error);
    virtual void DupConnected();
    virtual void HandleBackGroundException(const std::exception& e);
    virtual void RaiseException(const AnsiString& message);
    virtual int32_t RealSend(const void* data, int32_t length);
    virtual void TryToSend();

    void SocketError(const AnsiString& functionName);
    // The remote address record; a layer that connects elsewhere (a proxy)
    // fills it and marks it resolved before Connect.
    winsock::TSockAddrIn& RemoteAddress() { return FSin; }
    void MarkRemoteResolved() { FAddrResolved = FPortResolved = true; }
    void ChangeState(TSocketState newState);
    void ASyncReceive(uint16_t error, TAsyncSocketOptions options);
    void Shutdown(int how);
    void DeleteBufferedData();
    void MessagePump();

private:
    void WMASyncSelect(const TMessage& message);
    void LogAsyncSelect(winsock::SOCKET socket, long kinds);
    // This object's address as 8 hexadecimal digits, for log lines.
    AnsiString Identity() const;
    void WMAsyncGetHostByName(const TMessage& message);
    void WMAsyncGetHostByAddr(const TMessage& message);
    bool StartLookup(const AnsiString& text, size_t maxLength, const char* invalid,
                     const char* noWindow);
    void TriggerDnsLookupDone(uint16_t error);
    void CancelLookupQuietly();
    void ResolveForConnect();
    bool SetOptionsForConnect();
    bool SetLingerOption();
    bool SetKeepAliveOption();
    bool SetMultiCastOptions();
    void PostDataSent();
    bool BindSocket();
    bool CheckClosed(const char* message);
    bool ResolveForListen();
    bool ReadBufferSizes();
    bool PeerName(winsock::TSockAddrIn& peer, const char* operation);
    bool LocalName(winsock::TSockAddrIn& local);
    void CloseAndFail(const char* functionName);
    bool ListenByType();
    void ListenConnected();

    HWND FWindowHandle = 0;
    winsock::SOCKET FHSocket = winsock::INVALID_SOCKET;
    winsock::TSockAddrIn FSin{};
    AnsiString FAddrStr, FPortStr, FProtoStr = "tcp", FLocalAddr = "0.0.0.0", FLocalPortStr = "0";
    bool FAddrAssigned = false, FPortAssigned = false, FProtoAssigned = true;
    bool FAddrResolved = false, FPortResolved = false, FProtoResolved = false;
    bool FLocalPortResolved = false;
    int FProto = 6;
    int FType = winsock::kSockStream;
    uint16_t FLocalPortNum = 0;
    long FSelectEvent = 0;
    TSocketState FState = wsClosed;
    int32_t FReadCount = 0;
    int32_t FLastError = 0;
    int64_t FTakenBytes = 0; // bytes every DoRecv took, for the receive loop
    bool FCloseInvoked = false;
    bool FPaused = false;
    bool FMultiThreaded = false;
    bool FTerminated = false;
    bool FDestroying = false;
    long FHandlingKind = 0;
    TAsyncSocketOptions FComponentOptions = 0;
    TSocketLingerOnOff FLingerOnOff = wsLingerOn;
    int32_t FLingerTimeout = 0;
    TSocketKeepAliveOnOff FKeepAliveOnOff = wsKeepAliveOnSystem;
    int32_t FKeepAliveTime = 30000;
    int32_t FKeepAliveInterval = 1000;
    int32_t FSndBufSize = 0, FRcvBufSize = 0;
    winsock::SOCKET FASocket = winsock::INVALID_SOCKET;
    TSockLogger* FSockLogger = nullptr;
    winsock::HANDLE FDnsLookupHandle = 0;
    char FDnsLookupBuffer[1025] = {};
    AnsiString FDnsResult;
    std::vector<AnsiString> FDnsResultList;
    std::thread::id FWindowThread = std::this_thread::get_id();
    int32_t FListenBacklog = 5;
    bool FReuseAddr = false, FMultiCast = false;
    AnsiString FMultiCastAddrStr;
    int32_t FMultiCastIpTTL = 1;

    std::deque<std::unique_ptr<TBuffer>> FBufferList;
    int32_t FBufSize = 1460;
    int32_t FBufferedByteCount = 0;
    bool FAllSent = true;
    int FSendFlags = 0;
};
