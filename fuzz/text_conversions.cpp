// The conversions between wide and 8-bit text, on bytes from anywhere: the
// input read as 8-bit text in each code page, and as UTF-16LE wide text.
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>

#include "fuzz_target.h"
#include "platform/rtl/utf.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_conversions.h"

namespace {

bool IsAscii(const std::string& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

WideString Widened(const std::string& bytes) { return WideString(bytes.begin(), bytes.end()); }

// ICU's reading of UTF-8, the peer; false when the bytes are not valid UTF-8.
bool IcuUtf8(const std::string& bytes, WideString& wide) {
    wide.assign(bytes.size(), u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, bytes.data(),
                  static_cast<int32_t>(bytes.size()), &error);
    wide.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
    return U_SUCCESS(error);
}

bool IsWellFormed(const WideString& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (low) return false;
        if (!high) continue;
        if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
        ++i;
    }
    return true;
}

// Valid UTF-8 reads as ICU reads it, with both decoders; the lenient one of
// the runtime always gives well-formed UTF-16 that goes through UTF-8 and back.
void CheckUtf8(const std::string& bytes) {
    const WideString wide = UTF8ToWideString(bytes);
    FUZZ_CHECK(wide.size() <= bytes.size());
    if (IsAscii(bytes)) FUZZ_CHECK(wide == Widened(bytes));
    FUZZ_CHECK(StringToWideStringEx(bytes, CP_UTF8) == wide);

    const WideString lenient = rtl::Utf8ToUtf16(bytes);
    FUZZ_CHECK(IsWellFormed(lenient));
    FUZZ_CHECK(rtl::Utf8ToUtf16(rtl::Utf16ToUtf8(lenient)) == lenient);
    WideString peer;
    if (!IcuUtf8(bytes, peer)) return;
    FUZZ_CHECK(wide == peer);
    FUZZ_CHECK(lenient == peer);
    FUZZ_CHECK(rtl::Utf16ToUtf8(peer) == bytes);
}

void CheckUtf7(const std::string& bytes) {
    WideString wide;
    try {
        wide = UTF7ToWideString(bytes);
    } catch (const EUcGeneralError&) {
        FUZZ_CHECK(!IsAscii(bytes) || bytes.find('+') != std::string::npos);
        return;
    }
    if (IsAscii(bytes) && bytes.find('+') == std::string::npos) FUZZ_CHECK(wide == Widened(bytes));
    FUZZ_CHECK(UTF7ToWideString(WideStringToUTF7(wide)) == wide);
}

void CheckWindows1252(const std::string& bytes) {
    const WideString wide = StringToWideStringEx(bytes, CP_WINDOWS_1252);
    FUZZ_CHECK(wide.size() == bytes.size());
    FUZZ_CHECK(StringToWideStringEx(bytes, CP_ACP) == wide);
    FUZZ_CHECK(IsWideStringMappableToAnsi(wide));
    FUZZ_CHECK(WideStringToStringEx(wide, CP_WINDOWS_1252) == bytes);
}

void CheckUcs2(const std::string& bytes) {
    const WideString wide = UCS2ToWideString(bytes);
    FUZZ_CHECK(wide.size() == bytes.size() / 2);
    FUZZ_CHECK(WideStringToUCS2(wide) == bytes.substr(0, bytes.size() & ~size_t{1}));
}

// Every wide text survives UTF-8 and UTF-7; Windows-1252 keeps the units it
// holds and narrows the others to '?'.
void CheckWide(const WideString& wide) {
    const std::string utf8 = WideStringToUTF8(wide);
    FUZZ_CHECK(UTF8ToWideString(utf8) == wide);
    // The runtime's UTF-8 writes every unpaired surrogate as U+FFFD.
    WideString mended = wide;
    for (size_t i = 0; i < mended.size(); ++i) {
        const bool pair = i + 1 < mended.size() && mended[i] >= 0xD800 && mended[i] <= 0xDBFF &&
                          mended[i + 1] >= 0xDC00 && mended[i + 1] <= 0xDFFF;
        if (pair)
            ++i;
        else if (mended[i] >= 0xD800 && mended[i] <= 0xDFFF)
            mended[i] = 0xFFFD;
    }
    FUZZ_CHECK(rtl::Utf8ToUtf16(rtl::Utf16ToUtf8(wide)) == mended);
    const std::string utf7 = WideStringToUTF7(wide);
    FUZZ_CHECK(IsAscii(utf7));
    FUZZ_CHECK(UTF7ToWideString(utf7) == wide);
    FUZZ_CHECK(StringToWideStringEx(WideStringToStringEx(wide, CP_UTF7), CP_UTF7) == wide);

    const std::string narrow = WideStringToStringEx(wide, CP_ACP);
    FUZZ_CHECK(narrow.size() == wide.size());
    const WideString back = StringToWideStringEx(narrow, CP_ACP);
    for (size_t i = 0; i < wide.size(); ++i) {
        char byte = 0;
        const bool mappable = WideCharToWindows1252(wide[i], byte);
        FUZZ_CHECK(mappable == IsWideCharMappableToAnsi(wide[i]));
        FUZZ_CHECK(mappable ? back[i] == wide[i] && byte == narrow[i] : narrow[i] == '?');
        if (mappable)
            FUZZ_CHECK(Windows1252ToWideChar(static_cast<unsigned char>(byte)) == wide[i]);
    }

    // Swapping the byte order twice gives the text back up to its first NUL unit.
    WideString swapped = wide;
    StrSwapByteOrder(swapped.data());
    StrSwapByteOrder(swapped.data());
    FUZZ_CHECK(swapped == wide);
}

bool IsAscii(const WideString& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

// The double-byte pages read at most one unit per byte and narrow to at most
// two bytes a unit; 0x00-0x7F are ASCII both ways, as in every page: alone,
// before any text, and after a text that ends complete (an ASCII byte may
// end a pair, never start one).
void CheckDoubleBytePage(const std::string& bytes, const WideString& wide, unsigned page) {
    const char ascii = bytes.empty() ? '\x1A' : static_cast<char>(bytes[0] & 0x7F);
    const char16_t unit = static_cast<unsigned char>(ascii);
    const WideString read = StringToWideStringEx(bytes, page);
    const std::string narrow = WideStringToStringEx(wide, page);
    FUZZ_CHECK(read.size() <= bytes.size());
    FUZZ_CHECK(narrow.size() <= 2 * wide.size());
    if (IsAscii(bytes)) FUZZ_CHECK(read == Widened(bytes));
    if (IsAscii(wide)) FUZZ_CHECK(narrow == std::string(wide.begin(), wide.end()));
    FUZZ_CHECK(StringToWideStringEx(ascii + bytes, page) == unit + read);
    if (bytes.empty() || static_cast<unsigned char>(bytes.back()) < 0x80)
        FUZZ_CHECK(StringToWideStringEx(bytes + ascii, page) == read + unit);
    FUZZ_CHECK(WideStringToStringEx(unit + wide, page) == ascii + narrow);
    FUZZ_CHECK(WideStringToStringEx(wide + unit, page) == narrow + ascii);
}

// Every byte of a single-byte page reads as one unit and converts back to
// itself, and any text narrows to one byte per unit.
void CheckCodePages(const std::string& bytes, const WideString& wide) {
    for (const unsigned page :
         {437u, 850u, 852u, 866u, 874u, 1250u, 1251u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u}) {
        const WideString read = StringToWideStringEx(bytes, page);
        FUZZ_CHECK(read.size() == bytes.size());
        FUZZ_CHECK(WideStringToStringEx(read, page) == bytes);
        FUZZ_CHECK(WideStringToStringEx(wide, page).size() == wide.size());
    }
    for (const unsigned page : {932u, 936u, 949u, 950u})
        CheckDoubleBytePage(bytes, wide, page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckUtf8(bytes);
    CheckUtf7(bytes);
    CheckWindows1252(bytes);
    CheckUcs2(bytes);
    CheckWide(fuzz::BytesToWide(bytes));
    CheckCodePages(bytes, fuzz::BytesToWide(bytes));
    // A code page the conversions do not know gives an empty text.
    FUZZ_CHECK(StringToWideStringEx(bytes, 12345).empty());
    FUZZ_CHECK(WideStringToStringEx(fuzz::BytesToWide(bytes), 12345).empty());
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    return {
        "",
        "plain ASCII text",
        "Z\xC3\xBCrich \xE2\x9C\x93 \xF0\x9D\x84\x9E", // UTF-8 of 1, 2, 3 and 4 bytes
        "cut \xE2\x9C",                                // a sequence cut by the end
        "\xED\xA0\x80\xED\xB0\x80",                    // surrogates in 3-byte forms
        "Hi Mom -+Jjo--!",                             // UTF-7 shifted sequences
        "+AGEAYgBj- and 1 +- 1 +ZeVnLIqe-",
        "+AAA",                                              // UTF-7 with bits left over
        "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF",              // the Windows-1252 upper half
        fuzz::WideToBytes(u"Z\u00FCrich \u2713 \U0001D11E"), // UTF-16LE
        std::string("\xA3\xF3"
                    "d\x9F \xC8\xE2\xE0\xED \x93\xFA\x96{ \x81"), // 1250, 1251, 932, a cut lead
        "\x1A\x1C\x7F\x93\xFA\x1A\x81\x1C", // 932's controls, alone and after a lead
        std::string("with\0NUL", 8),
    };
}
