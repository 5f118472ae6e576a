/*
 * Keeps a picture's chunks in an owned, ordered array and finds them by class with a linear search
 * from the front. The class lookup hands its index to the index lookup, so an absent class comes
 * out as nullptr. Adding by class makes its checks before it creates anything, then works out a
 * place from the chunks already there and gives the new chunk to the list.
 */
#include "png/png_list.h"

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_exceptions.h"

TChunk* TPNGList::GetItem(int index) const {
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

int TPNGList::IndexOfClass(TChunkClass chunkClass) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->InheritsFrom(chunkClass)) return i;
    return -1;
}

TChunk* TPNGList::ItemFromClass(TChunkClass chunkClass) const {
    return GetItem(IndexOfClass(chunkClass));
}

bool TPNGList::Insert(std::unique_ptr<TChunk> chunk, int index) {
    // An index equal to Count() is refused too, so this cannot append: with three chunks the valid
    // places are 0 to 2.
    if (index < 0 || index >= Count()) return false;
    FItems.insert(FItems.begin() + index, std::move(chunk));
    return true;
}

void TPNGList::RemoveChunk(TChunk* chunk) {
    for (size_t i = FItems.size(); i-- > 0;)
        if (FItems[i].get() == chunk) {
            FItems.erase(FItems.begin() + ptrdiff_t(i));
            return;
        }
}

TChunk* TPNGList::Add(TChunkClass chunkClass) {
    const bool critical =
        chunkClass == &TChunkIHDR::ClassInfo || chunkClass == &TChunkIDAT::ClassInfo ||
        chunkClass == &TChunkPLTE::ClassInfo || chunkClass == &TChunkIEND::ClassInfo;
    const bool single =
        chunkClass == &TChunkgAMA::ClassInfo || chunkClass == &TChunktRNS::ClassInfo;
    if (critical || (single && ItemFromClass(chunkClass) != nullptr))
        RaiseError<EPngError>(EPNGCannotAddChunkText);
    const int header = IndexOfClass(&TChunkIHDR::ClassInfo);
    const int end = IndexOfClass(&TChunkIEND::ClassInfo);
    if (header < 0 || end < 0) RaiseError<EPngError>(EPNGCannotAddInvalidImageText);

    int at = end;
    if (chunkClass == &TChunkgAMA::ClassInfo) {
        at = header + 1;
    } else if (chunkClass == &TChunktRNS::ClassInfo) {
        const int palette = IndexOfClass(&TChunkPLTE::ClassInfo);
        const int data = IndexOfClass(&TChunkIDAT::ClassInfo);
        // With IHDR, PLTE, IDAT and IEND at 0 to 3, a tRNS goes to 2; without the palette IDAT is
        // at 1 and the tRNS takes that place.
        at = palette >= 0 ? palette + 1 : data >= 0 ? data : header + 1;
    }
    std::unique_ptr<TChunk> chunk(TChunk::CreateOf(chunkClass, FOwner));
    // Taken before the move, which leaves chunk empty.
    TChunk* result = chunk.get();
    Insert(std::move(chunk), at);
    return result;
}
