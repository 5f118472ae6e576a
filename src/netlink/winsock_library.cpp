/*
 * Finds Winsock functions by name, caches their addresses in a process-wide table and resolves
 * hosts, ports and protocols with them. The first look-up runs WSAStartup with the requested
 * version; AsyncSocketUnloadWinsock runs WSACleanup and empties the table, but only while the use
 * count is not above 0. Each resolver therefore holds a TUse for its whole run. The shared state
 * changes only under one recursive lock, since these functions call one another while holding it.
 */
#include "netlink/winsock_library.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "netlink/socket_exception.h"

namespace {

// AsyncSocketProc indexes this by TWinsockFunction, so the order of the names must be that of the
// enumeration.
const char* const kNames[] = {
#define LUMENO_NAME(fn) #fn,
    LUMENO_WINSOCK_FUNCTIONS(LUMENO_NAME)
#undef LUMENO_NAME
};

// Windows' code for a name that a library does not export.
constexpr int kProcNotFound = 127;

struct TLibrary {
    std::recursive_mutex Lock;
    bool Loaded = false;  // "wsock32.dll", started
    bool Loaded2 = false; // "ws2_32.dll"
    // Null means not looked up yet. The entries are atomic because AsyncSocketProc reads them
    // without the lock.
    std::atomic<void*> Table[wfCount] = {};
    int UseCount = 0;
    // The forced load has its one share in UseCount.
    bool Forced = false;
    uint8_t VerLow = 1;
    uint8_t VerHigh = 1;
    winsock::TWSAData Data{};
};

// A local static is built on the first call, also when that comes from another static's
// constructor, and only once when threads race.
TLibrary& Library() {
    static TLibrary library;
    return library;
}

// Holds the use count while an exported function runs.
class TUse {
public:
    // The destructor also runs when a resolver throws, so the count comes down again on failure.
    TUse() { AsyncSocketAddUse(1); }
    ~TUse() { AsyncSocketAddUse(-1); }
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;
};

// Longer text is cut to 599 characters. Strings must be passed as c_str(), since the arguments go
// to snprintf unchecked.
template <class... A> AnsiString Format(const char* format, A... arguments) {
    char text[600];
    std::snprintf(text, sizeof text, format, arguments...);
    return text;
}

// Control characters count as blanks too. The unsigned casts keep bytes from 0x80 up from
// comparing as negative and being trimmed.
AnsiString Trim(const AnsiString& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the leading digits, modulo 2^32.
uint32_t LeadingNumber(const AnsiString& text) {
    uint32_t value = 0;
    for (size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return value;
}

// Does not return null: a missing name throws. The library name serves the message only and does
// not steer the search.
void* Lookup(const AnsiString& name, const char* library) {
    void* address = winsock::GetProcAddress(name.c_str());
    if (address) return address;
    throw ESocketException("Procedure " + name + " not found in " + library + " Error #" +
                           std::to_string(kProcNotFound));
}

} // namespace

// An empty name only makes sure that the library is started, and gives null.
void* AsyncSocketGetProc(const AnsiString& name) {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    if (!l.Loaded) {
        auto startup =
            reinterpret_cast<decltype(&winsock::WSAStartup)>(Lookup("WSAStartup", "wsock32.dll"));
        // The low byte carries VerLow and the high byte VerHigh; the initial 1 and 1 give 0x0101.
        int result = startup(static_cast<uint16_t>(l.VerLow | (l.VerHigh << 8)), &l.Data);
        if (result != 0)
            throw ESocketException(Format("%s: WSAStartup error #%d", "wsock32.dll", result));
        // Set only after success, so that after a failed start the next call tries again.
        l.Loaded = true;
    }
    return name.empty() ? nullptr : Lookup(name, "wsock32.dll");
}

// The start-up is shared with AsyncSocketGetProc, which takes the same lock a second time.
void* AsyncSocket2GetProc(const AnsiString& name) {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    AsyncSocketGetProc("");
    l.Loaded2 = true;
    return name.empty() ? nullptr : Lookup(name, "ws2_32.dll");
}

void* AsyncSocketProc(TWinsockFunction function) {
    TLibrary& l = Library();
    // The usual path takes no lock; the acquire pairs with the release store below. Threads that
    // miss together look the name up in turn and store it again, which does no harm.
    void* address = l.Table[function].load(std::memory_order_acquire);
    if (address) return address;
    std::lock_guard guard(l.Lock);
    // A failed look-up throws before the store, so the entry stays null and a later call searches
    // again.
    address = function == wf_WSAIoctl ? AsyncSocket2GetProc(kNames[function])
                                      : AsyncSocketGetProc(kNames[function]);
    l.Table[function].store(address, std::memory_order_release);
    return address;
}

void AsyncSocketUnloadWinsock() {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    l.Forced = false;
    if (!l.Loaded || l.UseCount > 0) return;
    reinterpret_cast<decltype(&winsock::WSACleanup)>(Lookup("WSACleanup", "wsock32.dll"))();
    l.Loaded = false;
    l.Loaded2 = false;
    // An address left here would let AsyncSocketProc answer without passing through
    // AsyncSocketGetProc, and so without a new WSAStartup.
    for (std::atomic<void*>& entry : l.Table)
        entry.store(nullptr);
}

bool AsyncSocketWinsockLoaded() {
    std::lock_guard guard(Library().Lock);
    return Library().Loaded;
}

// Only counts: reaching 0 here does not unload the library, which takes a separate call.
void AsyncSocketAddUse(int delta) {
    std::lock_guard guard(Library().Lock);
    Library().UseCount += delta;
}

int AsyncSocketUseCount() {
    std::lock_guard guard(Library().Lock);
    return Library().UseCount;
}

// Starts the library if need be, since WSAStartup fills the data, and unloads it again when nobody
// uses it. The lock is held throughout, so no other thread can add a use between the test and the
// unload.
void WinsockInfo(winsock::TWSAData& data) {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    AsyncSocketGetProc("");
    data = l.Data;
    if (l.UseCount < 1) AsyncSocketUnloadWinsock();
}

// Adds one use for the whole process however often it is called, so the library stays loaded while
// no resolver runs. AsyncSocketCancelForceLoadWinsock takes that one use back.
void AsyncSocketForceLoadWinsock() {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    if (l.Forced) return;
    l.Forced = true;
    ++l.UseCount;
    AsyncSocketGetProc("");
}

void AsyncSocketCancelForceLoadWinsock() {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    if (!l.Forced) return;
    l.Forced = false;
    // With a count of 3 the library stays loaded for the other 2 uses; with 1 it is unloaded here.
    if (--l.UseCount <= 0) AsyncSocketUnloadWinsock();
}

uint8_t AsyncSocketReqVerLow() { return Library().VerLow; }

uint8_t AsyncSocketReqVerHigh() { return Library().VerHigh; }

// WSAStartup alone receives the version, so a change is refused while the library is loaded.
bool AsyncSocketSetReqVer(uint8_t low, uint8_t high) {
    TLibrary& l = Library();
    std::lock_guard guard(l.Lock);
    if (l.Loaded) return false;
    l.VerLow = low;
    l.VerHigh = high;
    return true;
}

// Gives the IPv4 address in network byte order. The length limits apply to the text before
// trimming.
uint32_t AsyncSocketResolveHost(const AnsiString& host) {
    TUse use;
    if (host.empty() || host.size() > 256)
        throw ESocketException("AsyncSocketResolveHost: '" + host + "' Invalid Hostname.");
    const AnsiString name = Trim(host);
    // A dotted address is converted directly and causes no name look-up.
    if (AsyncSocketIsDottedIP(host)) {
        uint32_t address = WS(inet_addr)(name.c_str());
        if (address == 0xFFFFFFFFu && name != "255.255.255.255")
            throw ESocketException("AsyncSocketResolveHost: '" + host + "' Invalid IP address.");
        return address;
    }
    winsock::THostEnt* entry = WS(gethostbyname)(name.c_str());
    if (!entry || !entry->h_addr_list[0])
        throw ESocketException(
            Format("AsyncSocketResolveHost: Cannot convert host address '%s', Error #%d",
                   host.c_str(), WS(WSAGetLastError)()));
    uint32_t address;
    // Takes the first address only. The entry is Winsock's own storage, so the value is copied
    // out, and memcpy asks no alignment of it.
    std::memcpy(&address, entry->h_addr_list[0], sizeof address);
    return address;
}

// Accepts exactly four decimal parts of 0 to 255, with spaces allowed around the whole but not
// within.
bool AsyncSocketIsDottedIP(const AnsiString& text) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && text[i] == '.') return false;
    int dots = 0;
    uint32_t part = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            // The cap keeps a long run of digits from wrapping round to a small value: 4294967297
            // would become 1, but here it stays at 1000 and fails the test against 255.
            part = std::min<uint32_t>(part * 10 + static_cast<uint32_t>(c - '0'), 1000);
        } else if (c == '.') {
            // Each dot closes a part and needs a digit after it, which turns away "1..2", "1.2.3."
            // and a fifth part.
            if (++dots > 3 || part > 255 || i + 1 >= n || !IsDigit(text[i + 1])) return false;
            part = 0;
        } else {
            break;
        }
    }
    for (; i < n; ++i)
        if (text[i] != ' ') return false;
    // No dot follows the last part, so its range is tested here.
    return dots == 3 && part <= 255;
}

// Gives the port in host byte order.
uint16_t AsyncSocketResolvePort(const AnsiString& port, const AnsiString& proto) {
    TUse use;
    if (port.empty() || port.size() >= 32)
        throw ESocketException("AsyncSocketResolvePort: Invalid Port.");
    if (proto.empty() || proto.size() >= 32)
        throw ESocketException("AsyncSocketResolvePort: Invalid Proto.");
    // A leading digit means a number and needs no service look-up; reading stops at the first
    // other character.
    if (IsDigit(port[0])) return static_cast<uint16_t>(LeadingNumber(port) & 0xFFFF);
    const AnsiString name = Trim(port), protocol = Trim(proto);
    // A protocol of blanks only is passed as null, with which getservbyname matches any protocol.
    winsock::TServEnt* entry =
        WS(getservbyname)(name.c_str(), protocol.empty() ? nullptr : protocol.c_str());
    if (!entry)
        throw ESocketException(Format("AsyncSocketResolvePort: Cannot convert port '%s', Error #%d",
                                      port.c_str(), WS(WSAGetLastError)()));
    // The service entry holds the port in network order: port 80 reads as 0x5000 on a
    // little-endian machine until ntohs turns it back.
    return WS(ntohs)(static_cast<uint16_t>(entry->s_port));
}

int AsyncSocketResolveProto(const AnsiString& proto) {
    TUse use;
    if (proto.empty() || proto.size() >= 32)
        throw ESocketException("AsyncSocketResolveProto: Invalid Protocol.");
    if (IsDigit(proto[0])) return static_cast<int>(LeadingNumber(proto));
    AnsiString name = Trim(proto);
    // Lowers ASCII letters only, whatever the locale, so "TCP" matches "tcp" below and gives 6
    // without a look-up.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (name == "tcp") return 6;
    if (name == "udp") return 17;
    if (name == "raw") return 255;
    winsock::TProtoEnt* entry = WS(getprotobyname)(name.c_str());
    if (!entry)
        throw ESocketException(
            Format("AsyncSocketResolveProto: Cannot convert protocol '%s', Error #%d",
                   proto.c_str(), WS(WSAGetLastError)()));
    return entry->p_proto;
}

AnsiString AsyncSocketErrorDesc(int code) {
    struct TText {
        int Code;
        const char* Text;
    };
    static const TText kTexts[] = {
        {0, "No Error"},
        {10004, "Interrupted system call"},
        {10009, "Bad file number"},
        {10013, "Permission denied"},
        {10014, "Bad address"},
        {10022, "Invalid argument"},
        {10024, "Too many open files"},
        {10035, "Operation would block"},
        {10036, "Operation now in progress"},
        {10037, "Operation already in progress"},
        {10038, "Socket operation on non-socket"},
        {10039, "Destination address required"},
        {10040, "Message too long"},
        {10041, "Protocol wrong type for socket"},
        {10042, "Protocol not available"},
        {10043, "Protocol not supported"},
        {10044, "Socket type not supported"},
        {10045, "Operation not supported on socket"},
        {10046, "Protocol family not supported"},
        {10047, "Address family not supported by protocol family"},
        {10048, "Address already in use"},
        {10049, "Address not available"},
        {10050, "Network is down"},
        {10051, "Network is unreachable"},
        {10052, "Network dropped connection on reset"},
        {10053, "Connection aborted"},
        {10054, "Connection reset by peer"},
        {10055, "No buffer space available"},
        {10056, "Socket is already connected"},
        {10057, "Socket is not connected"},
        {10058, "Can't send after socket shutdown"},
        {10059, "Too many references: can't splice"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {10062, "Too many levels of symbolic links"},
        {10063, "File name too long"},
        {10064, "Host is down"},
        {10065, "No route to host"},
        {10066, "Directory not empty"},
        {10067, "Too many processes"},
        {10068, "Too many users"},
        {10069, "Disc quota exceeded"},
        {10070, "Stale NFS file handle"},
        {10071, "Too many levels of remote in path"},
        {10091, "Network sub-system is unusable"},
        {10092, "WinSock DLL cannot support this application"},
        {10093, "WinSock not initialized"},
        {11001, "Host not found"},
        {11002, "Non-authoritative host not found"},
        {11003, "Non-recoverable error"},
        {11004, "No Data"},
    };
    // Unknown codes get a fixed text too, so the result is not empty: 10061 gives "Connection
    // refused", 5 gives "Not a WinSock error".
    for (const TText& t : kTexts)
        if (t.Code == code) return t.Text;
    return "Not a WinSock error";
}
