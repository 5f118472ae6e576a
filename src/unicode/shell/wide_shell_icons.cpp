// Icons of files and of the desktop's types, as icon handles and in the
// system image lists, and what a program's header says.
#include "unicode/shell/wide_shell_icons.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/graphics/icon.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "unicode/shell/wide_platform_files.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_pchar.h"
#include "unicode/text/wide_platform.h"

namespace {

// Icon files are small; a larger one is not read.
constexpr size_t kMaxIconFile = 4 << 20;
constexpr int32_t kLargeSide = 32;
constexpr int32_t kSmallSide = 16;
constexpr size_t kMaxIconPath = 260;

// A regular file opened without waiting; -1 otherwise. A FIFO or a device
// is refused before it is opened (opening one can block the one thread or
// wake the device), and again after, should the name change meanwhile.
rtl::TFileHandle OpenRegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return rtl::TFileHandle();
    rtl::TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return rtl::TFileHandle();
    return file;
}

// Up to count bytes at offset; fewer at the end of the file.
std::string ReadBytesAt(int fd, uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// The whole file when it is regular and within the bound; false otherwise.
bool ReadIconBytes(const std::string& path, std::string& bytes) {
    const rtl::TFileHandle file = OpenRegularFile(path);
    if (file.Get() < 0) return false;
    bytes = ReadBytesAt(file.Get(), 0, kMaxIconFile + 1);
    return bytes.size() <= kMaxIconFile;
}

bool LooksLikeIcon(const std::string& bytes) {
    return bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0 &&
           (bytes[4] != 0 || bytes[5] != 0);
}

// The picture of an ICO or PNG file's bytes at the side (the nearest one
// stretched, one larger than an icon read at the side); null when they are
// not one, or hold no picture that can be read at an icon's size.
std::unique_ptr<TIcon> IconOfBytes(const std::string& bytes, int32_t side) {
    TMemoryStream stream;
    WriteStreamBytes(stream, bytes);
    stream.SetPosition(0);
    auto icon = std::make_unique<TIcon>();
    try {
        if (LooksLikeIcon(bytes))
            icon->LoadFromStreamNearest(stream, side);
        else
            icon->LoadFromPngStream(stream, side);
    } catch (const Exception&) {
        return nullptr;
    }
    if (icon->Empty()) return nullptr;
    if (icon->Width() == side && icon->Height() == side) return icon;
    return icon->Stretched(side, side);
}

std::unique_ptr<TIcon> ReadIcon(const std::string& path, int32_t side) {
    std::string bytes;
    return ReadIconBytes(path, bytes) ? IconOfBytes(bytes, side) : nullptr;
}

struct TSystemImageList {
    explicit TSystemImageList(int32_t side) {
        List.SetWidth(side);
        List.SetHeight(side);
    }
    TImageList List;
    std::map<std::string, int> IndexOfFile;
};

TSystemImageList& SystemList(bool small) {
    static TSystemImageList large(kLargeSide), smallList(kSmallSide);
    return small ? smallList : large;
}

uint16_t HeaderU16(const std::string& bytes, size_t at, bool bigEndian = false) {
    const auto b0 = static_cast<uint8_t>(bytes[at]), b1 = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<uint16_t>(bigEndian ? b0 << 8 | b1 : b1 << 8 | b0);
}

uint32_t HeaderU32(const std::string& bytes, size_t at, bool bigEndian = false) {
    const uint32_t low = HeaderU16(bytes, at + (bigEndian ? 2 : 0), bigEndian);
    const uint32_t high = HeaderU16(bytes, at + (bigEndian ? 0 : 2), bigEndian);
    return high << 16 | low;
}

uint64_t HeaderU64(const std::string& bytes, size_t at, bool bigEndian) {
    const uint64_t low = HeaderU32(bytes, at + (bigEndian ? 4 : 0), bigEndian);
    const uint64_t high = HeaderU32(bytes, at + (bigEndian ? 0 : 4), bigEndian);
    return high << 32 | low;
}

uint32_t PackedType(uint32_t mark, uint32_t version) { return version << 16 | mark; }

// A Windows program's new header: "PE" with its subsystem, or "NE".
uint32_t NewHeaderType(int fd, uint32_t at) {
    const std::string header = ReadBytesAt(fd, at, 24 + 72);
    if (header.size() >= 4 && header.compare(0, 4, std::string("PE\0\0", 4)) == 0) {
        if (header.size() < 24 + 72) return 0;
        constexpr uint16_t kDll = 0x2000;
        const uint16_t optionalSize = HeaderU16(header, 20);
        const uint16_t magic = HeaderU16(header, 24);
        if ((HeaderU16(header, 22) & kDll) != 0 || optionalSize < 72 ||
            (magic != 0x10B && magic != 0x20B))
            return 0;
        const uint16_t subsystem = HeaderU16(header, 24 + 68);
        constexpr uint16_t kWindowed = 2, kConsole = 3;
        if (subsystem == kConsole) return kExeTypePE;
        if (subsystem != kWindowed) return 0;
        const uint32_t major = static_cast<uint8_t>(header[24 + 48]);
        const uint32_t minor = static_cast<uint8_t>(header[24 + 50]);
        return PackedType(kExeTypePE, major << 8 | minor);
    }
    if (header.size() >= 0x40 && header[0] == 'N' && header[1] == 'E') {
        const uint32_t major = static_cast<uint8_t>(header[0x3F]);
        const uint32_t minor = static_cast<uint8_t>(header[0x3E]);
        return PackedType(kExeTypeNE, major << 8 | minor);
    }
    return kExeTypeMZ;
}

uint32_t MzType(int fd, const std::string& start, uint64_t fileSize) {
    constexpr size_t kDosHeader = 0x1C;
    if (start.size() < kDosHeader) return 0;
    if (start.size() < 0x40) return kExeTypeMZ;
    const uint32_t at = HeaderU32(start, 0x3C);
    if (at < 0x40 || at >= fileSize) return kExeTypeMZ;
    return NewHeaderType(fd, at);
}

// An ELF file is a program when it is an executable, or a position-
// independent one that names its loader (a shared library names none).
uint32_t ElfType(int fd, const std::string& start) {
    constexpr uint16_t kExecutable = 2, kShared = 3;
    constexpr uint32_t kInterpreter = 3;
    constexpr size_t kMaxHeaders = 512;
    if (start.size() < 64) return 0;
    const bool wide = start[4] == 2, bigEndian = start[5] == 2;
    const uint16_t type = HeaderU16(start, 16, bigEndian);
    if (type == kExecutable) return kExeTypeELF;
    if (type != kShared) return 0;
    const uint64_t table = wide ? HeaderU64(start, 32, bigEndian) : HeaderU32(start, 28, bigEndian);
    const uint16_t entrySize = HeaderU16(start, wide ? 54 : 42, bigEndian);
    const uint16_t count = HeaderU16(start, wide ? 56 : 44, bigEndian);
    if (entrySize < 4 || count > kMaxHeaders) return 0;
    // Only each header's type is read: the entry size is the file's word.
    for (uint64_t i = 0; i < count; ++i) {
        const std::string kind = ReadBytesAt(fd, table + i * entrySize, 4);
        if (kind.size() < 4) return 0;
        if (HeaderU32(kind, 0, bigEndian) == kInterpreter) return kExeTypeELF;
    }
    return 0;
}

// HICONs of the file's icon in both sizes, as asked, from one reading of the
// file; false (nothing made) when the file is not an icon or the table is full.
bool ExtractBoth(const std::string& path, HICON* large, HICON* small) {
    std::string bytes;
    if (!ReadIconBytes(path, bytes)) return false;
    HICON made[2] = {nullptr, nullptr};
    HICON* asked[2] = {large, small};
    const int32_t sides[2] = {kLargeSide, kSmallSide};
    for (int i = 0; i < 2; ++i) {
        if (!asked[i]) continue;
        made[i] = CreateIconHandle(IconOfBytes(bytes, sides[i]));
        if (made[i]) continue;
        DestroyIcon(made[0]);
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (asked[i]) *asked[i] = made[i];
    return true;
}

} // namespace

bool IsIconFile(const WideString& name) {
    const rtl::TFileHandle file = OpenRegularFile(rtl::ToOsPath(name));
    return file.Get() >= 0 && LooksLikeIcon(ReadBytesAt(file.Get(), 0, 6));
}

HIMAGELIST SystemImageList(bool small) { return &SystemList(small).List; }

int SystemIconIndex(const std::string& iconFile, bool small) {
    TSystemImageList& system = SystemList(small);
    const auto known = system.IndexOfFile.find(iconFile);
    if (known != system.IndexOfFile.end()) return known->second;
    if (system.List.Count() >= kMaxSystemIcons) return -1;
    std::unique_ptr<TIcon> icon = ReadIcon(iconFile, system.List.Width());
    if (!icon) return -1;
    const int index = system.List.AddIcon(icon.get());
    system.IndexOfFile.emplace(iconFile, index);
    return index;
}

HICON SystemIconHandle(int index, bool small) {
    const TImageList& list = SystemList(small).List;
    if (index < 0 || index >= list.Count()) return nullptr;
    auto icon = std::make_unique<TIcon>();
    list.GetIcon(index, icon.get());
    return CreateIconHandle(std::move(icon));
}

uint32_t ExecutableType(const WideString& name) {
    const rtl::TFileHandle file = OpenRegularFile(rtl::ToOsPath(name));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) return 0;
    const std::string start = ReadBytesAt(file.Get(), 0, 64);
    if (start.size() >= 2 && start[0] == 'M' && start[1] == 'Z')
        return MzType(file.Get(), start, static_cast<uint64_t>(info.st_size));
    if (start.size() >= 4 && start.compare(0, 4,
                                           "\x7F"
                                           "ELF") == 0)
        return ElfType(file.Get(), start);
    const WideString extension = Uc_WideLowerCase(WideExtractFileExt(name));
    if (extension == u".com") return kExeTypeMZ;
    if (extension == u".bat" || extension == u".cmd") return kExeTypePE;
    return 0;
}

uint32_t Uc_ExtractIconExW(const char16_t* fileName, int iconIndex, HICON* largeIcons,
                           HICON* smallIcons, uint32_t iconCount) {
    const WideString name = WStrPas(fileName);
    if (name.empty() || !IsIconFile(name)) return 0;
    // An ICO file holds one icon, in several sizes.
    if (iconIndex == -1 && !largeIcons && !smallIcons) return 1;
    if (iconIndex != 0 || iconCount == 0 || (!largeIcons && !smallIcons)) return 0;
    return ExtractBoth(rtl::ToOsPath(name), largeIcons, smallIcons) ? 1 : 0;
}

HICON Uc_ExtractAssociatedIconW(void*, char16_t* iconPath, uint16_t* iconIndex) {
    const WideString name = WStrPas(iconPath);
    const int32_t attributes = name.empty() ? -1 : WideFileGetAttr(name);
    if (attributes < 0 || !iconIndex) return nullptr;
    if (*iconIndex == 0 && IsIconFile(name))
        return CreateIconHandle(ReadIcon(rtl::ToOsPath(name), kLargeSide));
    const std::string iconFile = TypeIconFile(name, (attributes & faDirectory) != 0, kLargeSide);
    HICON icon = iconFile.empty() ? nullptr : CreateIconHandle(ReadIcon(iconFile, kLargeSide));
    const WideString found = rtl::Utf8ToUtf16(iconFile);
    if (!icon || found.size() >= kMaxIconPath) return icon;
    std::copy(found.begin(), found.end(), iconPath);
    iconPath[found.size()] = 0;
    *iconIndex = 0;
    return icon;
}
