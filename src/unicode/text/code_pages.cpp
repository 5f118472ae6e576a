#include "unicode/text/code_pages.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace {

constexpr unsigned kSingleBytePages[] = {437,  850,  852,  866,  874,  1250, 1251,
                                         1253, 1254, 1255, 1256, 1257, 1258};
constexpr unsigned kDoubleBytePages[] = {932, 936, 949, 950};

// Where ICU's IBM table of an OEM page differs from the platform's own: a
// byte it leaves undefined, the micro sign it reads as Greek mu.
struct TByteOverride {
    unsigned CodePage;
    unsigned char Byte;
    char16_t Unit;
};
constexpr TByteOverride kOverrides[] = {{852, 0xAA, 0x00AC}, {437, 0xE6, 0x00B5}};

struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// The OEM pages are ICU's "cpNNN", the others "windows-NNN".
TConverter OpenConverter(unsigned codePage) {
    const std::string name = (codePage >= 874 ? "windows-" : "cp") + std::to_string(codePage);
    UErrorCode status = U_ZERO_ERROR;
    TConverter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) converter.reset();
    return converter;
}

struct TSingleBytePage {
    std::array<char16_t, 256> ToWide{};
    // Every unit of ToWide with its byte, sorted by unit (the lower byte
    // first where two bytes read as one unit).
    std::vector<std::pair<char16_t, unsigned char>> FromWide;
};

// One byte at or above 0x80 through ICU; a byte ICU does not map stands for
// itself in the private-use area.
char16_t ByteUnit(UConverter& converter, unsigned codePage, unsigned char byte) {
    for (const TByteOverride& entry : kOverrides)
        if (entry.CodePage == codePage && entry.Byte == byte) return entry.Unit;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(&converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_resetToUnicode(&converter);
    const char input = static_cast<char>(byte);
    char16_t unit = 0;
    const int32_t count = ucnv_toUChars(&converter, &unit, 1, &input, 1, &status);
    if (U_FAILURE(status) || count != 1 || unit == 0xFFFD)
        return static_cast<char16_t>(0xF700 + byte);
    return unit;
}

// Bytes below 0x80 are ASCII in every Windows page (ICU's IBM tables swap
// three controls of the OEM pages, which the platform does not).
bool BuildSingleBytePage(unsigned codePage, TSingleBytePage& page) {
    const TConverter converter = OpenConverter(codePage);
    if (!converter) return false;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        page.ToWide[byte] = byte < 0x80 ? char16_t(byte) : ByteUnit(*converter, codePage, b);
        page.FromWide.emplace_back(page.ToWide[byte], b);
    }
    std::sort(page.FromWide.begin(), page.FromWide.end());
    return true;
}

const TSingleBytePage* SingleBytePage(unsigned codePage) {
    static const std::map<unsigned, TSingleBytePage> pages = [] {
        std::map<unsigned, TSingleBytePage> built;
        for (const unsigned number : kSingleBytePages) {
            TSingleBytePage page;
            if (BuildSingleBytePage(number, page)) built.emplace(number, std::move(page));
        }
        return built;
    }();
    const auto found = pages.find(codePage);
    return found == pages.end() ? nullptr : &found->second;
}

bool IsDoubleBytePage(unsigned codePage) {
    return std::find(std::begin(kDoubleBytePages), std::end(kDoubleBytePages), codePage) !=
           std::end(kDoubleBytePages);
}

char SingleByte(const TSingleBytePage& page, char16_t unit) {
    const auto found = std::lower_bound(page.FromWide.begin(), page.FromWide.end(), unit,
                                        [](const std::pair<char16_t, unsigned char>& entry,
                                           char16_t value) { return entry.first < value; });
    if (found == page.FromWide.end() || found->first != unit) return '?';
    return static_cast<char>(found->second);
}

// Each byte sequence a double-byte page does not map (or that the end cuts)
// reads as U+FFFD; ICU's own substitute would be U+001A, a control.
void ReadReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                     UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// A double-byte page reads at most one unit per byte; the room for two
// keeps any surprise of a table from cutting the text. A byte below 0x80
// that ICU reads alone is the ASCII unit of the same value, as in every
// Windows page (ICU's table of 932 swaps 1A, 1C and 7F); one that follows a
// lead byte is left to ICU, which knows whether the pair holds.
bool DoubleBytesToWide(const AnsiString& bytes, unsigned codePage, WideString& text) {
    const TConverter converter = OpenConverter(codePage);
    if (!converter) return false;
    text.resize(bytes.size() * 2 + 1);
    std::vector<int32_t> offsets(text.size(), -1);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), ReadReplacement, nullptr, nullptr, nullptr, &status);
    char16_t* target = text.data();
    const char* source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), offsets.data(), true, &status);
    if (U_FAILURE(status)) {
        text.clear();
        return false;
    }
    text.resize(static_cast<size_t>(target - text.data()));
    for (size_t i = 0; i < text.size(); ++i) {
        if (offsets[i] < 0) continue;
        const auto byte = static_cast<unsigned char>(bytes[static_cast<size_t>(offsets[i])]);
        if (byte < 0x80) text[i] = byte;
    }
    return true;
}

// A run of units from 0x80 up through ICU; a unit gives at most two bytes,
// '?' stands for what the page cannot hold.
bool AppendDoubleBytes(UConverter& converter, const char16_t* units, size_t count,
                       AnsiString& bytes) {
    const size_t start = bytes.size();
    bytes.resize(start + count * 2 + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(&converter, bytes.data() + start, static_cast<int32_t>(count * 2 + 1),
                        units, static_cast<int32_t>(count), &status);
    bytes.resize(U_SUCCESS(status) ? start + static_cast<size_t>(length) : start);
    return U_SUCCESS(status);
}

// Units below 0x80 are their ASCII bytes; the runs between them go through
// ICU (the pages keep no state from one character to the next).
bool WideToDoubleBytes(const WideString& text, unsigned codePage, AnsiString& bytes) {
    const TConverter converter = OpenConverter(codePage);
    if (!converter) return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    if (U_FAILURE(status)) return false;
    bytes.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        if (text[i] < 0x80) {
            bytes.push_back(static_cast<char>(text[i++]));
            continue;
        }
        const size_t end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                                        [](char16_t unit) { return unit < 0x80; }) -
                           text.begin();
        if (!AppendDoubleBytes(*converter, text.data() + i, end - i, bytes)) {
            bytes.clear();
            return false;
        }
        i = end;
    }
    return true;
}

} // namespace

bool IsConvertedCodePage(unsigned codePage) {
    return SingleBytePage(codePage) != nullptr || IsDoubleBytePage(codePage);
}

bool CodePageBytesToWide(const AnsiString& bytes, unsigned codePage, WideString& text) {
    text.clear();
    if (const TSingleBytePage* page = SingleBytePage(codePage)) {
        text.resize(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            text[i] = page->ToWide[static_cast<unsigned char>(bytes[i])];
        return true;
    }
    return IsDoubleBytePage(codePage) && DoubleBytesToWide(bytes, codePage, text);
}

bool WideToCodePageBytes(const WideString& text, unsigned codePage, AnsiString& bytes) {
    bytes.clear();
    if (const TSingleBytePage* page = SingleBytePage(codePage)) {
        bytes.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            bytes[i] = SingleByte(*page, text[i]);
        return true;
    }
    return IsDoubleBytePage(codePage) && WideToDoubleBytes(text, codePage, bytes);
}
