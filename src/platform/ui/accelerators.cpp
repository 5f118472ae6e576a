/*
 * Reads and matches the "&" marks of captions. GetHotkey and StripHotkey walk the text the same
 * way, taking "&" and its follower as a pair, and must stay in step for the key that answers to be
 * the one shown.
 */
#include "platform/ui/accelerators.h"

#include <QChar>
#include <QString>

#include "platform/ui/control.h"
#include "platform/ui/qt_view.h"

namespace ui {

char16_t GetHotkey(const WideString& caption) {
    char16_t hotkey = 0;
    // Stopping one short keeps caption[i] valid after the inner step; written as i + 1, the test
    // also holds for an empty caption. "R&&D &Plan" skips the pair, then yields P.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        ++i; // the marked character, or the second "&" of a literal one
        if (caption[i] != u'&') hotkey = caption[i];
    }
    return hotkey;
}

char16_t HotkeyOfKey(uint16_t key) {
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    return letterOrDigit ? static_cast<char16_t>(key) : 0;
}

bool IsAccel(char16_t key, const WideString& caption) {
    const char16_t hotkey = GetHotkey(caption);
    // Without the test for 0, key 0 would match each caption that has no mark.
    return hotkey != 0 && QChar(hotkey).toUpper() == QChar(key).toUpper();
}

WideString StripHotkey(const WideString& caption) {
    WideString text;
    text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 == caption.size()) break; // a final "&" marks nothing
            ++i;                                // the marked character, or the second "&"
        }
        text += caption[i];
    }
    return text;
}

bool SameCaption(const WideString& a, const WideString& b) {
    return QString::compare(ToQ(StripHotkey(a)), ToQ(StripHotkey(b)), Qt::CaseInsensitive) == 0;
}

bool FocusByAccelerator(char16_t key, const WideString& caption, TWinControl* focusControl) {
    if (!focusControl || !IsAccel(key, caption) || !focusControl->CanFocus()) return false;
    focusControl->SetFocus();
    return true;
}

} // namespace ui
