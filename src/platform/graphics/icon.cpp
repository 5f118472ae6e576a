#include "platform/graphics/icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/dib_rows.h"
#include "platform/graphics/qt_font.h"

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic(u"Icône non valide"); }

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

const uint8_t* At(const AnsiString& data, uint64_t offset, uint64_t count) {
    if (offset > data.size() || count > data.size() - offset) Invalid();
    return reinterpret_cast<const uint8_t*>(data.data()) + offset;
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool IsIconSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxIconSide && height <= kMaxIconSide;
}

void CheckIconSize(int64_t width, int64_t height) {
    if (!IsIconSize(width, height)) Invalid();
}

const uint8_t kPngStart[4] = {0x89, 'P', 'N', 'G'};

bool IsPng(const uint8_t* data, size_t size) {
    return size >= 4 && std::memcmp(data, kPngStart, 4) == 0;
}

struct TPictureSize {
    int64_t Width = 0;
    int64_t Height = 0;
};

// The size a picture's header gives: a PNG's first chunk (IHDR), a DIB's
// header (whose height counts the mask too); 0 x 0 when it has none.
TPictureSize HeaderSize(const uint8_t* data, size_t size) {
    if (IsPng(data, size)) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return {};
        return {BigEndian32(data + 16), BigEndian32(data + 20)};
    }
    if (size < 40) return {};
    return {static_cast<int32_t>(U32(data + 4)), static_cast<int32_t>(U32(data + 8)) / 2};
}

bool FitsAnIcon(TPictureSize picture) { return IsIconSize(picture.Width, picture.Height); }

// A PNG larger than an icon that can be read straight at an icon's size.
bool ScalesToAnIcon(const uint8_t* data, size_t size) {
    const TPictureSize picture = HeaderSize(data, size);
    return IsPng(data, size) && picture.Width > 0 && picture.Height > 0 &&
           picture.Width <= kMaxScaledIconSide && picture.Height <= kMaxScaledIconSide &&
           !FitsAnIcon(picture);
}

// The picture's size brought to side pixels on its longer side.
QSize FittedTo(TPictureSize picture, int32_t side) {
    const int64_t longer = std::max(picture.Width, picture.Height);
    auto fit = [&](int64_t length) {
        return static_cast<int>(std::max<int64_t>(1, (length * side + longer / 2) / longer));
    };
    return {fit(picture.Width), fit(picture.Height)};
}

// A PNG decoded whole by Qt; one larger than an icon (at most
// kMaxScaledIconSide a side, 4 MB of pixels) brought down to side pixels with
// its colours weighted by their alpha. Qt's own reading at a smaller size
// averages colour and alpha apart, which blends the antialiased edge with the
// transparent black around it into a dark ring, and un-premultiplying that
// afterwards is right only where the transparent pixels are black.
QImage DecodePng(const uint8_t* data, size_t size, TPictureSize picture, int32_t side) {
    PrepareQtImageReading();
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    if (image.isNull() || FitsAnIcon(picture)) return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(FittedTo(picture, side), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A PNG picture inside the icon, or a PNG file: decoded by Qt when its
// header gives an icon's size, brought down to side pixels when it is larger,
// up to kMaxScaledIconSide a side, refused past that; its alpha makes the mask.
void ReadPng(const uint8_t* data, size_t size, int32_t side, TIcon& icon) {
    const TPictureSize picture = HeaderSize(data, size);
    if (!FitsAnIcon(picture) && !(ScalesToAnIcon(data, size) && IsIconSize(side, side))) Invalid();
    const QImage image = DecodePng(data, size, picture, side);
    if (image.isNull()) Invalid();
    CheckIconSize(image.width(), image.height());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    icon.SetSize(argb.width(), argb.height());
    for (int32_t y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        std::memcpy(icon.ColorBitmap().ScanLine(y), row, static_cast<size_t>(argb.width()) * 4);
        for (int32_t x = 0; x < argb.width(); ++x)
            icon.MaskBitmap().ScanLine(y)[x] =
                (row[x] >> 24) == 0 ? TIcon::kMaskTransparent : TIcon::kMaskOpaque;
    }
}

// A 32-bit picture that uses its alpha channel (not every alpha byte 0, as
// older files leave them) is transparent where its alpha is 0, whatever the
// mask says: many files leave the mask empty and keep the shape in the alpha.
void HideClearPixels(TIcon& icon) {
    bool usesAlpha = false;
    for (int32_t y = 0; y < icon.Height() && !usesAlpha; ++y)
        for (int32_t x = 0; x < icon.Width() && !usesAlpha; ++x)
            usesAlpha = (icon.ColorBitmap().ScanLine(y)[x] >> 24) != 0;
    if (!usesAlpha) return;
    for (int32_t y = 0; y < icon.Height(); ++y)
        for (int32_t x = 0; x < icon.Width(); ++x)
            if ((icon.ColorBitmap().ScanLine(y)[x] >> 24) == 0)
                icon.MaskBitmap().ScanLine(y)[x] = TIcon::kMaskTransparent;
}

// A DIB picture: header with the height of colours and mask together, the
// colour table, the colour rows, then the 1-bit AND mask rows.
void ReadDib(const AnsiString& file, uint64_t offset, uint64_t size, TIcon& icon) {
    const uint8_t* header = At(file, offset, 40);
    if (U32(header) < 40 || size < 40) Invalid();
    TDibLayout layout;
    layout.Width = static_cast<int32_t>(U32(header + 4));
    const auto doubled = static_cast<int32_t>(U32(header + 8));
    layout.BitCount = header[14] | header[15] << 8;
    if (layout.Width <= 0 || doubled <= 0 || U32(header + 16) != BI_RGB) Invalid();
    if (layout.BitCount != 1 && layout.BitCount != 4 && layout.BitCount != 8 &&
        layout.BitCount != 24 && layout.BitCount != 32)
        Invalid();
    layout.Height = doubled / 2;
    CheckIconSize(layout.Width, layout.Height);
    uint64_t at = offset + U32(header);
    if (layout.BitCount <= 8) {
        const uint32_t used = U32(header + 32);
        const uint32_t maximum = 1u << layout.BitCount;
        const uint32_t count = used == 0 || used > maximum ? maximum : used;
        const uint8_t* table = At(file, at, uint64_t{count} * 4);
        for (uint32_t i = 0; i < count; ++i)
            layout.ColorTable.push_back(U32(table + 4 * i) & 0xFFFFFF);
        at += uint64_t{count} * 4;
    }
    const auto colourRow = static_cast<uint64_t>(DibRowBytes(layout.Width, layout.BitCount));
    const auto maskRow = static_cast<uint64_t>(DibRowBytes(layout.Width, 1));
    const uint8_t* colours = At(file, at, colourRow * layout.Height);
    const uint8_t* mask = At(file, at + colourRow * layout.Height, maskRow * layout.Height);
    icon.SetSize(layout.Width, layout.Height);
    for (int32_t y = 0; y < layout.Height; ++y) {
        const int32_t stored = layout.Height - 1 - y;
        DecodeDibRow(layout, colours + stored * colourRow, icon.ColorBitmap().ScanLine(y));
        uint32_t* m = icon.MaskBitmap().ScanLine(y);
        for (int32_t x = 0; x < layout.Width; ++x)
            m[x] = (mask[stored * maskRow + x / 8] >> (7 - x % 8)) & 1 ? TIcon::kMaskTransparent
                                                                       : TIcon::kMaskOpaque;
    }
    if (layout.BitCount == 32) HideClearPixels(icon);
}

} // namespace

TIcon::TIcon() : FColor(std::make_unique<TBitmap>()), FMask(std::make_unique<TBitmap>()) {
    FColor->Canvas().Brush().SetColor(clBlack);
    FMask->Canvas().Brush().SetColor(clWhite);
    FMask->SetPixelFormat(TPixelFormat::pf1bit);
}

TIcon::~TIcon() = default;

std::unique_ptr<TGraphic> TIcon::NewGraphic() const { return std::make_unique<TIcon>(); }

bool TIcon::Empty() const { return FColor->Empty(); }
int32_t TIcon::Width() const { return FColor->Width(); }
int32_t TIcon::Height() const { return FColor->Height(); }

void TIcon::SetSize(int32_t width, int32_t height) {
    if (width == Width() && height == Height()) return;
    FColor->SetSize(width, height);
    FMask->SetSize(width, height);
    Changed();
}

bool TIcon::IsTransparentAt(int32_t x, int32_t y) const {
    return (FMask->Surface().Pixel(x, y) & 0xFFFFFF) != 0;
}

void TIcon::Assign(const TPersistent* source) {
    const auto* icon = dynamic_cast<const TIcon*>(source);
    if (!icon) {
        TGraphic::Assign(source);
        return;
    }
    if (icon == this) return;
    FColor->Assign(icon->FColor.get());
    FMask->Assign(icon->FMask.get());
    Changed();
}

void TIcon::AssignTo(TPersistent* dest) const {
    auto* bitmap = dynamic_cast<TBitmap*>(dest);
    if (!bitmap) {
        TGraphic::AssignTo(dest);
        return;
    }
    bitmap->Assign(FColor.get());
    for (int32_t y = 0; y < Height(); ++y)
        for (int32_t x = 0; x < Width(); ++x)
            if (IsTransparentAt(x, y)) bitmap->ScanLine(y)[x] = 0xFF000000;
}

namespace {

// The directory of an ICO file: its pictures' sides (0 in a byte is 256),
// bit counts, sizes and offsets.
struct TIconEntry {
    int32_t Side = 0;
    int32_t BitCount = 0;
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

std::vector<TIconEntry> Directory(const AnsiString& file) {
    const uint8_t* dir = At(file, 0, 6);
    const int count = dir[4] | dir[5] << 8;
    if (dir[0] != 0 || dir[1] != 0 || dir[2] != 1 || dir[3] != 0 || count == 0) Invalid();
    std::vector<TIconEntry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = At(file, 6 + 16 * static_cast<uint64_t>(i), 16);
        const int32_t bits = entry[6] | entry[7] << 8;
        entries.push_back({entry[0] == 0 ? 256 : entry[0], bits == 0 ? 32 : bits, U32(entry + 8),
                           U32(entry + 12)});
    }
    return entries;
}

// The entry's picture when it lies in the file; null otherwise.
const uint8_t* PictureOf(const AnsiString& file, const TIconEntry& entry) {
    if (entry.Offset > file.size() || entry.Size > file.size() - entry.Offset) return nullptr;
    return reinterpret_cast<const uint8_t*>(file.data()) + entry.Offset;
}

// Whether the entry's picture lies in the file and its header gives an
// icon's size.
bool FitsAnIcon(const AnsiString& file, const TIconEntry& entry) {
    const uint8_t* picture = PictureOf(file, entry);
    return picture && FitsAnIcon(HeaderSize(picture, entry.Size));
}

// Among the PNG pictures larger than an icon that can be read at an icon's
// size, the smallest (the directory says 256 for each); null when none.
const TIconEntry* SmallestScalable(const AnsiString& file, const std::vector<TIconEntry>& entries) {
    const TIconEntry* best = nullptr;
    int64_t bestSide = 0;
    for (const TIconEntry& entry : entries) {
        const uint8_t* picture = PictureOf(file, entry);
        if (!picture || !ScalesToAnIcon(picture, entry.Size)) continue;
        const TPictureSize header = HeaderSize(picture, entry.Size);
        const int64_t side = std::max(header.Width, header.Height);
        if (!best || side < bestSide) best = &entry, bestSide = side;
    }
    return best;
}

// Better for a side of size: the same side, else the smallest larger one,
// else the largest; then the deepest colours.
bool BetterEntry(const TIconEntry& a, const TIconEntry& b, int32_t size) {
    auto rank = [size](const TIconEntry& e) { return e.Side == size ? 0 : e.Side > size ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.Side != b.Side) return rank(a) == 1 ? a.Side < b.Side : a.Side > b.Side;
    return a.BitCount > b.BitCount;
}

} // namespace

void TIcon::LoadFromStream(TStream& stream) {
    const AnsiString file = ReadStreamRest(stream);
    const TIconEntry first = Directory(file).front();
    LoadEntry(file, first.Size, first.Offset, kMaxIconSide);
}

void TIcon::LoadFromStreamNearest(TStream& stream, int32_t size) {
    const AnsiString file = ReadStreamRest(stream);
    const std::vector<TIconEntry> entries = Directory(file);
    const TIconEntry* best = nullptr;
    for (const TIconEntry& entry : entries)
        if (FitsAnIcon(file, entry) && (!best || BetterEntry(entry, *best, size))) best = &entry;
    if (!best) best = SmallestScalable(file, entries);
    if (!best) Invalid();
    LoadEntry(file, best->Size, best->Offset, size);
}

void TIcon::LoadFromPngStream(TStream& stream, int32_t size) {
    const AnsiString file = ReadStreamRest(stream);
    TIcon loaded;
    ReadPng(reinterpret_cast<const uint8_t*>(file.data()), file.size(), size, loaded);
    FColor->Assign(loaded.FColor.get());
    FMask->Assign(loaded.FMask.get());
    Changed();
}

void TIcon::LoadEntry(const AnsiString& file, uint32_t size, uint32_t offset, int32_t side) {
    const uint8_t* data = At(file, offset, size);
    TIcon loaded;
    if (IsPng(data, size))
        ReadPng(data, size, side, loaded);
    else
        ReadDib(file, offset, size, loaded);
    FColor->Assign(loaded.FColor.get());
    FMask->Assign(loaded.FMask.get());
    Changed();
}

std::unique_ptr<TIcon> TIcon::Stretched(int32_t width, int32_t height) const {
    auto stretched = std::make_unique<TIcon>();
    stretched->SetSize(width, height);
    StretchBlt(&stretched->FColor->Surface(), 0, 0, width, height, &FColor->Surface(), 0, 0,
               Width(), Height(), SRCCOPY);
    StretchBlt(&stretched->FMask->Surface(), 0, 0, width, height, &FMask->Surface(), 0, 0, Width(),
               Height(), SRCCOPY);
    return stretched;
}

void TIcon::SaveToStream(TStream& stream) const {
    const int32_t w = Width();
    const int32_t h = Height();
    const auto maskRow = static_cast<size_t>(DibRowBytes(w, 1));
    const size_t imageSize = 40 + static_cast<size_t>(w) * h * 4 + maskRow * h;
    AnsiString out(6 + 16 + imageSize, '\0');
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); };
    b[2] = 1;
    b[4] = 1;
    b[6] = static_cast<uint8_t>(w >= 256 ? 0 : w);
    b[7] = static_cast<uint8_t>(h >= 256 ? 0 : h);
    b[10] = 1;
    b[12] = 32;
    put32(14, static_cast<uint32_t>(imageSize));
    put32(18, 22);
    put32(22, 40);
    put32(26, static_cast<uint32_t>(w));
    put32(30, static_cast<uint32_t>(2 * h));
    b[34] = 1;
    b[36] = 32;
    uint8_t* colours = b + 22 + 40;
    uint8_t* mask = colours + static_cast<size_t>(w) * h * 4;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t stored = h - 1 - y;
        std::memcpy(colours + static_cast<size_t>(stored) * w * 4, FColor->Surface().ScanLine(y),
                    static_cast<size_t>(w) * 4);
        for (int32_t x = 0; x < w; ++x)
            if (IsTransparentAt(x, y))
                mask[stored * maskRow + x / 8] =
                    static_cast<uint8_t>(mask[stored * maskRow + x / 8] | (0x80 >> (x % 8)));
    }
    WriteStreamBytes(stream, out);
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) {
    HDC dest = canvas.Handle();
    if (!dest || Empty() || rect.IsEmpty()) return;
    const TRect clip = IntersectRect(rect, dest->BoundsRect());
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const int32_t sy = StretchSourceIndex(y - rect.Top, Height(), rect.Height());
        for (int32_t x = clip.Left; x < clip.Right; ++x) {
            const int32_t sx = StretchSourceIndex(x - rect.Left, Width(), rect.Width());
            if (!IsTransparentAt(sx, sy)) dest->ScanLine(y)[x] = FColor->Surface().Pixel(sx, sy);
        }
    }
}
