// The raster library's readers of stored bytes on any input. The first byte
// chooses the reader, the rest is its input:
// - even: TBitmap32::ReadData (the component-stream form). It loads or raises
//   EReadError leaving the bitmap as it was; a loaded bitmap of w x h pixels
//   writes back the first 8 + 4 x w x h bytes of its input.
// - odd: TVectorMap::LoadFromFile (a mesh file). It loads or raises with a
//   message leaving the map as it was; a loaded map saved and loaded again
//   keeps its size and every vector a float holds exactly, and the save
//   leaves no temporary file.
//
// Seeds: small bitmaps and meshes (upper-case magic too), and headers that
// announce more than follows, made here.
#include <cmath>
#include <cstring>

#include "fuzz_target.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "raster/bitmap32.h"
#include "raster/vector_map.h"

namespace {

class TBytesStream : public TCustomMemoryStream {
public:
    TBytesStream(const uint8_t* data, size_t size) {
        SetPointer(const_cast<uint8_t*>(data), int64_t(size));
    }
};

void CheckBitmapData(const uint8_t* data, size_t size) {
    TBitmap32 b;
    b.SetSize(1, 1);
    b.SetPixel(0, 0, 0x12345678);
    TBytesStream stream(data, size);
    try {
        b.ReadData(stream);
    } catch (const EReadError& e) {
        FUZZ_CHECK(!e.Message().empty());
        FUZZ_CHECK(b.Width() == 1 && b.Height() == 1 && b.GetPixel(0, 0) == 0x12345678);
        return;
    }
    if (b.Empty()) return;
    TMemoryStream written;
    b.WriteData(written);
    const size_t bytes = 8 + size_t(b.Width()) * size_t(b.Height()) * 4;
    FUZZ_CHECK(size_t(written.Size()) == bytes && bytes <= size);
    FUZZ_CHECK(std::memcmp(written.Memory(), data, bytes) == 0);
}

std::vector<TFixedPoint> Vectors(TVectorMap& m) {
    if (m.Empty()) return {};
    return {m.GetVectors(), m.GetVectors() + size_t(m.Width()) * size_t(m.Height())};
}

void CheckMesh(const uint8_t* data, size_t size) {
    fuzz::WriteFileBytes(fuzz::WorkDirectory() + "/in.msh",
                         std::string(reinterpret_cast<const char*>(data), size));
    TVectorMap m;
    m.SetSize(1, 1);
    m.SetFixedVector(0, 0, {7, 7});
    try {
        m.LoadFromFile(fuzz::WorkFile("in.msh"));
    } catch (const Exception& e) {
        FUZZ_CHECK(!e.Message().empty());
        FUZZ_CHECK((Vectors(m) == std::vector<TFixedPoint>{{7, 7}}));
        return;
    }
    m.SaveToFile(fuzz::WorkFile("out.msh"));
    FUZZ_CHECK((fuzz::WorkFiles() == std::vector<std::string>{"in.msh", "out.msh"}));
    TVectorMap back;
    back.LoadFromFile(fuzz::WorkFile("out.msh"));
    FUZZ_CHECK(back.Width() == m.Width() && back.Height() == m.Height());
    std::vector<TFixedPoint> before = Vectors(m), after = Vectors(back);
    FUZZ_CHECK(before.size() == after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (std::abs(int64_t{before[i].X}) < (1 << 24)) FUZZ_CHECK(before[i].X == after[i].X);
        if (std::abs(int64_t{before[i].Y}) < (1 << 24)) FUZZ_CHECK(before[i].Y == after[i].Y);
    }
}

std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

std::string Mesh(const char* magic, int32_t w, int32_t h, size_t vectors) {
    std::string bytes =
        Le32(0x02000000) + std::string(magic, 8) + Le32(2) + Le32(uint32_t(w)) + Le32(uint32_t(h));
    for (size_t i = 0; i < vectors * 2; ++i) {
        float f = float(i) * 0.75f - 3.0f;
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        bytes += Le32(bits);
    }
    return bytes + std::string(8, '\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        CheckBitmapData(data + 1, size - 1);
    else
        CheckMesh(data + 1, size - 1);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    const std::string bitmap = Le32(2) + Le32(1) + "\x01\x02\x03\x04\x05\x06\x07\x08";
    return {
        '\0' + bitmap,
        '\0' + Le32(65536) + Le32(65536) + bitmap,
        '\0' + Le32(uint32_t(-3)) + Le32(5),
        '\1' + Mesh("yfqLhseM", 2, 2, 4),
        '\1' + Mesh("YFQLHSEM", 1, 3, 3),
        '\1' + Mesh("yfqLhseM", 65536, 65536, 1),
        '\1' + Mesh("yfqLhseM", -1, 2, 0),
        '\1' + Mesh("notamesh", 1, 1, 1),
    };
}
