#include "platform/sheets/compound_file.h"

#include <cstring>

#include "platform/sheets/little_endian.h"
#include "platform/sheets/sheet_error.h"

namespace sheets {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kHeaderBytes = 512;
constexpr size_t kEntryBytes = 128;
constexpr size_t kMiniSectorSize = 64;
constexpr size_t kHeaderFatSlots = 109;
constexpr uint8_t kStreamEntry = 2;
constexpr uint8_t kRootEntry = 5;

void AppendTable(std::vector<uint32_t>& table, std::string_view bytes) {
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        table.push_back(Le32(bytes, at));
}

// Whether the sectors follow one another in the file.
bool IsRun(const std::vector<uint32_t>& chain) {
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i] != chain[i - 1] + 1) return false;
    return true;
}

char16_t Upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

} // namespace

TCompoundFile::TCompoundFile(std::string bytes) : FBytes(std::move(bytes)) {
    ReadHeader();
    ReadFat();
    ReadDirectory();
}

void TCompoundFile::ReadHeader() {
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (FBytes.size() < kHeaderBytes || std::memcmp(FBytes.data(), signature, 8) != 0)
        ThrowDamaged("the compound file's header is cut short");
    FShift = Le16(FBytes, 30);
    if (Le16(FBytes, 28) != 0xFFFE || (FShift != 9 && FShift != 12) || Le16(FBytes, 32) != 6)
        ThrowDamaged("the compound file's header is not valid");
    FSectorSize = size_t(1) << FShift;
    if (FBytes.size() < FSectorSize) ThrowDamaged("the compound file's header is cut short");
    // A last sector cut short reads as if padded with zeros.
    FBytes.resize((FBytes.size() + FSectorSize - 1) / FSectorSize * FSectorSize, '\0');
    FSectors = uint32_t(FBytes.size() / FSectorSize - 1);
    FFirstDirectory = Le32(FBytes, 48);
    FMiniCutoff = Le32(FBytes, 56);
    FFirstMiniFat = Le32(FBytes, 60);
}

std::string_view TCompoundFile::Sector(uint32_t sector) const {
    if (sector >= FSectors) ThrowDamaged("a sector lies past the end of the file");
    return std::string_view(FBytes).substr((size_t(sector) + 1) << FShift, FSectorSize);
}

void TCompoundFile::ReadFat() {
    const uint32_t fatSectors = Le32(FBytes, 44);
    if (fatSectors > FSectors) ThrowDamaged("the allocation table is larger than the file");
    std::vector<uint32_t> where;
    for (size_t i = 0; i < kHeaderFatSlots && where.size() < fatSectors; ++i)
        where.push_back(Le32(FBytes, 76 + 4 * i));
    // The further table sectors are listed in a chain of their own, each
    // sector's last slot naming the next.
    std::vector<bool> seen(FSectors, false);
    for (uint32_t next = Le32(FBytes, 68); where.size() < fatSectors;) {
        if (next >= FSectors) ThrowDamaged("the allocation table's list leaves the file");
        if (seen[next]) ThrowDamaged("the allocation table's list loops");
        seen[next] = true;
        std::string_view list = Sector(next);
        for (size_t at = 0; at + 4 < list.size() && where.size() < fatSectors; at += 4)
            where.push_back(Le32(list, at));
        next = Le32(list, list.size() - 4);
    }
    FFat.reserve(where.size() * (FSectorSize / 4));
    for (uint32_t sector : where)
        AppendTable(FFat, Sector(sector));
}

std::vector<uint32_t> TCompoundFile::Chain(uint32_t start, const std::vector<uint32_t>& table,
                                           size_t count) {
    std::vector<uint32_t> chain;
    std::vector<bool> seen(table.size(), false);
    for (uint32_t sector = start; chain.size() < count; sector = table[sector]) {
        if (sector == kEndOfChain) {
            if (count == kWholeChain) break;
            ThrowDamaged("a stream is cut short");
        }
        if (sector >= table.size()) ThrowDamaged("a sector chain leaves the file");
        if (seen[sector]) ThrowDamaged("a sector chain loops");
        seen[sector] = true;
        chain.push_back(sector);
    }
    return chain;
}

std::string_view TCompoundFile::Stream(uint32_t start, uint64_t size, std::string& storage) const {
    if (size > FBytes.size()) ThrowDamaged("a stream is larger than the file");
    const std::vector<uint32_t> chain =
        Chain(start, FFat, size_t((size + FSectorSize - 1) / FSectorSize));
    if (chain.empty()) return {};
    // A run of sectors is read where it lies: a large file is not held twice.
    // Its last sector, as each one gathered, must lie in the file.
    if (IsRun(chain)) {
        if (chain.back() >= FSectors) ThrowDamaged("a sector lies past the end of the file");
        return std::string_view(FBytes).substr((size_t(chain.front()) + 1) << FShift, size_t(size));
    }
    // Reserved at once: a large stream is not copied again at each growth.
    storage.clear();
    storage.reserve(chain.size() * FSectorSize);
    for (uint32_t sector : chain)
        storage += Sector(sector);
    storage.resize(size_t(size));
    return storage;
}

std::string_view TCompoundFile::MiniStream(uint32_t start, uint64_t size,
                                           std::string& storage) const {
    std::vector<uint32_t> miniFat;
    for (uint32_t sector : Chain(FFirstMiniFat, FFat, kWholeChain))
        AppendTable(miniFat, Sector(sector));
    const TEntry& root = FEntries[0];
    std::string miniStorage;
    const std::string_view mini = Stream(root.Start, root.Size, miniStorage);
    storage.clear();
    for (uint32_t sector :
         Chain(start, miniFat, size_t((size + kMiniSectorSize - 1) / kMiniSectorSize))) {
        const size_t at = size_t(sector) * kMiniSectorSize;
        if (at + kMiniSectorSize > mini.size()) ThrowDamaged("a sector lies past the mini stream");
        storage += mini.substr(at, kMiniSectorSize);
    }
    storage.resize(size_t(size));
    return storage;
}

void TCompoundFile::ReadDirectory() {
    const std::vector<uint32_t> chain = Chain(FFirstDirectory, FFat, kWholeChain);
    std::string directory;
    directory.reserve(chain.size() * FSectorSize);
    for (uint32_t sector : chain)
        directory += Sector(sector);
    FEntries.reserve(directory.size() / kEntryBytes);
    for (size_t at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes) {
        std::string_view raw = std::string_view(directory).substr(at, kEntryBytes);
        TEntry entry;
        const size_t nameBytes = std::min<size_t>(Le16(raw, 64), 64);
        for (size_t i = 0; i + 1 < nameBytes; i += 2)
            entry.Name += char16_t(Le16(raw, i));
        if (!entry.Name.empty() && entry.Name.back() == u'\0') entry.Name.pop_back();
        entry.Type = uint8_t(raw[66]);
        entry.Left = Le32(raw, 68), entry.Right = Le32(raw, 72), entry.Child = Le32(raw, 76);
        entry.Start = Le32(raw, 116);
        // Version 3 files may leave garbage in the size's high half.
        entry.Size = Le32(raw, 120) | (FShift == 12 ? uint64_t(Le32(raw, 124)) << 32 : 0);
        FEntries.push_back(std::move(entry));
    }
    if (FEntries.empty() || FEntries[0].Type != kRootEntry)
        ThrowDamaged("the compound file has no root storage");
}

const TCompoundFile::TEntry* TCompoundFile::Find(std::u16string_view name) const {
    // The root's children form a tree through their left and right siblings.
    std::vector<bool> seen(FEntries.size(), false);
    std::vector<uint32_t> pending = {FEntries[0].Child};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry || id >= FEntries.size() || seen[id]) continue;
        seen[id] = true;
        const TEntry& entry = FEntries[id];
        if (entry.Type == kStreamEntry && SameName(entry.Name, name)) return &entry;
        pending.push_back(entry.Left);
        pending.push_back(entry.Right);
    }
    return nullptr;
}

bool TCompoundFile::Has(std::u16string_view name) const { return Find(name) != nullptr; }

std::string_view TCompoundFile::Read(std::u16string_view name, std::string& storage) const {
    const TEntry* entry = Find(name);
    if (!entry) throw TSheetError("the compound file holds no such stream");
    // A small stream lives in the mini stream, the root's own stream, in
    // 64-byte sectors listed by the mini allocation table.
    if (entry->Size == 0) return {};
    return entry->Size >= FMiniCutoff ? Stream(entry->Start, entry->Size, storage)
                                      : MiniStream(entry->Start, entry->Size, storage);
}

} // namespace sheets
