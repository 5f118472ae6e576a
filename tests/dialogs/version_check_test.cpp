// The version check against a version service on the loopback: the request
// it sends, the verdicts for the versions served, a service that says
// nothing before the deadline, an endless body read only as far as the
// line, and a reply holding "%s".
#include "dialogs/version_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/event_loop.h"
#include "platform/ui/application.h"
#include "support/loopback_peer.h"
#include "support/modal_script.h"

namespace {

std::string Answer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Failure(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Serves one request with the reply given, then closes (none: accepts and
// says nothing), checks with the local version 5.3 in the mode given, and
// answers the verdict.
TVersionVerdict Check(testsupport::LoopbackPeer& peer, const std::optional<std::string>& reply,
                      int mode = 2, int* sitesOpened = nullptr) {
    Application->Initialize(); // the boxes' windows, whichever test runs first
    peer.Accept().ReceiveUntil("\r\n\r\n");
    if (reply) peer.Send(*reply).Close();
    // A connection closed before any answer is asked again once, on a new one.
    if (reply && reply->empty()) peer.Accept().ReceiveUntil("\r\n\r\n").Close();
    // A silent service is given up a short wait after the request went out
    // (however long a loaded machine takes to send it); the others have time
    // to spare.
    THttpVersionService service("http://127.0.0.1:" + std::to_string(peer.Port()), 20000,
                                reply ? 20000 : 200);
    TKVVersionCheck check(service, [sitesOpened] {
        if (sitesOpened) ++*sitesOpened;
    });
    std::optional<TVersionVerdict> verdict;
    check.Start("Lumeno Board&co", "5.3", mode, [&](const TVersionVerdict& v) { verdict = v; });
    EXPECT_FALSE(verdict) << "answered later, never inside the call";
    EXPECT_TRUE(net::PumpUntil([&] { return verdict.has_value(); }, 30000));
    return verdict.value_or(TVersionVerdict{});
}

TEST(VersionCheck, VerdictsForWhatTheServiceAnswers) {
    const std::string endless = "7.1" + std::string(1 << 20, ' ');
    const struct {
        const char* Name;
        std::optional<std::string> Reply;
        int32_t Message;
        const char16_t* Text;
    } cases[] = {
        {"a new version", Answer("6.0"), 826,
         u"Une nouvelle VERSION (version 6.0) est disponible sur notre site internet."},
        {"an update (minor compared as a number)", Answer("5.10\r\n"), 827,
         u"Une nouvelle mise à jour (version 5.10) est disponible sur notre site internet."},
        {"up to date", Answer("5.3.1"), 828, u"Vous disposez de la dernière version disponible."},
        {"an empty answer", Answer(""), 828, u"Vous disposez de la dernière version disponible."},
        {"nothing before the deadline", std::nullopt, 225,
         u"Problème lors de la connexion. Vérifier que vous êtes bien connecté à Internet."},
        {"an error status whose body is a version line", Failure("404 Not Found", "9.0\n"), 225,
         u"Problème lors de la connexion. Vérifier que vous êtes bien connecté à Internet."},
        {"a server error", Failure("500 Internal Server Error", "6.0"), 225,
         u"Problème lors de la connexion. Vérifier que vous êtes bien connecté à Internet."},
        {"a server that closes at once", "", 225,
         u"Problème lors de la connexion. Vérifier que vous êtes bien connecté à Internet."},
        {"a 1 MB body, read only as far as the line", Answer(endless), 826,
         u"Une nouvelle VERSION (version 7.1) est disponible sur notre site internet."},
        {"%s in the reply stays as it is", Answer("9.0 %s"), 826,
         u"Une nouvelle VERSION (version 9.0 %s) est disponible sur notre site internet."},
        {"a line cut inside a character", Answer("7." + std::string(29, '1') + "\xE2\x82\xAC"), 826,
         u"Une nouvelle VERSION (version 7.11111111111111111111111111111?) est disponible sur "
         u"notre site internet."},
        {"bytes that are not UTF-8", Answer("9.\x80\xFF beta"), 826,
         u"Une nouvelle VERSION (version 9.?? beta) est disponible sur notre site internet."},
        {"letters instead of numbers", Answer("abc.def"), 828,
         u"Vous disposez de la dernière version disponible."},
    };
    for (const auto& c : cases) {
        testsupport::LoopbackPeer peer;
        const TVersionVerdict verdict = Check(peer, c.Reply);
        EXPECT_EQ(verdict.Message, c.Message) << c.Name;
        EXPECT_EQ(verdict.Newer, c.Message == 826 || c.Message == 827) << c.Name;
        EXPECT_EQ(verdict.Text, c.Text) << c.Name;
        EXPECT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000)) << c.Name;
        EXPECT_EQ(
            peer.Received().rfind(
                "GET /media/exe_soft/version.php?software=Lumeno%20Board%26co HTTP/1.1\r\n", 0),
            0u)
            << c.Name << ": " << peer.Received();
    }
}

TEST(VersionCheck, ANewerVersionIsShownAndOpensTheSite) {
    testsupport::LoopbackPeer peer;
    testsupport::ModalScript script;
    script.Result(mrOk);
    int opened = 0;
    EXPECT_EQ(Check(peer, Answer("6.0"), 1, &opened).Message, 826);
    EXPECT_EQ(opened, 1);
    testsupport::LoopbackPeer quiet;
    int none = 0;
    EXPECT_EQ(Check(quiet, Answer("5.3"), 1, &none).Message, 828)
        << "mode 1 shows no up-to-date box";
    EXPECT_EQ(none, 0);
}

TEST(VersionCheck, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(net::PercentEncode("Ski Live 2/ß?&=%~-._"),
              "Ski%20Live%202%2F%C3%9F%3F%26%3D%25~-._");
}

} // namespace
