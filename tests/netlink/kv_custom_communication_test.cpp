/*
 * Checks how TKVCustomCommunication cuts received bytes into frames, using a link that lives in
 * memory. TTestLink feeds the same bytes in two ways: one at a time, through ReadFrame and
 * ReadChar, or as a span, through TakeWholeLine, AddChars and TakeFrame. Where a test runs both,
 * it wants the same frames, tail marks and drop counts from each. The format is set before any
 * bytes are read, and an unfinished frame stays in the link between reads.
 */
#include "netlink/kv_custom_communication.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A link whose received bytes are whatever the test gives it.
class TTestLink : public TKVCustomCommunication {
public:
    bool Open() override { return FOpen = true; }
    // The assignment yields false, so the negation reports success while the link becomes closed.
    bool Close() override { return !(FOpen = false); }
    bool IsOpen() override { return FOpen; }
    bool ReadChar(char& c) override {
        // False means that no byte waits now, not that the link has ended; a later Receive lets
        // reading go on.
        if (FIn.empty()) return false;
        c = FIn.front();
        FIn.pop_front();
        return true;
    }
    bool WriteChar(uint8_t c) override {
        FOut.push_back(static_cast<char>(c));
        return true;
    }
    bool Flush() override { return true; }

    void Receive(const std::string& bytes) { FIn.insert(FIn.end(), bytes.begin(), bytes.end()); }
    std::vector<std::string> Frames() {
        std::vector<std::string> frames;
        AnsiString frame;
        while (ReadFrame(frame))
            frames.push_back(frame);
        return frames;
    }

    // The same frames from the received bytes taken as one span.
    std::vector<std::string> SpanFrames() {
        // The input is copied out and cleared first, so a later call sees only new bytes; the
        // start of an unfinished frame is then held by the base class, not by FIn.
        const std::string in(FIn.begin(), FIn.end());
        FIn.clear();
        std::vector<std::string> frames;
        // Either call reports in used how many bytes it took, and the loop moves on by that. With
        // "1234567\nab\n" the first frame takes 8 bytes, so the next round starts at "ab\n".
        for (size_t at = 0, used = 0; at < in.size(); at += used) {
            AnsiString frame;
            if (TakeWholeLine(in.data() + at, in.size() - at, frame, used)) {
                frames.push_back(frame);
                continue;
            }
            // False means the span ran out, or bytes were passed over, before a frame was
            // complete. TakeFrame may follow only when it returns true.
            if (!AddChars(in.data() + at, in.size() - at, used)) continue;
            TakeFrame(frame);
            frames.push_back(frame);
        }
        return frames;
    }

    bool FOpen = true;
    std::deque<char> FIn;
    std::string FOut;
};

struct TFrameCase {
    const char* Name;
    const char* Start;
    const char* End;
    uint8_t Fixed;
    // A std::string and not a char pointer, because some inputs hold a NUL in the middle.
    std::string Input;
    std::vector<std::string> Frames;
};

TEST(KVCustomCommunication, FramesOfEachFormat) {
    // A frame holds up to 2048 bytes, and the byte that overflows it is dropped along with it,
    // 2049 in all. So 2048 bytes come whole, 3000 leave 3000 - 2049 = 951, and 5000 leave 5000 - 2
    // * 2049 = 902.
    const std::string line2048 = std::string(2047, 'x') + "\n";
    const std::string line3000 = std::string(2999, 'y') + "\n";
    // Start is a set of characters, any of which may begin a frame, while End is a sequence that
    // must match in full: in "abxabc" the first "ab" ends nothing. Only four start characters
    // count, so with "12345" the 5 in "5x1y" is skipped and the frame begins at 1.
    const TFrameCase cases[] = {
        {"feed line", "", "\n", 0, "T;12;36000500;0;61234\n", {"T;12;36000500;0;61234\n"}},
        {"carriage return stays", "", "\n", 0, "AB\r\n", {"AB\r\n"}},
        {"lone line feed", "", "\n", 0, "\n", {"\n"}},
        {"NUL dropped", "", "\n", 0, std::string("A\0B\n", 4), {"AB\n"}},
        {"2048 bytes whole", "", "\n", 0, line2048, {line2048}},
        {"3000 bytes keep the last 951", "", "\n", 0, line3000, {line3000.substr(2049)}},
        {"5000 bytes keep the last 902",
         "",
         "\n",
         0,
         std::string(4999, 'w') + "\n",
         {std::string(901, 'w') + "\n"}},
        {"short after long", "", "\n", 0, "1234567\nab\n", {"1234567\n", "ab\n"}},
        {"start set filters", "$", "\n", 0, "ab$12\n", {"$12\n"}},
        {"start with fixed 1 never completes", "$", "", 1, "$" + std::string(2100, 'z'), {}},
        {"end sequence of three", "", "abc", 0, "abxabc", {"abxabc"}},
        {"four start characters kept", "12345", "", 0, "5x1y", {"1y"}},
        {"fixed length 4", "", "", 4, "12345678", {"1234", "5678"}},
        {"no format: one byte each", "", "", 0, std::string("a\0b", 3), {"a", "b"}},
    };
    for (const TFrameCase& c : cases) {
        TTestLink link;
        link.SetFrameFormat(c.Start, c.End, c.Fixed);
        link.Receive(c.Input);
        EXPECT_EQ(link.Frames(), c.Frames) << c.Name;
        // A second link, so that nothing left over from the first way of reading can affect the
        // other.
        TTestLink spans;
        spans.SetFrameFormat(c.Start, c.End, c.Fixed);
        spans.Receive(c.Input);
        EXPECT_EQ(spans.SpanFrames(), c.Frames) << c.Name;
    }
}

TEST(KVCustomCommunication, PartialFrameWaitsForTheRest) {
    TTestLink link;
    link.SetFrameFormat("", "\n", 0);
    link.Receive("123");
    AnsiString frame = "old";
    EXPECT_FALSE(link.ReadFrame(frame));
    // On an open link a read that finds no whole frame still empties the caller's text; the "123"
    // is kept inside the link until "4\n" completes it.
    EXPECT_EQ(frame, "");
    link.Receive("4\n");
    EXPECT_TRUE(link.ReadFrame(frame));
    EXPECT_EQ(frame, "1234\n");
}

TEST(KVCustomCommunication, ClosedLinkLeavesTheTextAndWritesNothing) {
    TTestLink link;
    link.SetFrameFormat("", "\n", 0);
    link.Receive("A\n");
    link.Close();
    AnsiString frame = "kept";
    // A complete line is waiting, yet the closed link refuses it and does not touch the caller's
    // text, unlike an open link with only part of a frame.
    EXPECT_FALSE(link.ReadFrame(frame));
    EXPECT_EQ(frame, "kept");
    EXPECT_FALSE(link.WriteString("x"));
    link.Open();
    EXPECT_TRUE(link.WriteString(""));
    EXPECT_TRUE(link.WriteString("ok"));
    EXPECT_EQ(link.FOut, "ok");
}

} // namespace

// The rest of a line whose front outgrew a frame comes as a frame marked as
// a tail; a line dropped at its own line feed leaves no rest, so the next
// line is no tail (it used to be taken for one).
TEST(KVCustomCommunication, TheRestOfADroppedLineIsATailUnlessTheLineEndedThere) {
    struct TTailCase {
        const char* Name;
        size_t Length;    // of the long line, before its line feed
        // Counts the line feed too: a line of 2049 characters and its line feed is 2050 bytes, and
        // after 2049 are dropped the tail is the line feed alone.
        size_t TailBytes; // 0: no tail comes
    };
    const TTailCase cases[] = {
        {"a frame whole", 2047, 0},
        {"ended at its line feed", 2048, 0},
        {"one more", 2049, 1},
        {"ended at its line feed twice", 4097, 0},
        {"five thousand", 5000, 5001 - 2 * 2049},
    };
    for (const TTailCase& c : cases)
        for (const bool spans : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Name << (spans ? ", spans" : ", characters"));
            TTestLink link;
            link.SetFrameFormat("", "\n", 0);
            link.Receive(std::string(c.Length, 'x') + "\n");
            std::vector<bool> tails;
            std::vector<std::string> frames;
            // The empty first round reads the long line by itself; "ok\n" arrives only in the
            // second, so a tail mark wrongly kept from one read to the next would show.
            for (const std::string& line : {std::string(), std::string("ok\n")}) {
                link.Receive(line);
                for (const std::string& frame : spans ? link.SpanFrames() : link.Frames()) {
                    frames.push_back(frame);
                    // IsTailFrame is asked after the whole batch was read, so it speaks of the
                    // last frame. That works because no round here yields more than one.
                    tails.push_back(link.IsTailFrame());
                }
            }
            std::vector<std::string> expected;
            // With its line feed a line of 2047 characters just fits in 2048 bytes; from 2048
            // characters on the front is dropped.
            if (c.Length < 2048) expected.push_back(std::string(c.Length, 'x') + "\n");
            if (c.TailBytes != 0) expected.push_back(std::string(c.TailBytes - 1, 'x') + "\n");
            expected.push_back("ok\n");
            EXPECT_EQ(frames, expected);
            std::vector<bool> expectedTails(expected.size(), false);
            // A line with a tail has no whole frame before it, so the tail is the first frame.
            if (c.TailBytes != 0) expectedTails[0] = true;
            EXPECT_EQ(tails, expectedTails);
        }
}

TEST(KVCustomCommunication, DroppedFramesAreCounted) {
    // Character by character and span by span: a 5,000-byte line is dropped
    // twice (at 2,048 and 4,096 bytes) before its tail ends it.
    const std::string line = std::string(5000, 'x') + "\n" + "ok\n";
    for (const bool spans : {false, true}) {
        SCOPED_TRACE(spans ? "spans" : "characters");
        TTestLink link;
        link.SetFrameFormat("", "\n", 0);
        link.Receive(line);
        const std::vector<std::string> frames = spans ? link.SpanFrames() : link.Frames();
        // Fatal, because the lines below index both frames.
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].size(), 5001u - 2 * 2049);
        EXPECT_EQ(frames[1], "ok\n");
        // Drops are counted, not lines: one long line adds two, and its tail of 903 bytes,
        // delivered as a frame, adds none.
        EXPECT_EQ(link.GetDroppedFrameCount(), 2u);
    }
}
