#pragma once
// The layers between TCustomAsyncSocket and the published TAsyncSocket:
// connecting through a SOCKS proxy, delivering received data line by line,
// and a blocking ReadLine. With no SOCKS server, line mode off and no
// ReadLine, each layer passes every operation straight to the core, and that
// is all the client link relies on.
#include <functional>
#include <string>

#include "netlink/async_socket.h"

enum TSocksState { socksData, socksNegociateMethods, socksAuthenticate, socksConnect };
enum TSocksAuthentication { socksNoAuthentication, socksAuthenticateUsercode };
enum TSocksAuthState { socksAuthStart, socksAuthSuccess, socksAuthFailure, socksAuthNotRequired };
using TSocksErrorEvent = std::function<void(TObject* sender, int error, const AnsiString& msg)>;
using TSocksAuthStateEvent = std::function<void(TObject* sender, TSocksAuthState state)>;

// Connecting through a SOCKS 4, 4A or 5 proxy: Connect reaches the proxy,
// the negotiation runs on the received data, and OnSessionConnected comes
// once the proxy has connected to Addr and Port (or with the failure code).
class TCustomSocksAsyncSocket : public TCustomAsyncSocket {
public:
    using TCustomAsyncSocket::TCustomAsyncSocket;
    TCustomSocksAsyncSocket(const TCustomSocksAsyncSocket&) = delete;
    TCustomSocksAsyncSocket& operator=(const TCustomSocksAsyncSocket&) = delete;
    ~TCustomSocksAsyncSocket() override;

    const AnsiString& SocksServer() const { return FSocksServer; }
    virtual void SetSocksServer(const AnsiString& value);
    const AnsiString& SocksPort() const { return FSocksPort; }
    virtual void SetSocksPort(const AnsiString& value);
    const AnsiString& SocksLevel() const { return FSocksLevel; }
    void SetSocksLevel(const AnsiString& value);
    const AnsiString& SocksUsercode() const { return FSocksUsercode; }
    void SetSocksUsercode(const AnsiString& value) { FSocksUsercode = value; }
    const AnsiString& SocksPassword() const { return FSocksPassword; }
    void SetSocksPassword(const AnsiString& value) { FSocksPassword = value; }
    TSocksAuthentication SocksAuthentication() const { return FSocksAuthentication; }
    void SetSocksAuthentication(TSocksAuthentication value) { FSocksAuthentication = value; }
    // What the proxy reports as bound for the connection.
    const AnsiString& BoundAddr() const { return FBoundAddr; }
    const AnsiString& BoundPort() const { return FBoundPort; }

    void Connect() override;
    void Listen() override;

    TSessionEvent OnSocksConnected;
    TSocksErrorEvent OnSocksError;
    TSocksAuthStateEvent OnSocksAuthState;

protected:
    TSocksState SocksState() const { return FSocksState; }
    void AssignDefaultValue() override;
    int32_t GetRcvdCount() override;
    bool TriggerDataAvailable(uint16_t error) override;
    void TriggerSessionConnectedSpecial(uint16_t error) override;
    void TriggerSessionClosed(uint16_t error) override;
    int32_t DoRecv(void* buffer, int32_t length, int flags) override;
    virtual void TriggerSocksConnected(uint16_t error);
    virtual void TriggerSocksError(int error, const AnsiString& msg);

private:
    void SocksDoConnect();
    void SocksDoAuthenticate();
    void SendBytes(const AnsiString& bytes);
    void Judge();
    void JudgeMethods();
    void JudgeAuthentication();
    void JudgeConnect4();
    void JudgeConnect5();
    void SocksConnected(size_t replyLength);
    void DataAvailableError(int code, const AnsiString& text);
    void AuthState(TSocksAuthState state);

    // The longest valid reply: a level-5 reply naming the bound host,
    // 7 bytes and a name of up to 255.
    static constexpr size_t kReplyRoom = 7 + 255;
    TSocksState FSocksState = socksData;
    AnsiString FSocksServer, FSocksPort, FSocksLevel = "5", FSocksUsercode, FSocksPassword;
    bool FSocksServerAssigned = false, FSocksPortAssigned = false;
    TSocksAuthentication FSocksAuthentication = socksNoAuthentication;
    uint8_t FSocksMethod = 0;
    uint16_t FSocksDestPort = 0; // the real Port, resolved
    uint8_t FReply[kReplyRoom] = {};
    size_t FReplyCount = 0;
    AnsiString FBoundAddr, FBoundPort;
    std::string FLeftover; // bytes after the proxy's last reply
    size_t FLeftoverStart = 0;
};

using TLineLimitEvent = std::function<void(TObject* sender, int32_t rcvdLength, bool& clearData)>;

// Line mode: received bytes gather in a line buffer and each complete line
// (its end included) is offered to OnDataAvailable, where Receive takes it.
// Lines are taken by moving an offset; the buffer is compacted once a read.
class TCustomLineAsyncSocket : public TCustomSocksAsyncSocket {
public:
    using TCustomSocksAsyncSocket::TCustomSocksAsyncSocket;
    bool LineMode() const { return FLineMode; }
    virtual void SetLineMode(bool value);
    const AnsiString& LineEnd() const { return FLineEnd; }
    void SetLineEnd(const AnsiString& value) { FLineEnd = value; }
    int32_t LineLimit() const { return FLineLimit; }
    void SetLineLimit(int32_t value) { FLineLimit = value; }
    bool LineEcho() const { return FLineEcho; }
    void SetLineEcho(bool value) { FLineEcho = value; }
    bool LineEdit() const { return FLineEdit; }
    void SetLineEdit(bool value) { FLineEdit = value; }
    // Bytes held in the line buffer, a line being delivered included.
    int32_t LineBufferCount() const { return static_cast<int32_t>(FRcvBuf.size() - FRcvStart); }
    // Sends the text and the line end; 0 for an empty text.
    virtual int32_t SendLine(const AnsiString& text);

    TLineLimitEvent OnLineLimitExceeded;

protected:
    void WndProc(TMessage& message) override;
    int32_t GetRcvdCount() override;
    bool TriggerDataAvailable(uint16_t error) override;
    void TriggerSessionClosed(uint16_t error) override;
    int32_t DoRecv(void* buffer, int32_t length, int flags) override;
    virtual void TriggerLineLimitExceeded(int32_t count, bool& clearData);
    virtual void EditLine(size_t from);
    // Empties the line buffer, ending a delivery in progress.
    void ClearLineBuffer();
    // What the line buffer holds, taken out of it.
    AnsiString TakeLineBuffer();

private:
    bool ReadIntoLineBuffer();
    size_t FindLineEnd(size_t from) const;
    void DeliverLines(size_t searchFrom);
    bool DeliverLine(size_t length);
    void OfferPlainBytes();
    void LineModeChanged();

    bool FLineMode = false;
    AnsiString FLineEnd = "\r\n";
    int32_t FLineLimit = 65536;
    bool FLineEcho = false, FLineEdit = false;
    std::string FRcvBuf; // bytes before FRcvStart are taken
    size_t FRcvStart = 0;
    size_t FLineLength = 0; // the line being delivered, at FRcvStart; 0 when none
    size_t FLineTaken = 0;  // of it, what Receive took
    bool FLineFound = false;
    bool FLineClearData = false;
    uint64_t FLineGeneration = 0; // changes whenever the buffer is emptied
};

// ReadLine: waits, pumping messages, for one line.
class TCustomSyncAsyncSocket : public TCustomLineAsyncSocket {
public:
    using TCustomLineAsyncSocket::TCustomLineAsyncSocket;
    // Time-out: 0 for 60 s, a negative value in milliseconds, a positive
    // one in seconds.
    void ReadLine(int32_t timeout, AnsiString& line);
    virtual void Synchronize(const std::function<void()>& procedure, bool& done);
    // 0 once done is set, 12001 when the time-out has passed first.
    virtual int WaitUntilReady(bool& done);

private:
    uint32_t FTimeout = 0; // milliseconds, 0 for none
};

class TAsyncSocket : public TCustomSyncAsyncSocket {
public:
    using TCustomSyncAsyncSocket::TCustomSyncAsyncSocket;
    WideString ClassName() const override { return u"TAsyncSocket"; }
};
