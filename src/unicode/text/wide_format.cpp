/*
 * Turns a format and its typed arguments into text in one left-to-right pass. WideFormat makes a
 * TFormatter for one call; Run copies literal stretches and, at a percent sign, hands over to
 * FormatSpecifier, which reads index, width and precision, takes the argument and pads what
 * FormatValue returns. These steps share the position in the format and the next argument, so
 * their order matters. Format widens its 8-bit format, goes the same way and narrows the result.
 */
#include "unicode/text/wide_format.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "unicode/text/float_text.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr int kMaxNumber = 999999;
// Six digits cannot exceed kMaxNumber, so counting digits is enough to bound a written number.
constexpr int kMaxNumberDigits = 6;

WideString Widen(std::string_view ansi) { return StringToWideStringEx(AnsiString(ansi), CP_ACP); }

WideString DigitsOf(uint64_t value, unsigned base) {
    WideString digits;
    // The body runs once even for 0, which gives "0"; the digits come out lowest first, hence the
    // reversal.
    do {
        digits += u"0123456789ABCDEF"[value % base];
        value /= base;
    } while (value);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

WideString PadLeft(WideString text, int length, char16_t pad) {
    // The cast keeps the comparison signed: a precision of -1, meaning none, leaves the text alone
    // instead of turning into a huge length.
    if (static_cast<int>(text.size()) < length) text.insert(0, length - text.size(), pad);
    return text;
}

bool IsIntegerType(char16_t type) {
    return (type | 0x20) == u'd' || (type | 0x20) == u'u' || (type | 0x20) == u'x';
}

// Zeros after the sign up to the width.
WideString ZeroPadded(WideString text, int width) {
    // -42 at width 6 becomes -00042: the zeros go in after the sign.
    const size_t sign = !text.empty() && text[0] == u'-' ? 1 : 0;
    if (static_cast<int>(text.size()) < width) text.insert(sign, width - text.size(), u'0');
    return text;
}

class TFormatter {
public:
    TFormatter(std::u16string_view format, TVarRecs args, const TFormatSettings& settings)
        : FFormat(format), FArgs(args), FSettings(settings) {}

    WideString Run() {
        while (FPos < FFormat.size()) {
            const size_t percent = FFormat.find(u'%', FPos);
            FResult.append(FFormat.substr(FPos, percent - FPos));
            if (percent == std::u16string_view::npos) break;
            FPos = percent + 1;
            FormatSpecifier();
        }
        return FResult;
    }

private:
    // The format, arguments and settings are only referred to, so the caller's must outlive the
    // formatter.
    std::u16string_view FFormat;
    TVarRecs FArgs;
    const TFormatSettings& FSettings;
    size_t FPos = 0;
    size_t FNext = 0;
    bool FLeadingZero = false;
    WideString FResult;

    [[noreturn]] void InvalidFormat() const {
        throw EConvertError(u"Format '" + WideString(FFormat) +
                            u"' incorrect ou incompatible avec l'argument");
    }

    const TVarRec& TakeArgument() {
        if (FNext >= FArgs.size())
            throw EConvertError(u"Aucun argument pour le format '" + WideString(FFormat) + u"'");
        return FArgs[FNext++];
    }

    bool At(char16_t c) const { return FPos < FFormat.size() && FFormat[FPos] == c; }
    bool AtDigit() const {
        return FPos < FFormat.size() && FFormat[FPos] >= u'0' && FFormat[FPos] <= u'9';
    }

    // Digits or "*"; false when neither is there.
    bool ReadNumber(int& value) {
        if (At(u'*')) {
            ++FPos;
            const TVarRec& arg = TakeArgument();
            if (!arg.IsInteger()) InvalidFormat();
            // A negative argument becomes -1, which is refused as an index, means no padding as a
            // width and the default as a precision.
            value = static_cast<int>(std::clamp<int64_t>(arg.AsInt64(), -1, kMaxNumber));
            FLeadingZero = false;
            return true;
        }
        if (!AtDigit()) return false;
        FLeadingZero = At(u'0');
        value = 0;
        for (int count = 0; AtDigit(); ++count, ++FPos) {
            if (count == kMaxNumberDigits) InvalidFormat();
            value = value * 10 + (FFormat[FPos] - u'0');
        }
        return true;
    }

    void FormatSpecifier() {
        if (FPos == FFormat.size() || At(u' ')) {
            FResult += u'%';
            return;
        }
        if (At(u'%')) {
            FResult += u'%';
            ++FPos;
            return;
        }
        int number = 0;
        FLeadingZero = false;
        // This number is an index if a colon follows, otherwise already the width: "%2:5d" has
        // index 2 and width 5, "%5d" just width 5.
        bool hasNumber = ReadNumber(number);
        if (hasNumber && At(u':')) {
            ++FPos;
            if (number < 0) InvalidFormat();
            FNext = static_cast<size_t>(number);
            hasNumber = false;
        }
        const bool left = !hasNumber && At(u'-');
        if (left) ++FPos;
        int width = number;
        if (!hasNumber && !ReadNumber(width)) width = 0;
        // A width written with a leading zero pads integers with zeros.
        const bool zeros = !left && width > 0 && FLeadingZero;
        // The choice of zeros is settled before this point because reading the precision
        // overwrites FLeadingZero: "%5.02d" is still padded with blanks.
        int precision = -1;
        if (At(u'.')) {
            ++FPos;
            if (!ReadNumber(precision)) InvalidFormat();
        }
        if (FPos == FFormat.size()) InvalidFormat();
        const char16_t type = FFormat[FPos++];
        // The argument is taken before the type is examined, so an unknown type with no argument
        // left reports the missing argument.
        WideString text = FormatValue(type, precision, TakeArgument());
        if (zeros && IsIntegerType(type)) text = ZeroPadded(std::move(text), width);
        // Comparing first keeps the unsigned subtraction from wrapping when the text is longer
        // than the width; such a text is kept whole.
        const size_t padding = width > static_cast<int>(text.size()) ? width - text.size() : 0;
        if (left)
            FResult += text + WideString(padding, u' ');
        else
            FResult += WideString(padding, u' ') + text;
    }

    WideString FormatValue(char16_t type, int precision, const TVarRec& arg) const {
        switch (type | 0x20) {
        case u'd':
            return Decimal(arg, precision);
        case u'u':
            return PadLeft(DigitsOf(Unsigned(arg), 10), precision, u'0');
        case u'x':
            return PadLeft(DigitsOf(Unsigned(arg), 16), precision, u'0');
        case u'e':
            // For e and g the written precision counts significant digits and goes in third place;
            // for f, n and m it counts decimals and goes last, so "%.3f" passes 18 and 3, "%.3g" 3
            // and 0.
            return Float(arg, ffExponent, precision < 0 ? 15 : precision, 3);
        case u'f':
            return Float(arg, ffFixed, 18, precision < 0 ? 2 : precision);
        case u'g':
            return Float(arg, ffGeneral, precision < 0 ? 15 : precision, 0);
        case u'n':
            return Float(arg, ffNumber, 18, precision < 0 ? 2 : precision);
        case u'm':
            return Float(arg, ffCurrency, 18,
                         precision < 0 ? FSettings.CurrencyDecimals : precision);
        case u'p':
            if (arg.Type() != TVarRec::vtPointer) InvalidFormat();
            return PadLeft(DigitsOf(static_cast<uint64_t>(arg.AsInt64()), 16), 2 * sizeof(void*),
                           u'0');
        case u's':
            return Text(arg, precision);
        default:
            InvalidFormat();
        }
    }

    WideString Decimal(const TVarRec& arg, int precision) const {
        if (!arg.IsInteger()) InvalidFormat();
        const int64_t value = arg.AsInt64();
        // Negating in unsigned arithmetic also holds for the lowest int64_t, whose magnitude
        // 9223372036854775808 has no signed form.
        const uint64_t magnitude =
            value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // The precision counts digits without the sign: "%.4d" of -7 gives "-0007".
        const WideString digits = PadLeft(DigitsOf(magnitude, 10), precision, u'0');
        return value < 0 ? u'-' + digits : digits;
    }

    uint64_t Unsigned(const TVarRec& arg) const {
        if (!arg.IsInteger()) InvalidFormat();
        // A vtInteger keeps its 32 bits, so -1 in hexadecimal is FFFFFFFF; the other integer types
        // show all 64.
        if (arg.Type() == TVarRec::vtInteger) return static_cast<uint32_t>(arg.AsInt64());
        return static_cast<uint64_t>(arg.AsInt64());
    }

    WideString Float(const TVarRec& arg, TFloatFormat format, int precision, int digits) const {
        if (arg.Type() != TVarRec::vtExtended) InvalidFormat();
        return FloatToText(arg.AsFloat(), format, precision, digits, FSettings);
    }

    WideString Text(const TVarRec& arg, int precision) const {
        WideString text;
        switch (arg.Type()) {
        case TVarRec::vtWideString:
            text = arg.AsWide();
            break;
        case TVarRec::vtAnsiString:
            text = Widen(arg.AsAnsi());
            break;
        case TVarRec::vtWideChar:
            text = WideString(1, static_cast<char16_t>(arg.AsInt64()));
            break;
        case TVarRec::vtChar:
            text = Widen(AnsiString(1, static_cast<char>(arg.AsInt64())));
            break;
        default:
            InvalidFormat();
        }
        // The cut comes after widening, so it counts UTF-16 units for 8-bit texts too: "%.3s" of
        // "Bonjour" gives "Bon".
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(precision);
        return text;
    }
};

} // namespace

WideString WideFormat(std::u16string_view format, std::initializer_list<TVarRec> args) {
    return WideFormat(format, VarRecs(args), FormatSettings());
}

WideString WideFormat(std::u16string_view format, TVarRecs args, const TFormatSettings& settings) {
    return TFormatter(format, args, settings).Run();
}

AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args) {
    return Format(format, VarRecs(args), FormatSettings());
}

AnsiString Format(std::string_view format, TVarRecs args, const TFormatSettings& settings) {
    // WideFormat only views the widened format, a temporary that lives until the whole expression
    // is done.
    return WideStringToStringEx(WideFormat(Widen(format), args, settings), CP_ACP);
}
