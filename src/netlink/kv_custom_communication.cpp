/*
 * Assembles received characters into frames. ReadFrame pulls them one at a time through ReadChar
 * and AddChar, while AddChars and TakeWholeLine serve a link that already holds a block of them.
 * Both ways share FrameBuffer and FrameLength, so an unfinished frame waits there for the next
 * call. Once a frame is complete, TakeFrame has to run before more characters are added, because
 * completing a frame does not reset the length.
 */
#include "netlink/kv_custom_communication.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies no terminator and leaves old characters beyond count, so users must go by count. Null or
// empty text gives 0, which switches that part of the format off.
void Fill(const char* text, uint8_t& count, char* chars) {
    count = 0;
    for (; text && text[count] != 0 && count < 4; ++count)
        chars[count] = text[count];
}

} // namespace

TKVCustomCommunication::TKVCustomCommunication()
    : FrameBuffer(std::make_unique<char[]>(kFrameSize)) {}

TKVCustomCommunication::~TKVCustomCommunication() = default;

void TKVCustomCommunication::SetFrameFormat(const char* start, const char* end,
                                            uint8_t fixedLength) {
    Fill(start, StartSet.Count, StartSet.Chars);
    Fill(end, EndSequence.Count, EndSequence.Chars);
    FixedLength = fixedLength;
}

bool TKVCustomCommunication::ReadFrame(AnsiString& frame) {
    if (!IsOpen()) return false;
    frame.clear();
    if (!ExtractFrame()) return false;
    TakeFrame(frame);
    return true;
}

bool TKVCustomCommunication::WriteString(const AnsiString& text) {
    if (!IsOpen()) return false;
    for (char c : text)
        if (!WriteChar(static_cast<uint8_t>(c))) return false;
    return true;
}

bool TKVCustomCommunication::ExtractFrame() {
    if (!IsOpen()) return false;
    char c;
    while (ReadChar(c))
        if (AddChar(c)) return true;
    return false;
}

// With "\n" as the only end character, "ab\ncd" sets used to 3 and returns true; "cd" is left for
// the caller to pass again.
bool TKVCustomCommunication::AddChars(const char* chars, size_t count, size_t& used) {
    used = 0;
    const bool lineFormat = StartSet.Count == 0 && FixedLength == 0 && EndSequence.Count == 1;
    const char* end =
        lineFormat ? static_cast<const char*>(std::memchr(chars, EndSequence.Chars[0], count))
                   : nullptr;
    const size_t take = end ? static_cast<size_t>(end - chars) + 1 : count;
    // AddChar skips NUL bytes, but a block copy would carry them into the frame, so such input
    // goes character by character.
    if (!lineFormat || std::memchr(chars, 0, take)) {
        while (used < count)
            if (AddChar(chars[used++])) return true;
        return false;
    }
    // No NUL among them: copy runs, dropping a full frame with the character
    // that would overflow it, as AddChar does.
    while (used < take) {
        // With 2047 bytes held and "xy\n" to come, x fills the buffer, y is dropped with it, and
        // "\n" alone then completes a tail frame.
        if (FrameLength == kFrameSize) {
            DropFullFrame(chars[used++]);
            continue;
        }
        const size_t run = std::min(take - used, static_cast<size_t>(kFrameSize - FrameLength));
        std::memcpy(FrameBuffer.get() + FrameLength, chars + used, run);
        FrameLength += static_cast<int32_t>(run);
        used += run;
    }
    // If the end character itself overflowed the frame, the length is 0 and nothing is complete;
    // the length test also keeps the index from going below 0.
    return end && FrameLength > 0 && FrameBuffer[FrameLength - 1] == EndSequence.Chars[0];
}

bool TKVCustomCommunication::TakeWholeLine(const char* chars, size_t count, AnsiString& frame,
                                           size_t& used) {
    if (FrameLength != 0 || StartSet.Count != 0 || FixedLength != 0 || EndSequence.Count != 1)
        return false;
    // A longer line finds no end within the limit and is left to AddChars, which drops and counts
    // it. On false, frame and used stay untouched.
    const size_t limit = std::min(count, static_cast<size_t>(kFrameSize));
    const auto* end = static_cast<const char*>(std::memchr(chars, EndSequence.Chars[0], limit));
    if (!end || std::memchr(chars, 0, static_cast<size_t>(end - chars))) return false;
    used = static_cast<size_t>(end - chars) + 1;
    frame.assign(chars, used);
    MarkFrameTaken();
    return true;
}

void TKVCustomCommunication::TakeFrame(AnsiString& frame) {
    frame.assign(FrameBuffer.get(), static_cast<size_t>(FrameLength));
    FrameLength = 0;
    MarkFrameTaken();
}

// Needs a full buffer. A line of 5000 bytes with a one-character end loses 2049 bytes twice,
// counts two drops, and its last 902 bytes come as a tail. With "\r\n", a "\n" arriving after a
// stored "\r" completes the sequence, so no tail follows.
void TKVCustomCommunication::DropFullFrame(char c) {
    const int32_t before = EndSequence.Count - 1;
    const bool ends = EndSequence.Count != 0 && c == EndSequence.Chars[before] &&
                      std::memcmp(FrameBuffer.get() + FrameLength - before, EndSequence.Chars,
                                  static_cast<size_t>(before)) == 0;
    FrameLength = 0;
    ++DroppedFrames;
    TailPending = !ends;
}

bool TKVCustomCommunication::IsStartChar(char c) const {
    return std::memchr(StartSet.Chars, c, StartSet.Count) != nullptr;
}

// When both an end sequence and a fixed length are set, both must be met at the same character.
// With neither, every character tested here completes a frame.
bool TKVCustomCommunication::EndsFrame() const {
    if (EndSequence.Count != 0) {
        if (FrameLength < EndSequence.Count) return false;
        if (std::memcmp(FrameBuffer.get() + FrameLength - EndSequence.Count, EndSequence.Chars,
                        EndSequence.Count) != 0)
            return false;
    }
    return FixedLength == 0 || FrameLength == FixedLength;
}
