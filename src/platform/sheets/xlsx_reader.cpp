#include "platform/sheets/xlsx_reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "platform/sheets/cell_text.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xml_part.h"
#include "platform/sheets/zip_archive.h"

namespace sheets {

namespace {

using namespace Qt::Literals::StringLiterals;

// A relationship target as a package name, from the folder of the part that names it.
std::string Resolve(const std::string& folder, std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string path = folder;
    while (target.rfind("../", 0) == 0) {
        target.erase(0, 3);
        size_t slash = path.find_last_of('/', path.size() >= 2 ? path.size() - 2 : 0);
        path = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }
    return path + target;
}

std::string FolderOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string RelationsOf(const std::string& part) {
    size_t slash = part.rfind('/');
    std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return FolderOf(part) + "_rels/" + name + ".rels";
}

// The relationships of a part the reader follows, however many the part
// holds: the target of the one of a given id, and for each type asked, the
// target of the one of that type with the least id (of one id, the last).
class TRelations {
public:
    TRelations(const TZipArchive& package, const std::string& part, std::vector<std::string> types,
               std::string id = {})
        : FTypes(std::move(types)), FId(std::move(id)) {
        const std::string name = RelationsOf(part);
        if (!package.Has(name)) return;
        TXmlPart xml(package, name);
        while (xml.NextStart(0))
            if (xml.Name() == u"Relationship"_s) Keep(xml, FolderOf(part));
    }

    // The target of the relationship of the id asked; none when it has none.
    std::optional<std::string> OfId() const { return FOfId; }
    // The target of the type's relationship, else the fallback.
    std::string OfType(const std::string& type, const std::string& fallback) const {
        auto kept = FOfType.find(type);
        return kept == FOfType.end() ? fallback : kept->second.second;
    }

private:
    void Keep(const TXmlPart& xml, const std::string& folder) {
        const std::string id = ToUtf8(xml.Attribute("Id"_L1));
        std::string type = ToUtf8(xml.Attribute("Type"_L1));
        type = type.substr(type.rfind('/') + 1);
        const bool asked = std::find(FTypes.begin(), FTypes.end(), type) != FTypes.end();
        auto kept = FOfType.find(type);
        const bool first = asked && (kept == FOfType.end() || id <= kept->second.first);
        if (id != FId && !first) return;
        const std::string target = Resolve(folder, ToUtf8(xml.Attribute("Target"_L1)));
        if (!FId.empty() && id == FId) FOfId = target;
        if (first) FOfType[type] = {id, target};
    }

    std::vector<std::string> FTypes;
    std::string FId;
    std::optional<std::string> FOfId;
    std::map<std::string, std::pair<std::string, std::string>> FOfType; // type: id, target
};

std::optional<uint64_t> Unsigned(QStringView text) {
    std::string digits = ToUtf8(text.trimmed());
    uint64_t value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

struct TWorkbook {
    std::string SheetPart;
    std::string SharedStringsPart;
    std::string StylesPart;
    bool Date1904 = false;
};

// The sheet the workbook was saved on: the active tab of its first view, a
// position in the sheet list; the first sheet when the tab names none.
std::string ActiveSheetId(const std::vector<std::string>& sheetIds, uint64_t activeTab) {
    if (sheetIds.empty()) throw TSheetError("the workbook has no sheet");
    const std::string& id = activeTab < sheetIds.size() ? sheetIds[activeTab] : sheetIds.front();
    if (id.empty()) throw TSheetError("the workbook's active sheet has no part");
    return id;
}

TWorkbook ReadWorkbook(const TZipArchive& package) {
    std::string workbook =
        TRelations(package, "", {"officeDocument"}).OfType("officeDocument", "xl/workbook.xml");
    TWorkbook book;
    std::vector<std::string> sheetIds;
    std::optional<uint64_t> activeTab;
    TXmlPart xml(package, workbook);
    while (xml.NextStart(0)) {
        if (xml.Name() == u"workbookPr"_s) {
            QStringView flag = xml.Attribute("date1904"_L1);
            book.Date1904 = flag == u"1"_s || flag == u"true"_s;
        } else if (xml.Name() == u"workbookView"_s && !activeTab) {
            activeTab = Unsigned(xml.Attribute("activeTab"_L1)).value_or(0);
        } else if (xml.Name() == u"sheet"_s && sheetIds.size() < kMaxSheets) {
            sheetIds.push_back(ToUtf8(xml.Attribute("id"_L1)));
        }
    }
    const uint64_t tab = activeTab.value_or(0);
    std::string sheetId = ActiveSheetId(sheetIds, tab);
    const TRelations relations(package, workbook, {"sharedStrings", "styles"}, sheetId);
    const uint64_t number = tab < sheetIds.size() ? tab + 1 : 1;
    book.SheetPart = relations.OfId().value_or(FolderOf(workbook) + "worksheets/sheet" +
                                               std::to_string(number) + ".xml");
    book.SharedStringsPart =
        relations.OfType("sharedStrings", FolderOf(workbook) + "sharedStrings.xml");
    book.StylesPart = relations.OfType("styles", FolderOf(workbook) + "styles.xml");
    return book;
}

[[noreturn]] void ThrowTooManyStrings() {
    throw TSheetError("the workbook holds more than " + std::to_string(kMaxSharedStrings) +
                      " shared strings");
}

// The shared strings, each the text of its runs (phonetic runs left out). A
// table that declares more strings than the bound (its uniqueCount) is
// refused before any is read.
std::vector<WideString> ReadSharedStrings(const TZipArchive& package, const std::string& part) {
    std::vector<WideString> strings;
    if (!package.Has(part)) return strings;
    TXmlPart xml(package, part);
    while (xml.NextStart(0)) {
        if (xml.Name() == u"sst"_s &&
            Unsigned(xml.Attribute("uniqueCount"_L1)).value_or(0) > kMaxSharedStrings)
            ThrowTooManyStrings();
        if (xml.Name() != u"si"_s) continue;
        WideString text;
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            if (xml.Name() == u"rPh"_s)
                xml.Skip();
            else if (xml.Name() == u"t"_s)
                xml.AddText(text);
        }
        if (strings.size() == kMaxSharedStrings) ThrowTooManyStrings();
        strings.push_back(CleanCellText(std::move(text)));
    }
    return strings;
}

// The number style of each cell style index (the cellXfs list).
std::vector<TNumberStyle> ReadCellStyles(const TZipArchive& package, const std::string& part) {
    std::vector<TNumberStyle> styles;
    if (!package.Has(part)) return styles;
    TNumberFormats formats;
    TXmlPart xml(package, part);
    while (xml.NextStart(0)) {
        if (xml.Name() == u"numFmt"_s) {
            if (auto id = Unsigned(xml.Attribute("numFmtId"_L1)))
                formats.Define(*id, ToUtf8(xml.Attribute("formatCode"_L1)));
        } else if (xml.Name() == u"cellXfs"_s) {
            int depth = xml.Depth();
            while (xml.NextStart(depth)) {
                if (xml.Name() != u"xf"_s || styles.size() == kMaxCellStyles) continue;
                styles.push_back(
                    formats.StyleOf(Unsigned(xml.Attribute("numFmtId"_L1)).value_or(0)));
            }
        }
    }
    return styles;
}

// A cell reference ("BC12") as its column and row; 0 where a part is missing.
void ParseReference(QStringView reference, uint64_t& column, uint64_t& row) {
    column = row = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = std::min<uint64_t>(column * 26 + (reference[i].toUpper().unicode() - u'A' + 1),
                                    uint64_t(1) << 40);
    for (; i < reference.size() && reference[i].isDigit(); ++i)
        row = std::min<uint64_t>(row * 10 + (reference[i].unicode() - u'0'), uint64_t(1) << 40);
}

class TSheetReader {
public:
    TSheetReader(const TWorkbook& book, std::vector<WideString> strings,
                 std::vector<TNumberStyle> styles, TSheetLines& lines)
        : FBook(book), FStrings(std::move(strings)), FStyles(std::move(styles)), FLines(lines) {}

    void Read(TXmlPart& xml) {
        uint64_t row = 0;
        while (xml.NextStart(0)) {
            if (xml.Name() != u"row"_s) continue;
            row = Unsigned(xml.Attribute("r"_L1)).value_or(row + 1);
            uint64_t column = 0;
            int depth = xml.Depth();
            while (xml.NextStart(depth))
                if (xml.Name() == u"c"_s) ReadCell(xml, row, column);
        }
    }

private:
    void ReadCell(TXmlPart& xml, uint64_t row, uint64_t& column) {
        uint64_t refColumn = 0, refRow = 0;
        ParseReference(xml.Attribute("r"_L1), refColumn, refRow);
        column = refColumn ? refColumn : column + 1;
        if (refRow) row = refRow;
        std::string type = ToUtf8(xml.Attribute("t"_L1));
        uint64_t style = Unsigned(xml.Attribute("s"_L1)).value_or(0);
        WideString value, inlineText;
        bool hasInline = false;
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            if (xml.Name() == u"v"_s)
                value = xml.Text();
            else if (xml.Name() == u"is"_s)
                hasInline = true;
            else if (xml.Name() == u"rPh"_s || xml.Name() == u"f"_s)
                xml.Skip();
            else if (xml.Name() == u"t"_s && hasInline)
                xml.AddText(inlineText);
        }
        // A shared string is looked up, a number written, only for a kept column.
        if (TSheetLines::KeepsColumn(column))
            FLines.SetCell(row, column, CellText(type, style, hasInline ? inlineText : value));
    }

    WideString CellText(const std::string& type, uint64_t style, const WideString& value) const {
        if (type == "inlineStr" || type == "str" || type == "e") return value;
        std::string stored = Utf8Of(value);
        if (type == "s") {
            auto index = Unsigned(QStringView(value));
            if (!index || *index >= FStrings.size())
                throw TSheetError("the file is damaged: a cell names a missing shared string");
            return FStrings[*index];
        }
        if (type == "b") return stored == "1" ? u"TRUE" : stored == "0" ? u"FALSE" : value;
        TNumberStyle number = style < FStyles.size() ? FStyles[style] : TNumberStyle{};
        if (type == "d") return Wide(IsoDateText(stored, number), value);
        if (value.empty()) return value;
        if (number.Kind == TValueKind::Number) return Wide(NumberTextOf(stored), value);
        double serial = 0;
        auto parsed = std::from_chars(stored.data(), stored.data() + stored.size(), serial);
        if (parsed.ec != std::errc()) return value;
        return ValueText(serial, number, FBook.Date1904);
    }

    static std::string Utf8Of(const WideString& text) {
        return ToUtf8(QStringView(text.data(), qsizetype(text.size())));
    }
    static WideString Wide(const std::optional<AnsiString>& text, const WideString& fallback) {
        return text ? WideString(text->begin(), text->end()) : fallback;
    }

    const TWorkbook& FBook;
    std::vector<WideString> FStrings;
    std::vector<TNumberStyle> FStyles;
    TSheetLines& FLines;
};

} // namespace

void ReadXlsxSheet(const TZipArchive& package, TSheetLines& lines) {
    TWorkbook book = ReadWorkbook(package);
    TSheetReader reader(book, ReadSharedStrings(package, book.SharedStringsPart),
                        ReadCellStyles(package, book.StylesPart), lines);
    TXmlPart sheet(package, book.SheetPart);
    reader.Read(sheet);
}

} // namespace sheets
