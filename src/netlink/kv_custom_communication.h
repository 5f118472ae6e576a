#pragma once
// TKVCustomCommunication: the library's abstract byte link. A concrete link
// supplies open, close, the open test, reading one received character,
// writing one and flushing. The base assembles received characters into
// frames of a format: start characters (a frame must begin with one), an end
// sequence (a frame ends with it) and a fixed length, each optional. NUL
// bytes never enter a frame; a frame that outgrows 2048 bytes is dropped
// with the character that overflowed it, and counted. The rest of its line
// then comes as a frame of its own, marked as a tail (IsTailFrame), so that
// a reader can tell it from a line; a frame dropped at the character that
// completes its end sequence leaves no rest, and the next frame is a line.
// Every operation answers with a bool.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rtl/string_types.h"

class TKVCustomCommunication {
public:
    static constexpr int32_t kFrameSize = 2048;

    TKVCustomCommunication();
    virtual ~TKVCustomCommunication();
    TKVCustomCommunication(const TKVCustomCommunication&) = delete;
    TKVCustomCommunication& operator=(const TKVCustomCommunication&) = delete;

    // At most 4 start and 4 end characters are kept; the partial frame stays.
    virtual void SetFrameFormat(const char* start, const char* end, uint8_t fixedLength);
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() = 0;
    virtual bool ReadChar(char& c) = 0;
    // False on a closed link (the text untouched) or when no frame is complete
    // (the text emptied); the frame includes its start and end characters.
    virtual bool ReadFrame(AnsiString& frame);
    virtual bool WriteChar(uint8_t c) = 0;
    virtual bool WriteString(const AnsiString& text);
    virtual bool Flush() = 0;

    // Frames dropped so far for outgrowing kFrameSize.
    uint32_t GetDroppedFrameCount() const { return DroppedFrames; }
    // The frame last handed over is the rest of a line whose front was
    // dropped for outgrowing kFrameSize.
    bool IsTailFrame() const { return TailFrame; }

protected:
    struct TCharSet {
        uint8_t Count = 0;
        char Chars[4] = {};
    };

    bool ExtractFrame();
    // Adds one received character to the partial frame; true when that completes it.
    bool AddChar(char c) {
        if (c == 0) return false;
        if (FrameLength == kFrameSize) {
            DropFullFrame(c);
            return false;
        }
        FrameBuffer[FrameLength++] = c;
        if (FrameLength == 1 && StartSet.Count != 0) {
            if (!IsStartChar(c)) FrameLength = 0;
            return false;
        }
        return EndsFrame();
    }
    // Adds received characters until one completes a frame (true); used
    // tells how many were taken. The same as AddChar on each, faster for a
    // format of one end character only.
    bool AddChars(const char* chars, size_t count, size_t& used);
    // Takes a whole line from the front of chars into frame when the format
    // is one end character and no partial frame waits; false otherwise.
    bool TakeWholeLine(const char* chars, size_t count, AnsiString& frame, size_t& used);
    // Hands the complete frame over and starts the next.
    void TakeFrame(AnsiString& frame);
    // Drops the partial frame at the end of a connection: what follows is a line.
    void DropPartialFrame() {
        FrameLength = 0;
        TailPending = false;
    }

    std::unique_ptr<char[]> FrameBuffer;
    int32_t FrameLength = 0;
    TCharSet StartSet;
    TCharSet EndSequence;
    uint8_t FixedLength = 0;
    uint32_t DroppedFrames = 0;

private:
    bool IsStartChar(char c) const;
    bool EndsFrame() const;
    // Drops the full frame with c, the character that overflows it; the rest
    // of its line is a tail unless c completes the end sequence.
    void DropFullFrame(char c);
    // A frame is handed over: it is a tail when the line's front was dropped.
    void MarkFrameTaken() {
        TailFrame = TailPending;
        TailPending = false;
    }

    bool TailPending = false;
    bool TailFrame = false;
};
