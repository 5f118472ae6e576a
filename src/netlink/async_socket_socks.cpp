// The SOCKS layer: the negotiation with a SOCKS 4, 4A or 5 proxy.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "netlink/winsock_library.h"

using winsock::INVALID_SOCKET, winsock::kMsgPeek;

namespace {

// Strips spaces only, not tabs. For "  proxy " the first kept index is 2 and the last 6, giving 5
// characters; a text of spaces alone gives an empty string.
AnsiString Trimmed(const AnsiString& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == AnsiString::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

AnsiString Upper(AnsiString text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

AnsiString Byte(size_t value) { return AnsiString(1, static_cast<char>(value & 0xFF)); }

// High byte first, as the protocol wants it: port 1080 becomes the bytes 4 and 56.
AnsiString PortBytes(uint16_t port) { return Byte(port >> 8) + Byte(port); }

// Pairs the code given to OnSocksError with its text. The tables are indexed by the reply code
// less the first one they cover, so the order of their rows matters.
struct TReplyCode {
    int Code;
    const char* Text;
};

// Level-5 reply codes 1 to 8.
constexpr TReplyCode kSocks5Codes[] = {
    {20004, "general SOCKS server failure"}, {20005, "connection not allowed by ruleset"},
    {20006, "network unreachable"},          {20007, "host unreachable"},
    {20008, "connection refused"},           {20009, "time to live expired"},
    {20010, "command not supported"},        {20011, "address type not supported"}};

// Level-4 reply codes 91 to 93.
constexpr TReplyCode kSocks4Codes[] = {{20016, "request rejected or failed"},
                                       {20008, "connection refused"},
                                       {20015, "authentification failed"}};

} // namespace

TCustomSocksAsyncSocket::~TCustomSocksAsyncSocket() = default;

void TCustomSocksAsyncSocket::AssignDefaultValue() {
    TCustomAsyncSocket::AssignDefaultValue();
    FSocksState = socksData;
    FSocksServer.clear();
    FSocksPort.clear();
    FSocksServerAssigned = FSocksPortAssigned = false;
    FSocksLevel = "5";
    FLeftover.clear();
    FLeftoverStart = 0;
    FReplyCount = 0;
}

void TCustomSocksAsyncSocket::SetSocksServer(const AnsiString& value) {
    if (State() != wsClosed) return RaiseException("Can't change socks server if not closed");
    FSocksServer = Trimmed(value);
    // A blank name switches the proxy off: Connect then goes directly to the target.
    FSocksServerAssigned = !FSocksServer.empty();
}

void TCustomSocksAsyncSocket::SetSocksPort(const AnsiString& value) {
    if (State() != wsClosed) return RaiseException("Can't change socks port if not closed");
    FSocksPort = Trimmed(value);
    FSocksPortAssigned = !FSocksPort.empty();
}

void TCustomSocksAsyncSocket::SetSocksLevel(const AnsiString& value) {
    if (State() != wsClosed) return RaiseException("Can't change socks level if not closed");
    // Stored in upper case, so "4a" is accepted and the later comparisons with "4A" hold. The
    // level is never empty, which lets other methods test its first character.
    const AnsiString level = Upper(value);
    if (level != "4" && level != "4A" && level != "5")
        return RaiseException("Invalid socks level. Must be 4, 4A or 5.");
    FSocksLevel = level;
}

// Connects to the proxy in place of the target. The target's name stays in Addr() and its port is
// kept in FSocksDestPort, both to be sent later in the connect request.
void TCustomSocksAsyncSocket::Connect() {
    if (!FSocksServerAssigned) return TCustomAsyncSocket::Connect();
    if (Upper(Proto()) != "TCP" && Proto() != "6")
        return RaiseException("tcp is the only protocol supported thru socks server");
    try {
        RemoteAddress().sin_port = WS(htons)(AsyncSocketResolvePort(FSocksPort, "tcp"));
        RemoteAddress().sin_addr.S_addr = AsyncSocketResolveHost(FSocksServer);
        MarkRemoteResolved();
        FSocksDestPort = AsyncSocketResolvePort(Port(), "tcp");
    } catch (const ESocketException& e) {
        return RaiseException("connect: " + e.Text());
    }
    // Set before the base class connects, because TriggerSessionConnectedSpecial uses this state
    // to tell a proxy connection from a direct one.
    FSocksState = socksNegociateMethods;
    FReplyCount = 0;
    TCustomAsyncSocket::Connect();
}

void TCustomSocksAsyncSocket::Listen() {
    if (FSocksServerAssigned) return RaiseException("Listening is not supported thru socks server");
    TCustomAsyncSocket::Listen();
}

void TCustomSocksAsyncSocket::SendBytes(const AnsiString& bytes) {
    // Each request starts a new reply, so the judging methods can count on its first byte being
    // FReply[0].
    FReplyCount = 0;
    Send(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TCustomSocksAsyncSocket::AuthState(TSocksAuthState state) {
    if (OnSocksAuthState) OnSocksAuthState(this, state);
}

void TCustomSocksAsyncSocket::TriggerSocksConnected(uint16_t error) {
    if (OnSocksConnected) OnSocksConnected(this, error);
}

void TCustomSocksAsyncSocket::TriggerSocksError(int error, const AnsiString& msg) {
    if (OnSocksError) OnSocksError(this, error, msg);
}

// Runs when the connection to the proxy is up or has failed. On success the session-connected
// event is held back until the proxy has answered the connect request; SocksConnected or
// DataAvailableError then raises it.
void TCustomSocksAsyncSocket::TriggerSessionConnectedSpecial(uint16_t error) {
    if (FSocksState != socksNegociateMethods)
        return TCustomAsyncSocket::TriggerSessionConnectedSpecial(error);
    TriggerSocksConnected(error);
    if (error != 0) return TCustomAsyncSocket::TriggerSessionConnectedSpecial(error);
    // Level 4 and 4A have no method negotiation, so the connect request is the first thing sent.
    if (FSocksLevel[0] == '4') return SocksDoConnect();
    FSocksMethod = FSocksAuthentication == socksAuthenticateUsercode ? 2 : 0;
    // Version 5, a count of one, and the single method offered: 2 for user name and password, 0
    // for none.
    SendBytes(Byte(5) + Byte(1) + Byte(FSocksMethod));
}

void TCustomSocksAsyncSocket::SocksDoAuthenticate() {
    FSocksState = socksAuthenticate;
    AuthState(socksAuthStart);
    // Each length travels in one byte, so longer values are cut to 255; a length of 256 would be
    // written as 0. A user of 3 and a password of 4 characters make a request of 10 bytes.
    const AnsiString user = FSocksUsercode.substr(0, 255), password = FSocksPassword.substr(0, 255);
    SendBytes(Byte(1) + Byte(user.size()) + user + Byte(password.size()) + password);
}

void TCustomSocksAsyncSocket::SocksDoConnect() {
    FSocksState = socksConnect;
    if (FSocksLevel[0] == '4') {
        uint32_t address = 0;
        if (FSocksLevel == "4") {
            try {
                // Plain level 4 carries only an IPv4 address, so the name is resolved here before
                // the request is built.
                address = AsyncSocketResolveHost(Addr());
            } catch (const std::exception& e) {
                const AnsiString text = "ESocketException " + AnsiString(e.what());
                TriggerSocksError(20017, text);
                return InternalClose(true, 20017);
            }
        } else {
            std::memcpy(&address, "\0\0\0\1", 4); // 0.0.0.1: the proxy resolves the name
        }
        // Version 4, command 1 (connect), port, address, then the user code closed by a zero byte.
        // Level 4A adds the target's name with a zero byte of its own.
        AnsiString request = Byte(4) + Byte(1) + PortBytes(FSocksDestPort);
        request.append(reinterpret_cast<const char*>(&address), 4);
        request += FSocksUsercode + Byte(0);
        if (FSocksLevel == "4A") request += Addr() + Byte(0);
        return SendBytes(request);
    }
    // The name's length must fit in one byte. The request always uses address type 3, a name, so
    // the proxy does the resolving.
    if (Addr().size() > 255) return DataAvailableError(20011, "address type not supported");
    SendBytes(Byte(5) + Byte(1) + Byte(0) + Byte(3) + Byte(Addr().size()) + Addr() +
              PortBytes(FSocksDestPort));
}

// Until the state is socksData, arriving bytes are collected in FReply and judged after each read
// instead of going to the base class.
bool TCustomSocksAsyncSocket::TriggerDataAvailable(uint16_t error) {
    if (FSocksState == socksData) return TCustomAsyncSocket::TriggerDataAvailable(error);
    if (error != 0) {
        DataAvailableError(error, "data receive error");
        return true;
    }
    // Never past the room left: a longer answer is no valid reply.
    const int32_t room = static_cast<int32_t>(kReplyRoom - FReplyCount);
    // Appends to what is already held, since a reply can arrive in pieces. At least one byte is
    // present once Judge runs, so the judging methods may read FReply[0] at once.
    const int32_t count = room > 0 ? TCustomAsyncSocket::DoRecv(FReply + FReplyCount, room, 0) : 0;
    if (count <= 0) {
        if (room <= 0) DataAvailableError(20001, "too much data availaible");
        return true;
    }
    FReplyCount += static_cast<size_t>(count);
    Judge();
    return true;
}

// Picks the check that fits the request last sent. A method that finds the reply incomplete just
// returns, and is called again with more bytes.
void TCustomSocksAsyncSocket::Judge() {
    if (FSocksState == socksNegociateMethods) return JudgeMethods();
    if (FSocksState == socksAuthenticate) return JudgeAuthentication();
    if (FSocksState == socksConnect)
        return FSocksLevel[0] == '4' ? JudgeConnect4() : JudgeConnect5();
    DataAvailableError(20013, "internal error");
}

void TCustomSocksAsyncSocket::JudgeMethods() {
    if (FSocksLevel[0] == '4') return DataAvailableError(20001, "TAsyncSocket logic error");
    if (FReply[0] != 5) return DataAvailableError(20002, "socks version error");
    if (FReplyCount < 2) return;
    if (FReply[1] == 0) {
        // The proxy chose no authentication although a user name and password were offered; the
        // handler is told and the connect request follows directly.
        if (FSocksMethod == 2) AuthState(socksAuthNotRequired);
        return SocksDoConnect();
    }
    if (FReply[1] == 2) return SocksDoAuthenticate();
    DataAvailableError(20003, "authentification method not acceptable");
}

// The reply is the version and the status: one byte alone waits for the
// second instead of being taken as a success.
void TCustomSocksAsyncSocket::JudgeAuthentication() {
    if (FReply[0] != 1) return DataAvailableError(20002, "socks version error");
    if (FReplyCount < 2) return;
    if (FReplyCount > 2) return DataAvailableError(20001, "too much data availaible");
    if (FReply[1] != 0) return DataAvailableError(20015, "socks authentication failed");
    AuthState(socksAuthSuccess);
    SocksDoConnect();
}

// A level 4 reply has a fixed 8 bytes: a zero, the code, two for the port and four for the
// address.
void TCustomSocksAsyncSocket::JudgeConnect4() {
    if (FReply[0] != 0) return DataAvailableError(20002, "socks version error");
    if (FReplyCount < 8) return;
    const int code = FReply[1];
    if (code == 90) {
        // The port comes high byte first: 4 and 56 give 4 * 256 + 56 = 1080.
        FBoundPort = std::to_string((FReply[2] << 8) | FReply[3]);
        FBoundAddr = std::to_string(FReply[4]) + "." + std::to_string(FReply[5]) + "." +
                     std::to_string(FReply[6]) + "." + std::to_string(FReply[7]);
        return SocksConnected(8);
    }
    if (code >= 91 && code <= 93)
        return DataAvailableError(kSocks4Codes[code - 91].Code, kSocks4Codes[code - 91].Text);
    DataAvailableError(20012, "unassigned error #" + std::to_string(code));
}

// The reply's length depends on its address type, so it is judged in steps as bytes arrive.
// Failure codes are reported after two bytes, without waiting for an address.
void TCustomSocksAsyncSocket::JudgeConnect5() {
    if (FReply[0] != 5) return DataAvailableError(20002, "socks version error");
    if (FReplyCount < 2) return;
    const int code = FReply[1];
    if (code >= 1 && code <= 8)
        return DataAvailableError(kSocks5Codes[code - 1].Code, kSocks5Codes[code - 1].Text);
    if (code != 0) return DataAvailableError(20012, "unassigned error #" + std::to_string(code));
    if (FReplyCount < 4) return;
    // Stays 0 while the byte holding a name's length has not arrived. An IPv4 reply takes 4 + 4 +
    // 2 = 10 bytes; a name adds its length byte, so 11 characters make 7 + 11 = 18, with the port
    // at 16 and 17.
    size_t length = 0;
    if (FReply[3] == 1)
        length = 10;
    else if (FReply[3] == 3 && FReplyCount >= 5)
        length = 7 + FReply[4];
    else if (FReply[3] != 3)
        return DataAvailableError(20011, "address type not supported");
    if (length == 0 || FReplyCount < length) return;
    const size_t portAt = length - 2;
    if (FReply[3] == 1)
        FBoundAddr = std::to_string(FReply[4]) + "." + std::to_string(FReply[5]) + "." +
                     std::to_string(FReply[6]) + "." + std::to_string(FReply[7]);
    else
        FBoundAddr.assign(reinterpret_cast<const char*>(FReply + 5), FReply[4]);
    FBoundPort = std::to_string((FReply[portAt] << 8) | FReply[portAt + 1]);
    SocksConnected(length);
}

void TCustomSocksAsyncSocket::SocksConnected(size_t replyLength) {
    // Bytes behind the reply already belong to the target's stream. They are saved before
    // FReplyCount is cleared, as their number is derived from it.
    FLeftover.assign(reinterpret_cast<const char*>(FReply) + replyLength,
                     FReplyCount - replyLength);
    FLeftoverStart = 0;
    FReplyCount = 0;
    FSocksState = socksData;
    TCustomAsyncSocket::TriggerSessionConnectedSpecial(0);
    // The saved bytes have left the socket and bring no notification of their own, so one is
    // raised here. The connected handler may have closed the socket, hence the check.
    if (!FLeftover.empty() && HSocket() != INVALID_SOCKET) TriggerDataAvailable(0);
}

// Ends a failed negotiation: the SOCKS error is reported first, then the session-connected event
// with the same code, and the socket is closed last.
void TCustomSocksAsyncSocket::DataAvailableError(int code, const AnsiString& text) {
    TriggerSocksError(code, text);
    FSocksState = socksData;
    TCustomAsyncSocket::TriggerSessionConnectedSpecial(static_cast<uint16_t>(code));
    InternalClose(true, static_cast<uint16_t>(code));
}

void TCustomSocksAsyncSocket::TriggerSessionClosed(uint16_t error) {
    // A connection that closes while the credentials are still unanswered counts as a failed
    // authentication.
    if (FSocksState == socksAuthenticate) AuthState(socksAuthFailure);
    TCustomAsyncSocket::TriggerSessionClosed(error);
}

// While saved bytes remain, only they are counted, matching DoRecv, which does not mix them with
// bytes from the socket.
int32_t TCustomSocksAsyncSocket::GetRcvdCount() {
    if (FLeftoverStart >= FLeftover.size()) return TCustomAsyncSocket::GetRcvdCount();
    return static_cast<int32_t>(FLeftover.size() - FLeftoverStart);
}

// Serves the bytes saved by SocksConnected before reading the socket. One call never joins the two
// sources, so it may return less than asked: with 10 saved bytes and a length of 64 it returns 10.
int32_t TCustomSocksAsyncSocket::DoRecv(void* buffer, int32_t length, int flags) {
    if (FLeftoverStart >= FLeftover.size())
        return TCustomAsyncSocket::DoRecv(buffer, length, flags);
    const size_t count =
        std::min(FLeftover.size() - FLeftoverStart, static_cast<size_t>(std::max(length, 0)));
    std::memcpy(buffer, FLeftover.data() + FLeftoverStart, count);
    // A peek leaves the position alone, so the next read returns the same bytes.
    if (!(flags & kMsgPeek)) FLeftoverStart += count;
    if (FLeftoverStart >= FLeftover.size()) {
        FLeftover.clear();
        FLeftoverStart = 0;
    }
    return static_cast<int32_t>(count);
}
