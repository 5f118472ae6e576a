/*
 * Writes doubles as text and reads them back with the separators of a settings record instead of
 * the process locale. Writing first expands the double into 18 significant decimal digits and a
 * power of ten, then rounds those digits and lays them out in the requested form; rounding in
 * decimal is what sends halves away from zero. Reading goes the other way: the text is checked
 * unit by unit, rewritten as plain ASCII and handed to std::from_chars. The overloads without
 * settings use FormatSettings().
 */
#include "unicode/text/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {

constexpr int kMaxDigits = 18;

// A value as 0.D1D2D3... times ten to Exponent; no trailing zero digit, and
// no digit at all for zero.
struct TDecimal {
    // The sign survives rounding to zero, so it is written through Sign() or tested together with
    // IsZero().
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;

    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(TDecimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    // Zero has a single form, so code that tests the exponent does not meet a leftover one.
    if (d.Digits.empty()) d.Exponent = 0;
}

TDecimal ToDecimal(double value) {
    TDecimal d;
    // Negative zero also leaves here, with no sign.
    if (value == 0) return d;
    d.Negative = value < 0;
    char buffer[40];
    // One digit before the point and 17 after give the 18 digits; the longest text, with a
    // three-digit exponent, is well within the buffer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kMaxDigits - 1);
    const std::string text(buffer, written.ptr);
    const auto e = text.find('e');
    // Drops the point from "d.ddd". The exponent grows by one because the first digit moves behind
    // the point: 125 is written 1.25e+02 and becomes digits 125 with exponent 3.
    d.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.Exponent = std::stoi(text.substr(e + 1)) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps count significant digits, rounding half away from zero.
void RoundDigits(TDecimal& d, int count) {
    // A negative count means the first digit lies beyond the place after the last one kept, so the
    // value rounds to zero: 0.001 to one decimal has exponent -2 and count -1.
    if (count < 0) {
        d.Digits.clear();
        StripTrailingZeros(d);
        return;
    }
    if (static_cast<int>(d.Digits.size()) <= count) return;
    const bool up = d.Digits[count] >= '5';
    d.Digits.resize(count);
    // Carries leftwards through nines. Digits 996875 with exponent 1 (9.96875) kept to two become
    // "00", then "100" with exponent 2, which is 10. With count 0 the loop does not run and the
    // carry alone remains: 0.0625 to one decimal gives 0.1.
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.Digits[i] == '9')
            d.Digits[i--] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    StripTrailingZeros(d);
}

WideString Widen(const std::string& ascii) { return WideString(ascii.begin(), ascii.end()); }

// Positions outside the stored digits read as zero, which supplies both the zeros after a decimal
// point and the trailing ones that were stripped.
char Digit(const TDecimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0';
}

WideString ExponentText(int exponent, int minDigits, bool alwaysSign) {
    WideString text;
    if (exponent < 0)
        text += u'-';
    else if (alwaysSign)
        text += u'+';
    std::string number = std::to_string(std::abs(exponent));
    if (static_cast<int>(number.size()) < minDigits)
        number.insert(0, minDigits - number.size(), '0');
    return text + Widen(number);
}

// Meant to be asked after rounding: -0.001 at two decimals is zero by then and gets no minus.
WideString Sign(const TDecimal& d) { return d.Negative && !d.IsZero() ? u"-" : u""; }

// Integer part (with thousands separators when asked) and decimals.
WideString FixedText(const TDecimal& d, int decimals, char16_t thousands,
                     const TFormatSettings& s) {
    std::string whole;
    for (int i = 0; i < d.Exponent; ++i)
        whole += Digit(d, i);
    if (whole.empty()) whole = "0";
    WideString text;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Separates where a multiple of three digits remains: 1234567 is split before index 1 and
        // index 4. A thousands value of 0 turns this off.
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0) text += thousands;
        text += whole[i];
    }
    if (decimals > 0) {
        text += s.DecimalSeparator;
        // Index Exponent is the first decimal. For 0.0625 it is -1, which reads as '0', followed
        // by the stored 6, 2 and 5.
        for (int i = 0; i < decimals; ++i)
            text += Digit(d, d.Exponent + i);
    }
    return text;
}

WideString GeneralText(TDecimal d, int precision, int expDigits, const TFormatSettings& s) {
    RoundDigits(d, precision);
    if (d.IsZero()) return u"0";
    const int length = static_cast<int>(d.Digits.size());
    // Plain notation while the integer part fits the precision and at most four zeros follow the
    // point: 0.00001 has exponent -4 and stays plain, 0.000001 becomes 1E-6.
    if (d.Exponent <= precision && d.Exponent >= -4) {
        const int decimals = std::max(0, length - d.Exponent);
        return Sign(d) + FixedText(d, decimals, 0, s);
    }
    WideString text = Sign(d) + char16_t(d.Digits[0]);
    if (length > 1) text += s.DecimalSeparator + Widen(d.Digits.substr(1));
    return text + u'E' + ExponentText(d.Exponent - 1, expDigits, false);
}

WideString ExponentFormText(TDecimal d, int precision, int expDigits, const TFormatSettings& s) {
    RoundDigits(d, precision);
    WideString text = Sign(d) + WideString(1, Digit(d, 0));
    // Unlike the general form, this one pads with zeros to the full precision: 1.5 at precision 4
    // has the digits 1.500.
    if (precision > 1) {
        text += s.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += Digit(d, i);
    }
    const int exponent = d.IsZero() ? 0 : d.Exponent - 1;
    return text + u'E' + ExponentText(exponent, expDigits, true);
}

WideString FixedFormText(TDecimal d, TFloatFormat format, int precision, int decimals,
                         const TFormatSettings& s) {
    // Here precision only decides this switch to the general form, which drops thousands
    // separators and the currency symbol. Otherwise the decimals alone set the rounding.
    if (d.Exponent > precision) return GeneralText(d, precision, 0, s);
    // The integer digits plus the decimals: 1234.5678 has exponent 4, so two decimals keep six
    // digits.
    RoundDigits(d, d.Exponent + decimals);
    const char16_t thousands = format == ffFixed ? 0 : s.ThousandSeparator;
    const WideString amount = FixedText(d, decimals, thousands, s);
    if (format == ffCurrency)
        return PlaceCurrencySymbol(amount, d.Negative && !d.IsZero(), s.CurrencyString,
                                   s.CurrencyFormat, s.NegCurrFormat);
    return Sign(d) + amount;
}

bool IsBlank(char16_t c) { return c == u' '; }

} // namespace

WideString FloatToText(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings) {
    // Settled before ToDecimal, which expects digits and an exponent in the text it cuts up.
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
    precision = std::clamp(precision, 1, kMaxDigits);
    const TDecimal d = ToDecimal(value);
    switch (format) {
    case ffGeneral:
        return GeneralText(d, precision, std::clamp(digits, 0, 4), settings);
    case ffExponent:
        return ExponentFormText(d, precision, std::clamp(digits, 0, 4), settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        return FixedFormText(d, format, precision, std::clamp(digits, 0, kMaxDigits), settings);
    }
    return {};
}

// The amount comes without a sign; the negative orders add the minus or the parentheses
// themselves. An order outside the listed cases falls to the last form of its group.
WideString PlaceCurrencySymbol(const WideString& amount, bool negative, const WideString& c,
                               int positiveOrder, int negativeOrder) {
    if (!negative) {
        switch (positiveOrder) {
        case 0:
            return c + amount;
        case 1:
            return amount + c;
        case 2:
            return c + u' ' + amount;
        default:
            return amount + u' ' + c;
        }
    }
    switch (negativeOrder) {
    case 0:
        return u'(' + c + amount + u')';
    case 1:
        return u'-' + c + amount;
    case 2:
        return c + u'-' + amount;
    case 3:
        return c + amount + u'-';
    case 4:
        return u'(' + amount + c + u')';
    case 5:
        return u'-' + amount + c;
    case 6:
        return amount + u'-' + c;
    case 7:
        return amount + c + u'-';
    case 8:
        return u'-' + amount + u' ' + c;
    case 9:
        return u'-' + c + u' ' + amount;
    case 10:
        return amount + u' ' + c + u'-';
    case 11:
        return c + u' ' + amount + u'-';
    case 12:
        return c + u' ' + u'-' + amount;
    case 13:
        return amount + u'-' + u' ' + c;
    case 14:
        return u'(' + c + u' ' + amount + u')';
    default:
        return u'(' + amount + u' ' + c + u')';
    }
}

WideString FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

WideString FloatToStr(double value, const TFormatSettings& settings) {
    // Fifteen digits hide binary noise: 0.1 + 0.2 is written as 0.3.
    return FloatToText(value, ffGeneral, 15, 0, settings);
}

bool TryStrToFloat(const WideString& text, double& value) {
    return TryStrToFloat(text, value, FormatSettings());
}

bool TryStrToFloat(const WideString& text, double& value, const TFormatSettings& settings) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // Rewritten in plain ASCII for a locale-free reading.
    std::string ascii;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenExponent = false;
    bool signAllowed = true;
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = text[i];
        // A sign is accepted as the first unit or right after the exponent letter; the flag is
        // cleared for each unit and set again only by that letter.
        const bool sign = (c == u'+' || c == u'-') && signAllowed;
        signAllowed = false;
        if (c >= u'0' && c <= u'9') {
            ascii += static_cast<char>(c);
            seenDigit = true;
        } else if (sign) {
            // A plus is dropped because std::from_chars does not accept one in front of a number.
            if (c == u'-') ascii += '-';
        } else if (c == settings.DecimalSeparator && !seenPoint && !seenExponent) {
            ascii += '.';
            seenPoint = true;
        } else if ((c == u'E' || c == u'e') && seenDigit && !seenExponent) {
            ascii += 'e';
            seenExponent = true;
            signAllowed = true;
        } else {
            return false;
        }
    }
    // Refuses text without digits and an exponent left empty, as in "1E" or "1E+". The digit test
    // comes first, so back() is not called on an empty string.
    if (!seenDigit || ascii.back() == 'e' || ascii.back() == '-') return false;
    double result = 0;
    const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    // A value outside the range of a double fails here, and value keeps what it had.
    if (parsed.ec != std::errc() || parsed.ptr != ascii.data() + ascii.size()) return false;
    value = result;
    return true;
}

double StrToFloat(const WideString& text) { return StrToFloat(text, FormatSettings()); }

double StrToFloat(const WideString& text, const TFormatSettings& settings) {
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        throw EConvertError(u"'" + text + u"' n'est pas une valeur en virgule flottante correcte");
    return value;
}
