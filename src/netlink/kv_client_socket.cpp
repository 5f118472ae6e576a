#include "netlink/kv_client_socket.h"

#include <algorithm>
#include <climits>

#include "netlink/async_socket_layers.h"
#include "platform/rtl/trace.h"

TKVClientSocketEngine::TKVClientSocketEngine()
    : FQueue(kQueueCapacity), FSocket(new TAsyncSocket(nullptr)) {
    FSocket->OnSessionConnected = [this](TObject*, uint16_t) { Connected = true; };
    FSocket->OnSessionClosed = [this](TObject*, uint16_t) {
        Connected = false;
        if (FEnds.empty() || FEnds.back() != FQueue.TotalWritten())
            FEnds.push_back(FQueue.TotalWritten());
    };
    FSocket->OnDataAvailable = [this](TObject*, uint16_t) { ReadWaiting(); };
}

TKVClientSocketEngine::~TKVClientSocketEngine() {
    try {
        Close();
    } catch (...) {
        TraceCaughtException(u"TKVClientSocketEngine", u"Close");
    }
}

void TKVClientSocketEngine::SetConnection(const AnsiString& host, int32_t port, uint8_t protocol) {
    FHost = host;
    FPort = port;
    FProtocol = protocol;
}

bool TKVClientSocketEngine::Open() {
    if (IsOpen()) return true;
    if (FPort == 0 || FHost.empty()) return false;
    try {
        FSocket->SetAddr(FHost);
        FSocket->SetPort(std::to_string(FPort));
        if (FProtocol == 0)
            FSocket->SetProto("tcp");
        else if (FProtocol == 1)
            FSocket->SetProto("udp");
        FSocket->Connect();
    } catch (...) {
        // A connect that failed at once leaves a socket in use: end it, so
        // that the next Open starts afresh.
        if (FSocket->State() == wsOpened) try {
                FSocket->Abort();
            } catch (...) {}
        return false;
    }
    FrameLength = 0;
    return true;
}

bool TKVClientSocketEngine::Close() {
    if (FSocket->State() == wsClosed) return false;
    FSocket->Abort();
    return true;
}

// Reads all that waits, as far as the queue has room. With the queue full
// it takes nothing: the platform keeps the rest until ResumeReading.
void TKVClientSocketEngine::ReadWaiting() {
    for (;;) {
        size_t room = 0;
        char* end = FQueue.WriteSpan(room);
        if (room == 0) {
            FReadingStopped = true;
            return;
        }
        const int32_t wanted = static_cast<int32_t>(std::min<size_t>(room, INT_MAX));
        const int32_t count = FSocket->Receive(end, wanted);
        if (count <= 0) return;
        FQueue.Commit(static_cast<size_t>(count));
        if (count < wanted) return;
    }
}

void TKVClientSocketEngine::ResumeReading() {
    if (!FReadingStopped || FQueue.Count() >= kQueueCapacity / 2) return;
    FReadingStopped = false;
    if (FSocket->State() == wsConnected) ReadWaiting();
}

const char* TKVClientSocketEngine::PeekBytes(size_t& count) const {
    const char* bytes = FQueue.ReadSpan(count);
    if (!FEnds.empty()) count = std::min<size_t>(count, FEnds.front() - FQueue.TotalRead());
    return bytes;
}

void TKVClientSocketEngine::TakeBytes(size_t count) {
    FQueue.Drop(count);
    ResumeReading();
}

bool TKVClientSocketEngine::AtConnectionEnd() const {
    return !FEnds.empty() && FEnds.front() == FQueue.TotalRead();
}

void TKVClientSocketEngine::SkipConnectionEnd() {
    if (AtConnectionEnd()) FEnds.pop_front();
}

// Bytes know no frames: an ended connection's end is passed over, so that
// the next connection's bytes follow.
bool TKVClientSocketEngine::ReadChar(char& c) {
    size_t count = 0;
    const char* bytes = PeekBytes(count);
    while (count == 0 && AtConnectionEnd()) {
        SkipConnectionEnd();
        bytes = PeekBytes(count);
    }
    if (count == 0) return false;
    c = *bytes;
    TakeBytes(1);
    return true;
}

bool TKVClientSocketEngine::WriteChar(uint8_t c) {
    if (!IsOpen()) return false;
    FSocket->Send(&c, 1);
    return true;
}

bool TKVClientSocketEngine::WriteString(const AnsiString& text) {
    if (!IsOpen()) return false;
    FSocket->SendStr(text);
    return true;
}

bool TKVClientSocketEngine::Flush() {
    if (!IsOpen()) return false;
    FSocket->Flush();
    return true;
}

TKVClientSocket::TKVClientSocket()
    : FLink(new TKVClientSocketEngine), FEngine(dynamic_cast<TKVClientSocketEngine*>(FLink.get())) {
}

TKVClientSocket::~TKVClientSocket() = default;

void TKVClientSocket::SetConnection(const AnsiString& host, int32_t port, uint8_t protocol) {
    if (TKVClientSocketEngine* engine = Engine()) engine->SetConnection(host, port, protocol);
}

// Frames come from the engine's queue span by span; at the end of an ended
// connection the unfinished frame is dropped, so none spans two connections.
// A read takes at most the bytes queued when it began: taking them lets the
// engine read more from the socket, and a peer that sends without an end of
// line must not keep one read going; the partial frame waits for the next.
bool TKVClientSocket::ReadFrame(AnsiString& frame) {
    TKVClientSocketEngine* engine = Engine();
    if (!engine) return TKVCustomCommunication::ReadFrame(frame);
    if (!IsOpen() && !engine->HasEndedBytes()) return false;
    frame.clear();
    size_t left = engine->QueuedBytes();
    for (;;) {
        size_t count = 0;
        const char* bytes = engine->PeekBytes(count);
        count = std::min(count, left);
        if (count == 0) {
            if (!engine->AtConnectionEnd()) return false;
            engine->SkipConnectionEnd();
            DropPartialFrame();
            continue;
        }
        size_t used = 0;
        if (TakeWholeLine(bytes, count, frame, used)) {
            engine->TakeBytes(used);
            return true;
        }
        const bool complete = AddChars(bytes, count, used);
        engine->TakeBytes(used);
        left -= used;
        if (complete) {
            TakeFrame(frame);
            return true;
        }
    }
}
