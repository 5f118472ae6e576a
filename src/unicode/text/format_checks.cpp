/*
 * Formats wide strings while leaving floating-point specifiers to the 8-bit formatter, and
 * compares the arguments two format strings take. Both jobs rest on one parser that copies the
 * format while writing an index into each specifier lacking one. Formatting runs in two passes:
 * floating-point specifiers are replaced by their text, then the rest is formatted with the same
 * argument list, which works because the remaining indexes still point to the original positions.
 * Comparison puts each format in indexed form, builds a table of argument classes by index and
 * matches the two tables.
 */
#include "unicode/text/format_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "unicode/text/wide_conversions.h"

namespace {

// Keeps indexes at 999999 or below, so std::stoi cannot overflow and the argument table stays
// bounded.
constexpr size_t kMaxSpecDigits = 6;

enum class TFormatClass { None, Integer, Float, Pointer, String };

TFormatClass ClassOf(char16_t type) {
    // Setting bit 0x20 turns an ASCII capital into its small letter.
    switch (type | 0x20) {
    case u'd':
    case u'u':
    case u'x':
        return TFormatClass::Integer;
    case u'e':
    case u'f':
    case u'g':
    case u'm':
    case u'n':
        return TFormatClass::Float;
    case u'p':
        return TFormatClass::Pointer;
    case u's':
        return TFormatClass::String;
    default:
        throw EUcInternalError(WideFormat(u"Internal Error: Unexpected format type (%s)", {type}));
    }
}

// Each letter accepted here needs a class in ClassOf, which raises an internal error for any
// other.
bool IsTypeLetter(char16_t c) {
    return c < 0x80 &&
           std::u16string_view(u"DEFGMNPSUXdefgmnpsux").find(c) != std::u16string_view::npos;
}

// Reads specifiers one at a time, copying what it reads into Built and
// giving every specifier without an index the next one.
class TFormatStrParser {
public:
    explicit TFormatStrParser(const WideString& format) : FFormat(format) {}

    WideString Built;
    int ExplicitCount = 0;
    int ImplicitCount = 0;
    int LastIndex = -1;
    int SpecIndex = -1; // index of the last specifier read

    // Copies the literal text up to the next "%" into Built; false at the end.
    bool CopyToPercent() {
        const size_t percent = FFormat.find(u'%', FPos);
        const size_t end = percent == WideString::npos ? FFormat.size() : percent;
        Built.append(FFormat, FPos, end - FPos);
        FPos = end;
        return percent != WideString::npos;
    }

    // At a "%": reads one specifier and returns its type letter, or 0 for
    // "%%", "% " or a final "%".
    char16_t ParseFormatSpecifier() {
        Take();
        if (FPos == FFormat.size() || At(u' ') || At(u'%')) {
            if (FPos < FFormat.size()) Take();
            return 0;
        }
        // An explicit index is only looked at here and stays ahead, so the digits taken next are
        // either that index, followed by ":", or a width.
        ReadIndex();
        if (At(u'*')) {
            TakeStar();
            if (At(u':')) Take();
        } else if (AtDigit()) {
            TakeDigits();
            if (At(u':')) Take();
        }
        if (At(u'-')) Take();
        if (At(u'*'))
            TakeStar();
        else if (AtDigit())
            TakeDigits();
        if (At(u'.')) {
            Take();
            if (At(u'*'))
                TakeStar();
            else if (AtDigit())
                TakeDigits();
            else
                Invalid();
        }
        if (FPos == FFormat.size() || !IsTypeLetter(FFormat[FPos])) Invalid();
        const char16_t type = FFormat[FPos];
        Take();
        return type;
    }

    WideString Rest() const { return FFormat.substr(FPos); }

private:
    const WideString& FFormat;
    size_t FPos = 0;

    bool At(char16_t c) const { return FPos < FFormat.size() && FFormat[FPos] == c; }
    bool AtDigit() const {
        return FPos < FFormat.size() && FFormat[FPos] >= u'0' && FFormat[FPos] <= u'9';
    }
    void Take() { Built += FFormat[FPos++]; }

    size_t DigitsAhead() const {
        size_t count = 0;
        while (FPos + count < FFormat.size() && FFormat[FPos + count] >= u'0' &&
               FFormat[FPos + count] <= u'9')
            ++count;
        return count;
    }

    void TakeDigits() {
        if (DigitsAhead() > kMaxSpecDigits) Invalid();
        while (AtDigit())
            Take();
    }

    // A "*" width or precision takes the next argument.
    void TakeStar() {
        Take();
        ++ImplicitCount;
        ++LastIndex;
    }

    void ReadIndex() {
        const size_t digits = DigitsAhead();
        // Digits are an index only when a colon follows; in "%8d" they are a width.
        const bool explicitIndex = digits >= 1 && digits <= kMaxSpecDigits &&
                                   FPos + digits < FFormat.size() && FFormat[FPos + digits] == u':';
        if (explicitIndex) {
            ++ExplicitCount;
            SpecIndex =
                std::stoi(std::string(FFormat.begin() + FPos, FFormat.begin() + FPos + digits));
            // The next specifier without an index continues after the highest one seen, not after
            // the latest: in "%1:s %0:s %s" the last gets 2.
            LastIndex = std::max(LastIndex, SpecIndex);
            return;
        }
        ++ImplicitCount;
        SpecIndex = ++LastIndex;
        // Written straight after the "%", before any flag or width is copied, so "%-5d" becomes
        // "%0:-5d".
        Built += WideFormat(u"%d:", {LastIndex});
    }

    [[noreturn]] void Invalid() const {
        // Built already contains inserted indexes, so "%z" is reported as "%0:z".
        throw EFormatSpecError(u"Invalid Format Specifier: " + Built + Rest());
    }
};

// Class None marks an index no specifier names, such as one used up by a "*". Spec is the
// specifier's text, kept for the error messages.
struct TSlot {
    TFormatClass Class = TFormatClass::None;
    WideString Spec;
};

// The argument each index takes; false (or a raise) when one index is used
// with two classes.
bool ArgumentTable(const WideString& format, bool raise, std::vector<TSlot>& table) {
    // Parsed again from the indexed form, so the texts kept for messages show their index. The
    // string must stay in a local because the parser refers to it.
    const WideString canonical = GetCanonicalFormatStr(format);
    struct TSpec {
        int Index;
        TSlot Slot;
    };
    std::vector<TSpec> specs;
    TFormatStrParser parser(canonical);
    while (parser.CopyToPercent()) {
        const size_t start = parser.Built.size();
        const char16_t type = parser.ParseFormatSpecifier();
        if (type) specs.push_back({parser.SpecIndex, {ClassOf(type), parser.Built.substr(start)}});
    }
    int highest = -1;
    for (const TSpec& spec : specs)
        highest = std::max(highest, spec.Index);
    // One slot for each index up to the highest, so a lone "%1:s" gives two slots, the first
    // without a class.
    table.assign(highest + 1, TSlot());
    for (const TSpec& spec : specs) {
        TSlot& slot = table[spec.Index];
        // An index may be used repeatedly with one class, as in "%0:d %0:x"; "%0:d %0:s" is a
        // conflict.
        if (slot.Class != TFormatClass::None && slot.Class != spec.Slot.Class) {
            if (!raise) return false;
            throw EFormatSpecError(
                WideFormat(u"Argument types for index %d do not match. (%s <> %s)",
                           {spec.Index, slot.Spec, spec.Slot.Spec}));
        }
        slot = spec.Slot;
    }
    return true;
}

bool CompareTables(const WideString& format1, const WideString& format2, bool raise) {
    std::vector<TSlot> table1;
    std::vector<TSlot> table2;
    // Each format must agree with itself before the two are compared. A malformed specifier raises
    // from the parser even when raise is false.
    if (!ArgumentTable(format1, raise, table1) || !ArgumentTable(format2, raise, table2))
        return false;
    // Checked before the loop, which indexes both tables by the size of the first.
    if (table1.size() != table2.size()) {
        if (!raise) return false;
        throw EFormatSpecError(u"Number of format specifiers do not match.");
    }
    for (size_t i = 0; i < table1.size(); ++i) {
        if (table1[i].Class == table2[i].Class) continue;
        if (!raise) return false;
        throw EFormatSpecError(WideFormat(u"Argument types for index %d do not match. (%s <> %s)",
                                          {i, table1[i].Spec, table2[i].Spec}));
    }
    return true;
}

} // namespace

WideString Uc_WideFormat(const WideString& format, std::initializer_list<TVarRec> args) {
    return Uc_WideFormat(format, VarRecs(args));
}

WideString Uc_WideFormat(const WideString& format, TVarRecs args) {
    // Both passes get the full argument list: in "%f %d" the second specifier has become "%1:d" by
    // the time the first is plain text.
    return WideFormat(ReplaceFloatingArgumentsInFormatString(format, args), args, FormatSettings());
}

void Uc_WideFmtStr(WideString& result, const WideString& format, TVarRecs args) {
    // The text is complete before it is assigned, so result may be the same string as format and
    // keeps its value if formatting raises.
    result = Uc_WideFormat(format, args);
}

uint32_t Uc_WideFormatBuf(char16_t* buffer, uint32_t bufLen, const char16_t* format,
                          uint32_t formatLength, TVarRecs args) {
    const WideString text = Uc_WideFormat(WideString(format, formatLength), args);
    // Longer text is cut without notice; a return value equal to bufLen can mean either an exact
    // fit or a cut.
    const size_t count = std::min<size_t>(bufLen, text.size());
    std::copy_n(text.begin(), count, buffer);
    return static_cast<uint32_t>(count);
}

WideString ReplaceFloatingArgumentsInFormatString(const WideString& format, TVarRecs args) {
    TFormatStrParser parser(format);
    WideString result;
    while (parser.CopyToPercent()) {
        result += parser.Built;
        parser.Built.clear();
        const char16_t type = parser.ParseFormatSpecifier();
        // Other specifiers go through with their index, and "%%" stays doubled because the result
        // is itself read as a format afterwards.
        if (!type || ClassOf(type) != TFormatClass::Float) {
            result += parser.Built;
        } else {
            // The specifier carries its own index, so it can be formatted alone against the whole
            // argument list. Its text comes back through the same code page.
            const AnsiString spec = WideStringToStringEx(parser.Built, CP_ACP);
            result += StringToWideStringEx(Format(spec, args, FormatSettings()), CP_ACP);
        }
        parser.Built.clear();
    }
    return result + parser.Built;
}

WideString GetCanonicalFormatStr(const WideString& format) {
    TFormatStrParser parser(format);
    while (parser.CopyToPercent())
        parser.ParseFormatSpecifier();
    // A star counts as one without an index, so "%*d" and "%0:*d" do not take this shortcut. A
    // format without specifiers does not either, but Built then equals it.
    if ((parser.ExplicitCount == 0 && parser.ImplicitCount == 1) ||
        (parser.ExplicitCount > 0 && parser.ImplicitCount == 0))
        return format;
    return parser.Built;
}

void CompareFormatStrings(const WideString& format1, const WideString& format2) {
    CompareTables(format1, format2, true);
}

bool FormatStringsAreCompatible(const WideString& format1, const WideString& format2) {
    return CompareTables(format1, format2, false);
}
