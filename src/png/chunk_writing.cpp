// Chunks written back: each class rebuilds its data from the image first.
#include <cstring>
#include <zlib.h>

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_encoder.h"
#include "png/png_object.h"

bool TChunk::SaveData(TStream& stream) const {
    WriteChunk(stream, FTag, FBytes.data(), FBytes.size());
    return true;
}

bool TChunkIHDR::SaveToStream(TStream& stream) {
    FBytes.assign(13, 0);
    for (size_t i = 0; i < 4; ++i) {
        // Most significant byte first: a width of 800 (0x320) becomes 0, 0, 3, 32.
        FBytes[i] = uint8_t(Width >> (24 - 8 * i));
        FBytes[4 + i] = uint8_t(Height >> (24 - 8 * i));
    }
    // The depth must match the rows as they are encoded, and 2-bit images are held and written at
    // 4 bits.
    FBytes[8] = WrittenBitDepth(ColorType, BitDepth);
    FBytes[9] = ColorType;
    FBytes[10] = CompressionMethod;
    FBytes[11] = FilterMethod;
    // Taken from the image, not from the field read with the header, so a change made on the image
    // takes effect.
    FBytes[12] = FImage.InterlaceMethod() == imAdam7 ? 1 : 0;
    return SaveData(stream);
}

bool TChunkIDAT::SaveToStream(TStream& stream) {
    // The data is made from the bitmap alone; FBytes plays no part.
    EncodeImageData(FImage, stream, FReadInverse ? FReadInverse->data() : FImage.InverseGamma());
    return true;
}

bool TChunkPLTE::SaveToStream(TStream& stream) {
    const TChunkIHDR* header = GetHeader();
    const uint8_t* inverse = FReadInverse ? FReadInverse->data() : FImage.InverseGamma();
    // Entries stay black when there is no header, and so do those from 256 on, for which the
    // colour table has no place.
    FBytes.assign(size_t(FEntryCount) * 3, 0);
    for (uint32_t i = 0; header && i < FEntryCount && i < 256; ++i) {
        const TRGBQuad& q = header->BitmapInfo().bmiColors[i];
        // The colour table holds values after gamma, and the inverse table leads back to the
        // file's values.
        FBytes[i * 3] = inverse[q.rgbRed];
        FBytes[i * 3 + 1] = inverse[q.rgbGreen];
        FBytes[i * 3 + 2] = inverse[q.rgbBlue];
    }
    return SaveData(stream);
}

bool TChunktRNS::SaveToStream(TStream& stream) {
    const size_t length = FBytes.size();
    // FBytes gives only the length here; the values come from FAlphaValues, so changes made there
    // are written.
    if (length <= 256) FBytes.assign(FAlphaValues, FAlphaValues + length);
    const TChunkIHDR* header = GetHeader();
    if (header && header->ColorType == COLOR_GRAYSCALE && header->BitDepth == 2 &&
        FBytes.size() >= 2) {
        // The image goes out at 4 bits, where level s of 2 bits is 5 s.
        const unsigned s = FBytes[1] & 3u;
        // The transparent grey is a 16-bit sample with the level in its low byte. Level 2 of 3
        // becomes 10 of 15, the same grey.
        FBytes[0] = 0;
        FBytes[1] = uint8_t(5 * s);
        const bool saved = SaveData(stream);
        FBytes.assign(FAlphaValues, FAlphaValues + length);
        return saved;
    }
    return SaveData(stream);
}

void TChunktIME::Assign(const TChunk& source) {
    TChunk::Assign(source);
    if (const auto* t = dynamic_cast<const TChunktIME*>(&source)) {
        Year = t->Year;
        Month = t->Month;
        Day = t->Day;
        Hour = t->Hour;
        Minute = t->Minute;
        Second = t->Second;
    }
}

bool TChunktIME::SaveToStream(TStream& stream) {
    // The year takes two bytes, high byte first: 2024 (0x7E8) becomes 7 and 232.
    FBytes = {uint8_t(Year >> 8), uint8_t(Year), Month, Day, Hour, Minute, Second};
    return SaveData(stream);
}

bool TChunktEXt::SaveToStream(TStream& stream) {
    FBytes.assign(Keyword.begin(), Keyword.end());
    // The zero separates keyword and text. The text has no terminator, as the chunk's length ends
    // it.
    FBytes.push_back(0);
    FBytes.insert(FBytes.end(), Text.begin(), Text.end());
    return SaveData(stream);
}

bool TChunkzTXt::SaveToStream(TStream& stream) {
    // An empty text is replaced by one space, and the chunk itself keeps that space afterwards.
    if (Text.empty()) Text = " ";
    // compressBound gives the worst case, so the buffer is large enough; compress2 then sets size
    // to the bytes used.
    uLongf size = compressBound(uLong(Text.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(Text.data()),
                  uLong(Text.size()), FImage.CompressionLevel()) != Z_OK)
        return true;
    FBytes.assign(Keyword.begin(), Keyword.end());
    // The first zero ends the keyword, the second is the compression method, 0 for deflate.
    FBytes.push_back(0);
    FBytes.push_back(0);
    // Only the first size bytes were written by compress2; the rest of the buffer must not go out.
    FBytes.insert(FBytes.end(), packed.begin(), packed.begin() + ptrdiff_t(size));
    return SaveData(stream);
}
