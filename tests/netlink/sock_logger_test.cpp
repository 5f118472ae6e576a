/*
 * Runs a socket logger against connects on the loopback and compares what it wrote, to a file or
 * to an event handler, with the exact text expected. ConnectLine makes a short-lived socket
 * produce the lines and returns the text expected of the first; ReadAll and LoggedLines turn the
 * log file back into lines. The tests set the logger's options while its file is closed, and close
 * the file again before reading it.
 */
#include "netlink/sock_logger.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "netlink/async_socket_layers.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace {

// Binary mode keeps each "\r\n" as written, which LoggedLines and the exact comparisons depend on.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a file, each of which must end in "\r\n".
std::vector<std::string> LoggedLines(const std::string& text) {
    // For "a\r\nb\r\n" the ends are found at 1 and 4, giving "a" and "b"; a tail without its
    // "\r\n" is reported and left out.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unterminated line";
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the logger opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// A connect to a loopback peer, logged through the logger.
std::string ConnectLine(TSockLogger* logger, uint16_t& port) {
    testsupport::LoopbackPeer peer;
    port = peer.Port();
    // Declared after the peer, so destroyed before it; the shutdown line of its close is logged by
    // the time the caller goes on.
    TAsyncSocket socket(nullptr);
    socket.SetSockLogger(logger);
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(port));
    socket.Connect();
    return "TAsyncSocket will connect to 127.0.0.1:" + std::to_string(port);
}

TEST(SockLogger, ConnectWritesOneLineWithOrWithoutStamp) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "sock.log";
    TSockLogger logger(nullptr);
    logger.SetLogFileName(path.string());
    logger.SetLogOptions(LogSet(loDestFile) | LogSet(loWsockInfo));
    uint16_t port = 0;
    const std::string line = ConnectLine(&logger, port);
    logger.CloseLogFile();

    rtl::TFakeClock clock;
    clock.SetLocalTime(TSystemTime{2026, 2, 0, 14, 9, 5, 7, 42});
    rtl::TScopedClock scoped(clock);
    logger.SetLogOptions(LogSet(loDestFile) | LogSet(loWsockInfo) | LogSet(loAddStamp));
    const std::string stamped = ConnectLine(&logger, port);
    logger.CloseLogFile();
    // Each socket logs its connect, then the shutdown of its close.
    const std::vector<std::string> lines = LoggedLines(ReadAll(path));
    // Four lines over two openings of the file show that the second opening kept the text of the
    // first.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], line);
    // The text between is 31 characters long and 8 + 31 = 39, so columns 8 to 38 are compared,
    // while the first 8 characters and the rest of the line may vary.
    EXPECT_EQ(lines[1].substr(8), " TCustomAsyncSocket.Shutdown 1 " + lines[1].substr(39));
    EXPECT_EQ(lines[2], "09:05:07:042 " + stamped);
    EXPECT_EQ(lines[3].substr(0, 13), "09:05:07:042 ");
}

TEST(SockLogger, EventDestinationAndNoLoggerMeansNothing) {
    TSockLogger logger(nullptr);
    std::vector<std::string> lines;
    logger.SetOnSockLogEvent([&](TObject*, TLogOption option, const AnsiString& msg) {
        EXPECT_EQ(option, loWsockInfo);
        lines.push_back(msg);
    });
    logger.SetLogOptions(LogSet(loDestEvent) | LogSet(loWsockInfo));
    uint16_t port = 0;
    EXPECT_EQ(lines.size(), 0u);
    const std::string line = ConnectLine(&logger, port);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], line);

    TAsyncSocket alone(nullptr);
    EXPECT_FALSE(alone.CheckLogOptions(loWsockInfo));
    {
        TSockLogger gone(nullptr);
        // No destination is set: the socket's check is about the kind of message and holds without
        // one.
        gone.SetLogOptions(LogSet(loWsockInfo));
        alone.SetSockLogger(&gone);
        EXPECT_TRUE(alone.CheckLogOptions(loWsockInfo));
    }
    EXPECT_EQ(alone.SockLogger(), nullptr); // told when the logger went away
}

TEST(SockLogger, FileNameEmptyAndAppendOrOverwrite) {
    TSockLogger logger(nullptr);
    try {
        logger.OpenLogFile();
        FAIL();
    } catch (const ELoggerException& e) {
        EXPECT_EQ(e.Message(), u"File name empty");
    }
    testsupport::TempDir dir;
    const auto path = dir.Path() / "old.log";
    logger.SetLogFileName(path.string());
    // loWsockInfo is left out, yet the call below must write: for DoDebugLog the options choose
    // the destination, not which messages pass.
    logger.SetLogOptions(LogSet(loDestFile));
    struct TCase {
        TLogFileOption Option;
        const char* Expected;
    };
    for (const TCase& c : {TCase{lfoAppend, "before\r\nnew\r\n"}, TCase{lfoOverwrite, "new\r\n"}}) {
        // Written anew for each case, so the file option alone decides whether "before" is still
        // there.
        WriteAll(path, "before\r\n");
        logger.SetLogFileOption(c.Option);
        logger.DoDebugLog(nullptr, loWsockInfo, "new");
        logger.CloseLogFile();
        EXPECT_EQ(ReadAll(path), c.Expected);
    }
}

} // namespace
