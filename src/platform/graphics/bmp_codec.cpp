/*
 * Reads BMP files into 32-bit surfaces and writes surfaces back as uncompressed BMP. Reading goes
 * from the headers to a layout, then to the colour table and last to the pixels, either through
 * the RLE decoder or row by row through DecodeDibRow. Reads of the file beyond its two signature
 * bytes go through a bounds-checked reader, and bad data raises EInvalidGraphic. Writing builds
 * the same kind of layout from the pixel format and hands it to a row encoder.
 */
#include "platform/graphics/bmp_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/dib.h"
#include "platform/graphics/dib_rows.h"
#include "platform/graphics/graphic.h"

namespace {

[[noreturn]] void Invalid(const char16_t* why) {
    throw EInvalidGraphic(WideString(u"Image bitmap non valide : ") + why);
}

// Little-endian reads that refuse to leave the data.
class TReader {
public:
    TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    size_t Size() const { return FSize; }
    const uint8_t* At(size_t offset, size_t count) const {
        // Subtracting instead of adding offset and count keeps huge values from wrapping round.
        // With 100 bytes, offset 96 allows a count of 4, and 5 raises.
        if (offset > FSize || count > FSize - offset) Invalid(u"fichier tronqué");
        return FData + offset;
    }
    uint32_t U32(size_t offset) const {
        uint32_t v;
        // Fields such as the one at offset 10 are not aligned for their type, hence memcpy rather
        // than a pointer cast.
        std::memcpy(&v, At(offset, 4), 4);
        return v;
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint16_t U16(size_t offset) const {
        uint16_t v;
        std::memcpy(&v, At(offset, 2), 2);
        return v;
    }

private:
    const uint8_t* FData;
    size_t FSize;
};

TPixelFormat FormatOf(const TDibLayout& layout) {
    switch (layout.BitCount) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 16:
        // The green mask tells the two 16-bit layouts apart: 0x03E0 is five bits of green, while
        // other masks count as pf16bit.
        return layout.Masks[1] == 0x03E0 ? TPixelFormat::pf15bit : TPixelFormat::pf16bit;
    case 24:
        return TPixelFormat::pf24bit;
    default:
        return TPixelFormat::pf32bit;
    }
}

// RLE8 and RLE4: runs and absolute runs must stay within their row, deltas
// within the picture, and the data must hold every byte a code announces.
void DecodeRle(const TReader& in, size_t offset, const TDibLayout& layout, bool four,
               TSurface& surface) {
    const uint32_t background =
        layout.ColorTable.empty() ? 0xFF000000u : 0xFF000000u | layout.ColorTable[0];
    // Deltas, early line ends and an early end of the picture leave pixels unwritten; these show
    // colour 0 of the table.
    surface.FillRect(surface.BoundsRect(), background);
    auto colour = [&](uint32_t index) {
        return index < layout.ColorTable.size() ? 0xFF000000u | layout.ColorTable[index]
                                                : 0xFF000000u;
    };
    int32_t x = 0;
    int32_t row = 0; // counted from the bottom
    // Nothing is checked here: the caller must first make sure that the row exists and that the
    // whole run fits in it.
    auto put = [&](uint32_t index) {
        surface.ScanLine(layout.Height - 1 - row)[x++] = colour(index);
    };
    size_t p = offset;
    for (;;) {
        const uint8_t* code = in.At(p, 2);
        p += 2;
        if (code[0] > 0) {
            // x never exceeds the width, so the difference cannot be negative. At x = 8 in a row
            // of 10, a run of 2 fits and a run of 3 raises.
            if (row >= layout.Height || code[0] > layout.Width - x)
                Invalid(u"plage RLE hors de sa ligne");
            // An RLE4 run alternates the two halves of its byte: count 5 with 0x12 gives 1, 2, 1,
            // 2, 1.
            for (int i = 0; i < code[0]; ++i)
                put(four ? (i % 2 == 0 ? code[1] >> 4 : code[1] & 0xF) : code[1]);
            continue;
        }
        if (code[1] == 0) {
            x = 0;
            // The row may step past the last one here; only a later run that wants to write there
            // raises.
            ++row;
            continue;
        }
        // This code is the only normal way out; data without it runs on until the reader raises.
        if (code[1] == 1) return;
        if (code[1] == 2) {
            const uint8_t* delta = in.At(p, 2);
            p += 2;
            x += delta[0];
            row += delta[1];
            // Landing exactly on the right or top edge is allowed, because no pixel has been
            // written there yet.
            if (x > layout.Width || row > layout.Height)
                Invalid(u"déplacement RLE hors de l'image");
            continue;
        }
        const int count = code[1];
        const size_t bytes = four ? (count + 1) / 2 : count;
        const uint8_t* data = in.At(p, bytes);
        // Absolute runs are padded to an even length: 5 pixels of RLE4 take 3 bytes, and p moves
        // on by 4.
        p += (bytes + 1) & ~size_t{1};
        if (row >= layout.Height || count > layout.Width - x)
            Invalid(u"plage RLE hors de sa ligne");
        for (int i = 0; i < count; ++i)
            put(four ? (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0xF) : data[i]);
    }
}

// An index past a short colour table reads as black: the table then gains
// black, so that the bitmap writes back the pixels it shows (the writer
// takes the nearest entry of the table).
void AddBlackForIndexesPastTheTable(TSurface& surface, size_t maximum) {
    std::vector<uint32_t>& table = surface.ColorTable();
    // A full table has an entry for every possible index, so no pixel can have come from past its
    // end.
    if (table.empty() || table.size() >= maximum) return;
    if (std::find(table.begin(), table.end(), 0u) != table.end()) return;
    const uint32_t* pixels = surface.Bits();
    const uint32_t* end = pixels + static_cast<size_t>(surface.Width()) * surface.Height();
    if (std::find(pixels, end, 0xFF000000u) != end) table.push_back(0);
}

} // namespace

int BitsOfPixelFormat(TPixelFormat format) {
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pfDevice:
    case TPixelFormat::pf32bit:
    case TPixelFormat::pfCustom:
        return 32;
    }
    return 32;
}

void ReadBmp(const uint8_t* data, size_t size, TSurface& surface, TPixelFormat& format) {
    const TReader in(data, size);
    if (size < 2 || data[0] != 'B' || data[1] != 'M') Invalid(u"signature absente");
    const uint32_t pixelOffset = in.U32(10);
    const uint32_t headerSize = in.U32(14);
    TDibLayout layout;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    int64_t height = 0;
    size_t tableEntry = 4;
    // The 12-byte header has unsigned 16-bit sizes, three-byte table entries and neither
    // compression nor colour count, so those keep their initial values.
    if (headerSize == 12) {
        layout.Width = in.U16(18);
        height = in.U16(20);
        layout.BitCount = in.U16(24);
        tableEntry = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        layout.Width = in.I32(18);
        height = in.I32(22);
        if (in.U16(26) != 1) Invalid(u"nombre de plans");
        layout.BitCount = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
    } else {
        Invalid(u"en-tête inconnu");
    }
    const int bits = layout.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Invalid(u"nombre de bits par pixel");
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4) ||
        (compression == BI_BITFIELDS && bits != 16 && bits != 32) || compression > BI_BITFIELDS)
        Invalid(u"compression");
    // A negative height marks rows stored from the top: -200 means 200 rows, top row first.
    layout.BottomUp = height > 0;
    if (rle && !layout.BottomUp) Invalid(u"compression");
    // The height is held in 64 bits, so negating -2147483648 does not overflow, and the size is
    // checked before it is narrowed to 32 bits.
    CheckPictureSize(layout.Width, height < 0 ? -height : height);
    layout.Height = static_cast<int32_t>(height < 0 ? -height : height);
    size_t tableOffset = 14 + headerSize;
    if (compression == BI_BITFIELDS) {
        // The masks follow a 40-byte header and are part of the longer ones.
        for (int i = 0; i < 3; ++i)
            layout.Masks[i] = in.U32(54 + 4 * i);
        // Only headers of 56 bytes or more have a fourth mask, for alpha; at that offset a shorter
        // header is already followed by other data.
        if (headerSize >= 56) layout.Masks[3] = in.U32(66);
        layout.HasMasks = true;
        // After a 40-byte header the three masks push a colour table or pixels back by 12 bytes,
        // from 54 to 66.
        if (headerSize == 40) tableOffset += 12;
    } else if (bits == 16) {
        // Without masks in the file, 16 bits mean five bits for each colour.
        layout.Masks[0] = 0x7C00;
        layout.Masks[1] = 0x03E0;
        layout.Masks[2] = 0x001F;
        layout.HasMasks = true;
    }
    if (bits <= 8) {
        const uint32_t maximum = 1u << bits;
        // Zero means a full table, and a larger count is cut to what the bits can index: 8 bits
        // with a count of 0 or 1000 read 256 entries.
        const uint32_t count = colorsUsed == 0 || colorsUsed > maximum ? maximum : colorsUsed;
        const uint8_t* table = in.At(tableOffset, count * tableEntry);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* q = table + i * tableEntry;
            // Entries are stored blue, green, red and become 0x00RRGGBB.
            layout.ColorTable.push_back(uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0]);
        }
    }
    // From here on the caller's surface is altered, and bad pixel data can still raise, so a
    // caller wanting to keep its old picture passes a separate surface.
    surface.SetSize(0, 0);
    surface.SetSize(layout.Width, layout.Height);
    surface.ColorTable() = layout.ColorTable;
    format = FormatOf(layout);
    if (rle) {
        DecodeRle(in, pixelOffset, layout, compression == BI_RLE4, surface);
    } else {
        const auto rowBytes = static_cast<size_t>(DibRowBytes(layout.Width, bits));
        // One check covers all the rows, so the loop can use plain pointers.
        const uint8_t* pixels = in.At(pixelOffset, rowBytes * layout.Height);
        for (int32_t y = 0; y < layout.Height; ++y) {
            const int32_t stored = layout.BottomUp ? layout.Height - 1 - y : y;
            DecodeDibRow(layout, pixels + stored * rowBytes, surface.ScanLine(y));
        }
    }
    if (bits <= 8) AddBlackForIndexesPastTheTable(surface, size_t{1} << bits);
}

AnsiString WriteBmp(const TSurface& surface, TPixelFormat format) {
    TDibLayout layout;
    layout.Width = surface.Width();
    layout.Height = surface.Height();
    layout.BitCount = BitsOfPixelFormat(format);
    // Six bits of green need explicit masks, as ReadBmp takes 16 bits without them for 5-5-5. That
    // is how pf15bit is written, as plain BI_RGB.
    const bool fields = format == TPixelFormat::pf16bit;
    if (fields) {
        layout.Masks[0] = 0xF800;
        layout.Masks[1] = 0x07E0;
        layout.Masks[2] = 0x001F;
        layout.HasMasks = true;
    }
    if (layout.BitCount <= 8) {
        const auto maximum = size_t{1} << layout.BitCount;
        const auto& own = surface.ColorTable();
        layout.ColorTable =
            !own.empty() && own.size() <= maximum ? own : StandardColorTable(layout.BitCount);
    }
    const auto rowBytes = static_cast<size_t>(DibRowBytes(layout.Width, layout.BitCount));
    // Masks and colour table share the place after the header and never occur together. A table of
    // 256 colours gives 1024 bytes, so the pixels begin at 1078.
    const size_t tableBytes = fields ? 12 : layout.ColorTable.size() * 4;
    const size_t offset = 14 + 40 + tableBytes;
    const size_t total = offset + rowBytes * layout.Height;
    // The zero fill also supplies the header fields not set below and any row padding the encoder
    // leaves alone.
    AnsiString out(total, '\0');
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(b + at, &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(total));
    put32(10, static_cast<uint32_t>(offset));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(layout.Width));
    put32(22, static_cast<uint32_t>(layout.Height));
    put16(26, 1);
    put16(28, static_cast<uint16_t>(layout.BitCount));
    put32(30, fields ? BI_BITFIELDS : BI_RGB);
    put32(34, static_cast<uint32_t>(rowBytes * layout.Height));
    put32(38, 3780); // 96 pixels per inch
    put32(42, 3780);
    put32(46, static_cast<uint32_t>(layout.ColorTable.size()));
    if (fields)
        for (int i = 0; i < 3; ++i)
            put32(54 + 4 * i, layout.Masks[i]);
    for (size_t i = 0; i < layout.ColorTable.size(); ++i)
        put32(54 + 4 * i, layout.ColorTable[i]);
    TDibRowEncoder encoder(layout);
    // The positive height written above promises rows from the bottom up, so row 0 goes to the end
    // of the file.
    for (int32_t y = 0; y < layout.Height; ++y)
        encoder.Encode(surface.ScanLine(y), b + offset + (layout.Height - 1 - y) * rowBytes);
    return out;
}
