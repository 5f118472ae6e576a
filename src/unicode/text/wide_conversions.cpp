/*
 * Converts between UTF-16 text and bytes in UTF-8, UTF-7, UTF-16LE and ANSI code pages, and maps
 * character sets, locales and key codes to code pages. StringToWideStringEx and
 * WideStringToStringEx pick the converter: UTF-7 and UTF-8 have their own, Windows-1252 uses the
 * tables here, and other pages go to the code page module. CP_ACP is resolved at the time of each
 * conversion from one process-wide atomic setting. Failures differ by format: bad UTF-7 raises,
 * bad UTF-8 yields an empty text, and a unit missing from Windows-1252 becomes "?".
 */
#include "unicode/text/wide_conversions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "unicode/text/code_pages.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_platform.h"

namespace {

// Windows-1252 bytes 80..9F; the five bytes the page leaves undefined map to
// the C1 control of the same value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct TReverseEntry {
    char16_t Unit;
    unsigned char Byte;
};

// The units of 80..9F that are not their own byte, sorted for a binary search.
constexpr std::array<TReverseEntry, 27> BuildWindows1252Reverse() {
    std::array<TReverseEntry, 27> table{};
    size_t count = 0;
    for (size_t i = 0; i < kWindows1252High.size(); ++i) {
        // The five undefined bytes map to units below 0x100 and are skipped, which leaves exactly
        // the 27 entries the array holds.
        if (kWindows1252High[i] >= 0x100)
            table[count++] = {kWindows1252High[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(table.begin(), table.end(),
              [](const TReverseEntry& a, const TReverseEntry& b) { return a.Unit < b.Unit; });
    return table;
}

constexpr auto kWindows1252Reverse = BuildWindows1252Reverse();

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A four-byte sequence (lead F0..F7) at text[i]; false when cut, malformed
// or beyond U+10FFFF.
bool DecodeFourBytes(const AnsiString& text, size_t i, WideString& result) {
    // The caller guarantees i < text.size(), so the subtraction cannot wrap.
    if (text.size() - i < 4) return false;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (!IsContinuation(byte(1)) || !IsContinuation(byte(2)) || !IsContinuation(byte(3)))
        return false;
    // The lead gives 3 bits and each following byte 6: F0 9F 98 80 gives 0x1F600.
    const uint32_t code = (uint32_t(byte(0) & 0x07) << 18) | (uint32_t(byte(1) & 0x3F) << 12) |
                          (uint32_t(byte(2) & 0x3F) << 6) | uint32_t(byte(3) & 0x3F);
    if (code > 0x10FFFF) return false;
    // A value that fits one unit is stored as it is; the surrogate formula below needs at least
    // 0x10000.
    if (code < 0x10000) {
        result.push_back(static_cast<char16_t>(code));
        return true;
    }
    // For 0x1F600 the difference is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    return true;
}

// ---- UTF-7 character sets (RFC 2152) ----

constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kDirectChars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:?";
// "+", "\" and "~" are in neither set, so they cannot be written as themselves.
constexpr char kOptionalDirectChars[] = "!\"#$%&*;<=>@[]^_`{|}";
constexpr char kSpaceChars[] = "\t\r\n ";

struct TUtf7Tables {
    std::array<bool, 128> MustShift{};
    std::array<int8_t, 128> Base64Value{};
};

constexpr TUtf7Tables BuildUtf7Tables() {
    TUtf7Tables tables;
    // Starts from "must shift", so control characters outside kSpaceChars stay encoded; the sets
    // below lift the flag.
    tables.MustShift.fill(true);
    tables.Base64Value.fill(-1);
    for (const char* set : {kDirectChars, kOptionalDirectChars, kSpaceChars}) {
        for (const char* p = set; *p; ++p)
            tables.MustShift[static_cast<unsigned char>(*p)] = false;
    }
    // A character's place in kBase64Chars is its six-bit value; the same string serves the encoder
    // in the other direction.
    for (int i = 0; kBase64Chars[i]; ++i)
        tables.Base64Value[static_cast<unsigned char>(kBase64Chars[i])] = static_cast<int8_t>(i);
    return tables;
}

constexpr TUtf7Tables kUtf7 = BuildUtf7Tables();

// The range test comes first because the table has just 128 entries.
bool Utf7MustShift(char16_t unit) { return unit > 0x7F || kUtf7.MustShift[unit]; }

int Base64Value(unsigned char byte) { return byte < 0x80 ? kUtf7.Base64Value[byte] : -1; }

// The bit buffer of a shifted UTF-7 run; it never holds more than 21 bits.
struct TBitBuffer {
    uint32_t Bits = 0;
    int Count = 0;

    // The value must fit in count bits, or it would overwrite bits already waiting.
    void Add(uint32_t value, int count) {
        Bits = (Bits << count) | value;
        Count += count;
    }
    // Takes the oldest bits. From the 16 bits of 0x20AC, the first Take(6) gives 8 and the second
    // 10, leaving four bits, 0xC. Clearing the bits taken matters: LeaveShift tests what is left
    // for zero.
    uint32_t Take(int count) {
        Count -= count;
        const uint32_t value = (Bits >> Count) & ((1u << count) - 1);
        Bits &= (1u << Count) - 1;
        return value;
    }
};

// Decoding state of UTF7ToWideString.
struct TUtf7Decoder {
    WideString Result;
    TBitBuffer Buffer;
    bool Shifted = false;
    // Whether the current run has yielded a unit; a run that ends without one is invalid unless it
    // is "+-".
    bool Produced = false;
    // Stays set once raised; UTF7ToWideString checks it after reading all the input.
    bool Invalid = false;

    void EnterShift() {
        Shifted = true;
        Produced = false;
        Buffer = {};
    }
    void AddBase64(int value) {
        Buffer.Add(static_cast<uint32_t>(value), 6);
        // At most 15 bits wait before an addition, so one character completes at most one unit.
        if (Buffer.Count < 16) return;
        Result.push_back(static_cast<char16_t>(Buffer.Take(16)));
        Produced = true;
    }
    // Ends the run; plusMinus is true for "+-", which stands for "+".
    void LeaveShift(bool plusMinus) {
        if (plusMinus)
            Result.push_back(u'+');
        else if (!Produced)
            Invalid = true;
        // Bits left at the end of a run are padding and must be zero.
        if (Buffer.Bits != 0) Invalid = true;
        Shifted = false;
    }
};

std::atomic<unsigned> gSystemAnsiCodePage{CP_WINDOWS_1252};

// CP_ACP stands for the system's ANSI code page.
unsigned Resolved(unsigned codePage) {
    return codePage == CP_ACP ? SystemAnsiCodePage() : codePage;
}

} // namespace

// Returns the symbolic CP_ACP, so text converted with it follows later calls of
// SetSystemAnsiCodePage.
unsigned DefaultSystemCodePage() { return CP_ACP; }

unsigned SystemAnsiCodePage() { return gSystemAnsiCodePage.load(std::memory_order_relaxed); }

bool SetSystemAnsiCodePage(unsigned codePage) {
    // A page without a converter is refused and the current setting kept.
    if (codePage != CP_WINDOWS_1252 && !IsConvertedCodePage(codePage)) return false;
    // Relaxed order is enough, since the number stands alone and no other data is published with
    // it.
    gSystemAnsiCodePage.store(codePage, std::memory_order_relaxed);
    return true;
}

AnsiString WideStringToUTF8(const WideString& text) {
    AnsiString result;
    // Three bytes is the most one unit can take, so the buffer does not grow during the loop.
    result.reserve(text.size() * 3);
    for (const char16_t unit : text) {
        if (unit <= 0x7F) {
            result.push_back(static_cast<char>(unit));
        } else if (unit <= 0x7FF) {
            result.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Surrogates are encoded one by one: D83D DE00 becomes ED A0 BD ED B8 80, which
            // UTF8ToWideString turns back into the same pair.
            result.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            result.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return result;
}

WideString UTF8ToWideString(const AnsiString& text) {
    WideString result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            result.push_back(lead);
            ++i;
            continue;
        }
        if (lead >= 0xF0 && lead <= 0xF7) {
            // One malformed sequence discards the whole text. DecodeText relies on that empty
            // result to choose its lenient decoder.
            if (!DecodeFourBytes(text, i, result)) return {};
            i += 4;
            continue;
        }
        const size_t following = (lead & 0x20) ? 2 : 1;
        // Fewer bytes remain than the lead calls for: the sequence is cut.
        if (text.size() - i <= following) return {};
        // The lead's bits go to the top and each following byte fills six more: E2 82 AC builds
        // 0x2000, 0x2080, then 0x20AC.
        char16_t unit =
            following == 2 ? char16_t((lead & 0x0F) << 12) : char16_t((lead & 0x3F) << 6);
        for (size_t k = 1; k <= following; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(next)) return {};
            unit |= char16_t((next & 0x3F) << (6 * (following - k)));
        }
        result.push_back(unit);
        i += following + 1;
    }
    return result;
}

AnsiString WideStringToUTF7(const WideString& text) {
    AnsiString result;
    if (text.empty()) return result;
    result.reserve(text.size() * 4);
    TBitBuffer buffer;
    bool shifted = false;
    // Runs one step past the last unit, so that a run still open at the end is padded and flushed
    // by the same code.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const char16_t unit = atEnd ? 0 : text[i];
        const bool mustShift = !atEnd && Utf7MustShift(unit);
        if (mustShift && !shifted) {
            result.push_back('+');
            // Outside a run "+" is written as "+-" and opens no run; inside one it is encoded like
            // other shifted units.
            if (unit == u'+') {
                result.push_back('-');
                continue;
            }
            shifted = true;
        }
        if (shifted) {
            // A shifted unit adds 16 bits. When the run ends, the bits left over are padded with
            // zeros to a full six: U+20AC leaves four, gets two more, and comes out as "+IKw".
            if (mustShift)
                buffer.Add(unit, 16);
            else if (buffer.Count % 6 != 0)
                buffer.Add(0, 6 - buffer.Count % 6);
            while (buffer.Count >= 6)
                result.push_back(kBase64Chars[buffer.Take(6)]);
            if (!mustShift) {
                // The closing "-" is written just where the next character would be misread: a
                // base-64 character would continue the run and a "-" would be absorbed. So U+20AC
                // before "a" gives "+IKw-a", but before a space it needs no "-". The cast loses
                // nothing, as a unit that needs no shift is below 0x80.
                if (!atEnd && (unit == u'-' || Base64Value(static_cast<unsigned char>(unit)) >= 0))
                    result.push_back('-');
                shifted = false;
            }
        }
        if (!mustShift && !atEnd) result.push_back(static_cast<char>(unit));
    }
    return result;
}

WideString UTF7ToWideString(const AnsiString& text) {
    TUtf7Decoder decoder;
    decoder.Result.reserve(text.size());
    size_t i = 0;
    size_t shiftStart = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!decoder.Shifted) {
            ++i;
            if (byte == '+') {
                decoder.EnterShift();
                // Index of the first byte after "+"; a "-" found exactly there makes the pair
                // "+-".
                shiftStart = i;
                continue;
            }
            if (byte >= 0x80) decoder.Invalid = true;
            decoder.Result.push_back(byte);
            continue;
        }
        const int value = Base64Value(byte);
        if (value >= 0) {
            decoder.AddBase64(value);
            ++i;
            continue;
        }
        // Any other byte ends the run; a "-" is absorbed ("+" cannot end a
        // run: it is a base-64 character).
        decoder.LeaveShift(byte == '-' && i == shiftStart);
        // Another ending byte is not consumed: the next round reads it as direct text, or as the
        // "+" of a new run.
        if (byte == '-') ++i;
    }
    // A run may end with the input, without a "-"; LeaveShift still checks its content and
    // padding.
    if (decoder.Shifted) decoder.LeaveShift(false);
    if (decoder.Invalid) throw EUcGeneralError(u"Invalid UTF7");
    return decoder.Result;
}

char16_t Windows1252ToWideChar(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kWindows1252High[byte - 0x80];
    return byte;
}

bool WideCharToWindows1252(char16_t unit, char& byte) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        byte = static_cast<char>(unit);
        return true;
    }
    // Just the five undefined bytes pass here, as their table entry equals the unit. The byte is
    // written even when the result is false, so callers must test the result.
    if (unit < 0xA0) {
        byte = static_cast<char>(unit);
        return kWindows1252High[unit - 0x80] == unit;
    }
    // The remaining units, from 0x100 up, are found by binary search: U+20AC gives byte 80.
    const auto* found = std::lower_bound(
        kWindows1252Reverse.begin(), kWindows1252Reverse.end(), unit,
        [](const TReverseEntry& entry, char16_t value) { return entry.Unit < value; });
    if (found == kWindows1252Reverse.end() || found->Unit != unit) return false;
    byte = static_cast<char>(found->Byte);
    return true;
}

WideString StringToWideStringEx(const AnsiString& text, unsigned codePage) {
    switch (codePage) {
    case CP_UTF7:
        return UTF7ToWideString(text);
    case CP_UTF8:
        return UTF8ToWideString(text);
    default: {
        // A code page the platform does not know converts to nothing.
        WideString result;
        WindowsCodePageToWide(text, codePage, result);
        return result;
    }
    }
}

bool WindowsCodePageToWide(const AnsiString& bytes, unsigned codePage, WideString& text) {
    text.clear();
    // The result is false when the code page module cannot convert; the Windows-1252 path accepts
    // any byte.
    if (Resolved(codePage) != CP_WINDOWS_1252)
        return CodePageBytesToWide(bytes, Resolved(codePage), text);
    text.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = Windows1252ToWideChar(static_cast<unsigned char>(bytes[i]));
    return true;
}

AnsiString WideStringToStringEx(const WideString& text, unsigned codePage) {
    AnsiString result;
    switch (codePage) {
    case CP_UTF7:
        return WideStringToUTF7(text);
    case CP_UTF8:
        return WideStringToUTF8(text);
    default:
        if (Resolved(codePage) != CP_WINDOWS_1252) {
            WideToCodePageBytes(text, Resolved(codePage), result);
            return result;
        }
        result.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (!WideCharToWindows1252(text[i], result[i])) result[i] = '?';
        }
        return result;
    }
}

bool IsWideCharMappableToAnsi(char16_t unit) {
    return IsWideStringMappableToAnsi(WideString(1, unit));
}

bool IsWideStringMappableToAnsi(const WideString& text) {
    // A unit the page lacks comes back changed, for instance as "?", and the comparison fails; a
    // real "?" survives the round trip.
    return StringToWideStringEx(WideStringToStringEx(text, CP_ACP), CP_ACP) == text;
}

WideString UCS2ToWideString(const AnsiString& bytes) {
    // The halved length drops an odd last byte.
    WideString result(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Built from single bytes, low one first, so the machine's own byte order plays no part:
        // AC 20 gives 0x20AC.
        result[i] = static_cast<char16_t>(low | (high << 8));
    }
    return result;
}

AnsiString WideStringToUCS2(const WideString& text) {
    AnsiString result(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        result[2 * i] = static_cast<char>(text[i] & 0xFF);
        result[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return result;
}

void StrSwapByteOrder(char16_t* text) {
    if (!text) return;
    // Works in place and stops at the first zero unit, so the text must be zero-terminated. 0x4100
    // becomes 0x0041.
    for (; *text; ++text)
        *text = static_cast<char16_t>((*text >> 8) | (*text << 8));
}

unsigned CharSetToCodePage(unsigned charSet) {
    struct TCharSetCodePage {
        unsigned CharSet;
        unsigned CodePage;
    };
    static constexpr TCharSetCodePage kTable[] = {
        {0, 1252},   {2, 42},     {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
        {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
    };
    for (const auto& entry : kTable) {
        if (entry.CharSet == charSet) return entry.CodePage;
    }
    // An unlisted character set raises instead of falling back to a default; 128, for example, is
    // listed and gives 932.
    throw EOSError(u"Erreur système. Code : 87.\r\nParamètre incorrect.", 87);
}

unsigned LCIDToCodePage(uint32_t locale) {
    WideString text;
    // A missing, empty or non-numeric answer falls back to the system page. The limit of nine
    // digits keeps the sum below within 32 bits.
    if (!Uc_GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE, text) || text.empty() ||
        text.find_first_not_of(u"0123456789") != WideString::npos || text.size() > 9)
        return SystemAnsiCodePage();
    unsigned codePage = 0;
    for (const char16_t c : text)
        codePage = codePage * 10 + (c - u'0');
    return codePage;
}

unsigned KeyboardCodePage() {
    // The keyboard layout is the user's default locale.
    return LCIDToCodePage(LOCALE_USER_DEFAULT);
}

char16_t KeyUnicode(char16_t key) {
    // A key from 0x100 up is taken as a Unicode unit already; a lower one is read as a byte of the
    // keyboard's code page, so 0x80 gives U+20AC under Windows-1252.
    if (key >= 0x100) return key;
    const WideString wide =
        StringToWideStringEx(AnsiString(1, static_cast<char>(key)), KeyboardCodePage());
    // A byte that does not convert to exactly one unit leaves the key unchanged.
    return wide.size() == 1 ? wide[0] : key;
}

WideString FromDefaultCodePage(const AnsiString& text) {
    return StringToWideStringEx(text, CP_ACP);
}

AnsiString ToDefaultCodePage(const WideString& text) { return WideStringToStringEx(text, CP_ACP); }
