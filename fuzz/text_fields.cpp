// Lines, fields and delimited text, the helpers that cut records read from
// files and the feed. Fields joined with a separator come back one by one;
// lines joined with CR LF come back and join to the text again; a list read
// from delimited text and written out reads back the same.
//
// Input: the separator, the enclosing string and the fields, then a free
// text that every helper reads.
#include <vector>

#include "foundation/text_utils.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "list_items.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_pchar.h"

namespace {

const WideString kUnits = u"ab ;,|\"\r\n\t\u00E9";

WideString Without(WideString text, const WideString& units) {
    std::erase_if(text, [&](char16_t c) { return units.find(c) != WideString::npos; });
    return text;
}

template <typename Text> Text Narrowed(const WideString& text) {
    Text narrowed; // the low byte of each unit: those of kUnits fit one byte
    for (const char16_t unit : text)
        narrowed += static_cast<typename Text::value_type>(unit);
    return narrowed;
}

template <typename Text> Text TrimmedRight(Text text) {
    const size_t last = text.find_last_not_of(' ');
    return text.erase(last == Text::npos ? 0 : last + 1);
}

template <typename Text> Text FieldOf(const Text& text, int n, const Text& sep, const Text& enc) {
    if constexpr (sizeof(typename Text::value_type) == 1)
        return GetField(text, n, sep, enc);
    else
        return GetWideField(text, n, sep, enc);
}

// Fields whose units the separator and the enclosing string do not use, each
// enclosed or not, then a CR and more text that is no longer the first line.
template <typename Text> void CheckFields(fuzz::TFuzzInput& input) {
    const WideString separator = Without(input.WideFrom(kUnits, 2), u"\r");
    const WideString enclosing = Without(input.WideFrom(kUnits, 2), separator + u"\r");
    const WideString fieldUnits = Without(kUnits, separator + enclosing + u"\r");
    if (separator.empty() || fieldUnits.empty()) return;
    std::vector<Text> cores;
    Text line;
    for (size_t count = 1 + input.Byte() % 6; count > 0; --count) {
        cores.push_back(Narrowed<Text>(input.WideFrom(fieldUnits, 6)));
        const Text around = Narrowed<Text>(input.Bool() ? enclosing : WideString());
        line += (cores.size() == 1 ? Text() : Narrowed<Text>(separator)) + around + cores.back() +
                around;
    }
    line += Narrowed<Text>(u"\r" + input.WideFrom(kUnits, 8));
    const Text sep = Narrowed<Text>(separator);
    const Text enc = Narrowed<Text>(enclosing);
    for (size_t i = 0; i < cores.size(); ++i)
        FUZZ_CHECK(FieldOf(line, static_cast<int>(i + 1), sep, enc) == TrimmedRight(cores[i]));
    FUZZ_CHECK(FieldOf(line, static_cast<int>(cores.size() + 1), sep, enc).empty());
}

template <typename Text> void CheckFreeText(const Text& text, const Text& sep, const Text& enc) {
    const Text crlf = Narrowed<Text>(u"\r\n");
    for (int n = 0; n < 4; ++n) {
        const Text field = FieldOf(text, n, sep, enc);
        FUZZ_CHECK(field.find('\r') == Text::npos && field == TrimmedRight(field));
        FUZZ_CHECK(sep.empty() || field.find(sep) == Text::npos);
    }

    int count = 0;
    Text joined;
    if constexpr (sizeof(typename Text::value_type) == 1) {
        count = CountLines(text);
        for (int n = 1; n <= count; ++n)
            joined += (n > 1 ? crlf : Text()) + GetLine(text, n);
        FUZZ_CHECK(GetLine(text, count + 1).empty() && GetLine(text, 0).empty());
    } else {
        count = CountWideLines(text);
        for (int n = 1; n <= count; ++n)
            joined += (n > 1 ? crlf : Text()) + GetWideLine(text, n);
        FUZZ_CHECK(GetWideLine(text, count + 1).empty() && GetWideLine(text, 0).empty());
    }
    FUZZ_CHECK(joined == text);
}

// Any text read as delimited text gives items that write out and read back.
void CheckDelimited(const WideString& text, char16_t delimiter, char16_t quote) {
    TUcStringList list;
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quote);
    list.SetDelimitedText(text);
    TUcStringList again;
    again.SetDelimiter(delimiter);
    again.SetQuoteChar(quote);
    again.SetDelimitedText(list.GetDelimitedText());
    FUZZ_CHECK(fuzz::ListItems(again) == fuzz::ListItems(list));

    list.SetCommaText(text);
    again.SetCommaText(list.GetCommaText());
    FUZZ_CHECK(fuzz::ListItems(again) == fuzz::ListItems(list));

    const WideString item = text.substr(0, text.find(u'\0'));
    const WideString quoted = WideQuotedStr(item, quote);
    const char16_t* p = quoted.c_str();
    FUZZ_CHECK(WideExtractQuotedStr(p, quote) == item && *p == 0);
    FUZZ_CHECK(WideDequotedStr(quoted, quote) == (item.empty() ? quoted : item));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    CheckFields<AnsiString>(input);
    CheckFields<WideString>(input);

    const WideString sep = input.Wide(3);
    const WideString enc = input.Wide(3);
    const char16_t delimiter = static_cast<char16_t>(0x21 + input.Byte() % 0x5E);
    char16_t quote = static_cast<char16_t>(0x21 + input.Byte() % 0x5E);
    if (quote == delimiter) quote = delimiter == u'"' ? u'\'' : u'"';
    const std::string rest = input.Rest();
    CheckFreeText<AnsiString>(rest, Narrowed<AnsiString>(sep), Narrowed<AnsiString>(enc));
    CheckFreeText<WideString>(fuzz::BytesToWide(rest), sep, enc);
    CheckDelimited(fuzz::BytesToWide(rest), delimiter, quote);
    return 0;
}

namespace {

// A name, field or text as the input gives it: its length, then indexes into kUnits.
std::string Indexes(const std::u16string& text) {
    std::string bytes(1, static_cast<char>(text.size()));
    for (const char16_t c : text)
        bytes += static_cast<char>(kUnits.find(c));
    return bytes;
}

// One line of fields for CheckFields: each field enclosed or not.
std::string Fields(const std::u16string& separator, const std::u16string& enclosing,
                   const std::vector<std::pair<std::u16string, bool>>& fields,
                   const std::u16string& afterCR) {
    std::string bytes =
        Indexes(separator) + Indexes(enclosing) + static_cast<char>(fields.size() - 1);
    for (const auto& [field, enclosed] : fields)
        bytes += Indexes(field) + static_cast<char>(enclosed);
    return bytes + Indexes(afterCR);
}

} // namespace

std::vector<std::string> FuzzSeeds() {
    const std::string fields =
        Fields(u";", u"\"", {{u"a b", true}, {u"", false}, {u"\u00E9 ", true}}, u"\na;b");
    const std::string wideFields = Fields(u",|", u"", {{u"ab", false}, {u"b\ta", false}}, u"");
    const std::string free =
        std::string("\x01") + fuzz::WideToBytes(u";") + "\x01" + fuzz::WideToBytes(u"\"") + ",\"";
    return {
        fields + wideFields + free + "a;\"b c\";;d\r\nline two\r\n",
        fields + fields + free + fuzz::WideToBytes(u"one, \"two \"\"2\"\"\" ,three,\r\n4"),
        wideFields + fields + free + "\r\n\r\r\n\n",
        fields + wideFields + free + fuzz::WideToBytes(u"\"unterminated, quote"),
    };
}
