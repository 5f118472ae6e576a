#pragma once
// A listening socket that accepts each incoming connection into a client
// object of its own, greets it with a banner, and destroys it once its
// closing has been reported on the server's thread.
#include <functional>
#include <utility>
#include <vector>

#include "netlink/async_socket_layers.h"

class TCustomAsyncSocketServer;

class TAsyncSocketClient : public TAsyncSocket {
public:
    using TAsyncSocket::TAsyncSocket;
    WideString ClassName() const override { return u"TAsyncSocketClient"; }

    const AnsiString& Banner() const { return FBanner; }
    void SetBanner(const AnsiString& value) { FBanner = value; }
    TCustomAsyncSocketServer* Server() const { return FServer; }
    void SetServer(TCustomAsyncSocketServer* server) { FServer = server; }
    bool CloseReported() const { return FCloseReported; }

    // Sends the banner followed by the line end, when there is one.
    virtual void StartConnection();
    void Dup(winsock::SOCKET handle) override;
    // The peer as captured when the connection was taken over.
    AnsiString GetPeerAddr() override { return FPeerAddr; }
    AnsiString GetPeerPort() override { return FPeerPort; }

protected:
    void TriggerSessionClosed(uint16_t error) override;

private:
    AnsiString FBanner;
    TCustomAsyncSocketServer* FServer = nullptr;
    AnsiString FPeerAddr, FPeerPort;
    bool FCloseReported = false;
};

using TAsyncSocketClientCreateEvent =
    std::function<void(TObject* sender, TAsyncSocketClient* client)>;
using TAsyncSocketClientConnectEvent =
    std::function<void(TObject* sender, TAsyncSocketClient* client, uint16_t error)>;
// Makes the object for a new connection, owned by the server.
using TAsyncSocketClientClass = std::function<TAsyncSocketClient*(TComponent* owner)>;

class TCustomAsyncSocketServer : public TAsyncSocket {
public:
    explicit TCustomAsyncSocketServer(TComponent* owner);
    TCustomAsyncSocketServer(const TCustomAsyncSocketServer&) = delete;
    TCustomAsyncSocketServer& operator=(const TCustomAsyncSocketServer&) = delete;
    ~TCustomAsyncSocketServer() override;
    WideString ClassName() const override { return u"TCustomAsyncSocketServer"; }

    const AnsiString& Banner() const { return FBanner; }
    void SetBanner(const AnsiString& value) { FBanner = value; }
    const AnsiString& BannerTooBusy() const { return FBannerTooBusy; }
    void SetBannerTooBusy(const AnsiString& value) { FBannerTooBusy = value; }
    int32_t MaxClients() const { return FMaxClients; }
    void SetMaxClients(int32_t value) { FMaxClients = value; }
    void SetClientClass(TAsyncSocketClientClass clientClass) {
        FClientClass = std::move(clientClass);
    }

    int ClientCount() const { return static_cast<int>(FClients.size()); }
    TAsyncSocketClient* Client(int index) const;
    bool IsClient(const TObject* object) const;

    TAsyncSocketClientCreateEvent OnClientCreate;
    TAsyncSocketClientConnectEvent OnClientConnect;
    TAsyncSocketClientConnectEvent OnClientDisconnect;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;
    void TriggerSessionAvailable(uint16_t error) override;

private:
    void ClientClosed(const TMessage& message);

    std::vector<TAsyncSocketClient*> FClients;
    TAsyncSocketClientClass FClientClass;
    int32_t FClientNum = 0;
    AnsiString FBanner = "Welcome to VizUdu";
    AnsiString FBannerTooBusy = "Sorry, too many clients";
    int32_t FMaxClients = 0;
};

class TAsyncSocketServer : public TCustomAsyncSocketServer {
public:
    using TCustomAsyncSocketServer::TCustomAsyncSocketServer;
    WideString ClassName() const override { return u"TAsyncSocketServer"; }
};
