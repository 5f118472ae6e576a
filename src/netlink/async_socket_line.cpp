// The line layer and the synchronous ReadLine.
#include <algorithm>
#include <cstring>

#include "netlink/async_socket_layers.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"

using winsock::INVALID_SOCKET, winsock::kFionRead, winsock::kMsgPeek;

namespace {
constexpr uint32_t kReadLineDefaultMs = 60000;
constexpr int kWaitTimedOut = 12001;
constexpr int kPassesWithoutLine = 3;
} // namespace

void TCustomLineAsyncSocket::SetLineMode(bool value) {
    if (value == FLineMode) return;
    FLineMode = value;
    LineModeChanged();
}

void TCustomLineAsyncSocket::LineModeChanged() {
    if (LineBufferCount() > 0 || FLineLength > 0)
        PostMessage(Handle(), WM_TRIGGER_DATA_AVAILABLE, 0, 0);
}

void TCustomLineAsyncSocket::ClearLineBuffer() {
    FRcvBuf.clear();
    FRcvBuf.shrink_to_fit();
    FRcvStart = FLineLength = FLineTaken = 0;
    ++FLineGeneration;
}

int32_t TCustomLineAsyncSocket::SendLine(const AnsiString& text) {
    if (text.empty()) return 0;
    PutDataInSendBuffer(text.data(), static_cast<int32_t>(text.size()));
    SendStr(FLineEnd);
    return static_cast<int32_t>(text.size() + FLineEnd.size());
}

void TCustomLineAsyncSocket::TriggerLineLimitExceeded(int32_t count, bool& clearData) {
    if (OnLineLimitExceeded) OnLineLimitExceeded(this, count, clearData);
}

// Message 1044: offers what the line buffer holds after LineMode changed. A
// pass that takes nothing ends it (a handler that reads nothing would
// otherwise be called for ever); in line mode the read of each pass comes
// from the platform, and passes that find no line end it.
void TCustomLineAsyncSocket::WndProc(TMessage& message) {
    if (message.Msg != WM_TRIGGER_DATA_AVAILABLE) return TCustomSocksAsyncSocket::WndProc(message);
    try {
        for (int idle = 0; LineBufferCount() > 0;) {
            const int32_t before = LineBufferCount();
            FLineFound = false;
            TriggerDataAvailable(0);
            if (FLineMode ? !FLineFound && ++idle > kPassesWithoutLine
                          : LineBufferCount() >= before)
                break;
        }
    } catch (const std::exception& e) {
        HandleBackGroundException(e);
    }
}

int32_t TCustomLineAsyncSocket::GetRcvdCount() {
    if (!FLineMode) return TCustomSocksAsyncSocket::GetRcvdCount();
    return static_cast<int32_t>(FLineLength - FLineTaken);
}

int32_t TCustomLineAsyncSocket::DoRecv(void* buffer, int32_t length, int flags) {
    if (length < 0) length = 0;
    size_t available = 0;
    if (FLineMode && FLineLength > 0)
        available = FLineLength - FLineTaken;
    else if (!FLineMode && LineBufferCount() > 0)
        available = static_cast<size_t>(LineBufferCount());
    else
        return TCustomSocksAsyncSocket::DoRecv(buffer, length, flags);
    const size_t from = FRcvStart + (FLineLength > 0 ? FLineTaken : 0);
    const size_t count = std::min(available, static_cast<size_t>(length));
    if (count > 0) std::memcpy(buffer, FRcvBuf.data() + from, count);
    if (!(flags & kMsgPeek)) {
        if (FLineLength > 0)
            FLineTaken += count;
        else
            FRcvStart += count;
    }
    return static_cast<int32_t>(count);
}

bool TCustomLineAsyncSocket::TriggerDataAvailable(uint16_t error) {
    if (!FLineMode || FLineEnd.empty() || SocksState() != socksData)
        return TCustomSocksAsyncSocket::TriggerDataAvailable(error);
    const size_t oldEnd = FRcvBuf.size();
    if (!ReadIntoLineBuffer()) return true;
    if (FLineEdit)
        EditLine(oldEnd);
    else if (FLineEcho && FRcvBuf.size() > oldEnd)
        Send(FRcvBuf.data() + oldEnd, static_cast<int32_t>(FRcvBuf.size() - oldEnd));
    const size_t searchEnd = std::min(oldEnd, FRcvBuf.size());
    DeliverLines(searchEnd - std::min(searchEnd - FRcvStart, FLineEnd.size() - 1));
    if (FRcvStart > 0) { // one compaction a read
        FRcvBuf.erase(0, FRcvStart);
        FRcvStart = 0;
    }
    return true;
}

// Appends what waits (255 bytes when the platform reports none) to the
// buffer; false when nothing came.
bool TCustomLineAsyncSocket::ReadIntoLineBuffer() {
    uint32_t waiting = 0;
    if (HSocket() == INVALID_SOCKET || WS(ioctlsocket)(HSocket(), kFionRead, &waiting) != 0)
        waiting = 0;
    const size_t oldEnd = FRcvBuf.size();
    FRcvBuf.resize(oldEnd + (waiting == 0 ? 255 : waiting));
    const int32_t count = TCustomSocksAsyncSocket::DoRecv(
        FRcvBuf.data() + oldEnd, static_cast<int32_t>(FRcvBuf.size() - oldEnd), 0);
    FRcvBuf.resize(oldEnd + static_cast<size_t>(std::max(count, 0)));
    return count > 0;
}

// The first line end at or after from: memchr for its first byte, then the
// rest compared in place (a string search pays a call for each candidate).
size_t TCustomLineAsyncSocket::FindLineEnd(size_t from) const {
    const size_t endLength = FLineEnd.size();
    const char* data = FRcvBuf.data();
    const char* const last = data + FRcvBuf.size();
    for (const char* at = data + from; at + endLength <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, FLineEnd[0], last - at));
        if (at == nullptr || at + endLength > last) break;
        size_t i = 1;
        while (i < endLength && at[i] == FLineEnd[i])
            ++i;
        if (i == endLength) return static_cast<size_t>(at - data);
    }
    return std::string::npos;
}

void TCustomLineAsyncSocket::DeliverLines(size_t searchFrom) {
    const uint64_t generation = FLineGeneration;
    for (;;) {
        const size_t end = FindLineEnd(std::max(searchFrom, FRcvStart));
        if (end == std::string::npos) break;
        FLineFound = true;
        if (!DeliverLine(end + FLineEnd.size() - FRcvStart) || generation != FLineGeneration)
            return;
        searchFrom = FRcvStart;
        if (!FLineMode) return OfferPlainBytes();
    }
    const int32_t held = LineBufferCount();
    if (FLineLimit <= 0 || held <= FLineLimit) return;
    FLineClearData = true;
    TriggerLineLimitExceeded(held, FLineClearData);
    if (FLineClearData && generation == FLineGeneration) ClearLineBuffer();
}

// Offers one line until it is read. A pass that takes nothing (or no
// handler) drops the rest of the line. False when the socket went away.
bool TCustomLineAsyncSocket::DeliverLine(size_t length) {
    const uint64_t generation = FLineGeneration;
    FLineLength = length;
    FLineTaken = 0;
    while (FLineMode && FLineTaken < FLineLength) {
        const size_t before = FLineTaken;
        if (!TCustomSocksAsyncSocket::TriggerDataAvailable(0)) break;
        if (generation != FLineGeneration) return false;
        if (FLineTaken == before) break;
    }
    if (generation != FLineGeneration) return false;
    FRcvStart += FLineMode ? FLineLength : FLineTaken;
    FLineLength = FLineTaken = 0;
    return true;
}

// Line mode was switched off by a handler: the rest is plain data, offered
// while the handler takes some.
void TCustomLineAsyncSocket::OfferPlainBytes() {
    while (LineBufferCount() > 0) {
        const int32_t before = LineBufferCount();
        if (!TCustomSocksAsyncSocket::TriggerDataAvailable(0) || LineBufferCount() >= before)
            return;
    }
}

// Backspace takes the byte before it back, a tab becomes spaces to the next
// multiple of 8; with LineEcho the edited input is echoed.
void TCustomLineAsyncSocket::EditLine(size_t from) {
    const std::string input = FRcvBuf.substr(from);
    FRcvBuf.resize(from);
    std::string echo;
    for (const char c : input) {
        if (c == 8) {
            if (FRcvBuf.size() == FRcvStart) continue;
            FRcvBuf.pop_back();
            echo += "\b \b";
        } else if (c == 9) {
            do {
                FRcvBuf += ' ';
                echo += ' ';
            } while ((FRcvBuf.size() - FRcvStart) % 8 != 0);
        } else {
            FRcvBuf += c;
            echo += c;
        }
    }
    if (FLineEcho && !echo.empty()) SendStr(echo);
}

AnsiString TCustomLineAsyncSocket::TakeLineBuffer() {
    AnsiString rest = FRcvBuf.substr(FRcvStart);
    ClearLineBuffer();
    return rest;
}

void TCustomLineAsyncSocket::TriggerSessionClosed(uint16_t error) {
    // A peer that ends mid-line: the rest is a last line (unless a handler
    // asked to clear it, or closed the socket while a line was offered).
    if (FLineMode && LineBufferCount() > 0 && !FLineClearData && FLineLength == 0) {
        FLineFound = true;
        DeliverLine(static_cast<size_t>(LineBufferCount()));
    }
    ClearLineBuffer();
    TCustomSocksAsyncSocket::TriggerSessionClosed(error);
}

int TCustomSyncAsyncSocket::WaitUntilReady(bool& done) {
    const uint64_t start = GetTickCount64();
    while (!done) {
        if (FTimeout > 0 && GetTickCount64() - start >= FTimeout) return kWaitTimedOut;
        // The loop being told to quit ends the wait too, so a wait nobody
        // completes cannot hold the thread; the quit is left for the loop.
        if (Terminated() || QuitPosted()) return kWaitTimedOut;
        net::PumpUntil([&] { return done; }, 5);
        Sleep(0);
    }
    return 0;
}

void TCustomSyncAsyncSocket::Synchronize(const std::function<void()>& procedure, bool& done) {
    done = false;
    if (procedure) procedure();
    WaitUntilReady(done);
}

void TCustomSyncAsyncSocket::ReadLine(int32_t timeout, AnsiString& line) {
    line.clear();
    if (State() != wsConnected) return RaiseException("ReadLine failed: not connected");
    FTimeout = timeout == 0  ? kReadLineDefaultMs
               : timeout < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(timeout))
                             : static_cast<uint32_t>(timeout) * 1000u;
    TDataAvailable saved = OnDataAvailable;
    const bool savedMode = LineMode();
    bool done = false;
    OnDataAvailable = [&](TObject*, uint16_t) {
        line = ReceiveStr();
        done = true;
    };
    class TRestore {
    public:
        TRestore(TCustomSyncAsyncSocket* socket, TDataAvailable& saved, bool mode)
            : FSocket(socket), FSaved(saved), FMode(mode) {}
        TRestore(const TRestore&) = delete;
        TRestore& operator=(const TRestore&) = delete;
        ~TRestore() {
            FSocket->OnDataAvailable = std::move(FSaved);
            FSocket->SetLineMode(FMode);
        }

    private:
        TCustomSyncAsyncSocket* FSocket;
        TDataAvailable& FSaved;
        bool FMode;
    } restore{this, saved, savedMode};
    SetLineMode(true);
    if (WaitUntilReady(done) != 0 && LineBufferCount() > 0) line = TakeLineBuffer();
}
