/*
 * Cuts C++ source into tokens in a single pass from front to back. Each round either skips a
 * blank, comment or preprocessor line, or reads one token, choosing the reader by the next
 * character. The readers share one position, a line count and a flag for being at the start of a
 * line, and each leaves the position just after what it read. Unclosed literals and comments end
 * at a line end or at the end of the source instead of failing.
 */
#include "lang/cpp_tokens.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/utf.h"

namespace lang {

namespace {

// The cast is needed because the character functions are undefined for negative values, which a
// plain char can hold for bytes above 127.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A code point as UTF-8; one beyond the basic plane, which no text of the
// program holds, becomes U+FFFD.
void AppendUtf8(std::string& out, uint32_t point) {
    const char16_t unit = point < 0x10000 ? static_cast<char16_t>(point) : u'\xFFFD';
    out += rtl::Utf16ToUtf8(WideString(1, unit));
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds only a view, so the source text must outlive the lexer; the tokens own their text and may
// outlive both. Run moves the tokens out, so a lexer serves for one run.
class TLexer {
public:
    explicit TLexer(std::string_view source) : FSource(source) {}

    std::vector<TCppToken> Run() {
        while (FAt < FSource.size()) {
            if (!SkipBlankOrComment()) Token();
        }
        return std::move(FTokens);
    }

private:
    // Gives NUL past the end, so looking ahead needs no bounds check. A NUL in the source looks
    // the same, which is why loops that could run on compare the position as well.
    char Peek(size_t ahead = 0) const {
        return FAt + ahead < FSource.size() ? FSource[FAt + ahead] : '\0';
    }
    // Does not check the end; callers do. Text that may span lines has to go through here, or
    // later tokens get too low a line number.
    char Take() {
        const char c = FSource[FAt++];
        if (c == '\n') {
            ++FLine;
            FLineStart = true;
        }
        return c;
    }

    // True when something was skipped.
    bool SkipBlankOrComment() {
        const char c = Peek();
        if (c == '\n') {
            Take();
            return true;
        }
        // Other blanks leave the line-start flag alone, so an indented # still opens a
        // preprocessor line.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++FAt;
            return true;
        }
        // Stops before the line feed, which the next round takes and counts.
        if (c == '/' && Peek(1) == '/') {
            while (FAt < FSource.size() && Peek() != '\n')
                ++FAt;
            return true;
        }
        if (c == '/' && Peek(1) == '*') {
            FAt += 2;
            while (FAt < FSource.size() && !(Peek() == '*' && Peek(1) == '/'))
                Take();
            FAt = std::min(FAt + 2, FSource.size());
            return true;
        }
        if (c == '#' && FLineStart) {
            // A preprocessor line, with its continuations.
            while (FAt < FSource.size() && Peek() != '\n') {
                // Steps over the backslash so that the line feed is taken and counted inside the
                // loop instead of ending it.
                if (Peek() == '\\' && Peek(1) == '\n') ++FAt;
                Take();
            }
            return true;
        }
        return false;
    }

    void Token() {
        // Cleared by any token, so a # further along the line becomes punctuation.
        FLineStart = false;
        const char c = Peek();
        if (IsNameStart(c)) return NameOrLiteral();
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return Number();
        if (c == '"') return String(false);
        if (c == '\'') return CharLiteral();
        // Only these two pairs are joined; other operators come out one character at a time, so >>
        // is two tokens.
        if ((c == '-' && Peek(1) == '>') || (c == ':' && Peek(1) == ':')) {
            Push(TCppToken::TKind::Punct, std::string(FSource.substr(FAt, 2)));
            FAt += 2;
            return;
        }
        Push(TCppToken::TKind::Punct, std::string(1, c));
        ++FAt;
    }

    void NameOrLiteral() {
        const size_t start = FAt;
        while (IsNamePart(Peek()))
            ++FAt;
        const std::string_view name = FSource.substr(start, FAt - start);
        const bool prefix = name == "u8" || name == "u" || name == "U" || name == "L";
        const bool rawPrefix =
            name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
        // A prefix directly before the quote belongs to the literal and gives no name token: L"ab"
        // yields just the string ab. Any other name there is pushed, and the quote is read in the
        // next round.
        if (Peek() == '"' && (prefix || rawPrefix)) return String(rawPrefix);
        if (Peek() == '\'' && prefix) return CharLiteral();
        Push(TCppToken::TKind::Name, std::string(name));
    }

    void Number() {
        const size_t start = FAt;
        while (FAt < FSource.size()) {
            const char c = Peek();
            // The sign after an exponent letter is part of the number, so 1.5e-3 is one token
            // instead of three.
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') &&
                (Peek(1) == '+' || Peek(1) == '-')) {
                // The quote accepted below is the digit separator; without it 1'000 would open a
                // character literal.
                FAt += 2;
            } else if (IsNamePart(c) || c == '.' || c == '\'') {
                ++FAt;
            } else {
                break;
            }
        }
        Push(TCppToken::TKind::Number, std::string(FSource.substr(start, FAt - start)));
    }

    void CharLiteral() {
        ++FAt;
        // A backslash takes the next character with it, so '\'' does not end at its second quote.
        // This may step past the end, which the bounds checks allow for.
        while (FAt < FSource.size() && Peek() != '\'' && Peek() != '\n')
            FAt += Peek() == '\\' ? 2 : 1;
        if (Peek() == '\'') ++FAt;
    }

    void String(bool raw) {
        // Noted before the body is read, since a raw string can run over several lines and the
        // token carries its first one.
        const int line = FLine;
        std::string text = raw ? RawBody() : Body();
        // Adjacent literals are one string.
        if (!FTokens.empty() && FTokens.back().Kind == TCppToken::TKind::String) {
            FTokens.back().Text += text;
            return;
        }
        FTokens.push_back({TCppToken::TKind::String, std::move(text), line});
    }

    std::string RawBody() {
        ++FAt; // the quote
        const size_t open = FSource.find('(', FAt);
        if (open == std::string_view::npos) {
            FAt = FSource.size();
            return {};
        }
        // For R"x(a)x" the delimiter is x, so the text runs up to )x" and a plain )" inside would
        // not end it. If no such end is found, the rest of the source is the text.
        const std::string close = ")" + std::string(FSource.substr(FAt, open - FAt)) + "\"";
        const size_t end = FSource.find(close, open + 1);
        const size_t stop = end == std::string_view::npos ? FSource.size() : end;
        std::string text(FSource.substr(open + 1, stop - open - 1));
        while (FAt < std::min(stop + close.size(), FSource.size()))
            Take();
        return text;
    }

    std::string Body() {
        ++FAt; // the quote
        std::string text;
        while (FAt < FSource.size() && Peek() != '"' && Peek() != '\n') {
            if (Peek() == '\\')
                Escape(text);
            else
                text += FSource[FAt++];
        }
        if (Peek() == '"') ++FAt;
        return text;
    }

    // Expects the position on the backslash. A backslash that ends the source stands for itself.
    void Escape(std::string& text) {
        ++FAt; // the backslash
        const char c = FAt < FSource.size() ? FSource[FAt++] : '\\';
        switch (c) {
        case 'n':
            text += '\n';
            return;
        case 't':
            text += '\t';
            return;
        case 'r':
            text += '\r';
            return;
        case 'a':
            text += '\a';
            return;
        case 'b':
            text += '\b';
            return;
        case 'f':
            text += '\f';
            return;
        case 'v':
            text += '\v';
            return;
        case 'x':
            // The number is taken as a code point, so \xE9 adds the two UTF-8 bytes C3 A9. Eight
            // hex digits are the most that fit 32 bits.
            return AppendUtf8(text, Digits(16, 8));
        case 'u':
            return AppendUtf8(text, Digits(16, 4));
        case 'U':
            return AppendUtf8(text, Digits(16, 8));
        default:
            break;
        }
        if (c >= '0' && c <= '7') {
            // Goes back so that the first digit is read again with the rest: \101 is 64 + 1 = 65,
            // the letter A.
            --FAt;
            return AppendUtf8(text, Digits(8, 3));
        }
        text += c; // \\ \" \' \?
    }

    // Stops early at the first character that is no digit of the base, such as 8 in octal, and
    // leaves it unread; with no digit at all the value is 0.
    uint32_t Digits(int base, int most) {
        uint32_t value = 0;
        for (int i = 0; i < most; ++i) {
            const int digit = HexValue(Peek());
            if (digit < 0 || digit >= base) break;
            value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
            ++FAt;
        }
        return value;
    }

    void Push(TCppToken::TKind kind, std::string text) {
        FTokens.push_back({kind, std::move(text), FLine});
    }

    std::string_view FSource;
    size_t FAt = 0;
    int FLine = 1;
    bool FLineStart = true;
    std::vector<TCppToken> FTokens;
};

} // namespace

std::vector<TCppToken> TokenizeCpp(std::string_view source) { return TLexer(source).Run(); }

} // namespace lang
