// The shell calls that read a file someone else wrote: a program's headers
// (Uc_SHGetFileInfoW with SHGFI_EXETYPE), an ICO file's icons
// (Uc_ExtractIconExW) and its picture nearest a size (TIcon). The first byte
// chooses the size (1 to 64 pixels), the rest is the file. The type is 0 or
// one of the marks, a version only beside "NE" or "PE"; an ICO file counts 0
// or 1 icon, and its icons come 32 x 32 and 16 x 16 and free once; a picture
// loads at most an icon's size (kMaxIconSide a side; a larger one read at the
// size asked) or raises EInvalidGraphic with a message.
//
// Seeds: MS-DOS, PE and NE headers, ELF headers, ICO files of PNG and DIB
// pictures (one larger than an icon beside one that fits), made here.
#include <cstring>

#include "fuzz_stream.h"
#include "fuzz_target.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/icon_handles.h"
#include "platform/rtl/utf.h"
#include "support/png_bytes.h"
#include "unicode/shell/wide_platform_files.h"
#include "unicode/shell/wide_shell.h"

namespace {

void CheckType(const WideString& name) {
    const auto type =
        static_cast<uint32_t>(Uc_SHGetFileInfoW(name.c_str(), 0, nullptr, 0, SHGFI_EXETYPE));
    const uint32_t mark = type & 0xFFFF, version = type >> 16;
    FUZZ_CHECK(type == 0 || mark == kExeTypeMZ || mark == kExeTypePE || mark == kExeTypeNE ||
               mark == kExeTypeELF);
    FUZZ_CHECK(version == 0 || mark == kExeTypePE || mark == kExeTypeNE);
}

void CheckIcons(const WideString& name) {
    const size_t before = IconHandleCount();
    const uint32_t count = Uc_ExtractIconExW(name.c_str(), -1, nullptr, nullptr, 0);
    FUZZ_CHECK(count <= 1);
    HICON large = nullptr, small = nullptr;
    const uint32_t extracted = Uc_ExtractIconExW(name.c_str(), 0, &large, &small, 1);
    FUZZ_CHECK(extracted <= count);
    FUZZ_CHECK((extracted == 1) == (large != nullptr) && (extracted == 1) == (small != nullptr));
    if (extracted == 1) {
        FUZZ_CHECK(IconOfHandle(large)->Width() == 32 && IconOfHandle(large)->Height() == 32);
        FUZZ_CHECK(IconOfHandle(small)->Width() == 16 && IconOfHandle(small)->Height() == 16);
        FUZZ_CHECK(DestroyIcon(large) && DestroyIcon(small) && !DestroyIcon(large));
    }
    FUZZ_CHECK(IconHandleCount() == before);
}

void CheckNearest(const std::string& file, int32_t size) {
    fuzz::TBytesStream stream(file.data(), file.size());
    TIcon icon;
    try {
        icon.LoadFromStreamNearest(stream, size);
    } catch (const EInvalidGraphic& e) {
        FUZZ_CHECK(!e.Message().empty());
        FUZZ_CHECK(icon.Empty());
        return;
    }
    FUZZ_CHECK(icon.Width() >= 1 && icon.Height() >= 1);
    FUZZ_CHECK(icon.Width() <= kMaxIconSide && icon.Height() <= kMaxIconSide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const WideString name = fuzz::WorkFile("file.exe");
    fuzz::WriteFileBytes(rtl::Utf16ToUtf8(name), file);
    CheckType(name);
    CheckIcons(name);
    CheckNearest(file, 1 + data[0] % 64);
    return 0;
}

namespace {

std::string Seed(uint8_t size, const std::string& file) { return char(size) + file; }

std::string MzWith(const std::string& newHeader) {
    std::string file(0x40, '\0');
    file[0] = 'M', file[1] = 'Z', file[0x3C] = 0x40;
    return file + newHeader;
}

std::string PeHeader(uint16_t subsystem, uint16_t magic) {
    std::string header = std::string("PE\0\0", 4) + std::string(20 + 240, '\0');
    header[4 + 16] = char(240 & 0xFF);
    header[4 + 18] = 0x02, header[4 + 19] = 0x01;
    header[24] = char(magic & 0xFF), header[25] = char(magic >> 8);
    header[24 + 48] = 5, header[24 + 50] = 1;
    header[24 + 68] = char(subsystem);
    return header;
}

std::string Elf(bool wide, uint16_t type) {
    std::string file(wide ? 64 + 56 : 52 + 32, '\0');
    file.replace(0, 6,
                 std::string("\x7F"
                             "ELF",
                             4) +
                     char(wide ? 2 : 1) + char(1));
    file[16] = char(type);
    file[wide ? 32 : 28] = char(wide ? 64 : 52);
    file[wide ? 54 : 42] = char(wide ? 56 : 32);
    file[wide ? 56 : 44] = 1;
    file[wide ? 64 : 52] = 3; // an interpreter
    return file;
}

} // namespace

std::vector<std::string> FuzzSeeds() {
    std::string ne(0x40, '\0');
    ne[0] = 'N', ne[1] = 'E', ne[0x3E] = 10, ne[0x3F] = 3;
    TIcon dib;
    dib.SetSize(5, 3);
    dib.MaskBitmap().ScanLine(1)[2] = TIcon::kMaskTransparent;
    TMemoryStream stream;
    dib.SaveToStream(stream);
    stream.SetPosition(0);
    return {Seed(0, MzWith("")),
            Seed(0, MzWith(PeHeader(2, 0x10B))),
            Seed(0, MzWith(PeHeader(3, 0x20B))),
            Seed(0, MzWith(ne)),
            Seed(0, Elf(true, 3)),
            Seed(0, Elf(false, 2)),
            Seed(31, testsupport::IcoOfPngs({{48, 0xFFFF0000}, {16, 0xFF0000FF}})),
            Seed(31, testsupport::IcoOfPngs({{512, 0xFFFF0000}, {16, 0xFF0000FF}})),
            Seed(15, ReadStreamRest(stream))};
}
