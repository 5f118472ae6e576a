// Time masks: a time formatted with each stored mask and read back with the
// same layout gives the time cut to the mask's precision; any mask and any
// text are formatted and read without fault, the text as long as its layout.
//
// Input: the precision, the mask's kind and options, the time, then a free
// mask and a free text.
#include <cstdlib>

#include "foundation/kv_time.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

namespace {

// The mask as a formatted text lays it out: the separator of the hours, the
// minutes and the seconds after each field's last letter, unless the field
// ends the mask.
AnsiString Layout(const AnsiString& mask) {
    AnsiString layout = mask;
    const char letters[] = {'H', 'M', 'S'};
    for (int i = 0; i < 3; ++i) {
        const size_t last = layout.rfind(letters[i]);
        if (last != AnsiString::npos && last + 1 < layout.size())
            layout.insert(last + 1, 1, kTimeSeparators[i]);
    }
    return layout;
}

// The finest unit in milliseconds that a stored mask shows.
int64_t UnitOf(uint8_t precision, bool duration, bool display) {
    const int64_t finer[] = {1000, 100, 10, 1};
    if (precision <= 1) return duration ? 1000 : precision == 0 ? 3600000 : 60000;
    if (display && precision > 3) return 100;
    return finer[std::min(precision - 2, 3)];
}

// The largest time the first field holds: 4 or 5 digits of seconds in a
// duration, 4 or 2 digits of hours in a time of day.
int64_t LimitOf(uint8_t precision, bool duration) {
    if (duration) return (precision <= 1 ? 100000 : 10000) * int64_t{1000};
    return (precision == 0 ? 10000 : 100) * int64_t{3600000};
}

void CheckStoredMask(fuzz::TFuzzInput& input) {
    const uint8_t precision = input.Byte() % 9;
    const uint8_t options = input.Byte();
    const bool duration = options & 1, display = options & 2, blank = options & 8;
    // A sign goes in front of a time-of-day mask only: a duration mask folds the
    // whole time into its seconds only when it starts with "S".
    const bool sign = (options & 4) && !duration;
    const AnsiString stored =
        display ? GetTimeDisplayMask(precision, duration) : GetTimeMask(precision, duration);
    const AnsiString mask = sign ? "+" + stored : stored;
    const int64_t limit = std::min<int64_t>(LimitOf(precision, duration), INT32_MAX);
    int32_t ms = static_cast<int32_t>(int64_t{input.Int32()} % limit);
    if (!sign) ms = std::abs(ms);

    const AnsiString text = FormatTimeMask(ms, mask, blank);
    FUZZ_CHECK(text.size() == Layout(mask).size());
    const int64_t unit = UnitOf(precision, duration, display);
    const int64_t expected = (ms < 0 ? -1 : 1) * (std::abs(int64_t{ms}) / unit * unit);
    FUZZ_CHECK(ParseTimeMask(text, Layout(mask)) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    CheckStoredMask(input);

    const int32_t ms = input.Int32();
    const bool blank = input.Bool();
    const AnsiString mask = input.Bytes(40);
    const AnsiString formatted = FormatTimeMask(ms, mask, blank);
    FUZZ_CHECK(formatted.size() == Layout(mask).size());
    ParseTimeMask(formatted, Layout(mask));
    ParseTimeMask(input.Bytes(40), input.Rest());
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    auto seed = [](int precision, int options, int32_t ms, const std::string& mask,
                   const std::string& text) {
        std::string bytes{static_cast<char>(precision), static_cast<char>(options)};
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(static_cast<uint32_t>(ms) >> shift);
        bytes += bytes.substr(2, 4) + '\0';
        bytes += static_cast<char>(mask.size()) + mask;
        return bytes + static_cast<char>(text.size()) + text + mask;
    };
    return {
        seed(3, 0, 9 * 3600000 + 5 * 60000 + 3400, "HHMMSSd", "09h05:03.4"),
        seed(5, 4, -3723456, "+HHMMSSdcm", "-01h02:03.456"),
        seed(4, 1 | 8, 123450, "SSSSdc", " 123.45"),
        seed(8, 2 | 8, 0, "HHMMSSdcmxxx", ""),
        seed(0, 1, 99999999, "SSSSS", "99999"),
        seed(2, 12, -59000, "xx+MM SS dcm HH", "ab:cd.e"),
    };
}
