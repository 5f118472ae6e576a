/*
 * Turns shortcuts into text and back. KeyName is the single source of key names: ShortCutToText
 * puts the modifier words before its result, and TextToShortCut finds a code by trying KeyName on
 * one code after another, so a name added there works both ways.
 */
#include "platform/ui/shortcuts.h"

#include <QString>
#include <array>
#include <utility>

#include "platform/ui/qt_view.h"

namespace {

constexpr std::array<std::pair<uint16_t, const char16_t*>, 25> kKeyNames{{
    {VK_BACK, u"Retour arrière"},
    {VK_TAB, u"Tab"},
    {VK_RETURN, u"Entrée"},
    {19, u"Pause"},
    {VK_ESCAPE, u"Échap"},
    {VK_SPACE, u"Espace"},
    {VK_PRIOR, u"Pg préc"},
    {VK_NEXT, u"Pg suiv"},
    {VK_END, u"Fin"},
    {VK_HOME, u"Origine"},
    {VK_LEFT, u"Gauche"},
    {VK_UP, u"Haut"},
    {VK_RIGHT, u"Droite"},
    {VK_DOWN, u"Bas"},
    {VK_INSERT, u"Inser"},
    {VK_DELETE, u"Suppr"},
    {VK_MULTIPLY, u"Num *"},
    {VK_ADD, u"Num +"},
    {VK_SUBTRACT, u"Num -"},
    {VK_DECIMAL, u"Num ."},
    {VK_DIVIDE, u"Num /"},
    {0xBB, u"+"}, // the main block's plus, comma, minus and full stop
    {0xBC, u","},
    {0xBD, u"-"},
    {0xBE, u"."},
}};

// Modifier words and the bit each adds, in the order a text gives them.
constexpr std::array<std::pair<const char16_t*, TShortCut>, 4> kModifiers{{
    {u"Maj+", scShift},
    {u"Ctrl+", scCtrl},
    {u"^", scCtrl},
    {u"Alt+", scAlt},
}};

// Text codes are read up to this one (the names repeat past a byte).
constexpr uint16_t kLastTextCode = 597;

bool SameTextAnyCase(const WideString& a, const WideString& b) {
    return QString::compare(ToQ(a), ToQ(b), Qt::CaseInsensitive) == 0;
}

} // namespace

WideString KeyName(uint16_t key) {
    // Codes past a byte repeat the names of their low byte: 0x141 gives "A" as 0x41 does.
    key &= 0xFF;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return WideString(1, key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return WideString(1, static_cast<char16_t>(u'0' + (key - VK_NUMPAD0)));
    // F1 is 112, so 120 gives "F9" and the last one, 135, "F24".
    if (key >= VK_F1 && key < VK_F1 + 24) return FromQ(QStringLiteral("F%1").arg(key - VK_F1 + 1));
    for (const auto& [code, name] : kKeyNames)
        if (code == key) return name;
    return WideString();
}

WideString ShortCutToText(TShortCut shortCut) {
    WideString name = KeyName(shortCut & 0xFF);
    if (name.empty()) return name;
    WideString text;
    if (shortCut & scShift) text += u"Maj+";
    if (shortCut & scCtrl) text += u"Ctrl+";
    if (shortCut & scAlt) text += u"Alt+";
    return text + name;
}

// Strips modifier words until a whole pass finds none, so they may come in any order or repeat.
// "Ctrl+k" leaves "k", found at 0x4B, and gives 0x404B; "Ctrl++" leaves "+" and gives 0x40BB.
TShortCut TextToShortCut(const WideString& text) {
    TShortCut modifiers = 0;
    WideString rest = text;
    for (bool found = true; found;) {
        found = false;
        for (const auto& [word, bit] : kModifiers)
            if (rest.starts_with(word)) {
                modifiers |= bit;
                rest.erase(0, std::char_traits<char16_t>::length(word));
                found = true;
            }
    }
    if (rest.empty()) return 0;
    // The lowest matching code wins: "5" gives the main block's 0x35, not the keypad's 0x65. Names
    // from codes past a byte have been met earlier, so the code found never reaches the modifier
    // bits.
    for (uint16_t code = VK_BACK; code <= kLastTextCode; ++code)
        if (const WideString name = KeyName(code); !name.empty() && SameTextAnyCase(name, rest))
            return static_cast<TShortCut>(modifiers | code);
    return 0;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = TShiftState{};
    shift.Shift = (shortCut & scShift) != 0;
    shift.Ctrl = (shortCut & scCtrl) != 0;
    shift.Alt = (shortCut & scAlt) != 0;
}
