#include "netlink/kv_custom_communication.h"

#include <cstring>

namespace {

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

void TKVCustomCommunication::TakeFrame(AnsiString& frame) {
    frame.assign(FrameBuffer.get(), static_cast<size_t>(FrameLength));
    FrameLength = 0;
}

bool TKVCustomCommunication::IsStartChar(char c) const {
    return std::memchr(StartSet.Chars, c, StartSet.Count) != nullptr;
}

bool TKVCustomCommunication::EndsFrame() const {
    if (EndSequence.Count != 0) {
        if (FrameLength < EndSequence.Count) return false;
        if (std::memcmp(FrameBuffer.get() + FrameLength - EndSequence.Count, EndSequence.Chars,
                        EndSequence.Count) != 0)
            return false;
    }
    return FixedLength == 0 || FrameLength == FixedLength;
}
