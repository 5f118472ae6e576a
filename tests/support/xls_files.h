#pragma once
// Excel 97-2003 workbooks made by code for the tests and fuzz targets: BIFF8
// records written byte by byte (TXlsWriter) in a compound file
// (CompoundFile). spreadsheet_files.h writes one table in this format and
// the two others.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of a workbook stream: the workbook's records (code page, date
// system, fonts, number formats, cell formats, shared strings, sheet list,
// window), then each sheet's. Cells go to the last sheet begun (the first
// unless NewSheet was called). Records longer than the record limit go on
// in CONTINUE records, as spreadsheet programs write them.
class TXlsWriter {
public:
    // The cell formats: general, h:mm:ss (built-in 21), a date (built-in
    // 14), hh:mm:ss, hh:mm:ss.00 and "TRUE";"TRUE";"FALSE" (formats defined
    // by the workbook; the last, a free office suite's for a boolean result).
    enum TXf : uint16_t {
        General = 0,
        Time = 1,
        Date = 2,
        CustomTime = 3,
        Hundredths = 4,
        TrueFalse = 5
    };
    // Error codes as the cells store them.
    enum TError : uint8_t { DivByZero = 0x07, Value = 0x0F, NotAvailable = 0x2A };

    TXlsWriter() : FSheets(1) {}

    // Cells from here on go to a new sheet (a chart sheet: its chart's values).
    void NewSheet() { FSheets.emplace_back(); }
    void NewChartSheet() {
        FSheets.emplace_back();
        FSheets.back().Kind = 0x0020;
    }
    // The workbook's window selects that tab (without it, no window record).
    void SelectTab(uint16_t tab) { FTab = tab, FHasWindow = true; }
    void Date1904() { FDate1904 = true; }
    // A password: the workbook's records are encrypted past this mark.
    void Encrypt() { FEncrypted = true; }
    // The longest record body before CONTINUE records take the rest (8,224
    // in the files of spreadsheet programs; a test makes it short).
    void LimitRecords(size_t bytes) { FLimit = bytes; }
    // An Excel 5.0/95 workbook (BIFF5): texts are the bytes of a code page,
    // given as they stand, named by the CODEPAGE record (none when 0).
    void Excel95(uint16_t codePage) { FExcel95 = true, FCodePage = codePage; }

    void Text(uint16_t row, uint16_t column, const std::string& utf8) {
        if (FExcel95) return InlineText(row, column, utf8);
        auto found = FStringIndex.find(utf8);
        uint32_t index = found != FStringIndex.end() ? found->second : uint32_t(FStrings.size());
        if (found == FStringIndex.end()) FStrings.push_back(utf8), FStringIndex[utf8] = index;
        std::string body = Cell(row, column, General);
        Put32(body, index);
        Record(Cells(), 0x00FD, body);
    }
    // A text in the cell itself (LABEL), not in the shared strings.
    void InlineText(uint16_t row, uint16_t column, const std::string& utf8) {
        std::string body = Cell(row, column, General);
        AppendText(body, utf8);
        Record(Cells(), 0x0204, body);
    }
    void Number(uint16_t row, uint16_t column, double value, uint16_t xf = General) {
        std::string body = Cell(row, column, xf);
        PutDouble(body, value);
        Record(Cells(), 0x0203, body);
    }
    // A number in 30 bits (RK): an integer, or a double's high bits;
    // hundredths with `hundredths`.
    void Rk(uint16_t row, uint16_t column, int32_t integer, bool hundredths = false) {
        std::string body = Cell(row, column, General);
        Put32(body, uint32_t(integer) << 2 | 2 | (hundredths ? 1 : 0));
        Record(Cells(), 0x027E, body);
    }
    void RkDouble(uint16_t row, uint16_t column, double value, uint16_t xf = General) {
        std::string body = Cell(row, column, xf);
        Put32(body, RkBitsOf(value));
        Record(Cells(), 0x027E, body);
    }
    // Several doubles of one row from `column` on, in one record (MULRK).
    void Numbers(uint16_t row, uint16_t column, const std::vector<double>& values) {
        std::string body;
        Put16(body, row), Put16(body, column);
        for (double value : values)
            Put16(body, uint16_t(FirstXf + General)), Put32(body, RkBitsOf(value));
        Put16(body, uint16_t(column + values.size() - 1));
        Record(Cells(), 0x00BD, body);
    }
    void Boolean(uint16_t row, uint16_t column, bool value) {
        BoolErr(row, column, value ? 1 : 0, false);
    }
    void Error(uint16_t row, uint16_t column, TError code) { BoolErr(row, column, code, true); }

    // Formula cells (=1+1 whatever they show) with the result they had when saved.
    void Formula(uint16_t row, uint16_t column, double cached, uint16_t xf = General) {
        char bytes[8];
        std::memcpy(bytes, &cached, 8);
        FormulaRecord(row, column, xf, std::string(bytes, 8));
    }
    // A text result, in the STRING record after the formula.
    void TextFormula(uint16_t row, uint16_t column, const std::string& utf8) {
        FormulaRecord(row, column, General, Special(0, 0));
        if (FExcel95) {
            std::string body;
            Put16(body, uint16_t(utf8.size()));
            Record(Cells(), 0x0207, body + utf8);
            return;
        }
        TContinued text(FLimit);
        text.String(Wide(utf8));
        text.Write(Cells(), 0x0207);
    }
    void BooleanFormula(uint16_t row, uint16_t column, bool value) {
        FormulaRecord(row, column, General, Special(1, value ? 1 : 0));
    }
    void ErrorFormula(uint16_t row, uint16_t column, TError code) {
        FormulaRecord(row, column, General, Special(2, code));
    }
    void EmptyTextFormula(uint16_t row, uint16_t column) {
        FormulaRecord(row, column, General, Special(3, 0));
    }
    // A chart drawn on the sheet: records of its own between BOF and EOF,
    // here a number it draws, which is no cell of the sheet.
    void EmbeddedChart(uint16_t row, uint16_t column, double value) {
        Record(Cells(), 0x0809, Bof(0x0020));
        Number(row, column, value);
        Record(Cells(), 0x000A, "");
    }
    // The last row (or column) the sheet's DIMENSIONS record claims, beyond its cells.
    void ClaimDimensions(uint32_t rows, uint16_t columns) {
        FSheets.back().Rows = rows, FSheets.back().Columns = columns;
    }
    // Any record in the sheet, as given.
    void Raw(uint16_t type, const std::string& body) { Record(Cells(), type, body); }

    // The workbook stream.
    std::string Stream() const {
        std::string globals = Globals();
        std::vector<size_t> offsetAt;
        for (size_t i = 0; i < FSheets.size(); ++i) {
            offsetAt.push_back(globals.size() + 4);
            std::string boundSheet(6, '\0');
            const std::string name = "Sheet" + std::to_string(i + 1);
            boundSheet += char(name.size());
            if (!FExcel95) boundSheet += char(0);
            boundSheet += name;
            Record(globals, 0x0085, boundSheet);
        }
        Record(globals, 0x000A, "");
        std::string stream = globals;
        for (size_t i = 0; i < FSheets.size(); ++i) {
            const uint32_t at = uint32_t(stream.size());
            std::memcpy(&stream[offsetAt[i]], &at, 4);
            stream += SheetRecords(FSheets[i], Version());
        }
        return stream;
    }

private:
    static constexpr uint16_t FirstXf = 15; // after the style formats

    struct TSheet {
        uint16_t Kind = 0x0010; // a worksheet
        std::string Cells;
        uint32_t Rows = 0;
        uint16_t Columns = 0;
    };

    // A body whose texts may go on in CONTINUE records: a text's characters
    // are cut between two characters, and the next record starts with the
    // flags of the rest (one byte a character when the rest allows, as
    // spreadsheet programs write it); other fields are never cut.
    class TContinued {
    public:
        explicit TContinued(size_t limit) : FLimit(limit), FBodies(1) {}
        void Fixed(const std::string& bytes) {
            if (FBodies.back().size() + bytes.size() > FLimit) FBodies.emplace_back();
            FBodies.back() += bytes;
        }
        void String(const std::u16string& text) {
            bool high = HasHighUnits(text);
            std::string head;
            Put16(head, uint16_t(text.size())), head += char(high ? 1 : 0);
            Fixed(head);
            for (size_t i = 0; i < text.size(); ++i) {
                const char16_t unit = text[i];
                if (FBodies.back().size() + (high ? 2 : 1) > FLimit) {
                    high = HasHighUnits(text.substr(i));
                    FBodies.emplace_back();
                    FBodies.back() += char(high ? 1 : 0);
                }
                if (high)
                    Put16(FBodies.back(), unit);
                else
                    FBodies.back() += char(unit);
            }
        }
        void Write(std::string& out, uint16_t type) const {
            for (size_t i = 0; i < FBodies.size(); ++i)
                Record(out, i == 0 ? type : 0x003C, FBodies[i]);
        }

    private:
        size_t FLimit;
        std::vector<std::string> FBodies;
    };

    std::string& Cells() { return FSheets.back().Cells; }

    std::string Globals() const {
        std::string globals;
        Record(globals, 0x0809, Bof(0x0005, Version()));
        if (FEncrypted) Record(globals, 0x002F, std::string("\x00\x00\x12\x34\x56\x78", 6));
        if (!FExcel95) Record(globals, 0x0042, Bytes16(1200)); // CODEPAGE: UTF-16
        if (FExcel95 && FCodePage) Record(globals, 0x0042, Bytes16(FCodePage));
        if (FHasWindow) {
            std::string window(18, '\0');
            window[10] = char(FTab & 0xFF), window[11] = char(FTab >> 8);
            window[14] = 1; // one tab selected
            Record(globals, 0x003D, window);
        }
        Record(globals, 0x0022, Bytes16(FDate1904 ? 1 : 0)); // DATEMODE
        for (int i = 0; i < 5; ++i)
            Record(globals, 0x0031, Font(FExcel95));
        const struct {
            uint16_t Id;
            const char* Code;
        } formats[] = {
            {164, "hh:mm:ss"}, {165, "hh:mm:ss.00"}, {166, "\"TRUE\";\"TRUE\";\"FALSE\""}};
        for (const auto& format : formats) {
            std::string body;
            Put16(body, format.Id);
            if (FExcel95)
                body += char(std::strlen(format.Code)), body += format.Code;
            else
                AppendUnicode(body, format.Code);
            Record(globals, 0x041E, body);
        }
        // An Excel 5.0/95 cell format is 16 bytes, then no shared strings.
        const size_t xfBytes = FExcel95 ? 16 : 20;
        for (int i = 0; i < FirstXf; ++i)
            Record(globals, 0x00E0, Xf(0, true).substr(0, xfBytes));
        for (uint16_t id : {0, 21, 14, 164, 165, 166})
            Record(globals, 0x00E0, Xf(id, false).substr(0, xfBytes));
        if (FExcel95) return globals;
        TContinued sst(FLimit);
        std::string counts;
        Put32(counts, uint32_t(FStrings.size())), Put32(counts, uint32_t(FStrings.size()));
        sst.Fixed(counts);
        for (const std::string& text : FStrings)
            sst.String(Wide(text));
        sst.Write(globals, 0x00FC);
        return globals;
    }

    uint16_t Version() const { return FExcel95 ? 0x0500 : 0x0600; }

    static std::string SheetRecords(const TSheet& sheet, uint16_t version) {
        std::string records;
        Record(records, 0x0809, Bof(sheet.Kind, version));
        std::string dimensions;
        Put32(dimensions, 0), Put32(dimensions, sheet.Rows), Put16(dimensions, 0);
        Put16(dimensions, sheet.Columns), Put16(dimensions, 0);
        Record(records, 0x0200, dimensions);
        records += sheet.Cells;
        Record(records, 0x000A, "");
        return records;
    }

    static void Put16(std::string& out, uint16_t value) {
        out += char(value & 0xFF), out += char(value >> 8);
    }
    static void Put32(std::string& out, uint32_t value) {
        Put16(out, uint16_t(value & 0xFFFF)), Put16(out, uint16_t(value >> 16));
    }
    static void PutDouble(std::string& out, double value) {
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        out.append(bytes, 8);
    }
    static std::string Bytes16(uint16_t value) {
        std::string out;
        Put16(out, value);
        return out;
    }
    static uint32_t RkBitsOf(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        return uint32_t(bits >> 32) & 0xFFFFFFFC;
    }
    // A formula's result that is no number: its kind and value, FFFF last.
    static std::string Special(uint8_t kind, uint8_t value) {
        return std::string{char(kind), 0, char(value), 0, 0, 0, '\xFF', '\xFF'};
    }
    static void Record(std::string& out, uint16_t type, const std::string& body) {
        if (body.size() > 0xFFFF) throw std::runtime_error("record too long");
        Put16(out, type), Put16(out, uint16_t(body.size()));
        out += body;
    }
    static std::string Bof(uint16_t kind, uint16_t version = 0x0600) {
        std::string body;
        Put16(body, version), Put16(body, kind), Put16(body, 0x0DBB), Put16(body, 0x07CC);
        if (version == 0x0600) Put32(body, 0), Put32(body, 0x00000006);
        return body;
    }
    static std::string Font(bool excel95) {
        std::string body;
        Put16(body, 200), Put16(body, 0), Put16(body, 0x7FFF), Put16(body, 400), Put16(body, 0);
        body += char(0), body += char(0), body += char(0), body += char(0);
        body += char(5);
        if (!excel95) body += char(0);
        body += "Arial";
        return body;
    }
    static std::string Xf(uint16_t format, bool style) {
        std::string body;
        Put16(body, 0), Put16(body, format), Put16(body, style ? 0xFFF5 : 0x0001);
        Put16(body, 0x0020), Put16(body, 0), Put32(body, 0), Put32(body, 0), Put16(body, 0x20C0);
        return body;
    }
    static std::u16string Wide(const std::string& utf8) {
        std::u16string wide;
        for (size_t i = 0; i < utf8.size();) {
            unsigned char c = utf8[i];
            char32_t code = c;
            size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (length > 1) code = c & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
                code = (code << 6) | (utf8[i + k] & 0x3F);
            i += length;
            if (code >= 0x10000) {
                code -= 0x10000;
                wide += char16_t(0xD800 + (code >> 10)), wide += char16_t(0xDC00 + (code & 0x3FF));
            } else {
                wide += char16_t(code);
            }
        }
        return wide;
    }
    static bool HasHighUnits(const std::u16string& text) {
        return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0xFF; });
    }
    // Latin-1 text as 8-bit characters, anything else as UTF-16LE.
    static void AppendUnicode(std::string& out, const std::string& utf8) {
        const std::u16string wide = Wide(utf8);
        const bool high = HasHighUnits(wide);
        Put16(out, uint16_t(wide.size()));
        out += char(high ? 1 : 0);
        for (char16_t unit : wide) {
            if (high)
                Put16(out, unit);
            else
                out += char(unit);
        }
    }
    // A cell's own text: UTF-16 or Latin-1 (Excel 97-2003), or the code
    // page's bytes as given (Excel 5.0/95).
    void AppendText(std::string& out, const std::string& text) const {
        if (!FExcel95) return AppendUnicode(out, text);
        Put16(out, uint16_t(text.size()));
        out += text;
    }
    std::string Cell(uint16_t row, uint16_t column, uint16_t xf) {
        std::string body;
        Put16(body, row), Put16(body, column), Put16(body, uint16_t(FirstXf + xf));
        TSheet& sheet = FSheets.back();
        sheet.Rows = std::max<uint32_t>(sheet.Rows, uint32_t(row) + 1);
        sheet.Columns = std::max<uint16_t>(sheet.Columns, uint16_t(column + 1));
        return body;
    }
    void BoolErr(uint16_t row, uint16_t column, uint8_t value, bool error) {
        std::string body = Cell(row, column, General);
        body += char(value), body += char(error ? 1 : 0);
        Record(Cells(), 0x0205, body);
    }
    void FormulaRecord(uint16_t row, uint16_t column, uint16_t xf, const std::string& result) {
        std::string body = Cell(row, column, xf);
        body += result;
        Put16(body, 0), Put32(body, 0);
        const std::string tokens = {'\x1E', '\x01', '\x00', '\x1E', '\x01', '\x00', '\x03'};
        Put16(body, uint16_t(tokens.size()));
        body += tokens;
        Record(Cells(), 0x0006, body);
    }

    std::vector<TSheet> FSheets;
    std::vector<std::string> FStrings;
    std::map<std::string, uint32_t> FStringIndex;
    uint16_t FTab = 0;
    bool FHasWindow = false;
    bool FDate1904 = false;
    bool FEncrypted = false;
    bool FExcel95 = false;
    uint16_t FCodePage = 0;
    size_t FLimit = 8224;
};

// A compound file holding one stream, named "Workbook" unless named
// otherwise: version 3, of 512-byte sectors, or version 4, of 4,096-byte
// ones, for a stream too large for the 109 sectors of allocation table the
// header lists (some 7 MB; version 4 takes some 450 MB). A stream is padded
// to 4,096 bytes and lives in ordinary sectors, unless `mini`: a shorter
// stream then lives in the mini stream, in 64-byte sectors, as writers keep
// small streams. The allocation table takes as many sectors as the stream
// needs; a small file has the table in sector 0, the directory in sector 1
// and the stream from sector 2 on.
inline std::string CompoundFile(std::string stream, const std::u16string& name = u"Workbook",
                                bool mini = false) {
    const bool inMini = mini && stream.size() < 4096;
    const bool large = stream.size() > size_t(109 * 127 - 2) * 512;
    const uint32_t sectorSize = large ? 4096 : 512, perSector = sectorSize / 4;
    const uint32_t streamSize =
        uint32_t(inMini ? stream.size() : std::max<size_t>(stream.size(), 4096));
    stream.resize(inMini ? (stream.size() + 63) / 64 * 64 : streamSize, '\0');
    const uint32_t miniSectors = inMini ? uint32_t(stream.size() / 64) : 0;
    stream.resize((stream.size() + sectorSize - 1) / sectorSize * sectorSize, '\0');
    const uint32_t sectors = uint32_t(stream.size() / sectorSize);
    // The table's sectors, the directory, the mini table when there is one,
    // then the stream (or the mini stream holding it).
    const uint32_t others = 1 + (inMini ? 1 : 0) + sectors;
    const uint32_t fatSectors = (others + perSector - 2) / (perSector - 1);
    if (fatSectors > 109) throw std::runtime_error("stream too large for the header's table list");
    const uint32_t directoryAt = fatSectors, first = fatSectors + 1 + (inMini ? 1 : 0);
    auto put32 = [](std::string& out, size_t at, uint32_t value) {
        std::memcpy(&out[at], &value, 4);
    };
    auto put16 = [](std::string& out, size_t at, uint16_t value) {
        std::memcpy(&out[at], &value, 2);
    };
    const uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noStream = 0xFFFFFFFF;
    std::string header(sectorSize, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(&header[0], signature, 8);
    put16(header, 24, 0x003E), put16(header, 26, large ? 0x0004 : 0x0003);
    put16(header, 28, 0xFFFE), put16(header, 30, large ? 12 : 9), put16(header, 32, 6);
    if (large) put32(header, 40, 1); // directory sectors, counted in version 4
    put32(header, 44, fatSectors);
    put32(header, 48, directoryAt);
    put32(header, 56, 4096); // mini stream cutoff
    put32(header, 60, inMini ? directoryAt + 1 : endOfChain);
    put32(header, 64, inMini ? 1 : 0);
    put32(header, 68, endOfChain); // no further list of table sectors
    for (uint32_t i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? i : freeSector);
    std::string fat(size_t(fatSectors) * sectorSize, '\xFF');
    for (uint32_t i = 0; i < fatSectors; ++i)
        put32(fat, 4 * i, 0xFFFFFFFD);
    put32(fat, 4 * directoryAt, endOfChain);
    if (inMini) put32(fat, 4 * (directoryAt + 1), endOfChain);
    for (uint32_t i = 0; i < sectors; ++i)
        put32(fat, 4 * (first + i), i + 1 < sectors ? first + i + 1 : endOfChain);
    std::string miniFat;
    if (inMini) {
        miniFat.assign(sectorSize, '\xFF');
        for (uint32_t i = 0; i < miniSectors; ++i)
            put32(miniFat, 4 * i, i + 1 < miniSectors ? i + 1 : endOfChain);
    }
    std::string directory(sectorSize, '\0');
    auto entry = [&](size_t slot, const std::u16string& entryName, uint8_t type, uint32_t child,
                     uint32_t start, uint32_t size) {
        size_t at = slot * 128;
        for (size_t i = 0; i < entryName.size(); ++i)
            put16(directory, at + 2 * i, uint16_t(entryName[i]));
        put16(directory, at + 64, uint16_t(entryName.empty() ? 0 : 2 * (entryName.size() + 1)));
        directory[at + 66] = char(type);
        directory[at + 67] = char(1);
        put32(directory, at + 68, noStream), put32(directory, at + 72, noStream);
        put32(directory, at + 76, child);
        put32(directory, at + 116, start), put32(directory, at + 120, size);
    };
    entry(0, u"Root Entry", 5, 1, inMini ? first : endOfChain, inMini ? sectors * sectorSize : 0);
    entry(1, name, 2, noStream, inMini ? 0 : first, streamSize);
    entry(2, u"", 0, noStream, 0, 0);
    entry(3, u"", 0, noStream, 0, 0);
    return header + fat + directory + miniFat + stream;
}

} // namespace testsupport
