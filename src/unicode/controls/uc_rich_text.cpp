#include "unicode/controls/uc_rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_text_utils.h"

namespace {

// Groups whose content is no text of the document.
constexpr std::array<std::string_view, 12> kSkippedGroups = {
    "fonttbl", "colortbl", "stylesheet", "info",      "pict",    "header",
    "footer",  "object",   "themedata",  "listtable", "rsidtbl", "generator"};

bool IsSkippedGroup(std::string_view word) {
    for (const std::string_view skipped : kSkippedGroups)
        if (word == skipped) return true;
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class TRtfReader {
public:
    explicit TRtfReader(const AnsiString& rtf) : FRtf(rtf) {}
    WideString Read();

private:
    void ControlWord();
    void ControlSymbol();
    void Put(char16_t c);
    bool Skipping() const { return FSkipBelow > 0 && FDepth >= FSkipBelow; }

    const AnsiString& FRtf;
    size_t FAt = 0;
    WideString FText;
    int FDepth = 0;
    // The depth of the group being skipped; 0 when none is.
    int FSkipBelow = 0;
    bool FGroupStart = false;
    int FFallback = 1;
    // Fallback characters of the last \uN still to drop.
    int FToDrop = 0;
};

WideString TRtfReader::Read() {
    while (FAt < FRtf.size()) {
        const char c = FRtf[FAt++];
        if (c == '{') {
            ++FDepth;
            FGroupStart = true;
            FToDrop = 0;
            continue;
        }
        if (c == '}') {
            if (Skipping() && FDepth == FSkipBelow) FSkipBelow = 0;
            if (FDepth > 0) --FDepth;
            FGroupStart = false;
            FToDrop = 0;
            continue;
        }
        if (c == '\\') {
            ControlSymbol();
        } else if (c != '\r' && c != '\n' && c != 0) {
            Put(Windows1252ToWideChar(static_cast<unsigned char>(c)));
        }
        FGroupStart = false;
    }
    return FText;
}

void TRtfReader::Put(char16_t c) {
    if (Skipping()) return;
    if (FToDrop > 0) {
        --FToDrop;
        return;
    }
    FText += c;
}

void TRtfReader::ControlSymbol() {
    if (FAt >= FRtf.size()) return;
    const char c = FRtf[FAt];
    if (std::isalpha(static_cast<unsigned char>(c))) return ControlWord();
    ++FAt;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Put(static_cast<char16_t>(c));
        break;
    case '~':
        Put(u'\u00A0');
        break;
    case '_':
        Put(u'-');
        break;
    case '*':
        if (FGroupStart && !Skipping()) FSkipBelow = FDepth;
        break;
    case '\'':
        if (FAt + 1 < FRtf.size() && HexDigit(FRtf[FAt]) >= 0 && HexDigit(FRtf[FAt + 1]) >= 0) {
            Put(Windows1252ToWideChar(
                static_cast<unsigned char>(HexDigit(FRtf[FAt]) * 16 + HexDigit(FRtf[FAt + 1]))));
            FAt += 2;
        }
        break;
    case '\r':
    case '\n':
        Put(u'\r'), Put(u'\n');
        break;
    default:
        break;
    }
}

void TRtfReader::ControlWord() {
    const size_t start = FAt;
    while (FAt < FRtf.size() && FAt - start < 32 &&
           std::isalpha(static_cast<unsigned char>(FRtf[FAt])))
        ++FAt;
    const std::string_view word(FRtf.data() + start, FAt - start);
    bool negative = false, hasNumber = false;
    long number = 0;
    if (FAt < FRtf.size() && FRtf[FAt] == '-') negative = true, ++FAt;
    for (int digits = 0; FAt < FRtf.size() && std::isdigit(static_cast<unsigned char>(FRtf[FAt]));
         ++FAt)
        if (++digits <= 9) number = number * 10 + (FRtf[FAt] - '0'), hasNumber = true;
    if (negative) number = -number;
    if (FAt < FRtf.size() && FRtf[FAt] == ' ') ++FAt;

    if (FGroupStart && IsSkippedGroup(word) && !Skipping()) FSkipBelow = FDepth;
    if (word == "par" || word == "line") {
        Put(u'\r');
        Put(u'\n');
    } else if (word == "tab") {
        Put(u'\t');
    } else if (word == "uc" && hasNumber) {
        FFallback = static_cast<int>(std::clamp(number, 0L, 8L));
    } else if (word == "u" && hasNumber) {
        Put(static_cast<char16_t>(number & 0xFFFF));
        FToDrop = FFallback;
    }
}

} // namespace

WideString RichTextToText(const AnsiString& rtf) {
    if (!IsRTF(FromDefaultCodePage(rtf.substr(0, 6)))) return FromDefaultCodePage(rtf);
    return TRtfReader(rtf).Read();
}

AnsiString TextToRichText(const WideString& text) {
    AnsiString rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\f0 ";
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            rtf += "\\par\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c == u'\t') {
            rtf += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            rtf += static_cast<char>(c);
        } else {
            rtf += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
    return rtf + "}\r\n";
}
