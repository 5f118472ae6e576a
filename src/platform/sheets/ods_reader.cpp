#include "platform/sheets/ods_reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/plain_numbers.h"
#include "platform/sheets/cell_text.h"
#include "platform/sheets/literal_format.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xml_part.h"
#include "platform/sheets/zip_archive.h"

namespace sheets {

namespace {

using namespace Qt::Literals::StringLiterals;

// A repeat count beyond any sheet, so that sums of counts never overflow.
constexpr uint64_t kRepeatCap = uint64_t(1) << 32;
// Styles kept of each kind; more are left out (their cells read as plain values).
constexpr size_t kMaxStyles = 65536;
// A number style's maps to the styles of other sections: a format has three
// number sections, so a style saved for one has two maps, three at most.
constexpr size_t kMaxMaps = 3;

uint64_t RepeatCount(QStringView text) {
    if (text.isEmpty()) return 1;
    std::string digits = ToUtf8(text.trimmed());
    uint64_t value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) return kRepeatCap;
    if (result.ec != std::errc() || value == 0) return 1;
    return std::min(value, kRepeatCap);
}

std::optional<WideString> Wide(const std::optional<AnsiString>& text) {
    if (!text) return std::nullopt;
    return WideString(text->begin(), text->end());
}

// The number styles of the cell styles, by name.
class TOdsStyles {
public:
    // Takes the data styles and cell styles under the current element.
    void Read(TXmlPart& xml) {
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            QStringView name = xml.Name();
            if (name == u"time-style"_s || name == u"date-style"_s)
                ReadDataStyle(xml, name == u"time-style"_s);
            else if (name == u"number-style"_s)
                ReadNumberStyle(xml);
            else if (FCellStyles.size() >= kMaxStyles || FDataStyles.size() >= kMaxStyles)
                continue;
            else if (name == u"style"_s && xml.Attribute("family"_L1) == u"table-cell"_s)
                FCellStyles[ToUtf8(xml.Attribute("name"_L1))] = {
                    ToUtf8(xml.Attribute("data-style-name"_L1)),
                    ToUtf8(xml.Attribute("parent-style-name"_L1))};
            else if (name.endsWith(u"-style"_s) && !xml.Attribute("name"_L1).isEmpty())
                SetDataStyle(ToUtf8(xml.Attribute("name"_L1)), TNumberStyle{});
        }
    }

    // The number styles made only of text become formats of sections, once
    // the styles before the table are all read (a map may name a style of
    // another element or part): one pass, however many elements held them.
    void ResolveTextStyles() {
        for (const auto& [name, style] : FTextStyles) {
            TNumberStyle& resolved = FDataStyles[name];
            resolved.Literal = LiteralFormatOf(style);
            resolved.Kind = resolved.Literal ? TValueKind::Text : TValueKind::Number;
        }
    }

    // The style of a cell style, through its parents; nullopt when none is known.
    std::optional<TNumberStyle> Of(const std::string& cellStyle) const {
        const std::string* name = &cellStyle;
        for (int hop = 0; hop < 16 && !name->empty(); ++hop) {
            auto cell = FCellStyles.find(*name);
            if (cell == FCellStyles.end()) return std::nullopt;
            if (!cell->second.DataStyle.empty()) {
                auto data = FDataStyles.find(cell->second.DataStyle);
                if (data == FDataStyles.end()) return std::nullopt;
                return data->second;
            }
            name = &cell->second.Parent;
        }
        return std::nullopt;
    }

    // Whether some number style is made only of text (else no number cell
    // needs its style looked up).
    bool HasTextStyles() const { return !FTextStyles.empty(); }

private:
    struct TCellStyle {
        std::string DataStyle;
        std::string Parent;
    };

    // A number style made only of text, as saved: its text and the maps
    // to the styles of the other sections (value()>0 -> "N100P0"...).
    struct TTextStyle {
        std::shared_ptr<const WideString> Text;
        std::vector<std::pair<TFormatCondition, std::string>> Maps;
    };

    // A number style is a plain number unless it holds nothing but texts
    // and maps with conditions on the value.
    void ReadNumberStyle(TXmlPart& xml) {
        std::string name = ToUtf8(xml.Attribute("name"_L1));
        TTextStyle style;
        WideString text;
        bool textOnly = true;
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            QStringView part = xml.Name();
            if (part == u"text"_s) {
                xml.AddText(text);
            } else if (part == u"map"_s) {
                auto condition = MapCondition(xml.Attribute("condition"_L1));
                textOnly = textOnly && condition && style.Maps.size() < kMaxMaps;
                if (textOnly)
                    style.Maps.emplace_back(*condition,
                                            ToUtf8(xml.Attribute("apply-style-name"_L1)));
            } else if (part != u"text"_s && part != u"text-properties"_s &&
                       part != u"fill-character"_s) {
                textOnly = false;
            }
        }
        if (FTextStyles.size() >= kMaxStyles || FDataStyles.size() >= kMaxStyles) return;
        SetDataStyle(name, TNumberStyle{});
        style.Text = std::make_shared<const WideString>(CleanCellText(std::move(text)));
        if (textOnly) FTextStyles[name] = std::move(style);
    }

    // A data style of that name, in place of any read before it.
    void SetDataStyle(const std::string& name, TNumberStyle style) {
        FTextStyles.erase(name);
        FDataStyles[name] = std::move(style);
    }

    // "value()>0", as a style's map writes its condition.
    static std::optional<TFormatCondition> MapCondition(QStringView condition) {
        const std::string text = ToUtf8(condition.trimmed());
        const std::string_view value = "value()";
        if (text.compare(0, value.size(), value) != 0) return std::nullopt;
        return ParseFormatCondition(std::string_view(text).substr(value.size()));
    }

    // Each map's style (made only of text, without maps of its own) under its
    // condition, then the style's own text for the other numbers; null when
    // a map names another style, or no section holds any text.
    std::shared_ptr<const TLiteralFormat> LiteralFormatOf(const TTextStyle& style) const {
        std::vector<TLiteralSection> sections;
        bool anyText = !style.Text->empty();
        for (const auto& [condition, applied] : style.Maps) {
            auto target = FTextStyles.find(applied);
            if (target == FTextStyles.end() || !target->second.Maps.empty()) return nullptr;
            sections.push_back({condition, target->second.Text});
            anyText = anyText || !target->second.Text->empty();
        }
        if (!anyText) return nullptr;
        sections.push_back({std::nullopt, style.Text});
        return std::make_shared<const TLiteralFormat>(std::move(sections));
    }

    void ReadDataStyle(TXmlPart& xml, bool time) {
        std::string name = ToUtf8(xml.Attribute("name"_L1));
        TNumberStyle style;
        style.ElapsedHours = time && xml.Attribute("truncate-on-overflow"_L1) == u"false"_s;
        bool date = !time, clock = time;
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            QStringView part = xml.Name();
            if (part == u"hours"_s || part == u"minutes"_s) clock = true;
            if (part == u"seconds"_s) {
                clock = true;
                style.SecondDecimals = std::clamp(xml.Attribute("decimal-places"_L1).toInt(), 0, 3);
            }
        }
        if (FDataStyles.size() >= kMaxStyles) return;
        style.Kind = date && clock ? TValueKind::DateTime
                     : date        ? TValueKind::Date
                                   : TValueKind::Time;
        SetDataStyle(name, style);
    }

    std::map<std::string, TNumberStyle> FDataStyles;
    std::map<std::string, TCellStyle> FCellStyles;
    std::map<std::string, TTextStyle> FTextStyles;
};

class TTableReader {
public:
    TTableReader(const TOdsStyles& styles, TSheetLines& lines) : FStyles(styles), FLines(lines) {}

    // Reads the table the reader stands at, to its end.
    void Read(TXmlPart& xml) {
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            if (xml.Name() == u"table-column"_s)
                ReadColumn(xml);
            else if (xml.Name() == u"table-row"_s)
                ReadRow(xml);
            else if (xml.Name() != u"table-header-rows"_s && xml.Name() != u"table-rows"_s &&
                     xml.Name() != u"table-row-group"_s && xml.Name() != u"table-columns"_s &&
                     xml.Name() != u"table-header-columns"_s &&
                     xml.Name() != u"table-column-group"_s)
                xml.Skip();
        }
    }

private:
    struct TCell {
        uint64_t Column = 0;
        uint64_t Count = 0;
        WideString Text;
    };

    void ReadColumn(TXmlPart& xml) {
        uint64_t count = RepeatCount(xml.Attribute("number-columns-repeated"_L1));
        std::string style = ToUtf8(xml.Attribute("default-cell-style-name"_L1));
        for (uint64_t i = 0; i < count && FColumnStyles.size() < kMaxColumns; ++i)
            FColumnStyles.push_back(style);
        xml.Skip();
    }

    void ReadRow(TXmlPart& xml) {
        uint64_t repeat = RepeatCount(xml.Attribute("number-rows-repeated"_L1));
        std::string rowStyle = ToUtf8(xml.Attribute("default-cell-style-name"_L1));
        std::vector<TCell> cells;
        uint64_t column = 1;
        int depth = xml.Depth();
        while (xml.NextStart(depth)) {
            bool cell = xml.Name() == u"table-cell"_s || xml.Name() == u"covered-table-cell"_s;
            uint64_t count = cell ? RepeatCount(xml.Attribute("number-columns-repeated"_L1)) : 0;
            if (cell && column <= kMaxColumns) {
                WideString text = CellText(xml, column, rowStyle);
                if (!text.empty()) cells.push_back({column, count, std::move(text)});
            } else {
                xml.Skip();
            }
            column = std::min(column + count, kRepeatCap);
        }
        if (!cells.empty() && FRow + repeat - 1 > kMaxRows) // one cell past the bound says so
            FLines.SetCell(kMaxRows + 1, cells.front().Column, cells.front().Text);
        for (uint64_t r = 0; r < repeat && !cells.empty(); ++r)
            for (const TCell& cell : cells)
                FLines.SetCells(FRow + r, cell.Column, cell.Count, cell.Text);
        FRow = std::min(FRow + repeat, kRepeatCap);
    }

    std::optional<TNumberStyle> StyleOf(TXmlPart& xml, uint64_t column,
                                        const std::string& rowStyle) {
        std::string name = ToUtf8(xml.Attribute("style-name"_L1));
        if (name.empty()) name = rowStyle;
        if (name.empty() && column <= FColumnStyles.size()) name = FColumnStyles[column - 1];
        return FStyles.Of(name);
    }

    // A number cell's value; the text of its section when its style is made
    // only of text.
    std::optional<WideString> FloatText(TXmlPart& xml, uint64_t column,
                                        const std::string& rowStyle) {
        const std::string stored = ToUtf8(xml.Attribute("value"_L1));
        if (FStyles.HasTextStyles()) {
            std::optional<TNumberStyle> style = StyleOf(xml, column, rowStyle);
            std::optional<double> number = rtl::ParseReal(stored);
            if (style && style->Kind == TValueKind::Text && number)
                return ValueText(*number, *style, false);
        }
        return Wide(NumberTextOf(stored));
    }

    // The cell's text: its typed value as the import reads it, else the text
    // of its paragraphs. The reader then stands at the cell's end.
    WideString CellText(TXmlPart& xml, uint64_t column, const std::string& rowStyle) {
        QStringView type = xml.Attribute("value-type"_L1);
        std::optional<WideString> value;
        if (type == u"float"_s || type == u"percentage"_s || type == u"currency"_s) {
            value = FloatText(xml, column, rowStyle);
        } else if (type == u"date"_s) {
            TNumberStyle style = StyleOf(xml, column, rowStyle).value_or(TNumberStyle{});
            value = Wide(IsoDateText(ToUtf8(xml.Attribute("date-value"_L1)), style));
        } else if (type == u"time"_s) {
            TNumberStyle fallback{TValueKind::Time, -1, true};
            TNumberStyle style = StyleOf(xml, column, rowStyle).value_or(fallback);
            value = Wide(IsoDurationText(ToUtf8(xml.Attribute("time-value"_L1)), style));
        } else if (type == u"boolean"_s) {
            QStringView flag = xml.Attribute("boolean-value"_L1);
            value = flag == u"true"_s ? u"TRUE" : flag == u"false"_s ? u"FALSE" : u"";
        }
        WideString stringValue = ToWide(xml.Attribute("string-value"_L1).left(kMaxCellUnits + 1));
        WideString paragraphs = ParagraphText(xml);
        if (value && !value->empty()) return *value;
        return type == u"string"_s && !stringValue.empty() ? stringValue : paragraphs;
    }

    // The text of the cell's paragraphs, joined by blanks; notes and
    // pictures left out. The reader then stands at the cell's end.
    WideString ParagraphText(TXmlPart& xml) {
        WideString text;
        int depth = xml.Depth();
        bool first = true;
        while (xml.NextStart(depth)) {
            if (xml.Name() != u"p"_s && xml.Name() != u"h"_s) {
                xml.Skip();
                continue;
            }
            if (!first && text.size() <= kMaxCellUnits) text += u' ';
            first = false;
            ReadParagraph(xml, text);
        }
        return text;
    }

    void ReadParagraph(TXmlPart& xml, WideString& text) {
        int depth = xml.Depth();
        for (;;) {
            QXmlStreamReader::TokenType token = xml.Next();
            if (token == QXmlStreamReader::EndElement && xml.Depth() < depth) return;
            if (text.size() > kMaxCellUnits) continue;
            if (token == QXmlStreamReader::Characters) {
                xml.AddCharacters(text);
            } else if (token == QXmlStreamReader::StartElement) {
                QStringView name = xml.Name();
                if (name == u"s"_s)
                    text.append(size_t(std::clamp(xml.Attribute("c"_L1).toInt(), 1, 1024)), u' ');
                else if (name == u"tab"_s || name == u"line-break"_s)
                    text += u' ';
                else if (name == u"note"_s || name == u"annotation"_s)
                    xml.Skip();
            }
        }
    }

    const TOdsStyles& FStyles;
    TSheetLines& FLines;
    std::vector<std::string> FColumnStyles;
    uint64_t FRow = 1;
};

// Whether the entry's bytes hold `word`, read as they inflate: found, the
// rest is not inflated.
bool EntryHolds(const TZipArchive& package, const std::string& name, std::string_view word) {
    std::unique_ptr<TZipEntry> entry = package.Open(name);
    std::string window;
    char buffer[65536];
    while (const size_t count = entry->Read(buffer, sizeof buffer)) {
        window.append(buffer, count);
        if (window.find(word) != std::string::npos) return true;
        // What could begin the word in the next bytes.
        window.erase(0, window.size() - std::min(window.size(), word.size() - 1));
    }
    return false;
}

void RefuseEncrypted(const TZipArchive& package) {
    const std::string manifest = "META-INF/manifest.xml";
    if (package.Has(manifest) && EntryHolds(package, manifest, "encryption-data"))
        throw TSheetError("the workbook is encrypted (password protected): not supported");
}

void ReadStylesPart(const TZipArchive& package, TOdsStyles& styles) {
    if (!package.Has("styles.xml")) return;
    TXmlPart xml(package, "styles.xml");
    while (xml.NextStart(0))
        if (xml.Name() == u"styles"_s || xml.Name() == u"automatic-styles"_s) styles.Read(xml);
}

// The name of the table the document was saved on: the "ActiveTable" of its
// first view in settings.xml. Empty when none is named; settings that cannot
// be read only lose the choice (the first table is read).
WideString ActiveTableName(const TZipArchive& package) {
    try {
        if (!package.Has("settings.xml")) return {};
        TXmlPart xml(package, "settings.xml");
        while (xml.NextStart(0))
            if (xml.Name() == u"config-item"_s && xml.Attribute("name"_L1) == u"ActiveTable"_s)
                return xml.Text();
    } catch (const TSheetError&) {}
    return {};
}

// Reads the table of that name, the first when the name is empty; false when
// no table has it.
bool ReadNamedTable(const TZipArchive& package, TOdsStyles& styles, TSheetLines& lines,
                    const WideString& wanted) {
    TXmlPart xml(package, "content.xml");
    bool spreadsheet = false, anyTable = false;
    while (xml.NextStart(0)) {
        if (xml.Name() == u"automatic-styles"_s) {
            styles.Read(xml);
        } else if (xml.Name() == u"spreadsheet"_s) {
            spreadsheet = true;
        } else if (xml.Name() == u"table"_s && spreadsheet) {
            anyTable = true;
            if (wanted.empty() || ToWide(xml.Attribute("name"_L1)) == wanted) {
                styles.ResolveTextStyles();
                TTableReader(styles, lines).Read(xml);
                return true;
            }
            xml.Skip();
        }
    }
    if (!spreadsheet) throw TSheetError("the document is not a spreadsheet");
    if (!anyTable) throw TSheetError("the spreadsheet has no sheet");
    return false;
}

} // namespace

void ReadOdsSheet(const TZipArchive& package, TSheetLines& lines) {
    RefuseEncrypted(package);
    TOdsStyles styles;
    ReadStylesPart(package, styles);
    const WideString active = ActiveTableName(package);
    if (!ReadNamedTable(package, styles, lines, active)) ReadNamedTable(package, styles, lines, {});
}

} // namespace sheets
