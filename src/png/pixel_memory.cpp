#include "png/pixel_memory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr size_t kMapFrom = size_t(4) << 20;

} // namespace

bool TPixelMemory::Allocate(size_t size) {
    Free();
    if (size >= kMapFrom) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        ::madvise(p, size, MADV_HUGEPAGE); // a hint: refused, the pages stay small
        FData = static_cast<uint8_t*>(p);
        FMapped = true;
    } else {
        FData = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
        FMapped = false;
    }
    FSize = size;
    return FData != nullptr;
}

void TPixelMemory::Free() {
    if (FData == nullptr) return;
    if (FMapped)
        ::munmap(FData, FSize);
    else
        std::free(FData);
    FData = nullptr;
    FSize = 0;
}
