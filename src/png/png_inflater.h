#pragma once
// Inflating the zlib stream of a PNG image's data (a two-byte header, DEFLATE
// blocks, the Adler-32 of the data), as fast as the data allows.
//
// The output comes a batch at a time from a window that keeps the 32 KiB
// before each batch, so the caller reads a batch in place. The input is
// pulled from a source in two ways: ahead, within what the source can give
// without moving on (the rest of the current chunk), and when the decoder
// cannot go on without more bits. So the source moves to the next chunk only
// where zlib's inflate, given no more input, would stop for more.
//
// Results are zlib's codes, as zlib's inflate gives them for the same stream
// fed the same way: the same data, Z_DATA_ERROR wherever it finds the stream
// invalid (header, block type, stored lengths, code sets, codes, distances
// too far back, the Adler-32), Z_NEED_DICT for a preset dictionary, and the
// same input read before each result.
#include <cstddef>
#include <cstdint>
#include <memory>

class TPngInflater {
public:
    // Where the compressed bytes come from. Fill writes at most size bytes
    // and returns how many; 0 when there are none. With needed false the
    // inflater only reads ahead: the source gives what it has without moving
    // on.
    class TSource {
    public:
        virtual size_t Fill(uint8_t* buffer, size_t size, bool needed) = 0;

    protected:
        TSource() = default;
        TSource(const TSource&) = default;
        TSource& operator=(const TSource&) = default;
        ~TSource() = default;
    };

    TPngInflater();
    ~TPngInflater();
    TPngInflater(const TPngInflater&) = delete;
    TPngInflater& operator=(const TPngInflater&) = delete;

    // Starts a new stream, handed out in batches of at most capacity bytes.
    void Begin(TSource& source, size_t capacity);
    // Inflates up to count more bytes (at most the capacity), which then
    // stand at Data() until the next call. Returns Z_OK when count bytes were
    // made, Z_STREAM_END when the stream ended (Produced() may be less),
    // Z_BUF_ERROR when the source had no more input, Z_DATA_ERROR or
    // Z_NEED_DICT.
    int Inflate(size_t count);
    const uint8_t* Data() const { return FData; }
    size_t Produced() const { return FProduced; }

    // Gives back a window made larger than kKeptCapacity for a wide image.
    void Trim();
    static constexpr size_t kKeptCapacity = size_t(256) << 10;

private:
    struct TState;
    std::unique_ptr<TState> S;
    const uint8_t* FData = nullptr;
    size_t FProduced = 0;
};
