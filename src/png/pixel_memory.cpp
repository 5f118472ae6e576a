#include "png/pixel_memory.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr size_t kMapFrom = size_t(4) << 20;
constexpr size_t kKeptAtMost = size_t(64) << 20; // all blocks kept, together

struct TBlock {
    uint8_t* Data = nullptr;
    size_t Size = 0;
};

// Mapped blocks given back, kept for the next images: a bitmap mapped anew
// would take a page fault (and the kernel's zeroing) at each page of every
// load, which costs more than decoding an image that compresses well. At
// most two blocks (the colour and the alpha plane of one image) and
// kKeptAtMost bytes are kept; a new block pushes the oldest out.
class TKeptBlocks {
public:
    TKeptBlocks() = default;
    TKeptBlocks(const TKeptBlocks&) = delete;
    TKeptBlocks& operator=(const TKeptBlocks&) = delete;
    ~TKeptBlocks() {
        for (const TBlock& block : FBlocks)
            Unmap(block);
    }

    // A kept block of at least size bytes, not more than twice as large,
    // or an empty one.
    TBlock Take(size_t size) {
        const std::lock_guard<std::mutex> lock(FMutex);
        TBlock* best = nullptr;
        for (TBlock& block : FBlocks)
            if (block.Data != nullptr && block.Size >= size && block.Size / 2 <= size &&
                (best == nullptr || block.Size < best->Size))
                best = &block;
        if (best == nullptr) return {};
        return std::exchange(*best, TBlock{});
    }

    void Give(TBlock block) {
        if (block.Size > kKeptAtMost) return Unmap(block);
        std::array<TBlock, 2> out{};
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            // The oldest goes first: FBlocks[0] is older than FBlocks[1].
            if (FBlocks[0].Size + FBlocks[1].Size + block.Size > kKeptAtMost ||
                (FBlocks[0].Data != nullptr && FBlocks[1].Data != nullptr))
                out[0] = std::exchange(FBlocks[0], TBlock{});
            if (FBlocks[1].Size + block.Size > kKeptAtMost)
                out[1] = std::exchange(FBlocks[1], TBlock{});
            if (FBlocks[1].Data != nullptr) FBlocks[0] = std::exchange(FBlocks[1], TBlock{});
            FBlocks[1] = block;
        }
        for (const TBlock& old : out)
            Unmap(old);
    }

    size_t Bytes() {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FBlocks[0].Size + FBlocks[1].Size;
    }

    static void Unmap(const TBlock& block) {
        if (block.Data != nullptr) ::munmap(block.Data, block.Size);
    }

private:
    std::mutex FMutex;
    std::array<TBlock, 2> FBlocks{};
};

TKeptBlocks& Kept() {
    static TKeptBlocks kept;
    return kept;
}

// Zeroed heap memory. The allocator's per-thread cache serves malloc but not
// calloc, so small blocks (an icon's pixels) are cleared here; larger ones
// take calloc, which skips the clearing of pages fresh from the system.
uint8_t* SmallZeroed(size_t size) {
    constexpr size_t kClearedHere = 1024;
    if (size > kClearedHere) return static_cast<uint8_t*>(std::calloc(size, 1));
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr) std::memset(p, 0, size);
    return static_cast<uint8_t*>(p);
}

} // namespace

size_t KeptPixelMemoryBytes() { return Kept().Bytes(); }

bool TPixelMemory::Allocate(size_t size) {
    Free();
    if (size >= kMapFrom) {
        TBlock block = Kept().Take(size);
        if (block.Data != nullptr) {
            std::memset(block.Data, 0, size);
        } else {
            void* p =
                ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) return false;
            ::madvise(p, size, MADV_HUGEPAGE); // a hint: refused, the pages stay small
            block = {static_cast<uint8_t*>(p), size};
        }
        FData = block.Data;
        FSize = block.Size;
        FMapped = true;
    } else {
        FData = SmallZeroed(size);
        FSize = size;
        FMapped = false;
    }
    return FData != nullptr;
}

void TPixelMemory::Free() {
    if (FData == nullptr) return;
    if (FMapped)
        Kept().Give({FData, FSize});
    else
        std::free(FData);
    FData = nullptr;
    FSize = 0;
}
