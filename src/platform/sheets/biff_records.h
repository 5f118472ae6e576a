#pragma once
// The records of an Excel workbook stream (BIFF8, and BIFF5 of Excel 5.0/95
// with the same heads): a type, a length
// and that many bytes, one after the other; a record longer than its limit
// goes on in CONTINUE records. Every read is checked against the bytes
// there are: a record cut short is refused, never read past.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

// The record types read.
namespace biff {
inline constexpr uint16_t kBof = 0x0809;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kFilePass = 0x002F;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kRichString = 0x00D6;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kFormula = 0x0006;
inline constexpr uint16_t kString = 0x0207;
} // namespace biff

struct TBiffRecord {
    uint16_t Type = 0;
    std::string_view Body;
};

class TBiffRecords {
public:
    explicit TBiffRecords(std::string_view stream) : FStream(stream) {}

    // Moves to an offset of the stream (where a sheet's records start).
    // Throws TSheetError past the end.
    void Seek(uint64_t offset);
    // The next record; false at the end of the stream. Throws TSheetError
    // when a record runs past it.
    bool Next(TBiffRecord& record);
    // The bodies of the CONTINUE records right after the last record read,
    // which are then passed.
    std::vector<std::string_view> TakeContinues();

private:
    std::string_view FStream;
    size_t FAt = 0;
};

// The bytes of a record, or of a record and its CONTINUE records, read in
// order as one. Throws TSheetError when fewer bytes are left than a read
// takes.
class TRecordBytes {
public:
    // A record without CONTINUE records takes no allocation: a sheet has
    // millions of them.
    explicit TRecordBytes(std::string_view body) : FCurrent(body) {}
    explicit TRecordBytes(std::vector<std::string_view> pieces)
        : FCurrent(pieces.empty() ? std::string_view() : pieces.front()),
          FPieces(std::move(pieces)) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    double Double();
    void Skip(uint64_t count);
    // The next `count` bytes as they stand.
    AnsiString Bytes(size_t count);
    // Whether every byte was read.
    bool AtEnd();
    // A text as BIFF8 stores it: its length in characters (16 bits), its
    // flags, then its characters (one byte each, or UTF-16), the rich-text
    // runs and the phonetic data passed over. Characters that go on in a
    // CONTINUE record start there with flags of their own.
    WideString UnicodeString();

private:
    // Moves to the next piece once this one is read; false at the last.
    bool NextPiece();
    // The next `count` bytes, little-endian, read one by one across pieces.
    uint64_t Across(int count);

    std::string_view FCurrent;             // the piece being read
    std::vector<std::string_view> FPieces; // all of them, when there are several
    size_t FPiece = 0;
    size_t FAt = 0;
};

} // namespace sheets
