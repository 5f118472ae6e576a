#pragma once
// zlib streams for the PNG tests, made and read apart from the decoder.
#include <gtest/gtest.h>

#include <zlib.h>

#include "png_test_support.h"

namespace pngtest {

// A zlib stream of the data at the level, with a preset dictionary when one
// is given, made with the strategy.
inline Bytes Deflate(const Bytes& data, int level = 6, const Bytes& dictionary = {},
                     int strategy = Z_DEFAULT_STRATEGY) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    if (!dictionary.empty()) deflateSetDictionary(&z, dictionary.data(), uInt(dictionary.size()));
    Bytes out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The data of a whole zlib stream; the test fails on a damaged one.
inline Bytes Inflate(const Bytes& data) {
    z_stream z{};
    inflateInit(&z);
    Bytes out;
    uint8_t buffer[65536];
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof(buffer);
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - z.avail_out));
    }
    inflateEnd(&z);
    EXPECT_EQ(rc, Z_STREAM_END);
    return out;
}

} // namespace pngtest
