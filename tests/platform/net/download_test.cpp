// Downloads from a local server that keeps silent: the wait is bounded, the
// one thread's events go on meanwhile, and the old file stays.
#include "platform/net/download.h"

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DownloadToFile, ASilentServerEndsInAFailureSayingSoAfterTheBound) {
    testsupport::TempDir dir;
    std::ofstream(dir.Narrow("résultats.csv")) << "ancien";
    testsupport::LoopbackPeer peer;
    peer.Accept().ReceiveUntil("\r\n\r\n"); // and never a byte back
    const WideString url =
        u"http://127.0.0.1:" + rtl::Utf8ToUtf16(std::to_string(peer.Port())) + u"/r.csv";
    net::EnsureEventLoop();
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    const net::TDownloadResult result =
        net::DownloadToFile(url, dir.Wide("résultats.csv"), nullptr, 300);
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Error, u"Aucune réponse du serveur en 0,3 s");
    EXPECT_GE(ticks, 5) << "the one thread's timers stopped during the wait";
    EXPECT_EQ(Bytes(dir.Path() / "résultats.csv"), "ancien");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    peer.Close();
}

} // namespace
