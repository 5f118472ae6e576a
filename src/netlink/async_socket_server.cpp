#include "netlink/async_socket_server.h"

#include <algorithm>

#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"

void TAsyncSocketClient::StartConnection() {
    if (!FBanner.empty()) SendStr(FBanner + LineEnd());
}

void TAsyncSocketClient::Dup(winsock::SOCKET handle) {
    TAsyncSocket::Dup(handle);
    FPeerAddr = TAsyncSocket::GetPeerAddr();
    FPeerPort = TAsyncSocket::GetPeerPort();
}

void TAsyncSocketClient::TriggerSessionClosed(uint16_t error) {
    if (!FCloseReported) {
        FCloseReported = true;
        if (FServer)
            PostMessage(FServer->Handle(), WM_CLIENT_CLOSED, error,
                        reinterpret_cast<intptr_t>(static_cast<TObject*>(this)));
    }
    TAsyncSocket::TriggerSessionClosed(error);
}

TCustomAsyncSocketServer::TCustomAsyncSocketServer(TComponent* owner)
    : TAsyncSocket(owner),
      FClientClass([](TComponent* server) { return new TAsyncSocketClient(server); }) {}

TCustomAsyncSocketServer::~TCustomAsyncSocketServer() {
    while (!FClients.empty()) {
        TAsyncSocketClient* client = FClients.back();
        FClients.pop_back(); // taken out first: a failing destructor cannot repeat
        try {
            delete client;
        } catch (...) {
            // The next client is still destroyed.
        }
    }
}

TAsyncSocketClient* TCustomAsyncSocketServer::Client(int index) const {
    if (index < 0 || index >= ClientCount()) return nullptr;
    return FClients[static_cast<size_t>(index)];
}

bool TCustomAsyncSocketServer::IsClient(const TObject* object) const {
    return std::any_of(FClients.begin(), FClients.end(),
                       [object](const TAsyncSocketClient* c) { return c == object; });
}

// Clients join the list where they are made (while the base constructor
// runs, the object is no client yet); any owned component that goes away is
// taken out of it.
void TCustomAsyncSocketServer::Notification(TComponent* component, TOperation operation) {
    TAsyncSocket::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    std::erase_if(FClients, [component](const TAsyncSocketClient* c) {
        return static_cast<const TComponent*>(c) == component;
    });
}

void TCustomAsyncSocketServer::WndProc(TMessage& message) {
    if (message.Msg != WM_CLIENT_CLOSED) return TAsyncSocket::WndProc(message);
    try {
        ClientClosed(message);
    } catch (const std::exception& e) {
        HandleBackGroundException(e);
    }
}

// The message names its client by address. A client already destroyed (by
// the server's owner, or by a handler) is no longer in the list, and an
// object made since at the same address has not reported its closing: either
// way the message is dropped instead of freeing memory twice.
void TCustomAsyncSocketServer::ClientClosed(const TMessage& message) {
    // The message's integer parameter carries the address by design.
    auto* object = reinterpret_cast<TObject*>(message.LParam); // NOLINT(performance-no-int-to-ptr)
    if (!IsClient(object)) return;
    auto* client = static_cast<TAsyncSocketClient*>(object);
    if (!client->CloseReported()) return;
    class TDestroy {
    public:
        TDestroy(TAsyncSocketClient* client, TCustomAsyncSocketServer* server)
            : FClient(client), FServer(server) {}
        TDestroy(const TDestroy&) = delete;
        TDestroy& operator=(const TDestroy&) = delete;
        ~TDestroy() {
            if (FServer->IsClient(FClient)) delete FClient;
        }

    private:
        TAsyncSocketClient* FClient;
        TCustomAsyncSocketServer* FServer;
    } destroy{client, this};
    if (OnClientDisconnect) OnClientDisconnect(this, client, static_cast<uint16_t>(message.WParam));
}

void TCustomAsyncSocketServer::TriggerSessionAvailable(uint16_t error) {
    TAsyncSocket::TriggerSessionAvailable(error);
    if (error != 0) return;
    const winsock::SOCKET handle = Accept();
    if (handle == winsock::INVALID_SOCKET) return;
    ++FClientNum;
    TAsyncSocketClient* client = FClientClass(this);
    FClients.push_back(client);
    if (OnClientCreate) OnClientCreate(this, client);
    client->SetName(Name() + u"Client" + rtl::IntToWide(FClientNum));
    client->SetBanner(FBanner);
    client->SetServer(this);
    client->SetSockLogger(SockLogger());
    client->Dup(handle);
    if (OnClientConnect) OnClientConnect(this, client, error);
    if (!IsClient(client) || client->State() != wsConnected) return;
    if (FMaxClients > 0 && ClientCount() > FMaxClients) {
        client->SetBanner(FBannerTooBusy);
        client->StartConnection();
        client->Close();
        return;
    }
    client->StartConnection();
}
