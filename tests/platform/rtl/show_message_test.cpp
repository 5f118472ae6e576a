#include "platform/rtl/show_message.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/message_capture.h"
#include "support/temp_dir.h"

namespace {

// Points stderr at another descriptor for the life of the object.
class StderrRedirect {
public:
    explicit StderrRedirect(int fd) : FSaved(dup(STDERR_FILENO)) { dup2(fd, STDERR_FILENO); }
    StderrRedirect(const StderrRedirect&) = delete;
    StderrRedirect& operator=(const StderrRedirect&) = delete;
    ~StderrRedirect() {
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
    }

private:
    int FSaved;
};

TEST(ShowMessage, InstalledHandlerTakesTheTextsAndTheGuardRestoresThePrevious) {
    std::vector<WideString> outer;
    rtl::TScopedShowMessageHandler first([&](const WideString& t) { outer.push_back(t); });
    {
        testsupport::MessageCapture inner;
        ShowMessage(u"Équipe «A»");
        EXPECT_EQ(inner.Take(), u"Équipe «A»");
    }
    ShowMessage(u"after");
    EXPECT_EQ(outer, std::vector<WideString>{u"after"});
}

TEST(ShowMessage, DefaultHandlerWritesOneUtf8LineToStderr) {
    testsupport::TempDir dir;
    const int fd = open(dir.Narrow("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
        StderrRedirect redirect(fd);
        ShowMessage(u"Zoë");
    }
    close(fd);
    EXPECT_EQ(testsupport::ReadBytes(dir.Narrow("err.txt")), "Zo\xC3\xAB\n");
}

TEST(ShowMessage, DefaultHandlerDoesNotWaitForAFullStderr) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(ends[1], block.data(), block.size()) > 0) {}
    fcntl(ends[1], F_SETFL, 0); // a blocking write would now wait for a reader
    {
        StderrRedirect redirect(ends[1]);
        ShowMessage(u"dropped");
    }
    close(ends[0]);
    close(ends[1]);
}

// A long text meets a pipe with only one page of room left: the handler writes
// what fits and drops the rest. Should the write block, a watchdog drains the
// pipe after a deadline so the test fails instead of hanging.
TEST(ShowMessage, DefaultHandlerDoesNotWaitWhenALongTextOutgrowsTheRoomLeft) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    std::string page(4096, 'x');
    while (write(ends[1], page.data(), page.size()) > 0) {}
    ASSERT_EQ(read(ends[0], page.data(), page.size()), 4096);
    fcntl(ends[1], F_SETFL, 0);

    std::mutex mutex;
    std::condition_variable shown;
    std::atomic<bool> returned{false};
    std::atomic<bool> blocked{false};
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (shown.wait_for(lock, std::chrono::seconds(10), [&] { return returned.load(); })) return;
        lock.unlock();
        blocked = true;
        char drain[4096];
        while (!returned)
            (void)!read(ends[0], drain, sizeof drain);
    });
    {
        StderrRedirect redirect(ends[1]);
        ShowMessage(WideString(20000, u'y'));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
    }
    shown.notify_one();
    watchdog.join();
    close(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(blocked);
}

} // namespace
