#pragma once
// The client socket link through which the feed arrives.
//
// TKVClientSocketEngine wraps one TAsyncSocket: it starts a TCP or UDP
// connection, keeps the connected flag that the socket's events maintain and
// queues the received bytes in a ring of at most 1 MiB. A full ring stops
// the reading (TCP then holds the sender back) until the reader has taken it
// below half; nothing is dropped. Each ended connection leaves a mark in the
// queue: its complete lines can still be read, also while the link is
// closed, but no frame spans two connections.
//
// TKVClientSocket is what users hold: it forwards the device operations to
// its engine and assembles frames with its own format and frame buffer.
// It never reconnects on its own.
#include <cstdint>
#include <deque>

#include "foundation/smart_ptr.h"
#include "netlink/byte_ring.h"
#include "netlink/kv_custom_communication.h"

class TAsyncSocket;

class TKVClientSocketEngine : public TKVCustomCommunication {
public:
    static constexpr size_t kQueueCapacity = size_t(1) << 20;

    TKVClientSocketEngine();
    TKVClientSocketEngine(const TKVClientSocketEngine&) = delete;
    TKVClientSocketEngine& operator=(const TKVClientSocketEngine&) = delete;
    ~TKVClientSocketEngine() override;

    // Protocol 0 is TCP, 1 UDP. Opens and closes nothing.
    void SetConnection(const AnsiString& host, int32_t port, uint8_t protocol);
    bool Open() override;
    // Ends whatever the socket is doing, a connect in progress included.
    bool Close() override;
    bool IsOpen() override { return Connected; }
    bool ReadChar(char& c) override;
    bool WriteChar(uint8_t c) override;
    bool WriteString(const AnsiString& text) override;
    bool Flush() override;

    // Bytes that follow one another up to the next connection's end.
    const char* PeekBytes(size_t& count) const;
    void TakeBytes(size_t count);
    // An ended connection's bytes (or its end) are still in the queue.
    bool HasEndedBytes() const { return !FEnds.empty(); }
    // The next byte belongs to a later connection than the bytes read.
    bool AtConnectionEnd() const;
    void SkipConnectionEnd();

    size_t QueuedBytes() const { return FQueue.Count(); }
    // The bytes taken from the queue since the engine was made.
    uint64_t TakenBytes() const { return FQueue.TotalRead(); }
    TAsyncSocket* Socket() const { return FSocket.get(); }

private:
    void ReadWaiting();
    void ResumeReading();

    bool Connected = false;
    AnsiString FHost;
    int FProtocol = -1;
    int32_t FPort = 0;
    TByteRing FQueue;
    std::deque<uint64_t> FEnds; // queue positions where connections ended
    bool FReadingStopped = false;
    SmartPtr<TAsyncSocket> FSocket;
};

class TKVClientSocket : public TKVCustomCommunication {
public:
    TKVClientSocket();
    TKVClientSocket(const TKVClientSocket&) = delete;
    TKVClientSocket& operator=(const TKVClientSocket&) = delete;
    ~TKVClientSocket() override;

    void SetConnection(const AnsiString& host, int32_t port, uint8_t protocol);
    bool Open() override { return FLink->Open(); }
    bool Close() override { return FLink->Close(); }
    bool IsOpen() override { return FLink->IsOpen(); }
    bool ReadChar(char& c) override { return FLink->ReadChar(c); }
    // Also delivers the complete frames of an ended connection while closed.
    bool ReadFrame(AnsiString& frame) override;
    bool WriteChar(uint8_t c) override { return FLink->WriteChar(c); }
    bool WriteString(const AnsiString& text) override { return FLink->WriteString(text); }
    bool Flush() override { return FLink->Flush(); }

    // The engine, or null when the link holds another kind.
    TKVClientSocketEngine* Engine() const { return FEngine; }

private:
    SmartPtr<TKVCustomCommunication> FLink;
    TKVClientSocketEngine* FEngine; // FLink's engine, found once
};
