/*
 * Tries the wanted text at one start after another within a clamped range, forwards or backwards,
 * and returns the first start that fits. FindInText settles the range so that MatchesAt can
 * compare units without bounds checks of its own. MatchesAt then applies the case and whole word
 * rules.
 */
#include "platform/ui/controls/text_search.h"

#include <algorithm>

#include <QChar>

namespace {

char16_t Folded(char16_t c) { return QChar(c).toLower().unicode(); }

bool IsWordUnit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool MatchesAt(const WideString& text, const WideString& what, int at, ui::TTextSearch search) {
    const int count = static_cast<int>(what.size());
    for (int k = 0; k < count; ++k) {
        const char16_t a = text[at + k], b = what[k];
        if (search.MatchCase ? a != b : Folded(a) != Folded(b)) return false;
    }
    if (!search.WholeWord) return true;
    // The neighbours come from the whole text, not the searched range: "cat" in "concat" fails as
    // a whole word even when the search starts at 3.
    return (at == 0 || !IsWordUnit(text[at - 1])) &&
           (at + count == static_cast<int>(text.size()) || !IsWordUnit(text[at + count]));
}

} // namespace

namespace ui {

int FindInText(const WideString& text, const WideString& what, int start, int end,
               TTextSearch search) {
    const int length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, start, length);
    const int count = static_cast<int>(what.size());
    // Past this check every start tried leaves room for what: a range of 0 to 10 and 3 units give
    // the starts 0 to 7.
    if (count == 0 || count > end - start) return -1;
    if (search.Up) {
        for (int at = end - count; at >= start; --at)
            if (MatchesAt(text, what, at, search)) return at;
        return -1;
    }
    for (int at = start; at + count <= end; ++at)
        if (MatchesAt(text, what, at, search)) return at;
    return -1;
}

} // namespace ui
