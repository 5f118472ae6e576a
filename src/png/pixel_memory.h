#pragma once
// Zeroed memory for decoded pixels. Large blocks (4 MB and more) are mapped
// directly and asked for in huge pages, so a 36 MB bitmap costs a few page
// faults instead of thousands; freed, the last two of them (64 MB together at
// most) are kept for the next images, which then take no page faults at all.
#include <cstddef>
#include <cstdint>

class TPixelMemory {
public:
    TPixelMemory() = default;
    TPixelMemory(const TPixelMemory&) = delete;
    TPixelMemory& operator=(const TPixelMemory&) = delete;
    ~TPixelMemory() { Free(); }

    // Frees the previous block; false when the memory cannot be had.
    bool Allocate(size_t size);
    void Free();
    uint8_t* get() const { return FData; }
    explicit operator bool() const { return FData != nullptr; }

private:
    uint8_t* FData = nullptr;
    size_t FSize = 0;
    bool FMapped = false;
};

// The bytes of freed blocks kept for later images.
size_t KeptPixelMemoryBytes();
