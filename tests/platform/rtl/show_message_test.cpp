#include "platform/rtl/show_message.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/message_capture.h"
#include "support/temp_dir.h"

namespace {

// Points stderr at another descriptor for the life of the object.
class StderrRedirect {
public:
    explicit StderrRedirect(int fd) : FSaved(dup(STDERR_FILENO)) { dup2(fd, STDERR_FILENO); }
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
    while (write(ends[1], block.data(), block.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0); // a blocking write would now wait for a reader
    {
        StderrRedirect redirect(ends[1]);
        ShowMessage(u"dropped");
    }
    close(ends[0]);
    close(ends[1]);
}

} // namespace
