#pragma once
// The chunks of an image in file order. The list owns its chunks.
#include <memory>
#include <vector>

#include "png/chunk.h"

class TPNGList {
public:
    explicit TPNGList(TPNGObject& owner) : FOwner(owner) {}

    int Count() const { return int(FItems.size()); }
    // nullptr past the end.
    TChunk* GetItem(int index) const;
    // The first chunk of the class or a class derived from it.
    TChunk* ItemFromClass(TChunkClass chunkClass) const;

    // Appends a chunk; the list takes it.
    void Add(std::unique_ptr<TChunk> chunk) { FItems.push_back(std::move(chunk)); }
    // Inserts before index; false (and the chunk freed) past the count.
    bool Insert(std::unique_ptr<TChunk> chunk, int index);
    // Removes and frees the chunk.
    void RemoveChunk(TChunk* chunk);
    void Clear() { FItems.clear(); }
    void Reserve(int count) { FItems.reserve(size_t(count)); }

    // Adds a chunk of the class to a complete image at its place: gAMA after
    // the header, tRNS after the palette (else before the first image data,
    // else after the header), others before IEND. Raises EPngError for a
    // critical chunk, a second gAMA or tRNS, or an image without IHDR and IEND.
    TChunk* Add(TChunkClass chunkClass);

private:
    int IndexOfClass(TChunkClass chunkClass) const;

    TPNGObject& FOwner;
    std::vector<std::unique_ptr<TChunk>> FItems;
};
