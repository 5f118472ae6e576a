// Downloads from a local server that keeps silent, trickles or never ends:
// the wait, the time and the size are bounded, the one thread's events go on
// meanwhile, and the old file stays; a server that answers late still
// replaces it.
#include "platform/net/download.h"

#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

WideString UrlOf(const testsupport::LoopbackPeer& peer) {
    return u"http://127.0.0.1:" + rtl::Utf8ToUtf16(std::to_string(peer.Port())) + u"/r.csv";
}

// The folder holds the old file alone, as it was: nothing partial is left.
void ExpectOldFileAlone(const testsupport::TempDir& dir) {
    EXPECT_EQ(Bytes(dir.Path() / "résultats.csv"), "ancien");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(DownloadToFile, ABodyPastTheSizeBoundFailsSayingSo) {
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        {"a body that never ends", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"},
        {"a length announced past the bound",
         "HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::ofstream(dir.Narrow("résultats.csv")) << "ancien";
        testsupport::LoopbackPeer peer;
        // Up to 8 MiB in pieces; the peer's send fails once the download stops.
        peer.Accept().ReceiveUntil("\r\n\r\n").Send(c.head + std::string(8 << 20, 'x'), 4096);
        net::TDownloadBounds bounds;
        bounds.MaxBytes = 65536;
        const net::TDownloadResult result =
            net::DownloadToFile(UrlOf(peer), dir.Wide("résultats.csv"), nullptr, bounds);
        EXPECT_FALSE(result.Ok);
        EXPECT_FALSE(result.Cancelled);
        EXPECT_EQ(result.Error, u"Le fichier dépasse la taille permise (65536 octets)");
        ExpectOldFileAlone(dir);
    }
}

// A clock on which 20 s pass at each reading, so each byte the download
// takes (it reads the clock then) costs 20 s; the peer waits for the reading
// before it sends the next byte.
class TSteppingClock : public rtl::TFakeClock {
public:
    uint64_t TickCount64() override {
        Advance(20000);
        {
            std::lock_guard lock(Mutex);
            ++Readings;
        }
        Read.notify_all();
        return rtl::TFakeClock::TickCount64();
    }
    // Waits until the clock was read more than count times, or Stop.
    bool WaitPast(int count) {
        std::unique_lock lock(Mutex);
        return Read.wait_for(lock, std::chrono::seconds(10), [&] {
            return Stopped || Readings > count;
        }) && !Stopped;
    }
    void Stop() {
        {
            std::lock_guard lock(Mutex);
            Stopped = true;
        }
        Read.notify_all();
    }
    int ReadingCount() {
        std::lock_guard lock(Mutex);
        return Readings;
    }

private:
    std::mutex Mutex;
    std::condition_variable Read;
    int Readings = 0;
    bool Stopped = false;
};

TEST(DownloadToFile, APeerTricklingBytesFailsAtTheTotalBound) {
    testsupport::TempDir dir;
    std::ofstream(dir.Narrow("résultats.csv")) << "ancien";
    TSteppingClock clock;
    rtl::TScopedClock useClock(clock);
    // One byte each time the download has taken the last one: never silent
    // for the idle bound, and never done.
    testsupport::LoopbackPeer peer;
    peer.Accept().ReceiveUntil("\r\n\r\n").Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    peer.Step([&] {
        for (int sent = 0; sent < 1000; ++sent)
            if (!clock.WaitPast(sent) || ::send(peer.Connection(), "x", 1, MSG_NOSIGNAL) != 1)
                return false;
        return true;
    });
    net::TDownloadBounds bounds;
    bounds.TotalMs = 60000;
    const net::TDownloadResult result =
        net::DownloadToFile(UrlOf(peer), dir.Wide("résultats.csv"), nullptr, bounds);
    clock.Stop();
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Error, u"Le téléchargement a duré plus de 60 s");
    ExpectOldFileAlone(dir);
    EXPECT_LT(clock.ReadingCount(), 10) << "the bound let the download run on";
}

TEST(DownloadToFile, ASilentServerEndsInAFailureSayingSoAfterTheBound) {
    testsupport::TempDir dir;
    std::ofstream(dir.Narrow("résultats.csv")) << "ancien";
    testsupport::LoopbackPeer peer;
    peer.Accept().ReceiveUntil("\r\n\r\n"); // and never a byte back
    const WideString url =
        u"http://127.0.0.1:" + rtl::Utf8ToUtf16(std::to_string(peer.Port())) + u"/r.csv";
    const net::TDownloadResult result =
        net::DownloadToFile(url, dir.Wide("résultats.csv"), nullptr, 300);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Error, u"Aucune réponse du serveur en 0,3 s");
    EXPECT_EQ(Bytes(dir.Path() / "résultats.csv"), "ancien");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    peer.Close();
}

// The server answers only once a timer of the one thread has ticked five
// times: the download ends only if the thread's timers go on while it waits.
// Counted in ticks, not in time: a loaded machine that wakes the thread
// seldom makes the wait longer, not the test fail.
TEST(DownloadToFile, TheThreadsTimersGoOnDuringTheWait) {
    testsupport::TempDir dir;
    std::ofstream(dir.Narrow("résultats.csv")) << "ancien";
    testsupport::LoopbackPeer peer;
    peer.Accept().ReceiveUntil("\r\n\r\n");
    net::EnsureEventLoop();
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (++ticks == 5)
            peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nnouveau")
                .Close();
    });
    tick.start(10);
    const net::TDownloadResult result =
        net::DownloadToFile(UrlOf(peer), dir.Wide("résultats.csv"), nullptr, 20000);
    EXPECT_GE(ticks, 5) << "the one thread's timers stopped during the wait";
    EXPECT_TRUE(result.Ok) << rtl::Utf16ToUtf8(result.Error);
    EXPECT_EQ(Bytes(dir.Path() / "résultats.csv"), "nouveau");
}

} // namespace
