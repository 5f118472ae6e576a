#include "display/live/feed_fields.h"

#include <charconv>

TFeedFields::TFeedFields(std::string_view line) {
    line = line.substr(0, line.find('\r'));
    for (;;) {
        const size_t at = line.find(';');
        std::string_view field = line.substr(0, at);
        const size_t last = field.find_last_not_of(' ');
        field = field.substr(0, last == std::string_view::npos ? 0 : last + 1);
        Fields.push_back(field);
        if (at == std::string_view::npos) break;
        line.remove_prefix(at + 1);
    }
}

// As the platform reads an integer: leading spaces, an optional sign, then
// digits to the end; anything else, or a value beyond 32 bits, is no number.
int TFeedFields::Number(int n) const {
    std::string_view text = Text(n);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text.remove_prefix(first);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return 0;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}
