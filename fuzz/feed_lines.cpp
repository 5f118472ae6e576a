// The live feed on any bytes, as the board takes it: a mediator on the
// standard race, connected over loopback to a peer of this target that sends
// the bytes (in pieces of the size the input's first byte gives) and then
// closes, then waits for the board to connect again and sends the next bytes
// (the byte 0xFF of the input ends a connection); the board's ticks read the
// frames and parse them.
//
// The link frames each connection's bytes as it says: lines ended by a line
// feed, NUL bytes left out, a line that outgrows a frame (2048 bytes)
// dropped whole, the unfinished end of a closed connection dropped. The ticks read every
// line, each tick at least one, in order: the mediator ends in the same
// state (lists at the start, on course and finished, start references,
// finish times, the heat's time infos and the order of the rankings) as a
// second mediator on the same race given those lines one by one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/live/mediator.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "fixtures/race_writer.h"
#include "foundation/file_utils.h"
#include "fuzz_race.h"
#include "fuzz_target.h"
#include "netlink/async_socket_layers.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "rankings/kv_classification.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFrameSize = 2048;
// The input's byte that ends a connection: the peer closes, the board
// connects again and the next bytes come over the new connection.
constexpr uint8_t kNextConnection = 0xFF;

fs::path StartDirectory() { return fs::path(fuzz::WorkDirectory()) / "start"; }
WideString LiveDirectory() { return (StartDirectory() / "Events").u16string(); }

// The process's set-up: the standard race whose event ranking adds both
// heats, in the live directory of a start directory of the fuzzer's own.
void SetUp() {
    static const bool done = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const fs::path events = StartDirectory() / "Events";
        fs::create_directories(events);
        fuzz::WriteSkiIni(StartDirectory(), events, 0);
        fixtures::WriteRace(events, fuzz::LiveRace());
        return true;
    }();
    (void)done;
}

// The lines the link delivers from the bytes of one connection.
std::vector<std::string> ExpectedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        if (c == '\0') continue;
        line += c;
        if (c != '\n') continue;
        if (line.size() <= kFrameSize) lines.push_back(line);
        line.clear();
    }
    return lines;
}

// What the feed changes in a mediator, copied out of it.
struct TSnapshot {
    TKVList2<int> AtStart, Running, Finished;
    std::unordered_map<int, int> StartReferences, FinishTimes;
    std::vector<std::string> Infos;
    std::vector<int> Shown, Heat;
    bool operator==(const TSnapshot&) const = default;
};

std::vector<int> Order(const TKVClassification* ranking) {
    std::vector<int> bibs;
    for (int place = 1; ranking && place <= ranking->GetCount(); ++place)
        bibs.push_back(ranking->GetItem(place));
    return bibs;
}

TSnapshot Take(const TMediator& m) {
    TSnapshot s{m.GetBoard().AtStartList,
                m.GetPendingRunningList(),
                m.GetPendingFinishedList(),
                m.GetBoard().StartReferences,
                m.GetFinishTimes(),
                {},
                Order(m.GetBoard().Tables.ShownClassification.get()),
                Order(m.GetBoard().Tables.HeatClassification.get())};
    if (!m.GetBoard().Tables.HeatTimeInfos) return s;
    TKVList2<int> bibs;
    m.GetBoard().Tables.HeatTimeInfos->ListBibs(bibs);
    for (int i = 1; i <= bibs.Count(); ++i) {
        std::string row = std::to_string(bibs[i]);
        for (int type = 1; type <= m.GetBoard().Tables.HeatTimeInfos->GetInfoCount(); ++type)
            row += ";" + m.GetBoard().Tables.HeatTimeInfos->GetValueText(bibs[i], type);
        s.Infos.push_back(row);
    }
    return s;
}

// A mediator of its own on the race, at the race's live moment.
class TBoard {
public:
    TBoard() {
        FClock.SetLocalTime(fuzz::LiveMoment());
        FClock.SetTick(5000);
        Mediator = std::make_unique<TMediator>(*GetParametersInstance());
    }
    ~TBoard() {
        Mediator.reset();
        ReleaseParametersInstance();
    }
    TBoard(const TBoard&) = delete;
    TBoard& operator=(const TBoard&) = delete;

    void Tick(uint32_t ms = 100) {
        FClock.Advance(ms);
        Mediator->MediatorTick(GetTickCount());
    }
    TKVClientSocketEngine& Engine() {
        const TFeedLineSource& source = Mediator->GetFeedLink().Source();
        return *dynamic_cast<const TSocketLineSource&>(source).Socket().Engine();
    }
    TSocketState State() { return Engine().Socket()->State(); }

private:
    rtl::TFakeClock FClock;
    rtl::TScopedClock FUseClock{FClock};

public:
    std::unique_ptr<TMediator> Mediator;
};

// A listening socket on 127.0.0.1 for one input.
class TPeer {
public:
    TPeer() {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(FListener, 4) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            fuzz::Fail(__FILE__, __LINE__, "listen");
        Port = ntohs(address.sin_port);
    }
    ~TPeer() {
        Close();
        ::close(FListener);
    }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    // A connection waits to be accepted.
    bool Waiting() const {
        pollfd waiting{FListener, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 1;
    }
    bool Accept() {
        pollfd waiting{FListener, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1) return false;
        FConnection = ::accept(FListener, nullptr, nullptr);
        return FConnection >= 0;
    }
    void Send(const char* bytes, size_t count) {
        while (count > 0) {
            const ssize_t sent = ::send(FConnection, bytes, count, MSG_NOSIGNAL);
            if (sent <= 0) fuzz::Fail(__FILE__, __LINE__, "send");
            bytes += sent;
            count -= size_t(sent);
        }
    }
    void Close() {
        if (FConnection >= 0) ::close(FConnection);
        FConnection = -1;
    }

    uint16_t Port = 0;

private:
    int FListener = -1;
    int FConnection = -1;
};

// Waits (with a bound) for the board's next connection and takes it.
void Connect(TBoard& board, TPeer& peer) {
    // The board retries after 2 s, 4, 8, then every 10 s of its clock.
    for (int ticks = 0; !peer.Waiting(); ++ticks) {
        FUZZ_CHECK(ticks < 300);
        board.Tick();
    }
    FUZZ_CHECK(peer.Accept());
    FUZZ_CHECK(net::PumpUntil([&] { return board.State() == wsConnected; }, 5000));
}

// The bytes of each connection through a real connection, sent in pieces
// and closed, and the board's ticks until it has read them.
TSnapshot ThroughTheLink(const std::vector<std::string>& connections, size_t piece) {
    TPeer peer;
    TBoard board;
    TMediator& m = *board.Mediator;
    m.SetFeedPort(peer.Port);
    m.SetEventDirectoryAndServer(LiveDirectory(), "127.0.0.1");
    board.Tick();
    FUZZ_CHECK(m.GetBoard().EventLoaded);
    board.Tick(TFeedLink::kHostSettle);
    for (const std::string& bytes : connections) {
        Connect(board, peer);
        for (size_t at = 0; at < bytes.size(); at += piece) {
            const size_t count = std::min(piece, bytes.size() - at);
            peer.Send(bytes.data() + at, count);
            FUZZ_CHECK(
                net::PumpUntil([&] { return board.Engine().QueuedBytes() >= at + count; }, 5000));
        }
        peer.Close();
        FUZZ_CHECK(net::PumpUntil([&] { return board.State() == wsClosed; }, 5000));
        // Every tick reads a line at least, until the queue is empty.
        const size_t lines = ExpectedLines(bytes).size();
        size_t ticks = 0;
        while (board.Engine().QueuedBytes() > 0 || board.Engine().HasEndedBytes()) {
            FUZZ_CHECK(++ticks <= lines + 1);
            board.Tick();
        }
    }
    return Take(m);
}

TSnapshot LineByLine(const std::vector<std::string>& lines) {
    TBoard board;
    TMediator& m = *board.Mediator;
    m.SetEventDirectoryAndServer(LiveDirectory(), "");
    board.Tick();
    FUZZ_CHECK(m.GetBoard().EventLoaded);
    for (std::string line : lines) {
        bool stop = false;
        m.ParseFeedLine(line, stop);
    }
    return Take(m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUp();
    const TScopedStartDirectory start(StartDirectory().u16string() + u"/");
    const size_t piece = data[0] == 0 ? size : data[0];
    std::vector<std::string> connections(1);
    std::vector<std::string> lines;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == kNextConnection)
            connections.emplace_back();
        else
            connections.back() += char(data[i]);
    }
    for (const std::string& bytes : connections)
        for (const std::string& line : ExpectedLines(bytes))
            lines.push_back(line);
    const TSnapshot linked = ThroughTheLink(connections, piece);
    FUZZ_CHECK(linked == LineByLine(lines));
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    // The live heat's opening as the timing PC sends it, then lines of every
    // kind, a damaged one, one too long for a frame and an unfinished end.
    const std::string race = "SYNC;48150000\n"
                             "S;45;3;8;9;20;21;60\n"
                             "R;30;48000000\n"
                             "F;43;47000000;29;47500000;24;48000000\n"
                             "T;30;48000000;21000;67544\n"
                             "I;3;0;63000\r\n"
                             "P;1;8;0;64300\n"
                             "T;45;48060000;22000;71470\n";
    const std::string odd = std::string("T;0;1;2;3\nS;17;x;19\n") + '\0' + "T;9;1;2;" + '\0' +
                            "64023\n" + std::string(3000, 'R') + "\nSTART_I\nT;60;0;0;69974";
    // Three connections: the second ends in the middle of a line, the third
    // begins with a line too long for a frame.
    const std::string next(1, char(kNextConnection));
    const std::string reconnected = race.substr(0, 40) + next + race.substr(40, 50) + "T;3;0" +
                                    next + std::string(2500, 'x') + "\nS;17\n";
    return {
        std::string(1, '\0') + race,
        std::string(1, '\x07') + race,
        std::string(1, '\x01') + race + "START_P\nS\n",
        std::string(1, '\0') + odd,
        std::string(1, '\x10') + reconnected,
    };
}
