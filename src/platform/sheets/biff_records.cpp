/*
 * Splits a workbook stream into records and reads numbers and texts from their bodies.
 * TBiffRecords walks the record heads and hands out views into the stream, not copies, so the
 * stream's memory must outlive them. TRecordBytes reads one body, or several pieces such as those
 * TakeContinues collects, as a single run of little-endian bytes. Data that ends too early leaves
 * through ThrowDamaged.
 */
#include "platform/sheets/biff_records.h"

#include <cstring>

#include "platform/sheets/little_endian.h"
#include "platform/sheets/sheet_error.h"

namespace sheets {

namespace {

constexpr size_t kRecordHead = 4;

[[noreturn]] void CutShort() { ThrowDamaged("a record is cut short"); }

} // namespace

void TBiffRecords::Seek(uint64_t offset) {
    // This keeps FAt within the stream, which the unsigned subtractions in Next and TakeContinues
    // rely on.
    if (offset >= FStream.size()) ThrowDamaged("a sheet lies past the end of the workbook");
    FAt = size_t(offset);
}

bool TBiffRecords::Next(TBiffRecord& record) {
    // Fewer bytes than a record's head: the padding at the stream's end.
    if (FStream.size() - FAt < kRecordHead) return false;
    record.Type = Le16(FStream, FAt);
    const size_t length = Le16(FStream, FAt + 2);
    // FAt moves only after this check, so it never passes the stream's end.
    if (FStream.size() - FAt - kRecordHead < length)
        ThrowDamaged("a record runs past the end of the workbook");
    record.Body = FStream.substr(FAt + kRecordHead, length);
    FAt += kRecordHead + length;
    return true;
}

std::vector<std::string_view> TBiffRecords::TakeContinues() {
    std::vector<std::string_view> bodies;
    TBiffRecord record;
    for (size_t at = FAt; FStream.size() - at >= kRecordHead; at = FAt) {
        // The type is looked at before Next is called, so a record of another type stays unread
        // for the caller.
        if (Le16(FStream, at) != biff::kContinue || !Next(record)) break;
        bodies.push_back(record.Body);
    }
    return bodies;
}

bool TRecordBytes::NextPiece() {
    // With a single body FPieces is empty, and this is false at once.
    if (FPiece + 1 >= FPieces.size()) return false;
    FCurrent = FPieces[++FPiece], FAt = 0;
    return true;
}

bool TRecordBytes::AtEnd() {
    // A loop, because a piece may be empty. Asking for the end can itself move on to the next
    // piece.
    while (FAt == FCurrent.size())
        if (!NextPiece()) return true;
    return false;
}

uint8_t TRecordBytes::U8() {
    if (AtEnd()) CutShort();
    return uint8_t(FCurrent[FAt++]);
}

uint64_t TRecordBytes::Across(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= uint64_t(U8()) << (8 * i);
    return value;
}

// A number within the piece is read at once; one cut by a piece's end (a
// damaged record) byte by byte.
uint16_t TRecordBytes::U16() {
    if (FCurrent.size() - FAt < 2) return uint16_t(Across(2));
    const uint16_t value = Le16(FCurrent, FAt);
    FAt += 2;
    return value;
}

uint32_t TRecordBytes::U32() {
    if (FCurrent.size() - FAt < 4) return uint32_t(Across(4));
    const uint32_t value = Le32(FCurrent, FAt);
    FAt += 4;
    return value;
}

uint64_t TRecordBytes::U64() {
    // Read in a statement of its own, so that the low half surely comes first.
    const uint64_t low = U32();
    return low | uint64_t(U32()) << 32;
}

double TRecordBytes::Double() {
    const uint64_t bits = U64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRecordBytes::Skip(uint64_t count) {
    while (count > 0) {
        if (AtEnd()) CutShort();
        const size_t step = size_t(std::min<uint64_t>(count, FCurrent.size() - FAt));
        FAt += step, count -= step;
    }
}

AnsiString TRecordBytes::Bytes(size_t count) {
    AnsiString bytes;
    // The text grows only as bytes are read, so an oversized count throws at the end of the data
    // instead of reserving memory first.
    while (bytes.size() < count)
        bytes += char(U8());
    return bytes;
}

WideString TRecordBytes::UnicodeString() {
    const uint16_t length = U16();
    const uint8_t flags = U8();
    // Both sizes stand before the characters, while the data they measure comes after them.
    const uint16_t runs = flags & 0x08 ? U16() : 0;
    const uint32_t phonetic = flags & 0x04 ? U32() : 0;
    bool wide = flags & 0x01;
    WideString text;
    text.reserve(length);
    while (text.size() < length) {
        // AtEnd would not do here: it crosses into the next piece unnoticed, and that piece's
        // flags byte would be read as a character.
        if (FAt == FCurrent.size()) {
            if (!NextPiece()) CutShort();
            wide = U8() & 0x01;
        }
        text += wide ? char16_t(U16()) : char16_t(U8());
    }
    // Summed in 64 bits, as a large phonetic size plus the runs could wrap in 32.
    Skip(uint64_t(runs) * 4 + phonetic);
    return text;
}

} // namespace sheets
